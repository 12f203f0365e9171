/*
 * Reads an SPMI trigger block into eight events, then decodes the bus from SCLK and SDATA and
 * judges the events against the command sequences it sees. Feed turns level changes into start
 * conditions, sequence bits and arbitration bits. Bit walks a sequence through its steps, Frame
 * handles whole address and data frames, and Judge tests an event at the field it ends on. Load
 * must come before Feed, which clears holding at the start of a call, so a match lasts one sample.
 */
#include "instrument/PaSPMIFramesMatcher.h"

namespace {
constexpr size_t kSpmiChannels = 8;
constexpr size_t kSpmiOptionA = 137;
constexpr size_t kSpmiOptionB = 138;
constexpr size_t kSpmiTimeout = 139;
constexpr size_t kSpmiEvents = 144;
constexpr size_t kSpmiEventSize = 40;
constexpr uint8_t kSpmiNoResponse = 1u << 2;
constexpr uint8_t kSpmiBusTimeout = 1u << 3;
constexpr uint8_t kSpmiSsc = 1u << 5;
constexpr uint8_t kSpmiDataFrame = 1u << 7;
constexpr uint8_t kSpmiArbitrationOff = 1u << 0;
constexpr uint8_t kSpmiNonAck = 1u << 1;
constexpr uint8_t kSpmiBusPark = 1u << 2;
constexpr uint8_t kSpmiDataParity = 1u << 3;
constexpr uint8_t kSpmiAddressParity = 1u << 4;
constexpr uint8_t kSpmiCommandParity = 1u << 5;
constexpr uint8_t kSpmiCommandFormat = 1u << 6;
constexpr uint8_t kSpmiArbitrationFormat = 1u << 7;

// The fields an event may end on, in bus order; data byte k is
// kSpmiDataField + k.
constexpr int kSpmiCommandField = 0;
constexpr int kSpmiAddressField = 1;
constexpr int kSpmiDataField = 2;

// Commands that match no row of the bus's command set.
bool SpmiUndefinedCommand(uint8_t command)
{
    return (command >= 0x17 && command <= 0x19) || (command >= 0x1D && command <= 0x1F);
}

// Authenticate, the master reads and writes, the bus ownership transfer
// and the descriptor reads: frames this reading does not follow.
bool SpmiUnfollowedCommand(uint8_t command)
{
    return (command >= 0x14 && command <= 0x16) || (command >= 0x1A && command <= 0x1C);
}

bool SpmiOddParity(uint32_t value, int count, bool parity)
{
    // The parity bit is counted with the data: value 0x00 passes with parity 1 and fails with 0.
    int ones = parity ? 1 : 0;
    for (int b = 0; b < count; ++b)
        ones += (value >> b) & 1u;
    return ones % 2 == 1;
}
} // namespace

bool PaSPMIFramesMatcher::Load(const std::vector<uint8_t> &block)
{
    if (!StartLoad(block))
        return false;
    const uint8_t clockByte = block[kSpmiChannels];
    const uint8_t dataByte = block[kSpmiChannels + 1];
    // Feed shifts by these numbers without a check, so both lines must be readable before Load
    // succeeds.
    sclk = clockByte == 0xFF ? -1 : BlockChannel(clockByte, context.highRate);
    sdata = dataByte == 0xFF ? -1 : BlockChannel(dataByte, context.highRate);
    if (RefuseUnreadable(sclk, "SCLK") || RefuseUnreadable(sdata, "SDATA"))
        return false;
    optionA = block[kSpmiOptionA];
    optionB = block[kSpmiOptionB];
    // A 15-bit count that Feed compares with sample distances; 0 turns the time-out off.
    timeout = uint64_t(block[kSpmiTimeout] | (block[kSpmiTimeout + 1] & 0x7F) << 8);
    for (size_t i = 0; i < 8; ++i) {
        const uint8_t *e = &block[kSpmiEvents + kSpmiEventSize * i];
        Event &ev = events[i];
        ev.device = e[1] & 0x0F;
        ev.deviceMask = e[1] >> 4;
        ev.command = e[2];
        ev.commandMask = e[3];
        ev.address = uint16_t(e[4] | e[5] << 8);
        ev.addressMask = uint16_t(e[6] | e[7] << 8);
        for (int k = 0; k < 16; ++k) {
            ev.data[k] = e[8 + k];
            ev.dataMask[k] = e[24 + k];
        }
    }
    return true;
}

void PaSPMIFramesMatcher::Found(bool chosen, const char *cause)
{
    // While found is set, the first chosen cause is kept and later ones change nothing.
    if (!chosen || found)
        return;
    found = true;
    simpleCause = cause;
}

