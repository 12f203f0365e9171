/*
 * Decodes an SD / eMMC trigger block into settings, then follows the bus one sample at a time and
 * reports which objects hold at that sample. Load must come before Feed, which finds the clock
 * edges, runs the two DATA0 timers and then passes the CMD bit to TakeCmd and the data group to
 * TakeGroup. A finished command leaves lastCommand and, with the extended program, openData
 * behind; TakeGroup reads them when a block starts. The CRC errors and the DATA0 waits go through
 * Condition instead, apart from the object mask.
 */
#include "instrument/PaSDFramesMatcher.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr size_t kBlockSize = 504;
constexpr size_t kChannelBytes = 8;
constexpr int kAuxIndex = 21;
constexpr size_t kPart = 137;      // record 489
constexpr int kPartRecord = 489;
constexpr size_t kEntries = 216;
constexpr size_t kEntrySize = PaStorageFrames::kObjectEntrySize;
constexpr int kWriteList = 0;
constexpr int kReadList = 1;
constexpr int kIdleList = 2;
constexpr uint32_t kIdleOff = 0x40000000u;
constexpr uint32_t kGapOn = 1u << 30;
constexpr uint32_t kGapTicks = 0x0FFFFFFFu;
constexpr uint8_t kDataObject = 1u << 7; // the plain program's
// The program's packing bytes.
constexpr size_t kExtendedMarks[] = {41, 42, 87};
constexpr size_t kStoredBits = 43;

// Record 519, for example, is block byte 137 + 30 = 167. The offset must be 489 or more, as a
// smaller one wraps round in size_t.
size_t At(int recordOffset)
{
    return kPart + size_t(recordOffset - kPartRecord);
}

uint32_t Word(const std::vector<uint8_t> &b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

bool WriteCommand(int index)
{
    return index == 24 || index == 25 || index == 26 || index == 27 || index == 42;
}

// 500 MHz counts in periods of 250 MHz, while 400 MHz, no multiple of 250, counts in periods of
// 300 MHz. Rates up to 200 MHz stand for themselves.
uint64_t EffectiveRate(uint64_t rate)
{
    if (rate <= 200000000ull)
        return rate;
    return rate % 250000000ull == 0 ? 250000000ull : 300000000ull;
}

} // namespace

bool PaSDBusReader::Load(const std::vector<uint8_t> &block, bool highRate, uint64_t rate, std::string *why)
{
    const auto channel = [&](int k) { return BlockChannel(block[kChannelBytes + size_t(k)], highRate); };
    clk = channel(0);
    cmd = channel(1);
    for (int k = 0; k < 8; ++k)
        dat[k] = channel(2 + k);
    aux = channel(kAuxIndex);
    if (clk < 0 || cmd < 0) {
        *why = std::string("the SD trigger block names no ") + (clk < 0 ? "CLK" : "CMD") + " channel (255)";
        return false;
    }
    const int code = block[At(489)] & 3;
    if (code == 3) {
        *why = "the SD trigger block's width code is 3 (489 bits 0-1: 0, 1 or 2)";
        return false;
    }
    width = code == 2 ? 8 : code == 1 ? 4 : 1;
    for (int k = 0; k < width; ++k) {
        if (dat[k] < 0) {
            *why = "the SD trigger block names no DAT" + std::to_string(k) + " channel for its " +
                   std::to_string(width) + " data lines";
            return false;
        }
    }
    const uint8_t length = block[At(501)];
    // A field of 4 gives 64 bytes. The least that can be set is 16 bytes, so a pattern of up to 16
    // bytes never runs into the CRC16.
    blockLength = (length & 0x3F) ? size_t(length & 0x3F) * 16 : 512;
    keepCmd13 = length & 0x40;
    ddr = length & 0x80;
    const uint32_t gap = Word(block, At(492));
    cmdOnly = gap & 0x80000000u;
    gapCheck = gap & kGapOn;
    gapPeriods = gap & kGapTicks;
    const uint32_t status = Word(block, At(496));
    idleAfterStatus = status & 0x80000000u;
    statusPeriods = status & 0x0FFFFFFFu;
    const uint8_t errors = block[At(500)];
    crc7 = errors & 0x01;
    crc16 = errors & 0x02;
    auxLowOff = errors & 0x40;
    const uint32_t idle = Word(block, At(510)) & 0x7FFFFFFFu;
    // Off is this one exact value of the 31 bits, not a flag bit: 0x40000001 would be a running
    // count.
    idleAfterCommand = idle != kIdleOff;
    commandPeriods = idle;
    std::copy_n(&block[At(502)], 4, lists[kWriteList]);
    std::copy_n(&block[At(506)], 4, lists[kReadList]);
    std::copy_n(&block[At(514)], 4, lists[kIdleList]);
    // The five bits can say up to 31, but the value and care arrays hold 16.
    patternSize = std::min(block[At(519)] & 0x1F, 16);
    patternNot = block[At(519)] & 0x80;
    // Turns the pattern round into wire order: with a size of 3, patternValue[0] comes from record
    // 522 and patternValue[2] from 520.
    for (int i = 0; i < patternSize; ++i) {
        patternValue[i] = block[At(520) + size_t(patternSize - 1 - i)];
        patternCare[i] = block[At(536) + size_t(patternSize - 1 - i)];
    }
    for (size_t i = 0; i < 8; ++i)
        std::copy_n(&block[kEntries + kEntrySize * i], kEntrySize, objects[i]);
    // Has to follow the pattern size, which decides whether there are data objects.
    LoadProgram(&block[ClauseProgram::kOffset]);
    sampleRate = rate;
    effectiveRate = EffectiveRate(rate);
    return true;
}

