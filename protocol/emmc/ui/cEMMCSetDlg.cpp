/*
 * Implements the eMMC settings page as a two-way copy between widgets and the parameter block. The
 * constructor builds the form, loads the widgets from the block and connects the change signals
 * last; SettingOK writes the widgets back. The tuning record inside the block is refreshed by
 * SetTuningCh, which takes the channel map, line count and delay values from the block and the
 * rest from widgets, so those block fields must be written before it runs. The error-trigger boxes
 * bypass OK and write their byte on each click.
 */
#include "protocol/emmc/ui/cEMMCSetDlg.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/emmc/core/cEMMCParam.h"
#include "protocol/storage/fieldtables/SDFrameFields.h"
#include "protocol/storage/ui/StorageChannelArea.h"
#include "protocol/ui/cChannelWidget.h"
#include "storage/core/ChannelRecord.h"
#include "storage/core/TuningSetting.h"
#include "storage/ui/KDN_ChannelWidget.h"
#include "storage/ui/KDN_TunningDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

using namespace EMMCLayout;
namespace Block = ProtocolConfigBlock;

// File-local names kept out of the unity batch's anonymous namespace.
namespace EMMCSetPage {
// The initialisers are positional, so their order must follow the members of StoragePageOffsets.
// Two swapped offsets would still compile and make the shared code use the wrong bytes.
const StoragePageOffsets kOffsets{
    kTriggerOnOffset,
    kTriggerKindOffset,
    kCmdDataTriggerOnOffset,
    kCommandTriggerOffset,
    kDataTriggerOffset,
    kEndBitTriggerOffset,
    kCrc7TriggerOffset,
    kCrc16TriggerOffset,
    kVccDropTriggerOffset,
    kLengthFilterOnOffset,
    kLengthThresholdOffset,
    kVccChannelOffset,
    kVccDetectOnOffset,
    kVccLowOffset,
    kVccHighOffset,
    kTuningOffset,
    kTunedOffset,
    kDataTrigAreaOffset,
    kDataTrigOptionPartOffset,
    kTrigObjectsOffset,
    kDataTrigOptionsOffset,
    kCommandListIndexOffset,
    MmcCommandTables,
    true,
    true,
    true,
};

// The data-rate detection of the page's channel widget reads 28-bit records.
constexpr int kCaptureChannelBits = 28;
constexpr int kBusWidthItems = 3; // 1, 4 or 8 bits
// This is an index into the items 1, 4 and 8, so 1 selects 4 bits.
constexpr int kDefaultBusWidthItem = 1;
// Also an item index, not a number of bits: item 2 is the 8-bit bus.
constexpr int kEightBits = 2;
constexpr int kBlockSizeItems = 4; // 128 to 512 bytes
constexpr int kBlockSizeStep = 128;
// Items start at one step, so item 3 is (3 + 1) * 128 = 512 bytes.
constexpr int kBlock512Item = 3;
constexpr quint32 kTuningBlockLength = 512;
constexpr int kWord464 = 4;
// The tuning modes by the bus lines: fewer than ten lines (1 or 4 bits)
// tune as UHS-I does, eight bits as HS200, or HS400 with DDR.
constexpr int kEightBitLines = 10;
constexpr quint64 kDefaultRate = 2400000000ull;
constexpr int kMapBytes = kChannelMapEntries * 2;

// Gives 3, 6 or 10 lines for 1, 4 or 8 bits and one more with DDR. For example, item 2 with DDR
// gives 4 * 2 + 2 + 1 = 11, while item 1 with DDR gives 7 and stays below kEightBitLines.
int BusLines(int widthItem, bool ddr)
{
    return (widthItem != 0 ? 4 * widthItem + 2 : 3) + (ddr ? 1 : 0);
}
} // namespace EMMCSetPage

using namespace EMMCSetPage;

// Parameters are created only when none are passed in; otherwise the owning pointer stays null and
// the caller keeps ownership.
cEMMCSetDlg::cEMMCSetDlg(cEMMCParam *param, QWidget *parent)
    : cEMMCSetDlg(param ? nullptr : std::make_unique<cEMMCParam>(), param, parent)
{
}

