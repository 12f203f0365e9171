/*
 * Keeps the SD settings in one flat byte block and derives from it the decoder's options, the
 * instrument's configuration block and the bus descriptors. Accessors read and write fields at
 * fixed offsets and bring doubtful values into range. Some bytes are derived copies of others:
 * RefreshDerivedFields rebuilds the line count and the sixth page channel, PrepareTuningSetting
 * the tuning record, and both must run after the fields they read have changed. TriggerOn is the
 * master switch for every trigger condition and error flag produced here.
 */
#include "protocol/sd30/core/cSD30Param.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/storage/core/StorageBusTexts.h"
#include "protocol/storage/core/StorageConfigPart.h"
#include "storage/core/ChannelRecord.h"
#include "storage/core/ProbeLineTables.h"
#include "storage/core/TuningSetting.h"
#include "storage/core/cCustNANDData.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <algorithm>
#include <cstring>

using namespace SD30Layout;
namespace Block = ProtocolConfigBlock;

namespace {
// Marks an unconnected map entry; as a byte it is 0xFF, the value BuildConfigBlock also writes for
// unmapped channels.
constexpr quint16 kNoChannel = 255;
constexpr int kReadSideShift = 8; // the probe's second sampling point of a line
constexpr int kTuningVariant = 3;
// The instrument's command lists of the protocol part.
constexpr quint8 kWriteList[4] = {27, 27, 27, 42};
constexpr quint8 kReadList[4] = {6, 6, 19, 30};
constexpr quint8 kIdleList[4] = {17, 18, 24, 25};
constexpr quint32 kGapWord = 0x40004E20u; // 20,000 periods, the check on
constexpr quint32 kIdleOff = 0x40000000u;
constexpr quint16 kWord75 = 0x7FFF;
// The DATA bus descriptor's line codes by width code.
constexpr quint16 kDataBusCodes[3] = {0x09, 0x0B, 0x0D};

int LinesOf(int widthCode)
{
    // Clock, command and the data lines: codes 0, 1 and 2 give 3, 6 and 10.
    return widthCode == 0 ? 3 : 4 * widthCode + 2;
}

int DataLinesOf(int widthCode)
{
    return widthCode == 0 ? 1 : widthCode == 1 ? 4 : 8;
}

// The table ends at a row with an empty name. Rows named "---" are passed over even if their line
// number matches, and the first remaining match wins; null means the line has no channel.
const ProbeLineRow *ChannelOfLine(const ProbeLineRow *table, int line)
{
    for (const ProbeLineRow *row = table; row->name[0]; ++row) {
        if (row->line == line && std::strcmp(row->name, "---") != 0)
            return row;
    }
    return nullptr;
}

// The default channel of a map entry: lines 0-5 and 20-22 from the probe's
// table, entries 11-15 the read side of lines 1-5 (8 channels up), the
// others unconnected.
quint16 DefaultChannel(bool firstTable, int entry)
{
    const ProbeLineRow *table = firstTable ? SdProbeLinesAlt : SdProbeLines;
    if (entry >= 11 && entry <= 15) {
        const quint16 c = DefaultChannel(firstTable, entry - 10);
        return c == kNoChannel ? kNoChannel : quint16(c + kReadSideShift);
    }
    if (entry > 5 && entry < 20)
        return kNoChannel;
    const ProbeLineRow *row = ChannelOfLine(table, entry);
    return row ? row->channel : kNoChannel;
}
} // namespace

cSD30Param::cSD30Param() : cProtocolParam(m_block, kParamSize)
{
    SetDefaults();
}

// The bound is kParamRoom, not the stored size, because the block has working bytes past the
// stored ones. Outside it a read gives 0 and SetByte does nothing.
quint8 cSD30Param::Byte(int offset) const
{
    return offset >= 0 && offset < kParamRoom ? m_block[offset] : 0;
}

void cSD30Param::SetByte(int offset, quint8 value)
{
    if (offset >= 0 && offset < kParamRoom)
        m_block[offset] = value;
}

