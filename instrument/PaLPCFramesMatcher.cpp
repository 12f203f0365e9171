/*
 * Decodes LPC cycles from sampled pin levels and matches eight events and seven error triggers
 * against them. Load must succeed first, since it sets the channels, clock edge and events that
 * the rest reads. Feed then takes one sample at a time, and at a chosen clock edge Clock either
 * starts a cycle or passes the nibble to TakeNibble, which walks the cycle kind's row of the wire
 * table. A finished field goes to Complete, which marks agreeing events in `pending` for the next
 * Feed to return, while a faulty nibble goes to Fail, which ends the cycle.
 */
#include "instrument/PaLPCFramesMatcher.h"

namespace {
constexpr size_t kLpcChannels = 8; // LCLK, LFRAME#, LAD[0-3], AUX
constexpr size_t kLpcMode = 137;
constexpr uint8_t kLpcFalling = 1u << 6;
constexpr size_t kLpcErrors = 138;
constexpr size_t kLpcEvents = 140;
constexpr size_t kLpcEventSize = 23;
// Bit numbers within the block's error byte; Fail shifts the trigger mask by them, so they must
// follow the block's layout.
enum LpcErrorBit
{
    LpcSyncError = 0,
    LpcMSizeError = 1,
    LpcSizeError = 2,
    LpcChannelError = 3,
    LpcAddrError = 4,
    LpcCtDirError = 5,
    LpcStartError = 6,
};

// Steps of the wire table below. Its longest rows fill all ten places, SEnd included. The unfilled
// tail of a shorter row is zero, which reads as SCtDir, so a scan has to stop at SEnd.
enum LpcStep
{
    SCtDir,
    SIdsel,
    SAddr4,
    SAddr8,
    SMaddr,
    SChannel,
    SSize,
    SMSize,
    STar,
    SSync,
    SData,
    SEnd,
};

// The wire after START of cycle kinds 1-16 (PaLPCFramesLine.h).
const LpcStep kLpcWire[16][10] = {
    {SCtDir, SAddr4, STar, STar, SSync, SData, SEnd},
    {SCtDir, SAddr4, SData, STar, STar, SSync, SEnd},
    {SCtDir, SAddr8, STar, STar, SSync, SData, SEnd},
    {SCtDir, SAddr8, SData, STar, STar, SSync, SEnd},
    {SCtDir, SChannel, SSize, SData, STar, STar, SSync, SEnd},
    {SCtDir, SChannel, SSize, STar, STar, SSync, SData, SEnd},
    {SIdsel, SMaddr, SMSize, STar, STar, SSync, SData, SEnd},
    {SIdsel, SMaddr, SMSize, SData, STar, STar, SSync, SEnd},
    {STar, STar, SCtDir, SAddr4, SSize, STar, STar, SSync, SData, SEnd},
    {STar, STar, SCtDir, SAddr4, SSize, SData, STar, STar, SSync, SEnd},
    {STar, STar, SCtDir, SAddr8, SSize, STar, STar, SSync, SData, SEnd},
    {STar, STar, SCtDir, SAddr8, SSize, SData, STar, STar, SSync, SEnd},
    {STar, STar, SCtDir, SAddr4, SSize, STar, STar, SSync, SData, SEnd},
    {STar, STar, SCtDir, SAddr4, SSize, SData, STar, STar, SSync, SEnd},
    {STar, STar, SCtDir, SAddr8, SSize, STar, STar, SSync, SData, SEnd},
    {STar, STar, SCtDir, SAddr8, SSize, SData, STar, STar, SSync, SEnd},
};

// A byte takes two clocks, so 128 data bytes take 256. `dataBytes` must be known before SData is
// reached: CT/DIR sets it for kinds 1-4, the size nibble for the others.
int LpcStepClocks(LpcStep step, int dataBytes)
{
    switch (step) {
    case SAddr4:
        return 4;
    case SAddr8:
        return 8;
    case SMaddr:
        return 7;
    case SData:
        return 2 * dataBytes;
    default:
        return 1;
    }
}

// A negative channel reads low, which is how an unnamed AUX gets its level.
bool LpcLevel(uint64_t levels, int channel)
{
    return channel >= 0 && ((levels >> channel) & 1u);
}

// Returns -1 for a nibble that names no size; TakeNibble turns that into the SIZE error.
int LpcSizeBytes(uint8_t size)
{
    return size == 0 ? 1 : size == 1 ? 2 : size == 3 ? 4 : -1;
}

int LpcMSizeBytes(uint8_t msize)
{
    return msize == 0 ? 1 : msize == 1 ? 2 : msize == 2 ? 4 : msize == 4 ? 16 : msize == 7 ? 128 : -1;
}
} // namespace

