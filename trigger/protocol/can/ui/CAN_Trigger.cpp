/*
 * Builds the CAN trigger dialog and moves its values between the widgets and the clause object
 * m_can. The user sees two line radios with a channel box each, while the hidden m_lineInput and
 * m_channel hold the values that ExchangeData loads and saves. ShowLine keeps the radios, boxes
 * and m_lineInput in step, and on_bnOK_clicked copies the chosen line's channel into m_channel
 * before the base class handles OK. The other overrides hand record work to CANTriggerRecord or
 * answer questions about the trigger's channel.
 */
#include "trigger/protocol/can/ui/CAN_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/can/core/CANTriggerLayout.h"
#include "trigger/protocol/can/ui/CAN_ClauseStruct.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"
#include "trigger/protocol/ui/ProtocolRateCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace CANTriggerLayout;

namespace {

// Bits per second. The size of this list is also the rate box's item limit, so a rate added here
// raises both.
const QVector<quint32> kCanRates = {33300,  50000,  83300,  100000, 125000,
                                    250000, 400000, 500000, 800000, 1000000};

// Ties a check box to its flag: bit is both the index in m_conditions and the bit position in
// options.flags. The rows must cover 0 to 5 once each, since ExchangeData goes through all six
// pointers.
struct CanConditionRow
{
    int bit;
    const char *name;
    const char *text;
};
// In the order the group shows them.
constexpr CanConditionRow kCanConditionRows[] = {
    {5, "ckStartFrame", "Start of frame"}, {4, "ckEndFrame", "End of frame"},
    {3, "ckDataFrame", "Data frame"},      {2, "ckRemoteFrame", "Remote frame"},
    {1, "ckErrorFrame", "Error frame"},    {0, "ckOverloadFrame", "Overload frame"},
};

} // namespace

CAN_Trigger::CAN_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, CANTriggerRecord::Layout(), channelCount, parent)
{
    Q_UNUSED(ignored);
    setObjectName("CAN_Trigger");
    m_can = new CAN_ClauseStruct(*record);
    SetClause(m_can);

    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    top->addLayout(left);

    QGroupBox *simple = AddSimpleGroup(left);
    for (const CanConditionRow &row : kCanConditionRows)
        m_conditions[row.bit] = AddCheck(simple, row.name, tr(row.text));

    auto *channelGroup = new QGroupBox(tr("Channel"), this);
    channelGroup->setObjectName("groupBox_3");
    auto *channelGrid = new QGridLayout(channelGroup);
    m_low = new QRadioButton(channelGroup);
    m_low->setObjectName("radioButton");
    m_high = new QRadioButton(channelGroup);
    m_high->setObjectName("radioButton_2");
    m_lowChannel = MakeChannelBox();
    m_highChannel = MakeChannelBox();
    m_lineInput = new QComboBox(channelGroup);
    m_lineInput->setObjectName("cbChInput");
    m_channel = new QSpinBox(channelGroup);
    m_channel->setObjectName("spCH");
    m_laPort = new QRadioButton(tr("LA Port"), channelGroup);
    m_laPort->setObjectName("raLaPort_3");
    m_canPort = new QRadioButton(tr("CAN Port"), channelGroup);
    m_canPort->setObjectName("raCAN_Port");
    left->addWidget(channelGroup);

    m_rate = AddRateGroup(left, kCountBits);
    m_rate->setMaxCount(kCanRates.size());
    left->addStretch();

    left->addWidget(MakeButtonRow());

    QWidget *frame = AddClauseGroup(top);

    connect(m_laPort, &QRadioButton::clicked, this, &CAN_Trigger::on_raLaPort_3_clicked);
    connect(m_canPort, &QRadioButton::clicked, this, &CAN_Trigger::on_raCAN_Port_clicked);
    connect(m_low, &QRadioButton::clicked, this, &CAN_Trigger::on_radioButton_clicked);
    connect(m_high, &QRadioButton::clicked, this, &CAN_Trigger::on_radioButton_2_clicked);

    m_channel->setRange(0, qMax(0, ChannelCount() - 1));
    CreateClauseArea(frame, 8, 0, false);
    frame->setMinimumSize(frame->size());
    m_lineInput->addItems({tr("CAN L"), tr("CAN H")});
    m_rate->SetRateItems(kCanRates);

    // Loading comes after the channel range and the two line items are set, as a spin box clamps
    // to its range and an empty combo box cannot select index 1.
    LoadRecord();

    // Checking this button clears m_canPort, as radio buttons with the same parent exclude each
    // other; with both hidden, a save without a further load stores canPort as false.
    m_laPort->setChecked(true);
    m_laPort->hide();
    m_canPort->hide();
    // Both lines start from the one stored channel; after that each box keeps its own number and
    // on_bnOK_clicked takes the checked line's.
    ShowProtocolChannel(m_lowChannel, m_channel->value());
    ShowProtocolChannel(m_highChannel, m_channel->value());
    channelGrid->addWidget(m_low, 0, 0);
    channelGrid->addWidget(m_lowChannel, 1, 0);
    channelGrid->addWidget(m_high, 0, 1);
    channelGrid->addWidget(m_highChannel, 1, 1);
    m_low->setText(tr("CAN L"));
    m_high->setText(tr("CAN H"));
    ShowLine(m_lineInput->currentIndex() == 1);
    m_lineInput->hide();
    m_channel->hide();
}

