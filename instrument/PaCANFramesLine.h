#pragma once

// The CAN bus on the wire for the stand-in's channel traffic: a
//   can NAME channel=C line=L|H rate=R frames="<frame>; ..." [gap=min-max]
//       [start=sample] [repeat=n]
// line carries the frames of "pa-can" tokens (PaCANFrames.h: "D:hhh",
// "DX:hhhhhhhh", "R:hhh", "RX:...", data bytes "HH", "dlc=N", "nack", "O",
// "X") bit for bit, and takes two tokens of its own: "badcrc" sends the
// frame with its CRC's last bit inverted, "stuff" breaks the stuffing where
// the frame's first stuff bit is due (the level is held a sixth bit; a
// frame with no stuff bit is unchanged) and ends the frame there with an
// error frame. A data or remote frame is: start of frame, the identifier
// (base: 11 bits, RTR, IDE; extended: 11 bits, SRR, IDE, 18 bits, RTR),
// the reserved bits, the length code, the data (none for a remote frame),
// the CRC-15 over those bits, all bit-stuffed; then the CRC delimiter, the
// acknowledge slot (dominant; recessive with "nack"), its delimiter, seven
// end-of-frame bits and three of intermission. "X" is an error frame (six
// dominant bits and an eight-bit delimiter) from the idle bus; "O" an
// overload frame in the intermission right after the frame before it (no
// gap before it). CAN L is dominant low, CAN H dominant high; the line
// idles recessive. Gaps are seeded idle bit times after the intermission.

#include "instrument/PaTraffic.h"

#include <cstdint>
#include <string>
#include <vector>

struct PaCANLineFrame
{
    enum Kind
    {
        Data,
        Remote,
        Overload,
        ErrorFrame,
    };
    Kind kind = Data;
    bool extended = false;
    uint32_t id = 0;
    int dlc = -1; // -1: the byte count
    std::vector<uint8_t> data;
    bool nack = false;
    bool badCrc = false;
    bool stuffError = false;
};

// Where the fields of one sent frame end: the bit (from the source's first
// bit time) right after each field's last bit, so the sample a field ends
// at is the start of that bit. 0 for a field the frame does not have.
struct PaCANFrameBits
{
    PaCANLineFrame::Kind kind = PaCANLineFrame::Data;
    bool extended = false;
    uint64_t start = 0;              // the start-of-frame bit itself (or the flag's first bit)
    uint64_t baseId = 0;             // after the 11 base identifier bits
    uint64_t ide = 0;                // after the IDE bit
    uint64_t extensionId = 0;        // after the 18 extension bits
    uint64_t rtr = 0;                // after the RTR bit
    uint64_t dlc = 0;                // after the length code
    std::vector<uint64_t> dataBytes; // after each data byte
    uint64_t crc = 0;                // after the CRC sequence
    uint64_t crcDelimiter = 0;
    uint64_t ack = 0; // after the acknowledge slot
    uint64_t ackDelimiter = 0;
    uint64_t eof = 0;   // after the seventh end-of-frame bit
    uint64_t error = 0; // after the bit that breaks a rule (stuffing, CRC, acknowledge)
    uint64_t end = 0;   // after the intermission
};

namespace PaCANFramesLine {

// The frames of a quoted frame list; false with the reason for a token
// the wire does not carry.
bool ParseFrames(const std::string &quoted, std::vector<PaCANLineFrame> *frames, std::string *why);

// Appends the frame's bits (true recessive, false dominant) to `bits`,
// starting at bits.size(); the fields' ends into `where`.
void AppendFrame(const PaCANLineFrame &frame, std::vector<bool> &bits, PaCANFrameBits *where);

// The CRC-15 of a bit sequence (polynomial 0x4599), the bus's own.
uint16_t Crc15Bits(const std::vector<bool> &bits);

} // namespace PaCANFramesLine
