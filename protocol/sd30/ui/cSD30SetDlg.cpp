/*
 * Runs the SD 3.0 settings page over a parameter block. The constructor builds the form, fills the
 * widgets from the block and prepares the tuning dialog; SettingOK writes the widgets back and
 * derives the fields that depend on them. The tuning record inside the block is shared with the
 * tuning dialog, so methods here read it afresh, change it and write it back rather than keep a
 * copy. The page also remembers the channels it opened with, to tell which lines the user moved,
 * and the probe kind, to tell when the taps must return to their defaults.
 */
#include "protocol/sd30/ui/cSD30SetDlg.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/sd30/core/SD30Layout.h"
#include "protocol/sd30/core/cSD30Param.h"
#include "protocol/storage/fieldtables/SDFrameFields.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"
#include "storage/core/TuningSetting.h"
#include "storage/ui/KDN_TunningDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

using namespace SD30Layout;
namespace Block = ProtocolConfigBlock;

// File-local names kept out of the unity batch's anonymous namespace.
namespace SD30SetPage {
// The values are matched by position alone, so their order must follow the members of
// StoragePageOffsets. The -1 fills a place for which this page names no offset.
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
    kLengthFilterOffset,
    kVccIndexOffset,
    -1,
    kVccLowOffset,
    kVccHighOffset,
    kTuningOffset,
    kTunedOffset,
    kDataTrigAreaOffset,
    kDataTrigProtocolOffset,
    kTrigObjectsOffset,
    kDataTrigOptionsOffset,
    kCommandListIndexOffset,
    SdCommandTables,
    false,
    false,
    false,
};

constexpr quint64 kRateStep = 1000000000ull; // item 0 1 GHz, item 1 2 GHz
constexpr int kHighestChannel = 31;
constexpr int kBlockSizeItems = 4; // 128 to 512 bytes
// Item i stands for (i + 1) * 128 bytes, so item 3 is 512.
constexpr int kBlockSizeStep = 128;
constexpr int kBusWidthItems = 2; // 1 or 4 bits
constexpr int kDefaultBusWidthItem = 1;
constexpr int kRstEntry = 20;
// The map entry of a line without a channel; it must be tested for before the value is used as a
// bit number.
constexpr quint16 kNoChannel = 255;
constexpr int kWord464 = 4;
const char *const kLineNames[cSD30Param::kPageLines] = {"CLK", "CMD", "DATA0", "DATA1", "DATA2", "DATA3"};
const char *const kSpinNames[cSD30Param::kPageLines] = {"m_sbCLK",   "m_sbCMD",   "m_sbDATA0",
                                                        "m_sbDATA1", "m_sbDATA2", "m_sbDATA3"};

// Bit 0 of the probe flags picks the threshold word the page works with: set means Threshold2,
// clear means Threshold1.
bool SlotB(const quint8 *block)
{
    return (block[kProbeFlagsOffset] & 1) != 0;
}
} // namespace SD30SetPage

using namespace SD30SetPage;

// Without a parameter object the page makes one of its own, so the rest of the class can rely on a
// block being there.
cSD30SetDlg::cSD30SetDlg(cSD30Param *param, QWidget *parent)
    : cSD30SetDlg(param ? nullptr : std::make_unique<cSD30Param>(), param, parent)
{
}