CAN_Trigger::~CAN_Trigger() = default;

// Calling this from code runs no slot again, since the radios are connected through clicked, which
// setChecked does not emit.
void CAN_Trigger::ShowLine(bool high)
{
    m_low->setChecked(!high);
    m_high->setChecked(high);
    m_lowChannel->setEnabled(!high);
    m_highChannel->setEnabled(high);
    m_lineInput->setCurrentIndex(high ? 1 : 0);
}

void CAN_Trigger::AddRateBytes(const TrigRecord &record, QByteArray &block) const
{
    // The qualified name is needed: a bare AddRateBytes would find this member and call itself.
    CANTriggerRecord::AddRateBytes(record, block);
}

bool CAN_Trigger::ExchangeData(bool save)
{
    if (save) {
        ExchangeStateLayout(true);
        CANTrigOptions &options = m_can->options;
        options.canPort = m_canPort->isChecked();
        m_can->SetResourceValue(0, m_channel->value());
        // Flags are rebuilt from nothing on each save, so a bit without a control here is dropped.
        // Start of frame and Error frame checked give 0x20 | 0x02 = 0x22, joined with
        // kFlagsLineHigh for CAN H.
        options.flags = m_lineInput->currentIndex() != 0 ? kFlagsLineHigh : 0;
        for (int bit = 0; bit < 6; ++bit) {
            if (m_conditions[bit]->isChecked())
                options.flags |= 1u << bit;
        }
        options.bitRate = m_rate->Rate();
        StoreClauseRecord(kCodeWord);
        return true;
    }
    m_can->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    const CANTrigOptions &options = m_can->options;
    (options.canPort ? m_canPort : m_laPort)->setChecked(true);
    // A damaged channel word shows clamped to the boxes' range.
    m_channel->setValue(qBound(0, m_can->GetResourceValue(0), qMax(0, ChannelCount() - 1)));
    m_lineInput->setCurrentIndex(options.flags & kFlagsLineHigh ? 1 : 0);
    for (int bit = 0; bit < 6; ++bit)
        m_conditions[bit]->setChecked(options.flags & (1u << bit));
    m_rate->ShowRate(options.bitRate);
    SyncRecordRate(true, Record());
    m_channel->setEnabled(m_laPort->isChecked());
    m_lineInput->setEnabled(m_laPort->isChecked());
    return true;
}

void CAN_Trigger::MakeRateDefaultRecord(TrigRecord *record, int canPort)
{
    if (record)
        CANTriggerRecord::MakeRateDefault(*record, canPort != 0);
}

bool CAN_Trigger::UsesExtPin()
{
    // Reads the clause's options and not the radio buttons, so a changed button counts only after
    // ExchangeData(true).
    return m_can && m_can->options.canPort;
}

QStringList CAN_Trigger::GetChannelLabels()
{
    return {QStringLiteral("CAN (CH15)")};
}

int CAN_Trigger::GetTrigChannel()
{
    return kPortChannel;
}

void CAN_Trigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    // A negative rate becomes 0 before the unsigned cast, which would turn -1 into 4294967295.
    if (record)
        CANTriggerRecord::FillFromSetup(*record, setup.channels, quint32(qMax(0, setup.bitRate)), setup.port);
}

void CAN_Trigger::on_bnDefault_clicked()
{
    m_laPort->setChecked(true);
    m_channel->setValue(0);
    for (QCheckBox *box : m_conditions)
        box->setChecked(false);
    m_lineInput->setCurrentIndex(0);
    ShowLine(false);
    m_lowChannel->setValue(0);
    m_highChannel->setValue(0);
    m_rate->setEditText(QStringLiteral("500K"));
    ResetClauseProgram();
}

void CAN_Trigger::on_bnOK_clicked()
{
    // ExchangeData saves m_channel, not the visible boxes, so this copy has to come before the
    // base class's OK handling.
    m_channel->setValue(m_low->isChecked() ? m_lowChannel->value() : m_highChannel->value());
    ProtocolTriggerDialog::on_bnOK_clicked();
    accept();
}

void CAN_Trigger::on_raLaPort_3_clicked()
{
    m_channel->setEnabled(m_laPort->isChecked());
    m_lineInput->setEnabled(m_laPort->isChecked());
}

void CAN_Trigger::on_raCAN_Port_clicked()
{
    // Both buttons lead to the same result, as the two fields depend on m_laPort alone.
    on_raLaPort_3_clicked();
}

void CAN_Trigger::on_radioButton_clicked()
{
    ShowLine(false);
}

void CAN_Trigger::on_radioButton_2_clicked()
{
    ShowLine(true);
}