// The base class needs the block before any member exists, so it is reached through the argument
// `own`, which is moved into m_ownParam only afterwards. The move leaves the object where it is,
// so the block pointer stays valid. m_param reads m_ownParam and must therefore be declared after
// it.
cEMMCSetDlg::cEMMCSetDlg(std::unique_ptr<cEMMCParam> own, cEMMCParam *param, QWidget *parent)
    : cStorageSetDlg(kOffsets, (param ? param : own.get())->Block(), parent), m_ownParam(std::move(own)),
      m_param(param ? param : m_ownParam.get())
{
    quint8 *b = Block();
    // The channel widget has to exist before BuildForm, which places it in the layout.
    m_probe = StoragePageChannelWidget(this);
    BuildForm();
    m_probe->show();
    ChannelWidget()->CaptureChannelBits = kCaptureChannelBits;
    LoadChannelWidget();

    LoadLengthFilter();

    const int width = Field(kBusWidthOffset);
    // A stored width outside 0 to 2 falls back to item 1, the 4-bit bus.
    m_cbDataPins->setCurrentIndex(width >= 0 && width < kBusWidthItems ? width : kDefaultBusWidthItem);
    m_cbDataBlk->setCurrentIndex(kBlock512Item);
    m_ckDDR->setChecked(Field(kDdrOffset) != 0);
    // Hs400() reads the two combo boxes, so they must be set first. setChecked does not emit
    // clicked, so loading an 8-bit setting without DDR does not switch DDR on through
    // on_m_HS400_clicked.
    m_HS400->setChecked(Hs400());

    LoadSupplyDetect();
    LoadTriggerGroup();
    NormaliseTriggerFlags();
    LoadErrorTriggers();

    CreateTuningDialog();
    // Default taps are applied only while the block is not marked as tuned, so an earlier tuning
    // result is kept. The dialog must already exist.
    if (b[kTunedOffset] == 0)
        TuningDialog()->ApplyDefaultTaps();
    b[kHeaderByte57Offset] = 1;

    m_3PinMode->setChecked(b[kThreePinOffset] != 0);
    cbSC->setChecked(b[kMultiBlockOffset] != 0);
    m_chk_retainBOOT->setChecked(b[kRetainBootOffset] != 0);
    m_chk_BootNack->setChecked(b[kNoBootAckOffset] != 0);

    // Hidden widgets still carry state: Hs400() keeps reading the block-size box.
    for (QWidget *hidden :
         {static_cast<QWidget *>(m_chk_TrigIn), static_cast<QWidget *>(m_cbDataBlk),
          static_cast<QWidget *>(m_HS400), static_cast<QWidget *>(label_2), static_cast<QWidget *>(label_7)})
        hidden->hide();
    // This comes last so that the values loaded above are set before the signals it connects can
    // react to them.
    ConnectChangeSignals(this);
}

// Defined here because the unique_ptr must see the complete cEMMCParam to delete it, and the
// header only declares that class.
cEMMCSetDlg::~cEMMCSetDlg() = default;

