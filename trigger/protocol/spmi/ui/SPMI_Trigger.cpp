/*
 * Builds the SPMI trigger dialog and carries its settings between the widgets and the clause
 * structure. ExchangeData does both directions: a save collects channels, check boxes and slider
 * into the clause and then stores the record, while a load fills the widgets from the clause. The
 * check boxes are driven by one table whose row index is also the Box value, so creating, saving
 * and loading them share the same loop order. The time-out label depends on both the slider and
 * the record's sample rate, so it is refreshed when either may have changed.
 */
#include "trigger/protocol/spmi/ui/SPMI_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/spmi/core/SPMITriggerLayout.h"
#include "trigger/protocol/spmi/core/SPMITriggerRecord.h"
#include "trigger/protocol/spmi/ui/SPMI_ClauseStruct.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

using namespace SPMITriggerLayout;

namespace {

// Ties a check box to its option bit. Rows are indexed by SPMI_Trigger::Box, so a new box needs
// its enum value and its row at the same position, or a tick would set another box's bit.
struct BoxRow
{
    const char *name;
    const char *text;
    int byte; // 0: option byte A, 1: B
    quint8 bit;
};

// In the order of SPMI_Trigger::Box.
const BoxRow kBoxRows[SPMI_Trigger::kBoxes] = {
    {"ckArbOff", QT_TRANSLATE_NOOP("SPMI_Trigger", "Arbitration OFF"), 0, kArbitrationOff},
    {"ckTrigSof", QT_TRANSLATE_NOOP("SPMI_Trigger", "SSC"), 0, kSequenceStart},
    {"ckTrigBusTimeout", QT_TRANSLATE_NOOP("SPMI_Trigger", "Bus Timeout"), 0, kBusTimeoutTrigger},
    {"ckTrigNoResp", QT_TRANSLATE_NOOP("SPMI_Trigger", "No Resp. Frame"), 0, kNoResponse},
    {"ckTrigDataFrame", QT_TRANSLATE_NOOP("SPMI_Trigger", "Data Frame"), 0, kDataFrame},
    {"ckCmdFrame", QT_TRANSLATE_NOOP("SPMI_Trigger", "CMD Frame Format"), 1, kCommandFrame},
    {"ckCmdParity", QT_TRANSLATE_NOOP("SPMI_Trigger", "CMD Parity"), 1, kCommandParity},
    {"ckAddrParity", QT_TRANSLATE_NOOP("SPMI_Trigger", "Data Addr. Parity"), 1, kAddressParity},
    {"ckDataParity", QT_TRANSLATE_NOOP("SPMI_Trigger", "Data Frame Parity"), 1, kDataParity},
    {"ckBusPark", QT_TRANSLATE_NOOP("SPMI_Trigger", "Bus Park / Bus Handover"), 1, kBusPark},
    {"ckNonAck", QT_TRANSLATE_NOOP("SPMI_Trigger", "Non ACK"), 1, kNonAck},
    {"ckArbitration", QT_TRANSLATE_NOOP("SPMI_Trigger", "Aribitration Format"), 1, kArbitrationFormat},
};

} // namespace

