/*
 * Builds the eSPI settings page in code and carries values between its widgets and the parameter
 * block. The constructor makes the widgets with BuildForm, fills them with ShowBlock and connects
 * signals only then. SettingOK is the reverse of ShowBlock: both rely on the same offsets and bit
 * positions, so a field changed in one needs the same change in the other. ApplyEnablingRules
 * derives from the check boxes what can be edited, and runs again after each click on a box it
 * reads. Channel spin boxes are indexed by channel-map entry throughout.
 */
#include "protocol/espi/ui/cESPISetDlg.h"

#include "app/core/FormatHelpers.h"
#include "app/kit/VxSpinBox.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolPageHelpers.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/espi/core/ESPILayout.h"
#include "protocol/espi/core/ESPIPacketTrigger.h"
#include "protocol/espi/ui/eSPI_SingleTrigDlg.h"
#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ESPILayout;
namespace Block = ProtocolConfigBlock;

// The header repeats these two layout numbers as plain constants; changing one side alone stops
// the build here.
static_assert(cESPISetDlg::kChannelEntries == kChannelMapEntries, "a spin box place per channel-map entry");
static_assert(cESPISetDlg::kUnusedEntry == UnusedEntry, "the entry without a spin box");

namespace {
// Without a device the spin boxes take every channel a stored block may
// name (the default map alone needs 17).
constexpr int kESPIPageChannelsWithoutDevice = kMaxChannel + 1;
// This and the next constant are combo box item indexes: item 1 of the Alert modes is "From
// Alert#", and item 1 of kESPIPageRates is 500000000.
constexpr int kESPIAlertFromPin = 1;
constexpr int kESPIDefaultRateItem = 1;
constexpr quint64 kESPIPageRates[] = {1000000000ull, 500000000ull, 250000000ull, 200000000ull};

// Indexed by map entry 0 to 6, so the order has to follow the channel map.
const char *const kESPIBusARows[] = {"CS#", "SCK", "I/O 0", "I/O 1", "I/O 2", "I/O 3", "Alert#"};
const char *const kESPIBusGroupNames[] = {"gbCS_B", "gbCS_C", "gbCS_D"};
const char *const kESPIBusGroupTitles[] = {"2nd eSPI Channel", "3rd eSPI Channel", "4th eSPI Channel"};
const char *const kESPIResetNames[] = {"ckReset_A", "ckReset_B", "ckReset_C", "ckReset_D"};
// A trigger's place here is also its bit in the trigger enables, from bit 0 for the format error
// to bit 4 for the CRC error. Reordering the names would change what stored blocks mean, and
// kESPITriggerTexts has to keep the same order.
const char *const kESPITriggerNames[] = {"ckFormatErr", "ckOPCodeErr", "ckRespErr", "ckStatusErr",
                                         "ckCRCErr"};
const char *const kESPITriggerTexts[] = {"Format Length error", "OPCode error", "Response error",
                                         "Status error", "CRC error"};

// The Reset# entry of bus 0-3: entry 8 for the first, the third of each
// further bus's three.
int ESPIResetEntry(int bus)
{
    // Bus 1 gives 8 + 3 = 11, and bus 3 gives 8 + 9 = 17, the last map entry.
    return ResetEntry + 3 * bus;
}

// Hands out successive channels and skips the entry without a spin box: entry 6 gets channel 6,
// entry 7 the filler 0, entry 8 channel 7, and entry 17 channel 16.
int ESPIDefaultChannel(int entry)
{
    return entry < cESPISetDlg::kUnusedEntry ? entry : entry == cESPISetDlg::kUnusedEntry ? 0 : entry - 1;
}

// Names the object and hands it back with its own type, so creation, naming and assignment fit in
// one expression. Layouts pass through it too, as W needs no more than setObjectName.
template <class W> W *ESPIPageChild(const QString &name, W *widget)
{
    widget->setObjectName(name);
    return widget;
}
template <class W> W *ESPIPageChild(const char *name, W *widget)
{
    return ESPIPageChild(QString::fromLatin1(name), widget);
}
} // namespace