// Widgets used here without being created, such as m_TrigOn, m_gpV and m_btnTuning, are inherited
// and must exist by now. This function only gives them a place among the page's own groups.
void cEMMCSetDlg::BuildForm()
{
    setObjectName(QStringLiteral("cEMMCSetDlg"));
    setWindowTitle(QStringLiteral("Form"));
    resize(911, 718);
    setFont(QFont(QStringLiteral("Arial"), 9));

    // Returns the widget so that a call such as setGeometry can be chained to the naming.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };

    m_ChannelGridLayout = PlaceStorageChannelArea(this, m_probe);
    QWidget *channelArea = m_ChannelGridLayout->parentWidget();
    channelArea->setFont(QFont(QStringLiteral("Arial"), 10));

    auto *filter = new QGroupBox(tr("Filter"), this);
    named(filter, "m_Filter");
    cbSC = new QCheckBox(tr("Number of blocks > 1 ( SC > 1 )"), filter);
    named(cbSC, "cbSC");
    auto *filterColumn = new QVBoxLayout(filter);
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(m_Filter_DATA);
    filterRow->addWidget(m_cbFilter_DATA);
    filterRow->addWidget(m_lbFilter_DATA);
    filterRow->addStretch(1);
    filterColumn->addLayout(filterRow);
    filterColumn->addWidget(cbSC);

    auto *options = new QGroupBox(tr("Option"), this);
    named(options, "groupBox_2");
    auto *boot = new QGroupBox(tr("BOOT settings"), options);
    named(boot, "groupBox_3");
    m_chk_BootNack = new QCheckBox(tr("No BOOT ACK sent"), boot);
    named(m_chk_BootNack, "m_chk_BootNack");
    m_chk_retainBOOT = new QCheckBox(tr("Retain BUS mode settings after BOOT"), boot);
    named(m_chk_retainBOOT, "m_chk_retainBOOT");
    auto *bootColumn = new QVBoxLayout(boot);
    bootColumn->addWidget(m_chk_BootNack);
    bootColumn->addWidget(m_chk_retainBOOT);
    m_3PinMode = new QCheckBox(tr("3 Pin mode (CMD, CLK, DATA0)"), options);
    named(m_3PinMode, "m_3PinMode");
    pbCustomCmd = new QPushButton(tr("Vendor CMD"), options);
    named(pbCustomCmd, "pbCustomCmd");
    auto *busMode = new QGroupBox(tr("BUS mode settings at BOOT"), options);
    named(busMode, "groupBox");
    auto *widthLabel = new QLabel(tr("BUS width"), busMode);
    named(widthLabel, "label");
    m_cbDataPins = new QComboBox(busMode);
    named(m_cbDataPins, "m_cbDataPins");
    m_cbDataPins->addItems({QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("8")});
    auto *bitLabel = new QLabel(tr("bit"), busMode);
    named(bitLabel, "label_8");
    m_ckDDR = new QCheckBox(tr("DDR mode"), busMode);
    named(m_ckDDR, "m_ckDDR");
    auto *busRow = new QHBoxLayout(busMode);
    busRow->addWidget(widthLabel);
    busRow->addWidget(m_cbDataPins);
    busRow->addWidget(bitLabel);
    busRow->addWidget(m_ckDDR);
    busRow->addStretch(1);
    m_btnTuning->setParent(options);
    m_gpV->setParent(options);
    auto *optionGrid = new QGridLayout(options);
    optionGrid->addWidget(boot, 0, 0, 1, 2);
    optionGrid->addWidget(m_3PinMode, 1, 0);
    optionGrid->addWidget(pbCustomCmd, 1, 1);
    optionGrid->addWidget(m_gpV, 2, 0);
    optionGrid->addWidget(m_btnTuning, 2, 1);
    optionGrid->addWidget(busMode, 3, 0, 1, 2);

    // The channel area on the left, the three groups on the right: the
    // page fits the width the protocol settings dialog gives it.
    auto *groups = new QVBoxLayout;
    groups->addWidget(filter);
    groups->addWidget(m_TrigOn);
    groups->addWidget(options);
    groups->addStretch(1);
    auto *pageLayout = new QHBoxLayout(this);
    pageLayout->addWidget(channelArea);
    pageLayout->addLayout(groups, 1);

    // Children of the page, kept out of sight: the block size is always
    // 512 bytes, HS400 follows the width.
    label_2 = new QLabel(tr("Block size"), this);
    named(label_2, "label_2")->setGeometry(900, 640, 80, 20);
    m_cbDataBlk = new QComboBox(this);
    named(m_cbDataBlk, "m_cbDataBlk")->setGeometry(900, 660, 80, 20);
    // Fills in 128, 256, 384 and 512, in the order kBlock512Item relies on.
    for (int i = 1; i <= kBlockSizeItems; ++i)
        m_cbDataBlk->addItem(QString::number(i * kBlockSizeStep));
    label_7 = new QLabel(tr("bytes"), this);
    named(label_7, "label_7")->setGeometry(900, 680, 80, 20);
    m_HS400 = new QCheckBox(QStringLiteral("HS400"), this);
    named(m_HS400, "m_HS400")->setGeometry(900, 700, 80, 20);
    m_chk_TrigIn = new QCheckBox(tr("Trigger in"), this);
    named(m_chk_TrigIn, "m_chk_TrigIn")->setGeometry(900, 620, 80, 20);

    // The clicked signal comes from the user and not from setChecked, so loading the page does not
    // write these bytes back to the block.
    connect(m_Trig_Err_END, &QCheckBox::clicked, this, &cEMMCSetDlg::on_m_Trig_Err_END_clicked);
    connect(m_Trig_Err_CRC7, &QCheckBox::clicked, this, &cEMMCSetDlg::on_m_Trig_Err_CRC7_clicked);
    connect(m_Trig_Err_CRC16, &QCheckBox::clicked, this, &cEMMCSetDlg::on_m_Trig_Err_CRC16_clicked);
    connect(m_HS400, &QCheckBox::clicked, this, &cEMMCSetDlg::on_m_HS400_clicked);
    connect(pbCustomCmd, &QPushButton::clicked, this, &cEMMCSetDlg::on_pbCustomCmd_clicked);
}

