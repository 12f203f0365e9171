/*
 * Keeps the eMMC capture settings in one flat byte block and turns them into the configuration
 * block, the channel names and the bus descriptors. Settings sit at fixed offsets, and records
 * inside the block are copied out, changed and copied back. The line count is derived from bus
 * width and DDR and has to follow them. BuildConfigBlock first publishes a new set of capture
 * tables and then calls OptionPart, which reads the user commands from that set, so this order
 * must stay. Published sets are not changed again but replaced under a mutex, so readers can go on
 * using an old one.
 */
#include "protocol/emmc/core/cEMMCParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/storage/core/StorageConfigPart.h"
#include "storage/core/ChannelNameList.h"
#include "storage/core/ChannelRecord.h"
#include "storage/core/ProbeLineTables.h"
#include "storage/core/TuningSetting.h"
#include "storage/core/cCustNANDData.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstddef>
#include <cstring>

using namespace EMMCLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// The command bytes of the option part around the two user commands.
constexpr quint8 kCommandBytesHead[2] = {0x13, 0x31};
constexpr quint8 kCommandBytesTail[4] = {0x0D, 0x0E, 0x08, 0x15};
constexpr quint32 kBootGap = 0x4E20; // 20,000 clocks
// The descriptors of the bus conversion.
constexpr quint32 kDescriptorWord5 = 0x9DB91538u;
constexpr quint32 kDescriptorWord9 = 0x62u;
constexpr quint16 kCmdBusCode = 0x2001;
constexpr quint16 kDataBusCodes[3] = {0x2009, 0x200B, 0x200D};
constexpr int kThreePinEntries[] = {0, 1, 2, 10, 11, 12, 20, 21, 22};
// The block sizes a capture can run with, in 16-byte units (up to 32 KB).
constexpr int kMaxBlockSize = 2048;

// The default channel of a map entry: the probe's table for the lines, the
// second channels 8 above their line's, the rest unconnected.
quint16 DefaultEMMCChannel(int entry)
{
    // A second channel is its partner's, found ten entries lower, plus the shift. An unconnected
    // partner is passed on unshifted, since the shifted value would no longer compare equal to
    // kNoChannel.
    if (entry >= SecondCmdEntry && entry < SecondCmdEntry + 9) {
        const quint16 c = DefaultEMMCChannel(entry - 10);
        return c == kNoChannel ? kNoChannel : quint16(c + kSecondChannelShift);
    }
    // The table ends at a row with an empty name; rows named "---" are skipped, so an entry found
    // only there counts as unconnected.
    for (const ProbeLineRow *row = EmmcProbeLines; row->name[0]; ++row) {
        if (row->line == entry && std::strcmp(row->name, "---") != 0)
            return row->channel;
    }
    return kNoChannel;
}

bool InThreePinSet(int entry)
{
    return std::find(std::begin(kThreePinEntries), std::end(kThreePinEntries), entry) != std::end(kThreePinEntries);
}

void SetBits(quint8 *byte, quint8 mask, bool on)
{
    *byte = quint8(on ? (*byte | mask) : (*byte & ~mask));
}
} // namespace

cEMMCParam::cEMMCParam() : cProtocolParam(m_block, kParamSize)
{
    SetDefaults();
}

quint8 cEMMCParam::Byte(int offset) const
{
    return offset >= 0 && offset < kParamSize ? m_block[offset] : 0;
}

void cEMMCParam::SetByte(int offset, quint8 value)
{
    // Writes the raw byte only: the line count is not recomputed, unlike in SetBusWidthIndex and
    // SetDdr, and an offset outside the block is ignored.
    if (offset >= 0 && offset < kParamSize)
        m_block[offset] = value;
}

