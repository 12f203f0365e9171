/*
 * Holds the SVID settings in one parameter block and turns them into what the decoder, the device
 * and the bus descriptor need. Setters write single fields; the channel masks, the packed
 * specifications and the VCC measuring bit are derived values, refreshed only by their own Store
 * methods, which therefore have to run after the last change to their sources. DecoderOptions and
 * FillBusDescriptor read the packed specifications as stored, while BuildConfigBlock works from
 * the channels, triggers and VCC limits directly. Loading repairs out-of-range fields against the
 * same defaults that SetDefaults writes.
 */
#include "protocol/svid/core/cSVIDParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/SerialLineConfigBlock.h"
#include "storage/core/VoltageCheck.h"
#include "trigger/core/BitPattern.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <cstring>

using namespace SVIDLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// The device block's 15 protocol bytes.
enum SVIDProtocolByte
{
    SVIDErrorTriggers = 0, // bit 1 parity, bit 0 stop
    SVIDVcc1Codes = 1,     // low code, high code, control word (u16 each)
    SVIDVcc2Codes = 7,
};
constexpr quint8 kSVIDParityBit = 0x02;
constexpr quint8 kSVIDStopBit = 0x01;
// The masks the device block applies to the trigger entry's bytes.
constexpr quint8 kSVIDEntryMasks[cSVIDParam::kTrigEntrySize] = {0x3F, 0xFF, 0x9F, 0x9F,
                                                                0xFF, 0xFF, 0xFF, 0xFF};
// The entry's command value (byte 2) and mask (byte 3), five bits each.
constexpr int kSVIDEntryCommandValue = 2;
// PacketTriggerText reads a set mask bit as "this command bit must equal the value" and a clear
// one as "either".
constexpr int kSVIDEntryCommandMask = 3;
constexpr int kSVIDCommandBits = 5;

// Indexed by signal: clock, data, alert. SetDefaults and the repair in LoadBlock share it, so a
// repaired channel equals a fresh one.
constexpr int kSVIDDefaultChannels[cSVIDParam::kSignalCount] = {0, 1, 2};
const int kSVIDChannelOffsets[cSVIDParam::kSignalCount] = {
    cSVIDParam::kSClkChannelOffset, cSVIDParam::kSDataChannelOffset, cSVIDParam::kAlertChannelOffset};
const int kSVIDVccLowOffsets[2] = {cSVIDParam::kVcc1LowOffset, cSVIDParam::kVcc2LowOffset};
const int kSVIDVccHighOffsets[2] = {cSVIDParam::kVcc1HighOffset, cSVIDParam::kVcc2HighOffset};
const quint64 kSVIDSampleRates[cSVIDParam::kSampleRateCount] = {200000000ull, 250000000ull, 500000000ull};

// The descriptor's fields.
constexpr quint32 kSVIDDescriptorOrder = 0x76543210u;
constexpr quint32 kSVIDDescriptorHighTag = 0x98u;
constexpr quint16 kSVIDDescriptorOptions = 0x1001u;
constexpr quint16 kSVIDDescriptorMultiple = 0x2000u;
constexpr quint16 kSVIDDescriptorSignals = 3;
} // namespace

// VCC1 comes first, then VCC2. The two channels have different ranges, so limits valid for one may
// be out of range for the other.
const cSVIDParam::VccScale cSVIDParam::kVccScales[2] = {{270, 360, 0, 500}, {170, 195, 150, 250}};

cSVIDParam::cSVIDParam() : cProtocolParam(m_block, kParamSize)
{
    // The defaults are written in the body because m_block is initialised only after the base
    // constructor has taken its address.
    SetDefaults();
}

void cSVIDParam::SetDefaults()
{
    ResetHeader(true);
    SetThreshold(kDefaultThreshold);
    SetSampleRate(kDefaultSampleRate);
    m_block[kWaveformOffset] = 1;
    for (int group = 0; group < kGroupCount; ++group)
        SetGroupThreshold(group, kDefaultThreshold);
    // This clears everything from the protocol part to the end of the block, so the channels and
    // VCC limits, whose defaults are not all zero, have to be set after it.
    std::memset(m_block + Block::ProtocolPartOffset, 0, size_t(kParamSize - Block::ProtocolPartOffset));
    for (int signal = 0; signal < kSignalCount; ++signal)
        SetChannel(signal, kSVIDDefaultChannels[signal]);
    for (int channel = 0; channel < 2; ++channel)
        SetVccRange(channel, kVccScales[channel].defaultLow, kVccScales[channel].defaultHigh);
}