uint32_t PaSPMIFramesMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    holding = 0;
    const bool c = (levels >> sclk) & 1u;
    const bool d = (levels >> sdata) & 1u;
    if (!primed) {
        primed = true;
        clock = c;
        data = d;
        lastClockEdge = sample;
        *simpleTrigger = false;
        return 0;
    }
    if (c != clock) {
        // A bus request: SDATA rose with SCLK low and the clock starts.
        if (c && riseWhileLow && !inSequence && !unreadTail && arbitration == NoArbitration &&
            !(optionA & kSpmiArbitrationOff)) {
            arbitration = RequestClock;
            arbitrationBits = 0;
        }
        // A clock edge cancels the rise, so a start condition needs SDATA to rise and fall within
        // one low phase of SCLK.
        riseWhileLow = false;
        lastClockEdge = sample;
        clock = c;
        // SDATA as it stands at the fall.
        if (!c && inSequence)
            Bit(d);
        else if (!c && arbitration != NoArbitration)
            ArbitrationBit(d);
    } else if (inSequence && timeout != 0 && sample - lastClockEdge > timeout) {
        // The distance must exceed the limit: with 10, the eleventh sample after the last edge
        // gives up the sequence.
        inSequence = false;
        Found(optionA & kSpmiBusTimeout, "bus time-out");
    }
    // Handled after the clock edge: a rise on the same sample as SCLK's fall would otherwise be
    // cleared above.
    if (d != data) {
        data = d;
        if (!c && d) {
            riseWhileLow = true;
        } else if (!c && riseWhileLow) {
            riseWhileLow = false;
            // A start condition is accepted even inside a sequence or an arbitration, and reading
            // begins anew.
            arbitration = NoArbitration;
            Start();
            lastClockEdge = sample;
            Found(optionA & kSpmiSsc, "SSC");
        }
    }
    *simpleTrigger = ReportSimple(found);
    return holding;
}

void PaSPMIFramesMatcher::Start()
{
    inSequence = true;
    unreadTail = false;
    step = CommandFrame;
    bitCount = 0;
    shift = 0;
    // The arrays and fields not reset here may keep old content, since Judge reads a field after
    // this sequence has filled it.
    addressSeen = dataSeen = 0;
    address = 0;
}

void PaSPMIFramesMatcher::Bit(bool bit)
{
    shift = shift << 1 | (bit ? 1u : 0u);
    ++bitCount;
    switch (step) {
    case CommandFrame:
        if (bitCount < 13)
            return;
        // Thirteen bits are slave, command and parity: 3, 0x41 and parity 1 make 0x683, so shift
        // >> 9 gives 3 and the byte above the parity bit 0x41.
        slave = uint8_t((shift >> 9) & 0x0F);
        command = uint8_t((shift >> 1) & 0xFF);
        if (!SpmiOddParity(shift >> 1, 12, shift & 1u))
            Found(optionB & kSpmiCommandParity, "command parity error");
        if (SpmiUndefinedCommand(command) || SpmiUnfollowedCommand(command)) {
            if (SpmiUndefinedCommand(command))
                Found(optionB & kSpmiCommandFormat, "command frame format error");
            // Events that end on the command are still judged. The rest of the sequence is
            // skipped, and unreadTail keeps Feed from taking it for arbitration until the next
            // start condition.
            holding |= Judge(kSpmiCommandField);
            inSequence = false;
            unreadTail = true;
            step = Done;
            return;
        }
        write = read = false;
        addressFrames = dataFrames = 0;
        // The command's range fixes the layout and its low bits the length or address: 0x25 is a
        // read with one address frame and 6 data frames, 0x32 a write with two and 3, 0x41 a
        // one-byte write to address 1.
        if (command < 0x10) {
            write = true, addressFrames = 1, dataFrames = (command & 0x0F) + 1;
        } else if (command >= 0x20 && command < 0x30) {
            read = true, addressFrames = 1, dataFrames = (command & 0x0F) + 1;
        } else if (command >= 0x30 && command < 0x38) {
            write = true, addressFrames = 2, dataFrames = (command & 0x07) + 1;
        } else if (command >= 0x38 && command < 0x40) {
            read = true, addressFrames = 2, dataFrames = (command & 0x07) + 1;
        } else if (command >= 0x40 && command < 0x60) {
            write = true, dataFrames = 1, address = command & 0x1F;
        } else if (command >= 0x60 && command < 0x80) {
            read = true, dataFrames = 1, address = command & 0x1F;
        } else if (command >= 0x80) {
            write = true;
        }
        holding |= Judge(kSpmiCommandField);
        // No address frame follows, so the address is already final and events ending on it are
        // judged now.
        if (addressFrames == 0)
            holding |= Judge(kSpmiAddressField);
        // Set first so that NextStep can pass over the frames this command lacks: 0x80 and above
        // go straight to the acknowledge bit.
        step = AddressFrames;
        NextStep();
        return;
    case AddressFrames:
    case DataFrames:
        if (bitCount == 9)
            Frame(shift);
        return;
    case ReadPark:
        if (bit)
            Found(optionB & kSpmiBusPark, "bus park error");
        step = DataFrames;
        bitCount = 0;
        shift = 0;
        return;
    case AckBit:
        if (!bit)
            Found(optionB & kSpmiNonAck, "non ACK");
        step = LastPark;
        bitCount = 0;
        return;
    case LastPark:
        if (bit)
            Found(optionB & kSpmiBusPark, "bus park error");
        inSequence = false;
        step = Done;
        return;
    case Done:
        inSequence = false;
        step = Done;
        return;
    }
}