void cEMMCParam::SetDefaults()
{
    ResetHeader(true);
    const bool slotB = StorageFeatureFlag();
    m_block[kHeaderByte8Offset] = 0;
    Block::Write<quint16>(m_block, kThresholdAOffset, kDefaultThreshold);
    if (slotB)
        Block::Write<quint16>(m_block, kThresholdBOffset, kDefaultThreshold);
    SetSampleRate(StorageRateCap(kDefaultSampleRate));
    m_block[kIncludeWaveformOffset] = 1;
    m_block[kProbeFlagsOffset] = quint8(0x02 | (slotB ? 1 : 0));
    m_block[kHeaderByte57Offset] = 1;
    m_block[kDefaultProbeOffset] = 1;
    m_block[kDescriptorsOnOffset] = 1;

    for (int i = 0; i < 3; ++i)
        SetField(kThresholdSettingOffset + 4 * i, 33);
    SetField(kWord464Offset, 4);
    SetField(kBlockSizeOffset, kDefaultBlockSize);
    SetField(kVccChannelOffset, -1);
    SetField(kBusWidthOffset, kDefaultBusWidth);
    Block::Write<quint32>(m_block, kOptionValueOffset, kDefaultOptionValue);
    SetField(kTriggerKindOffset, -1);
    m_block[kProtocolProbeOffset] = 1;
    SetVccLimits(kDefaultVccLow, kDefaultVccHigh);
    SetField(kCommandListIndexOffset, -1);
    // Must come before PrepareTuningSetting, which copies the map's channels into the tap set.
    FillChannelMap();

    // The custom LA record: probe slot A's four-line map.
    LaChannelRecord custom{};
    // The record lives at a byte offset in the block, so it is copied out and back; access through
    // a cast pointer could break alignment and aliasing rules.
    std::memcpy(&custom, m_block + kCustomProbeOffset, sizeof custom);
    InitProbeChannelMap(custom, false, true);
    std::memcpy(m_block + kCustomProbeOffset, &custom, sizeof custom);
    cCustNANDData nand = cCustNANDData::FromBytes(
        reinterpret_cast<const char *>(m_block + kNandChannelsOffset), cCustNANDData::kSize);
    SetDefaultNandChannels(nand);
    std::memcpy(m_block + kNandChannelsOffset, nand.constData(), cCustNANDData::kSize);

    TuningSetting tuning{};
    tuning.taps = DefaultTuningTaps(TuningSetting::BusEmmc, 0);
    std::memcpy(m_block + kTuningOffset, &tuning, sizeof tuning);
    RefreshDerivedFields();
    PrepareTuningSetting();
    m_block[kTunedOffset] = 0;
}

void cEMMCParam::FillChannelMap()
{
    for (int i = 0; i < kChannelMapEntries; ++i)
        SetChannel(i, DefaultEMMCChannel(i));
}

int cEMMCParam::BusLinesOf(int widthIndex, bool ddr)
{
    // Data lines plus CLK and CMD, and one more line for 8-bit DDR. Index 0 gives 1 + 2 = 3, index
    // 1 gives 4 + 2 = 6 with or without DDR, index 2 gives 10, or 11 with DDR.
    return (widthIndex ? 4 * widthIndex : 1) + 2 + (widthIndex == 2 && ddr ? 1 : 0);
}

void cEMMCParam::RefreshDerivedFields()
{
    Block::Write<quint16>(m_block, kLineCountOffset, quint16(BusLinesOf(BusWidthIndex(), Ddr())));
}

