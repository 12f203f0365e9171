#pragma once

// SVID on the wire for the stand-in's channel traffic: a
//   svid NAME sclk=C sdata=C [alert=C] [aux=C] rate=R frames="<frame>; ..."
//       [gap=min-max] [start=sample] [repeat=n]
// line carries transactions of "pa-svid" tokens (PaSVIDFrames.h) on SCLK
// and SDATA at R bit/s. A frame is one "vA.CC.PP.K.SS" transaction, with
// "S" and "P" allowed around it (the wire always sends both patterns),
// "A" (ALERT held low over the frame) and "aux=0|1" (AUX's level over the
// frame; low elsewhere); ":e2" on the transaction sends a wrong master
// parity bit, other error codes belong to the records, not to the wire.
//
// A bit is two halves: SDATA changes with SCLK low, SCLK rises at the
// second half, where the bit is latched; SCLK rests high and SDATA low
// between frames. A frame's bits: the start pattern 010, the VR address
// (4 bits), the command (5), the master payload (8), the master parity
// (the XOR of those 17 bits), the end pattern 011, two turnaround bits
// (00), the acknowledge (2), the slave payload (8) and the slave parity
// (the XOR of acknowledge and payload), most significant bit first. Gaps
// are seeded idle bit times after each frame.

#include "instrument/TrafficFrameFields.h"

#include <cstdint>
#include <string>
#include <vector>

struct PaSVIDLineFrame
{
    uint8_t address = 0;
    uint8_t command = 0;
    uint8_t master = 0;
    uint8_t ack = 0;
    uint8_t slave = 0;
    bool parityError = false;
    bool alert = false;
    bool aux = false;
};

namespace PaSVIDFramesLine {

// Level bits of a half: the roles' order of the traffic's svid source.
constexpr uint32_t kSclk = 1u << 0;
constexpr uint32_t kSdata = 1u << 1;
constexpr uint32_t kAlert = 1u << 2;
constexpr uint32_t kAux = 1u << 3;
// The idle bus: SCLK high, SDATA low, ALERT high (not asserted), AUX low.
constexpr uint32_t kIdleLevels = kSclk | kAlert;

constexpr int kStartBits = 3;
constexpr int kEndBits = 3;
constexpr int kTurnaroundBits = 2;
constexpr int kFrameBits = 37;

// The frames of a quoted list; false with the reason for a token the wire
// does not carry.
bool ParseFrames(const std::string &quoted, std::vector<PaSVIDLineFrame> *frames, std::string *why);

// Appends the frame's half-bit steps (levels as above) to `halves`, from
// halves.size() on; where its fields end into `where` as the halves of
// their last latching edges (TrafficFrameFields: "start" the frame's first
// half, then "address", "command", "master", "parity", "ack", "slave" and
// "slave-parity", and "end" the half after the frame's last). The
// generator places a field one sample past its edge.
void AppendFrame(const PaSVIDLineFrame &frame, std::vector<uint32_t> &halves, TrafficFrameFields *where);

} // namespace PaSVIDFramesLine
