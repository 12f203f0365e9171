/*
 * Lets the user edit a USB 1.1 trigger record: channels, speed, bus and error conditions and the
 * packet events. The constructor builds the controls and the clause program and then loads the
 * record into them. From there ExchangeData is the central path: saving collects the controls into
 * the options and resources of the clause program before the record is stored, and loading goes
 * the other way. The condition boxes sit in arrays indexed by bit number, so the same loop index
 * serves for the box and its bit. Work on record bytes is left to USB11TriggerRecord.
 */
#include "trigger/protocol/usb11/ui/USB11_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"
#include "trigger/protocol/usb11/core/USB11TriggerLayout.h"
#include "trigger/protocol/usb11/core/USB11TriggerRecord.h"
#include "trigger/protocol/usb11/ui/USB11_ClauseStruct.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace USB11TriggerLayout;

namespace {

// Describes one check box: the bit it stands for, which is also its index in the box array, then
// its object name and its label.
struct UsbConditionRow
{
    int bit;
    const char *name;
    const char *text;
};
// In the order the groups show them.
constexpr UsbConditionRow kUsbBusRows[] = {
    {6, "ckStartFrame", "Start of frame"}, {4, "ckEndFrame", "End of frame"}, {3, "ckSe0Frame", "SE0"},
    {2, "ckBusIdle", "Bus Idle"},          {1, "ckIdleState", "Idle State"},
};
constexpr UsbConditionRow kUsbErrorRows[] = {
    {4, "ckPidErr", "PID Error"},   {3, "ckCRC5Err", "CRC5 Error"},          {2, "ckCRC16Err", "CRC16 Error"},
    {1, "ckEopError", "EOP Error"}, {0, "ckBitstuffErr", "Bit Stuff Error"},
};

} // namespace

// The order matters: the clause program must exist before the clause area is created, and the
// record is loaded once the controls it fills are in place.
USB11_Trigger::USB11_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, USB11TriggerRecord::Layout(), channelCount, parent)
{
    Q_UNUSED(ignored);
    setObjectName(QStringLiteral("USB11_Trigger"));
    setWindowTitle(tr("Dialog"));
    QVBoxLayout *column = new QVBoxLayout(this);
    QHBoxLayout *top = new QHBoxLayout;
    column->addLayout(top);

    gbSimpleTrig = AddSimpleGroup(top);
    // Slots without a row stay null, here 0, 5 and 7, and 5 to 7 for the errors. Loops over the
    // arrays must therefore test the pointer.
    for (const UsbConditionRow &row : kUsbBusRows)
        m_bus[row.bit] = AddCheck(gbSimpleTrig, row.name, tr(row.text));

    QGroupBox *errors = new QGroupBox(tr("Error Trigger"), this);
    errors->setObjectName(QStringLiteral("groupBox_2"));
    new QVBoxLayout(errors);
    for (const UsbConditionRow &row : kUsbErrorRows)
        m_errors[row.bit] = AddCheck(errors, row.name, tr(row.text));
    top->addWidget(errors);

    QVBoxLayout *right = new QVBoxLayout;
    top->addLayout(right);
    QGroupBox *speed = new QGroupBox(tr("USB Speed"), this);
    speed->setObjectName(QStringLiteral("groupBox"));
    QVBoxLayout *speedColumn = new QVBoxLayout(speed);
    cbSpeed = new QComboBox(speed);
    cbSpeed->setObjectName(QStringLiteral("cbSpeed"));
    cbSpeed->setMaxCount(10);
    lbRateHint = new QLabel(speed);
    lbRateHint->setObjectName(QStringLiteral("lbRateHint"));
    lbRateHint->setWordWrap(true);
    QPalette hint = lbRateHint->palette();
    hint.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lbRateHint->setPalette(hint);
    speedColumn->addWidget(cbSpeed);
    speedColumn->addWidget(lbRateHint);
    right->addWidget(speed);

    QGroupBox *channel = new QGroupBox(tr("Channel"), this);
    channel->setObjectName(QStringLiteral("groupBox_3"));
    QGridLayout *grid = new QGridLayout(channel);
    lbDp = new QLabel(tr("Dp"), channel);
    lbDp->setObjectName(QStringLiteral("lbDp"));
    lbDn = new QLabel(tr("Dn"), channel);
    lbDn->setObjectName(QStringLiteral("lbDn"));
    spDp = new QSpinBox(channel);
    spDp->setObjectName(QStringLiteral("spDp"));
    spDn = new QSpinBox(channel);
    spDn->setObjectName(QStringLiteral("spDn"));
    grid->addWidget(lbDp, 0, 0);
    grid->addWidget(spDp, 0, 1);
    grid->addWidget(lbDn, 1, 0);
    grid->addWidget(spDn, 1, 1);
    right->addWidget(channel);
    right->addStretch(1);

    QWidget *frame = AddClauseGroup(column, 0);
    // The cast relies on AddClauseGroup returning a frame whose direct parent is the group box.
    gbClauseTrig = static_cast<QGroupBox *>(frame->parentWidget());
    column->addWidget(MakeButtonRow());

    m_usb = new USB11_ClauseStruct(*record);
    SetClause(m_usb);
    m_dp = MakeChannelBox();
    m_dn = MakeChannelBox();
    // The qMax keeps the upper limit at 0 when there are no channels.
    spDp->setRange(0, qMax(0, ChannelCount() - 1));
    spDn->setRange(0, qMax(0, ChannelCount() - 1));
    spDp->hide();
    spDn->hide();
    // The channel boxes take the grid cells of the two hidden spin boxes. Values are read from
    // m_dp and m_dn, not from spDp and spDn.
    grid->addWidget(m_dp, 0, 1);
    grid->addWidget(m_dn, 1, 1);
    CreateClauseArea(frame, kEvents, 0, false);
    frame->setMinimumSize(frame->size());
    // The order is fixed by ExchangeData, which takes index 0 as full speed.
    cbSpeed->addItems({tr("Full Speed"), tr("Low Speed")});

    // Bit times are counted in a byte: from 383.25 MHz on they are held at
    // 255 samples, which the instrument takes for the bit.
    const bool fits = USB11TriggerRecord::CountsFit(record->SampleRate);
    lbRateHint->setText(tr("At this sample rate a USB bit lasts more than 255 samples: the trigger "
                           "samples at 255."));
    // A sample rate of 0 has no bit time to judge, so no hint is shown for it.
    lbRateHint->setVisible(record->SampleRate != 0 && !fits);

    LoadRecord();
}

