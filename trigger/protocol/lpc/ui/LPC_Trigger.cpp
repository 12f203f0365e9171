#include "trigger/protocol/lpc/ui/LPC_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/lpc/core/LPCTriggerLayout.h"
#include "trigger/protocol/lpc/core/LPCTriggerRecord.h"
#include "trigger/protocol/lpc/ui/LPC_ClauseStruct.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace LPCTriggerLayout;

LPC_Trigger::LPC_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, LPCTriggerRecord::Layout(), channelCount, parent)
{
    Q_UNUSED(ignored);
    QHBoxLayout *row = MakeFormRow("LPC_Trigger");

    QVBoxLayout *column = AddSideColumn(row);
    QCheckBox *checks[kSignals];
    gbChannel = AddChannelGroup(column,
                                {{nullptr, tr("LCLK")},
                                 {nullptr, tr("LFRAME#")},
                                 {nullptr, tr("LAD[0]")},
                                 {nullptr, tr("LAD[1]")},
                                 {nullptr, tr("LAD[2]")},
                                 {nullptr, tr("LAD[3]")},
                                 {"ckAUX", tr("AUX")}},
                                m_channels, checks);
    ckAUX = checks[Aux];
    auto *edge = new QGroupBox(tr("Clock Edge"), this);
    edge->setObjectName(QStringLiteral("groupBox"));
    auto *edgeRow = new QHBoxLayout(edge);
    edgeRow->setObjectName(QStringLiteral("horizontalLayout_6"));
    cbClockEdge = new QComboBox(edge);
    cbClockEdge->setObjectName(QStringLiteral("cbClockEdge"));
    cbClockEdge->setMaxCount(10);
    cbClockEdge->addItem(tr("Falling Edge"));
    cbClockEdge->addItem(tr("Rising Edge"));
    edgeRow->addWidget(cbClockEdge);
    column->addWidget(edge);
    gbSimpleTrig = AddSimpleGroup(column, tr("Error Trigger"));
    const std::pair<const char *, QString> errors[kErrors] = {
        {"ckStartError", tr("START Error")},      {"ckCTDirError", tr("CT/DIR Error")},
        {"ckAddrError", tr("ADDR. Error\n(Bus Master)")}, {"ckChannelError", tr("Channel Error\n(DMA)")},
        {"ckSizeError", tr("Size Error")},        {"ckMSizeError", tr("MSize Error")},
        {"ckSyncError", tr("Sync Error")}};
    const ErrorBit bits[kErrors] = {StartError, CtDirError, AddrError, ChannelError, SizeError, MSizeError, SyncError};
    for (int k = 0; k < kErrors; ++k)
        m_errors[bits[k]] = AddCheck(gbSimpleTrig, errors[k].first, errors[k].second);
    column->addStretch(1);

    QWidget *frame = AddClauseGroup(row);

    m_lpc = new LPC_ClauseStruct(*record);
    SetClause(m_lpc);
    CreateClauseArea(frame, kEvents, 20, false);
    frame->setMinimumSize(frame->size());
    connect(ckAUX, &QCheckBox::clicked, this, [this](bool checked) { on_ckAUX_clicked(checked); });
    LoadRecord();
}

void LPC_Trigger::SetHighRateMode(int highRate)
{
    ProtocolTriggerDialog::SetHighRateMode(highRate);
    for (VxSpinBox *box : m_channels)
        box->m_SkipFirstPod = highRate != 0;
}

bool LPC_Trigger::ExchangeData(bool save)
{
    LPCTrigOptions &options = m_lpc->options;
    if (save) {
        ExchangeStateLayout(true);
        for (int k = 0; k < kSignals; ++k)
            m_lpc->SetResourceValue(k, m_channels[k]->value());
        options.errors = 0;
        for (int k = 0; k < kErrors; ++k)
            options.errors = quint8(options.errors | (m_errors[k]->isChecked() ? 1u << k : 0u));
        options.risingEdge = cbClockEdge->currentIndex() == 1;
        options.aux = ckAUX->isChecked();
        StoreClauseRecord(kCodeWord);
        return true;
    }
    m_lpc->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    for (int k = 0; k < kSignals; ++k)
        ShowProtocolChannel(m_channels[k], m_lpc->GetResourceValue(k));
    for (int k = 0; k < kErrors; ++k)
        m_errors[k]->setChecked(options.errors & (1u << k));
    cbClockEdge->setCurrentIndex(options.risingEdge ? 1 : 0);
    ckAUX->setChecked(options.aux);
    on_ckAUX_clicked(options.aux);
    SyncRecordRate(true, Record());
    return true;
}

void LPC_Trigger::on_bnDefault_clicked()
{
    for (int k = 0; k < kSignals; ++k)
        ShowProtocolChannel(m_channels[k], k);
    for (QCheckBox *box : m_errors)
        box->setChecked(false);
    cbClockEdge->setCurrentIndex(1);
    ckAUX->setChecked(false);
    on_ckAUX_clicked(false);
    ResetClauseProgram();
}

void LPC_Trigger::on_ckAUX_clicked(bool checked)
{
    m_channels[Aux]->setEnabled(checked);
    m_lpc->options.aux = checked;
    for (int i = 0; i < kEvents; ++i)
        m_lpc->Event(i)->SetAuxFlag(checked);
}

void LPC_Trigger::MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count)
{
    if (record)
        LPCTriggerRecord::MakeDefaultRecord(*record, channels.mid(0, qMax(0, count)));
}
