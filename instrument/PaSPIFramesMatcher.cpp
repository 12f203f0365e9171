/*
 * Decodes an SPI trigger block into eight pattern events and the bus settings, then follows the
 * bus sample by sample and reports which events hold. Load must come before Feed, and Feed needs
 * samples in rising order because it measures gaps and delayed reads by sample number. Feed finds
 * frame limits and latching edges; Push adds the bits taken there to a stream and tests that
 * stream's events. Matches collect in pending and are handed out by the next Feed, one sample
 * late.
 */
#include "instrument/PaSPIFramesMatcher.h"

namespace {
constexpr size_t kSpiChannelBytes = 8; // clock, chip select, MOSI, MISO
constexpr size_t kSpiOptions = 137;
constexpr size_t kSpiDelay = 138;
constexpr size_t kSpiGuard = 139;
constexpr size_t kSpiWordSize = 142;
constexpr size_t kSpiEntries = 144;
constexpr size_t kSpiEntrySize = 35;
constexpr uint8_t kSpiNoChipSelect = 1u << 5;
constexpr uint8_t kSpiFalling = 1u << 6;
constexpr uint8_t kSpiChipSelectHigh = 1u << 7;
constexpr uint8_t kSpiFixed = 1u << 3;
constexpr uint8_t kSpiDual = 1u << 4;
constexpr uint8_t kSpiDelayed = 1u << 5;
constexpr uint64_t kSpiDelayStepPs = 25000;
constexpr int kSpiReadableChannels = 64;
constexpr int kSpiStreamBits = 128;

bool SpiBit(const uint8_t *stream, int k)
{
    return (stream[k / 8] >> (k % 8)) & 1u;
}

bool SpiLevel(uint64_t levels, int channel)
{
    return channel >= 0 && ((levels >> channel) & 1u);
}
} // namespace

bool PaSPIFramesMatcher::Load(const std::vector<uint8_t> &block)
{
    if (!StartLoad(block))
        return false;
    const uint8_t options = block[kSpiOptions];
    noChipSelect = options & kSpiNoChipSelect;
    fallingEdge = options & kSpiFalling;
    chipSelectHigh = options & kSpiChipSelectHigh;
    wordSize = block[kSpiWordSize] & 0x3F;
    if (wordSize < 1 || wordSize > 32)
        return Refuse("has word size " + std::to_string(wordSize) + ", not 1-32");
    // The guard time is an 18-bit count of nanoseconds, rounded down to samples: 1000 ns at 100
    // MHz gives 100.
    const uint64_t guardNs =
        uint64_t(block[kSpiGuard + 2] & 3u) << 16 | block[kSpiGuard] | uint64_t(block[kSpiGuard + 1]) << 8;
    guardSamples = guardNs * context.sampleRate / 1000000000ull;
    if (noChipSelect && guardSamples == 0)
        return Refuse("has no chip select and a frame guard time under one sample");
    // Picoseconds keep the product whole until the one division, which rounds down: 3 steps at 100
    // MHz are 7.5 samples and become 7.
    delaySamples =
        uint64_t(block[kSpiDelay] & 0x0F) * kSpiDelayStepPs * context.sampleRate / 1000000000000ull;

    bool needMosi = false;
    bool needMiso = false;
    for (int i = 0; i < 8; ++i) {
        const uint8_t *e = block.data() + kSpiEntries + kSpiEntrySize * size_t(i);
        Event &ev = events[i];
        const bool dual = e[0] & kSpiDual;
        const bool delayedRead = e[0] & kSpiDelayed;
        ev.stream = dual          ? (delayedRead ? DualDelayedStream : DualStream)
                    : delayedRead ? MisoStream
                                  : MosiStream;
        ev.fixed = e[0] & kSpiFixed;
        ev.end = (e[1] | e[2] << 8) & 0x0FFF;
        std::copy(e + 3, e + 19, ev.value);
        std::copy(e + 19, e + 35, ev.care);
        ev.length = 0;
        // The highest care bit sets how many bits are compared. With no care bit the length stays
        // 0 and the event requires no data channel.
        for (int k = kSpiStreamBits - 1; k >= 0; --k) {
            if (SpiBit(ev.care, k)) {
                ev.length = k + 1;
                break;
            }
        }
        if (ev.length > 0) {
            needMosi = needMosi || ev.stream != MisoStream;
            needMiso = needMiso || ev.stream != MosiStream;
        }
    }
    const bool high = context.highRate;
    clock = BlockChannel(block[kSpiChannelBytes], high);
    chipSelect = noChipSelect ? -1 : BlockChannel(block[kSpiChannelBytes + 1], high);
    mosi = BlockChannel(block[kSpiChannelBytes + 2], high);
    miso = BlockChannel(block[kSpiChannelBytes + 3], high);
    const auto unreadable = [&](int channel, bool needed, const char *name) {
        return needed && RefuseUnreadable(channel, name);
    };
    if (unreadable(clock, true, "clock") || unreadable(chipSelect, !noChipSelect, "chip-select") ||
        unreadable(mosi, needMosi, "MOSI") || unreadable(miso, needMiso, "MISO"))
        return false;
    // SpiLevel shifts a 64-bit word, so a data channel beyond it becomes -1, which reads as low.
    if (mosi >= kSpiReadableChannels)
        mosi = -1;
    if (miso >= kSpiReadableChannels)
        miso = -1;
    return true;
}

