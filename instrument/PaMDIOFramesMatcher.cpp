/*
 * Decodes a trigger block into channels, options and eight events, then follows the bus sample by
 * sample. Feed finds the latch edge and passes the MDIO level to Take, which hunts for a preamble
 * or shifts a frame bit into `word`. Judge runs at the bit counts where a field is complete and
 * sets event bits in `holding`. That mask is cleared on each sample, while a condition recorded by
 * Condition stays found. The matcher class checks the channels and picks their two levels out of
 * the 64-bit sample.
 */
#include "instrument/PaMDIOFramesMatcher.h"

namespace {

constexpr size_t kMdioMdcByte = 8;
constexpr size_t kMdioDataByte = 9;
constexpr size_t kMdioOptionByte = 137;
constexpr size_t kMdioPreambleByte = 138;
constexpr size_t kMdioEvents = 140;
constexpr size_t kMdioEventSize = 9;
constexpr int kMdioFrameBits = 32;
// Bits read when a field is complete.
constexpr int kMdioAfterOp = 4;
constexpr int kMdioAfterPhy = 9;
constexpr int kMdioAfterReg = 14;
constexpr int kMdioAfterTa = 16;

// Bit positions, not masks: Feed and Condition shift 1 by them to test the options byte.
enum MdioOptionBit : uint8_t
{
    kMdioTaError = 0,
    kMdioFalling = 3,
    kMdioStop = 5,
    kMdioStart = 6,
};

// The bits read when the event's last compared field is complete.
int MdioLastField(const PaMDIOBusReader::Event &e)
{
    // Tested from the last field back, so an event comparing both addresses waits for bit 14 and
    // has both judged there. A negated address counts as compared even with an empty care mask.
    if (e.dataCare)
        return kMdioFrameBits;
    if (e.regCare || e.regNegate)
        return kMdioAfterReg;
    if (e.phyCare || e.phyNegate)
        return kMdioAfterPhy;
    return kMdioAfterOp;
}

bool MdioAddressHolds(uint32_t address, uint8_t value, uint8_t care, bool negate)
{
    // An empty care mask agrees with every address, so it holds plainly and fails when negated.
    // With value 10h and care 1Fh, address 11h differs in a cared bit: false, or true when
    // negated.
    return (((address ^ value) & care) == 0) != negate;
}

} // namespace

bool PaMDIOBusReader::Load(const std::vector<uint8_t> &block, bool highRate, std::string *why)
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "the MDIO trigger block " + reason;
        return false;
    };
    if (block.size() != kMdioEvents + 8 * kMdioEventSize)
        return refuse("has " + std::to_string(block.size()) + " bytes, not 212");
    if (block[kMdioMdcByte] == 0xFF)
        return refuse("names no MDC channel (byte 8 is 255)");
    if (block[kMdioDataByte] == 0xFF)
        return refuse("names no MDIO channel (byte 9 is 255)");
    mdc = BlockChannel(block[kMdioMdcByte], highRate);
    mdio = BlockChannel(block[kMdioDataByte], highRate);
    options = block[kMdioOptionByte];
    // Stored less 1, so 1Fh means 32 ones and the range is 1 to 128.
    preamble = (block[kMdioPreambleByte] & 0x7F) + 1;
    for (size_t i = 0; i < 8; ++i) {
        const uint8_t *e = &block[kMdioEvents + kMdioEventSize * i];
        Event &event = events[i];
        event.opBits = e[0] & 0x0F;
        event.st = (e[0] >> 4) & 1u;
        event.compareSt = e[0] & 0x20;
        event.phy = e[1] & 0x1F;
        event.phyNegate = e[1] & 0x80;
        event.phyCare = e[2] & 0x1F;
        event.reg = e[3] & 0x1F;
        event.regNegate = e[3] & 0x80;
        event.regCare = e[4] & 0x1F;
        event.data = uint16_t(e[5] << 8 | e[6]);
        event.dataCare = uint16_t(e[7] << 8 | e[8]);
    }
    return true;
}

