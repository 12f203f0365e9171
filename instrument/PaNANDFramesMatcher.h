#pragma once

// The stand-in's reading of a NAND flash trigger block (LA mode 320, 476
// bytes), by its own code, and the bus it follows from the armed sample on.
//
// The block: bytes 8-30 the channels of CLE, ALE, RE#, WE#, CE#, R/B#,
// DQS and I/O 0-15 (the inverse of the program's mapping; 255: none); the
// clause program at 48; byte 137 the bus (bit 0 R/B# monitored, bit 3 DQS
// used, bit 4 DDR data, bit 5 x16, bit 6 reverse DQS, bit 7 reverse RE#);
// 138 and 139 tREA and tDQSQ (bits 0-4 trigger clock periods, bits 5-7
// eighths of one); 140-147 the commands accepted while busy; six busy-time
// entries of 8 bytes from 149 (a u32: bits 0-27 trigger clock periods, bit
// 31 on; then four commands); eight 33-byte events from 212.
//
// The rules, as the instrument keeps them:
//  - Cycles count while CE# is low. WE# rising latches a command (CLE
//    high), an address (ALE high) or a written data byte (both low). Read
//    data is sampled tREA after RE# falls; with DDR data (bit 4) on both
//    DQS edges instead, tDQSQ after each. x16 reads I/O 0-15, else 0-7;
//    latches take I/O 0-7.
//  - A transaction runs from a command latch to the next. With R/B#
//    monitored, a command latched while R/B# is low counts only when it is
//    one of 140-147; one that does not count is no latch at all.
//  - An event: byte 0 bits 0-2 count the command and address bytes
//    compared (n + 1), bit 5 a range, bit 6 negates; byte 1 the command and
//    byte 8 its care bits; the n address bytes end at byte 7 (value or
//    lower bound) and at byte 14 (care bits or upper bound), least
//    significant first. They are compared with the transaction's last n
//    address latches, the first of them least significant (the column
//    bytes come first on the bus): under the care bits, or between the
//    bounds with a range; the negate bit turns it round. With byte 15 bit
//    6 the data words in the reverse slots at 17 (values) and 25 (care)
//    are compared with the transaction's data cycles from byte 16 less the
//    words stored; a word's slot is stored when it or a later slot's word
//    has care bits.
//  - An event holds for one sample, at its last compared cycle: its last
//    data word, else the address latch that completes its n bytes, else
//    the command latch. An event comparing nothing holds nowhere.
//  - An enabled busy-time entry triggers by itself where R/B# has been low
//    for its periods after a transaction whose command is one of its four.
//  - A block it cannot judge (a needed channel 255 or beyond the traffic's
//    0-63, DDR without DQS) runs untriggered with the reason.

#include "instrument/ProtocolBlockMatcher.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class PaNANDFramesMatcher : public ProtocolBlockMatcher
{
public:
    static constexpr uint32_t kModeId = 320;
    static constexpr size_t kBlockSize = 476;

    PaNANDFramesMatcher() : ProtocolBlockMatcher("NAND", kBlockSize) {}
    bool Load(const std::vector<uint8_t> &block) override;
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override;

private:
    struct Event
    {
        int count = 0; // n + 1; 0: no command or address compared
        bool range = false;
        bool negate = false;
        uint8_t command = 0;
        uint8_t commandCare = 0;
        uint64_t lower = 0;
        uint64_t upper = 0;
        int words = 0; // data words compared
        int offset = 0;
        uint16_t data[4] = {};
        uint16_t care[4] = {};
        bool Compares() const { return count > 0 || words > 0; }
    };
    struct BusyEntry
    {
        uint64_t periods = 0;
        uint8_t commands[4] = {};
    };

    uint32_t Latch(uint64_t sample, uint32_t value, int kind, bool busy);
    uint32_t DataWord(uint16_t value);
    bool AddressHolds(const Event &e) const;
    bool DataHolds(const Event &e) const;
    bool CommandHolds(const Event &e) const;
    int Level(uint64_t levels, int role) const;

    int channels[23];
    uint8_t options = 0;
    uint64_t treaSamples = 0;
    uint64_t tdqsqSamples = 0;
    uint8_t busyCommands[8] = {};
    std::vector<BusyEntry> busyEntries;
    Event events[8];
    uint64_t clock = 0;

    bool started = false;
    uint64_t last = 0;
    std::deque<uint64_t> reads; // samples at which read data is taken
    bool inTransaction = false;
    uint8_t command = 0;
    std::vector<uint8_t> addresses;
    std::vector<uint16_t> data;
    bool busyLow = false;
    uint64_t busySince = 0;
    uint8_t busyCommand = 0;
    bool busyAfterCommand = false;
    bool busyFound = false;
};
