#pragma once

// The stand-in's reading of an SD / eMMC trigger block (LA mode 340, 504
// bytes, the clause program packed either way), by its own code, and the
// bus it follows from the armed sample on.
//
// The block: channel bytes 8 + k (the inverse of the program's mapping) for
// CLK (k 0), CMD (1), DAT0-DAT7 (2-9) and AUX (21), 255 none; the program
// at 48; the SD part from 137 (record offsets 489-567 below, block offset
// = record offset - 352); eight 36-byte object entries from 216.
//   489 bits 0-1  data lines: 0 one, 1 four, 2 eight (3: refused)
//   501           bits 0-5 block length / 16 (0: 512), bit 6 CMD13 kept
//                 waiting, bit 7 DDR
//   492           bits 0-27 the command gap in periods, bit 30 its check
//                 on, bit 31 CMD only (responses are read but no object is
//                 judged)
//   496           bits 0-27 periods - 1, bit 31: DATA0 idle after a CRC
//                 status
//   500           bit 0 CRC7 errors, bit 1 CRC16 errors, bit 6 no CRC check
//                 while AUX is low
//   502, 506      write and read command lists (255 empty; 0x40 | n reads n)
//   510           bits 0-30 periods, 0x40000000 off: DATA0 idle after a
//                 command of the idle list at 514
//   519           bits 0-4 the data pattern's size in bytes (0: none), bit 7
//                 NOT match; 520-535 its values, 536-551 its care masks, the
//                 last pattern byte first
// Bits 4 and 6 of 489, bits 28-29 of 492, bit 2 of 500 and 552-563 are
// layout only here. The output delays (490, 491, at most four periods)
// would move the sample point; the traffic's lines change a quarter clock
// before the rising edge and hold a whole clock, so the bits read stay the
// same and the stand-in reads at the edge.
//
// The rules, as the instrument keeps them:
//  - CMD and the data lines are read at each rising edge of CLK, the
//    second data group of a DDR clock at the falling edge. A frame on CMD
//    begins with a 0; its second bit tells a command (1: 48 bits) from a
//    response (0: 48 bits, 136 for R2 after CMD2, CMD9 and CMD10).
//  - Instants are frame end bits. An object holds at a command's end bit,
//    and at a response's while CMD only is off, when the frame agrees with
//    its value on its care bits over its care-byte count of bytes (entry
//    byte 1 bits 0-4; frame bit 0 in bit 7 of entry byte 2) and, with its
//    DATA0 condition (byte 1 bit 7), DAT0 has the level of bit 6 there.
//  - A data block begins with DAT0 low at a rising edge: its length, then
//    the CRC16 of each line (16 clocks, on both edges with DDR), then the
//    end bit. A block after a write-list command is answered by the CRC
//    status on DAT0 (0, three bits, 1); the next low of DAT0 after it is
//    the card's busy.
//  - By themselves, where chosen: a CRC7 error at a frame's end bit (R3
//    and SD's R4, 0x3F and no check bits, are not checked); a CRC16 error
//    at the end bit of a block after a write- or read-list command; none
//    of these while AUX is low with 500 bit 6; DATA0 idle after a CRC
//    status when, from the status's end bit, DAT0 has not come back high
//    from the card's busy within 496's count + 1 periods; DATA0 idle after
//    a command of the idle list when no block starts within 510's count
//    from its end bit (another command ends the wait, but CMD13 with 501
//    bit 6).
//  - A frame cut by a silence: with the gap check on and a gap of at least
//    one period, a frame on CMD under way while CLK has not risen for
//    longer than the gap is dropped (no instant, no CRC7 check, not the
//    last command); the next 0 on CMD starts a new frame. A gap of 0
//    checks nothing (the default record's 492 says so and would drop every
//    frame); a running clock is no silence, whatever CMD carries.
//  - A data object holds at the last pattern byte of a block after a
//    write- or read-list command (a list byte names its command by bits
//    0-5: a plain index or the frame's first byte) whose first bytes agree
//    with the pattern on its care bits (with NOT match: do not agree); a
//    data object's entry (the form writes care count 6, first byte 40h
//    under C0h) is not read as a frame's. Which objects are data
//    objects and which blocks they judge, by the program's packing:
//     - plain (bytes 41-42 and 87 zero, the command trigger): object 7
//       while 519 names a size, on every such block;
//     - extended (41-42 0xFF 0xFF, 87 0xFF, the data trigger): a state
//       whose condition A has its stored bit (bytes 43-44, bit s + 1 for
//       state s) and whose condition B names objects is a data state. Its
//       B objects are data objects; its condition A, at a command's end
//       bit, opens the data window: the blocks that follow are judged for
//       those objects until a command ends that does not hold A (a
//       response leaves the window open). Condition B of a data state
//       triggers (its own trigger bit is not needed); condition A takes its
//       next state as any condition does. A block in the window is
//       judged whether or not its command is on a list (a converted
//       page's record keeps the fill's lists, which name the other data
//       commands, beside objects for READ). With no size in 519 a data
//       object never holds.
// Periods are of the effective rate (CounterRate: 250 or 300 MHz above 200
// MHz), counted in the capture's samples.