// The order matters: the header is reset first, the default-probe byte is set before
// FillChannelMap reads it, and the derived fields and the tuning record come last because they are
// computed from the width, threshold, block length and channel map set above.
void cSD30Param::SetDefaults()
{
    ResetHeader(true);
    const bool notSelected = StorageFeatureFlag();
    m_block[Block::PortFlagOffset] = 0;
    Block::Write<quint16>(m_block, Block::Threshold1Offset, kDefaultThreshold);
    if (notSelected)
        Block::Write<quint16>(m_block, Block::Threshold2Offset, kDefaultThreshold);
    SetSampleRate(StorageRateCap(kDefaultSampleRate));
    m_block[Block::IncludeWaveformOffset] = 1;
    m_block[kProbeFlagsOffset] = quint8(0x02 | (notSelected ? 1 : 0));
    m_block[kHeaderByte57Offset] = 1;
    m_block[kDefaultProbeOffset] = 1;
    m_block[268] = 1;
    for (int i = 0; i < 3; ++i)
        SetField(kThresholdSetting1Offset + 4 * i, 33);
    SetField(kWord464Offset, 4);
    SetField(kBlockLengthOffset, kDefaultBlockLength);
    // -1 means that no supply reading is selected.
    SetField(kVccIndexOffset, -1);
    SetField(kBusWidthOffset, 1);
    Block::Write<quint32>(m_block, kErrorMaskOffset, kDefaultErrorMask);
    SetField(kTriggerKindOffset, -1);
    m_block[kByte572Offset] = 1;
    SetVccLimits(kDefaultVccLow, kDefaultVccHigh);
    FillChannelMap();

    // The records are copied out, filled and copied back, so nothing depends on how their offsets
    // are aligned in the byte block.
    LaChannelRecord custom{};
    std::memcpy(&custom, m_block + kCustomProbeOffset, sizeof custom);
    InitProbeChannelMap(custom, false, true);
    std::memcpy(m_block + kCustomProbeOffset, &custom, sizeof custom);
    cCustNANDData nand = cCustNANDData::FromBytes(
        reinterpret_cast<const char *>(m_block + kNandChannelsOffset), cCustNANDData::kSize);
    SetDefaultNandChannels(nand);
    std::memcpy(m_block + kNandChannelsOffset, nand.constData(), cCustNANDData::kSize);

    TuningSetting tuning{};
    // These taps have to be stored before PrepareTuningSetting, which reads the record back and
    // adds the remaining fields to it.
    tuning.taps = DefaultTuningTaps(TuningSetting::BusSd, kTuningVariant);
    tuning.probeVariant = kTuningVariant;
    std::memcpy(m_block + kTuningOffset, &tuning, sizeof tuning);
    RefreshDerivedFields();
    PrepareTuningSetting();
}

void cSD30Param::FillChannelMap()
{
    // The first table when both default-probe bytes say so, else the second.
    const bool first = m_block[kSecondDefaultProbeOffset] != 0 && m_block[kDefaultProbeOffset] != 0;
    for (int i = 0; i < kChannelMapEntries; ++i)
        SetChannel(i, DefaultChannel(first, i));
}

void cSD30Param::RefreshDerivedFields()
{
    // Width code 1 stores 6 lines. The page word below is number 5, at 4 x 5 = 20 bytes; as it is
    // not among the stored bytes, it has to be rebuilt after each load.
    Block::Write<quint16>(m_block, kLineCountOffset, quint16(LinesOf(BusWidthCode())));
    // The settings page's sixth channel word lies past the stored bytes.
    Block::Write<qint32>(m_block, kPageChannelsOffset + 20, Channel(5));
}

