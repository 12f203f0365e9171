#pragma once

// USB Power Delivery on the wire for the stand-in's channel traffic: a
//   usbpd NAME cc=C rate=R frames="<frame>; ..." [gap=min-max] [start=sample]
//       [repeat=n]
// line carries packets of "pa-usbpd" tokens (PaUSBPDFrames.h: ordered sets,
// hXXXX, xXXXX, dXXXXXXXX, HH, sN, BADCRC, NOEOP, LONG, ":eN") on the CC
// line at R bit/s, each packet as the renderer writes its symbols: the
// ordered set's K-codes, the 4b5b content, its CRC-32 and the EOP (K-code
// 13; always sent on the wire, also where the records choose an end bit
// alone). Error codes belong to the records, not to the wire.
//
// A packet on the wire: 64 preamble bits (0, 1, 0, 1, ...), then each
// symbol's five bits, least significant first, in BMC: the level changes at
// every bit's start and, for a 1, also at its middle. After the last bit the
// line changes once more, holds for a half bit and falls to its idle low
// level. Gaps are seeded idle bit times after each packet.

#include "instrument/PaTraffic.h"
#include "instrument/TrafficFrameFields.h"

#include <cstdint>
#include <string>
#include <vector>

// One frame of the line: its bus tokens as the PA renderer takes them.
struct PaUSBPDLineFrame
{
    std::vector<PaToken> tokens;
};

namespace PaUSBPDFramesLine {

constexpr int kPreambleBits = 64;

// The frames of a quoted list; false with the reason for a token that is
// none of the bus's.
bool ParseFrames(const std::string &quoted, std::vector<PaUSBPDLineFrame> *frames, std::string *why);

// Appends the frame's half bits (the CC level of each) to `halves`; where
// its fields end into `where` as half-bit indices, each the half after the
// field's last bit (TrafficFrameFields): "start" the frame's first half,
// "sop" the ordered set, "header" the message header, "ext" the extended
// header, "data" each content byte after the header (the extended
// header's two included), "crc", "eop", and "end" where the line is idle
// again. A field the packet lacks is 0.
void AppendFrame(const PaUSBPDLineFrame &frame, uint64_t seed, std::vector<bool> &halves,
                 TrafficFrameFields *where);

} // namespace PaUSBPDFramesLine