bool cSVIDParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        SetDefaults();
        return true;
    }
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    // An older, smaller block holds none of the fields past its end: they
    // take the defaults, not zeros (every signal on channel 0, empty VCC
    // windows).
    TakeDefaultsPastStoredEnd(cSVIDParam());
    if (GetSampleRate() == 0)
        SetSampleRate(kDefaultSampleRate);
    // Each entry gives an offset, the lowest and highest value and the fallback. The code below
    // fills 26 of the 28 slots and passes that count on; a further field needs room here.
    FieldLimits limits[kSignalCount + 5 + 4 + kAddressCount];
    int n = 0;
    for (int signal = 0; signal < kSignalCount; ++signal)
        limits[n++] = {kSVIDChannelOffsets[signal], 0, kMaxChannel, kSVIDDefaultChannels[signal]};
    limits[n++] = {kSpecOffset, 0, kSettingSpecCount - 1, 0};
    limits[n++] = {kSlowSlewOffset, 0, kSlowSlewCount - 1, 0};
    limits[n++] = {kSampleRateChoiceOffset, 0, kSampleRateCount - 1, 0};
    for (int channel = 0; channel < 2; ++channel) {
        const VccScale &scale = kVccScales[channel];
        limits[n++] = {kSVIDVccLowOffsets[channel], scale.minimum, scale.maximum, scale.defaultLow};
        limits[n++] = {kSVIDVccHighOffsets[channel], scale.minimum, scale.maximum, scale.defaultHigh};
    }
    for (int address = 0; address < kAddressCount; ++address)
        limits[n++] = {kMultipleSpecsOffset + 4 * address, 0, kMultipleSpecCount - 1, 0};
    RepairFields(limits, n);
    // The fast list depends on the (repaired) specification entry.
    const FieldLimits fast = {kFastSlewOffset, 0, FastSlewChoiceCount(Spec()) - 1, 0};
    // Choice 8 is in range for most specifications but not for kSpecVR126, whose list ends at 7;
    // this is why the limit cannot join the table above.
    RepairFields(&fast, 1);
    return true;
}

int cSVIDParam::Channel(int signal) const
{
    if (signal < 0 || signal >= kSignalCount)
        return -1;
    return Field(kSVIDChannelOffsets[signal]);
}

void cSVIDParam::SetChannel(int signal, int channel)
{
    if (signal >= 0 && signal < kSignalCount)
        SetField(kSVIDChannelOffsets[signal], channel);
}

// SetChannel changes only the signal's own field, so this has to follow the last channel change
// for the mask to agree with it.
void cSVIDParam::StoreChannelMask()
{
    Block::Write<quint64>(
        m_block, kChannelMaskOffset,
        Block::ChannelMask({Channel(SClkSignal), Channel(SDataSignal), Channel(AlertSignal)}));
    Block::Write<quint64>(m_block, kSecondMaskOffset, 0);
}

int cSVIDParam::Threshold() const
{
    return Block::Read<qint16>(m_block, kThreshold1Offset);
}

// Both threshold words are written together, since Threshold reads back only the first. The value
// is narrowed to 16 signed bits.
void cSVIDParam::SetThreshold(int millivolts)
{
    Block::Write<qint16>(m_block, kThreshold1Offset, qint16(millivolts));
    Block::Write<qint16>(m_block, kThreshold2Offset, qint16(millivolts));
}

int cSVIDParam::GroupThreshold(int group) const
{
    if (group < 0 || group >= kGroupCount)
        return 0;
    return int(Block::Read<quint32>(m_block, kGroupThresholdsOffset + 4 * group));
}

// Group thresholds are separate 32-bit fields; SetThreshold does not touch them, so a caller
// changing the level everywhere sets both kinds.
void cSVIDParam::SetGroupThreshold(int group, int millivolts)
{
    if (group >= 0 && group < kGroupCount)
        Block::Write<quint32>(m_block, kGroupThresholdsOffset + 4 * group, quint32(millivolts));
}

