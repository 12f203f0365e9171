/*
 * Shows the NAND module's settings as a page and writes them back into the byte block of
 * cNANDParam. The constructor builds the form, loads the channel widget and then the check boxes
 * and captions. The dialogs behind the buttons work on m_param directly or store their result
 * there when accepted, while check boxes and wiring are collected in SettingOK. The channel
 * settings thus exist twice, in the channel widget and in m_param's channel block, and the vendor
 * handler and SettingOK merge the two field by field.
 */
#include "protocol/nand/ui/cNANDSetDlg.h"

#include "protocol/core/cProtocolModule.h"
#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/NandSettingsTexts.h"
#include "protocol/nand/core/cNANDParam.h"
#include "protocol/nand/ui/NANDSetOptionDlg.h"
#include "protocol/nand/ui/NANDSetRowAddrDetailsDlg.h"
#include "protocol/nand/ui/NANDSetTrigDlg.h"
#include "protocol/nand/ui/NANDSetVendorsDlg.h"
#include "protocol/storage/ui/StorageChannelArea.h"
#include "storage/core/ChannelRecord.h"
#include "storage/core/VoltageCheck.h"
#include "storage/ui/KDN_ChannelWidget.h"
#include "storage/ui/cVoltChk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

using namespace NANDLayout;

// File-local names kept out of the unity batch's anonymous namespace.
namespace NANDSetPage {
constexpr int kLengthEntries = 10; // 8 to 4096 bytes
// The combo box index and the stored index both point into this table, so its order is part of the
// saved settings: index 0 is 8 bytes, index 9 is 4096.
const qint32 kDataLengths[kLengthEntries] = {8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096};

// The sample rate, the clock's period and the sample period (ns).
struct RatePeriods
{
    quint64 rate;
    double clockNs;
    double sampleNs;
};
// The last column is the period of the rate, 2 ns for 500 MHz, with 2.4 GHz rounded to 0.4.
// SettingOK looks for an exact match; a rate without a row leaves both stored periods as they
// were.
const RatePeriods kRatePeriods[] = {
    {200000000ull, 5.0, 5.0},  {250000000ull, 4.0, 4.0},  {500000000ull, 4.0, 2.0},
    {1000000000ull, 4.0, 1.0}, {2000000000ull, 4.0, 0.5}, {2400000000ull, 3.3, 0.4},
};

// The fixed figures handed to the voltage dialog with a rail's two editable limits. Row 0 belongs
// to VCC1(A0), row 1 to VCC2(A1).
struct VddPlace
{
    int nominalLow;
    int nominalHigh;
    int scaleMin;
    int scaleMax;
};
const VddPlace kVddPlaces[2] = {{270, 360, 0, 500}, {170, 195, 150, 250}};

const char kDefaultPartText[] = "Startup mode: SDR; tREA >= 30 ns; tDQSQ : ---";
const char kIoX16Text[] = "I/O [B19:B4]";

// The bytes from the VCC detect flags to the end of the busy-time table:
// the module's own while the channel block lives in its settings.
constexpr int kModuleBytesBegin = kCbVccDetectA0;
// The end is exclusive, so the field at kCbPartSyncMode is not among the bytes SettingOK keeps.
constexpr int kModuleBytesEnd = kCbPartSyncMode;

// Copies bytes instead of casting the pointer, so the offset need not be aligned for T. Nothing
// checks the range: offset plus the size of T must stay within the block.
template <typename T> T ReadField(const cNANDParam *param, int offset)
{
    T v;
    std::memcpy(&v, param->Block() + offset, sizeof v);
    return v;
}

// T decides how many bytes are written. Callers name it, as in WriteField<qint16>, because a plain
// int would take four bytes and overwrite whatever follows a two-byte field.
template <typename T> void WriteField(cNANDParam *param, int offset, const T &v)
{
    std::memcpy(param->Block() + offset, &v, sizeof v);
}

// Falls back to 0 instead of the nearest limit: with high 2, both 3 and -1 become 0.
qint32 InRange(qint32 v, qint32 high)
{
    return v >= 0 && v <= high ? v : 0;
}
} // namespace NANDSetPage

using namespace NANDSetPage;

