/*
 * Keeps the settings of up to four eSPI buses in one flat byte block and turns them into two
 * forms: the device configuration block and the bus descriptors. The accessors work on m_block
 * directly, so a loaded block takes effect without a second copy to keep in step. LoadBlock
 * repairs values out of range before the two builders read them. BuildConfigBlock gathers the
 * channels and the output of ProtocolBytes and leaves the layout to m_configBuilder, whose buffer
 * keeps the result. Each further bus has its own CS# and Alert#, but shares the clock and data
 * lines of the first.
 */
#include "protocol/espi/core/cESPIParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/espi/core/ESPITiming.h"
#include "protocol/core/SerialLineConfigBlock.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <algorithm>
#include <cstring>

using namespace ESPILayout;
namespace Block = ProtocolConfigBlock;

namespace {
// The protocol bytes lie from here in the device block.
constexpr int kESPIBodyOffset = ProtocolTrigBlock::kBodyOffset;
static_assert(kESPIBodyOffset == kConfigTimingAOffset, "the protocol bytes begin with timing byte A");

const char *const kESPIBusNames[kBusCount] = {"eSPI", "eSPI-2nd", "eSPI-3rd", "eSPI-4th"};

// The default channel of map entry k: k below entry 7, k - 1 above it; the
// unused entry 7 stays 0.
int ESPIDefaultChannel(int entry)
{
    if (entry < UnusedEntry)
        return entry;
    // With the gap at entry 7 closed, entry 6 gets channel 6, entry 8 channel 7 and entry 17
    // channel 16.
    return entry == UnusedEntry ? 0 : entry - 1;
}

// Where bus 1-3's CS# and Alert# entries lie in the map.
int ESPIFurtherEntry(int bus, int which)
{
    // Three entries per further bus, in the order CS#, Alert#, Reset: bus 1 has offsets 0-2 from
    // FurtherBusEntry, bus 3 has 6-8. Bus 0 has named entries of its own and must not be passed
    // here.
    return FurtherBusEntry + 3 * (bus - 1) + which;
}
} // namespace

// The base gets the address of m_block before that member is initialised. The zeroing of m_block
// follows the base constructor, so the defaults can be written only in the body.
cESPIParam::cESPIParam() : cProtocolParam(m_block, kParamSize)
{
    SetDefaults();
}

void cESPIParam::SetDefaults()
{
    ResetHeader(true);
    SetThreshold(kDefaultThreshold);
    m_block[kLayoutVersionOffset] = kLayoutVersion;
    SetSampleRate(kDefaultSampleRate);
    m_block[kWaveformOffset] = 1;
    Block::Write<quint16>(m_block, kWord30Offset, 4095);
    for (int entry = 0; entry < kChannelMapEntries; ++entry)
        SetChannel(entry, ESPIDefaultChannel(entry));
    SetIoMode(0);
    SetAlertMode(0);
    SetTshsl(kDefaultTshsl);
    // Written to the whole byte instead of through SetTclqv, which would keep the automatic timing
    // bit: the defaults must switch that bit off too.
    m_block[kTclqvOffset] = quint8(kDefaultTclqv);
    SetBusOptions(0);
    SetTriggerEnables(0);
    // Clears everything from the trigger selections to the end of the block, so a default for a
    // field in that range has to be set after this line.
    std::memset(m_block + kTrigSelectionsOffset, 0, size_t(kParamSize - kTrigSelectionsOffset));
}