void PaSDBusReader::LoadProgram(const uint8_t *program)
{
    dataStates.clear();
    windowed = std::all_of(std::begin(kExtendedMarks), std::end(kExtendedMarks),
                           [&](size_t at) { return program[at] == 0xFF; });
    if (!windowed) {
        dataObjects = patternSize > 0 ? kDataObject : 0;
        return;
    }
    dataObjects = 0;
    const ClauseProgram unpacked = ClauseProgram::Unpack(program);
    const unsigned stored = unsigned(program[kStoredBits]) | unsigned(program[kStoredBits + 1]) << 8;
    for (int s = 0; s < 8; ++s) {
        const ClauseState &state = unpacked.states[s];
        if (!(stored >> (s + 1) & 1u) || state.b.mask == 0)
            continue;
        DataState d;
        d.state = s;
        d.data = state.b.mask;
        // An object named by both conditions counts as data only. EndFrame skips data objects, so
        // left in here it would keep a logicAnd condition from ever being met.
        d.commands = uint8_t(state.a.mask & ~state.b.mask);
        d.logicAnd = state.a.logicAnd;
        dataStates.push_back(d);
        dataObjects = uint8_t(dataObjects | d.data);
    }
    if (patternSize == 0)
        dataObjects = 0;
}

void PaSDBusReader::AdaptProgram(ClauseProgram &program) const
{
    for (const DataState &d : dataStates)
        program.states[d.state].b.trigger = true;
}

std::vector<int> PaSDBusReader::Channels() const
{
    std::vector<int> out{clk, cmd};
    for (int k = 0; k < width; ++k)
        out.push_back(dat[k]);
    if (aux >= 0)
        out.push_back(aux);
    return out;
}

// At 500 MHz 10 periods are 20 samples; at 400 MHz they are 13, the fraction dropped. With a rate
// of 0 the periods are taken as samples.
uint64_t PaSDBusReader::Samples(uint32_t periods) const
{
    if (!effectiveRate)
        return periods;
    return uint64_t((long double)periods * (long double)sampleRate / (long double)effectiveRate);
}

bool PaSDBusReader::InList(int list, int command) const
{
    for (uint8_t b : lists[list]) {
        // 24 and 0x58 both name CMD24. The test for 255 comes first because its low six bits would
        // otherwise name command 63.
        if (b != 255 && (b & 0x3F) == command)
            return true;
    }
    return false;
}

bool PaSDBusReader::CrcChecked() const
{
    return !(auxLowOff && aux >= 0 && !lastAux);
}

// Latches the first cause; later conditions change neither the flag nor the text.
void PaSDBusReader::Condition(const char *why)
{
    if (simpleFound)
        return;
    simpleFound = true;
    simpleCause = why;
}

