#pragma once

// eMMC as the stand-in's firmware writes it (id 1310): wide data records
// (line bit 28, no level bits). Bits 18-25 carry a byte of the CMD line
// (bit 2 marks one), bits 10-17 a byte of the DAT lines (bit 0 marks one),
// so the bytes both lines carry at one instant share a word. A command or
// response frame has a record with its start alone (bit 3), one per byte,
// and its end (bit 4) on the record of its last byte; a data block a record
// with its start (bit 8), one per byte (its CRC16 bytes included) and one
// with its end (bit 9). The CRC status (bits 5-7: 2 CRC7, 3 CRC16) sits on
// a frame's or block's last record, and so does the device's trigger flag
// (the word's bit 30, PaBusRecord::deviceFlag). A CMD record shares the
// word of a DAT record before it on the same tick (the decoder reads a
// word's DAT fields first); the other way round they stay two words, so a
// block that starts as a response ends is not lost.
//
// A bit of the CMD line takes one clock of `rate=`, so a frame's bytes are
// 8 clocks apart (bytes 0 to 4: 32 clocks); a DAT byte 8 / width clocks,
// half of that with DDR, the lines as the kept configuration block names
// them (4-bit without DDR before one was kept). A record is stamped at the
// clock it ends in. Frame tokens: those of every storage bus
// (PaStorageFrames.h: C, R1-R7, D<n>, D:<hex>, "/k", ":eN") with R3 alone
// answering 0x3F and no check bits (R4 and R5 carry the last command's
// index and a CRC7), a D:<hex> block without CRC16 bytes (the bytes given
// are all the block has), and:
//   BOOT               a boot: CMD0 with argument FFFFFFFA, the boot
//                      acknowledge (a block of one byte, 0x02, the
//                      pattern 010) and a seeded block of 512 bytes of boot
//                      data with its CRC16 bytes
//   F:<hex>            a frame of the given bytes, as the CMD line carries
//                      them (no check byte added: frames shorter than 6
//                      bytes, first bytes from 128)
//   ...:t              (after C, R, D or F, with "/k" and ":eN" in any
//                      order) the device's trigger flag on the last record
// A key of the line: byte-clocks=<n> sets the clocks from one frame byte to
// the next (0 to 64; 0 puts a frame's bytes on one instant).
//
// The configuration block is eMMC's when it has 504 bytes: its option part
// from byte 137 on. Bits 0-1 of byte 137 the bus width index (0 1-bit,
// 1 4-bit, 2 8-bit), bit 7 HS400 (8 lines, DDR); bit 7 of byte 149 DDR;
// bit 6 of byte 147 (option bit 30) the 3-pin mode, in which the data
// travel on DAT0 alone.

#include "instrument/PaStorageFrames.h"

class PaEMMCFrames : public PaStorageFrames
{
public:
    PaEMMCFrames();

    static constexpr uint32_t kReportedId = 1310;
    static constexpr uint32_t kDataByte = 1u << 0;
    static constexpr uint32_t kFrameByte = 1u << 2;
    static constexpr uint32_t kFrameStart = 1u << 3;
    static constexpr uint32_t kFrameEnd = 1u << 4;
    static constexpr int kCrcShift = 5;
    static constexpr uint32_t kCrcMask = 7u << kCrcShift;
    static constexpr uint32_t kBlockStart = 1u << 8;
    static constexpr uint32_t kBlockEnd = 1u << 9;
    static constexpr int kDataShift = 10;
    static constexpr int kFrameShift = 18;
    static constexpr uint32_t kDeviceFlagBit = 1u << 30; // of the whole word

    static constexpr size_t kBlockSize = 504;
    static constexpr size_t kModeByte = 137;
    static constexpr size_t kThreePinByte = 147;
    static constexpr size_t kDdrByte = 149;
    static constexpr uint64_t kMaxByteClocks = 64;

    const char *Bus() const override { return "emmc"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool BusKey(const std::string &key, const std::string &value, std::string *why) const override;

    // The DAT lines a configuration block names; false with the reason when
    // it is not eMMC's. An empty block names the default lines.
    static bool LinesOf(const std::vector<uint8_t> &block, DatLines *lines, std::string *why);

protected:
    bool KeptLines(const std::vector<uint8_t> &block, DatLines *lines, std::string *why) const override
    {
        return LinesOf(block, lines, why);
    }
    uint64_t FrameByteClocks(const PaRenderContext &context) const override;
};
