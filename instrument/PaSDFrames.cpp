#include "instrument/PaSDFrames.h"

namespace {

constexpr uint8_t kWidthMask = 0x03;
constexpr uint8_t kDdrBit = 0x80;

PaStorageFrames::Form SDForm()
{
    PaStorageFrames::Form form;
    form.bus = "sd";
    form.name = "SD";
    form.cmdStart = PaSDFrames::kCmdStart;
    form.cmdValid = PaSDFrames::kCmdValid;
    form.cmdEnd = PaSDFrames::kCmdEnd;
    form.cmdByteShift = int(PaSDFrames::kCmdByteShift);
    form.datStart = PaSDFrames::kDatStart;
    form.datValid = PaSDFrames::kDatValid;
    form.datEnd = PaSDFrames::kDatEnd;
    form.datByteShift = int(PaSDFrames::kDatByteShift);
    form.codeShift = PaSDFrames::kCodeShift;
    form.endOnLastByte = false;
    form.crcAfterGivenBytes = true;
    form.uncheckedResponses = 1u << 3 | 1u << 4;
    return form;
}

} // namespace

PaSDFrames::PaSDFrames() : PaStorageFrames(SDForm()) {}

bool PaSDFrames::LinesOf(const std::vector<uint8_t> &block, DatLines *lines, std::string *why)
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "SD configuration block: " + reason;
        return false;
    };
    DatLines read;
    if (!block.empty()) {
        if (block.size() != kPlainBlockSize && block.size() != kTriggerBlockSize)
            return refuse(std::to_string(block.size()) + " bytes, SD's has 494 or 504");
        const int code = block[kWidthByte] & kWidthMask;
        if (code == 3)
            return refuse("bus width code 3 (byte 137) names no width");
        read.width = code == 0 ? 1 : code == 1 ? 4 : 8;
        read.ddr = (block[kDdrByte] & kDdrBit) != 0;
    }
    if (lines)
        *lines = read;
    return true;
}

const char *PaSDFrames::DefaultTraffic() const
{
    // The card's own exchange: its start-up (interface condition, the
    // operating conditions through CMD55 and ACMD41, its CID), a single and
    // a multiple block read stopped by CMD12, a write, a command the card
    // refuses (illegal command in its status) and a read whose CRC16 is
    // wrong, with a supply reading of 3.3 V.
    return "seed 1340\n"
           "pa-sd CARD rate=50000000 frames=\"analog1=0xD33 C0:00000000; C8:000001AA R7:000001AA; "
           "C55:00000000 R1:00000120 C41:40FF8000 R3:C0FF8000; C2:00000000 R2:035344534430324780ABCDEF0123A5; "
           "C17:00000000 R1:00000900 D512; C18:00000400 R1:00000900 D512 D512 C12:00000000 R1b:00000B00; "
           "C24:00000800 R1:00000900 D512; C56:00000000 R1:00400900; C17:00000C00 R1:00000900 D512:e3\" "
           "gap=200-2000 repeat=25\n";
}