quint64 cSVIDParam::SampleRateOfChoice(int choice)
{
    if (choice < 0 || choice >= kSampleRateCount)
        return 0;
    return kSVIDSampleRates[choice];
}

void cSVIDParam::SetSampleRateChoice(int choice)
{
    if (choice < 0 || choice >= kSampleRateCount)
        return;
    // The list index and the actual rate are stored side by side and have to change together:
    // choice 2 stores 500 MHz. An unknown choice leaves both as they were.
    SetField(kSampleRateChoiceOffset, choice);
    SetSampleRate(kSVIDSampleRates[choice]);
}

int cSVIDParam::FastSlewChoiceCount(int spec)
{
    return spec == kSpecVR126 ? 8 : 9;
}

int cSVIDParam::FastSlewRate(int spec, int choice)
{
    if (choice < 0 || choice >= FastSlewChoiceCount(spec))
        return 0;
    // The result is in tenths of a mV/us. For kSpecVR126 choices 0 to 7 give 120 to 960, that is
    // 12 to 96 mV/us; otherwise choices 0 to 8 give 100 to 300, in steps of 2.5 mV/us.
    return spec == kSpecVR126 ? (choice + 1) * 120 : (choice + 4) * 25;
}

QString cSVIDParam::FastSlewText(int spec, int choice)
{
    // The 'g' format drops trailing zeros, so 125 becomes "12.5" and 100 becomes "10".
    return QString::number(FastSlewRate(spec, choice) / 10.0, 'g', 4);
}

int cSVIDParam::MultipleSpec(int address) const
{
    if (address < 0 || address >= kAddressCount)
        return 0;
    return Field(kMultipleSpecsOffset + 4 * address);
}

void cSVIDParam::SetMultipleSpec(int address, int spec)
{
    if (address >= 0 && address < kAddressCount)
        SetField(kMultipleSpecsOffset + 4 * address, spec);
}

quint32 cSVIDParam::PackedSpecs(int word) const
{
    if (word < 0 || word > 1)
        return 0;
    return Block::Read<quint32>(m_block, kPackedSpecsOffset + 4 * word);
}

quint32 cSVIDParam::PackSpecs(const int *indices)
{
    quint32 word = 0;
    // Eight indices of three bits fill the low 24 bits, and running downwards puts index 0 in the
    // lowest three. Values are not masked, so each must be 0-7 or it spills into its neighbour's
    // bits.
    for (int i = 7; i >= 0; --i)
        word = (word << 3) | quint32(indices[i]);
    return word;
}

void cSVIDParam::StoreSpecs()
{
    int indices[kAddressCount] = {};
    if (MultipleVr()) {
        for (int address = 0; address < kAddressCount; ++address)
            indices[address] = MultipleSpec(address);
    } else {
        // With a single VR only addresses 0 and 1 take the chosen specification and the rest stay
        // at index 0: specification 3 gives 1Bh in the first word and 0 in the second.
        indices[0] = indices[1] = Spec();
    }
    Block::Write<quint32>(m_block, kPackedSpecsOffset, PackSpecs(indices));
    Block::Write<quint32>(m_block, kPackedSpecsOffset + 4, PackSpecs(indices + 8));
}

quint32 cSVIDParam::Triggers() const
{
    // Each trigger has its own byte in the block, and a non-zero byte sets its bit here.
    // SetTriggers does the reverse and also clears the bytes of triggers missing from the set.
    quint32 t = 0;
    if (m_block[kParityTrigOffset])
        t |= ParityTrigger;
    if (m_block[kStopTrigOffset])
        t |= StopTrigger;
    if (m_block[kVcc1DropTrigOffset])
        t |= Vcc1DropTrigger;
    if (m_block[kVcc2DropTrigOffset])
        t |= Vcc2DropTrigger;
    if (m_block[kPacketTrigOffset])
        t |= PacketTrigger;
    return t;
}