uint32_t PaSDBusReader::Feed(uint64_t sample, uint64_t levels)
{
    holding = 0;
    const bool clkLevel = Level(levels, clk);
    const bool rise = started && !lastClk && clkLevel;
    const bool fall = started && lastClk && !clkLevel;
    started = true;
    lastClk = clkLevel;
    const bool dat0 = Level(levels, dat[0]);
    lastAux = aux < 0 || Level(levels, aux);

    // Looked at on every sample, not just at clock edges, so a release between clocks counts. A
    // high DAT0 before the first low does not end the phase.
    if (phase == DatPhase::Busy) {
        if (!dat0) {
            busySeen = true;
        } else if (busySeen) {
            phase = DatPhase::Idle;
            statusTimer = false;
        }
    }
    // Runs after the busy check, so a release on the deadline sample itself still cancels the
    // timer.
    if (statusTimer && sample >= statusDeadline) {
        statusTimer = false;
        if (idleAfterStatus)
            Condition("DATA0 idle after CRC status");
    }
    // Runs before the data lines are read, so a block that starts on the deadline sample is too
    // late to stop the condition.
    if (commandTimer && sample >= commandDeadline) {
        commandTimer = false;
        Condition("DATA0 idle after command");
    }
    if (rise)
        lastRise = sample;
    else if (inFrame && gapCheck && gapPeriods > 0 && sample - lastRise > Samples(gapPeriods))
        inFrame = false; // cut by a silence: dropped
    // A rising edge always goes on; a falling edge does so only inside a DDR block, where it
    // carries a data group.
    if (!rise && !(fall && ddr && phase == DatPhase::Block && !skipFall)) {
        // The falling edge of a block's start bit ends here unread; clearing the flag lets the
        // next one be taken as data.
        if (fall)
            skipFall = false;
        return holding;
    }
    if (fall)
        skipFall = false;
    uint8_t group = 0;
    for (int k = 0; k < width; ++k)
        group = uint8_t(group | (Level(levels, dat[k]) ? 1u << k : 0));
    // CMD goes first: a command that ends on the edge where a block starts must already have set
    // lastCommand and openData.
    if (rise)
        TakeCmd(sample, Level(levels, cmd), dat0);
    TakeGroup(sample, group, rise);
    return holding;
}

void PaSDBusReader::TakeCmd(uint64_t sample, bool bit, bool dat0)
{
    if (!inFrame) {
        if (bit)
            return;
        inFrame = true;
        frame.assign(1, false);
        return;
    }
    frame.push_back(bit);
    if (frame.size() == 2) {
        const bool r2 = lastCommand == 2 || lastCommand == 9 || lastCommand == 10;
        // The second bit decides before the last command does, so a new command straight after
        // CMD2 is still read as 48 bits.
        frameLength = bit ? 48 : r2 ? 136 : 48;
    }
    if (frame.size() == frameLength) {
        inFrame = false;
        EndFrame(sample, dat0);
    }
}

void PaSDBusReader::EndFrame(uint64_t sample, bool dat0)
{
    std::vector<uint8_t> bytes(frame.size() / 8, 0);
    // The first bit on the wire becomes bit 7 of byte 0: CMD17 starts 0 1 010001, which gives 0x51
    // and index 17.
    for (size_t i = 0; i < frame.size(); ++i) {
        if (frame[i])
            bytes[i / 8] = uint8_t(bytes[i / 8] | 0x80u >> (i % 8));
    }
    const bool command = frame[1];
    if (command) {
        const int index = bytes[0] & 0x3F;
        if (commandTimer && !(keepCmd13 && index == 13))
            commandTimer = false;
        lastCommand = index;
        if (idleAfterCommand && InList(kIdleList, index)) {
            commandTimer = true;
            commandDeadline = sample + Samples(commandPeriods);
        }
    }
    if (crc7 && CrcChecked()) {
        const bool longResponse = bytes.size() == 17;
        const bool unchecked = !command && !longResponse && bytes[0] == 0x3F;
        if (!unchecked) {
            // The long response leaves its first byte out of the CRC. The last byte is shifted to
            // drop the end bit: CMD0 ends in 0x95, so its CRC7 is 0x4A.
            const uint8_t crc = longResponse ? PaStorageFrames::Crc7(bytes.data() + 1, 15)
                                             : PaStorageFrames::Crc7(bytes.data(), 5);
            if ((bytes.back() >> 1) != crc)
                Condition("CRC7 error");
        }
    }
    // Comes after the CRC7 check, so responses are still checked when only commands are judged.
    if (!command && cmdOnly)
        return;
    for (int i = 0; i < 8; ++i) {
        if (dataObjects >> i & 1u)
            continue;
        // Entry byte 1: bit 7 the DATA0 condition, bit 6 its level.
        const uint8_t care = objects[i][1];
        const bool data0Holds = !(care & 0x80) || dat0 == bool(care & 0x40);
        if (data0Holds && PaStorageFrames::EntryMatches(objects[i], bytes))
            holding |= 1u << i;
    }
    // At this point holding has only this command's objects, as Feed cleared it and TakeGroup has
    // not run. With commands 0b011 and holding 0b001 the window opens for OR but not for AND.
    if (command && windowed) {
        openData = 0;
        for (const DataState &d : dataStates) {
            const uint32_t in = holding & d.commands;
            if (d.commands && (d.logicAnd ? in == d.commands : in != 0))
                openData = uint8_t(openData | d.data);
        }
    }
}

