/*
 * Turns the levels of two channels into a stream of typed results. SampleWalker fetches rows
 * through the host's callback and passes on only those that differ from the last; Run() reduces
 * each to the steps of SCLK and SDAT and feeds them to one switch over WalkState. Bits are read at
 * falling SCLK edges, while SDAT edges mark where a sequence begins. P carries the position at
 * which the current element started and n its bit count, so each state has to leave both ready for
 * the next. A command frame selects a table row, whose items steer kFrames until their closing 0
 * leads back to kIdle.
 */
#include "plugins/spmi/core/SpmiBusWalk.h"

#include "plugins/spmi/core/SpmiCommandTable.h"
#include "plugins/spmi/core/SpmiSettings.h"

#include <cstring>

namespace {

// Serves the walk with the rows at which any analyzer channel changes.
class SampleWalker
{
public:
    SampleWalker(LaGetSampleFn getSample, int64_t start, int64_t end) : m_get(getSample), m_end(end)
    {
        std::memset(m_row, 0, sizeof m_row);
        if (start > end)
            return;
        // The callback fills the row at a position and returns the next position to ask for, or -1
        // when there is none. With -1 already here the walker is not valid and Run() reports
        // nothing.
        m_next = m_get(start, m_row);
        m_valid = m_next != -1;
    }

    bool Valid() const { return m_valid; }
    const uint8_t *Row() const { return m_row; }

    // False when no differing row is left before the end.
    bool Step(int64_t &position)
    {
        alignas(8) uint8_t row[LA_ROW_BYTES];
        while (m_next != -1 && m_next < m_end) {
            const int64_t at = m_next;
            // Cleared before each call, so bytes the callback leaves alone compare as zero and not
            // as stack leftovers.
            std::memset(row, 0, sizeof row);
            // m_next moves on before the comparison, so equal rows are skipped and the next Step()
            // resumes behind the row returned now.
            m_next = m_get(at, row);
            // All 16 bytes compared as two words.
            uint64_t a[2], b[2];
            std::memcpy(a, row, sizeof a);
            std::memcpy(b, m_row, sizeof b);
            if (a[0] != b[0] || a[1] != b[1]) {
                std::memcpy(m_row, row, sizeof row);
                position = at;
                return true;
            }
        }
        return false;
    }

private:
    LaGetSampleFn m_get;
    int64_t m_end;
    int64_t m_next = -1;
    bool m_valid = false;
    alignas(8) uint8_t m_row[LA_ROW_BYTES];
};

inline int Level(const uint8_t *row, int channel)
{
    // Channel 10 is bit 2 of byte 1. The channel must lie in 0 to 127 to stay inside the 16-byte
    // row; nothing here checks it.
    return (row[channel >> 3] >> (channel & 7)) & 1;
}

// The states of the walk, each named after what it reads next: the bus
// arbitration (its start, bus park, C and A bits, the master and slave
// arbitration bits, the SR bit), the sequence start condition, the address
// and command, and the frames of the command.
enum WalkState
{
    kIdle = 0,
    kStart = 1,
    kBusPark = 2,
    kCBit = 3,
    kMid = 4,
    kABit = 5,
    kSlaveArbitration = 6,
    kMasterArbitration = 7,
    kSrBit = 8,
    kSrSlaveArbitration = 9,
    kSrMasterArbitration = 10,
    kWaitSsc = 11,
    kSsc = 12,
    kSscClock = 13,
    kAddressCommand = 14,
    kFrames = 15,
};

} // namespace

