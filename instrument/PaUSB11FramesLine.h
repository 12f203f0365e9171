#pragma once

// USB 1.1 on the wire for the stand-in's channel traffic: a
//   usb11 NAME dp=C dn=C speed=full|low frames="<segment>; ..." [gap=min-max]
//       [start=sample] [repeat=n]
// line carries the packets of "pa-usb11" tokens (PaUSB11Frames.h: SOF,
// IN|OUT|SETUP, DATA0|DATA1 and their bytes, ACK|NACK|STALL|PRE, bytes
// before any kind, BADCRC, NOEOP) on D+ and D- at 12 Mbit/s (full speed)
// or 1.5 Mbit/s (low speed). A packet is its SYNC (00000001), the PID
// byte and the packet's bytes, least significant bit first, bit-stuffed
// (a 0 after six 1s, counted from the SYNC on) and NRZI-coded (a 0 changes
// the line between J and K, a 1 keeps it); then the end of packet: SE0 for
// two bit times and J for one. J is D+ high and D- low at full speed, the
// opposite at low speed; the line idles in J. Tokens of the line's own:
// "BADSTUFF" sends the packet with a seventh 1 where its first stuff bit is
// due (before the stuff bit; a packet without a stuff bit refuses it),
// NOEOP leaves the SE0 out (the lines go back to J and stay there eight bit
// times at least), "SE0" is an SE0 of ten bit times from the idle bus,
// "IDLE=n" holds J n bit times more. Segments are separated by ";" and by
// seeded idle gaps of gap=min-max bit times. ":eN" error codes belong to
// the records, not to the wire.

#include "instrument/TrafficFrameFields.h"

#include <cstdint>
#include <string>
#include <vector>

struct PaUSB11LineSegment
{
    enum Kind
    {
        Packet,
        Se0,
        Idle,
    };
    Kind kind = Packet;
    std::vector<uint8_t> bytes; // the packet's bytes, the PID first
    bool noEop = false;
    bool badStuff = false;
    uint64_t bitTimes = 0; // SE0 and IDLE=n
};

// The line symbols: what D+ and D- show for one bit time.
enum class PaUSB11Symbol : uint8_t
{
    J,
    K,
    Se0,
};

namespace PaUSB11FramesLine {

constexpr uint64_t kFullSpeedRate = 12000000;
constexpr uint64_t kLowSpeedRate = 1500000;
constexpr uint64_t kSe0BitTimes = 10;
constexpr uint64_t kAfterNoEopBitTimes = 8;

// The segments of a quoted list; false with the reason for a token the
// wire does not carry.
bool ParseFrames(const std::string &quoted, std::vector<PaUSB11LineSegment> *segments, std::string *why);

// Appends the segment's symbols to `symbols` from symbols.size(), and
// where its fields end (bit indexes from the source's first bit time;
// TrafficFrameFields: "start", "pid", "address" (IN, OUT, SETUP: after
// its seventh bit), "frame" (SOF: after its eleventh), "bytes" (after each
// byte, the PID first), "stuff" (after the bit that breaks the stuffing),
// "eop" (the first SE0 bit), "end" (the first J bit after the SE0, or after
// the last bit without it); an SE0 or idle segment "start" and "end").
void AppendSegment(const PaUSB11LineSegment &segment, std::vector<PaUSB11Symbol> &symbols,
                   TrafficFrameFields *where);

} // namespace PaUSB11FramesLine