// The base class needs the block before any member exists, so it is taken from the argument `own`,
// which is moved into m_ownParam only afterwards. m_param may read m_ownParam, so m_ownParam has
// to be declared before it in the class.
cSD30SetDlg::cSD30SetDlg(std::unique_ptr<cSD30Param> own, cSD30Param *param, QWidget *parent)
    : cStorageSetDlg(kOffsets, (param ? param : own.get())->Block(), parent), m_ownParam(std::move(own)),
      m_param(param ? param : m_ownParam.get())
{
    quint8 *b = Block();
    BuildForm();

    // The sample rate: 2 GHz only when stored, else 1 GHz, stored at once.
    m_cbSampleRate->setCurrentIndex(Block::Read<quint64>(b, Block::SampleRateOffset) == 2 * kRateStep ? 1
                                                                                                      : 0);
    m_param->SetSampleRate(quint64(SampleRateItem() + 1) * kRateStep);

    // The threshold the block holds for the probe's slot.
    ThresWidget()->SetType(1);
    // Type 1 makes the widget's group taller; the grid gives it that room.
    ThresWidget()->setMinimumHeight(ThresWidget()->childrenRect().bottom() + 1);
    ThresWidget()->SetThreshold(
        Block::Read<qint16>(b, SlotB(b) ? Block::Threshold2Offset : Block::Threshold1Offset));

    LoadLengthFilter();

    // The page offers codes 0 and 1 only; a stored 2 shows as item 1, 4 bits.
    const int width = Field(kBusWidthOffset);
    m_cbDataPins->setCurrentIndex(width >= 0 && width < kBusWidthItems ? width : kDefaultBusWidthItem);
    // The stored length counts 8 for every 128 bytes: 32 gives 32 / 8 - 1 = 3, the 512 item. A
    // value outside the list, such as 40, leaves the box blank, and SettingOK then takes 512.
    const int blockItem = Field(kBlockLengthOffset) / 8 - 1;
    m_cbDataBlk->setCurrentIndex(blockItem >= 0 && blockItem < kBlockSizeItems ? blockItem : -1);
    m_ckDDR->setChecked(Field(kDdrOffset) != 0);

    LoadSupplyDetect();
    LoadTriggerGroup();
    NormaliseTriggerFlags();
    LoadErrorTriggers();

    // Must be known before the taps are applied below, as it becomes the record's probe variant.
    m_probeKind = b[kDefaultProbeOffset] == 0 ? 0 : b[kSecondDefaultProbeOffset] ? 4 : 3;
    CreateTuningDialog();
    // A tuned block keeps its taps. The defaults need the dialog made just above and the threshold
    // widget already loaded, since its value goes into the record.
    if (b[kTunedOffset] == 0)
        ApplyProbeDefaultTaps();

    b[kHeaderByte57Offset] = 1;
    m_chk_TrigIn->hide();
    // Connected last, so the values set while loading come before any of these connections.
    ConnectChangeSignals(this);
}

// Defined here, where cSD30Param is a complete type and the owned object can be deleted.
cSD30SetDlg::~cSD30SetDlg() = default;

