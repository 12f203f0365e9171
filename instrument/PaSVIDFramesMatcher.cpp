#include "instrument/PaSVIDFramesMatcher.h"

namespace {
constexpr size_t kSvidChannels = 8; // SCLK, SDATA, ALERT, AUX
constexpr size_t kSvidErrors = 137;
constexpr uint8_t kSvidParityError = 1u << 1;
constexpr size_t kSvidEvents = 152;
constexpr size_t kSvidEventSize = 8;
constexpr uint32_t kSvidStartPattern = 0x2; // 010
// Bit counts of a frame after its start pattern at which each field ends.
constexpr int kSvidAddressEnd = 4;
constexpr int kSvidCommandEnd = 9;
constexpr int kSvidMasterEnd = 17;
constexpr int kSvidParityEnd = 18;
constexpr int kSvidAckEnd = 25; // after the end pattern and the turnaround
constexpr int kSvidSlaveEnd = 33;
constexpr int kSvidFrameEnd = 34;

bool SvidLevel(uint64_t levels, int channel, bool absent)
{
    return channel < 0 ? absent : (levels >> channel) & 1u;
}

bool SvidEvenOnes(uint32_t value, bool parity)
{
    bool odd = parity;
    for (; value; value >>= 1)
        odd = odd != bool(value & 1u);
    return !odd;
}
} // namespace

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
    for (int i = 0; i < 8; ++i) {
        const uint8_t *e = block.data() + kSvidEvents + kSvidEventSize * size_t(i);
        Event &ev = events[i];
        ev.ack = e[0] & 3;
        ev.ackCare = (e[0] >> 2) & 3;
        ev.alert = e[0] & 0x10;
        ev.alertCare = e[0] & 0x20;
        ev.aux = e[0] & 0x40;
        ev.auxCare = e[0] & 0x80;
        ev.address = e[1] & 0x0F;
        ev.addressCare = e[1] >> 4;
        ev.command = e[2] & 0x1F;
        ev.commandNotEqual = e[2] & 0x80;
        ev.commandCare = e[3] & 0x1F;
        ev.masterNotEqual = e[3] & 0x80;
        ev.master = e[4];
        ev.masterCare = e[5];
        ev.slave = e[6];
        ev.slaveCare = e[7];
        ev.lastBit = ev.slaveCare ? kSvidSlaveEnd
                     : ev.ackCare ? kSvidAckEnd
                     : ev.masterCare ? kSvidMasterEnd
                     : ev.commandCare ? kSvidCommandEnd
                                      : kSvidAddressEnd;
    }
    return true;
}

uint32_t PaSVIDFramesMatcher::Field(int first, int count) const
{
    uint32_t value = 0;
    for (int b = 0; b < count; ++b)
        value = value << 1 | (bits[size_t(first + b)] ? 1u : 0u);
    return value;
}

bool PaSVIDFramesMatcher::Agrees(const Event &e) const
{
    const auto agrees = [](uint32_t got, uint32_t want, uint32_t care, bool notEqual) {
        const bool same = ((got ^ want) & care) == 0;
        return care && notEqual ? !same : same;
    };
    const int n = int(bits.size());
    if (!agrees(Field(0, 4), e.address, e.addressCare, false))
        return false;
    if (e.alertCare && alertLevel != e.alert)
        return false;
    if (e.auxCare && auxLevel != e.aux)
        return false;
    if (n >= kSvidCommandEnd && !agrees(Field(4, 5), e.command, e.commandCare, e.commandNotEqual))
        return false;
    if (n >= kSvidMasterEnd && !agrees(Field(9, 8), e.master, e.masterCare, e.masterNotEqual))
        return false;
    if (n >= kSvidAckEnd && !agrees(Field(23, 2), e.ack, e.ackCare, false))
        return false;
    if (n >= kSvidSlaveEnd && !agrees(Field(25, 8), e.slave, e.slaveCare, false))
        return false;
    return true;
}

void PaSVIDFramesMatcher::Take(bool bit, uint64_t levels)
{
    if (!inFrame) {
        shift = (shift << 1 | (bit ? 1u : 0u)) & 7u;
        if (shift == kSvidStartPattern) {
            inFrame = true;
            bits.clear();
        }
        return;
    }
    bits.push_back(bit);
    const int n = int(bits.size());
    if (n == kSvidAddressEnd) {
        alertLevel = SvidLevel(levels, alert, true);
        auxLevel = SvidLevel(levels, aux, false);
    }
    for (int i = 0; i < 8; ++i) {
        if (events[i].lastBit == n && Agrees(events[i]))
            pending |= 1u << i;
    }
    if (n == kSvidParityEnd && !SvidEvenOnes(Field(0, 17), bit))
        parityFound = true;
    if (n == kSvidFrameEnd) {
        if (!SvidEvenOnes(Field(23, 10), bit))
            parityFound = true;
        inFrame = false;
        shift = 0;
    }
}

uint32_t PaSVIDFramesMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    (void)sample;
    const uint32_t holding = pending;
    pending = 0;
    *simpleTrigger = ReportSimple(parityTrigger && parityFound);
    if (*simpleTrigger)
        simpleCause = "parity error";
    const bool clock = SvidLevel(levels, sclk, false);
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
