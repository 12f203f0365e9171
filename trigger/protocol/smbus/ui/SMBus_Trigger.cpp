/*
 * Adds Check PEC and the choice of command list to the I2C wire dialog. ExchangeData moves the
 * settings between the widgets and the clause's options, and on a load it also passes the protocol
 * choices to the eight event editors. When the user changes a protocol box, its handler sends the
 * new index to the same editors, which switch or refill their command fields. Box positions are
 * used directly as the stored protocol numbers.
 */
#include "trigger/protocol/smbus/ui/SMBus_Trigger.h"

#include "trigger/protocol/smbus/core/SMBusTriggerRecord.h"
#include "trigger/protocol/smbus/ui/SMBus_ClauseStruct.h"
#include "trigger/protocol/smbus/ui/SMBus_TrigObjWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

SMBus_Trigger::SMBus_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : I2CWireDialog(record, channelCount, parent, tr("SMBCLK"), tr("SMBDAT"))
{
    Q_UNUSED(ignored);
    setObjectName(QStringLiteral("SMBus_Trigger"));
    ckPEC = AddCheck(SimpleGroup(), "ckPEC", tr("Check PEC"));

    gbSelProtocols = new QGroupBox(tr("Protocols Select"), this);
    gbSelProtocols->setObjectName(QStringLiteral("gbSelProtocols"));
    QVBoxLayout *protocols = new QVBoxLayout(gbSelProtocols);
    cbMainProtocols = new QComboBox(gbSelProtocols);
    cbMainProtocols->setObjectName(QStringLiteral("cbMainProtocols"));
    // The position is stored and compared with MainProtocol, so the order must stay SMBus 0, SBS
    // 1, SPD 2.
    cbMainProtocols->addItems({QStringLiteral("SMBus"), QStringLiteral("SBS"), QStringLiteral("SPD")});
    cbSubProtocols = new QComboBox(gbSelProtocols);
    cbSubProtocols->setObjectName(QStringLiteral("cbSubProtocols"));
    cbSubProtocols->addItems({QStringLiteral("DDR4"), QStringLiteral("DDR3"), QStringLiteral("DDR2"),
                              QStringLiteral("DDR"), QStringLiteral("SPD SDRAM")});
    protocols->addWidget(cbMainProtocols);
    protocols->addWidget(cbSubProtocols);
    protocols->addStretch(1);
    TopRow()->addWidget(gbSelProtocols);

    FinishWire(new SMBus_ClauseStruct(*record));
    // Connected only after the boxes are filled, because adding the first items moves the index
    // from -1 to 0 and would call the handlers during construction.
    connect(cbMainProtocols, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SMBus_Trigger::on_cbMainProtocols_currentIndexChanged);
    connect(cbSubProtocols, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SMBus_Trigger::on_cbSubProtocols_currentIndexChanged);
    UpdateProtocolEnables();
    LoadRecord();
}

SMBus_ClauseStruct *SMBus_Trigger::SMBusClause() const
{
    // The cast holds because the constructor hands FinishWire an SMBus_ClauseStruct.
    return static_cast<SMBus_ClauseStruct *>(Clause());
}

// Gives null when there is no clause or no event object i, so callers test the result.
SMBus_TrigObjWidget *SMBus_Trigger::EventEditor(int i) const
{
    SMBus_TrigObj *object = SMBusClause() ? SMBusClause()->Event(i) : nullptr;
    return object ? object->Editor() : nullptr;
}

bool SMBus_Trigger::ExchangeData(bool save)
{
    SMBus_ClauseStruct *clause = SMBusClause();
    if (save) {
        ExchangeStateLayout(true);
        StoreWire(clause->options.bus);
        clause->options.checkPec = ckPEC->isChecked();
        clause->options.mainProtocol = quint8(cbMainProtocols->currentIndex());
        clause->options.subProtocol = quint8(cbSubProtocols->currentIndex());
        // The options must be complete before the clause record is stored.
        StoreClauseRecord(SMBusTriggerRecord::kCodeWord);
        return true;
    }
    clause->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    LoadWire(clause->options.bus);
    ckPEC->setChecked(clause->options.checkPec);
    {
        // Without the blockers these index changes would run the handlers as if the user had made
        // them. The editors would then write an old list choice over the loaded events, or show a
        // typed command as "XXh".
        const QSignalBlocker main(cbMainProtocols);
        const QSignalBlocker sub(cbSubProtocols);
        cbMainProtocols->setCurrentIndex(clause->options.mainProtocol);
        cbSubProtocols->setCurrentIndex(clause->options.subProtocol);
    }
    // Each editor shows its stored command in the list now chosen.
    for (int i = 0; i < 8; ++i) {
        if (SMBus_TrigObjWidget *editor = EventEditor(i)) {
            // The sub protocol goes first because SetMainProtocol builds the final list, and for
            // SPD it needs the loaded sub protocol. Passing true keeps the editors from taking
            // over what their boxes showed before.
            editor->SetSubProtocol(clause->options.subProtocol, true);
            editor->SetMainProtocol(clause->options.mainProtocol, true);
        }
    }
    SyncRecordRate(true, Record());
    UpdateProtocolEnables();
    return true;
}

void SMBus_Trigger::UpdateProtocolEnables()
{
    UpdatePortEnables();
    // A hidden box keeps its index, and a save still stores it.
    cbSubProtocols->setVisible(cbMainProtocols->currentIndex() == SMBusTriggerRecord::Spd);
}

void SMBus_Trigger::on_cbMainProtocols_currentIndexChanged(int index)
{
    UpdateProtocolEnables();
    // The loading flag stays false here, so each editor first notes its current list choice and
    // then tries to keep it in the new list.
    for (int i = 0; i < 8; ++i) {
        if (SMBus_TrigObjWidget *editor = EventEditor(i))
            editor->SetMainProtocol(index);
    }
}

void SMBus_Trigger::on_cbSubProtocols_currentIndexChanged(int index)
{
    UpdateProtocolEnables();
    for (int i = 0; i < 8; ++i) {
        if (SMBus_TrigObjWidget *editor = EventEditor(i))
            editor->SetSubProtocol(index);
    }
}

void SMBus_Trigger::on_bnDefault_clicked()
{
    // "Check PEC" keeps its state.
    DefaultWire();
    // The boxes go back before the clause program is reset, since an editor's ResetFields chooses
    // between typed edit and list by the main protocol in its event.
    cbMainProtocols->setCurrentIndex(SMBusTriggerRecord::PlainSMBus);
    cbSubProtocols->setCurrentIndex(0);
    // The handlers run only when an index really changes, so this call covers the case where both
    // boxes were already at 0.
    UpdateProtocolEnables();
    ResetClauseProgram();
}

QStringList SMBus_Trigger::GetChannelLabels()
{
    return SMBusTriggerRecord::ChannelLabels(SMBusTriggerRecord::SMBus);
}