void cSD30SetDlg::BuildForm()
{
    setObjectName(QStringLiteral("cSD30SetDlg"));
    setWindowTitle(QStringLiteral("Form"));
    resize(977, 679);
    setFont(QFont(QStringLiteral("Arial"), 10));

    auto *channelArea = new QWidget(this);
    channelArea->setObjectName(QStringLiteral("gridLayoutWidget_2"));
    channelArea->setMinimumWidth(351);
    m_ChannelGridLayout = new QGridLayout(channelArea);
    m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
    m_ChannelGridLayout->setContentsMargins(0, 0, 0, 0);
    m_cbSampleRate = new QComboBox(this);
    m_cbSampleRate->setObjectName(QStringLiteral("m_cbSampleRate"));
    m_cbSampleRate->addItems({QStringLiteral("1 GHz"), QStringLiteral("2 GHz")});
    m_ChannelGridLayout->addWidget(new QLabel(tr("Channel settings"), this), 0, 0);
    m_ChannelGridLayout->addWidget(new QLabel(tr("Sample rate"), this), 1, 0);
    m_ChannelGridLayout->addWidget(m_cbSampleRate, 1, 1);
    // Creates the spin boxes that the loop below places, so it has to run first.
    LoadChannels();
    // The six lines take grid rows 2 to 7, which leaves row 8 for the spacer and rows 9 to 13 for
    // the threshold widget.
    for (int i = 0; i < cSD30Param::kPageLines; ++i) {
        m_ChannelGridLayout->addWidget(new QLabel(QLatin1String(kLineNames[i]), this), 2 + i, 0);
        m_ChannelGridLayout->addWidget(m_channels[i], 2 + i, 1);
    }
    m_ChannelGridLayout->addWidget(new QLabel(QStringLiteral(" "), this), 8, 0);
    m_ChannelGridLayout->addWidget(ThresWidget(), 9, 0, 5, 3);
    m_ChannelGridLayout->setRowStretch(14, 1);

    auto *filter = new QGroupBox(tr("Filter"), this);
    filter->setObjectName(QStringLiteral("m_Filter"));
    auto *filterRow = new QHBoxLayout(filter);
    filterRow->addWidget(m_Filter_DATA);
    filterRow->addWidget(m_cbFilter_DATA);
    filterRow->addWidget(m_lbFilter_DATA);
    filterRow->addStretch(1);

    m_Trig_VccDrop->setText(tr("VDD Drop"));
    m_gpV->setTitle(tr("VDD detect channel"));

    auto *options = new QGroupBox(tr("Option"), this);
    options->setObjectName(QStringLiteral("groupBox_2"));
    m_ckDDR = new QCheckBox(tr("DDR mode"), options);
    m_ckDDR->setObjectName(QStringLiteral("m_ckDDR"));
    m_cbDataBlk = new QComboBox(options);
    m_cbDataBlk->setObjectName(QStringLiteral("m_cbDataBlk"));
    for (int i = 1; i <= kBlockSizeItems; ++i)
        m_cbDataBlk->addItem(QString::number(i * kBlockSizeStep));
    m_cbDataPins = new QComboBox(options);
    m_cbDataPins->setObjectName(QStringLiteral("m_cbDataPins"));
    m_cbDataPins->addItems({QStringLiteral("1"), QStringLiteral("4")});
    auto *grid = new QGridLayout(options);
    const struct
    {
        const char *name;
        const char *text;
        int row;
        int column;
    } labels[] = {
        {"label_2", QT_TR_NOOP("Block size"), 0, 0},
        {"label_7", QT_TR_NOOP("bytes"), 0, 2},
        {"label", QT_TR_NOOP("Bus width"), 1, 0},
        {"label_8", QT_TR_NOOP("bit"), 1, 2},
    };
    for (const auto &l : labels) {
        auto *label = new QLabel(tr(l.text), options);
        label->setObjectName(QLatin1String(l.name));
        grid->addWidget(label, l.row, l.column);
    }
    grid->addWidget(m_cbDataBlk, 0, 1);
    grid->addWidget(m_ckDDR, 0, 3);
    grid->addWidget(m_cbDataPins, 1, 1);
    m_btnTuning->setParent(options);
    grid->addWidget(m_btnTuning, 1, 3);
    m_gpV->setParent(options);
    grid->addWidget(m_gpV, 2, 0, 1, 4);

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

    // Put in no layout; the constructor hides it.
    m_chk_TrigIn = new QCheckBox(tr("Trigger in"), this);
    m_chk_TrigIn->setObjectName(QStringLiteral("m_chk_TrigIn"));
}

void cSD30SetDlg::LoadChannels()
{
    // The words a page stored: shown when some word names a line other
    // than channel 0 (a block no page wrote holds zeros, and DATA3's word
    // the probe's channel); a word outside 0-31 shows its line's default.
    int stored[cSD30Param::kPageLines];
    bool written = false;
    for (int i = 0; i < cSD30Param::kPageLines; ++i) {
        stored[i] = m_param->PageChannel(i);
        // Zero does not count as written: six zero words open as channels 0 to 5, while 8, 0, 2,
        // 3, 4, 40 opens as 8, 0, 2, 3, 4, 5.
        written = written || (stored[i] > 0 && stored[i] <= kHighestChannel);
    }
    for (int i = 0; i < cSD30Param::kPageLines; ++i) {
        auto *spin = new QSpinBox(this);
        spin->setObjectName(QLatin1String(kSpinNames[i]));
        spin->setRange(0, kHighestChannel);
        const bool valid = written && stored[i] >= 0 && stored[i] <= kHighestChannel;
        spin->setValue(valid ? stored[i] : i);
        m_channels[i] = spin;
        // Holds the value shown, not the word stored, so a line that opened on its default does
        // not look moved in SettingOK.
        m_openedChannels[i] = spin->value();
    }
}

// No selection (-1) counts as item 0, 1 GHz.
int cSD30SetDlg::SampleRateItem() const
{
    return std::max(m_cbSampleRate->currentIndex(), 0);
}