// The edge, error triggers and events are written after all channels have been accepted, so a
// refused block leaves those as they were.
bool PaLPCFramesMatcher::Load(const std::vector<uint8_t> &block)
{
    if (!StartLoad(block))
        return false;
    int *const channels[] = {&lclk, &lframe, &lad[0], &lad[1], &lad[2], &lad[3], &aux};
    const char *const names[] = {"LCLK", "LFRAME#", "LAD[0]", "LAD[1]", "LAD[2]", "LAD[3]", "AUX"};
    // Both arrays above must keep the block's channel order, because `k` indexes them and the
    // block bytes alike.
    for (size_t k = 0; k < 7; ++k) {
        *channels[k] = BlockChannel(block[kLpcChannels + k], context.highRate);
        // AUX may go unnamed: it then reads low.
        if ((k < 6 || *channels[k] >= 0) && RefuseUnreadable(*channels[k], names[k]))
            return false;
    }
    falling = block[kLpcMode] & kLpcFalling;
    errorTriggers = block[kLpcErrors] & 0x7F;
    for (int i = 0; i < 8; ++i) {
        // The last event starts at 140 + 7 * 23 = 301 and ends at byte 323, the end of a 324-byte
        // block.
        const uint8_t *e = block.data() + kLpcEvents + kLpcEventSize * size_t(i);
        Event &ev = events[i];
        ev.addressOperator = (e[0] >> 1 & 1) | (e[0] >> 2 & 1) << 1;
        ev.fixedOffset = e[0] & 0x08;
        ev.aux = e[0] & 0x40;
        ev.auxCare = e[0] & 0x80;
        for (int k = 0; k < 4; ++k) {
            // Value sits in the low half, mask in the high half: F2 asks for 0010b with all four
            // bits compared, 02 cares for nothing.
            ev.value[k] = e[1 + k] & 0x0F;
            ev.mask[k] = e[1 + k] >> 4;
            ev.data[k] = e[15 + k];
            ev.dataMask[k] = e[19 + k];
        }
        ev.address = uint32_t(e[5]) | uint32_t(e[6]) << 8 | uint32_t(e[7]) << 16 | uint32_t(e[8]) << 24;
        ev.addressMask = uint32_t(e[9]) | uint32_t(e[10]) << 8 | uint32_t(e[11]) << 16 | uint32_t(e[12]) << 24;
        ev.offset = e[13];
        // Three bits can say up to 7, but the event holds four data bytes, so a longer length is
        // cut to 4 to keep WindowAgrees within its arrays.
        ev.length = e[14] & 7;
        if (ev.length > 4)
            ev.length = 4;
    }
    return true;
}

// The field's index in the current kind's row, used to order fields in time. Start gives -1,
// before index 0, and -2 means the cycle has no such field. For kind 1 Sync is 4 and Data 5; for
// kind 2 Data is 2 and Sync 5.
int PaLPCFramesMatcher::Position(Field field) const
{
    if (field == Start)
        return -1;
    // The kind is still 0 at the START clock, so each later field is reported absent there.
    if (kind < 1 || kind > 16)
        return -2;
    const LpcStep *wire = kLpcWire[kind - 1];
    for (int s = 0; s < 10 && wire[s] != SEnd; ++s) {
        const LpcStep w = wire[s];
        // IDSEL counts as CtDir and a DMA channel as Address, so an event compares them through
        // the same value and mask.
        const bool is = (field == CtDir && (w == SCtDir || w == SIdsel)) ||
                        (field == Address && (w == SAddr4 || w == SAddr8 || w == SMaddr || w == SChannel)) ||
                        (field == Size && (w == SSize || w == SMSize)) || (field == Sync && w == SSync) ||
                        (field == Data && w == SData);
        if (is)
            return s;
    }
    return -2;
}

// Picks the cared field that comes last on the wire, which depends on the kind: with SYNC and data
// cared for, data is last in a read and SYNC in a write. FieldCount, returned when a cared field
// is absent, equals no completed field, so such an event stays undecided.
PaLPCFramesMatcher::Field PaLPCFramesMatcher::LastCared(const Event &e) const
{
    const bool cares[FieldCount] = {e.mask[0] != 0, e.mask[1] != 0, e.addressMask != 0,
                                    e.mask[2] != 0, e.mask[3] != 0, e.length > 0};
    Field last = Start;
    int at = -1;
    for (int f = CtDir; f < FieldCount; ++f) {
        if (!cares[f])
            continue;
        const int position = Position(Field(f));
        if (position == -2)
            return FieldCount;
        if (position > at) {
            at = position;
            last = Field(f);
        }
    }
    return last;
}