cESPISetDlg::cESPISetDlg(cProtocolParam *param, QWidget *parent) : cCommonSetDlg(parent), m_param(param)
{
    setObjectName(QStringLiteral("cESPISetDlg"));
    setWindowTitle(tr("eSPI Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    BuildForm();
    // Filling comes before the connections because currentIndexChanged also fires on changes made
    // by code, and would otherwise reach the sample rate slot during loading.
    ShowBlock();
    // clicked comes from the user and not from setChecked, so code that sets these boxes has to
    // call ApplyEnablingRules itself, as the end of this constructor and SettingDefault do.
    for (QCheckBox *box : m_ckReset)
        connect(box, &QCheckBox::clicked, this, &cESPISetDlg::onChannelEnableChange);
    for (QGroupBox *group : m_gbCS)
        connect(group, &QGroupBox::clicked, this, &cESPISetDlg::onChannelEnableChange);
    connect(m_ckCustTrigger, &QCheckBox::clicked, this, &cESPISetDlg::onChannelEnableChange);
    // Qt runs the slots of one signal in the order of connection, so the enabling rules are
    // applied before this slot opens the trigger dialog.
    connect(m_ckCustTrigger, &QCheckBox::clicked, this, &cESPISetDlg::on_ckCustTrigger_clicked);
    connect(m_bnCustTrigger, &QPushButton::clicked, this, &cESPISetDlg::on_bnCustTrigger_clicked);
    connect(m_ckAutoTiming, &QCheckBox::clicked, this, &cESPISetDlg::on_ckAutoTiming_clicked);
    connect(m_cbSampleRate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &cESPISetDlg::on_cbSampleRate_currentIndexChanged);
    ConnectChangeSignals(this);
    ApplyEnablingRules();
}

// Gives null for entry 7 as well as for entries outside 0 to 17, so a caller has to test the
// result.
VxSpinBox *cESPISetDlg::ChannelBox(int entry) const
{
    return entry >= 0 && entry < kChannelEntries ? m_channel[entry] : nullptr;
}

// Creates the channel and Reset# boxes with the page as parent; they move under their group when
// its layout takes them in. ShowBlock and ApplyEnablingRules use nearly all of the widgets without
// a null test, so this has to finish before either runs.
void cESPISetDlg::BuildForm()
{
    const int count = DeviceChannelCount();
    // Channels count from 0, so a count of 34 gives the range 0 to 33. A count of 0 or less
    // selects the fallback.
    const int highest = (count > 0 ? count : kESPIPageChannelsWithoutDevice) - 1;
    for (int e = 0; e < kChannelEntries; ++e) {
        if (e == kUnusedEntry)
            continue;
        m_channel[e] = ESPIPageChild(QStringLiteral("spChannel%1").arg(e), new VxSpinBox(this));
        m_channel[e]->setRange(0, highest);
    }

    auto *startup = ESPIPageChild("gbStartupSetting", new QGroupBox(tr("Startup settings"), this));
    auto *startupForm = new QFormLayout(startup);
    m_cbIOMode = ESPIPageChild("cbIOMode", new QComboBox(startup));
    m_cbIOMode->addItems({tr("Single Mode"), tr("Dual Mode"), tr("Quad Mode")});
    startupForm->addRow(ESPIPageChild("lbIOMode", new QLabel(tr("I/O Mode"), startup)), m_cbIOMode);
    m_cbAlertMode = ESPIPageChild("cbAlertMode", new QComboBox(startup));
    m_cbAlertMode->addItems({tr("From I/O[1]"), tr("From Alert#")});
    startupForm->addRow(ESPIPageChild("lbAlertMode", new QLabel(tr("Alert Mode"), startup)), m_cbAlertMode);

    auto *timing = ESPIPageChild("gbTimingSetting", new QGroupBox(tr("Timing settings"), this));
    auto *timingForm = new QFormLayout(timing);
    m_spTSHSL = ESPIPageChild("spTSHSL", new QSpinBox(timing));
    m_ckAutoTiming = ESPIPageChild("ckAutoTiming", new QCheckBox(tr("Auto-select protocol timing"), timing));
    m_lbTCLQV = ESPIPageChild("lbTCLQV", new QLabel(tr("tCLQV"), timing));
    m_spTCLQV = ESPIPageChild("spTCLQV", new QSpinBox(timing));
    for (QSpinBox *box : {m_spTSHSL, m_spTCLQV}) {
        box->setRange(0, kMaxTiming);
        box->setSuffix(tr(" ns"));
    }
    timingForm->addRow(ESPIPageChild("lbTSHSL", new QLabel(tr("tSHSL"), timing)), m_spTSHSL);
    timingForm->addRow(m_ckAutoTiming);
    timingForm->addRow(m_lbTCLQV, m_spTCLQV);

    auto *channels = ESPIPageChild("gbChannelSetting", new QGroupBox(tr("Channel"), this));
    auto *channelRow = new QHBoxLayout(channels);
    auto *busA = ESPIPageChild("vlChannelA", new QFormLayout);
    for (int e = 0; e < kUnusedEntry; ++e)
        busA->addRow(new QLabel(tr(kESPIBusARows[e]), channels), m_channel[e]);
    for (int bus = 0; bus < 4; ++bus)
        m_ckReset[bus] = ESPIPageChild(kESPIResetNames[bus], new QCheckBox(tr("Reset#"), this));
    busA->addRow(m_ckReset[0], m_channel[ESPIResetEntry(0)]);
    channelRow->addLayout(busA);
    auto *multi = ESPIPageChild("wdMultiCSSelect", new QWidget(channels));
    auto *multiColumn = new QVBoxLayout(multi);
    multiColumn->setContentsMargins(0, 0, 0, 0);
    for (int bus = 1; bus < 4; ++bus) {
        QGroupBox *group = m_gbCS[bus - 1] = ESPIPageChild(
            kESPIBusGroupNames[bus - 1], new QGroupBox(tr(kESPIBusGroupTitles[bus - 1]), multi));
        // Making a group checkable also checks it, so it is unchecked right after; a new form
        // starts with the first bus alone.
        group->setCheckable(true);
        group->setChecked(false);
        auto *form = new QFormLayout(group);
        // Each further bus owns three entries in a row: CS#, Alert# and Reset#. Bus 2 starts at
        // entry 12, so its Reset# is entry 14, the same one that ESPIResetEntry(2) gives.
        const int first = FurtherBusEntry + 3 * (bus - 1);
        form->addRow(new QLabel(tr("CS#"), group), m_channel[first]);
        form->addRow(new QLabel(tr("Alert#"), group), m_channel[first + 1]);
        form->addRow(m_ckReset[bus], m_channel[first + 2]);
    }
    for (QGroupBox *group : m_gbCS)
        multiColumn->addWidget(group);
    multiColumn->addStretch(1);
    channelRow->addWidget(multi);

    auto *triggers = ESPIPageChild("gbTriggerSetting", new QGroupBox(tr("Trigger on"), this));
    auto *triggerColumn = new QVBoxLayout(triggers);
    for (int t = 0; t < 5; ++t) {
        m_ckTrigger[t] =
            ESPIPageChild(kESPITriggerNames[t], new QCheckBox(tr(kESPITriggerTexts[t]), triggers));
        triggerColumn->addWidget(m_ckTrigger[t]);
    }
    auto *packet = new QHBoxLayout;
    m_ckCustTrigger = ESPIPageChild("ckCustTrigger", new QCheckBox(tr("eSPI Packet"), triggers));
    m_bnCustTrigger = ESPIPageChild("bnCustTrigger", new QPushButton(QStringLiteral("..."), triggers));
    packet->addWidget(m_ckCustTrigger);
    packet->addWidget(m_bnCustTrigger);
    packet->addStretch(1);
    triggerColumn->addLayout(packet);
    m_lbPackContent = ESPIPageChild("lbPackContent", new QLabel(triggers));
    triggerColumn->addWidget(m_lbPackContent);
    triggerColumn->addStretch(1);

    m_cbSampleRate = ESPIPageChild("cbSampleRate", new QComboBox(this));
    // The rate travels as item data, so ShowBlock and SettingOK work with the number and do not
    // parse the shown text.
    for (quint64 rate : kESPIPageRates)
        m_cbSampleRate->addItem(FormatFrequencyText(double(rate), 2), QVariant::fromValue<qulonglong>(rate));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(startup);
    left->addWidget(timing);
    left->addWidget(triggers, 1);
    top->addLayout(left);
    top->addWidget(channels, 1);
    layout->addLayout(top);
    auto *rate = new QHBoxLayout;
    rate->addWidget(ESPIPageChild("lbSampleRate", new QLabel(tr("Sample Rate"), this)));
    rate->addWidget(m_cbSampleRate);
    rate->addStretch(1);
    layout->addLayout(rate);
    m_ThresGridLayout = ESPIPageChild("m_ThresGridLayout", new QGridLayout);
    m_ThresGridLayout->addWidget(ThresWidget());
    layout->addLayout(m_ThresGridLayout);
}

// The array must hold kChannelEntries values; the one for entry 7 is passed over because it has no
// spin box.
void cESPISetDlg::ShowChannels(const int *entries)
{
    for (int e = 0; e < kChannelEntries; ++e) {
        if (m_channel[e])
            m_channel[e]->setValue(entries[e]);
    }
}

void cESPISetDlg::ShowBlock()
{
    if (!m_param) {
        SettingDefault();
        return;
    }
    const quint8 *b = m_param->Block();
    int entries[kChannelEntries];
    for (int e = 0; e < kChannelEntries; ++e)
        entries[e] = Block::Read<qint32>(b, kChannelMapOffset + 4 * e);
    ShowChannels(entries);
    // Bits 1 to 3 switch on the further buses, and the first bus has no switch. The 2nd and 4th
    // channel together give 0x02 + 0x08 = 0x0A. The Reset# bits start at kResetMonitorShift, one
    // for each of the four buses.
    const quint16 options = Block::Read<quint16>(b, kBusOptionsOffset);
    for (int bus = 1; bus < 4; ++bus)
        m_gbCS[bus - 1]->setChecked(options & (1u << bus));
    for (int bus = 0; bus < 4; ++bus)
        m_ckReset[bus]->setChecked(options & (1u << (kResetMonitorShift + bus)));
    const quint16 enables = Block::Read<quint16>(b, kTriggerEnablesOffset);
    for (int t = 0; t < 5; ++t)
        m_ckTrigger[t]->setChecked(enables & (1u << t));
    m_ckCustTrigger->setChecked(enables & quint16(PacketTrigger));
    // The label text is derived from the stored command only while the packet trigger is on;
    // otherwise the label stays empty.
    if (enables & quint16(PacketTrigger)) {
        QString label;
        eSPIPacketTriggerLabel(&label, eSPIPacketTriggerCommandIndex(b));
        m_lbPackContent->setText(label);
    }
    // One byte holds both the time and the automatic flag, so each is masked out separately.
    m_spTCLQV->setValue(b[kTclqvOffset] & kTclqvMask);
    m_ckAutoTiming->setChecked(b[kTclqvOffset] & kAutoTimingBit);
    m_spTSHSL->setValue(b[kTshslOffset]);
    // A stored byte may exceed the list: a 9 as I/O mode selects item 2, "Quad Mode". This keeps
    // the index from becoming -1, which SettingOK would write back as 255.
    m_cbIOMode->setCurrentIndex(qBound(0, int(b[kIoModeOffset]), m_cbIOMode->count() - 1));
    m_cbAlertMode->setCurrentIndex(qBound(0, int(b[kAlertModeOffset]), m_cbAlertMode->count() - 1));
    const int rateItem = m_cbSampleRate->findData(QVariant::fromValue<qulonglong>(m_param->GetSampleRate()));
    // findData gives -1 for a rate that is not in the list; the first item, 1000000000, is then
    // selected.
    m_cbSampleRate->setCurrentIndex(rateItem < 0 ? 0 : rateItem);
    ThresWidget()->SetThreshold(Block::Read<qint16>(b, kThreshold1Offset));
}

// Writes the page into the parameter's block, and does nothing without a parameter. Fields that
// share a byte or word are put together completely before they are stored.
void cESPISetDlg::SettingOK()
{
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    quint64 mask = 0;
    for (int e = 0; e < kChannelEntries; ++e) {
        if (m_channel[e])
            Block::Write<qint32>(b, kChannelMapOffset + 4 * e, m_channel[e]->value());
        // Reads the entry back from the block, not from its box, so that entry 7, which has no box
        // and keeps its stored channel, counts too. Entries of buses that are switched off also
        // count.
        mask |= Block::ChannelMask({Block::Read<qint32>(b, kChannelMapOffset + 4 * e)});
    }
    Block::Write<quint32>(b, kClearedOnOk1Offset, 0);
    // Every channel of the device has its bit, not only the first 16.
    Block::Write<quint64>(b, kChannelsInUseOffset, mask);
    Block::Write<quint64>(b, kClearedOnOk2Offset, 0);
    // Masking the time keeps a large value from spilling into the automatic flag of the same byte.
    b[kTclqvOffset] =
        quint8(m_spTCLQV->value() & kTclqvMask) | (m_ckAutoTiming->isChecked() ? kAutoTimingBit : 0);
    b[kTshslOffset] = quint8(m_spTSHSL->value());
    b[kAlertModeOffset] = quint8(m_cbAlertMode->currentIndex());
    b[kIoModeOffset] = quint8(m_cbIOMode->currentIndex());
    // Starting from 0 clears each bit that has no check box here; the trigger enables below are
    // rebuilt in the same way.
    quint16 options = 0;
    for (int bus = 1; bus < 4; ++bus)
        options |= m_gbCS[bus - 1]->isChecked() ? 1u << bus : 0u;
    for (int bus = 0; bus < 4; ++bus)
        options |= m_ckReset[bus]->isChecked() ? 1u << (kResetMonitorShift + bus) : 0u;
    Block::Write<quint16>(b, kBusOptionsOffset, options);
    quint16 enables = m_ckCustTrigger->isChecked() ? quint16(PacketTrigger) : 0;
    for (int t = 0; t < 5; ++t)
        enables |= m_ckTrigger[t]->isChecked() ? 1u << t : 0u;
    Block::Write<quint16>(b, kTriggerEnablesOffset, enables);
    m_param->SetSampleRate(m_cbSampleRate->currentData().toULongLong());
    // The page has one threshold and stores it in both places; ShowBlock reads back the first.
    const qint16 threshold = qint16(ThresWidget()->Threshold());
    Block::Write<qint16>(b, kThreshold1Offset, threshold);
    Block::Write<qint16>(b, kThreshold2Offset, threshold);
}

// Sets widgets only, and the block keeps its values until SettingOK. ShowBlock also uses this as
// the first fill when there is no parameter, so nothing here may touch m_param.
void cESPISetDlg::SettingDefault()
{
    m_spTCLQV->setValue(kDefaultTclqv);
    m_spTSHSL->setValue(kDefaultTshsl);
    int entries[kChannelEntries];
    for (int e = 0; e < kChannelEntries; ++e)
        entries[e] = ESPIDefaultChannel(e);
    ShowChannels(entries);
    for (QGroupBox *group : m_gbCS)
        group->setChecked(false);
    for (QCheckBox *box : m_ckReset)
        box->setChecked(false);
    m_cbAlertMode->setCurrentIndex(kESPIAlertFromPin);
    for (QCheckBox *box : m_ckTrigger)
        box->setChecked(false);
    m_ckCustTrigger->setChecked(false);
    m_cbSampleRate->setCurrentIndex(kESPIDefaultRateItem);
    ThresWidget()->SetThreshold(kDefaultThreshold);
    ApplyEnablingRules();
}

void cESPISetDlg::onChannelEnableChange()
{
    ApplyEnablingRules();
}

void cESPISetDlg::on_ckAutoTiming_clicked()
{
    ApplyEnablingRules();
}

void cESPISetDlg::on_cbSampleRate_currentIndexChanged(int)
{
    if (m_channel[0])
        ApplyEnablingRules();
}

void cESPISetDlg::on_bnCustTrigger_clicked()
{
    OpenPacketTrigger();
}

// Opens the dialog only when the click has ticked the box. Unticking needs no more than the
// enabling rules, which run from the other slot of the same signal.
void cESPISetDlg::on_ckCustTrigger_clicked()
{
    if (m_ckCustTrigger->isChecked())
        OpenPacketTrigger();
}

// Hands the dialog the parameter's own block. A false result leaves the check box and the label as
// they were. After a true one the box is ticked by code, which emits no clicked: the dialog does
// not open a second time, and the enabling rules have to be applied here.
void cESPISetDlg::OpenPacketTrigger()
{
    if (!m_param)
        return;
    QString label;
    if (!eSPI_SingleTrigDlg::EditBlock(m_param->Block(), &label, this))
        return;
    m_ckCustTrigger->setChecked(true);
    m_lbPackContent->setText(label);
    ApplyEnablingRules();
}

// Works out the state from the check boxes afresh on each call and keeps no memory of the last
// one, so it can run after any change.
void cESPISetDlg::ApplyEnablingRules()
{
    // Each Reset# channel follows its own check box: with only bus 2 ticked, entry 14 is enabled,
    // while 8, 11 and 17 are disabled.
    for (int bus = 0; bus < 4; ++bus)
        m_channel[ESPIResetEntry(bus)]->setEnabled(m_ckReset[bus]->isChecked());
    const bool manual = !m_ckAutoTiming->isChecked();
    m_spTCLQV->setEnabled(manual);
    m_lbTCLQV->setEnabled(manual);
    // Until a trigger family registers the packet trigger's editor there is
    // no packet trigger to choose.
    m_ckCustTrigger->setEnabled(eSPI_SingleTrigDlg::Available());
    const bool packet = m_ckCustTrigger->isChecked();
    m_bnCustTrigger->setEnabled(packet);
    m_lbPackContent->setEnabled(packet);
    // One further bus is enough to force the Alert mode to "From Alert#" and lock it. Unchecking
    // the last of them unlocks the choice but does not bring back the earlier one.
    bool further = false;
    for (QGroupBox *group : m_gbCS)
        further = further || group->isChecked();
    if (further)
        m_cbAlertMode->setCurrentIndex(kESPIAlertFromPin);
    m_cbAlertMode->setEnabled(!further);
}