// Rebuilds the tuning record from the current settings. SetBusWidthIndex, SetDdr and SetChannel do
// not call it, so after such a change the record holds the old values until the next call.
void cEMMCParam::PrepareTuningSetting()
{
    TuningSetting t{};
    std::memcpy(&t, m_block + kTuningOffset, sizeof t);
    t.busType = TuningSetting::BusEmmc;
    t.ddr = Ddr() ? 1 : 0;
    t.widthCode = quint32(BusWidthIndex());
    // The field counts 16-byte units: 32 becomes 512 bytes.
    t.blockLength = quint32(Field(kBlockSizeOffset) * 16);
    t.threshold = Block::Read<quint16>(m_block, kThresholdAOffset);
    t.owner20 = m_block[kRetainBootOffset] ? 1 : 0;
    t.owner24 = m_block[kNoBootAckOffset] ? 1 : 0;
    t.hs400Seen = Field(kHs400Offset) ? 1 : 0;
    t.sampleRate = kDefaultSampleRate;
    t.highRate = SlotB() ? 1 : 0;
    t.fullProbe = m_block[kProtocolProbeOffset] ? 1 : 0;
    t.commandFlag = 0;
    // The six offsets name only four fields: 496 and 492 are read twice, once for owner44[1] and
    // owner44[3] and again for the two todly members.
    const int tuningBytes[6] = {kConfigBits480Offset, kTuningValue496Offset, kConfigBits476Offset,
                                kTuningValue492Offset, kTuningValue496Offset, kTuningValue492Offset};
    for (int i = 0; i < 4; ++i)
        t.owner44[i] = quint8(Field(tuningBytes[i]));
    t.todlyEighths = quint8(Field(tuningBytes[4]));
    t.todlyPeriods = quint8(Field(tuningBytes[5]));
    t.taps.mode = TuningTapSet::ModeHs200;
    quint16 map[kChannelMapEntries];
    for (int i = 0; i < kChannelMapEntries; ++i)
        map[i] = quint16(Channel(i));
    SetTapChannels(t.taps, map);
    std::memcpy(m_block + kTuningOffset, &t, sizeof t);
    m_block[kHeaderByte57Offset] = 1;
    std::memcpy(m_block + kTapCopyOffset, m_block + kTuningOffset + offsetof(TuningSetting, taps),
                sizeof(TuningTapSet));
}

bool cEMMCParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    // Each row gives an offset, the lowest and highest accepted value and the replacement for a
    // value outside them. The repair must run before the line count check, which reads width and
    // DDR.
    const FieldLimits limits[] = {
        {kCustomPageOffset, 0, 2, 0},
        {kSecondaryKindOffset, 0, 2, 0},
        {kDdrOffset, 0, 1, 0},
        {kHs400Offset, 0, 1, 0},
        {kConfigBits476Offset, 0, 7, 0},
        {kConfigBits480Offset, 0, 7, 0},
        {kTuningValue484Offset, 0, 7, 0},
        {kTuningValue488Offset, 0, 7, 0},
        {kTuningValue492Offset, 0, 7, 0},
        {kTuningValue496Offset, 0, 7, 0},
        {kBlockSizeOffset, 1, kMaxBlockSize, kDefaultBlockSize},
        {kVccChannelOffset, -1, 1, -1},
        {kBusWidthOffset, 0, 2, kDefaultBusWidth},
        {kLengthThresholdOffset, 0, kMaxLengthThreshold, 0},
        {kTriggerKindOffset, -1, 1, -1},
        {kVccLowOffset, 0, int(StorageConfigPart::kVccFullScale), kDefaultVccLow},
        {kVccHighOffset, 0, int(StorageConfigPart::kVccFullScale), kDefaultVccHigh},
        {kCommandListIndexOffset, -1, 255, -1},
    };
    RepairFields(limits, int(sizeof limits / sizeof limits[0]));
    StorageConfigPart::RepairChannelMap(m_block, &DefaultEMMCChannel);
    // The settings page counts the DDR line at every width, the defaults
    // only at 8 bits: a stored count of either rule stays, any other follows
    // the width.
    const int lines = Block::Read<quint16>(m_block, kLineCountOffset);
    const int plain = BusLinesOf(BusWidthIndex(), false);
    // With 4-bit DDR the accepted counts are 6 and 7, and a stored 8 is rewritten to 6. With 8-bit
    // DDR both rules give 11.
    if (lines != BusLinesOf(BusWidthIndex(), Ddr()) && !(Ddr() && lines == plain + 1))
        RefreshDerivedFields();
    return true;
}

int cEMMCParam::BusWidthIndex() const
{
    return std::clamp(Field(kBusWidthOffset), 0, 2);
}

void cEMMCParam::SetBusWidthIndex(int index)
{
    SetField(kBusWidthOffset, std::clamp(index, 0, 2));
    RefreshDerivedFields();
}

bool cEMMCParam::Ddr() const
{
    return Field(kDdrOffset) != 0;
}