// The tuning record is a snapshot of other settings. SetBusWidthCode, SetDdr and SetChannel do not
// rebuild it, so this has to run after them before the record is used.
void cSD30Param::PrepareTuningSetting()
{
    TuningSetting t{};
    // Starting from the stored record keeps the fields that are not assigned below.
    std::memcpy(&t, m_block + kTuningOffset, sizeof t);
    t.busType = TuningSetting::BusSd;
    t.ddr = Ddr() ? 1 : 0;
    t.threshold = Block::Read<quint16>(m_block, Block::Threshold1Offset);
    t.widthCode = quint32(BusWidthCode());
    // The integer division drops a remainder below 8: a length of 512 gives 64 << 7 = 8192.
    t.blockLength = quint32(Field(kBlockLengthOffset) / 8) << 7;
    t.sampleRate = kDefaultSampleRate;
    t.taps.mode = TuningTapSet::ModeUhsI;
    quint16 map[kChannelMapEntries];
    // The mask turns both 255 and -1 into 255, the unconnected mark.
    for (int i = 0; i < kChannelMapEntries; ++i)
        map[i] = quint16(Channel(i) & 0xFF);
    SetTapChannels(t.taps, map);
    std::memcpy(m_block + kTuningOffset, &t, sizeof t);
    // The taps are held a second time at kTapCopyOffset; copying them after the record is written
    // keeps the two equal.
    std::memcpy(m_block + kTapCopyOffset, m_block + kTuningOffset + offsetof(TuningSetting, taps),
                sizeof(TuningTapSet));
}

bool cSD30Param::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    // The last column agrees with SetDefaults: width code 1, no supply reading, the default block
    // length.
    const FieldLimits limits[] = {
        {kBusWidthOffset, 0, 2, 1},
        {kVccIndexOffset, -1, 1, -1},
        {kBlockLengthOffset, 1, 0x7FFFFFFF, kDefaultBlockLength},
    };
    RepairFields(limits, int(sizeof limits / sizeof limits[0]));
    // A map entry no channel can have takes the default line map's (the
    // defaults' probe bytes choose the second table).
    StorageConfigPart::RepairChannelMap(m_block, [](int entry) { return DefaultChannel(false, entry); });
    // Comes last because both repairs can change the width or the channels these fields are
    // computed from.
    RefreshDerivedFields();
    return true;
}

int cSD30Param::BusWidthCode() const
{
    // Clamped on reading too, so callers may use the code as an array index, as WriteBusDescriptor
    // does with kDataBusCodes.
    return std::clamp(Field(kBusWidthOffset), 0, 2);
}

void cSD30Param::SetBusWidthCode(int code)
{
    SetField(kBusWidthOffset, std::clamp(code, 0, 2));
    RefreshDerivedFields();
}

bool cSD30Param::Ddr() const
{
    return Field(kDdrOffset) != 0;
}

void cSD30Param::SetDdr(bool on)
{
    SetField(kDdrOffset, on ? 1 : 0);
}

int cSD30Param::Channel(int entry) const
{
    return StorageConfigPart::MapChannel(m_block, entry);
}

void cSD30Param::SetChannel(int entry, int channel)
{
    StorageConfigPart::SetMapChannel(m_block, entry, channel);
}

int cSD30Param::PageChannel(int line) const
{
    return line >= 0 && line < kPageLines ? Block::Read<qint32>(m_block, kPageChannelsOffset + 4 * line) : -1;
}

void cSD30Param::SetPageChannel(int line, int channel, bool moveMap)
{
    if (line < 0 || line >= kPageLines)
        return;
    Block::Write<qint32>(m_block, kPageChannelsOffset + 4 * line, channel);
    if (!moveMap)
        return;
    SetChannel(line, channel);
    if (line >= 1)
        SetChannel(10 + line, channel + kReadSideShift);
}

int cSD30Param::VccIndex() const
{
    const int i = Field(kVccIndexOffset);
    // Any other stored value reads as -1, so callers need to test just the sign.
    return i == 0 || i == 1 ? i : -1;
}

void cSD30Param::SetVccIndex(int index)
{
    SetField(kVccIndexOffset, index == 0 || index == 1 ? index : -1);
}

