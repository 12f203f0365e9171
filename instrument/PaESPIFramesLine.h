#pragma once

// eSPI on the wire for the stand-in's channel traffic: an
//   espi NAME sclk=C cs=C io0=C [io1=C] [io2=C] [io3=C] [alert=C] rate=R
//       [io=1|2|4] frames="<frame>; ..." [gap=min-max] [start=] [repeat=n]
// line carries transactions of "pa-espi" tokens (PaESPIFrames.h): "S" the
// chip select asserted, bytes "HH" and "HHxN", "C" the CRC-8 of the bytes
// since "S" or the last "|", "C!" a wrong one, "|" the turnaround (the
// bytes after it are the response), "P" the chip select released; "A" an
// Alert while the chip select is high, on I/O 1 or, with alert=, on the
// Alert pin. Bytes go most significant bit first: Single I/O one bit a
// clock (the command on I/O 0, the response on I/O 1), Dual bits 7 and 6 on
// I/O 1 and 0, Quad bits 7-4 on I/O 3-0. A clock is a half with SCLK low
// and the data set, then a half with SCLK high (the rising edge samples).
// The chip select falls a half before the first clock and rises a half
// after the last; the bus idles with CS# high, SCLK low and the I/O lines
// high. Gaps are seeded idle clocks between the transactions.

#include "instrument/TrafficFrameFields.h"

#include <cstdint>
#include <string>
#include <vector>

struct PaESPILineFrame
{
    bool alert = false;
    std::vector<uint8_t> command; // the bytes before "|", its CRC and turnaround bytes among them
    std::vector<uint8_t> response;
    bool released = true; // "P" ends the frame
};

namespace PaESPIFramesLine {

// Signal bits of the line's levels, in the roles' order of the traffic's
// espi source: SCLK, CS#, I/O 0-3, Alert.
constexpr uint32_t kSclk = 1u << 0;
constexpr uint32_t kCs = 1u << 1;
constexpr uint32_t kIo0 = 1u << 2;
constexpr uint32_t kAlert = 1u << 6;
constexpr int kRoles = 7;
constexpr uint32_t kIdle = kCs | (0xFu << 2) | kAlert;
constexpr int kAlertHalves = 8;

// The frames of a quoted list; false with the reason for a token the wire
// does not carry.
bool ParseFrames(const std::string &quoted, std::vector<PaESPILineFrame> *frames, std::string *why);

// Appends the frame's half-clock steps to `halves`, from halves.size() on,
// and where its fields end as half indexes (TrafficFrameFields: "start"
// the chip select's fall, "bytes" the half after each byte's last rising
// edge, command and response alike, "end" the chip select's rise; an Alert
// "start" and "end").
void AppendFrame(const PaESPILineFrame &frame, int ioLines, bool alertPin, std::vector<uint32_t> &halves,
                 TrafficFrameFields *where);

} // namespace PaESPIFramesLine