void PaSDBusReader::TakeGroup(uint64_t sample, uint8_t group, bool rise)
{
    const bool dat0 = group & 1;
    switch (phase) {
    case DatPhase::Idle:
        if (!rise || dat0)
            return;
        phase = DatPhase::Block;
        skipFall = true; // the start bit's second half
        groups.clear();
        // 512 bytes on four lines take 1024 groups plus 16 of CRC16, so 1040; with DDR the CRC
        // takes 32 and the sum is 1056.
        groupsWanted = blockLength * 8 / size_t(width) + 16 * (ddr ? 2 : 1);
        // These choices are fixed at the start bit, so a command that ends while the block is
        // running does not change how it is judged.
        blockListed = InList(kWriteList, lastCommand) || InList(kReadList, lastCommand);
        blockWrite = WriteCommand(lastCommand);
        // The data trigger's window names the blocks it judges by itself:
        // its command is the one the form chose, listed or not.
        if (windowed)
            blockData = uint8_t(dataObjects & openData);
        else
            blockData = blockListed ? dataObjects : 0;
        commandTimer = false;
        return;
    case DatPhase::Block: {
        groups.push_back(group);
        const size_t perByte = size_t(8 / width);
        // Equality makes the comparison run once per block, at the group that completes the last
        // pattern byte.
        if (blockData && groups.size() == size_t(patternSize) * perByte) {
            bool agrees = true;
            for (int i = 0; i < patternSize; ++i) {
                uint8_t byte = 0;
                for (size_t s = 0; s < perByte; ++s)
                    byte = uint8_t(byte << width | groups[size_t(i) * perByte + s]);
                agrees = agrees && ((byte ^ patternValue[i]) & patternCare[i]) == 0;
            }
            if (agrees != patternNot)
                holding |= blockData;
        }
        if (groups.size() == groupsWanted)
            phase = DatPhase::EndBit;
        return;
    }
    case DatPhase::EndBit:
        if (!rise)
            return;
        EndBlock();
        phase = blockWrite ? DatPhase::StatusWait : DatPhase::Idle;
        return;
    case DatPhase::StatusWait:
        if (rise && !dat0) {
            phase = DatPhase::Status;
            statusBits = 0;
        }
        return;
    case DatPhase::Status:
        // Counts the three status bits and the end bit after the start bit. Their values are not
        // looked at, so 010 and 101 both lead to the busy wait.
        if (!rise || ++statusBits < 4)
            return;
        phase = DatPhase::Busy;
        busySeen = false;
        if (idleAfterStatus) {
            statusTimer = true;
            statusDeadline = sample + Samples(statusPeriods + 1);
        }
        return;
    case DatPhase::Busy:
        return;
    }
}

void PaSDBusReader::EndBlock()
{
    if (!crc16 || !blockListed || !CrcChecked())
        return;
    // The groups hold data and CRC16 together: 1040 groups on four lines make 520 bytes, 512 of
    // data and then 8 of CRC, two for each line.
    const size_t perByte = size_t(8 / width);
    std::vector<uint8_t> bytes;
    for (size_t g = 0; g + perByte <= groups.size(); g += perByte) {
        uint8_t byte = 0;
        for (size_t s = 0; s < perByte; ++s)
            byte = uint8_t(byte << width | groups[g + s]);
        bytes.push_back(byte);
    }
    const std::vector<uint8_t> data(bytes.begin(), bytes.begin() + long(std::min(bytes.size(), blockLength)));
    const std::vector<uint8_t> sent(bytes.begin() + long(data.size()), bytes.end());
    PaStorageFrames::DatLines lines;
    lines.width = width;
    lines.ddr = ddr;
    if (PaStorageFrames::BlockCrc(data, lines) != sent)
        Condition("CRC16 error");
}

bool PaSDFramesMatcher::Load(const std::vector<uint8_t> &block)
{
    if (!StartLoad(block))
        return false;
    if (!reader.Load(block, context.highRate, context.sampleRate, &misfit))
        return false;
    // Level shifts a 64-bit word by the channel number, and a shift of 64 or more is undefined, so
    // such a block is refused here.
    for (int channel : reader.Channels()) {
        if (channel >= kReadableChannels)
            return Refuse("names channel " + std::to_string(channel) + ", beyond the traffic's 0-63");
    }
    return true;
}

uint32_t PaSDFramesMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    const uint32_t holding = reader.Feed(sample, levels);
    *simpleTrigger = ReportSimple(reader.SimpleFound());
    return holding;
}
