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
// a clock. Frame tokens:
//   C<n>:<argument>    command n (0-63), 32-bit argument in hex: 0x40 | n,
//                      the argument high byte first, CRC7 << 1 | 1
//   R1|R1b|R5|R6|R7:<32 bits hex>   response: the last command's index,
//                      the 4 bytes, CRC7 << 1 | 1
//   R3|R4:<32 bits>    0x3F, the 4 bytes, 0xFF
//   R2:<bits 127-8>    up to 30 hex digits: 0x3F, 15 bytes, CRC7 of the 15
//   D<n>               a data block of n seeded bytes (SeededBlock: the
//                      source's k-th such block is SeededBlock(k, n)), then
//                      the CRC16 bytes of the width and DDR (BlockCrc)
//   D:<hex>            a data block of the given bytes, then its CRC16 bytes
// Each may end in "/k" (cut after k of its bytes, CRC bytes included, with
// no end record) and ":eN" (error code N, 1-7, on its last record), in
// either order. A token follows the one before it 2 clocks later, unless
// time passed between them (idle=, the source's gap=).
//
// The configuration block is SD's when it has 494 or 504 bytes: bits 0-1
// of byte 137 the bus width (0 1-bit, 1 4-bit, 2 8-bit), bit 7 of byte 149
// DDR.

#include "instrument/PaFrameRenderer.h"

class PaSDFrames : public PaFrameRenderer
{
public:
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
    static constexpr uint64_t kTokenGap = 2; // clocks

    static constexpr size_t kPlainBlockSize = 494;
    static constexpr size_t kTriggerBlockSize = 504;
    static constexpr size_t kWidthByte = 137;
    static constexpr size_t kDdrByte = 149;

    // How the DAT lines carry a block.
    struct DatLines
    {
        int width = 4; // lines: 1, 4 or 8
        bool ddr = false;
    };

    const char *Bus() const override { return "sd"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override;
    bool ParseBusToken(const std::string &text, PaToken *token) const override;
    std::string RefusedToken(const std::string &text) const override;
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // The DAT lines a configuration block names; false with the reason when
    // it is not SD's. An empty block names the default lines.
    static bool LinesOf(const std::vector<uint8_t> &block, DatLines *lines, std::string *why);
    // The CRC7 of a token's bytes (polynomial x^7 + x^3 + 1, most
    // significant bit first); the token carries it as CRC7 << 1 | 1.
    static uint8_t Crc7(const uint8_t *bytes, size_t count);
    // The CRC16 bytes that follow a block's data on the bus: per DAT line
    // (and per clock edge with DDR) the CRC16-CCITT of the bits the line
    // carried, sent on the lines in parallel, most significant bit first.
    static std::vector<uint8_t> BlockCrc(const std::vector<uint8_t> &data, const DatLines &lines);
    // The data of the k-th seeded block of n bytes of a source.
    static std::vector<uint8_t> SeededBlock(uint64_t ordinal, size_t count);
};