// No selection counts as the last item, 512 bytes.
int cSD30SetDlg::BlockSizeItem() const
{
    const int item = m_cbDataBlk->currentIndex();
    return item >= 0 && item < kBlockSizeItems ? item : kBlockSizeItems - 1;
}

// Stores the page in the block. The order matters: the channel map and delay fields come first
// because SetTuningCh reads them back, and the tap copy comes after the last step that can change
// the taps.
void cSD30SetDlg::SettingOK()
{
    ChannelWidget()->StopDataRateDetection();
    quint8 *b = Block();
    b[Block::PortFlagOffset] = 0;
    // The map follows only the lines the user moved: the probe's own
    // channels stay where its wiring puts them. The mask names the channels
    // the six lines are on.
    quint64 mask = 0;
    for (int i = 0; i < cSD30Param::kPageLines; ++i) {
        const int channel = m_channels[i]->value();
        m_param->SetPageChannel(i, channel, channel != m_openedChannels[i]);
        // Storing twice without a further move must leave the map alone the second time, so the
        // new value becomes the reference.
        m_openedChannels[i] = channel;
        const int mapped = m_param->Channel(i);
        // Without this test an unassigned line would set bit 63, as 255 & 63 is 63. Lines on
        // channels 0 to 5 give the mask 0x3F.
        if (mapped != kNoChannel)
            mask |= quint64(1) << (mapped & 63);
    }
    Block::Write<quint64>(b, Block::AllOnes1Offset, mask);
    Block::Write<quint64>(b, Block::AllOnes2Offset, 0);
    m_param->SetSampleRate(quint64(SampleRateItem() + 1) * kRateStep);
    StoreLengthFilter();

    TuningSetting tuning = ReadTuning();
    SetField(kHostOdlySamplesOffset, 0);
    SetField(kHostOdlyEighthsOffset, 0);
    // The record's card delay is stored twice; SetTuningCh takes it back from the second pair, so
    // these fields must be written before that call.
    SetField(kCardOdlySamplesOffset, tuning.todlyPeriods);
    SetField(kCardOdlySamples2Offset, tuning.todlyPeriods);
    SetField(kCardOdlyEighthsOffset, tuning.todlyEighths);
    SetField(kCardOdlyEighths2Offset, tuning.todlyEighths);

    // The threshold widget's value is the record's threshold (SetTuningCh
    // below writes it there too) and the probe slot's.
    const qint16 threshold = qint16(ThresWidget()->Threshold());
    tuning.threshold = threshold;
    // Written back now because SetTuningCh reads the record again and would not see this local
    // copy.
    WriteTuning(tuning);
    Block::Write<qint16>(b, Block::Threshold1Offset, threshold);
    if (SlotB(b))
        Block::Write<qint16>(b, Block::Threshold2Offset, threshold);

    SetField(kBusWidthOffset, m_cbDataPins->currentIndex());
    // Makes a blank box show the 512 bytes that the next line stores for it.
    m_cbDataBlk->setCurrentIndex(BlockSizeItem());
    // The inverse of the constructor's reading: item 3 gives 8 * 3 + 8 = 32.
    SetField(kBlockLengthOffset, 8 * BlockSizeItem() + 8);
    StoreSupplyDetect();
    SetField(kDdrOffset, m_ckDDR->isChecked() ? 1 : 0);
    SetField(kRstAssignedOffset, m_param->Channel(kRstEntry) != kNoChannel ? 1 : 0);
    StoreTriggerChoices();
    SetTuningCh();
    CheckProbeTaps();
    // Taken last because CheckProbeTaps may just have replaced the taps; an earlier copy could
    // differ from the record.
    std::memcpy(b + kTapCopyOffset, b + kTuningOffset + offsetof(TuningSetting, taps), sizeof(TuningTapSet));
    const int pins = m_cbDataPins->currentIndex();
    // Clock and command plus the data lines: item 0 (1 bit) gives 3, item 1 (4 bits) gives 4 * 1 +
    // 2 = 6.
    Block::Write<quint16>(b, kLineCountOffset, quint16(pins != 0 ? 4 * pins + 2 : 3));
    SetField(kWord464Offset, kWord464);
    b[kMultiBlockFilterOffset] = 0;
}

