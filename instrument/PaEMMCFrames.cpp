/*
 * Fits eMMC onto the shared storage renderer: a table of record bits and CRC choices goes to the
 * base class at construction, and the overrides here supply what depends on the run. One
 * byte-clocks reader both checks the key and later fetches its value for rendering, so the two
 * agree on what is valid. DAT width and DDR come from the kept configuration block, or from the
 * defaults when it is empty.
 */
#include "instrument/PaEMMCFrames.h"

#include <cctype>

namespace {

constexpr uint8_t kWidthIndexMask = 0x03;
constexpr uint8_t kHs400Bit = 0x80;
constexpr uint8_t kDdrBit = 0x80;
constexpr uint8_t kThreePinBit = 0x40;
constexpr const char *kByteClocksKey = "byte-clocks";

PaStorageFrames::Form EMMCForm()
{
    PaStorageFrames::Form form;
    form.bus = "emmc";
    form.name = "eMMC";
    form.cmdStart = PaEMMCFrames::kFrameStart;
    form.cmdValid = PaEMMCFrames::kFrameByte;
    form.cmdEnd = PaEMMCFrames::kFrameEnd;
    form.cmdByteShift = PaEMMCFrames::kFrameShift;
    form.datStart = PaEMMCFrames::kBlockStart;
    form.datValid = PaEMMCFrames::kDataByte;
    form.datEnd = PaEMMCFrames::kBlockEnd;
    form.datByteShift = PaEMMCFrames::kDataShift;
    form.codeShift = PaEMMCFrames::kCrcShift;
    form.endOnLastByte = true;
    form.crcAfterGivenBytes = false;
    // One bit per response number, so 1 << 3 names R3 alone.
    form.uncheckedResponses = 1u << 3;
    form.emmcTokens = true;
    return form;
}

// A byte-clocks value: 0 to the limit, decimal.
bool ReadByteClocks(const std::string &value, uint64_t *clocks)
{
    // Two characters at most keep the conversion below from overflowing, and also refuse padded
    // values such as "064". A refusal leaves *clocks as it was, so a caller can preset its
    // default.
    if (value.empty() || value.size() > 2)
        return false;
    for (char c : value) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    const uint64_t read = std::stoul(value);
    if (read > PaEMMCFrames::kMaxByteClocks)
        return false;
    if (clocks)
        *clocks = read;
    return true;
}

} // namespace

PaEMMCFrames::PaEMMCFrames() : PaStorageFrames(EMMCForm()) {}

bool PaEMMCFrames::BusKey(const std::string &key, const std::string &value, std::string *why) const
{
    if (key == kByteClocksKey) {
        if (ReadByteClocks(value, nullptr))
            return true;
        if (why)
            *why = "emmc byte-clocks=" + value + ": clocks from one frame byte to the next, 0 to 64";
        return false;
    }
    if (why)
        *why = "unknown key \"" + key + "\" for emmc";
    return false;
}

uint64_t PaEMMCFrames::FrameByteClocks(const PaRenderContext &context) const
{
    uint64_t clocks = kFrameByteClocks;
    if (context.busKeys) {
        for (const auto &key : *context.busKeys) {
            // A repeated key overwrites the one before it, so the last valid value wins; 0 is a
            // real setting here, not a sign of absence.
            if (key.first == kByteClocksKey)
                ReadByteClocks(key.second, &clocks);
        }
    }
    return clocks;
}

bool PaEMMCFrames::LinesOf(const std::vector<uint8_t> &block, DatLines *lines, std::string *why)
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "eMMC configuration block: " + reason;
        return false;
    };
    DatLines read;
    if (!block.empty()) {
        if (block.size() != kBlockSize)
            return refuse(std::to_string(block.size()) + " bytes, eMMC's has 504");
        // Index 3 is refused before the HS400 and 3-pin bits are looked at, so neither can rescue
        // such a block.
        const int index = block[kModeByte] & kWidthIndexMask;
        if (index == 3)
            return refuse("bus width index 3 (byte 137) names no width");
        read.width = index == 0 ? 1 : index == 1 ? 4 : 8;
        read.ddr = (block[kDdrByte] & kDdrBit) != 0;
        // The order of these overrides matters. With byte 137 at 0x81 the index gives 4 lines,
        // HS400 raises that to 8 with DDR, and a set 3-pin bit then cuts the width to 1 while DDR
        // stays on.
        if (block[kModeByte] & kHs400Bit) {
            read.width = 8;
            read.ddr = true;
        }
        if (block[kThreePinByte] & kThreePinBit)
            read.width = 1;
    }
    if (lines)
        *lines = read;
    return true;
}

const char *PaEMMCFrames::DefaultTraffic() const
{
    // The device's own exchange: its start-up (operating conditions through
    // CMD1 until it is ready, its CID, its address, selected), its EXT_CSD,
    // a single and a multiple block read stopped by CMD12, a write, a
    // command it refuses (illegal command in its status) and a read whose
    // CRC16 is wrong, with a supply reading of 3.3 V.
    return "seed 1310\n"
           "pa-emmc E rate=50000000 frames=\"analog1=0xD33 C0:00000000; C1:40FF8080 R3:00FF8080; "
           "C1:40FF8080 R3:C0FF8080; C2:00000000 R2:150100454D4D433038101234567871; C3:00010000 R1:00000500; "
           "C7:00010000 R1b:00000700; C8:00000000 R1:00000900 D512; C17:00000000 R1:00000900 D512; "
           "C18:00000400 R1:00000900 D512 D512 C12:00000000 R1b:00000B00; C24:00000800 R1:00000900 D512; "
           "C56:00000000 R1:00400900; C17:00000C00 R1:00000900 D512:e3\" gap=200-2000 repeat=25\n";
}
