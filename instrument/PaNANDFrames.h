#pragma once

// NAND flash as the stand-in's firmware writes it (id 1320): narrow data
// records (data bits 0-23, line bit 24, no level bits), one word per bus
// cycle:
//   bits 0-15   the value on I/O0-15 (a busy edge: the last latched byte)
//   bits 16-17  the cycle: 0 none (a busy edge), 1 8-bit data, 2 16-bit
//               data, 3 a command or address latch
//   bit 18      the first record of a transaction
//   bit 19      an edge of the R/B# line of the record's chip enable
//   bits 20-21  the chip enable, 0 (CE1#) to 3 (CE4#)
//   bits 22-23  a supply drop: 2 VCC1 (A0), 3 VCC2 (A1)
// The trigger flag is the word's bit 30 (PaBusRecord::deviceFlag).
// A cycle takes one bit time of `rate=`; a record is stamped at its end.
// The chip enables of a transaction each see every cycle: the firmware
// writes a cycle once per enable, in the order of `ce=`, on one instant.
//
// Frames: a frame's transactions follow each other; a transaction ends at
// a command latch (which begins the next one), at "|", at the frame's end
// and at a common token (the stream writes those between runs).
//   C                  the bytes from here on are command latches, each the
//                      first record of a transaction
//   A                  the bytes from here on are address latches
//   D                  the bytes from here on are 8-bit data cycles (also
//                      before the first C, A, D or W of a transaction)
//   W                  the bytes and words from here on are 16-bit data
//                      cycles
//   HH                 a cycle of that byte
//   HHHH               a 16-bit data cycle of that word
//   rndN               N cycles of seeded bytes (the source's k-th such
//                      token is PaStorageFrames::SeededBlock(k, N); after W
//                      N words of SeededBlock(k, 2N), high byte first),
//                      0 to 65536: "A rnd5000" is a latch storm, "D
//                      rnd40000" a transaction of over 32,768 cycles
//   busy=t             a busy period of t µs (0 to 10,000,000, decimals
//                      allowed): the falling R/B# edge one bit time after
//                      the cycle before it, the rising edge t µs later, on
//                      every chip enable of the transaction
//   edge               a lone R/B# edge (each enable's line toggles and
//                      stays so)
//   ce=<list>          the chip enables of the frame's transactions, 1 to 4
//                      each, once, ascending ("ce=1,2"; default 1),
//                      wherever it stands
//   |                  a transaction break inside the frame
//   unknown=N          N transactions of one command latch each, the bytes
//                      00, 01, ... FF, 00, ... counted on over the source's
//                      runs (1 to 65536)
//   endless=N          N transactions that each open a PROGRAM and never
//                      close it (80, five address latches, 16 seeded data
//                      bytes, no 10), 1 to 65536
//
// The configuration block is NAND's when it has 476 bytes. The firmware
// then reads P0 (byte 137) bit 0: clear, the R/B# lines are not watched
// and no busy edge is written; the data-length word (bits 0-14 of the u16
// at 209): the data cycles of a transaction past it are not written; the
// VCC1 and VCC2 windows (u16 low and high at 197 and 203, in 4 V / 65535):
// a reading of analog2= (A0, VCC1) or analog1= (A1, VCC2), raw × 4000 /
// 4096 mV, outside its window puts the drop on the next cycle's record;
// the busy-time word (u32 at 149): with bit 31, a busy period longer than
// bits 0-27 periods of the 4 ns analyzer clock has the trigger flag on its
// rising edge; and the trigger object (33 bytes at 212, Matches): the
// first transaction of a source it matches has the trigger flag on its
// first record, where a monitor run triggers.

#include "instrument/PaFrameRenderer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PaNANDFrames : public PaOwnGrammarFrames
{
public:
    static constexpr uint32_t kReportedId = 1320;

    static constexpr uint32_t kValueMask = 0xFFFF;
    static constexpr int kCycleShift = 16;
    static constexpr uint32_t kCycleMask = 3u << kCycleShift;
    static constexpr uint32_t kData8 = 1u << kCycleShift;
    static constexpr uint32_t kData16 = 2u << kCycleShift;
    static constexpr uint32_t kLatch = 3u << kCycleShift;
    static constexpr uint32_t kTransactionStart = 1u << 18;
    static constexpr uint32_t kBusyEdge = 1u << 19;
    static constexpr int kCeShift = 20;
    static constexpr uint32_t kCeMask = 3u << kCeShift;
    static constexpr int kVccShift = 22;
    static constexpr uint32_t kVccMask = 3u << kVccShift;
    static constexpr uint32_t kVcc1Drop = 2;
    static constexpr uint32_t kVcc2Drop = 3;

    // The configuration block, as the firmware reads it.
    static constexpr size_t kBlockSize = 476;
    static constexpr size_t kModeByte = 137;
    static constexpr uint8_t kWatchBusy = 1;
    static constexpr size_t kBusyWord = kModeByte + 12;
    static constexpr uint32_t kBusyOn = 0x80000000u;
    static constexpr uint32_t kBusyLimitMask = 0x0FFFFFFF;
    static constexpr uint64_t kBusyClockNs = 4;
    static constexpr size_t kVcc1Window = kModeByte + 60;
    static constexpr size_t kVcc2Window = kModeByte + 66;
    static constexpr size_t kLengthWord = kModeByte + 72;
    static constexpr uint16_t kLengthMask = 0x7FFF;
    static constexpr uint16_t kDefaultLength = 0x7FFE;
    static constexpr size_t kObjectOffset = 212;
    static constexpr size_t kObjectSize = 33;
    static constexpr size_t kMaxRepeat = 65536;

    const char *Bus() const override { return "nand"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    PaTokenForm ReadToken(const std::string &text, std::string *why) const override;
    const char *DefaultTraffic() const override;
    bool BusKey(const std::string &key, const std::string &value, std::string *why) const override;
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    void NoteSpecial(int kind, uint32_t value, const PaRenderContext &context) const override;
    // An empty block and one not of 476 bytes are refused.
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // Whether the 33-byte trigger object matches a transaction of these
    // latch bytes (command first) and data values. Bits 0-2 of byte 0 count
    // the latch entries (values at 1, care bits at 8, compared with the
    // transaction's latch cycles in order); bytes 17-24 and 25-32 are four
    // (high, low) data pairs of values and care bits, whose first 2n bytes
    // each (n the care bytes that are not 0, at most 4) stand reversed;
    // with bit 6 of byte 15 the data compared start at byte 16 (the offset
    // plus the values compared) less the values compared. An object without
    // any care bit matches nothing.
    static bool Matches(const uint8_t *object, const std::vector<uint8_t> &latches,
                        const std::vector<uint16_t> &data);
};