// The order matters: fields past the end of a short block are filled first, then the values are
// checked, so the checks see a complete block.
bool cESPIParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        SetDefaults();
        return true;
    }
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    // An older, smaller block holds none of the fields past its end: they
    // take the defaults, not zeros (every signal on channel 0).
    TakeDefaultsPastStoredEnd(cESPIParam());
    // No capture runs without a rate (an older header loads without one).
    if (GetSampleRate() == 0)
        SetSampleRate(kDefaultSampleRate);
    // One entry per map cell, 4 bytes apart, each with its range and the channel it falls back to,
    // so one bad channel does not cost the user the rest of the map.
    FieldLimits limits[kChannelMapEntries];
    for (int entry = 0; entry < kChannelMapEntries; ++entry)
        limits[entry] = {kChannelMapOffset + 4 * entry, 0, kMaxChannel, ESPIDefaultChannel(entry)};
    RepairFields(limits, kChannelMapEntries);
    if (IoMode() > 2)
        SetIoMode(0);
    if (AlertMode() > 1)
        SetAlertMode(0);
    if (Tshsl() > kMaxTiming)
        SetTshsl(kDefaultTshsl);
    // SetTclqv leaves the automatic timing bit alone, so a repaired delay does not change the
    // stored timing mode.
    if (Tclqv() > kMaxTiming)
        SetTclqv(kDefaultTclqv);
    return true;
}

int cESPIParam::Channel(int entry) const
{
    if (entry < 0 || entry >= kChannelMapEntries)
        return -1;
    return Field(kChannelMapOffset + 4 * entry);
}

void cESPIParam::SetChannel(int entry, int channel)
{
    if (entry >= 0 && entry < kChannelMapEntries)
        SetField(kChannelMapOffset + 4 * entry, channel);
}

quint64 cESPIParam::ChannelsInUse() const
{
    quint64 mask = 0;
    for (int bus = 0; bus < kBusCount; ++bus) {
        if (!BusEnabled(bus))
            continue;
        if (bus == 0) {
            for (int entry = CsEntry; entry <= AlertEntry; ++entry)
                mask |= Block::ChannelMask({Channel(entry)});
        } else {
            // Only CS# and Alert# are added, since the clock and data lines are those of the first
            // bus, which is on in every setup.
            mask |=
                Block::ChannelMask({Channel(ESPIFurtherEntry(bus, 0)), Channel(ESPIFurtherEntry(bus, 1))});
        }
        // A reset line counts only while its bus is enabled and monitored; for a disabled bus the
        // loop has moved on before this test.
        if (BusOptions() & (1u << (kResetMonitorShift + bus)))
            mask |= Block::ChannelMask({Channel(bus == 0 ? int(ResetEntry) : ESPIFurtherEntry(bus, 2))});
    }
    return mask;
}

// SetChannel and SetBusOptions do not refresh the header's mask, so call this after the last
// change to the map or the bus options.
void cESPIParam::StoreChannelsInUse()
{
    Block::Write<quint64>(m_block, kChannelsInUseOffset, ChannelsInUse());
    Block::Write<quint32>(m_block, kClearedOnOk1Offset, 0);
    Block::Write<quint32>(m_block, kClearedOnOk2Offset, 0);
}

// The delay shares its byte with the automatic timing bit, which is kept. A delay too large for
// the mask loses its high bits and is not clamped.
void cESPIParam::SetTclqv(int ns)
{
    quint8 &b = m_block[kTclqvOffset];
    b = quint8((b & kAutoTimingBit) | (ns & kTclqvMask));
}

// The delay in the same byte survives, so switching automatic timing off again brings back the
// value set before.
void cESPIParam::SetAutoTiming(bool on)
{
    quint8 &b = m_block[kTclqvOffset];
    b = quint8(on ? (b | kAutoTimingBit) : (b & ~kAutoTimingBit));
}

quint16 cESPIParam::BusOptions() const
{
    return Block::Read<quint16>(m_block, kBusOptionsOffset);
}

void cESPIParam::SetBusOptions(quint16 options)
{
    Block::Write<quint16>(m_block, kBusOptionsOffset, options);
}

// Bit n of the options enables bus n. Bit 0 is not consulted, and a bus number out of range reads
// as disabled.
bool cESPIParam::BusEnabled(int bus) const
{
    if (bus == 0)
        return true;
    return bus > 0 && bus < kBusCount && (BusOptions() & (1u << bus)) != 0;
}

quint16 cESPIParam::TriggerEnables() const
{
    return Block::Read<quint16>(m_block, kTriggerEnablesOffset);
}