void SpmiBusWalk::Run(const Setup &s, LaGetSampleFn getSample, volatile int32_t *abort, int32_t *progress,
                      const Sink &sink)
{
    using namespace SpmiSettings;
    SampleWalker walker(getSample, s.start, s.end);
    if (!walker.Valid())
        return;

    // A start point of -1 means none; results at it, or one period after it,
    // are dropped.
    const auto append = [&](int type, int value, int64_t at) {
        if (at != -1)
            sink(type, value, at);
    };
    const auto after = [](int64_t p, int64_t period) { return p == -1 ? int64_t(-1) : p + period; };

    int prevC = Level(walker.Row(), s.sclk);
    int prevD = Level(walker.Row(), s.sdat);
    int prevDD = 0;
    WalkState state = s.arbitrationOff ? kWaitSsc : kIdle;
    int64_t P = -1;
    int64_t lastFall = s.start;
    int64_t sclkPeriod = 5;
    int ackCounter = 0;
    bool ackPending = false;
    int n = 0;
    int accA = 0, accB = 0, address = 0, command = 0, ones = 0, byte = 0;
    int64_t Z = -1;
    int remembered = 0x1D;
    const SpmiCommand *row = nullptr;
    const unsigned *item = nullptr;
    int repeats = 0;
    // Two thousandths of the range, so the progress ends near 500: for 1,000,000 samples D is 2000
    // and sample 500,000 gives 250. Ranges under 1000 samples make D zero, and progress is then
    // left untouched.
    const int64_t D = ((s.end - s.start) / 1000) * 2;
    // The progress (position - start) / D, counted on as the position
    // rises instead of divided at every step.
    int64_t progressValue = 0;
    int64_t progressNext = s.start + D;

    const auto nextItem = [&]() {
        ++item;
        // The low command bits set the count: item 0x8F under command 0x03 gives 3 + 1 = 4 frames.
        // For the closing 0 the count is meaningless, as the state leaves kFrames at once.
        repeats = SpmiFrameRepeats(*item, remembered);
        if (*item == 0)
            state = kIdle;
    };

    int64_t now = 0;
    while (walker.Step(now)) {
        // An abort only ends the loop; the results already sent to the sink stay.
        if (abort && *abort)
            break;
        if (D != 0 && progress) {
            if (now < progressNext - D) {
                // Never happens in a walk that only goes forward; kept exact.
                progressValue = (now - s.start) / D;
                progressNext = s.start + (progressValue + 1) * D;
            }
            while (now >= progressNext) {
                ++progressValue;
                progressNext += D;
            }
            *progress = int32_t(progressValue);
        }
        const int C = Level(walker.Row(), s.sclk);
        const int Dt = Level(walker.Row(), s.sdat);
        const int dC = C - prevC;
        const int dD = Dt - prevD;
        // The wait ends after 96 microseconds, which is 9600 samples at 10 ns each. The test
        // stands before the check for bus changes, so a change on an unrelated channel can trigger
        // it too, and an edge in this same row is already handled as kIdle.
        if (state == kWaitSsc && (now - P) * s.samplePeriodPs >= 96000000)
            state = kIdle;
        if (dC == 0 && dD == 0)
            continue;
        const bool fall = dC < 0;
        if (fall) {
            // The distance between the last two falling edges estimates where an element that
            // lasts one clock ends. The first one is measured from the start of the range.
            sclkPeriod = now - lastFall;
            lastFall = now;
        }
        const int bit = Dt;

        switch (state) {
        case kIdle:
            // After a sequence under version 1, the first falling edge is the acknowledge bit and
            // the second the bus park. ackPending is raised at the sequence start, so an idle bus
            // that never carried one reports neither.
            if (s.version == 1 && ackPending && fall) {
                if (++ackCounter == 1) {
                    append(AckNack, bit, now);
                    P = now;
                } else {
                    append(BusPark, 0, now);
                    P = now + sclkPeriod;
                    ackCounter = 0;
                    ackPending = false;
                    if (s.arbitrationOff)
                        state = kWaitSsc;
                }
            }
            // SDAT rising while SCLK is low ends the idle stretch, which is reported at the
            // position where it began. Without arbitration this edge is already the first half of
            // the sequence start condition.
            if (dD > 0 && C == 0) {
                append(Idle, 0, P);
                P = now;
                state = s.arbitrationOff ? kSsc : kStart;
            }
            break;
        case kStart:
            if (fall) {
                append(Start, 0, P);
                P = now;
                ackPending = true;
                state = kBusPark;
            } else if (dD < 0) {
                // SDAT fell again before any clock, so this was no arbitration. P becomes -1 to
                // keep the next idle stretch, whose beginning is unknown, from being reported.
                P = -1;
                state = kIdle;
            }
            break;
        case kBusPark:
            if (fall) {
                append(BusPark, 0, now);
                P = now;
                state = kCBit;
            }
            break;
        case kCBit:
            if (fall) {
                append(CBit, bit, now);
                P = now;
                n = 0;
                accA = 0;
                // A set C bit is followed by three more bits before the A bit; a clear one leads
                // straight to it.
                state = bit ? kMid : kABit;
            }
            break;
        case kMid:
            if (fall) {
                if (++n == 1)
                    P = now;
                accA = 2 * accA + bit;
                if (n == 3) {
                    append(Mid, accA, P);
                    P = now;
                    n = 0;
                    state = kABit;
                }
            }
            break;
        case kABit:
            if (fall) {
                append(ABit, bit, now);
                P = now;
                n = 0;
                accB = 0;
                state = bit ? kSlaveArbitration : kMasterArbitration;
            }
            break;
        case kSlaveArbitration:
        case kSrSlaveArbitration:
            if (fall) {
                if (++n == 1)
                    P = now;
                // The sum doubles at all nine edges but takes SDAT only at the even ones, so edges
                // 2, 4, 6 and 8 weigh 128, 32, 8 and 2. SDAT high at edges 2 and 8 alone gives
                // 130.
                accB = 2 * accB;
                if (bit && n % 2 == 0)
                    accB += 1;
                if (n == 9) {
                    append(SlaveArbitration, accB, P);
                    P = now;
                    n = 0;
                    state = kWaitSsc;
                }
            }
            break;
        case kMasterArbitration:
        case kSrMasterArbitration:
            if (fall) {
                if (++n == 1)
                    P = now;
                // The first high bit decides, and its index is the value: low, low, high reports
                // 2, placed at the first of these edges.
                if (bit) {
                    append(MasterArbitration, n - 1, P);
                    P = now;
                    state = kWaitSsc;
                } else if (n == 4) {
                    // Four low bits in the first round lead on to the SR bit. In the SR round they
                    // add a 255 ahead of the 3, at the same position, and return to idle.
                    if (state == kSrMasterArbitration)
                        append(MasterArbitration, 255, P);
                    append(MasterArbitration, 3, P);
                    P = now;
                    state = state == kMasterArbitration ? kSrBit : kIdle;
                }
            }
            break;
        case kSrBit:
            if (fall) {
                append(SrBit, bit, now);
                P = now;
                n = 0;
                accB = 0;
                state = bit ? kSrSlaveArbitration : kSrMasterArbitration;
            }
            break;
        case kWaitSsc:
            // SCLK must be steady here, unlike in kIdle: an SDAT rise in the same row as a clock
            // edge is an ordinary data change.
            if (dD > 0 && dC == 0 && C == 0) {
                append(Idle, 0, after(P, sclkPeriod));
                P = now;
                state = kSsc;
            }
            break;
        case kSsc:
            // The start condition is an SDAT pulse without a clock edge inside it: the previous
            // bus change has to be the rise, and this one the fall.
            if (prevDD == 1 && dD < 0) {
                append(Ssc, 0, P);
                P = now;
                // With arbitration off kStart is never entered, so the acknowledge is armed here
                // instead.
                if (s.arbitrationOff)
                    ackPending = true;
                state = kSscClock;
            }
            break;
        case kSscClock:
            if (dC > 0) {
                append(Idle, 0, P);
                P = now;
                n = 0;
                address = command = ones = 0;
                state = kAddressCommand;
            }
            break;
        case kAddressCommand:
            if (fall) {
                ++n;
                // Edges 1, 5 and 13 begin the address, the command and the parity bit, so each
                // result sits on its own first bit.
                if (n == 1 || n == 5 || n == 13)
                    P = now;
                if (n <= 4)
                    address = 2 * address + bit;
                else
                    command = 2 * command + bit;
                ones += bit;
                if (n == 4) {
                    append(Address, address, P);
                    P = now;
                    command = 0;
                } else if (n == 12) {
                    append(CommandFrame, command, P);
                    remembered = command;
                    P = now;
                    command = 0;
                } else if (n == 13) {
                    // The value is the number of ones over all 13 bits, the parity bit included:
                    // address 0x3, command 0x41 and a parity of 1 give 2 + 2 + 1 = 5.
                    append(ParityBit, ones, now);
                    P = now;
                    n = 0;
                    byte = ones = 0;
                    row = FindSpmiCommand(remembered);
                    if (row) {
                        item = row->items;
                        repeats = SpmiFrameRepeats(*item, remembered);
                        state = kFrames;
                    } else {
                        // No row tells how many frames follow, so the walk gives up on the
                        // sequence and counts the bus as idle from one clock later.
                        P = now + sclkPeriod;
                        state = kIdle;
                    }
                }
            }
            break;
        case kFrames:
            if (!fall)
                break;
            // A park item takes a single edge, with no byte and no parity.
            if (SpmiIsParkItem(*item)) {
                append(BusPark, 0, now);
                P = now + sclkPeriod;
                n = byte = ones = 0;
                nextItem();
                break;
            }
            if (++n == 1 || n == 9)
                P = now;
            byte = 2 * byte + bit;
            ones += bit;
            if (n == 8) {
                // A zero byte may be real data or a slave that did not answer. Its position is
                // kept in Z until the parity bit decides.
                if (byte != 0)
                    append(DataFrame, byte, P);
                else
                    Z = P;
                P = now;
            } else if (n == 9) {
                // All nine bits low means nobody drove the bus; a zero byte that was really sent
                // carries a parity of 1.
                if (ones == 0) {
                    append(NoResponse, 0, Z);
                } else {
                    // The byte now includes the parity bit, so 0x00 with parity 1 reads as 1,
                    // while a nonzero byte is at least 2 and was reported at bit 8.
                    if (byte <= 1)
                        append(DataFrame, 0, Z);
                    append(ParityBit, ones, P);
                }
                P = now;
                n = byte = ones = 0;
                if (--repeats == 0)
                    nextItem();
            }
            break;
        default:
            break;
        }
        // Rows without a step on either line never get here, so prevDD holds the SDAT step of the
        // last bus change, not of the last row. A clock edge alone sets it to 0.
        prevC = C;
        prevD = Dt;
        prevDD = dD;
    }
    // The last idle stretch has no closing edge and would otherwise be lost.
    if (state == kIdle && P != -1)
        append(Idle, 0, P);
}