// The block-size box is kept at 512 bytes, so in effect the width decides. The DDR box has no part
// in it.
bool cEMMCSetDlg::Hs400() const
{
    return m_cbDataBlk->currentIndex() == kBlock512Item && m_cbDataPins->currentIndex() == kEightBits;
}

// The caller's array must hold kChannelMapEntries entries. memcpy is used because the byte block
// gives no alignment guarantee for quint16.
void cEMMCSetDlg::ReadMap(quint16 *map) const
{
    std::memcpy(map, Block() + kChannelMapOffset, kMapBytes);
}

void cEMMCSetDlg::WriteMap(const quint16 *map)
{
    std::memcpy(Block() + kChannelMapOffset, map, kMapBytes);
}

void cEMMCSetDlg::LoadChannelWidget()
{
    const quint8 *b = Block();
    // The slot decides which threshold belongs to the primary probe: with slot B the primary value
    // is read from the B field and the other one from the A field, otherwise the reverse.
    // SettingOK uses the same pairing.
    const bool slotB = m_param->SlotB();
    m_probe->SetProtocol(KDN_ChannelWidget::Emmc, tr("Custom eMMC"));
    m_probe->SelectDefaultProbe(b[kDefaultProbeOffset] != 0);
    quint16 map[kChannelMapEntries];
    ReadMap(map);
    m_probe->SetPrimaryCustomChannels(map, Field(kCustomPageOffset));
    m_probe->ShowInfoButton();
    m_probe->SetPrimaryThreshold(Block::Read<qint16>(b, slotB ? kThresholdBOffset : kThresholdAOffset));
    m_probe->SetNandDecodeChannels(cCustNANDData::FromBytes(
        reinterpret_cast<const char *>(b) + kNandChannelsOffset, cCustNANDData::kSize));
    LaChannelRecord la;
    std::memcpy(&la, b + kCustomProbeOffset, sizeof la);
    m_probe->SetLaChannels(la);
    m_probe->SetThreshold(Block::Read<qint16>(b, slotB ? kThresholdAOffset : kThresholdBOffset));
    m_probe->SetSecondarySelection(b[kSecondaryOnOffset] != 0, Field(kSecondaryKindOffset));
    m_probe->SetSampleRate(Block::Read<quint64>(b, kSampleRateOffset));
}

