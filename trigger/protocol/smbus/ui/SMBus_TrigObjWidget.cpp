/*
 * Edits one SMBus or PMBus event. The constructor builds the fields the object's variant needs,
 * LoadFromObject shows the event in them and StoreToObject rebuilds the event from them. A zero
 * mask stands for "don't care", and entry 0 of the command, R/W and acknowledge boxes means the
 * same. For SMBus, SetMainProtocol and SetSubProtocol bring in the dialog's choices, which the
 * event keeps. They decide whether the command is typed in leCmd or picked from cbCmd, and m_typed
 * remembers which of the two a store has to read.
 */
#include "trigger/protocol/smbus/ui/SMBus_TrigObjWidget.h"

#include "app/kit/cEditValueChecker.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"
#include "trigger/protocol/smbus/core/SMBusCommandLists.h"
#include "trigger/protocol/smbus/ui/SMBus_TrigObj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
using namespace SMBusTriggerRecord;

const QString kDontCare = QStringLiteral("XXh");

QLineEdit *PatternEdit(QWidget *parent, const QString &name)
{
    QLineEdit *edit = new QLineEdit(kDontCare, parent);
    edit->setObjectName(name);
    return edit;
}

// The entry of an acknowledge box from the pair (care, NACK) of one field.
int AckEntry(quint8 care, quint8 nack, quint8 bit)
{
    // The care bit is tested first, so a NACK bit without it has no effect. Care set and NACK
    // clear gives entry 1, both set gives entry 2.
    return !(care & bit) ? 0 : (nack & bit) ? 2 : 1;
}

// The inverse of AckEntry. It only sets bits, so the caller must clear care and nack beforehand,
// as StoreToObject does.
void TakeAck(const QComboBox *box, quint8 bit, quint8 &care, quint8 &nack)
{
    if (box->currentIndex() > 0)
        care |= bit;
    if (box->currentIndex() == 2)
        nack |= bit;
}

// Reads eight pattern positions. A mask of 0 is how StoreToObject recognises a field left as
// "don't care".
void ReadByte(const QLineEdit *edit, quint8 &value, quint8 &mask)
{
    quint64 v = 0;
    quint64 c = 0;
    ReadTriggerPattern(edit->text(), 8).ToValueMask(&v, &c);
    value = quint8(v);
    mask = quint8(c);
}
} // namespace

