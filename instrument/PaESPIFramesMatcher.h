#pragma once

// The stand-in's reading of an eSPI trigger block (LA mode 770, 584 bytes),
// by its own code, and the transactions it decodes from the armed sample
// on; its entry reading also judges the packet trigger of the eSPI
// module's kept configuration block in protocol-analyzer runs.
//
// The block: bytes 8-14 SCLK, CS#, I/O 0-3 and Alert (the inverse of the
// program's mapping; 255: none, only I/O 1-3 and Alert may lack one), the
// clause program at 48, byte 138 bits 6-7 the I/O mode (0 single, 1 dual,
// 2 quad; 3 is refused), bit 4 CRC checking off, byte 139 the error
// triggers (bit 5 format, 4 opcode, 3 response, 2 status, 0 CRC), then
// eight 55-byte entries from 144: +1/+2 opcode value and mask, +3/+4
// response code value and mask, +5 the header counts (bits 0-3 command,
// 4-7 response), +6 and +17 eleven command header values and masks, +28
// and +30 two response header values and masks, +32/+34 the status and
// its mask (the first status byte low), +36 the data offset (12 bits), +38
// the data count (bits 0-3), side (bit 4: the response's) and exact offset
// (bit 5), +39 and +47 eight data values and masks.
//
// The rules, as the instrument keeps them:
//  - Bits are read at SCLK's rising edges while CS# is low, most
//    significant first: Single I/O one bit from I/O 0 for the command and
//    from I/O 1 for the response, Dual two (I/O 1 the higher), Quad four.
//  - The command's length comes from its opcode: the short and the
//    configuration commands their addresses and data, PUT_VWIRE its count
//    and pairs, the channel packets (PUT_PC, PUT_NP, PUT_OOB, the flash
//    puts) their cycle type, tag and length, address or message and the
//    length's data; every other opcode its CRC alone. Then the CRC, one
//    turnaround byte, and the response to the chip select's release: its
//    code (wait states skipped), a three-byte header where the code says
//    so (bits 6-7), its data, two status bytes (the first low) and its CRC.
//  - The command header bytes are the bytes after the opcode, the
//    command's data those after its header; the response header the two
//    bytes after its code, its data those before the status.
//  - An event holds at the first sample after the chip select rises when
//    the opcode, the response code, the header bytes in use, the status
//    and the data agree on their cared bits: data from its offset exactly,
//    or at the offset or any later byte; an event comparing data holds only
//    on a transaction with as many data bytes on its side.
//  - A chosen error triggers there by itself: CRC (checked unless off) of
//    command or response, format (a transaction shorter than its opcode
//    says), opcode (an opcode the instrument does not know), response (a
//    code that is none of ACCEPT, DEFER, the errors and NO_RESPONSE), status
//    (an ACCEPT or DEFER without its status bytes).

#include "instrument/ProtocolBlockMatcher.h"

#include <cstdint>
#include <string>
#include <vector>

// One transaction as the bus carried it, and the entry reading.
struct PaESPITransaction
{
    std::vector<uint8_t> command;  // opcode to CRC
    std::vector<uint8_t> response; // after the turnaround: code to CRC
};

class PaESPIEntry
{
public:
    // Entry bytes as the block (and the configuration block) hold them.
    void Read(const uint8_t *entry);
    bool Matches(const PaESPITransaction &t) const;

private:
    uint8_t opcode = 0, opcodeMask = 0, code = 0, codeMask = 0;
    int headers = 0, respHeaders = 0;
    uint8_t header[11] = {}, headerMask[11] = {};
    uint8_t respHeader[2] = {}, respHeaderMask[2] = {};
    uint16_t status = 0, statusMask = 0;
    int offset = 0, count = 0;
    bool responseSide = false, exact = false;
    uint8_t data[8] = {}, dataMask[8] = {};
};

namespace PaESPITransactions {
// The command's length from its opcode and the bytes so far (0 while it
// cannot yet tell); -1 for an opcode the instrument does not know.
int CommandLength(const std::vector<uint8_t> &bytes);
// Where the command's header ends (its data begins).
size_t CommandHeaderEnd(const std::vector<uint8_t> &command);
} // namespace PaESPITransactions

class PaESPIFramesMatcher : public ProtocolBlockMatcher
{
public:
    static constexpr uint32_t kModeId = 770;
    static constexpr size_t kBlockSize = 584;

    PaESPIFramesMatcher() : ProtocolBlockMatcher("eSPI", kBlockSize) {}
    bool Load(const std::vector<uint8_t> &block) override;
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override;

private:
    void EndTransaction();
    void Bit(unsigned bits, int count);

    int channel[7] = {-1, -1, -1, -1, -1, -1, -1};
    int lines = 1;
    bool crcOff = false;
    uint8_t errors = 0;
    PaESPIEntry entries[8];

    bool started = false;
    bool csLow = false;
    bool sclkHigh = false;
    bool ended = false;
    unsigned shift = 0;
    int bitsIn = 0;
    std::vector<uint8_t> bytes;
    int commandLength = 0; // with its CRC and the turnaround byte; -1 unknown
    uint32_t holding = 0;
    bool simpleFound = false;
};