void cEMMCSetDlg::SettingOK()
{
    quint8 *b = Block();
    Block::Write<quint64>(b, kSampleRateOffset, m_probe->SampleRate());
    int choice = 0;
    b[kSecondaryOnOffset] = m_probe->SecondarySelection(&choice) ? 1 : 0;
    SetField(kSecondaryKindOffset, choice);
    // Only bit 0 carries the slot choice and the other bits are kept: a flags byte of 7 becomes 6
    // when slot B is not used.
    b[kProbeFlagsOffset] = quint8((b[kProbeFlagsOffset] & ~1) | (m_probe->UsesSlotB() ? 1 : 0));
    b[kDefaultProbeOffset] = m_probe->IsDefaultProbe() ? 1 : 0;

    // Starting from the stored map means that an entry the widget does not fill in keeps its old
    // value.
    quint16 map[kChannelMapEntries];
    ReadMap(map);
    // With the default probe the stored custom page number is left alone, so it is still there
    // when the user returns to a custom one.
    if (b[kDefaultProbeOffset])
        m_probe->DefaultPrimaryChannels(map);
    else
        SetField(kCustomPageOffset, m_probe->PrimaryCustomChannels(map));
    WriteMap(map);
    quint64 mask = ChannelMaskOf(map);

    const bool slotB = m_param->SlotB();
    Block::Write<qint16>(b, slotB ? kThresholdBOffset : kThresholdAOffset,
                         qint16(m_probe->PrimaryThreshold()));
    b[kProtocolProbeOffset] = m_probe->UsesProtocolProbe() ? 1 : 0;

    // While the secondary selection is off, its stored channels are not overwritten and its
    // channels do not enter the mask.
    if (b[kSecondaryOnOffset]) {
        const LaChannelRecord la = m_probe->LaChannels();
        std::memcpy(b + kCustomProbeOffset, &la, sizeof la);
        const cCustNANDData nand = m_probe->NandDecodeChannels();
        std::memcpy(b + kNandChannelsOffset, nand.constData(), cCustNANDData::kSize);
        Block::Write<qint16>(b, slotB ? kThresholdAOffset : kThresholdBOffset, qint16(m_probe->Threshold()));
        // The secondary kind chooses which channels are added to the capture mask: the
        // logic-analyser ones for a non-zero kind, the NAND decode ones for 0.
        mask |=
            Field(kSecondaryKindOffset) != 0 ? m_probe->LaChannelMask() : m_probe->NandDecodeChannelMask();
    }
    Block::Write<quint64>(b, kChannelMaskOffset, mask);

    b[kHeaderByte8Offset] = 0;
    StoreLengthFilter();

    const TuningSetting tuning = ReadTuning();
    SetField(kConfigBits476Offset, 0);
    SetField(kConfigBits480Offset, 0);
    // The tuned delay goes into two pairs of fields, periods in 484 and 492, eighths in 488 and
    // 496. SetTuningCh later reads 492 and 496 back, so these writes must come before it.
    SetField(kTuningValue484Offset, tuning.todlyPeriods);
    SetField(kTuningValue492Offset, tuning.todlyPeriods);
    SetField(kTuningValue488Offset, tuning.todlyEighths);
    SetField(kTuningValue496Offset, tuning.todlyEighths);
    // The threshold the last tuning step left in the record (SetTuningCh
    // below refreshes it for the next time).
    Block::Write<qint16>(b, kThresholdAOffset, qint16(tuning.threshold));
    if (slotB)
        Block::Write<qint16>(b, kThresholdBOffset, qint16(tuning.threshold));

    SetField(kBusWidthOffset, m_cbDataPins->currentIndex());
    SetField(kBlockSizeOffset, kDefaultBlockSize);
    StoreSupplyDetect();
    SetField(kDdrOffset, m_ckDDR->isChecked() ? 1 : 0);
    SetField(kHs400Offset, Hs400() ? 1 : 0);
    m_HS400->setChecked(Hs400());
    // The reset line counts as connected when its map entry holds a channel.
    SetField(kRstConnectedOffset, map[RstEntry] != kNoChannel ? 1 : 0);

    b[kRetainBootOffset] = m_chk_retainBOOT->isChecked() ? 1 : 0;
    b[kNoBootAckOffset] = m_chk_BootNack->isChecked() ? 1 : 0;
    b[kThreePinOffset] = m_3PinMode->isChecked() ? 1 : 0;
    StoreTriggerChoices();

    // The bus lines first: the tuning record's mode follows them.
    Block::Write<quint16>(b, kLineCountOffset,
                          quint16(BusLines(m_cbDataPins->currentIndex(), Field(kDdrOffset) == 1)));
    SetTuningCh();
    // The copy must follow SetTuningCh, which sets the tap channels and the mode; taken earlier,
    // it would keep the previous ones.
    std::memcpy(b + kTapCopyOffset, b + kTuningOffset + offsetof(TuningSetting, taps), sizeof(TuningTapSet));

    b[kMultiBlockOffset] = cbSC->isChecked() ? 1 : 0;
    SetField(kWord464Offset, kWord464);
}

// The widgets are reset here, and SettingOK is what later copies them to the block.
void cEMMCSetDlg::SettingDefault()
{
    m_probe->SetSampleRate(kDefaultRate);
    m_probe->SelectDefaultProbe(true);
    m_probe->SetSecondarySelection(false, 0);
    m_cbDataPins->setCurrentIndex(kDefaultBusWidthItem);
    m_cbDataBlk->setCurrentIndex(kBlock512Item);
    m_ckDDR->setChecked(false);
    m_HS400->setChecked(false);
    // setChecked does not emit clicked, so the signal is sent by hand. on_m_HS400_clicked returns
    // at once for false, so the 4-bit width and cleared DDR set above remain.
    emit m_HS400->clicked(false);
    DefaultSharedWidgets();
    m_3PinMode->setChecked(false);
    m_chk_retainBOOT->setChecked(false);
    cbSC->setChecked(false);
    TuningDialog()->ApplyDefaultTaps();
}

