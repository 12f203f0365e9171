#pragma once

// LPC on the wire for the stand-in's channel traffic: a
//   lpc NAME lclk=C lframe=C lad=C0,C1,C2,C3 [aux=C] rate=R
//       [edge=rising|falling] frames="<cycle>; ..." [gap=min-max]
//       [start=sample] [repeat=n]
// line carries LPC cycles on LCLK, LFRAME# and LAD[3:0] at R clocks per
// second. A cycle is its kind, then its fields in hexadecimal:
//   ior, iow, memr, memw  addr= data= (one byte) sync=
//   dmar, dmaw            ch= size= data= sync=
//   fwr, fww              idsel= maddr= msize= data= sync=
//   bm0-ior, bm0-iow, bm0-memr, bm0-memw, bm1-... (the two bus masters)
//                         addr= size= data= sync=
// "data=" gives the bytes first byte first ("data=3412"); SIZE (0 one
// byte, 1 two, 3 four) and MSIZE (0 1, 1 2, 2 4, 4 16, 7 128 bytes)
// follow the data when not given and must agree with it when given.
// Missing fields are 0 (one data byte). "aux=0|1" is AUX's level over the
// cycle (low elsewhere). One marker per error trigger sends a faulty
// nibble: "!start" (START 0100b), "!ctdir" (CT/DIR 1100b after START
// 0000b), "!addr" (a bus master's CT/DIR 1100b), "!ch" (DMA channel 4),
// "!size" (SIZE 0010b), "!msize" (MSIZE 0011b), "!sync" (SYNC 1010b).
//
// LCLK runs all the time, a clock two halves: the bus changes in the first
// and is latched at the edge that starts the second (rising: LCLK low,
// then high; falling: high, then low). Idle clocks drive LAD 1111b with
// LFRAME# high. A cycle drives one nibble a clock, LAD[0] its bit 0:
// START with LFRAME# low, then its fields in this order (each its clocks):
//   ior    CT/DIR, ADDR (4), TAR (2), SYNC, DATA
//   iow    CT/DIR, ADDR (4), DATA, TAR (2), SYNC
//   memr   CT/DIR, ADDR (8), TAR (2), SYNC, DATA
//   memw   CT/DIR, ADDR (8), DATA, TAR (2), SYNC
//   dmar   CT/DIR, CHANNEL, SIZE, DATA, TAR (2), SYNC
//   dmaw   CT/DIR, CHANNEL, SIZE, TAR (2), SYNC, DATA
//   fwr    IDSEL, MADDR (7), MSIZE, TAR (2), SYNC, DATA
//   fww    IDSEL, MADDR (7), MSIZE, DATA, TAR (2), SYNC
//   bm read   TAR (2), CT/DIR, ADDR (4 or 8), SIZE, TAR (2), SYNC, DATA
//   bm write  TAR (2), CT/DIR, ADDR (4 or 8), SIZE, DATA, TAR (2), SYNC
// START is 0000b, 1101b / 1110b (firmware read / write) or 0010b / 0011b
// (bus master 0 / 1); CT/DIR is the kind's code in bits 3-1 (I/O read 0,
// write 1, memory 2 and 3, DMA 4 and 5); addresses go most significant
// nibble first, data bytes low nibble first; TAR is 1111b. Gaps are seeded
// idle clocks after each cycle.

#include "instrument/TrafficFrameFields.h"

#include <cstdint>
#include <string>
#include <vector>

struct PaLPCLineFrame
{
    int kind = 0; // 1-16: the cycle types of the trigger's list
    uint8_t start = 0, ctDir = 0, idsel = 0, channel = 0, size = 0, sync = 0;
    uint32_t address = 0;
    std::vector<uint8_t> data{0};
    bool aux = false;
};

namespace PaLPCFramesLine {

// Level bits of a half: the roles' order of the traffic's lpc source.
constexpr uint32_t kLclk = 1u << 0;
constexpr uint32_t kLframe = 1u << 1;
constexpr int kLadShift = 2;
constexpr uint32_t kAux = 1u << 6;
constexpr int kRoles = 7;

// The cycles of a quoted list; false with the reason for a word the wire
// does not carry.
bool ParseFrames(const std::string &quoted, std::vector<PaLPCLineFrame> *frames, std::string *why);

// The levels of one idle clock's two halves.
void AppendIdle(bool risingEdge, std::vector<uint32_t> &halves);

// Appends the cycle's halves; where its fields end into `where` as the
// halves of their latching edges ("start" the START clock's first half,
// "start-nibble" its latch,
// then "ctdir", "idsel", "addr", "ch", "size", "tar" (one per TAR), "sync",
// "data" (one per byte), and "end" the half after the cycle). The
// generator places a field one sample past its edge.
void AppendFrame(const PaLPCLineFrame &frame, bool risingEdge, std::vector<uint32_t> &halves,
                 TrafficFrameFields *where);

} // namespace PaLPCFramesLine