uint32_t PaSPIFramesMatcher::Holding(uint64_t levels) const
{
    (void)levels;
    return holdingNow;
}

void PaSPIFramesMatcher::StartFrame()
{
    EndFrame();
    inFrame = true;
}

void PaSPIFramesMatcher::EndFrame()
{
    inFrame = false;
    for (std::vector<uint8_t> &stream : streams)
        stream.clear();
    // Delayed reads not yet due are dropped with the frame, so they cannot add bits to the next
    // one.
    delayed.clear();
}

bool PaSPIFramesMatcher::Matches(const Event &e, const std::vector<uint8_t> &bits) const
{
    const int length = int(bits.size());
    // A fixed event is tested at one length: end 15 means when 16 bits are in. Otherwise word
    // boundaries count stream bits, so a dual stream with word size 8 reaches one every four
    // clocks.
    if (e.fixed ? length != e.end + 1 : length % wordSize != 0)
        return false;
    // Keeps the index below from going negative when fewer bits have arrived than the pattern
    // compares.
    if (length < e.length)
        return false;
    for (int j = 0; j < e.length; ++j) {
        // Pattern bit 0 meets the newest bit and higher bits go back in time: with 12 bits taken,
        // j = 3 reads bits[8].
        if (SpiBit(e.care, j) && bool(bits[size_t(length - 1 - j)]) != SpiBit(e.value, j))
            return false;
    }
    return true;
}

void PaSPIFramesMatcher::Push(Stream stream, bool bit)
{
    std::vector<uint8_t> &bits = streams[stream];
    bits.push_back(bit ? 1 : 0);
    for (int i = 0; i < 8; ++i) {
        if (events[i].stream == stream && Matches(events[i], bits))
            pending |= 1u << i;
    }
}

uint32_t PaSPIFramesMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    *simpleTrigger = false;
    holdingNow = pending;
    pending = 0;
    const bool clockNow = SpiLevel(levels, clock);
    const bool active = !noChipSelect && SpiLevel(levels, chipSelect) == chipSelectHigh;
    if (!primed) {
        // Nothing before the armed sample: no edge at it, and a frame
        // already under way is not seen.
        primed = true;
        lastClock = clockNow;
        lastActive = active;
        lastEdge = sample;
        return holdingNow;
    }
    if (!noChipSelect) {
        // The chip select is handled before the clock: an edge on the sample that activates it
        // belongs to the frame, one on the sample that releases it does not.
        if (active && !lastActive)
            StartFrame();
        else if (!active && lastActive)
            EndFrame();
        lastActive = active;
    }
    // The delay is constant, so the front read is due first. MISO is taken at its level now, MOSI
    // as stored at the edge.
    while (inFrame && !delayed.empty() && delayed.front().at <= sample) {
        const bool misoBit = SpiLevel(levels, miso);
        Push(MisoStream, misoBit);
        Push(DualDelayedStream, misoBit);
        Push(DualDelayedStream, delayed.front().mosi);
        delayed.pop_front();
    }
    if (clockNow != lastClock) {
        // Starting the frame before the latch test lets its first edge deliver a bit.
        if (noChipSelect && !inFrame && sample - lastEdge >= guardSamples)
            StartFrame();
        const bool latch = fallingEdge ? (lastClock && !clockNow) : (!lastClock && clockNow);
        if (latch && inFrame) {
            const bool mosiBit = SpiLevel(levels, mosi);
            const bool misoBit = SpiLevel(levels, miso);
            Push(MosiStream, mosiBit);
            // MISO goes in first, so the clock's MOSI bit lands on the lower pattern bit of the
            // pair.
            Push(DualStream, misoBit);
            Push(DualStream, mosiBit);
            if (delaySamples == 0) {
                Push(MisoStream, misoBit);
                Push(DualDelayedStream, misoBit);
                Push(DualDelayedStream, mosiBit);
            } else {
                delayed.push_back({sample + delaySamples, mosiBit});
            }
        }
        lastClock = clockNow;
        lastEdge = sample;
    } else if (noChipSelect && inFrame && sample - lastEdge >= guardSamples) {
        EndFrame();
    }
    return holdingNow;
}