void cEMMCParam::SetDdr(bool on)
{
    SetField(kDdrOffset, on ? 1 : 0);
    RefreshDerivedFields();
}

bool cEMMCParam::ThreePin() const
{
    return m_block[kThreePinOffset] != 0;
}

bool cEMMCParam::SlotB() const
{
    return (m_block[kProbeFlagsOffset] & 1) != 0;
}

int cEMMCParam::Channel(int entry) const
{
    return StorageConfigPart::MapChannel(m_block, entry);
}

void cEMMCParam::SetChannel(int entry, int channel)
{
    StorageConfigPart::SetMapChannel(m_block, entry, channel);
}

int cEMMCParam::VccChannel() const
{
    const int c = Field(kVccChannelOffset);
    return c == 0 || c == 1 ? c : -1;
}

void cEMMCParam::SetVccChannel(int channel)
{
    SetField(kVccChannelOffset, channel == 0 || channel == 1 ? channel : -1);
}

int cEMMCParam::VccLow() const
{
    return Field(kVccLowOffset);
}

int cEMMCParam::VccHigh() const
{
    return Field(kVccHighOffset);
}

void cEMMCParam::SetVccLimits(int low, int high)
{
    SetField(kVccLowOffset, low);
    SetField(kVccHighOffset, high);
}

cEMMCParam::Armed cEMMCParam::ArmedTriggers() const
{
    Armed a;
    // The master switch overrides the single switches without changing them, so they apply again
    // once it is back on.
    if (!m_block[kTriggerOnOffset])
        return a;
    const bool group = m_block[kCmdDataTriggerOnOffset] != 0;
    // Command and data need the group switch as well; the CRC, end bit, extra and supply triggers
    // do not.
    a.command = group && m_block[kCommandTriggerOffset] != 0;
    a.data = group && m_block[kDataTriggerOffset] != 0;
    a.crc7 = m_block[kCrc7TriggerOffset] != 0;
    a.crc16 = m_block[kCrc16TriggerOffset] != 0;
    a.endBit = m_block[kEndBitTriggerOffset] != 0;
    a.extra = m_block[kExtraTriggerOffset] != 0;
    // A supply check needs one of the two analog inputs.
    a.vccDrop = m_block[kVccDropTriggerOffset] != 0 && VccChannel() >= 0;
    return a;
}