// The page keeps the pointer and writes through it, so param must not be null and must outlive the
// page.
cNANDSetDlg::cNANDSetDlg(cNANDParam *param, QWidget *parent) : cCommonSetDlg(parent), m_param(param)
{
    // BuildForm places this widget in the page, so it has to exist before.
    m_probe = StoragePageChannelWidget(this);
    BuildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_param->SetByte(kSuppressModelRowChangeOffset, 0);
    m_probe->show();
    LoadChannelWidget();

    m_BN_Vendors->setText(QString::fromLatin1(m_param->ChannelBlock().Text(cCustNANDData::PartText)));
    ShowPart();

    m_TrigOn->setChecked(m_param->TriggerOn());
    const bool trigger = m_param->CmdAddrDataTrigger();
    m_CK_Trigger->setChecked(trigger);
    m_Bn_TriggerOn->setEnabled(trigger);
    const bool busy = m_param->BusyCheckOn();
    m_GP_BusyTimeCheck->setChecked(busy);
    m_BN_BusyTimeCheck->setEnabled(busy);
    m_CK_VDD1RANGE->setChecked(m_param->Vcc1DropTrigger());
    m_CK_VDD2RANGE->setChecked(m_param->Vcc2DropTrigger());
    // setChecked does not emit clicked, so the slots are called by hand here and below to set the
    // buttons' state and captions.
    on_m_CK_VDD1RANGE_clicked(m_param->Vcc1DropTrigger());
    on_m_CK_VDD2RANGE_clicked(m_param->Vcc2DropTrigger());

    m_FilterPacketLen->clear();
    for (qint32 bytes : kDataLengths)
        m_FilterPacketLen->addItem(QString::number(bytes));
    const bool lengthOn = m_param->FilterDataLengthOn();
    m_FilterPacketLenTxt->setChecked(lengthOn);
    on_m_FilterPacketLenTxt_clicked(lengthOn);
    const qint32 index = m_param->Int(kFilterDataLengthIndexOffset);
    // A stored index outside the table selects the last entry, 4096 bytes.
    m_FilterPacketLen->setCurrentIndex(index >= 0 && index < kLengthEntries ? index : kLengthEntries - 1);

    m_CK_VoltDetect_VDD1->setChecked(m_param->VccDetectA0());
    m_CK_VoltDetect_VDD2->setChecked(m_param->VccDetectA1());
    on_m_CK_Trigger_clicked(trigger);
    on_m_GP_BusyTimeCheck_clicked(busy);
    ckReduceReadStatus->setChecked(m_param->RemoveReadStatus());
    m_CK_RowAddrDetails->setChecked(m_param->RowAddrDetails());
    m_BN_SetRowAddrDetails->setEnabled(m_param->RowAddrDetails());
    m_BN_SetRowAddrDetails->setText(QStringLiteral("..."));

    // Must follow the busy-time slot above, which would enable the button again when the check is
    // on.
    if (m_param->IgnoreRb() || m_param->SingleRb()) {
        m_GP_BusyTimeCheck->setEnabled(false);
        m_BN_BusyTimeCheck->setEnabled(false);
    }
    // Comes last, so that filling in the form is not reported through these connections.
    ConnectChangeSignals(this);
}

cNANDSetDlg::~cNANDSetDlg() = default;

void cNANDSetDlg::BuildForm()
{
    setObjectName(QStringLiteral("cNANDSetDlg"));
    setWindowTitle(QStringLiteral("Form"));
    setFont(QFont(QStringLiteral("Arial"), 10));

    m_ChannelGridLayout = PlaceStorageChannelArea(this, m_probe);
    // The returned layout belongs to the area's widget, which becomes the right-hand column of the
    // page.
    QWidget *channelArea = m_ChannelGridLayout->parentWidget();

    auto *groups = new QVBoxLayout;
    groups->addWidget(BuildDeviceGroup());
    groups->addWidget(BuildTriggerGroup());
    groups->addWidget(BuildFilterGroup());
    groups->addWidget(BuildOptionGroup());
    groups->addStretch(1);
    auto *pageLayout = new QHBoxLayout(this);
    pageLayout->addLayout(groups, 1);
    pageLayout->addWidget(channelArea);
    // Needs the finished form: it pairs each on_<objectName>_<signal> slot with the child of that
    // name. A changed object name drops the connection without a build error.
    QMetaObject::connectSlotsByName(this);
}