uint32_t PaMDIOBusReader::Feed(bool mdcLevel, bool mdioLevel)
{
    holding = 0;
    const bool falling = options & (1u << kMdioFalling);
    // The first sample has no predecessor and gives no edge; without `started`, an MDC that begins
    // high would look like a rising edge.
    const bool edge = started && (falling ? lastMdc && !mdcLevel : !lastMdc && mdcLevel);
    started = true;
    lastMdc = mdcLevel;
    if (edge)
        Take(mdioLevel);
    return holding;
}

void PaMDIOBusReader::Condition(uint8_t bit, const char *why)
{
    // The first chosen condition wins: later ones cannot replace its cause.
    if (simpleFound || !(options & (1u << bit)))
        return;
    simpleFound = true;
    simpleCause = why;
}

void PaMDIOBusReader::Take(bool bit)
{
    if (!inFrame) {
        if (bit) {
            ++ones;
            return;
        }
        // A longer run of 1s also qualifies. A 0 after too few restarts the count; a 0 that
        // qualifies falls through and becomes bit 1 of the frame. Bits inside a frame do not count
        // towards the next preamble.
        const bool frame = ones >= preamble;
        ones = 0;
        if (!frame)
            return;
        inFrame = true;
        bitsRead = 0;
        word = 0;
        Condition(kMdioStart, "start of frame");
    }
    word = word << 1 | (bit ? 1u : 0u);
    ++bitsRead;
    if (bitsRead == kMdioAfterTa && bit)
        Condition(kMdioTaError, "TA error");
    Judge(bitsRead);
    if (bitsRead == kMdioFrameBits) {
        Condition(kMdioStop, "stop of frame");
        inFrame = false;
    }
}

void PaMDIOBusReader::Judge(int n)
{
    if (n != kMdioAfterOp && n != kMdioAfterPhy && n != kMdioAfterReg && n != kMdioFrameBits)
        return;
    // The fields read so far, right-aligned in `word` by the bits read.
    const auto field = [&](int end, int width) { return (word >> (n - end)) & ((1u << width) - 1u); };
    // Example: at n = 14, field(9, 5) shifts `word` right by 5 and masks with 1Fh, leaving the PHY
    // address. A frame's first bit is 0, so ST is 0 or 1 and the event's single ST bit can be
    // compared with it.
    const uint32_t st = field(2, 2);
    const uint32_t op = field(4, 2);
    for (int i = 0; i < 8; ++i) {
        const Event &e = events[i];
        // Each event is judged at one bit count per frame, which is why it holds for a single
        // sample.
        if (MdioLastField(e) != n)
            continue;
        if (e.opBits && !(e.opBits & (1u << op)))
            continue;
        if (e.compareSt && st != e.st)
            continue;
        if (n >= kMdioAfterPhy && !MdioAddressHolds(field(kMdioAfterPhy, 5), e.phy, e.phyCare, e.phyNegate))
            continue;
        if (n >= kMdioAfterReg && !MdioAddressHolds(field(kMdioAfterReg, 5), e.reg, e.regCare, e.regNegate))
            continue;
        if (n == kMdioFrameBits && ((field(kMdioFrameBits, 16) ^ e.data) & e.dataCare))
            continue;
        holding |= 1u << i;
    }
}

bool PaMDIOFramesMatcher::Load(const std::vector<uint8_t> &block)
{
    if (!StartLoad(block))
        return false;
    if (!reader.Load(block, context.highRate, &misfit))
        return false;
    // Feed shifts a 64-bit word by these numbers, so a channel outside the range must be refused
    // before sampling starts.
    for (int channel : {reader.Mdc(), reader.Mdio()}) {
        if (channel < 0 || channel >= kReadableChannels)
            return Refuse("names channel " + std::to_string(channel) + ", beyond the traffic's 0-63");
    }
    return true;
}

uint32_t PaMDIOFramesMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    (void)sample;
    const uint32_t holding = reader.Feed((levels >> reader.Mdc()) & 1u, (levels >> reader.Mdio()) & 1u);
    *simpleTrigger = ReportSimple(reader.SimpleFound());
    return holding;
}
