#include "instrument/PaHIDFrames.h"

bool PaHIDFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    return JudgeSizedConfigBlock(block, kConfigSize, "HID over I2C", why);
}

const char *PaHIDFrames::DefaultTraffic() const
{
    // A touch screen at 2Ah: its HID descriptor read (vendor 1234, product
    // 5678), the start of its report descriptor, a SET_POWER command, then
    // input reports; an Hs-mode reset whose answer is the empty report.
    return "seed 1660\n"
           "pa-hid TOUCH rate=400000 frames=\"S 54 01 00 Sr 55 1E 00 00 01 36 02 02 00 03 00 20 00 04 00 10 "
           "00 "
           "05 00 06 00 34 12 78 56 05 01 00 00 00 00 P; S 54 02 00 Sr 55 05 0D 09 04 A1 01 85 01 09 22 A1 "
           "02 "
           "C0 C0 P; S 54 05 00 00 08 P; S 55 0A 00 01 01 20 03 40 02 00 00 P; S 08! Sr 54 05 00 00 01 P; "
           "S 55 00 00 P\" gap=20-200 repeat=25\n";
}