QWidget *cNANDSetDlg::BuildDeviceGroup()
{
    auto *group = new QGroupBox(tr("Device Information"), this);
    group->setObjectName(QStringLiteral("groupBox_2"));
    auto *grid = new QGridLayout(group);
    auto *vendor = new QLabel(tr("Vendor"), group);
    vendor->setObjectName(QStringLiteral("label_8"));
    m_BN_Vendors = new QPushButton(group);
    m_BN_Vendors->setObjectName(QStringLiteral("m_BN_Vendors"));
    // A text for the bare form only; ShowPart replaces it before the constructor ends.
    m_LB_VendorName = new QLabel(tr("Hynix - HY27SF081G2A"), group);
    m_LB_VendorName->setObjectName(QStringLiteral("m_LB_VendorName"));
    auto *startup = new QLabel(tr("Startup mode: SDR"), group);
    startup->setObjectName(QStringLiteral("m_LB_Startup"));
    auto *trea = new QLabel(tr("tREA >= 30 ns"), group);
    trea->setObjectName(QStringLiteral("m_LB_tREA"));
    auto *tdqsq = new QLabel(tr("tDQSQ : N/A"), group);
    tdqsq->setObjectName(QStringLiteral("m_LB_tDQSQ"));
    // The description label carries all three; the single ones stay in the
    // form for the callers that look them up.
    startup->hide();
    trea->hide();
    tdqsq->hide();
    grid->addWidget(vendor, 0, 0);
    grid->addWidget(m_BN_Vendors, 0, 1);
    grid->addWidget(m_LB_VendorName, 1, 0, 1, 2);
    grid->addWidget(startup, 2, 0);
    grid->addWidget(trea, 2, 1);
    grid->addWidget(tdqsq, 3, 0);
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget *cNANDSetDlg::BuildTriggerGroup()
{
    m_TrigOn = new QGroupBox(tr("Trigger On"), this);
    m_TrigOn->setObjectName(QStringLiteral("m_TrigOn"));
    m_TrigOn->setCheckable(true);
    m_TrigOn->setChecked(false);
    auto *grid = new QGridLayout(m_TrigOn);
    // box and button are references to the members, so each call both creates the two widgets and
    // stores them. The names passed must match the on_..._clicked slots.
    auto row = [this, grid](int r, QCheckBox *&box, const char *boxName, const QString &text,
                            QPushButton *&button, const char *buttonName) {
        box = new QCheckBox(text, m_TrigOn);
        box->setObjectName(QLatin1String(boxName));
        button = new QPushButton(QStringLiteral("..."), m_TrigOn);
        button->setObjectName(QLatin1String(buttonName));
        grid->addWidget(box, r, 0);
        grid->addWidget(button, r, 1);
    };
    row(0, m_GP_BusyTimeCheck, "m_GP_BusyTimeCheck", tr("Busy time check"), m_BN_BusyTimeCheck,
        "m_BN_BusyTimeCheck");
    row(1, m_CK_Trigger, "m_CK_Trigger", tr("CMD/ADDR/DATA"), m_Bn_TriggerOn, "m_Bn_TriggerOn");
    row(2, m_CK_VDD1RANGE, "m_CK_VDD1RANGE", tr("VCC1(A0) Drop"), m_BN_VDD1RANGE, "m_BN_VDD1RANGE");
    row(3, m_CK_VDD2RANGE, "m_CK_VDD2RANGE", tr("VCC2(A1) Drop"), m_BN_VDD2RANGE, "m_BN_VDD2RANGE");
    grid->setColumnStretch(1, 1);
    return m_TrigOn;
}

QWidget *cNANDSetDlg::BuildFilterGroup()
{
    auto *group = new QGroupBox(tr("Filter"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *row = new QHBoxLayout(group);
    m_FilterPacketLenTxt = new QCheckBox(tr("Data Length > "), group);
    m_FilterPacketLenTxt->setObjectName(QStringLiteral("m_FilterPacketLenTxt"));
    // Left empty here; the constructor fills it from kDataLengths.
    m_FilterPacketLen = new QComboBox(group);
    m_FilterPacketLen->setObjectName(QStringLiteral("m_FilterPacketLen"));
    m_FilterPacketLen_Bytes = new QLabel(tr("bytes"), group);
    m_FilterPacketLen_Bytes->setObjectName(QStringLiteral("m_FilterPacketLen_Bytes"));
    row->addWidget(m_FilterPacketLenTxt);
    row->addWidget(m_FilterPacketLen);
    row->addWidget(m_FilterPacketLen_Bytes);
    row->addStretch(1);
    return group;
}

QWidget *cNANDSetDlg::BuildOptionGroup()
{
    auto *group = new QGroupBox(tr("Option"), this);
    group->setObjectName(QStringLiteral("m_GP_Option"));
    auto *column = new QVBoxLayout(group);
    auto *detect = new QGroupBox(tr("VCC detect channel"), group);
    detect->setObjectName(QStringLiteral("groupBox_3"));
    auto *detectRow = new QHBoxLayout(detect);
    m_CK_VoltDetect_VDD1 = new QCheckBox(tr("A0"), detect);
    m_CK_VoltDetect_VDD1->setObjectName(QStringLiteral("m_CK_VoltDetect_VDD1"));
    m_CK_VoltDetect_VDD2 = new QCheckBox(tr("A1"), detect);
    m_CK_VoltDetect_VDD2->setObjectName(QStringLiteral("m_CK_VoltDetect_VDD2"));
    detectRow->addWidget(m_CK_VoltDetect_VDD1);
    detectRow->addWidget(m_CK_VoltDetect_VDD2);
    detectRow->addStretch(1);
    ckReduceReadStatus = new QCheckBox(tr("Remove READ STATUS Command(Busy State) "), group);
    ckReduceReadStatus->setObjectName(QStringLiteral("ckReduceReadStatus"));
    m_CK_RowAddrDetails = new QCheckBox(tr("Set Row Addressing"), group);
    m_CK_RowAddrDetails->setObjectName(QStringLiteral("m_CK_RowAddrDetails"));
    m_BN_SetRowAddrDetails = new QPushButton(QStringLiteral("..."), group);
    m_BN_SetRowAddrDetails->setObjectName(QStringLiteral("m_BN_SetRowAddrDetails"));
    m_BN_SetRowAddrDetails->setEnabled(false);
    auto *rowAddr = new QHBoxLayout;
    rowAddr->addWidget(m_CK_RowAddrDetails);
    rowAddr->addWidget(m_BN_SetRowAddrDetails, 1);
    column->addWidget(detect);
    column->addWidget(ckReduceReadStatus);
    column->addLayout(rowAddr);
    return group;
}

// Counterpart of the reading half of SettingOK: what is loaded here from m_param is fetched back
// there. The channel records are copied as raw bytes, so their layout in memory is also the layout
// in the settings block.
void cNANDSetDlg::LoadChannelWidget()
{
    m_probe->SetSampleRate(ReadField<quint64>(m_param, kSampleRateOffset));
    m_probe->SetProtocol(KDN_ChannelWidget::NandFlash, tr("Custom NAND"));
    m_probe->SelectDefaultProbe(m_param->DefaultProbe());
    m_probe->SetNandProbeChannels(m_param->ChannelBlock());
    m_probe->SetPrimaryThreshold(ReadField<qint16>(m_param, kThreshold2Offset));
    m_probe->ShowInfoButton();
    ProbeChannelRecord record;
    std::memcpy(&record, m_param->Block() + kEmmcChannelsOffset, sizeof record);
    // A stored page outside 0 to 2 reads as page 0.
    m_probe->SetEmmcDecodeChannels(record, InRange(m_param->Int(kEmmcChannelPageOffset), 2));
    std::memcpy(&record, m_param->Block() + kSdChannelsOffset, sizeof record);
    m_probe->SetSdDecodeChannels(record, InRange(m_param->Int(kSdChannelPageOffset), 2));
    LaChannelRecord la;
    std::memcpy(&la, m_param->Block() + kLaChannelsOffset, sizeof la);
    m_probe->SetLaChannels(la);
    m_probe->SetThreshold(ReadField<qint16>(m_param, kThresholdOffset));
    m_probe->SetSecondarySelection(m_param->SecondaryOn(), int(m_param->SecondaryKind()));
}

void cNANDSetDlg::ShowPart()
{
    const cCustNANDData block = m_param->ChannelBlock();
    // One arg() call with three texts fills the places in a single pass, so a percent sign with a
    // digit inside a part text is not mistaken for a place marker.
    m_LB_VendorName->setText(QStringLiteral("%1; %2; %3")
                                 .arg(QString::fromLatin1(block.Text(cCustNANDData::StartupText)),
                                      QString::fromLatin1(block.Text(cCustNANDData::TreaText)),
                                      QString::fromLatin1(block.Text(cCustNANDData::TdqsqText))));
}

// Index 3 gives 64 bytes. An index outside the table, such as the -1 of a combo box without a
// selection, gives the default.
qint32 cNANDSetDlg::DataLengthLimit(int index)
{
    return index >= 0 && index < kLengthEntries ? kDataLengths[index] : kDefaultFilterDataLength;
}

// Collects the form into m_param. Rate, probe and secondary selection come first, then the channel
// block, from which the channel mask is computed, and last the check boxes. Values the dialogs
// have already put into m_param, such as supply ranges and the busy-time table, have to survive
// this, so the channel block is merged and not simply replaced.
void cNANDSetDlg::SettingOK()
{
    m_param->SetByte(kHeaderByte8Offset, 0);
    const quint64 rate = m_probe->SampleRate();
    for (const RatePeriods &row : kRatePeriods) {
        if (row.rate == rate) {
            m_param->SetReal(kClockPeriodNsOffset, row.clockNs);
            m_param->SetReal(kSamplePeriodNsOffset, row.sampleNs);
            break;
        }
    }
    WriteField<quint64>(m_param, kSampleRateOffset, rate);

    int kind = 0;
    const bool secondaryOn = m_probe->SecondarySelection(&kind);
    m_param->SetByte(kSecondaryOnOffset, secondaryOn ? 1 : 0);
    m_param->SetWord(kSecondaryKindOffset, quint32(kind));
    // Changes the slot B bit alone; the other probe flags keep their stored values.
    quint8 flags = m_param->ProbeFlags() & ~kProbeSlotBBit;
    if (m_probe->UsesSlotB())
        flags |= kProbeSlotBBit;
    m_param->SetByte(kProbeFlagsOffset, flags);
    const bool defaultProbe = m_probe->IsDefaultProbe();
    m_param->SetByte(kDefaultProbeOffset, defaultProbe ? 1 : 0);

    if (defaultProbe) {
        const cCustNANDData widgetBlock = m_probe->NandProbeChannels();
        const qint16 threshold = qint16(widgetBlock.Int(cCustNANDData::Threshold));
        WriteField<qint16>(m_param, kThreshold2Offset, threshold);
        // Starts from the stored block, so that everything not set here or in
        // CopyPartNANDConfigParam stays. The default probe runs with the second and fourth chip
        // enable switched off.
        cCustNANDData channels = m_param->ChannelBlock();
        channels.SetInt(cCustNANDData::Threshold, threshold);
        channels.SetFlag(cCustNANDData::Ce4On, false);
        channels.SetFlag(cCustNANDData::Ce2On, false);
        SetDefaultNandDecodeChannels(channels);
        m_param->SetChannelBlock(channels);
        // Only after SetChannelBlock: it reads the block from m_param again, and the other order
        // would let the local copy overwrite the part fields.
        CopyPartNANDConfigParam(widgetBlock);
    } else {
        m_param->SetInt(kCustomProbeOffset, 0);
        // The widget's wiring with the module's own bytes (supply ranges,
        // busy-time table) as the dialogs left them.
        cCustNANDData channels = m_probe->NandProbeChannels();
        const cCustNANDData stored = m_param->ChannelBlock();
        std::memcpy(channels.data() + kModuleBytesBegin, stored.constData() + kModuleBytesBegin,
                    kModuleBytesEnd - kModuleBytesBegin);
        m_param->SetChannelBlock(channels);
        WriteField<qint16>(m_param, kThreshold2Offset, qint16(channels.Int(cCustNANDData::Threshold)));
    }

    // Reads the block back from m_param, so it has to follow whichever branch above stored it.
    quint64 mask = NandChannelMask(m_param->ChannelBlock());
    if (secondaryOn) {
        // All three sets of secondary channels are saved whichever kind is chosen, so switching
        // kinds does not lose the others. Only the chosen kind adds to the mask, and a kind that
        // is neither LA nor eMMC counts as SD.
        const LaChannelRecord la = m_probe->LaChannels();
        std::memcpy(m_param->Block() + kLaChannelsOffset, &la, sizeof la);
        ProbeChannelRecord record;
        m_param->SetInt(kEmmcChannelPageOffset, m_probe->EmmcDecodeChannels(&record));
        std::memcpy(m_param->Block() + kEmmcChannelsOffset, &record, sizeof record);
        m_param->SetInt(kSdChannelPageOffset, m_probe->SdDecodeChannels(&record));
        std::memcpy(m_param->Block() + kSdChannelsOffset, &record, sizeof record);
        WriteField<qint16>(m_param, kThresholdOffset, qint16(m_probe->Threshold()));
        mask |= kind == SecondaryLa     ? m_probe->LaChannelMask()
                : kind == SecondaryEmmc ? m_probe->EmmcDecodeChannelMask()
                                        : m_probe->SdDecodeChannelMask();
    }
    WriteField<quint64>(m_param, kChannelMaskOffset, mask);

    m_param->SetWord(kNandModeOffset, kNandMode);
    if (!defaultProbe) {
        m_param->SetInt(kCustomProbeOffset, 1);
        // Runs after the secondary block on purpose of order: for a custom probe the channel
        // block's threshold replaces the one written there.
        WriteField<qint16>(m_param, kThresholdOffset, qint16(m_param->CbInt(kCbThreshold)));
    }

    m_param->SetByte(kTriggerOnOffset, m_TrigOn->isChecked() ? 1 : 0);
    m_param->SetByte(kBusyCheckOnOffset, m_GP_BusyTimeCheck->isChecked() ? 1 : 0);
    m_param->SetByte(kCmdAddrDataTriggerOffset, m_CK_Trigger->isChecked() ? 1 : 0);

    const int index = m_FilterPacketLen->currentIndex();
    const bool lengthOn = m_FilterPacketLenTxt->isChecked();
    m_param->SetByte(kFilterDataLengthOnOffset, lengthOn ? 1 : 0);
    // The index is stored even with the filter off, so the choice shows again next time. The limit
    // follows the check box: index 3 gives 64 bytes when on and the default when off.
    m_param->SetInt(kFilterDataLengthIndexOffset, index);
    m_param->SetInt(kFilterDataLengthOffset, lengthOn ? DataLengthLimit(index) : kDefaultFilterDataLength);

    const bool a0 = m_CK_VoltDetect_VDD1->isChecked();
    const bool a1 = m_CK_VoltDetect_VDD2->isChecked();
    m_param->SetCbFlag(kCbVccDetectA0, a0);
    m_param->SetCbFlag(kCbVccDetectA1, a1);
    // The flags are read again, as the slot B bit was stored in the meantime. The detect bit is
    // set when at least one of the two channels is ticked and cleared otherwise.
    flags = m_param->ProbeFlags() & ~kVccDetectBit;
    if (a0 || a1)
        flags |= kVccDetectBit;
    m_param->SetByte(kProbeFlagsOffset, flags);
    m_param->SetCbFlag(kCbVcc1DropTrigger, m_CK_VDD1RANGE->isChecked());
    m_param->SetCbFlag(kCbVcc2DropTrigger, m_CK_VDD2RANGE->isChecked());

    // One chip enable is always counted: CE2 adds one and the CE3/CE4 pair two, so all together
    // give 1 + 1 + 2 = 4. It relies on the channel block stored above.
    m_param->SetInt(kCeCountOffset, 1 + (m_param->Ce2On() ? 1 : 0) + (m_param->Ce34On() ? 2 : 0));
    m_param->SetByte(kRemoveReadStatusOffset, ckReduceReadStatus->isChecked() ? 1 : 0);
    m_param->SetByte(kRowAddrDetailsOffset, m_CK_RowAddrDetails->isChecked() ? 1 : 0);
    m_param->SetRowLayoutVersion(kCurrentRowLayout);
}

// Takes over what describes the part (modes, timing codes, list positions, bus width, texts) and
// leaves the wiring in m_param's block alone.
void cNANDSetDlg::CopyPartNANDConfigParam(cCustNANDData data)
{
    cCustNANDData channels = m_param->ChannelBlock();
    for (cCustNANDData::FlagField f : {cCustNANDData::StartupDdr, cCustNANDData::StartupDdrCopy,
                                       cCustNANDData::SyncInterface, cCustNANDData::PartChosen})
        channels.SetFlag(f, data.Flag(f));
    for (cCustNANDData::IntField f : {cCustNANDData::TreaCode, cCustNANDData::TreaCodeCopy,
                                      cCustNANDData::TdqsqCode, cCustNANDData::TdqsqCodeCopy})
        channels.SetInt(f, data.Int(f));
    // A list or part the lists cannot hold reads as the first.
    channels.SetInt(cCustNANDData::VendorIndex,
                    InRange(data.Int(cCustNANDData::VendorIndex), kCustomVendorIndex));
    channels.SetInt(cCustNANDData::PartIndex, InRange(data.Int(cCustNANDData::PartIndex), kMaxPartIndex));
    // The result is always exactly one width. X16 must be set and X8 not; with both or neither set
    // the part counts as x8.
    const bool x16 = data.Int(cCustNANDData::X16) == 1 && data.Int(cCustNANDData::X8) != 1;
    channels.SetInt(cCustNANDData::X8, x16 ? 0 : 1);
    channels.SetInt(cCustNANDData::X16, x16 ? 1 : 0);
    for (cCustNANDData::TextField f : {cCustNANDData::StartupText, cCustNANDData::PartText,
                                       cCustNANDData::TreaText, cCustNANDData::TdqsqText})
        channels.SetText(f, data.Text(f));
    // For x8 the span text already in the block stays.
    if (x16)
        channels.SetText(cCustNANDData::IoSpanText, QByteArray(kIoX16Text));
    m_param->SetChannelBlock(channels);
}

// Resets mainly the widgets; most of it reaches m_param only when SettingOK runs.
void cNANDSetDlg::SettingDefault()
{
    // The widget offers no 2.4 GHz: its highest rate stands in.
    m_probe->SetSampleRate(kDefaultSampleRate);
    if (m_probe->SampleRate() != kDefaultSampleRate)
        m_probe->SetSampleRate(KDN_ChannelWidget::kRateTable[0]);
    m_probe->SelectDefaultProbe(true);
    m_probe->SetSecondarySelection(false, 0);
    m_LB_VendorName->setText(QLatin1String(kDefaultPartText));
    for (QCheckBox *box :
         {m_CK_Trigger, m_GP_BusyTimeCheck, m_CK_VDD1RANGE, m_CK_VDD2RANGE, m_FilterPacketLenTxt})
        box->setChecked(false);
    m_TrigOn->setChecked(false);
    // Unticking from code does not run the clicked slots, so what depends on the boxes is disabled
    // here.
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_Bn_TriggerOn, m_BN_BusyTimeCheck, m_BN_VDD1RANGE, m_BN_VDD2RANGE,
                                          m_FilterPacketLen, m_FilterPacketLen_Bytes})
        w->setEnabled(false);
    // The threshold returns to its default only if this flag is set in the settings.
    if (m_param->Flag(kKeepThresholdOffset))
        m_probe->SetThreshold(kDefaultThreshold);
    m_param->SetByte(kFilterDataLengthOnOffset, 1);
    m_param->SetInt(kFilterDataLengthOffset, kDefaultFilterDataLength);
    m_param->SetInt(kFilterDataLengthIndexOffset, kDefaultFilterDataLengthIndex);
    ckReduceReadStatus->setChecked(true);
    m_CK_RowAddrDetails->setChecked(false);
    m_BN_SetRowAddrDetails->setEnabled(false);
}

// The empty body accepts the event, so mouse moves on the page go neither to the base class nor to
// the parent.
void cNANDSetDlg::mouseMoveEvent(QMouseEvent *) {}

// Asks the channel widget, not m_param, and so sees a part choice that SettingOK has not stored
// yet. Either flag will do, but without a chosen part the answer is false.
bool cNANDSetDlg::ChosenPartWithoutBusy() const
{
    const cCustNANDData block = m_probe->NandProbeChannels();
    return block.Flag(cCustNANDData::PartChosen) &&
           (block.Flag(cCustNANDData::DontCareRb) || block.Flag(cCustNANDData::SingleRb));
}

void cNANDSetDlg::on_CustDlgClickOK()
{
    if (!m_probe->NandProbeChannels().Flag(cCustNANDData::PartChosen))
        return;
    if (ChosenPartWithoutBusy()) {
        m_GP_BusyTimeCheck->setEnabled(false);
        m_BN_BusyTimeCheck->setEnabled(false);
        // Disabling the box would not be enough: SettingOK stores isChecked() whether or not the
        // box is enabled.
        m_GP_BusyTimeCheck->setChecked(false);
        m_BN_BusyTimeCheck->setText(QStringLiteral("..."));
    } else {
        m_GP_BusyTimeCheck->setEnabled(true);
        m_BN_BusyTimeCheck->setEnabled(true);
        on_m_GP_BusyTimeCheck_clicked(false);
    }
}

// The dialog gets m_param itself, so after OK the new part is already in the stored block. The
// rest brings in the wiring from the channel widget and gives both places the same result. Any
// other way out of the dialog skips this.
void cNANDSetDlg::on_m_BN_Vendors_clicked()
{
    NANDSetVendorsDlg dialog(m_param, this);
    dialog.setWindowTitle(tr("Vendors Settings"));
    m_param->SetByte(kSuppressModelRowChangeOffset, 1);
    if (dialog.exec() != 1)
        return;
    m_BN_Vendors->setText(QString::fromLatin1(m_param->ChannelBlock().Text(cCustNANDData::PartText)));
    ShowPart();
    const cCustNANDData widgetBlock = m_probe->NandProbeChannels();
    cCustNANDData channels = m_param->ChannelBlock();
    // The widget's pins and signal flags win over the stored ones, but only if it holds a chosen
    // part; otherwise the block goes on as the dialog left it.
    if (widgetBlock.Flag(cCustNANDData::PartChosen)) {
        for (cCustNANDData::FlagField f :
             {cCustNANDData::OnSlotA, cCustNANDData::Ce2On, cCustNANDData::Ce4On, cCustNANDData::ReverseRe,
              cCustNANDData::ReverseDqs, cCustNANDData::DontCareRb})
            channels.SetFlag(f, widgetBlock.Flag(f));
        for (cCustNANDData::IntField f :
             {cCustNANDData::Cle, cCustNANDData::Ale, cCustNANDData::Re, cCustNANDData::We,
              cCustNANDData::Ce1, cCustNANDData::Rb1, cCustNANDData::Dqs, cCustNANDData::Ce2,
              cCustNANDData::Rb2, cCustNANDData::Ce3, cCustNANDData::Rb3, cCustNANDData::Ce4,
              cCustNANDData::Rb4, cCustNANDData::QuickSetupBase})
            channels.SetInt(f, widgetBlock.Int(f));
        channels.SetText(cCustNANDData::IoSpanText, widgetBlock.Text(cCustNANDData::IoSpanText));
    }
    m_param->SetChannelBlock(channels);
    // SettingOK takes the part fields from the widget, so without this step the old part would
    // come back on OK.
    m_probe->SetNandProbeChannels(channels);
    // Clears the row field widths, four bytes each with field 2 at offset + 8, so those of the
    // former part do not carry over to the new one.
    for (int i = 0; i < kRowFields; ++i)
        m_param->SetInt(kRowFieldBitsOffset + 4 * i, 0);
}

void cNANDSetDlg::on_m_Bn_TriggerOn_clicked()
{
    NANDSetTrigDlg dialog(m_param, m_param->BusX8(), this);
    dialog.setWindowTitle(tr("Trigger Settings"));
    // The dialog was given m_param, so running the slot again builds the caption from the edited
    // settings.
    if (dialog.exec() == 1)
        on_m_CK_Trigger_clicked(true);
}

void cNANDSetDlg::on_m_BN_BusyTimeCheck_clicked()
{
    NANDSetOptionDlg dialog(m_param, this);
    dialog.setWindowTitle(tr("Busy Time Check Settings"));
    if (dialog.exec() == 1)
        on_m_GP_BusyTimeCheck_clicked(true);
}

// The caption comes from m_param, not from the form, so changed settings must be stored before
// this is called.
void cNANDSetDlg::on_m_GP_BusyTimeCheck_clicked(bool on)
{
    m_BN_BusyTimeCheck->setEnabled(on);
    m_BN_BusyTimeCheck->setText(on ? NandBusyTimeText(*m_param) : QStringLiteral("..."));
}

void cNANDSetDlg::on_m_CK_Trigger_clicked(bool on)
{
    m_Bn_TriggerOn->setEnabled(on);
    m_Bn_TriggerOn->setText(on ? NandTriggerSummary(*m_param) : QStringLiteral("..."));
}

void cNANDSetDlg::on_m_UI_SetRowAddrDetails_clicked(bool on)
{
    on_m_CK_RowAddrDetails_clicked(on);
}

// Each rail owns two neighbouring limits: rail 0 uses ranges 0 and 1, rail 1 uses 2 and 3. When
// off, the button is disabled and shows dots.
void cNANDSetDlg::VddCaption(int rail, bool on)
{
    QPushButton *button = rail == 0 ? m_BN_VDD1RANGE : m_BN_VDD2RANGE;
    button->setEnabled(on);
    button->setText(on ? QStringLiteral("%1 - %2").arg(FormatVddLimitText(m_param->VddRange(2 * rail)),
                                                       FormatVddLimitText(m_param->VddRange(2 * rail + 1)))
                       : QStringLiteral("..."));
}

// rail indexes kVddPlaces unchecked and must be 0 or 1. The dialog edits a copy of the range, and
// only its two limits are taken back, so a cancel changes nothing in m_param.
void cNANDSetDlg::EditVddRange(int rail)
{
    const VddPlace &place = kVddPlaces[rail];
    const VoltageCheckRange range{m_param->VddRange(2 * rail),
                                  m_param->VddRange(2 * rail + 1),
                                  place.nominalLow,
                                  place.nominalHigh,
                                  place.scaleMin,
                                  place.scaleMax,
                                  rail};
    cVoltChk dialog(range);
    if (dialog.exec() == 1) {
        const VoltageCheckRange edited = dialog.Range();
        // Limits are four-byte values, two to a rail: rail 1 writes at + 8 and + 12, which
        // VddRange reads as 2 and 3.
        m_param->SetCbInt(kCbVddRange + 8 * rail, edited.limitA);
        m_param->SetCbInt(kCbVddRange + 8 * rail + 4, edited.limitB);
    }
    // Also runs after a cancel, where it builds the same caption again.
    VddCaption(rail, true);
}

void cNANDSetDlg::on_m_CK_VDD1RANGE_clicked(bool on)
{
    VddCaption(0, on);
}

void cNANDSetDlg::on_m_CK_VDD2RANGE_clicked(bool on)
{
    VddCaption(1, on);
}

// Switching on only enables the four boxes. Switching off also unticks them, so that SettingOK
// stores them as off, and calls their slots by hand because setChecked does not emit clicked.
void cNANDSetDlg::on_m_TrigOn_clicked(bool on)
{
    for (QCheckBox *box : {m_CK_Trigger, m_GP_BusyTimeCheck, m_CK_VDD1RANGE, m_CK_VDD2RANGE})
        box->setEnabled(on);
    if (!on) {
        for (QCheckBox *box : {m_CK_Trigger, m_GP_BusyTimeCheck, m_CK_VDD1RANGE, m_CK_VDD2RANGE})
            box->setChecked(false);
        on_m_CK_Trigger_clicked(false);
        on_m_GP_BusyTimeCheck_clicked(false);
        on_m_CK_VDD1RANGE_clicked(false);
        on_m_CK_VDD2RANGE_clicked(false);
    }
    // Has to stay at the end, as the loop above enables the busy-time box again even for a part
    // without a usable busy line.
    if (ChosenPartWithoutBusy()) {
        m_GP_BusyTimeCheck->setEnabled(false);
        m_BN_BusyTimeCheck->setEnabled(false);
    }
}

void cNANDSetDlg::on_m_BN_VDD1RANGE_clicked()
{
    EditVddRange(0);
}

void cNANDSetDlg::on_m_BN_VDD2RANGE_clicked()
{
    EditVddRange(1);
}

void cNANDSetDlg::on_m_FilterPacketLenTxt_clicked(bool on)
{
    m_FilterPacketLen->setEnabled(on);
    m_FilterPacketLen_Bytes->setEnabled(on);
}

void cNANDSetDlg::on_m_CK_RowAddrDetails_clicked(bool on)
{
    m_BN_SetRowAddrDetails->setEnabled(on);
}

void cNANDSetDlg::on_m_BN_SetRowAddrDetails_clicked()
{
    NANDSetRowAddrDetailsDlg dialog(m_param, this);
    dialog.setWindowTitle(tr("Set Row Addressing"));
    if (dialog.exec() == 1)
        m_BN_SetRowAddrDetails->setEnabled(true);
}

cCommonSetDlg *CreateNANDSetDlg(cProtocolModule *module)
{
    // A missing module and settings of another type both end as null here. The cast also keeps the
    // page from working on a block with a different layout.
    auto *param = module ? dynamic_cast<cNANDParam *>(module->Param()) : nullptr;
    // Without the module's settings there is nothing to edit: the common
    // page alone.
    if (!param)
        return nullptr;
    // Created without a parent, so the caller has to place or delete the page.
    return new cNANDSetDlg(param);
}
