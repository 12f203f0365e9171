/*
 * Decodes an SVI2 trigger block into eight events and then judges the packets of the sampled bus
 * against them. Load has to succeed before Feed, as it sets the channels, the events and the
 * packet length of each Reader. Feed looks for rising SVC edges and hands the data levels to the
 * Readers; when one closes a packet with even parity, the packet is split into fields and
 * compared. The matches wait in `pending` for the next call.
 */
#include "instrument/PaSVI2FramesMatcher.h"

namespace {
constexpr size_t kSvi2Channels = 8; // SVC, SVD, SVT, AUX
constexpr size_t kSvi2Mode = 137;
constexpr uint8_t kSvi2SvtUsed = 1u << 1;
constexpr size_t kSvi2Errors = 138;
constexpr size_t kSvi2Events = 140;
constexpr size_t kSvi2EventSize = 18;
constexpr uint32_t kSvi2StartPattern = 0x2; // 010
constexpr int kSvi2SvdBits = 19;
constexpr int kSvi2SvtBits = 21;

// A channel below 0 reads low, so an unnamed AUX compares as level 0.
bool Svi2Level(uint64_t levels, int channel)
{
    return channel >= 0 && ((levels >> channel) & 1u);
}

uint16_t Svi2Word(const uint8_t *at)
{
    return uint16_t(at[0] | at[1] << 8);
}

// Swaps the two bits: a field of 1 becomes code 2 (greater) and 2 becomes code 1 (not equal),
// while 0 and 3 stay as they are.
int Svi2Code(uint8_t field)
{
    return (field & 1) << 1 | (field >> 1 & 1);
}
} // namespace

// Outside a packet the last three bits are kept in `shift`; inside one the bits go to `got` alone,
// so a 010 among the fields cannot begin another packet. `got` holds the fields and the parity bit
// without the start pattern, and stays readable until the next start pattern clears it.
bool PaSVI2FramesMatcher::Reader::Take(bool bit)
{
    if (!inPacket) {
        shift = (shift << 1 | (bit ? 1u : 0u)) & 7u;
        if (shift == kSvi2StartPattern) {
            inPacket = true;
            got.clear();
        }
        return false;
    }
    got.push_back(bit);
    if (int(got.size()) < bits)
        return false;
    inPacket = false;
    shift = 0;
    return true;
}

uint32_t PaSVI2FramesMatcher::Reader::Field(int first, int count) const
{
    uint32_t value = 0;
    for (int b = 0; b < count; ++b)
        value = value << 1 | (got[size_t(first + b)] ? 1u : 0u);
    return value;
}

bool PaSVI2FramesMatcher::Reader::EvenOnes() const
{
    bool odd = false;
    for (bool bit : got)
        odd = odd != bit;
    return !odd;
}

bool PaSVI2FramesMatcher::Load(const std::vector<uint8_t> &block)
{
    if (!StartLoad(block))
        return false;
    svtUsed = block[kSvi2Mode] & kSvi2SvtUsed;
    svdErrorTrigger = block[kSvi2Errors] & 1u;
    svtErrorTrigger = svtUsed && (block[kSvi2Errors] & 2u);
    int *const channels[] = {&svc, &svd, &svt, &aux};
    const char *const names[] = {"SVC", "SVD", "SVT", "AUX"};
    for (size_t k = 0; k < 4; ++k) {
        *channels[k] = BlockChannel(block[kSvi2Channels + k], context.highRate);
        // SVT is needed only when used; AUX may go unnamed (read low).
        const bool needed = k < 2 || (k == 2 && svtUsed) || *channels[k] >= 0;
        // A channel that is named is checked even where the block could do without it.
        if (needed && RefuseUnreadable(*channels[k], names[k]))
            return false;
    }
    for (int i = 0; i < 8; ++i) {
        const uint8_t *e = block.data() + kSvi2Events + kSvi2EventSize * size_t(i);
        Event &ev = events[i];
        ev.vidOperator = Svi2Code(e[0] & 3);
        ev.notSvd = e[0] & 0x04;
        ev.aux = e[0] & 0x40;
        ev.auxCare = e[0] & 0x80;
        ev.svd = Svi2Word(e + 1) & 0x3FF;
        ev.svdCare = Svi2Word(e + 3) & 0x3FF;
        ev.vid = e[5];
        ev.vidCare = e[6];
        ev.telemetry2Operator = Svi2Code(e[7] & 3);
        ev.telemetry1Operator = Svi2Code((e[7] >> 2) & 3);
        ev.notSvt = e[7] & 0x10;
        ev.svtBits = e[8] & 3;
        ev.svtBitsCare = e[9] & 3;
        ev.telemetry1 = Svi2Word(e + 10) & 0x1FF;
        ev.telemetry1Care = Svi2Word(e + 12) & 0x1FF;
        ev.telemetry2 = Svi2Word(e + 14) & 0x1FF;
        ev.telemetry2Care = Svi2Word(e + 16) & 0x1FF;
        // Settles which packet kind closes the event. Without SVT used it is false, so an event
        // with SVT cares is judged on its SVD part at SVD packets.
        ev.onSvt = svtUsed && (ev.svtBitsCare || ev.telemetry1Care || ev.telemetry2Care);
    }
    svdReader.bits = kSvi2SvdBits;
    svtReader.bits = kSvi2SvtBits;
    return true;
}

