/*
 * Decodes SVID frames from sampled line levels and reports which of the block's eight events each
 * frame agrees with. Load reads the channels and events, then Feed takes one sample at a time,
 * finds rising clock edges and passes the latched bit to Take. Take hunts for a start pattern,
 * collects the frame's bits and leaves matches in a pending mask that the next Feed returns.
 * PacketTrigger reuses the same event reading for a stored configuration block, without any bus
 * decoding.
 */
#include "instrument/PaSVIDFramesMatcher.h"

#include "instrument/ClauseProgram.h"

namespace {
constexpr size_t kSvidChannels = 8; // SCLK, SDATA, ALERT, AUX
constexpr size_t kSvidErrors = 137;
constexpr uint8_t kSvidParityError = 1u << 1;
constexpr uint32_t kSvidStartPattern = 0x2; // 010
// Bit counts of a frame after its start pattern at which each field ends.
constexpr int kSvidAddressEnd = 4;
constexpr int kSvidCommandEnd = 9;
constexpr int kSvidMasterEnd = 17;
constexpr int kSvidParityEnd = 18;
// Bits 18 to 22, the end pattern and the turnaround, are counted but their values are not looked
// at.
constexpr int kSvidAckEnd = 25; // after the end pattern and the turnaround
constexpr int kSvidSlaveEnd = 33;
constexpr int kSvidFrameEnd = 34;

bool SvidLevel(uint64_t levels, int channel, bool absent)
{
    return channel < 0 ? absent : (levels >> channel) & 1u;
}

bool SvidEvenOnes(uint32_t value, bool parity)
{
    // Starting from the received parity bit counts it among the ones: 101 with parity 0 is even,
    // with parity 1 odd.
    bool odd = parity;
    for (; value; value >>= 1)
        odd = odd != bool(value & 1u);
    return !odd;
}
} // namespace

void PaSVIDEntry::Read(const uint8_t *e)
{
    ack = e[0] & 3;
    ackCare = (e[0] >> 2) & 3;
    alert = e[0] & 0x10;
    alertCare = e[0] & 0x20;
    aux = e[0] & 0x40;
    auxCare = e[0] & 0x80;
    address = e[1] & 0x0F;
    addressCare = e[1] >> 4;
    command = e[2] & 0x1F;
    commandNotEqual = e[2] & 0x80;
    commandCare = e[3] & 0x1F;
    masterNotEqual = e[3] & 0x80;
    master = e[4];
    masterCare = e[5];
    slave = e[6];
    slaveCare = e[7];
    // The latest cared field on the wire wins, so the tests run from the last field back. Cares on
    // command and master give 17; a care on ALERT or AUX alone gives 4, where those lines are
    // read.
    lastBit = slaveCare ? kSvidSlaveEnd
              : ackCare ? kSvidAckEnd
              : masterCare ? kSvidMasterEnd
              : commandCare ? kSvidCommandEnd
                            : kSvidAddressEnd;
}

bool PaSVIDEntry::Matches(const PaSVIDTransaction &t) const
{
    const auto agrees = [](uint32_t got, uint32_t want, uint32_t care, bool notEqual) {
        // Only cared bits can differ: 45 against 40 with care F0 is the same. Without a care
        // everything is the same, and "not equal" must then be ignored or the event could not
        // match at all.
        const bool same = ((got ^ want) & care) == 0;
        return care && notEqual ? !same : same;
    };
    if (!agrees(t.address, address, addressCare, false))
        return false;
    if (alertCare && t.alert != alert)
        return false;
    if (auxCare && t.aux != aux)
        return false;
    if (t.bits >= kSvidCommandEnd && !agrees(t.command, command, commandCare, commandNotEqual))
        return false;
    if (t.bits >= kSvidMasterEnd && !agrees(t.master, master, masterCare, masterNotEqual))
        return false;
    if (t.bits >= kSvidAckEnd && !agrees(t.ack, ack, ackCare, false))
        return false;
    if (t.bits >= kSvidSlaveEnd && !agrees(t.slave, slave, slaveCare, false))
        return false;
    return true;
}

bool PaSVIDEvents::PacketTrigger(const std::vector<uint8_t> *block, PaSVIDEntry *entry)
{
    // The size is settled before the fixed offsets are read; on false the entry stays untouched.
    if (!block || block->size() != 216)
        return false;
    if (!ClauseProgram::Unpack(block->data() + ClauseProgram::kOffset).TriggersAtOnceOn(0))
        return false;
    entry->Read(block->data() + kOffset);
    return true;
}