// Composes the part in layers: zeroes or the data trigger's stored pattern first, then the current
// settings over it. Bits not overwritten keep the pattern's content, which is why several words
// below are masked instead of simply assigned.
QByteArray cEMMCParam::OptionPart() const
{
    const Armed armed = ArmedTriggers();
    quint8 p[kOptionPartSize] = {};
    quint32 optionWord = ThreePin() ? kThreePinBit : 0;
    if (armed.data) {
        // The data trigger's stored part carries its pattern; the fields
        // below are written over it.
        std::memcpy(p, m_block + kDataTrigOptionPartOffset, kOptionPartSize);
        optionWord = Block::Read<quint32>(p, kPartOptionWord);
    }
    // With the master switch off the data trigger is not armed either, so the part is still zero
    // here and has no trigger bits to clear.
    if (m_block[kTriggerOnOffset]) {
        optionWord = armed.extra ? optionWord | kExtraTriggerBit : optionWord & ~kExtraTriggerBit;
        // CRC7 is 1, CRC16 is 2 and the end bit is 4: CRC7 with the end bit gives 5 in the low
        // three bits.
        p[kPartErrorTriggers] = quint8((p[kPartErrorTriggers] & ~0x07) | (armed.crc7 ? 1 : 0) |
                                       (armed.crc16 ? 2 : 0) | (armed.endBit ? 4 : 0));
    }
    // The top four bits come from the word built so far, the lower 28 from the option value:
    // 0x80000000 and 0x12345678 combine to 0x82345678.
    optionWord = (optionWord & 0xF0000000u) | (Block::Read<quint32>(m_block, kOptionValueOffset) & 0x0FFFFFFFu);
    Block::Write<quint32>(p, kPartOptionWord, optionWord);

    StorageConfigPart::WriteVccWindows(p + kPartVccWindows, armed.vccDrop ? VccChannel() : -1, VccLow(), VccHigh());

    // 8-bit width, RST on channel 5, the probe byte set and no HS400 give 0x02 | 0x08 | 0x10 |
    // 0x40 = 0x5A. An RST channel above 128 leaves 0x08 clear.
    p[kPartModeByte] = quint8(BusWidthIndex() | (Channel(RstEntry) <= 128 ? 0x08 : 0) |
                              (m_block[kProtocolProbeOffset] ? 0x10 : 0) | 0x40 | (Field(kHs400Offset) ? 0x80 : 0));
    // Two 3-bit values share a byte: 3 and 5 become 0x53. The masks keep an oversized value from
    // spilling into its neighbour.
    p[kPartConfigBits] = quint8((Field(kConfigBits476Offset) & 7) | (Field(kConfigBits480Offset) & 7) << 4);
    p[kPartTuningByte] = quint8((Field(kTuningValue492Offset) & 7) | (Field(kTuningValue496Offset) & 7) << 4);
    p[kPartTuningByte2] = p[kPartTuningByte];

    // Only bit 31 survives from the pattern. With both boot options off and that bit clear, the
    // word becomes 0x40004E20.
    const quint32 boot = Block::Read<quint32>(p, kPartBootWord) & 0x80000000u;
    Block::Write<quint32>(p, kPartBootWord,
                          boot | kBootGap | (m_block[kNoBootAckOffset] ? 1u << 28 : 0) |
                              (m_block[kRetainBootOffset] ? 1u << 29 : 0) | 1u << 30);
    SetBits(&p[kPartErrorTriggers], 0x10, false);
    SetBits(&p[kPartErrorTriggers], 0x20, true);
    p[kPartModeByte2] = quint8((p[kPartModeByte2] & 0x40) | 0x20 | (Ddr() ? 0x80 : 0));
    const quint32 word21 = Block::Read<quint32>(p, kPartWord21) & 0x80000000u;
    Block::Write<quint32>(p, kPartWord21, word21 | 1u << 30);

    const std::shared_ptr<const EMMCCaptureTables> tables = CaptureTables();
    quint8 *commands = p + kPartCommandBytes;
    std::memcpy(commands, kCommandBytesHead, 2);
    commands[2] = quint8(tables->UserCommand(0).frameByte);
    commands[3] = quint8(tables->UserCommand(1).frameByte);
    std::memcpy(commands + 4, kCommandBytesTail, 4);

    // A threshold of 0 or above 32 KB would wrap in the 15 bits.
    const int threshold = std::clamp(Field(kLengthThresholdOffset), 1, kMaxLengthThreshold);
    // The word stores the threshold minus one: 512 gives 0x1FF, or 0x81FF with the multi-block
    // bit. With the length filter off all 15 bits are set.
    const quint16 length = m_block[kLengthFilterOnOffset] ? quint16(threshold - 1) : quint16(0x7FFF);
    Block::Write<quint16>(p, kPartLengthWord, quint16(length | (m_block[kMultiBlockOffset] ? 0x8000 : 0)));
    return QByteArray(reinterpret_cast<const char *>(p), kOptionPartSize);
}

std::shared_ptr<const EMMCCaptureTables> cEMMCParam::CaptureTables() const
{
    // Creates the first set on demand, so the result is not null. The caller shares ownership, and
    // a later publish does not alter the set it holds.
    QMutexLocker lock(&m_captureMutex);
    if (!m_capture)
        m_capture = std::make_shared<const EMMCCaptureTables>();
    return m_capture;
}

// Copies the current set, changes the copy and swaps it in. CaptureTables() takes the mutex
// itself, so the lock here must come after that call; loading also happens outside the lock, so
// readers do not wait for it.
void cEMMCParam::PublishCaptureTables(const EMMCTriggerFlags &flags) const
{
    // The frame texts and user commands of the last set stay unless the
    // override file replaces them.
    auto tables = std::make_shared<EMMCCaptureTables>(*CaptureTables());
    tables->LoadCommandTables(m_block[kNoBootAckOffset] != 0);
    tables->SetTriggerFlags(flags);
    QMutexLocker lock(&m_captureMutex);
    m_capture = std::move(tables);
}