#include "instrument/PaStorageFrames.h"
#include "instrument/ProtocolBlockMatcher.h"

#include <cstdint>
#include <string>
#include <vector>

class PaSDBusReader
{
public:
    // False with the reason for a block it cannot judge.
    bool Load(const std::vector<uint8_t> &block, bool highRate, uint64_t sampleRate, std::string *why);
    int Clk() const { return clk; }
    int Cmd() const { return cmd; }
    // The channels the reader looks at (CLK, CMD, the data lines, AUX).
    std::vector<int> Channels() const;
    // Follows the lines one sample on; the objects that hold at it.
    uint32_t Feed(uint64_t sample, uint64_t levels);
    bool SimpleFound() const { return simpleFound; }
    // The data states' condition B triggers.
    void AdaptProgram(ClauseProgram &program) const;
    const std::string &SimpleCause() const { return simpleCause; }

private:
    enum class DatPhase
    {
        Idle,
        Block,
        EndBit,
        StatusWait,
        Status,
        Busy,
    };

    // Condition A and B of a data state of the extended program.
    struct DataState
    {
        int state = -1;
        uint8_t commands = 0;
        bool logicAnd = false;
        uint8_t data = 0;
    };

    void LoadProgram(const uint8_t *program);
    bool Level(uint64_t levels, int channel) const { return channel >= 0 && ((levels >> channel) & 1u); }
    void TakeCmd(uint64_t sample, bool bit, bool dat0);
    void EndFrame(uint64_t sample, bool dat0);
    void TakeGroup(uint64_t sample, uint8_t group, bool rise);
    void EndBlock();
    void Condition(const char *why);
    bool InList(int at, int command) const;
    bool CrcChecked() const;
    uint64_t Samples(uint32_t periods) const;

    int clk = -1;
    int cmd = -1;
    int dat[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int aux = -1;
    int width = 1;
    bool ddr = false;
    size_t blockLength = 512;
    bool cmdOnly = false;
    bool crc7 = false;
    bool crc16 = false;
    bool auxLowOff = false;
    bool keepCmd13 = false;
    bool idleAfterStatus = false;
    uint32_t statusPeriods = 0;
    bool idleAfterCommand = false;
    uint32_t commandPeriods = 0;
    uint8_t lists[3][4] = {};
    int patternSize = 0;
    bool patternNot = false;
    uint8_t patternValue[16] = {};
    uint8_t patternCare[16] = {};
    uint8_t objects[8][PaStorageFrames::kObjectEntrySize] = {};
    bool gapCheck = false;
    uint32_t gapPeriods = 0;
    // Objects judged on blocks, not frames; the data states (extended
    // program only: otherwise object 7 judges every listed block).
    uint8_t dataObjects = 0;
    std::vector<DataState> dataStates;
    bool windowed = false;
    uint64_t sampleRate = 0;
    uint64_t effectiveRate = 0;

    bool started = false;
    bool lastClk = false;
    bool lastAux = true;
    // CMD.
    bool inFrame = false;
    std::vector<bool> frame;
    size_t frameLength = 48;
    int lastCommand = -1;
    uint64_t lastRise = 0;
    // The data objects whose window the last command opened.
    uint8_t openData = 0;
    // Data lines.
    DatPhase phase = DatPhase::Idle;
    bool blockListed = false;
    bool blockWrite = false;
    uint8_t blockData = 0; // the data objects this block is judged for
    std::vector<uint8_t> groups;
    size_t groupsWanted = 0;
    int statusBits = 0;
    bool busySeen = false;
    bool skipFall = false;
    bool statusTimer = false;
    uint64_t statusDeadline = 0;
    bool commandTimer = false;
    uint64_t commandDeadline = 0;
    uint32_t holding = 0;
    bool simpleFound = false;
    std::string simpleCause;
};

// The 340 matcher: the reader above on the block's channels (0-63).
class PaSDFramesMatcher : public ProtocolBlockMatcher
{
public:
    static constexpr uint32_t kModeId = 340;

    PaSDFramesMatcher() : ProtocolBlockMatcher("SD", 504) {}
    bool Load(const std::vector<uint8_t> &block) override;
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override;
    std::string SimpleKind() const override { return reader.SimpleCause(); }
    void AdaptProgram(ClauseProgram &program) const override { reader.AdaptProgram(program); }

private:
    PaSDBusReader reader;
};