SMBus_TrigObjWidget::SMBus_TrigObjWidget(SMBus_TrigObj *object, QWidget *parent)
    : QWidget(parent), m_object(object)
{
    setObjectName(QStringLiteral("Form"));
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_checker = new cEditValueChecker(this);
    QVBoxLayout *column = new QVBoxLayout(this);
    const auto label = [](const QString &text, const char *name, QWidget *owner) {
        QLabel *l = new QLabel(text, owner);
        l->setObjectName(QLatin1String(name));
        return l;
    };

    gbAddr = new QGroupBox(tr("Address"), this);
    gbAddr->setObjectName(QStringLiteral("gbAddr"));
    QGridLayout *address = new QGridLayout(gbAddr);
    leAddr = PatternEdit(gbAddr, QStringLiteral("leAddr"));
    cbAddrStatus = new QComboBox(gbAddr);
    cbAddrStatus->setObjectName(QStringLiteral("cbAddrStatus"));
    cbAddrStatus->addItems({QStringLiteral("---"), tr("Read"), tr("Write")});
    cbAddrAck = MakeI2CAckCombo(gbAddr, QStringLiteral("cbAddrAck"));
    address->addWidget(label(tr("Value"), "label", gbAddr), 0, 0);
    address->addWidget(leAddr, 0, 1);
    address->addWidget(label(tr("R/W"), "label_2", gbAddr), 0, 2);
    address->addWidget(cbAddrStatus, 0, 3);
    address->addWidget(label(tr("ACK"), "label_3", gbAddr), 1, 2);
    address->addWidget(cbAddrAck, 1, 3);
    column->addWidget(gbAddr);

    gbCmd = new QGroupBox(tr("Command"), this);
    gbCmd->setObjectName(QStringLiteral("gbCmd"));
    QGridLayout *command = new QGridLayout(gbCmd);
    cbCmd = new QComboBox(gbCmd);
    cbCmd->setObjectName(QStringLiteral("cbCmd"));
    cbCmdAck = MakeI2CAckCombo(gbCmd, QStringLiteral("cbCmdAck"));
    command->addWidget(cbCmd, 0, 0, 1, 2);
    // The variant is settled here for the life of the widget: leCmd exists only for SMBus, and
    // ckExtended, leExtCmd and cbExtCmdAck only for PMBus. The unused pointers stay null, and
    // later methods test leCmd or ckExtended before using these fields.
    if (IsPMBus()) {
        cbCmd->addItems(SMBusCommandLists::PMBus());
        ckExtended = new QCheckBox(tr("Extended"), gbCmd);
        ckExtended->setObjectName(QStringLiteral("ckExtended"));
        leExtCmd = PatternEdit(gbCmd, QStringLiteral("leExtCmd"));
        cbExtCmdAck = MakeI2CAckCombo(gbCmd, QStringLiteral("cbExtCmdAck"));
        command->addWidget(cbCmdAck, 0, 2);
        command->addWidget(ckExtended, 1, 0);
        command->addWidget(leExtCmd, 1, 1);
        command->addWidget(cbExtCmdAck, 1, 2);
        m_checker->AddPatternEdit(leExtCmd, 8);
        m_typed = false;
        // Qt sends clicked for user clicks but not for setChecked, so ResetFields and
        // LoadFromObject call UpdateEnables themselves.
        connect(ckExtended, &QCheckBox::clicked, this, &SMBus_TrigObjWidget::on_ckExtended_clicked);
    } else {
        // Only the starting content: SetMainProtocol and SetSubProtocol refill or clear the list
        // later.
        cbCmd->addItems(SMBusCommandLists::SmartBattery());
        leCmd = PatternEdit(gbCmd, QStringLiteral("leCmd"));
        command->addWidget(leCmd, 1, 0, 1, 2);
        command->addWidget(cbCmdAck, 0, 2);
        m_checker->AddPatternEdit(leCmd, 8);
    }
    column->addWidget(gbCmd);

    m_data.Build(this, m_checker);
    column->addWidget(m_data.gbData);
    // The address is read into 7 positions; an 8-bit text such as "A0h"
    // would lose its top bit, so it shows red.
    m_checker->AddPatternEdit(leAddr, 7);

    connect(m_data.raAnyPos, &QRadioButton::clicked, this, &SMBus_TrigObjWidget::on_raAnyPos_clicked);
    connect(m_data.raFixOfs, &QRadioButton::clicked, this, &SMBus_TrigObjWidget::on_raFixOfs_clicked);
    ShowTyped(!IsPMBus());
    // The fields, m_data and the checker must exist by now, since ResetFields writes to the fields
    // and ends with a recheck.
    ResetFields();
}

bool SMBus_TrigObjWidget::IsPMBus() const
{
    return m_object && m_object->Variant() == PMBus;
}

// Brings the enabled states in line with the buttons: the extended command can be edited only
// while its box is ticked. The recheck comes after the states are set.
void SMBus_TrigObjWidget::UpdateEnables()
{
    m_data.UpdateOffsetEnables();
    if (ckExtended) {
        leExtCmd->setEnabled(ckExtended->isChecked());
        cbExtCmdAck->setEnabled(ckExtended->isChecked());
    }
    m_checker->RecheckAll();
}

void SMBus_TrigObjWidget::on_raAnyPos_clicked()
{
    UpdateEnables();
}

void SMBus_TrigObjWidget::on_raFixOfs_clicked()
{
    UpdateEnables();
}

void SMBus_TrigObjWidget::on_ckExtended_clicked(bool checked)
{
    Q_UNUSED(checked);
    UpdateEnables();
}

void SMBus_TrigObjWidget::ShowTyped(bool typed)
{
    // PMBus has no leCmd, so a request for the typed form ends up as the list there.
    m_typed = typed && leCmd;
    cbCmd->setHidden(m_typed);
    if (leCmd)
        leCmd->setHidden(!m_typed);
}

// Entry 0 is "don't care", so command c sits at entry c + 1. In a list of 10 entries, 9 is the
// last that can be selected and 10 falls back to 0.
void SMBus_TrigObjWidget::SelectCommand(int entry)
{
    // A stored command beyond the list in use shows as "XXh".
    cbCmd->setCurrentIndex(entry > 0 && entry < cbCmd->count() ? entry : 0);
}