void cEMMCSetDlg::SetTuningCh()
{
    const quint8 *b = Block();
    // The stored record is the starting point, so fields not assigned below survive the rewrite.
    TuningSetting t = ReadTuning();
    quint16 map[kChannelMapEntries];
    ReadMap(map);
    SetTapChannels(t.taps, map);
    // The flag tells whether extraChannel is meaningful, since that field receives the entry's low
    // byte even when no channel is assigned.
    t.commandFlag = map[RstEntry] != kNoChannel ? 1 : 0;
    t.extraChannel = quint8(map[RstEntry]);
    t.owner44[0] = 0;
    t.owner44[2] = 0;
    t.owner44[1] = b[kTuningValue496Offset];
    t.todlyEighths = b[kTuningValue496Offset];
    t.owner44[3] = b[kTuningValue492Offset];
    t.todlyPeriods = b[kTuningValue492Offset];
    t.highRate = m_param->SlotB() ? 1 : 0;
    t.hs400Seen = Hs400() ? 1 : 0;
    m_HS400->setChecked(Hs400());
    t.owner20 = m_chk_retainBOOT->isChecked() ? 1 : 0;
    t.owner24 = m_chk_BootNack->isChecked() ? 1 : 0;
    t.blockLength = kTuningBlockLength;
    t.sampleRate = m_probe->SampleRate();
    t.fullProbe = m_probe->UsesProtocolProbe() ? 1 : 0;
    t.threshold = m_probe->PrimaryThreshold();
    t.probeVariant = m_probe->IsDefaultProbe() ? 1 : 0;
    // The line count comes from the block but the DDR choice from its box. Ten lines select HS200
    // and eleven with DDR checked HS400; the 4-bit bus with its 6 or 7 lines uses the UHS-I mode.
    const int lines = Block::Read<quint16>(b, kLineCountOffset);
    t.taps.mode = lines < kEightBitLines ? TuningTapSet::ModeUhsI
                  : m_ckDDR->isChecked() ? TuningTapSet::ModeHs400
                                         : TuningTapSet::ModeHs200;
    WriteTuning(t);
}

// Brings the block up to date for a tuning run without a full SettingOK: just the channel map, the
// slot bit and the tuning record are written.
void cEMMCSetDlg::PrepareTuningRun()
{
    quint16 map[kChannelMapEntries];
    ReadMap(map);
    if (m_probe->IsDefaultProbe())
        m_probe->DefaultPrimaryChannels(map);
    else
        m_probe->PrimaryCustomChannels(map);
    // SetTuningCh reads the map from the block, so the new one has to be stored before that call.
    WriteMap(map);
    quint8 *b = Block();
    b[kProbeFlagsOffset] = quint8((b[kProbeFlagsOffset] & ~1) | (m_probe->UsesSlotB() ? 1 : 0));
    SetTuningCh();
}

// In 3-pin mode DATA0 is the only data line connected, so there is one line to tune.
bool cEMMCSetDlg::OneLineTuning() const
{
    return m_3PinMode->isChecked();
}

void cEMMCSetDlg::on_m_Trig_Err_END_clicked(bool checked)
{
    // After a click the box already has this state; the call matters when the slot is invoked
    // directly. It does not emit clicked, so the slot is not entered again.
    m_Trig_Err_END->setChecked(checked);
    Block()[kEndBitTriggerOffset] = checked ? 1 : 0;
}

void cEMMCSetDlg::on_m_Trig_Err_CRC7_clicked(bool checked)
{
    m_Trig_Err_CRC7->setChecked(checked);
    Block()[kCrc7TriggerOffset] = checked ? 1 : 0;
}

void cEMMCSetDlg::on_m_Trig_Err_CRC16_clicked(bool checked)
{
    m_Trig_Err_CRC16->setChecked(checked);
    Block()[kCrc16TriggerOffset] = checked ? 1 : 0;
}

// Checking the box brings about the state Hs400() tests for and switches DDR on as well. Clearing
// it changes no other widget.
void cEMMCSetDlg::on_m_HS400_clicked(bool checked)
{
    if (!checked)
        return;
    m_ckDDR->setChecked(true);
    m_cbDataBlk->setCurrentIndex(kBlock512Item);
    // The last item is the 8-bit one, index 2, which equals kEightBits.
    m_cbDataPins->setCurrentIndex(m_cbDataPins->count() - 1);
}

// Without a module the page gets null and edits parameters of its own. The cast is unchecked, so
// the module passed in must be one whose Param() is a cEMMCParam.
cCommonSetDlg *CreateEMMCSetDlg(cProtocolModule *module)
{
    return new cEMMCSetDlg(module ? static_cast<cEMMCParam *>(module->Param()) : nullptr);
}