// Returns kConfigSize when a trigger is armed, -kConfigSize when none is, and 0 without filling
// the block on a null pointer or a failed build. A negative result still comes with a complete
// block.
qint32 cEMMCParam::BuildConfigBlock(quint32 selector, QByteArray *block) const
{
    if (!block)
        return 0;
    const Armed armed = ArmedTriggers();
    EMMCTriggerFlags flags;
    flags.commandArmed = armed.command;
    flags.dataArmed = armed.data;
    flags.crc7Armed = armed.crc7;
    flags.crc16Armed = armed.crc16;
    flags.endBitArmed = armed.endBit;
    flags.vccDropArmed = armed.vccDrop;
    flags.bootAckExpected = m_block[kNoBootAckOffset] == 0;
    flags.vccDetectOn = m_block[kVccDetectOnOffset] != 0;
    flags.vccChannel = VccChannel();
    if (armed.vccDrop) {
        flags.vccLow = VccLow();
        flags.vccHigh = VccHigh();
    }
    // The user commands of the option part come from this build's tables.
    PublishCaptureTables(flags);

    const QByteArray part = OptionPart();
    // Stays zero unless a command or data trigger is armed, so objects left in the settings do not
    // reach the capture.
    QByteArray objects(kObjectPartSize, '\0');
    if (armed.command || armed.data)
        std::memcpy(objects.data(), m_block + kTrigObjectsOffset, kObjectPartSize);
    quint8 channels[kChannelMapEntries];
    // In 3-pin mode entries outside the set are sent as 0: entry 2 keeps its channel, entry 5 does
    // not.
    for (int i = 0; i < kChannelMapEntries; ++i)
        channels[i] = !ThreePin() || InThreePinSet(i) ? quint8(Channel(i)) : 0;

    const bool monitor = selector == kMonitorSelector || selector == kMonitorSelector2;
    QByteArray out(kConfigSize, '\0');
    // An armed data trigger brings its own clause program, so the block is laid out here;
    // everything else, monitor runs included, goes through the builder.
    if (!monitor && armed.data) {
        auto *b = reinterpret_cast<quint8 *>(out.data());
        std::memset(b + kConfigChannelOffset, 0xFF, kConfigChannelBytes);
        for (int i = 0; i < kChannelMapEntries; ++i)
            b[kConfigChannelOffset + i] = MapTrigChannel(channels[i], true, SlotB());
        ClauseArea::PackClauseProgram(m_block + kDataTrigAreaOffset, b + kConfigProgramOffset, true);
        std::memcpy(b + kConfigPartOffset, part.constData(), kOptionPartSize);
        std::memcpy(b + kConfigObjectsOffset, objects.constData(), kObjectPartSize);
    } else {
        // The request points into channels, part and objects, so these must live until Build
        // returns.
        ProtocolTrigBlock::Request request;
        request.channels = channels;
        request.channelCount = kChannelMapEntries;
        request.protocolBytes = reinterpret_cast<const quint8 *>(part.constData());
        request.objects = reinterpret_cast<const quint8 *>(objects.constData());
        request.objectCount = selector == kMonitorSelector ? 0 : 1;
        request.highRate = SlotB();
        // Kind 16 whatever id the page selected the module by.
        ProtocolTrigBlockBuilder builder(kBaseId);
        if (builder.Build(nullptr, 0, &request, int(sizeof request)) < kConfigSize)
            return 0;
        out = builder.Buffer().left(kConfigSize);
    }
    *block = out;
    const bool anyArmed = armed.command || armed.data || armed.extra || armed.endBit || armed.crc7 ||
                          armed.crc16 || armed.vccDrop;
    return anyArmed ? kConfigSize : -kConfigSize;
}

bool cEMMCParam::OptionText(char *out) const
{
    return ChannelNameText(out, kOptionTextBytes);
}

