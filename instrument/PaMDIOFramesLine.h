#pragma once

// MDIO on the wire for the stand-in's channel traffic: a
//   mdio NAME mdc=C mdio=C rate=R frames="<frame>; ..." [pre=n] [gap=min-max]
//       [start=sample] [repeat=n]
// line carries the frames of "pa-mdio" tokens (PaMDIOFrames.h: the
// operations R22, W22, A45, W45, RI45 and R45 with the PHY, the register or
// device and two data bytes, or "F" and the frame's bytes as they stand) on
// MDC and MDIO at R bit/s, and one token of its own: "TA!", the frame's
// turnaround driven 11 instead of 10 (a byte written "HH!" says the same).
// "N" (a frame left open) is a record form, not a frame on the wire.
// A frame is its preamble of n 1s (32 by default), then its bits most
// significant first: ST, OP, PHYAD, REGAD, TA and 16 bits of data for an
// operation. Between frames MDIO idles high for the seeded gap of bit times.
// MDC runs all along: low for the first half of a bit time and high for the
// second; MDIO changes a quarter into the bit, so both MDC edges around the
// bit's middle read it.

#include "instrument/TrafficFrameFields.h"

#include <cstdint>
#include <string>
#include <vector>

struct PaMDIOLineFrame
{
    std::vector<uint8_t> bytes; // the frame after its preamble, header packed
    bool operation = false;     // an operation marker: ST to DATA, 32 bits
};

namespace PaMDIOFramesLine {

constexpr uint64_t kDefaultPreamble = 32;
constexpr uint64_t kMaxPreamble = 1024;
// A bit time in quarters: MDIO changes at 1, MDC rises at 2 and falls at 4.
constexpr uint64_t kQuarters = 4;

// The frames of a quoted list; false with the reason for a token the wire
// does not carry.
bool ParseFrames(const std::string &quoted, std::vector<PaMDIOLineFrame> *frames, std::string *why);

// Appends the frame's MDIO bits (the preamble first) to `bits` from
// bits.size(), and where its fields lie (bit indexes from the source's
// first bit): "start" (the preamble's first bit), then, as the bit whose
// reading ends them (that bit's MDC rise is where the field is known):
// "sof" (the first bit after the preamble), "op", "phy", "reg", "ta" and
// "data" for an operation, and "end", the bit after the frame's last.
void AppendFrame(const PaMDIOLineFrame &frame, uint64_t preamble, std::vector<bool> &bits,
                 TrafficFrameFields *where);

} // namespace PaMDIOFramesLine