void PaSPMIFramesMatcher::ArbitrationBit(bool bit)
{
    ++arbitrationBits;
    switch (arbitration) {
    case NoArbitration:
        return;
    case RequestClock:
        arbitration = RequestPark;
        break;
    case RequestPark:
        arbitration = CBit;
        break;
    case CBit:
        arbitration = bit ? MasterId : ABit;
        break;
    case MasterId:
        if (arbitrationBits < 3)
            return;
        arbitration = ABit;
        break;
    case ABit:
    case SrBit:
        // A 1 leads to nine slave bits, a 0 to four master bits; the A-bit and the SR-bit differ
        // in which master group follows.
        arbitration = bit ? SlaveBits : arbitration == ABit ? MasterBits : LastMasterBits;
        break;
    case SlaveBits:
        if (arbitrationBits < 9)
            return;
        arbitration = NoArbitration;
        break;
    case MasterBits:
    case LastMasterBits:
        if (bit) {
            arbitration = NoArbitration;
            break;
        }
        if (arbitrationBits < 4)
            return;
        // Reached when both master groups were four zeros: 0, 0000, 0, 0000 from the A-bit on.
        if (arbitration == LastMasterBits)
            Found(optionB & kSpmiArbitrationFormat, "arbitration format error");
        arbitration = arbitration == MasterBits ? SrBit : NoArbitration;
        break;
    }
    arbitrationBits = 0;
}

// Past the steps the command has none of.
void PaSPMIFramesMatcher::NextStep()
{
    bitCount = 0;
    shift = 0;
    // The order of the two tests matters: a write without address or data frames passes both in
    // one call. A read stops at ReadPark, and its data follows from there.
    if (step == AddressFrames && addressSeen >= addressFrames)
        step = read ? ReadPark : DataFrames;
    if (step == DataFrames && dataSeen >= dataFrames)
        step = write ? AckBit : LastPark;
}

void PaSPMIFramesMatcher::Frame(uint32_t nine)
{
    const uint8_t byte = uint8_t(nine >> 1);
    const bool parityOk = SpmiOddParity(byte, 8, nine & 1u);
    if (step == AddressFrames) {
        // High byte first: frames 0x12 and 0x34 give 0x1234.
        address = uint16_t(address << 8 | byte);
        ++addressSeen;
        if (!parityOk)
            Found(optionB & kSpmiAddressParity, "data address parity error");
        if (addressSeen == addressFrames)
            holding |= Judge(kSpmiAddressField);
    } else {
        const int k = dataSeen++;
        if (k < 16)
            bytes[k] = byte;
        // Nine zero bits would also fail the parity test, so in a read they are sorted out first
        // and not reported as a parity error.
        if (read && nine == 0)
            Found(optionA & kSpmiNoResponse, "no response");
        else if (!parityOk)
            Found(optionB & kSpmiDataParity, "data frame parity error");
        // Comes after the error checks, so an error in the first frame wins as the cause when both
        // are chosen.
        if (k == 0)
            Found(optionA & kSpmiDataFrame, "data frame");
        if (k < 16)
            holding |= Judge(kSpmiDataField + k);
    }
    NextStep();
}

uint32_t PaSPMIFramesMatcher::Judge(int field)
{
    uint32_t out = 0;
    for (int i = 0; i < 8; ++i) {
        const Event &e = events[i];
        // The last masked field decides when the event is judged: masks on data bytes 0 and 2 wait
        // for the third data frame. Without masks on data or address it is judged at the command.
        int last = e.addressMask ? kSpmiAddressField : kSpmiCommandField;
        for (int k = 15; k >= 0; --k) {
            if (e.dataMask[k]) {
                last = kSpmiDataField + k;
                break;
            }
        }
        if (last != field)
            continue;
        if ((slave & e.deviceMask) != (e.device & e.deviceMask) ||
            (command & e.commandMask) != (e.command & e.commandMask))
            continue;
        if (field >= kSpmiAddressField && (address & e.addressMask) != (e.address & e.addressMask))
            continue;
        bool agrees = true;
        // Bytes up to the judged one are compared; those with mask 0 agree whatever they hold.
        for (int k = 0; field >= kSpmiDataField && k <= field - kSpmiDataField; ++k)
            agrees = agrees && (bytes[k] & e.dataMask[k]) == (e.data[k] & e.dataMask[k]);
        if (agrees)
            out |= 1u << i;
    }
    return out;
}