bool cEMMCParam::ChannelNameText(char *out, int length) const
{
    if (!out || length < 2)
        return false;
    auto *buffer = reinterpret_cast<quint8 *>(out);
    bool written = true;
    if (!m_block[kSecondaryOnOffset]) {
        // With the secondary channels off only these two zero bytes are written, which is why less
        // than two bytes of room is refused above.
        buffer[0] = 0;
        buffer[1] = 0;
    } else {
        written = StorageConfigPart::WriteChannelNames(buffer, length, Field(kSecondaryKindOffset) == 0,
                                                       m_block + kNandChannelsOffset, m_block + kCustomProbeOffset);
    }
    HighRateFlag(buffer, SlotB());
    return written;
}

int cEMMCParam::WriteBusDescriptor(cProtocolModule *, void *destination, int length, char *name, int)
{
    if (name) {
        // The name buffer needs room for four bytes and is filled even when no descriptor is
        // written.
        std::memcpy(name, "MMC", 3);
        name[3] = 0;
    }
    if (!destination || length < kBusDescriptorSize || !m_block[kDescriptorsOnOffset])
        return 0;
    const bool nand = m_block[kSecondaryOnOffset] != 0 && Field(kSecondaryKindOffset) == 0;
    const int busCount = ThreePin() ? 1 : 2;
    const int room = length / kBusDescriptorSize;
    const int buses = std::min(room, busCount);
    // The NAND descriptor goes only after a full set of eMMC buses: outside 3-pin mode, room for 3
    // gives two buses and NAND, room for 2 gives two buses without it.
    const bool nandWritten = nand && room > busCount;
    auto *out = static_cast<quint8 *>(destination);
    for (int i = 0; i < buses + (nandWritten ? 1 : 0); ++i) {
        quint8 *d = out + i * kBusDescriptorSize;
        std::memset(d, 0, size_t(kBusDescriptorSize));
        // Presets the channel slots from byte 16 on to 0xFF and leaves the last two bytes zero;
        // slots not written below stay that way.
        std::memset(d + 16, 0xFF, size_t(kBusDescriptorSize - 18));
        if (i == buses) {
            StorageConfigPart::FillNandDescriptor(d, m_block + kNandChannelsOffset);
            continue;
        }
        d[0] = 1;
        Block::Write<quint32>(d, 5, Block::Read<quint32>(d, 5) | kDescriptorWord5);
        quint32 word9 = kDescriptorWord9;
        d[13] = 1;
        if (i == 0) {
            // The CMD bus: CLK and CMD, and DAT0 in 3-pin mode.
            const int lines = ThreePin() ? 3 : 2;
            Block::Write<quint16>(d, 14, kCmdBusCode);
            for (int n = 0; n < lines; ++n)
                Block::Write<quint16>(d, 16 + 2 * n, quint16(Channel(n)));
            Block::Write<quint16>(d, 272, quint16(lines));
        } else {
            // The DATA bus: every line of the map.
            const int width = BusWidthIndex();
            // Converts 16-byte units to 128-byte units: 512 bytes are 32 units, 32 / 8 = 4, and 4
            // << 15 is 0x20000. Fewer than 8 units give 0.
            Block::Write<quint32>(d, 1, quint32(Field(kBlockSizeOffset) / 8) << 15);
            if (width == 2 && Channel(DsEntry) != kNoChannel)
                word9 |= 1u << 17;
            if (Ddr())
                word9 |= 1u << 8;
            Block::Write<quint16>(d, 14, kDataBusCodes[width]);
            for (int n = 0; n < kChannelMapEntries; ++n)
                Block::Write<quint16>(d, 16 + 2 * n, quint16(Channel(n)));
            // The count is 11 at each width, the same as BusLinesOf gives for 8-bit DDR.
            Block::Write<quint16>(d, 272, 11);
        }
        Block::Write<quint32>(d, 9, word9);
    }
    // The low half counts the eMMC buses and bit 16 reports the NAND descriptor: two buses with it
    // give 0x10002.
    return buses | (nandWritten ? 0x10000 : 0);
}