PaSVI2FramesMatcher::SvdPacket PaSVI2FramesMatcher::ReadSvd(const Reader &r)
{
    // VDD, VDDNB, PSI0_L, VID, PSI1_L, TFN, load line, offset.
    SvdPacket p;
    p.vid = uint8_t(r.Field(3, 8));
    // Moves the fields around the VID into the event's bit order: the first three bits to 9-7, the
    // last seven to 6-0. With vdd=1, psi1=1, ll=3 and off=2 that is 200 | 4E = 24E hex.
    p.fields = uint16_t(r.Field(0, 3) << 7 | r.Field(11, 7));
    return p;
}

PaSVI2FramesMatcher::SvtPacket PaSVI2FramesMatcher::ReadSvt(const Reader &r)
{
    SvtPacket p;
    p.bits = uint8_t(r.Field(0, 2));
    p.telemetry1 = uint16_t(r.Field(2, 9));
    p.telemetry2 = uint16_t(r.Field(11, 9));
    return p;
}

// The values are compared whole: a care mask that is not zero switches the comparison on, but does
// not mask bits out.
bool PaSVI2FramesMatcher::Compare(uint32_t got, uint32_t want, int code)
{
    switch (code) {
    case 1:
        return got != want;
    case 2:
        return got > want;
    case 3:
        return got <= want;
    default:
        return got == want;
    }
}

// A part without care agrees before NOT is looked at, so NOT has no effect on it. Where there is a
// care but no packet yet, the answer is false, with NOT too.
bool PaSVI2FramesMatcher::SvdAgrees(const Event &e, const SvdPacket *packet) const
{
    const bool cares = e.svdCare || e.vidCare;
    if (!cares)
        return true;
    if (!packet)
        return false;
    const bool same = ((packet->fields ^ e.svd) & e.svdCare) == 0 &&
                      (!e.vidCare || Compare(packet->vid, e.vid, e.vidOperator));
    return e.notSvd ? !same : same;
}

// Needs no test for a part without care, since Feed calls it for `onSvt` events, which have at
// least one SVT care.
bool PaSVI2FramesMatcher::SvtAgrees(const Event &e, const SvtPacket &p) const
{
    const bool same = ((p.bits ^ e.svtBits) & e.svtBitsCare) == 0 &&
                      (!e.telemetry1Care || Compare(p.telemetry1, e.telemetry1, e.telemetry1Operator)) &&
                      (!e.telemetry2Care || Compare(p.telemetry2, e.telemetry2, e.telemetry2Operator));
    return e.notSvt ? !same : same;
}

uint32_t PaSVI2FramesMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    (void)sample;
    // What an edge at sample n finds is returned by the call for sample n + 1, and `pending` is
    // emptied so that it holds for that one sample. A packet error found below likewise reaches
    // ReportSimple in the next call.
    const uint32_t holding = pending;
    pending = 0;
    *simpleTrigger = ReportSimple(errorFound);
    const bool clock = Svi2Level(levels, svc);
    // The first sample just gives the clock level to compare with; otherwise SVC resting high
    // would count as a rising edge.
    if (!primed) {
        primed = true;
        lastClock = clock;
        return holding;
    }
    const bool rising = clock && !lastClock;
    lastClock = clock;
    if (!rising)
        return holding;
    const bool auxLevel = Svi2Level(levels, aux);
    if (svdReader.Take(Svi2Level(levels, svd))) {
        if (!svdReader.EvenOnes()) {
            // The first cause is kept; a later error does not replace it.
            if (svdErrorTrigger && simpleCause.empty()) {
                simpleCause = "SVD packet error";
                errorFound = true;
            }
        } else {
            // A packet with bad parity does not get here, so `lastSvd` keeps the last good one for
            // the SVT events.
            lastSvd = ReadSvd(svdReader);
            haveSvd = true;
            for (int i = 0; i < 8; ++i) {
                const Event &e = events[i];
                if (!e.onSvt && (!e.auxCare || auxLevel == e.aux) && SvdAgrees(e, &lastSvd))
                    pending |= 1u << i;
            }
        }
    }
    // Read after SVD on purpose of order: where both packets close at the same edge, the SVT
    // events are judged on the SVD packet just taken.
    if (svtUsed && svtReader.Take(Svi2Level(levels, svt))) {
        if (!svtReader.EvenOnes()) {
            if (svtErrorTrigger && simpleCause.empty()) {
                simpleCause = "SVT packet error";
                errorFound = true;
            }
        } else {
            const SvtPacket packet = ReadSvt(svtReader);
            for (int i = 0; i < 8; ++i) {
                const Event &e = events[i];
                if (e.onSvt && (!e.auxCare || auxLevel == e.aux) && SvtAgrees(e, packet) &&
                    SvdAgrees(e, haveSvd ? &lastSvd : nullptr))
                    pending |= 1u << i;
            }
        }
    }
    return holding;
}