bool PaSVIDFramesMatcher::Load(const std::vector<uint8_t> &block)
{
    if (!StartLoad(block))
        return false;
    int *const channels[] = {&sclk, &sdata, &alert, &aux};
    const char *const names[] = {"SCLK", "SDATA", "ALERT", "AUX"};
    for (size_t k = 0; k < 4; ++k) {
        *channels[k] = BlockChannel(block[kSvidChannels + k], context.highRate);
        // ALERT and AUX may go unnamed: the events then read them idle.
        if ((k < 2 || *channels[k] >= 0) && RefuseUnreadable(*channels[k], names[k]))
            return false;
    }
    parityTrigger = block[kSvidErrors] & kSvidParityError;
    // Eight events of 8 bytes from 152 end exactly at byte 216, the block's size.
    for (size_t i = 0; i < 8; ++i)
        events[i].Read(block.data() + PaSVIDEvents::kOffset + PaSVIDEvents::kSize * i);
    return true;
}

uint32_t PaSVIDFramesMatcher::Field(int first, int count) const
{
    uint32_t value = 0;
    for (int b = 0; b < count; ++b)
        value = value << 1 | (bits[size_t(first + b)] ? 1u : 0u);
    return value;
}

void PaSVIDFramesMatcher::Take(bool bit, uint64_t levels)
{
    if (!inFrame) {
        // A sliding window of the last three bits; a start may complete on any clock edge.
        shift = (shift << 1 | (bit ? 1u : 0u)) & 7u;
        if (shift == kSvidStartPattern) {
            inFrame = true;
            bits.clear();
        }
        return;
    }
    bits.push_back(bit);
    const int n = int(bits.size());
    // Both lines are sampled once here and held, so later changes within the frame do not affect
    // its events.
    if (n == kSvidAddressEnd) {
        alertLevel = SvidLevel(levels, alert, true);
        auxLevel = SvidLevel(levels, aux, false);
    }
    // Events are judged from the address's last bit on.
    if (n >= kSvidAddressEnd) {
        PaSVIDTransaction t;
        t.bits = n;
        t.address = uint8_t(Field(0, 4));
        t.alert = alertLevel;
        t.aux = auxLevel;
        if (n >= kSvidCommandEnd)
            t.command = uint8_t(Field(4, 5));
        if (n >= kSvidMasterEnd)
            t.master = uint8_t(Field(9, 8));
        if (n >= kSvidAckEnd)
            t.ack = uint8_t(Field(23, 2));
        if (n >= kSvidSlaveEnd)
            t.slave = uint8_t(Field(25, 8));
        for (int i = 0; i < 8; ++i) {
            // The bit count equals LastBit once per frame, so an event is judged once. Event 2
            // sets mask value 4.
            if (events[i].LastBit() == n && events[i].Matches(t))
                pending |= 1u << i;
        }
    }
    if (n == kSvidParityEnd && !SvidEvenOnes(Field(0, 17), bit))
        parityFound = true;
    if (n == kSvidFrameEnd) {
        // Ten bits from 23 are the acknowledge and slave payload together, the span this parity
        // covers.
        if (!SvidEvenOnes(Field(23, 10), bit))
            parityFound = true;
        // Clearing the window keeps the ended frame's bits from forming part of the next start
        // pattern.
        inFrame = false;
        shift = 0;
    }
}

uint32_t PaSVIDFramesMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    (void)sample;
    // Taken before this sample is decoded, so a match found at sample n is returned at n + 1; the
    // parity report is likewise made before Take runs.
    const uint32_t holding = pending;
    pending = 0;
    *simpleTrigger = ReportSimple(parityTrigger && parityFound);
    if (*simpleTrigger)
        simpleCause = "parity error";
    const bool clock = SvidLevel(levels, sclk, false);
    // The first sample has no predecessor, so a clock already high there is not taken for a rising
    // edge.
    if (!primed) {
        primed = true;
        lastClock = clock;
        return holding;
    }
    if (clock && !lastClock)
        Take(SvidLevel(levels, sdata, false), levels);
    lastClock = clock;
    return holding;
}
