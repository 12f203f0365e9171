#pragma once

// What the storage buses of the stand-in's firmware share (SD, eMMC): the
// C, R and D tokens of a command line and its data lines, their check bytes
// (CRC7, the per-line CRC16 of a block), the seeded blocks, and the writing
// of a token's or block's records on the bus clock. Each bus names where
// its records keep the fields and how its frames end (Form); its own class
// reads the kept configuration block into the data lines of the run.
//
// The tokens every storage bus reads:
//   C<n>:<argument>    command n (0-63), 32-bit argument in hex: 0x40 | n,
//                      the argument high byte first, CRC7 << 1 | 1
//   R1|R1b|R2-R7:<hex> a response: R2 takes bits 127-8 (up to 30 digits:
//                      0x3F, 15 bytes, CRC7 of the 15); the responses the
//                      bus answers with 0x3F and no check bits (Form::
//                      uncheckedResponses) take 32 bits: 0x3F, the 4 bytes,
//                      0xFF; the others 32 bits: the last command's index,
//                      the 4 bytes, CRC7 << 1 | 1
//   D<n>               a data block of n seeded bytes (the source's k-th
//                      such block is SeededBlock(k, n)), then the CRC16
//                      bytes of the lines (BlockCrc)
//   D:<hex>            a data block of the given bytes (CRC16 bytes after
//                      them where Form::crcAfterGivenBytes says so)
// Each may end in "/k" (cut after k of its bytes, CRC bytes included, with
// no end record) and ":eN" (error code N, 1-7, on its last record), in
// either order. A token follows the one before it 2 clocks later, unless
// time passed between them (idle=, the source's gap=). A bus with
// Form::emmcTokens reads more (PaEMMCFrames.h).

#include "instrument/PaFrameRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

class PaStorageFrames : public PaOwnGrammarFrames
{
public:
    // How the data lines carry a block.
    struct DatLines
    {
        int width = 4; // lines: 1, 4 or 8
        bool ddr = false;
    };

    // Where a bus's records keep their fields, and what its grammar adds.
    struct Form
    {
        const char *bus = "";  // of "pa-<bus>", in the refusals of its tokens
        const char *name = ""; // in the refusals of its configuration block
        uint32_t cmdStart = 0;
        uint32_t cmdValid = 0;
        uint32_t cmdEnd = 0;
        int cmdByteShift = 0;
        uint32_t datStart = 0;
        uint32_t datValid = 0;
        uint32_t datEnd = 0;
        int datByteShift = 0;
        int codeShift = 0;
        // A frame's end sits on its last byte's record; otherwise it is a
        // record of its own on the same clock.
        bool endOnLastByte = false;
        bool crcAfterGivenBytes = true;
        // Bit n: Rn answers with 0x3F and no check bits.
        uint32_t uncheckedResponses = 0;
        bool emmcTokens = false;
    };

    // One token as the grammar reads it, for the channel traffic's lines
    // (PaSDFramesLine.h).
    struct LineToken
    {
        enum class Kind
        {
            Command,
            Response,
            Block,
            Frame, // given bytes on the command line
            Boot,
        };
        Kind kind = Kind::Command;
        int index = 0;              // a command's index
        int response = 0;           // 1-7 (R1b reads as 1)
        std::vector<uint8_t> bytes; // the argument, a response's bits, given bytes
        bool seeded = false;
        size_t length = 0; // a seeded block's bytes
        long cut = -1;     // bytes kept; -1: all, with the end record
        int code = 0;
        bool flagged = false; // the device's trigger flag on its last record
    };
    // Reads a token of the SD (emmc false) or eMMC grammar.
    static PaTokenForm ReadLineToken(const std::string &text, bool emmc, LineToken *token, std::string *why);

    static constexpr uint64_t kTokenGap = 2; // clocks
    static constexpr uint64_t kFrameByteClocks = 8;
    // A kept 504-byte block with a command trigger (its object entries
    // from 216, SD's and eMMC's alike): the run's first command or
    // response frame that an entry with a care-byte count matches (bit for
    // bit over the count's bytes; responses only while 492 bit 31, block
    // byte 143 bit 7, is clear) carries the trigger on its first record,
    // and on eMMC the device's flag on its last: the monitor's records
    // start there.
    static constexpr size_t kTriggerBlockSize = 504;
    static constexpr size_t kObjectEntries = 216;
    static constexpr size_t kObjectEntrySize = 36;
    // Whether a frame's bytes agree with a 36-byte object entry on its care
    // bits over its care-byte count (entry byte 1 bits 0-4, at most 17;
    // frame bit 0 in bit 7 of entry byte 2, the care masks from byte 19); a
    // cared byte past the frame's end never agrees.
    static bool EntryMatches(const uint8_t *entry, const std::vector<uint8_t> &frame);

    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    // An empty block is refused; the others as the bus reads them.
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // The CRC7 of a token's bytes (polynomial x^7 + x^3 + 1, most
    // significant bit first); the token carries it as CRC7 << 1 | 1.
    static uint8_t Crc7(const uint8_t *bytes, size_t count);
    // The CRC16 bytes that follow a block's data on the bus: per data line
    // (and per clock edge with DDR) the CRC16-CCITT of the bits the line
    // carried, sent on the lines in parallel, most significant bit first.
    static std::vector<uint8_t> BlockCrc(const std::vector<uint8_t> &data, const DatLines &lines);
    // The data of the k-th seeded block of n bytes of a source.
    static std::vector<uint8_t> SeededBlock(uint64_t ordinal, size_t count);

protected:
    explicit PaStorageFrames(const Form &form) : form(form) {}

    PaTokenForm ReadToken(const std::string &text, std::string *why) const override;
    std::string Hint(const std::string &text) const override;

    // The data lines a kept block names (an empty one: the default lines);
    // false with the reason when the bus's firmware refuses the block.
    virtual bool KeptLines(const std::vector<uint8_t> &block, DatLines *lines, std::string *why) const = 0;
    // The clocks between the bytes of a frame for a source's keys.
    virtual uint64_t FrameByteClocks(const PaRenderContext &context) const;

    const Form form;
};