SPMI_Trigger::SPMI_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, SPMITriggerRecord::Layout(), channelCount, parent)
{
    Q_UNUSED(ignored);
    setObjectName(QStringLiteral("SPMI_Trigger"));
    setWindowTitle(tr("Dialog"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    outer->addLayout(row);

    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("widget"));
    auto *column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    auto *channel = new QGroupBox(tr("Channel"), left);
    channel->setObjectName(QStringLiteral("groupBox_3"));
    auto *grid = new QGridLayout(channel);
    grid->setObjectName(QStringLiteral("glChannel"));
    const char *const labelNames[] = {"label_2", "label_3", "lbAuxCh"};
    const QString labelTexts[] = {tr("Clock"), tr("Data"), tr("Aux")};
    QLabel *labels[3];
    for (int k = 0; k < 3; ++k) {
        labels[k] = new QLabel(labelTexts[k], channel);
        labels[k]->setObjectName(QLatin1String(labelNames[k]));
        grid->addWidget(labels[k], k, 0);
    }
    lbAuxCh = labels[2];
    column->addWidget(channel);

    const auto addBox = [this](QWidget *group, QBoxLayout *into, int box) {
        // The table marks its texts for the SPMI_Trigger context, which is the one tr() searches
        // here.
        m_boxes[box] = new QCheckBox(tr(kBoxRows[box].text), group);
        m_boxes[box]->setObjectName(QLatin1String(kBoxRows[box].name));
        into->addWidget(m_boxes[box]);
    };
    auto *arbitration = new QVBoxLayout;
    column->addLayout(arbitration);
    addBox(left, arbitration, ArbOff);
    auto *triggerOn = new QGroupBox(tr("Trigger On"), left);
    triggerOn->setObjectName(QStringLiteral("groupBox"));
    auto *onColumn = new QVBoxLayout(triggerOn);
    // Relies on the enum being contiguous: TrigSof to TrigDataFrame are the remaining option A
    // boxes, and CmdFrame to Arbitration below are the option B ones.
    for (int box = TrigSof; box <= TrigDataFrame; ++box)
        addBox(triggerOn, onColumn, box);
    column->addWidget(triggerOn);
    auto *errors = new QGroupBox(tr("Error Trigger"), left);
    errors->setObjectName(QStringLiteral("gbSimpleTrig"));
    auto *errorColumn = new QVBoxLayout(errors);
    for (int box = CmdFrame; box <= Arbitration; ++box)
        addBox(errors, errorColumn, box);
    column->addWidget(errors);
    auto *timeout = new QGroupBox(tr("Bus Timeout"), left);
    timeout->setObjectName(QStringLiteral("groupBox_2"));
    auto *timeoutRow = new QHBoxLayout(timeout);
    slBusTimeout = new QSlider(Qt::Horizontal, timeout);
    slBusTimeout->setObjectName(QStringLiteral("slBusTimeout"));
    // The mask doubles as the largest value, so any slider position fits the field and survives
    // the masking in WriteOptions.
    slBusTimeout->setRange(0, kTimeoutBits);
    lbBusTimeout = new QLabel(QStringLiteral("96 us"), timeout);
    lbBusTimeout->setObjectName(QStringLiteral("lbBusTimeout"));
    lbBusTimeout->setMinimumWidth(70);
    timeoutRow->addWidget(slBusTimeout, 1);
    timeoutRow->addWidget(lbBusTimeout);
    column->addWidget(timeout);
    column->addStretch(1);
    row->addWidget(left);

    QWidget *frame = AddClauseGroup(row);
    outer->addWidget(MakeButtonRow());

    // The clause structure is built from the caller's record and set before the channel boxes and
    // the clause area are created.
    m_spmi = new SPMI_ClauseStruct(*record);
    SetClause(m_spmi);
    for (int k = 0; k < kSignals; ++k) {
        m_channels[k] = MakeChannelBox();
        grid->addWidget(m_channels[k], k, 1);
    }
    // The aux box is only hidden. It still takes part in load, save and default, so its channel
    // word is carried along with the other two.
    m_channels[Aux]->hide();
    lbAuxCh->hide();
    CreateClauseArea(frame, kEvents, 0, false);
    // Taken after the clause area has been created, so the frame cannot be shrunk below the size
    // it has with its contents.
    frame->setMinimumSize(frame->size());
    connect(slBusTimeout, &QSlider::valueChanged, this, &SPMI_Trigger::on_slBusTimeout_valueChanged);
    // Last, since a load writes to the channel boxes, the check boxes, the slider and the label,
    // which must all exist by then.
    LoadRecord();
}

void SPMI_Trigger::UpdateBusTimeoutText()
{
    // Without a record the rate counts as 0, which gives "-".
    lbBusTimeout->setText(SPMITriggerRecord::TimeoutText(slBusTimeout->value(), Record() ? Record()->SampleRate : 0));
}

void SPMI_Trigger::on_slBusTimeout_valueChanged(int)
{
    UpdateBusTimeoutText();
}

bool SPMI_Trigger::ExchangeData(bool save)
{
    // A reference into the clause structure: a save writes straight into it, and a load reads what
    // is there after the protocol bits were exchanged.
    SPMITrigOptions &options = m_spmi->options;
    if (save) {
        ExchangeStateLayout(true);
        for (int k = 0; k < kSignals; ++k)
            m_spmi->SetResourceValue(k, m_channels[k]->value());
        // Starts from zero so that unticked boxes leave their bits clear. Bits that have no check
        // box are lost here too.
        options = SPMITrigOptions();
        for (int box = 0; box < kBoxes; ++box) {
            // Ticking "SSC" and "Non ACK" sets kSequenceStart in option byte A and kNonAck in B.
            if (m_boxes[box]->isChecked())
                (kBoxRows[box].byte == 0 ? options.optionA : options.optionB) |= kBoxRows[box].bit;
        }
        options.busTimeout = quint16(slBusTimeout->value());
        // Follows the channel and option updates, so that the stored record includes them.
        StoreClauseRecord(kCodeWord);
        return true;
    }
    // Has to run before the widgets below are filled from options and resource values.
    m_spmi->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    for (int k = 0; k < kSignals; ++k)
        ShowProtocolChannel(m_channels[k], m_spmi->GetResourceValue(k));
    for (int box = 0; box < kBoxes; ++box)
        m_boxes[box]->setChecked((kBoxRows[box].byte == 0 ? options.optionA : options.optionB) & kBoxRows[box].bit);
    slBusTimeout->setValue(options.busTimeout);
    SyncRecordRate(true, Record());
    // QSlider signals only a changed value, so an equal time-out would leave the old text
    // standing; the rate may also differ after the sync above.
    UpdateBusTimeoutText();
    return true;
}

void SPMI_Trigger::on_bnDefault_clicked()
{
    // Default channels are simply 0, 1 and 2 for clock, data and the hidden aux.
    for (int k = 0; k < kSignals; ++k)
        ShowProtocolChannel(m_channels[k], k);
    for (QCheckBox *box : m_boxes)
        box->setChecked(false);
    slBusTimeout->setValue(kDefaultTimeout);
    ResetClauseProgram();
    UpdateBusTimeoutText();
}

void SPMI_Trigger::MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count)
{
    // A negative count is raised to 0 because mid() takes -1 as "the rest of the list". Signals
    // beyond the list get channel 0, and a null record is ignored.
    if (record)
        SPMITriggerRecord::MakeDefaultRecord(*record, channels.mid(0, qMax(0, count)));
}