int cSD30Param::VccLow() const
{
    // The two limits may be stored in either order; taking the minimum here and the maximum in
    // VccHigh keeps low <= high for the window checks.
    return std::min(Field(kVccLowOffset), Field(kVccHighOffset));
}

int cSD30Param::VccHigh() const
{
    return std::max(Field(kVccLowOffset), Field(kVccHighOffset));
}

void cSD30Param::SetVccLimits(int low, int high)
{
    SetField(kVccLowOffset, low);
    SetField(kVccHighOffset, high);
}

bool cSD30Param::TriggerOn() const
{
    return m_block[kTriggerOnOffset] != 0;
}

bool cSD30Param::CommandTriggerOn() const
{
    // Three switches must agree: the master, the shared command/data switch and the command's own.
    // DataTriggerOn follows the same pattern.
    return TriggerOn() && m_block[kCmdDataTriggerOnOffset] != 0 && m_block[kCommandTriggerOffset] != 0;
}

bool cSD30Param::DataTriggerOn() const
{
    return TriggerOn() && m_block[kCmdDataTriggerOnOffset] != 0 && m_block[kDataTriggerOffset] != 0;
}

// The answer becomes the sign of BuildConfigBlock's result.
bool cSD30Param::AnyTriggerCondition() const
{
    return CommandTriggerOn() || DataTriggerOn() ||
           (TriggerOn() && (m_block[kEndBitTriggerOffset] || m_block[kCrc7TriggerOffset] ||
                            m_block[kCrc16TriggerOffset] || m_block[kVccDropTriggerOffset]));
}

cSD30Param::DecoderOptions cSD30Param::Options() const
{
    DecoderOptions o;
    // With the trigger off no error flag is raised, but the decoder still writes the error texts
    // into its rows.
    const bool on = TriggerOn();
    o.endBitFlag = on && m_block[kEndBitTriggerOffset] != 0;
    o.crc7Flag = on && m_block[kCrc7TriggerOffset] != 0;
    o.crc16Flag = on && m_block[kCrc16TriggerOffset] != 0;
    o.vccIndex = VccIndex();
    // Uses o.vccIndex, so the index must be set first; without a selected reading there is nothing
    // to check.
    o.vccCheck = on && m_block[kVccDropTriggerOffset] != 0 && o.vccIndex >= 0;
    o.vccLow = VccLow();
    o.vccHigh = VccHigh();
    // At this one sample rate the decoder opens no data blocks and ignores errors that come with
    // DAT bits alone.
    o.dataAllowed = GetSampleRate() != kNoDataSampleRate;
    o.widthCode = BusWidthCode();
    o.ddr = Ddr();
    return o;
}

