#pragma once

// The stand-in's reading of the SVI2 trigger block (LA mode 800, 284
// bytes), by its own code, and the SVI2 bus it decodes from the armed
// sample on (the wire of PaSVI2FramesLine.h).
//
// The block: bytes 8-11 the SVC, SVD, SVT and AUX channels (the inverse of
// the program's mapping; 255: none), the clause program at 48, byte 137
// the mode (bit 1: SVT used), byte 138 the error triggers (bit 0 SVD, bit
// 1 SVT packet error), then eight 18-byte events from 140: +0 bits 0-1 the
// VID operator field, bit 2 NOT SVD, bit 6 the AUX level and 7 its care;
// +1 and +3 the SVD fields and their care (u16, bit 9 VDD, 8 VDDNB, 7
// PSI0_L, 6 PSI1_L, 5 TFN, 2-4 load-line trim, 0-1 offset trim); +5 and +6
// the VID and its care; +7 bits 0-1 the telemetry 2 operator field, 2-3
// telemetry 1's, bit 4 NOT SVT; +8 and +9 SVT1 (bit 1) and SVT0 (bit 0)
// and their care; +10/+12 and +14/+16 the two telemetry values and their
// care (u16, 9 bits). An operator field holds its code with the two bits
// swapped: codes 0 equal, 1 not equal, 2 greater, 3 less or equal.
//
// The rules, as the instrument keeps them:
//  - SVD and SVT are latched at each rising edge of SVC, each line read
//    for its own packets: a packet begins with the start pattern 010 from
//    the idle line and is read for its bits and parity; a packet under way
//    at the armed sample is not seen. AUX is read with the parity bit; a
//    block that names no AUX channel reads it low.
//  - A packet whose parity bit does not make its ones even matches no
//    event; with its error trigger on it triggers by itself after that
//    bit. SVT is read only with SVT used (byte 137 bit 1): without it the
//    SVT channel may be 255, SVT cares are ignored and the SVT error is off.
//  - A part agrees where its cared bits agree and its compared values
//    (VID, telemetry) stand in their operator's relation to the event's;
//    NOT turns a part with a care round.
//  - An event that cares for SVT (with SVT used) holds after the parity
//    bit of an SVT packet that agrees, its SVD part judged on the last
//    whole SVD packet (none yet: only an SVD part without care agrees);
//    any other event holds after the parity bit of an SVD packet that
//    agrees. An event holds for one sample, the one after that edge.

#include "instrument/ProtocolBlockMatcher.h"

#include <cstdint>
#include <string>
#include <vector>

class PaSVI2FramesMatcher : public ProtocolBlockMatcher
{
public:
    static constexpr uint32_t kModeId = 800;

    PaSVI2FramesMatcher() : ProtocolBlockMatcher("SVI2", 284) {}
    bool Load(const std::vector<uint8_t> &block) override;
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override;

private:
    struct Event
    {
        int vidOperator = 0;
        bool notSvd = false, notSvt = false;
        bool aux = false, auxCare = false;
        uint16_t svd = 0, svdCare = 0;
        uint8_t vid = 0, vidCare = 0;
        int telemetry1Operator = 0, telemetry2Operator = 0;
        uint8_t svtBits = 0, svtBitsCare = 0;
        uint16_t telemetry1 = 0, telemetry1Care = 0;
        uint16_t telemetry2 = 0, telemetry2Care = 0;
        bool onSvt = false;
    };
    // One data line's packets.
    struct Reader
    {
        int bits = 0; // the packet's length after its start pattern
        uint32_t shift = 0;
        bool inPacket = false;
        std::vector<bool> got;
        // Takes a latched bit; true when it closed a packet.
        bool Take(bool bit);
        uint32_t Field(int first, int count) const;
        bool EvenOnes() const;
    };
    struct SvdPacket
    {
        uint16_t fields = 0;
        uint8_t vid = 0;
    };
    struct SvtPacket
    {
        uint8_t bits = 0;
        uint16_t telemetry1 = 0, telemetry2 = 0;
    };
    static SvdPacket ReadSvd(const Reader &reader);
    static SvtPacket ReadSvt(const Reader &reader);
    static bool Compare(uint32_t got, uint32_t want, int code);
    bool SvdAgrees(const Event &e, const SvdPacket *packet) const;
    bool SvtAgrees(const Event &e, const SvtPacket &packet) const;

    int svc = -1, svd = -1, svt = -1, aux = -1;
    bool svtUsed = false;
    bool svdErrorTrigger = false, svtErrorTrigger = false;
    Event events[8];

    bool primed = false;
    bool lastClock = false;
    uint32_t pending = 0;
    bool errorFound = false;
    Reader svdReader, svtReader;
    bool haveSvd = false;
    SvdPacket lastSvd;
};