void cESPIParam::SetTriggerEnables(quint16 enables)
{
    Block::Write<quint16>(m_block, kTriggerEnablesOffset, enables);
}

int cESPIParam::Threshold() const
{
    return Block::Read<qint16>(m_block, kThreshold1Offset);
}

// Both threshold cells get the same value; Threshold reads back just the first, so they must not
// be set apart.
void cESPIParam::SetThreshold(int millivolts)
{
    Block::Write<qint16>(m_block, kThreshold1Offset, qint16(millivolts));
    Block::Write<qint16>(m_block, kThreshold2Offset, qint16(millivolts));
}

quint64 cESPIParam::TimingRate() const
{
    return ClauseArea::CounterRate(GetSampleRate());
}

// Each index is the field's offset in the device block less the start of the protocol bytes, so p
// points at the first of them and not at the block.
void cESPIParam::ProtocolBytes(quint8 *p) const
{
    std::memset(p, 0, kConfigProtocolBytes);
    const quint64 rate = TimingRate();
    const quint16 enables = TriggerEnables();
    const quint16 bus = BusOptions();
    if (AutoTiming()) {
        p[kConfigTimingAOffset - kESPIBodyOffset] = ESPITiming::TimeByte(rate, kAutoDelayAPs);
        p[kConfigTimingCOffset - kESPIBodyOffset] = ESPITiming::TimeByte(rate, kAutoDelayCPs);
        p[kConfigTimingBOffset - kESPIBodyOffset] = ESPITiming::AutoTimingByte(rate);
    } else {
        // The delay goes from nanoseconds to picoseconds, 9 ns becoming 9000, and the same byte
        // serves A and C. Automatic timing uses a fixed delay for each instead.
        const quint8 t = ESPITiming::TimeByte(rate, qint64(Tclqv()) * 1000);
        p[kConfigTimingAOffset - kESPIBodyOffset] = t;
        p[kConfigTimingCOffset - kESPIBodyOffset] = t;
        p[kConfigTimingBOffset - kESPIBodyOffset] = 255;
    }
    // Bit 0 is the packet trigger, bit 4 is set in every case, bit 5 is the Alert mode and bits
    // 6-7 the I/O mode. Packet trigger on, Alert mode 1 and I/O mode 2 give 0xB1.
    p[kConfigModeOffset - kESPIBodyOffset] = quint8(((enables & PacketTrigger) ? 0x01 : 0) | 0x10 |
                                                    ((AlertMode() & 1) << 5) | ((IoMode() & 3) << 6));
    p[kConfigErrorTriggerOffset - kESPIBodyOffset] =
        quint8(((enables & FormatLengthTrigger) ? 0x20 : 0) | ((enables & OpcodeTrigger) ? 0x10 : 0) |
               ((enables & ResponseTrigger) ? 0x08 : 0) | ((enables & StatusTrigger) ? 0x04 : 0) |
               ((enables & CrcTrigger) ? 0x01 : 0));
    // The high nibble holds the enabled buses with the first forced on, the low nibble the
    // monitored resets. Bus 2 enabled and reset monitored on bus 0 give 0x51.
    p[kConfigBusOffset - kESPIBodyOffset] =
        quint8((((bus | 1) & 0x0F) << 4) | ((bus >> kResetMonitorShift) & 0x0F));
}