// Builds the protocol bytes from zero at each call, so whatever a condition skips stays 0.
QByteArray cSD30Param::ProtocolPart() const
{
    quint8 p[kProtocolPartSize] = {};
    // Width code 1 with the byte at kByte572Offset set and kHs400Offset clear gives 0x01 | 0x10 |
    // 0x40 = 0x51.
    p[kPartModeByte] = quint8((BusWidthCode() & 3) | (m_block[kByte572Offset] ? 0x10 : 0) | 0x40 |
                              (Field(kHs400Offset) ? 0x80 : 0));
    // Samples go to bits 0-2 and eighths to bits 4-6: 2 samples and 3 eighths give 0x32. The masks
    // keep a larger value from spilling into the neighbouring bits.
    p[kPartHostOdly] = quint8((Field(kHostOdlySamplesOffset) & 7) | (Field(kHostOdlyEighthsOffset) & 7) << 4);
    p[kPartCardOdly] = quint8((Field(kCardOdlySamplesOffset) & 7) | (Field(kCardOdlyEighthsOffset) & 7) << 4);
    // With both flags set the word is 0x70004E20.
    Block::Write<quint32>(p, kPartGapWord,
                          kGapWord | (m_block[kFlag580Offset] ? 1u << 29 : 0) |
                              (m_block[kFlag581Offset] ? 1u << 28 : 0));
    // The mask keeps the low 28 bits of the stored word and clears the top four.
    Block::Write<quint32>(p, kPartIdleAfterCrc, Block::Read<quint32>(m_block, kErrorMaskOffset) & 0x0FFFFFFF);
    if (TriggerOn()) {
        // CRC7 and end bit together give 1 | 4 = 5.
        p[kPartErrorTriggers] =
            quint8((m_block[kCrc7TriggerOffset] ? 1 : 0) | (m_block[kCrc16TriggerOffset] ? 2 : 0) |
                   (m_block[kEndBitTriggerOffset] ? 4 : 0));
    }
    // Just the low six bits of the length go in, so 512 gives 0; bit 7 is DDR.
    p[kPartLengthByte] = quint8((Field(kBlockLengthOffset) & 0x3F) | (Ddr() ? 0x80 : 0));
    std::memcpy(p + kPartWriteList, kWriteList, 4);
    std::memcpy(p + kPartReadList, kReadList, 4);
    Block::Write<quint32>(p, kPartIdleWord, kIdleOff);
    std::memcpy(p + kPartIdleList, kIdleList, 4);
    // The stored image has the same layout as the part, so one offset serves both sides.
    if (DataTriggerOn())
        std::memcpy(p + kPartPattern, m_block + kDataTrigProtocolOffset + kPartPattern, kPartPatternSize);
    // Supply windows {low, high, enable}: the checked reading's from its
    // limits, the other open.
    const bool vcc = TriggerOn() && m_block[kVccDropTriggerOffset] != 0 && VccIndex() >= 0;
    StorageConfigPart::WriteVccWindows(p + kPartVccWindows, vcc ? VccIndex() : -1, VccLow(), VccHigh());
    Block::Write<quint16>(p, kPartWord75, kWord75);
    return QByteArray(reinterpret_cast<const char *>(p), kProtocolPartSize);
}

// Fills *block and returns its length, negated when no trigger condition is active; the block is
// valid in both cases. 0 means failure, and *block is then left unchanged.
qint32 cSD30Param::BuildConfigBlock(quint32 selector, QByteArray *block) const
{
    if (!block)
        return 0;
    const QByteArray part = ProtocolPart();
    QByteArray objects(kCommandPartSize, '\0');
    // With neither trigger on, the command objects stay zero, whatever the settings still hold.
    if (CommandTriggerOn() || DataTriggerOn())
        std::memcpy(objects.data(), m_block + kTrigObjectsOffset, kCommandPartSize);
    quint8 channels[kChannelMapEntries];
    for (int i = 0; i < kChannelMapEntries; ++i)
        channels[i] = quint8(Channel(i));
    const bool monitor = selector == kMonitorSelector || selector == kMonitorSelector2;
    qint32 length = 0;
    // A data trigger needs the larger layout with the clause program; monitor requests get the
    // plain one even when a data trigger is set.
    if (!monitor && DataTriggerOn()) {
        QByteArray out(kTriggerConfigSize, '\0');
        auto *b = reinterpret_cast<quint8 *>(out.data());
        for (int i = 0; i < kConfigChannels; ++i) {
            // The index is tested first because there may be more configuration channels than map
            // entries; the surplus ones get 0xFF.
            const bool mapped = i < kChannelMapEntries && channels[i] != kNoChannel;
            b[kConfigChannelOffset + i] = mapped ? MapTrigChannel(channels[i], true, Ddr()) : 0xFF;
        }
        ClauseArea::PackClauseProgram(m_block + kDataTrigAreaOffset, b + kConfigProgramOffset, true);
        std::memcpy(b + kConfigPartOffset, part.constData(), kProtocolPartSize);
        std::memcpy(b + kConfigObjectsOffset, objects.constData(), kCommandPartSize);
        *block = out;
        length = kTriggerConfigSize;
    } else {
        // The request holds bare pointers to channels, part and objects, so these locals have to
        // live until Build returns.
        ProtocolTrigBlock::Request request;
        request.channels = channels;
        request.channelCount = kChannelMapEntries;
        request.protocolBytes = reinterpret_cast<const quint8 *>(part.constData());
        // kMonitorSelector leaves out the command objects; kMonitorSelector2 still carries them
        // while the command trigger is on.
        const bool withObjects = selector != kMonitorSelector && CommandTriggerOn();
        request.objects = withObjects ? reinterpret_cast<const quint8 *>(objects.constData()) : nullptr;
        request.objectCount = withObjects ? kTriggerObjects : 0;
        request.highRate = Ddr();
        ProtocolTrigBlockBuilder builder(ProtocolId());
        // A result shorter than the plain size counts as a failure, so a cut block is not handed
        // on.
        if (builder.Build(nullptr, 0, &request, int(sizeof request)) < kPlainConfigSize)
            return 0;
        *block = builder.Buffer().left(kPlainConfigSize);
        length = kPlainConfigSize;
    }
    return AnyTriggerCondition() ? length : -length;
}

