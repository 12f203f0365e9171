#pragma once

// The stand-in's reading of a USB 1.1 trigger block (LA mode 760, 297
// bytes), by its own code, and the bus it decodes from the armed sample on.
//
// The block: bytes 8 and 9 D+ and D- (the inverse of the program's
// mapping; 255: none), the clause program at 48, byte 137 the samples per
// low-speed bit and 138 per half bit (a full-speed bit is an eighth of
// them), byte 139 the speed (bit 1 full, else bit 0 low; neither: the block
// is refused), byte 140 the bus conditions (bit 1 idle state, 2 bus idle, 3
// SE0, 4 end of frame, 6 start of frame), 141 the errors (bit 0 bit stuff,
// 1 EOP, 2 CRC16, 3 CRC5, 4 PID), then eight 19-byte events from 145: +1
// the PID in bits 0-3 and its care in 4-7, +3 and +5 the frame number and
// its care (11 bits), +7 and +8 the address, +9 the data position, +10 the
// data count (bits 0-2) and fixed position (bit 7), +11 four data bytes and
// +15 their cares.
//
// The address: byte 7 bits 0-6 are a value and byte 8 bits 0-6 its care
// mask, byte 7 bit 7 negates: the event holds when the packet's address
// agrees with the value on the cared bits, or, negated, when it does not.
// The bytes carry no more: the program stores ">=" as "=" and "<=" as "!="
// (the editor's mode byte stays at home), and a range's two bounds where a
// care mask stands ("In Range" 02h-10h sends 02 10: A agrees with 02h on
// bit 4, that is A's bit 4 is 0; "Not In Range" negates it). Range events
// trigger by that reading.
//
// The rules, as the instrument keeps them:
//  - Bits last the block's bit time from the last change of the lines and
//    are read at the half bit; J, K and SE0 are read from D+ and D- (J: D+
//    high at full speed, D- high at low speed). A packet counts only from
//    the idle bus: after arming the lines must first be J for eight bit
//    times (or end an SE0).
//  - A packet is its SYNC, then bytes least significant bit first, NRZI
//    (a change a 0, no change a 1) with a stuff bit after six 1s (counted
//    from the SYNC on), ended by SE0. Its bytes after the PID are its data,
//    the CRC16 among them: the bus tells the CRC only at the end of packet.
//  - An event holds for one sample, the one after the last bit it compares:
//    the PID byte; an address (IN, OUT, SETUP only) after its seventh bit;
//    a frame number (SOF only) after its eleventh; data (DATA0, DATA1 only)
//    after the last data byte with a care bit, at the fixed position or at
//    any. An event that compares an address, a frame number or data never
//    holds on a packet without it.
//  - A chosen condition triggers by itself where it is recognised: start of
//    frame at the SYNC's first sample, end of frame at the first J after an
//    end of packet, SE0 at the first sample of an SE0 from the idle bus,
//    idle state at the first J after any SE0, bus idle after eight bit
//    times of J after an SE0; the PID error after the PID byte, CRC5 (SOF
//    and tokens: three bytes) and CRC16 (data packets) errors and an end
//    of packet off a byte boundary (EOP error) where the end of packet
//    begins; a bit stuff error after a seventh 1, and an EOP error after an
//    eighth bit time of J in a packet (one that ends without SE0). After a
//    bit stuff error the packet is read no further.

#include "instrument/ProtocolBlockMatcher.h"

#include <cstdint>
#include <string>
#include <vector>

class PaUSB11BusReader
{
public:
    struct Event
    {
        uint8_t pid = 0;
        uint8_t pidCare = 0;
        uint16_t frame = 0;
        uint16_t frameCare = 0;
        uint8_t address = 0;
        uint8_t addressCare = 0;
        bool negate = false;
        uint8_t position = 0;
        int count = 0;
        bool fixed = false;
        uint8_t data[4] = {};
        uint8_t care[4] = {};
    };

    // False with the reason for a block it cannot judge.
    bool Load(const std::vector<uint8_t> &block, bool highRate, std::string *why);
    int Dp() const { return dp; }
    int Dn() const { return dn; }
    // Follows the lines one sample on; the events that hold at it.
    uint32_t Feed(uint64_t sample, bool dpLevel, bool dnLevel);
    bool SimpleFound() const { return simpleFound; }
    const std::string &SimpleCause() const { return simpleCause; }

private:
    enum class Symbol : uint8_t
    {
        J,
        K,
        Se0,
    };
    enum class Phase
    {
        Integrate,
        Idle,
        AfterSe0,
        Packet,
        Skip,
        EndOfPacket,
        Se0,
    };
    enum class Packet
    {
        Other,
        Token,
        StartOfFrame,
        Data,
    };
    uint64_t Boundary(uint64_t k) const;
    void Edge(Symbol from, Symbol to);
    void Commit(Symbol symbol);
    void Take(bool bit);
    void OnPid();
    void OnByte();
    void EndPacket();
    void Condition(uint8_t byte, int bit, const char *why);

    int dp = -1;
    int dn = -1;
    bool fullSpeed = true;
    double bitTime = 0;
    uint64_t samplePoint = 0;
    uint8_t bus = 0;
    uint8_t errors = 0;
    Event events[8];

    uint64_t now = 0;
    bool started = false;
    Symbol last = Symbol::J;
    uint64_t syncAt = 0;
    uint64_t bitIndex = 0;
    bool sampled = false;
    Symbol sampledSymbol = Symbol::J;
    uint32_t holding = 0;

    Phase phase = Phase::Integrate;
    int count = 0; // J bit times (Integrate, AfterSe0)
    int same = 0;  // equal symbols since the last change
    int ones = 0;  // 1 bits since the last 0 (stuffing)
    Symbol previous = Symbol::J;
    std::vector<bool> bits; // the packet's bits, stuff bits dropped
    std::vector<uint8_t> bytes;
    Packet kind = Packet::Other;
    uint32_t candidates = 0; // events whose PID and kind fit the packet

    bool simpleFound = false;
    std::string simpleCause;
};

// The 760 matcher: the reader above on the block's two channels (0-63).
class PaUSB11FramesMatcher : public ProtocolBlockMatcher
{
public:
    static constexpr uint32_t kModeId = 760;

    PaUSB11FramesMatcher() : ProtocolBlockMatcher("USB 1.1", 297) {}
    bool Load(const std::vector<uint8_t> &block) override;
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override;
    std::string SimpleKind() const override { return reader.SimpleCause(); }

private:
    PaUSB11BusReader reader;
};