// Notes the list choice in the event before the list is cleared, so that FillList can look for it
// in the new list. Entry 6 becomes command 5, mask FFh and list index 5, while entry 0 clears only
// the mask. While the command is typed, cbCmd does not hold it and nothing is taken.
void SMBus_TrigObjWidget::TakeListChoice()
{
    if (m_typed || !m_object)
        return;
    SMBusTriggerEvent &e = m_object->event;
    const int k = cbCmd->currentIndex();
    if (k > 0) {
        e.command = quint8(k - 1);
        e.commandMask = 0xFF;
        e.listIndex = quint16(k - 1);
    } else {
        e.commandMask = 0;
    }
}

// Callers must have checked m_object and stored the protocol choices in the event, because the
// list is picked from them.
void SMBus_TrigObjWidget::FillList()
{
    const SMBusTriggerEvent &e = m_object->event;
    cbCmd->clear();
    if (e.mainProtocol == Spd)
        cbCmd->addItems(SMBusCommandLists::Spd(e.subProtocol));
    else
        cbCmd->addItems(SMBusCommandLists::SmartBattery());
    // The selection survives if the mask is not 0 and the command equals the list index noted with
    // it. Command 5 with index 5 selects entry 6 again; command 5 with index 9 falls back to entry
    // 0.
    const bool kept = e.commandMask != 0 && e.command == e.listIndex;
    SelectCommand(kept ? e.command + 1 : 0);
}

void SMBus_TrigObjWidget::SetMainProtocol(int index, bool loading)
{
    if (!m_object || IsPMBus())
        return;
    // During a load cbCmd can still show an earlier choice, which must not overwrite the event
    // just read.
    if (!loading)
        TakeListChoice();
    SMBusTriggerEvent &e = m_object->event;
    // An index out of range, such as the -1 of a box without a selection, counts as plain SMBus.
    e.mainProtocol = quint8(index < 0 || index >= kMainProtocols ? PlainSMBus : index);
    // Plain SMBus has to return before FillList, which would offer it the Smart Battery list.
    if (e.mainProtocol == PlainSMBus) {
        cbCmd->clear();
        leCmd->setText(loading ? I2CPatternText(e.command, e.commandMask, 8) : kDontCare);
        ShowTyped(true);
        return;
    }
    FillList();
    ShowTyped(false);
}

void SMBus_TrigObjWidget::SetSubProtocol(int index, bool loading)
{
    if (!m_object || IsPMBus())
        return;
    if (!loading)
        TakeListChoice();
    SMBusTriggerEvent &e = m_object->event;
    // The choice is kept under any main protocol, so it is ready when SPD is selected later. The
    // list is rebuilt at once only if SPD is already in use.
    e.subProtocol = quint8(index < 0 || index >= kSubProtocols ? 0 : index);
    if (e.mainProtocol == Spd)
        FillList();
}

void SMBus_TrigObjWidget::ResetFields()
{
    for (QComboBox *box : {cbAddrStatus, cbAddrAck, cbCmdAck})
        box->setCurrentIndex(0);
    leAddr->setText(kDontCare);
    if (leCmd)
        leCmd->setText(kDontCare);
    m_data.Reset();
    cbCmd->setCurrentIndex(0);
    if (ckExtended) {
        ckExtended->setChecked(false);
        leExtCmd->setText(kDontCare);
        cbExtCmdAck->setCurrentIndex(0);
    }
    if (m_object) {
        // With the mask cleared, a later FillList cannot bring back the command that was just
        // reset. The event's other pattern and acknowledge values wait for StoreToObject.
        m_object->event.commandMask = 0;
        // The command shows as the dialog's command list has it.
        ShowTyped(!IsPMBus() && m_object->event.mainProtocol == PlainSMBus);
    }
    UpdateEnables();
}