bool cSD30Param::OptionText(char *out) const
{
    return StorageBusTexts::OptionText(*this, kProbeFlagsOffset, out);
}

// Writes the name even when there is no destination, so a caller can ask for the name alone; the
// cell must hold four bytes. Channels are 16-bit words from byte 16 on, and the number of lines is
// at byte 272.
int cSD30Param::WriteBusDescriptor(cProtocolModule *, void *destination, int length, char *name, int)
{
    // "SDIO" does not fit the four-byte name cell: its first three letters.
    if (name) {
        std::memcpy(name, "SDI", 3);
        name[3] = 0;
    }
    if (!destination || length < kBusDescriptorSize)
        return 0;
    const int room = length / kBusDescriptorSize;
    const int width = BusWidthCode();
    const bool nand = m_block[kSecondaryOnOffset] != 0;
    // Room for one gives the CMD bus alone, room for two adds the DATA bus. The NAND descriptor is
    // added when its decode is on and all three fit.
    const int count = std::min(room, nand && room >= 3 ? 3 : 2);
    auto *out = static_cast<quint8 *>(destination);
    for (int i = 0; i < count; ++i) {
        quint8 *d = out + i * kBusDescriptorSize;
        std::memset(d, 0, size_t(kBusDescriptorSize));
        // Channel words start as 0xFFFF, so unwritten ones do not look like channel 0; the last
        // two bytes stay 0. This must come before the fields below are written.
        std::memset(d + 16, 0xFF, size_t(kBusDescriptorSize - 18));
        d[0] = 1;
        d[13] = 1;
        if (i == 0) {
            // The CMD bus: CLK and CMD.
            Block::Write<quint16>(d, 14, 0x01);
            Block::Write<quint16>(d, 16, quint16(Channel(0)));
            Block::Write<quint16>(d, 18, quint16(Channel(1)));
            Block::Write<quint16>(d, 272, 2);
        } else if (i == 1) {
            // The DATA bus: CLK and the DAT lines of the width.
            Block::Write<quint16>(d, 14, kDataBusCodes[width]);
            Block::Write<quint16>(d, 16, quint16(Channel(0)));
            // Width code 1 puts map entries 2-5 at bytes 18, 20, 22 and 24, and the line count
            // below becomes 1 + 4 = 5.
            for (int n = 0; n < DataLinesOf(width); ++n)
                Block::Write<quint16>(d, 18 + 2 * n, quint16(Channel(2 + n)));
            Block::Write<quint16>(d, 272, quint16(1 + DataLinesOf(width)));
        } else {
            // The secondary NAND decode: its I/O and control lines.
            StorageConfigPart::FillNandDescriptor(d, m_block + kNandChannelsOffset);
        }
    }
    // Three descriptors return 0x10002, that is 2 in the low word with bit 16 set, so the result
    // must not be used as a plain count.
    return count == 3 ? 0x10002 : count;
}