// Resets the widgets and, through the default taps, the tuning record. The taps come last because
// that step copies the threshold widget's value into the record.
void cSD30SetDlg::SettingDefault()
{
    m_cbDataPins->setCurrentIndex(kDefaultBusWidthItem);
    m_cbDataBlk->setCurrentIndex(kBlockSizeItems - 1);
    m_ckDDR->setChecked(false);
    DefaultSharedWidgets();
    ApplyProbeDefaultTaps();
}

// Brings the tuning record in line with the page. Channels come from the stored line map and the
// delays from the block, while bus width, block length, sample rate and threshold come from the
// widgets. Both clock entries share the CLK channel, and command and response share CMD; the data
// lines' channels are not touched here.
void cSD30SetDlg::SetTuningCh()
{
    const quint8 *b = Block();
    TuningSetting t = ReadTuning();
    const quint32 clk = quint32(m_param->Channel(0));
    const quint32 cmd = quint32(m_param->Channel(1));
    t.taps.line[TuningTapSet::Clk].channel = clk;
    t.taps.line[TuningTapSet::ClkSecond].channel = clk;
    t.taps.line[TuningTapSet::Cmd].channel = cmd;
    t.taps.line[TuningTapSet::Resp].channel = cmd;
    // Byte i of owner44 comes from the i-th offset: both eighths fields first, then both samples
    // fields, host before card each time.
    const int owner44[4] = {kHostOdlyEighthsOffset, kCardOdlyEighthsOffset, kHostOdlySamplesOffset,
                            kCardOdlySamplesOffset};
    for (int i = 0; i < 4; ++i)
        t.owner44[i] = b[owner44[i]];
    t.todlyEighths = b[kCardOdlyEighths2Offset];
    t.todlyPeriods = b[kCardOdlySamples2Offset];
    t.highRate = quint8(SlotB(b) ? 1 : 0);
    t.hs400Seen = Field(kHs400Offset) != 0 ? 1 : 0;
    t.owner20 = b[kFlag580Offset] != 0 ? 1 : 0;
    t.owner24 = b[kFlag581Offset] != 0 ? 1 : 0;
    t.widthCode = quint32(std::max(m_cbDataPins->currentIndex(), 0));
    // In bytes here, unlike the block's own length field: item 3 gives 512, where that field holds
    // 32.
    t.blockLength = quint32((BlockSizeItem() + 1) * kBlockSizeStep);
    t.sampleRate = quint64(SampleRateItem() + 1) * kRateStep;
    t.fullProbe = 1;
    t.threshold = ThresWidget()->Threshold();
    t.taps.mode = TuningTapSet::ModeUhsI;
    WriteTuning(t);
}

// The record is brought up to date before the taps are checked, the same order as in SettingOK.
void cSD30SetDlg::PrepareTuningRun()
{
    SetTuningCh();
    CheckProbeTaps();
}

// SettingOK writes the widget's threshold over the record's, so a value left only in the record
// would be lost at the next store.
void cSD30SetDlg::TuningRunAccepted()
{
    // The run's threshold is the page's from now on.
    ThresWidget()->SetThreshold(qint16(ReadTuning().threshold));
}

// Taps stay only if the block is marked tuned and the record's variant is this page's probe kind:
// a record of variant 3 gets new defaults when the kind is 4.
void cSD30SetDlg::CheckProbeTaps()
{
    if (qint32(ReadTuning().probeVariant) != m_probeKind || Block()[kTunedOffset] == 0)
        ApplyProbeDefaultTaps();
}

void cSD30SetDlg::ApplyProbeDefaultTaps()
{
    // The default taps are the probe's: its variant goes into the record
    // first, where the tuning dialog takes it from. The threshold stays the
    // page's (the threshold widget's).
    TuningSetting t = ReadTuning();
    t.probeVariant = quint32(m_probeKind);
    WriteTuning(t);
    TuningDialog()->ApplyDefaultTaps();
    // The record is read again after the dialog has put its default taps in; writing the earlier
    // copy back would undo them.
    t = ReadTuning();
    t.threshold = ThresWidget()->Threshold();
    WriteTuning(t);
    // Follows the variant the record ended up with, so the next CheckProbeTaps sees no mismatch.
    m_probeKind = qint32(t.probeVariant);
}