qint32 cESPIParam::BuildConfigBlock(quint32 selector, QByteArray *block) const
{
    quint8 channels[kConfigChannelCount];
    // The device block takes the clock first and CS# second; from Io0Entry on, a channel keeps its
    // index in the map.
    channels[0] = quint8(Channel(SckEntry));
    channels[1] = quint8(Channel(CsEntry));
    for (int entry = Io0Entry; entry < kChannelMapEntries; ++entry)
        channels[entry] = entry == UnusedEntry ? 0 : quint8(Channel(entry));
    quint8 protocol[kConfigProtocolBytes];
    ProtocolBytes(protocol);

    // The request holds pointers to the local arrays and into m_block, so these must stay alive
    // and unchanged until Build returns.
    ProtocolTrigBlock::Request request;
    request.channels = channels;
    request.channelCount = kConfigChannelCount;
    request.protocolBytes = protocol;
    const bool monitor = selector == kMonitorSelector;
    request.objects = monitor ? nullptr : m_block + kTrigObjectOffset;
    request.objectCount = monitor ? 0 : 1;
    request.highRate = HighRate();
    if (m_configBuilder.Build(nullptr, 0, &request, int(sizeof request)) != kConfigSize)
        return 0;
    if (block)
        *block = m_configBuilder.Buffer();
    // The sign only tells whether a trigger is enabled; the block has been built and handed over
    // either way.
    return (TriggerEnables() & kTriggerEnableMask) ? kConfigSize : -kConfigSize;
}

// Writes just the cells that carry a value, so the caller must have zeroed the descriptor.
void cESPIParam::FillDescriptorOf(int bus, quint8 *d) const
{
    d[0] = 1;
    Block::Write<quint32>(d, 1, quint32((((AlertMode() & 1) << 2 | (IoMode() & 3)) << 4) | 1));
    // tSHSL fills bits 16-23 and tCLQV bits 24-30: 50 ns and 10 ns give 0x0A320000. The automatic
    // timing bit is not passed on.
    Block::Write<quint32>(d, 5, quint32(Tshsl() & 0xFF) << 16 | quint32(Tclqv() & 0x7F) << 24);
    Block::Write<quint32>(d, 9, kDescriptorLanes);
    d[13] = 1;
    Block::Write<quint16>(d, 14, 1);
    const int cs = bus == 0 ? int(CsEntry) : ESPIFurtherEntry(bus, 0);
    const int alert = bus == 0 ? int(AlertEntry) : ESPIFurtherEntry(bus, 1);
    const int cells[] = {cs, SckEntry, Io0Entry, Io1Entry, Io2Entry, Io3Entry, alert, UnusedEntry};
    for (int i = 0; i < 8; ++i)
        Block::Write<quint16>(d, 16 + 2 * i, quint16(Channel(cells[i])));
    Block::Write<quint16>(d, 272, 7);
}

void cESPIParam::FillBusDescriptor(quint8 *descriptor, char *name) const
{
    FillDescriptorOf(0, descriptor);
    SerialLineConfigBlock::CopyBusName(name, kDescriptorLabel);
}

int cESPIParam::WriteBusDescriptors(void *destination, int length, QStringList *names,
                                    QStringList *labels) const
{
    int buses[kBusCount];
    int count = 0;
    for (int bus = 0; bus < kBusCount; ++bus) {
        if (BusEnabled(bus))
            buses[count++] = bus;
    }
    // Checked before the first write, so a short buffer leaves the destination and both lists
    // untouched. With 274 bytes each, 600 bytes hold two descriptors; three enabled buses return
    // 0.
    if (!destination || length / kDescriptorSize < count)
        return 0;
    auto *out = static_cast<quint8 *>(destination);
    for (int i = 0; i < count; ++i) {
        quint8 *d = out + i * kDescriptorSize;
        std::memset(d, 0, kDescriptorSize);
        FillDescriptorOf(buses[i], d);
        if (names)
            names->append(QLatin1String(kESPIBusNames[buses[i]]));
        if (labels)
            labels->append(QLatin1String(kDescriptorLabel));
    }
    return count;
}

int cESPIParam::WriteBusDescriptor(cProtocolModule *, void *destination, int length, char *name, int)
{
    // The name is filled whatever the buffer, as the framework's does.
    if (name) {
        // Clears four bytes before the copy, so the caller's name cell must have at least that
        // many.
        std::memset(name, 0, 4);
        SerialLineConfigBlock::CopyBusName(name, kTrigDescriptorName);
    }
    return WriteBusDescriptors(destination, length, nullptr, nullptr);
}