QCheckBox *USB11_Trigger::BusBox(int bit) const
{
    return bit >= 0 && bit < 8 ? m_bus[bit] : nullptr;
}

QCheckBox *USB11_Trigger::ErrorBox(int bit) const
{
    return bit >= 0 && bit < 8 ? m_errors[bit] : nullptr;
}

// Forwards to the function that BuildDeviceBlock also uses, so a block made through the dialog
// gets the same bit times and speed byte.
void USB11_Trigger::AddRateBytes(const TrigRecord &record, QByteArray &block) const
{
    USB11TriggerRecord::AddRateBytes(record, block);
}

// Saving must fill the resources and options before StoreClauseRecord, because values set after it
// would miss the record. Both directions return true.
bool USB11_Trigger::ExchangeData(bool save)
{
    if (save) {
        ExchangeStateLayout(true);
        // Resource 0 is D+ and resource 1 is D-, the same order as the channel words of the
        // record.
        m_usb->SetResourceValue(0, m_dp->value());
        m_usb->SetResourceValue(1, m_dn->value());
        USB11TrigOptions &options = m_usb->options;
        // Cleared first because the loop can add bits but not remove them. Start of frame (bit 6)
        // and SE0 (bit 3) together give 0x48.
        options.busConditions = 0;
        options.errorConditions = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if (m_bus[bit] && m_bus[bit]->isChecked())
                options.busConditions |= quint8(1u << bit);
            if (m_errors[bit] && m_errors[bit]->isChecked())
                options.errorConditions |= quint8(1u << bit);
        }
        options.fullSpeed = cbSpeed->currentIndex() == 0;
        StoreClauseRecord(kCodeWord);
        return true;
    }
    // Comes first so that the resources and options shown below are those of the loaded record.
    m_usb->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    ShowProtocolChannel(m_dp, m_usb->GetResourceValue(0));
    ShowProtocolChannel(m_dn, m_usb->GetResourceValue(1));
    const USB11TrigOptions &options = m_usb->options;
    for (int bit = 0; bit < 8; ++bit) {
        if (m_bus[bit])
            m_bus[bit]->setChecked(options.busConditions & (1u << bit));
        if (m_errors[bit])
            m_errors[bit]->setChecked(options.errorConditions & (1u << bit));
    }
    cbSpeed->setCurrentIndex(options.fullSpeed ? 0 : 1);
    SyncRecordRate(true, Record());
    return true;
}

// Puts the controls back to D+ on 0, D- on 1 and full speed. The condition boxes are all cleared
// here, whereas the default record made by MakeRateDefaultRecord has start of frame set.
void USB11_Trigger::on_bnDefault_clicked()
{
    ShowProtocolChannel(m_dp, 0);
    ShowProtocolChannel(m_dn, 1);
    cbSpeed->setCurrentIndex(0);
    for (QCheckBox *box : m_bus) {
        // Bits without a check box are null in the array.
        if (box)
            box->setChecked(false);
    }
    for (QCheckBox *box : m_errors) {
        if (box)
            box->setChecked(false);
    }
    ResetClauseProgram();
}

// A null record is ignored and the flag has no effect.
void USB11_Trigger::MakeRateDefaultRecord(TrigRecord *record, int flag)
{
    Q_UNUSED(flag);
    if (record)
        USB11TriggerRecord::MakeRateDefaultRecord(*record);
}

void USB11_Trigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    if (record)
        USB11TriggerRecord::FillFromProtocolSetting(*record, setup);
}