void cSVIDParam::SetTriggers(quint32 t)
{
    m_block[kParityTrigOffset] = (t & ParityTrigger) ? 1 : 0;
    m_block[kStopTrigOffset] = (t & StopTrigger) ? 1 : 0;
    m_block[kVcc1DropTrigOffset] = (t & Vcc1DropTrigger) ? 1 : 0;
    m_block[kVcc2DropTrigOffset] = (t & Vcc2DropTrigger) ? 1 : 0;
    m_block[kPacketTrigOffset] = (t & PacketTrigger) ? 1 : 0;
}

bool cSVIDParam::VccDetect(int channel) const
{
    if (channel < 0 || channel > 1)
        return false;
    // The two detect flags are adjacent bytes, so the channel number serves as the offset and must
    // be 0 or 1.
    return m_block[kVcc1DetectOffset + channel] != 0;
}

void cSVIDParam::SetVccDetect(int channel, bool on)
{
    if (channel >= 0 && channel <= 1)
        m_block[kVcc1DetectOffset + channel] = on ? 1 : 0;
}

void cSVIDParam::StoreVccMeasurement()
{
    quint8 &options = m_block[kOptionsOffset];
    // Bit 1 is set while either channel is detected, and the other option bits are kept: 05h
    // becomes 07h and returns to 05h. SetVccDetect does not update it.
    options = quint8((VccDetect(0) || VccDetect(1)) ? (options | 2) : (options & ~2));
}

int cSVIDParam::VccLow(int channel) const
{
    return channel >= 0 && channel <= 1 ? Field(kSVIDVccLowOffsets[channel]) : 0;
}

int cSVIDParam::VccHigh(int channel) const
{
    return channel >= 0 && channel <= 1 ? Field(kSVIDVccHighOffsets[channel]) : 0;
}

void cSVIDParam::SetVccRange(int channel, int low, int high)
{
    if (channel < 0 || channel > 1)
        return;
    SetField(kSVIDVccLowOffsets[channel], low);
    SetField(kSVIDVccHighOffsets[channel], high);
}

// The entry is stored unmasked, and a null entry leaves the old one in place. The device's masks
// are applied only on the copy made by DeviceTrigEntry.
void cSVIDParam::SetTrigEntry(const quint8 *entry)
{
    if (entry)
        std::memcpy(m_block + kTrigEntryOffset, entry, kTrigEntrySize);
}

QString cSVIDParam::PacketTriggerText() const
{
    const quint8 mask = TrigEntry()[kSVIDEntryCommandMask] & 0x1F;
    if (mask == 0)
        return QStringLiteral("CMD:Any");
    const quint8 value = TrigEntry()[kSVIDEntryCommandValue];
    BitPattern pattern = BitPattern::Make(kSVIDCommandBits);
    for (int i = 0; i < kSVIDCommandBits; ++i) {
        const int bit = kSVIDCommandBits - 1 - i;
        // Characters run from the highest bit down. Mask 1Ch with value 04h gives "001XX": the two
        // unmasked low bits show as X whatever the value holds.
        pattern.bits[i] = (mask & (1u << bit)) == 0 ? 'X' : ((value >> bit) & 1) ? '1' : '0';
    }
    return QStringLiteral("CMD:") + QString::fromLatin1(FormatBitPattern(pattern, 16));
}

SVIDDecoderOptions cSVIDParam::DecoderOptions() const
{
    SVIDDecoderOptions options;
    // These are the words last written by StoreSpecs, not a fresh packing, so a changed
    // specification reaches the decoder's table only after that call.
    options.packedSpecs[0] = PackedSpecs(0);
    options.packedSpecs[1] = PackedSpecs(1);
    options.multipleVr = MultipleVr();
    options.singleSpec = Spec();
    options.fastSlewChoice = FastSlewChoice();
    options.slowSlewChoice = SlowSlewChoice();
    options.vccDetect[0] = VccDetect(0);
    options.vccDetect[1] = VccDetect(1);
    return options;
}

void cSVIDParam::DeviceTrigEntry(quint8 *out) const
{
    for (int i = 0; i < kTrigEntrySize; ++i)
        out[i] = TrigEntry()[i] & kSVIDEntryMasks[i];
}

