#pragma once

// SD 3.0 / SDIO as the stand-in's firmware writes it (id 1340): wide data
// records (line bit 28, no level bits) whose bits 8-15 carry a byte of the
// CMD line (valid bit 20) and bits 0-7 a byte of the DAT lines (valid bit
// 19); a command or response token has a record with its start (bit 21),
// one per byte and one with its end (bit 22), a data block likewise (start
// bit 26, end bit 27); an error code (bits 23-25: 1 end bit, 2 CRC7, 3 CRC16)
// sits on the token's or block's last record. A CMD record and a DAT record
// on one tick share a word when the DAT one comes first (the decoder reads
// a word's DAT fields before its CMD fields); the other way round they stay
// two words, so a block that starts as a response ends is not lost.
//
// A bit of the CMD line takes one clock of `rate=`; a DAT byte 8 / width
// clocks, half of that with DDR, width and DDR as the kept configuration
// block names them (4-bit without DDR before one was kept); a record is
// stamped at the clock it ends in, so with 8 lines and DDR two bytes share
// a clock. The frame tokens are the storage buses' (PaStorageFrames.h): R3
// and R4 answer with 0x3F and no check bits, a D:<hex> block ends in its
// CRC16 bytes as a seeded one does.
//
// The configuration block is SD's when it has 494 or 504 bytes: bits 0-1
// of byte 137 the bus width (0 1-bit, 1 4-bit, 2 8-bit), bit 7 of byte 149
// DDR.

#include "instrument/PaStorageFrames.h"

class PaSDFrames : public PaStorageFrames
{
public:
    PaSDFrames();

    static constexpr uint32_t kReportedId = 1340;
    static constexpr uint32_t kDatByteShift = 0;
    static constexpr uint32_t kCmdByteShift = 8;
    static constexpr uint32_t kDatValid = 1u << 19;
    static constexpr uint32_t kCmdValid = 1u << 20;
    static constexpr uint32_t kCmdStart = 1u << 21;
    static constexpr uint32_t kCmdEnd = 1u << 22;
    static constexpr int kCodeShift = 23;
    static constexpr uint32_t kCodeMask = 7u << kCodeShift;
    static constexpr uint32_t kDatStart = 1u << 26;
    static constexpr uint32_t kDatEnd = 1u << 27;

    static constexpr size_t kPlainBlockSize = 494;
    static constexpr size_t kTriggerBlockSize = 504;
    static constexpr size_t kWidthByte = 137;
    static constexpr size_t kDdrByte = 149;

    const char *Bus() const override { return "sd"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;

    // The DAT lines a configuration block names; false with the reason when
    // it is not SD's. An empty block names the default lines.
    static bool LinesOf(const std::vector<uint8_t> &block, DatLines *lines, std::string *why);

protected:
    bool KeptLines(const std::vector<uint8_t> &block, DatLines *lines, std::string *why) const override
    {
        return LinesOf(block, lines, why);
    }
};