// Rebuilds the event from the fields. The protocol choices are not touched, and listIndex changes
// only when a list entry is chosen.
void SMBus_TrigObjWidget::StoreToObject()
{
    if (!m_object)
        return;
    SMBusTriggerEvent &e = m_object->event;
    // The code below sets the mode only for commands that are cared for, and TakeAck only adds
    // bits, so values from an earlier store would linger without this reset.
    e.mode = SMBusTriggerEvent::AddressOnly;
    e.command = e.commandMask = e.extCommand = e.extMask = 0;
    e.nack = e.ackCare = 0;
    quint64 v = 0;
    quint64 c = 0;
    ReadTriggerPattern(leAddr->text(), 7).ToValueMask(&v, &c);
    const int status = cbAddrStatus->currentIndex();
    // The 7-bit address moves up one place to make room for the R/W bit. Address 50h with all bits
    // cared for and Read gives A1h with mask FFh; with "---" it gives A0h with mask FEh.
    e.address = quint8(v << 1 | (status == 1 ? 1 : 0));
    e.addressMask = quint8(c << 1 | (status > 0 ? 1 : 0));
    TakeAck(cbAddrAck, SMBusTriggerEvent::AddressAck, e.ackCare, e.nack);
    const int entry = cbCmd->currentIndex();
    if (m_typed) {
        ReadByte(leCmd, e.command, e.commandMask);
    } else if (entry > 0) {
        // The number is stored twice on purpose: FillList later compares command and listIndex to
        // decide whether the choice can be kept.
        e.command = quint8(entry - 1);
        e.commandMask = 0xFF;
        e.listIndex = quint16(entry - 1);
    }
    if (e.commandMask != 0)
        e.mode = SMBusTriggerEvent::WithCommand;
    TakeAck(cbCmdAck, SMBusTriggerEvent::CommandAck, e.ackCare, e.nack);
    // The flag depends on the variant: for PMBus it says that the extended command is in use, for
    // SMBus that the command was typed.
    if (ckExtended) {
        e.flag = ckExtended->isChecked();
        if (e.flag) {
            ReadByte(leExtCmd, e.extCommand, e.extMask);
            // Tested after the plain command so that an extended command takes over the mode. If
            // its pattern is all "don't care", the mode stays as the command left it.
            if (e.extMask != 0)
                e.mode = SMBusTriggerEvent::WithExtendedCommand;
            TakeAck(cbExtCmdAck, SMBusTriggerEvent::ExtendedAck, e.ackCare, e.nack);
        }
    } else {
        e.flag = m_typed;
    }
    m_data.Store(e.data, e.dataMask, e.dataNack, e.dataAckCare, e.fixedOffset, e.offset);
}

void SMBus_TrigObjWidget::LoadFromObject()
{
    if (!m_object)
        return;
    const SMBusTriggerEvent &e = m_object->event;
    // Bit 0 of the mask tells whether the direction matters, and bit 0 of the address is then 1
    // for Read. Address A1h with mask FFh shows as 50h and Read.
    cbAddrStatus->setCurrentIndex(!(e.addressMask & 1) ? 0 : (e.address & 1) ? 1 : 2);
    leAddr->setText(I2CPatternText(e.address >> 1, e.addressMask >> 1, 7));
    cbAddrAck->setCurrentIndex(AckEntry(e.ackCare, e.nack, SMBusTriggerEvent::AddressAck));
    // The PMBus flag says nothing about typing, so that variant goes to the list whatever its
    // value.
    if (IsPMBus() || !e.flag) {
        ShowTyped(false);
        // The entry is looked up in the list cbCmd holds at this moment. The dialog's load calls
        // SetMainProtocol to show the command in the list that belongs to the record.
        SelectCommand(e.commandMask != 0 ? e.command + 1 : 0);
    } else {
        ShowTyped(true);
        leCmd->setText(I2CPatternText(e.command, e.commandMask, 8));
    }
    cbCmdAck->setCurrentIndex(AckEntry(e.ackCare, e.nack, SMBusTriggerEvent::CommandAck));
    if (ckExtended) {
        ckExtended->setChecked(e.flag);
        leExtCmd->setText(I2CPatternText(e.extCommand, e.extMask, 8));
        cbExtCmdAck->setCurrentIndex(AckEntry(e.ackCare, e.nack, SMBusTriggerEvent::ExtendedAck));
    }
    m_data.Load(e.data, e.dataMask, e.dataNack, e.dataAckCare, e.fixedOffset, e.offset);
    UpdateEnables();
}