void cSVIDParam::ProtocolBytes(quint8 *p) const
{
    // Byte 0 and two six-byte code groups use bytes 0 to 12; clearing first leaves the last two at
    // zero. The caller provides kConfigProtocolBytes bytes.
    std::memset(p, 0, kConfigProtocolBytes);
    const quint32 triggers = Triggers();
    p[SVIDErrorTriggers] = quint8(((triggers & ParityTrigger) ? kSVIDParityBit : 0) |
                                  ((triggers & StopTrigger) ? kSVIDStopBit : 0));
    const int codeOffsets[2] = {SVIDVcc1Codes, SVIDVcc2Codes};
    const quint32 drops[2] = {Vcc1DropTrigger, Vcc2DropTrigger};
    for (int channel = 0; channel < 2; ++channel) {
        quint16 high = 0;
        quint16 low = 0;
        quint32 control = 0;
        // The high limit goes first: disabled, the high code reads FFFFh and
        // the low code 0.
        BuildVoltageCheckCodes(high, low, control, quint16(VccHigh(channel)), quint16(VccLow(channel)),
                               (triggers & drops[channel]) != 0);
        quint8 *codes = p + codeOffsets[channel];
        // The codes are stored low first, the reverse of the order in which they are passed to the
        // builder above.
        Block::Write<quint16>(codes, 0, low);
        Block::Write<quint16>(codes, 2, high);
        Block::Write<quint16>(codes, 4, quint16(control));
    }
}

qint32 cSVIDParam::BuildConfigBlock(quint32 selector, QByteArray *block) const
{
    // The signals take the first three slots; the fourth carries no signal and holds FFh.
    quint8 channels[4] = {quint8(Channel(SClkSignal)), quint8(Channel(SDataSignal)),
                          quint8(Channel(AlertSignal)), 0xFF};
    quint8 protocol[kConfigProtocolBytes];
    ProtocolBytes(protocol);
    quint8 entry[kTrigEntrySize];
    DeviceTrigEntry(entry);
    const quint32 triggers = Triggers();
    int objectCount = 0;
    // The monitor selector gets the trigger entry only when the packet trigger is on, other
    // selectors for any trigger. With the parity trigger alone, the monitor block has no object
    // and the others have one.
    if (triggers != 0)
        objectCount = (selector != kMonitorSelector || (triggers & PacketTrigger)) ? 1 : 0;
    ProtocolTrigBlock::Request request;
    // The request points at the local arrays, which therefore have to outlive the Build call.
    request.channels = channels;
    request.channelCount = 4;
    request.protocolBytes = protocol;
    request.objects = objectCount ? entry : nullptr;
    request.objectCount = objectCount;
    request.highRate = HighRate();
    // A build of any other size counts as failure: the result is 0 and the caller's block is not
    // touched.
    if (m_configBuilder.Build(nullptr, 0, &request, int(sizeof request)) != kConfigSize)
        return 0;
    if (block)
        *block = m_configBuilder.Buffer();
    // The sign tells the caller whether a trigger is set: a negative size still comes with a
    // complete block.
    return triggers != 0 ? kConfigSize : -kConfigSize;
}

// Writes only the listed offsets and leaves the other bytes as the caller had them. The buffer has
// to reach at least byte 273, the end of the signal count.
void cSVIDParam::FillBusDescriptor(quint8 *d, char *name) const
{
    d[0] = 1;
    // The 24 packed bits move up by eight, leaving the low byte zero here and free for the tag in
    // the second word.
    Block::Write<quint32>(d, 1, PackedSpecs(0) << 8);
    Block::Write<quint32>(d, 5, kSVIDDescriptorOrder);
    Block::Write<quint32>(d, 9, (PackedSpecs(1) << 8) | kSVIDDescriptorHighTag);
    d[13] = 1;
    // The slow slew choice sits in bits 2 and 3: choice 2 with several VRs gives 1001h | 8 | 2000h
    // = 3009h.
    Block::Write<quint16>(d, 14,
                          quint16(kSVIDDescriptorOptions | ((SlowSlewChoice() & 3) << 2) |
                                  (MultipleVr() ? kSVIDDescriptorMultiple : 0)));
    for (int signal = 0; signal < kSignalCount; ++signal)
        Block::Write<quint16>(d, 16 + 2 * signal, quint16(Channel(signal)));
    Block::Write<quint16>(d, 272, kSVIDDescriptorSignals);
    SerialLineConfigBlock::CopyBusName(name, kTrigDescriptorName);
}