// Fields after the last cared one have zero masks, so comparing them while they are still unread
// does no harm.
bool PaLPCFramesMatcher::Agrees(const Event &e, Field upTo, bool auxLevel) const
{
    const auto nibble = [](uint8_t got, uint8_t want, uint8_t mask) { return ((got ^ want) & mask & 0xF) == 0; };
    if (!nibble(start, e.value[0], e.mask[0]))
        return false;
    if (e.auxCare && auxLevel != e.aux)
        return false;
    if (upTo == Start)
        return true;
    if (!nibble(ctDir, e.value[1], e.mask[1]) || !nibble(size, e.value[2], e.mask[2]) ||
        !nibble(sync, e.value[3], e.mask[3]))
        return false;
    // A zero mask skips the comparison whatever the operator; otherwise "not equal" and "greater"
    // would fail on 0 against 0.
    if (e.addressMask) {
        const uint32_t got = address & e.addressMask;
        const uint32_t want = e.address & e.addressMask;
        const bool ok = e.addressOperator == 1   ? got != want
                        : e.addressOperator == 2 ? got > want
                        : e.addressOperator == 3 ? got <= want
                                                 : got == want;
        if (!ok)
            return false;
    }
    // When data is not the last field, its window may have agreed some bytes ago, so the
    // remembered `dataSeen` is used instead of the newest window.
    if (e.length > 0 && !(upTo == Data ? WindowAgrees(e) : e.dataSeen))
        return false;
    return true;
}

bool PaLPCFramesMatcher::WindowAgrees(const Event &e) const
{
    // With too few bytes read this is negative and fails the offset test. For length 2 and offset
    // 1, a fixed window agrees just when three bytes are in; a floating one may end at the third
    // byte or later.
    const int first = int(data.size()) - e.length;
    if (first < e.offset || (e.fixedOffset && first != e.offset))
        return false;
    for (int k = 0; k < e.length; ++k) {
        if (((data[size_t(first + k)] ^ e.data[k]) & e.dataMask[k]) != 0)
            return false;
    }
    return true;
}

// Decides the events whose last cared field has just been read. `kind` must be up to date before
// the call, since LastCared depends on it.
void PaLPCFramesMatcher::Complete(Field field, bool auxLevel)
{
    for (int i = 0; i < 8; ++i) {
        Event &e = events[i];
        // Recorded before the skip below, because an event waiting for a later SYNC still needs to
        // know that its data agreed.
        if (field == Data && e.length > 0 && WindowAgrees(e))
            e.dataSeen = true;
        if (e.decided || LastCared(e) != field)
            continue;
        const bool agrees = Agrees(e, field, auxLevel);
        if (agrees)
            pending |= 1u << i;
        // Data windows get another chance at the next byte.
        if (agrees || field != Data)
            e.decided = true;
    }
}

// Going idle drops the rest of the cycle until LFRAME# is low again, whether or not the trigger is
// on. A cause already recorded is kept.
void PaLPCFramesMatcher::Fail(int errorBit, const char *what)
{
    phase = Phase::Idle;
    if ((errorTriggers >> errorBit & 1) && simpleCause.empty()) {
        simpleCause = what;
        errorFound = true;
    }
}

void PaLPCFramesMatcher::BeginCycle()
{
    for (Event &e : events)
        e.decided = e.dataSeen = false;
    kind = 0;
    provisional = false;
    ctDir = size = sync = 0;
    address = 0;
    data.clear();
    dataBytes = 0;
    step = 0;
    stepClocks = 0;
    shift = 0;
}

