#pragma once

// The LIN bus on the wire for the stand-in's channel traffic: a
//   lin NAME channel=C rate=R frames="<frame>; ..." [checksum=enhanced|classic]
//       [gap=min-max] [start=sample] [repeat=n]
// line carries the frames of "pa-lin" tokens (PaLINFrames.h: the
// identifier, data bytes "HH" and "HHxN", BADSYNC, BADPARITY, BADSUM,
// BADSTOP, HEADER) bit for bit, and one token of its own: "WAKE", a frame
// of its own, the wake-up pulse (eight dominant bit times, the byte 80h,
// then four recessive). The record forms "HH:eN" and NOEND have no wire.
// A frame is the break (13 dominant bit times and a recessive delimiter),
// the sync byte 55h (00h with BADSYNC), the protected identifier (its
// parity bits flipped with BADPARITY), 0-8 data bytes and the checksum
// (the line's model, enhanced by default: over the identifier and the
// data; classic: the data only; complemented with BADSUM), each byte a
// dominant start bit, eight bits from bit 0 and a recessive stop bit (the
// last byte's dominant with BADSTOP); then ten recessive bit times, the
// inter-frame space. Dominant is low; the line idles high. Gaps are seeded
// idle bit times after the inter-frame space.

#include <cstdint>
#include <string>
#include <vector>

struct PaLINLineFrame
{
    bool wake = false;
    uint8_t id = 0; // the identifier, 6 bits
    std::vector<uint8_t> data;
    bool badSync = false;
    bool badParity = false;
    bool badSum = false;
    bool badStop = false;
    bool header = false; // no response
};

// Where the fields of one sent frame end, as bits from the source's first
// bit time: the bit right after each field, so a field ends at the start
// of that bit. A byte's field ends after its eighth bit (where its stop bit
// begins). 0 for a field the frame does not have.
struct PaLINFrameBits
{
    bool wake = false;
    uint64_t start = 0;              // the break's (or the pulse's) first bit
    uint64_t breakEnd = 0;           // after the 13 dominant bits
    uint64_t sync = 0;               // after the sync byte's bits
    uint64_t pid = 0;                // after the identifier's bits
    std::vector<uint64_t> dataBytes; // after each data byte's bits
    uint64_t checksum = 0;           // after the checksum's bits
    uint64_t stop = 0;               // after the last byte's stop bit
    uint64_t wakeEnd = 0;            // after the pulse's dominant bits
    uint64_t end = 0;                // after the inter-frame space (the pulse's delimiter)
};

namespace PaLINFramesLine {

// The frames of a quoted frame list; false with the reason for a token the
// wire does not carry.
bool ParseFrames(const std::string &quoted, std::vector<PaLINLineFrame> *frames, std::string *why);

// Appends the frame's bits (true recessive, false dominant) to `bits`,
// starting at bits.size(); the fields' ends into `where`.
void AppendFrame(const PaLINLineFrame &frame, bool enhanced, std::vector<bool> &bits, PaLINFrameBits *where);

// The field ends of a frame as the text the stand-in's control tells:
// "start=S break=S sync=S pid=S data=S,S,... checksum=S stop=S wake=S end=S".
std::string FieldsText(const PaLINFrameBits &fields);

} // namespace PaLINFramesLine
