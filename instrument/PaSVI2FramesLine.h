#pragma once

// SVI2 on the wire for the stand-in's channel traffic: a
//   svi2 NAME svc=C svd=C [svt=C] [aux=C] rate=R frames="<packet>; ..."
//       [gap=min-max] [start=sample] [repeat=n]
// line carries SVD packets on SVC and SVD and SVT packets on SVC and SVT,
// at R bit/s. A packet names its fields, in hexadecimal, missing ones 0:
//   "svd vdd=1 vddnb=0 psi0=0 vid=3A psi1=1 tfn=0 ll=3 off=2"
//   "svt svt1=1 svt0=0 t1=1F8 t2=FF"
// with "!" for a packet error (a wrong parity bit) and "aux=0|1" for the
// AUX level over the packet (low elsewhere).
//
// A bit is two halves: the data line changes with SVC low, SVC rises at
// the second half, where the bit is latched; SVC rests high and the data
// lines low between packets, and the line a packet does not use stays low.
// A packet's bits, most significant first: the start pattern 010, then
// for SVD: VDD, VDDNB, PSI0_L, the VID (8 bits), PSI1_L, TFN, the
// load-line slope trim (3) and the offset trim (2); for SVT: SVT1, SVT0,
// telemetry 1 (9 bits) and telemetry 2 (9); then the parity bit, which
// makes the ones of the fields and itself even. Gaps are seeded idle bit
// times after each packet.

#include "instrument/TrafficFrameFields.h"

#include <cstdint>
#include <string>
#include <vector>

struct PaSVI2LineFrame
{
    bool svt = false; // an SVT packet, else an SVD one
    // SVD.
    uint8_t vdd = 0, vddnb = 0, psi0 = 0, vid = 0, psi1 = 0, tfn = 0, loadLine = 0, offset = 0;
    // SVT.
    uint8_t svt1 = 0, svt0 = 0;
    uint16_t telemetry1 = 0, telemetry2 = 0;
    bool packetError = false;
    bool aux = false;
};

namespace PaSVI2FramesLine {

// Level bits of a half: the roles' order of the traffic's svi2 source.
constexpr uint32_t kSvc = 1u << 0;
constexpr uint32_t kSvd = 1u << 1;
constexpr uint32_t kSvt = 1u << 2;
constexpr uint32_t kAux = 1u << 3;
constexpr uint32_t kIdleLevels = kSvc;

constexpr int kStartBits = 3;
constexpr int kSvdBits = 19; // fields and parity
constexpr int kSvtBits = 21;

// The packets of a quoted list; false with the reason for a word the wire
// does not carry.
bool ParseFrames(const std::string &quoted, std::vector<PaSVI2LineFrame> *frames, std::string *why);

// Appends the packet's half-bit steps (levels as above) to `halves`;
// where its fields end into `where` as the halves of their last latching
// edges (TrafficFrameFields: "start" the packet's first half, then each
// field by its key, "parity", and "end" the half after the packet). The
// generator places a field one sample past its edge.
void AppendFrame(const PaSVI2LineFrame &frame, std::vector<uint32_t> &halves, TrafficFrameFields *where);

} // namespace PaSVI2FramesLine