void PaLPCFramesMatcher::TakeNibble(uint8_t nibble, bool auxLevel)
{
    const LpcStep wire = kLpcWire[kind - 1][step];
    if (wire == SEnd) {
        phase = Phase::Idle;
        return;
    }
    // Most significant nibble first: 1, 2, 3, 4 give 0x1234. Eight address nibbles just fill the
    // 32 bits.
    shift = shift << 4 | nibble;
    ++stepClocks;
    if (wire == SData) {
        if (stepClocks % 2 == 0) {
            // Data comes low nibble first, so the halves are swapped: nibbles 4 then 3 leave 0x43
            // in `shift` and store 0x34.
            data.push_back(uint8_t((shift >> 4 & 0x0F) | (shift & 0x0F) << 4));
            shift = 0;
            Complete(Data, auxLevel);
        }
    }
    if (stepClocks < LpcStepClocks(wire, dataBytes))
        return;
    switch (wire) {
    case SCtDir:
        ctDir = nibble;
        if (provisional && kind == 1) {
            if (ctDir > 0xB)
                return Fail(LpcCtDirError, "CT/DIR error");
            // Bit 0 is dropped: CT/DIR 0100b gives kind 3. CT/DIR has the same index in all rows
            // of a group, so `step` stays valid when the kind changes.
            kind = 1 + (ctDir >> 1);
            // I/O and memory cycles have no SIZE step and carry one byte; DMA waits for its SIZE.
            dataBytes = kind <= 4 ? 1 : 0;
        } else if (provisional) {
            if (ctDir > 0x7)
                return Fail(LpcAddrError, "bus master address error");
            kind += ctDir >> 1;
        }
        provisional = false;
        Complete(CtDir, auxLevel);
        break;
    case SIdsel:
        ctDir = nibble;
        Complete(CtDir, auxLevel);
        break;
    case SAddr4:
    case SAddr8:
    case SMaddr:
        address = shift;
        Complete(Address, auxLevel);
        break;
    case SChannel:
        address = nibble;
        // Bit 3 is ignored, so both 0100b and 1100b fail.
        if ((nibble & 7) == 4)
            return Fail(LpcChannelError, "DMA channel error");
        Complete(Address, auxLevel);
        break;
    case SSize:
    case SMSize:
        size = nibble;
        dataBytes = wire == SSize ? LpcSizeBytes(size) : LpcMSizeBytes(size);
        if (dataBytes < 0)
            return Fail(wire == SSize ? LpcSizeError : LpcMSizeError, wire == SSize ? "SIZE error" : "MSIZE error");
        Complete(Size, auxLevel);
        break;
    case SSync:
        sync = nibble;
        if (sync == 0xA)
            return Fail(LpcSyncError, "SYNC error");
        Complete(Sync, auxLevel);
        break;
    default:
        break;
    }
    ++step;
    stepClocks = 0;
    shift = 0;
    if (kLpcWire[kind - 1][step] == SEnd)
        phase = Phase::Idle;
}

void PaLPCFramesMatcher::Clock(uint8_t nibble, bool frameLow, bool auxLevel)
{
    // LFRAME# low restarts decoding even inside a cycle; when it stays low for several clocks, the
    // last START nibble is the one that counts.
    if (frameLow) {
        BeginCycle();
        start = nibble;
        phase = Phase::Start;
        if (start == 0xF) {
            phase = Phase::Idle;
            return;
        }
        if (start != 0x0 && start != 0x2 && start != 0x3 && start != 0xD && start != 0xE)
            return Fail(LpcStartError, "START error");
        Complete(Start, auxLevel);
        return;
    }
    if (phase == Phase::Idle)
        return;
    if (phase == Phase::Start) {
        phase = Phase::Fields;
        // Until CT/DIR the kind stands for its group, whose first steps
        // its members share.
        kind = start == 0x0 ? 1 : start == 0x2 ? 9 : start == 0x3 ? 13 : start == 0xD ? 7 : 8;
        // The firmware STARTs settle their kind at once, so their IDSEL must not alter it.
        provisional = start == 0x0 || start == 0x2 || start == 0x3;
    }
    TakeNibble(nibble, auxLevel);
}

uint32_t PaLPCFramesMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    (void)sample;
    // Taken before this sample is decoded, so an event completed at sample 10 is returned at
    // sample 11.
    const uint32_t holding = pending;
    pending = 0;
    *simpleTrigger = ReportSimple(errorFound);
    const bool clock = LpcLevel(levels, lclk);
    // The first sample has no predecessor to form an edge with, so it just records the clock
    // level.
    if (!primed) {
        primed = true;
        lastClock = clock;
        return holding;
    }
    const bool edge = falling ? (!clock && lastClock) : (clock && !lastClock);
    lastClock = clock;
    if (!edge)
        return holding;
    uint8_t nibble = 0;
    for (int b = 0; b < 4; ++b)
        nibble = uint8_t(nibble | (LpcLevel(levels, lad[b]) ? 1u << b : 0u));
    Clock(nibble, !LpcLevel(levels, lframe), LpcLevel(levels, aux));
    return holding;
}
