#pragma once

// UHS-II as the stand-in's firmware writes it (id 1330): narrow data
// records (data bits 0-23, line bit 24, no level bits), one word per lane
// symbol. Bits 0-15 the lane's half, bit 16 the lane (1: D1, card to
// host); a symbol on both lanes at one clock is two words, D0's first, D1's
// at tick delta 0. A lane's half:
//   bits 0-7    the symbol's byte
//   bit 8       a raw byte
//   bit 9       a control symbol (K code)
//   bit 10      a line state (no symbols); bit 11 its level, the byte FF
//               (high) or 00 (low)
//   bits 12-14  the lane code, 7: the lane has no signal
//   bit 15      the half is present
// A record's error mark is the word's bit 30 (PaBusRecord::deviceFlag).
// A symbol takes one clock of `rate=`; a record is stamped at the end of
// its clock.
//
// Frames: the tokens of one lane follow each other clock by clock; the two
// lanes of a run of tokens start together at the run's start, so
// "h:LIDLx20 c:DIDLx20" is twenty clocks of both lanes. A run ends at a
// common token (status=, analog1=, analog2=, lost, raw=, junk=, empty,
// idle=, trigger, cut) and at the frame's end; the next run starts on D0.
//   h:<token> c:<token>  the tokens from here on are D0's / D1's ("h:" and
//                        "c:" alone switch without a token)
//   HH                   a byte of a packet: the bytes of a lane that follow
//                        each other form one packet, wrapped in SOP (K 3C)
//                        ... EOP (K FD); the packet ends before the next
//                        link token, lane switch or the run's end
//   crc                  the packet's CRC-16/XMODEM so far (polynomial
//                        0x1021, initial 0), high byte first
//   crc!                 the same with its low byte inverted
//   rndN                 N seeded bytes (the source's k-th such token, a
//                        pair's payload included, is PaStorageFrames::
//                        SeededBlock(k, N)), 0 to 65536
//   HHr                  a raw byte (bit 8), counted among the packet's bytes
//   K:HH                 a control symbol of byte HH, in a packet or not
//                        (also one the link symbols do not name)
//   noeop                the packet so far ends without its EOP
//   STBH STBL            line states (high, low)
//   SYN BSYN DIR LIDL DIDL SDB EDB RSV
//                        link symbols: K BF or 5A, A4 or 55, 5F, 7C or F0,
//                        DC or 4C, 1C, FB, FE (of two codes the run's seed
//                        picks one per token)
//   nosig                the lane without signal
//   ...xN                (link tokens, nosig, K:HH) the token N times, 1 to
//                        1048576
//   ...:e1               (bytes, raw bytes, link tokens, nosig, K:HH; after
//                        xN) the error mark on each of the token's records
//   hd:<token>           a 2L-HD DATA pair: the tokens from here up to the
//                        next lane switch or another token than HH and
//                        rndN are its header (the first two bytes) and its
//                        payload. Both lanes carry the header, then the
//                        payload's bytes alternating (the first lane takes
//                        bytes 0, 2, 4, ...), then the CRC of their own
//                        bytes; both halves start together once both lanes
//                        are free. The first lane is D1 unless the last
//                        SD-TRAN DCMD of the source wrote (CMD24, 25, 27)
//                        A token after the pair goes to the lane before it.
//   hd0:<token> hd1:<token>
//                        the half of such a pair that D0 / D1 carries, alone
// Packets are as long as their tokens make them (beyond the decoder's
// buffer too); TYP 4-6 and any header bytes are written as given.
//
// The configuration block is UHS-II's when it has 679 bytes, bits 0-2 of
// its mode byte (137) set and no log-filter field (the u16 at 166, fields
// of 2 bits for SYN, BSYN, DIR, LIDL, DIDL, EIDL) 3. The firmware then
// logs no link symbol whose field is 1, keeps at most the data-length
// limit (bits 0-14 of the u16 at 162) of a DATA packet's bytes after its
// header (EOP still follows), and a monitor run triggers on the SOP of the
// first packet one of its condition entries matches (PaUHSIIFrames::
// Matches).

#include "instrument/PaFrameRenderer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PaUHSIIFrames : public PaOwnGrammarFrames
{
public:
    static constexpr uint32_t kReportedId = 1330;

    static constexpr uint32_t kSymByteMask = 0xFF;
    static constexpr uint32_t kRawFlag = 1u << 8;
    static constexpr uint32_t kControlFlag = 1u << 9;
    static constexpr uint32_t kLineStateFlag = 1u << 10;
    static constexpr uint32_t kLevelFlag = 1u << 11;
    static constexpr int kLaneCodeShift = 12;
    static constexpr uint32_t kNoSignal = 7u << kLaneCodeShift;
    static constexpr uint32_t kLanePresent = 1u << 15;
    static constexpr uint32_t kCardLane = 1u << 16;
    static constexpr uint8_t kSop = 0x3C;
    static constexpr uint8_t kEop = 0xFD;

    // The configuration block, as the firmware reads it.
    static constexpr size_t kBlockSize = 679;
    static constexpr size_t kModeByte = 137;
    static constexpr uint8_t kModeBits = 7;
    static constexpr size_t kLengthWord = kModeByte + 25;
    static constexpr uint16_t kLengthMask = 0x7FFF;
    static constexpr size_t kLogFilterWord = kModeByte + 29;
    static constexpr uint16_t kDefaultLogFilter = 0x0A80;
    static constexpr int kLogFilterFields = 6;
    static constexpr int kNotLogged = 1;
    static constexpr size_t kEntriesOffset = 184;
    static constexpr size_t kEntrySize = 62;
    static constexpr size_t kEntries = 7;
    static constexpr size_t kEntryBitmap = 2;
    static constexpr size_t kEntryValues = 14;
    static constexpr size_t kEntryMasks = 38;
    static constexpr size_t kEntryBytes = 24;
    static constexpr uint16_t kCardEntry = 0x8000;

    const char *Bus() const override { return "uhs2"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    PaTokenForm ReadToken(const std::string &text, std::string *why) const override;
    std::string Hint(const std::string &text) const override;
    const char *DefaultTraffic() const override;
    bool BusKey(const std::string &key, const std::string &value, std::string *why) const override;
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    // An empty block and the ones named above are refused.
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // The CRC-16/XMODEM of a packet's bytes.
    static uint16_t Crc16(const uint8_t *bytes, size_t count);
    // Whether the 62-byte condition entry at `entry` matches a packet of
    // `bytes` on lane `lane` (0 D0, 1 D1): its compare bytes, the start
    // marker at index n - 1 (n the highest bit of its first marker bitmap,
    // plus one) standing for the SOP, index n - 2 down to 0 for the
    // packet's bytes 0 on, each compared under its mask; the lane word's bit
    // 15 names the lane. An entry without marker bit matches nothing.
    static bool Matches(const uint8_t *entry, int lane, const std::vector<uint8_t> &bytes);
};
