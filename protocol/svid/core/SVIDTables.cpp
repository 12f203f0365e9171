/*
 * Turns the numbers of decoded SVID frames into fixed texts, and VID codes into volts. Most
 * lookups go through one bounds-checked helper over arrays whose position is the code, while
 * registers are searched by code because theirs has gaps. The tables are constant and live as long
 * as the program, so the returned pointers may be kept and must not be freed. A null result means
 * there is no text, and the caller has to choose what to show instead. Nothing here keeps state,
 * so call order does not matter.
 */
#include "protocol/svid/core/SVIDTables.h"

#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/svid/core/SVIDLayout.h"

namespace SVIDTables {

namespace {

// Gives the length of an array at compile time, which lets the assertions below tie tables to the
// layout constants. A plain pointer does not match the parameter, so a decayed array fails to
// compile.
template <typename T, int N> constexpr int SVIDTableSize(const T (&)[N])
{
    return N;
}

// Null comes back both for an index outside the table and for a null entry inside it, so callers
// cannot tell the two apart.
template <typename T, int N> const char *SVIDTableText(const T (&table)[N], int index)
{
    return index >= 0 && index < N ? table[index] : nullptr;
}

// Row 0 is the time and value k sits in row k + 1, so ErrorField (5) is described by row 6. The
// last row, with the empty name, marks the end and has to stay last.
const ProtocolFieldInfo kSVIDColumns[] = {
    {1, 2, "Timestamp", 280, 0},
    {6, 3, "Address(h)", 75, 0},
    {2, 1, "Command(h)", 200, 0},
    {2, 1, "Master Payload(h)", 200, 0},
    {2, 1, "Slave Payload(h)", 120, 0},
    {10, 9, "ACK", 90, 0},
    {2, 1, "Error", 120, 0},
    {2, 1, "Information", 500, 1},
    {0, 0, "", 0, 0},
};
static_assert(SVIDTableSize(kSVIDColumns) == SVIDLayout::kColumnCount + 1, "the columns and the end row");

// The position is the command code, so entry 7 is GetReg. Inserting a name in the middle would
// shift the names after it.
const char *const kCommandNames[] = {
    "Extended(00)",
    "SetVID-fast(01)",
    "SetVID-slow(02)",
    "SetVID-Decay(03)",
    "SetPS(04)",
    "SetRegADR(05)",
    "SetRegDAT(06)",
    "GetReg(07)",
    "Test Mode(08)",
    "SetWP(09)",
    "SetRegAddr_Vendor(0Ah)",
    "SetRegData_Vendor(0Bh)",
    "GetReg_Vendor(0Ch)",
    "GetReg_PktPecent(0Dh)",
    "GetReg_PktAlert(0Eh)",
    "GetReg_PktBad(0Fh)",
    "GetReg_VrEvent(10h)",
    "SetRegAddr_TestCfg(11h)",
    "SetRegData_TestCfg(12h)",
    "GetReg_TestCfg(13h)",
};
static_assert(SVIDTableSize(kCommandNames) == SVIDLayout::kNamedCommandCount, "named commands 00h-13h");

const char *const kAckNames[] = {"Error(0)", "NAK(1)", "ACK(2)", "Reject(3)"};
// Code 0 is no error and has no text. The firmware field is three bits wide, so 5 to 7 can arrive
// too; they fall past the end and give null.
const char *const kErrorTexts[] = {nullptr, "End pattern error", "Parity error", "VCC1(A0) error",
                                   "VCC2(A1) error"};

// Ordered by the packed three-bit index. A VR's Protocol ID answer is this index plus one, so
// answer 2 names entry 1, "VR12.5".
const char *const kSpecTexts[] = {"VR12.0,IMVP7",          "VR12.5", "VR12.6",
                                  "VR13, 10 mV VID table", "IMVP8",  "VR12.1",
                                  "VR13, 5 mV VID table",  "IMVP9"};
// Millivolts per VID code, parallel to kSpecTexts: entry 3 has 10 and entry 6 has 5, as their
// texts say. Both tables must change together.
const int kVidSteps[] = {5, 10, 10, 10, 5, 5, 5, 5};
static_assert(SVIDTableSize(kSpecTexts) == SVIDLayout::kSpecCount, "one text per index");
static_assert(SVIDTableSize(kVidSteps) == SVIDLayout::kSpecCount, "one step per index");

// Both power state lists need exactly the states 0 to 4, because the decoder builds its cell texts
// from five entries of each.
const char *const kPowerStates5mV[] = {"Normal mode(0)", "Light load(1)", "Very light load(2)",
                                       "Ultra light load(3)", "No Support (4)"};
const char *const kPowerStates10mV[] = {"Normal power mode(0)", "Low power mode(1)", "Very low power mode(2)",
                                        "Ultra low power mode(3)", "Near Off mode(4)"};

// The code is stored beside the name because register codes have gaps, such as 07h to 0Fh and 48h.
struct SVIDRegisterRow
{
    quint8 code;
    const char *name;
};
const SVIDRegisterRow kRegisters[] = {
    {0x00, "Vendor ID(00)"},
    {0x01, "Product ID(01)"},
    {0x02, "Product Revision(02)"},
    {0x03, "Product date code(03)"},
    {0x04, "Lot Code(04)"},
    {0x05, "Protocol ID(05)"},
    {0x06, "Capability(06)"},
    {0x10, "Status_1(10)"},
    {0x11, "Status_2(11)"},
    {0x12, "Temperature zone(12)"},
    {0x13, "PMIC global status(13)"},
    {0x14, "Iout high byte(14)"},
    {0x15, "Output Current Iout(15)"},
    {0x16, "Output Voltage(16)"},
    {0x17, "VR Temperature(17)"},
    {0x18, "Output Power Pout(18)"},
    {0x19, "Input Current(19)"},
    {0x1A, "Input Voltage(1A)"},
    {0x1B, "Input Power(1B)"},
    {0x1C, "Status2_last read(1C)"},
    {0x21, "ICC_MAX(21)"},
    {0x22, "Temp MAX(22)"},
    {0x23, "DC_LL(23)"},
    {0x24, "SR-fast(24)"},
    {0x25, "SR-slow(25)"},
    {0x26, "Vboot(26)"},
    {0x27, "VR tolerance(27)"},
    {0x28, "Current-offset(28)"},
    {0x29, "Temperature-offset(29)"},
    {0x2A, "Slow slew selector(2A)"},
    {0x2B, "PS4 exit latency(2B)"},
    {0x2C, "PS3 exit latency(2C)"},
    {0x2D, "Enable to SVID ready (timeTa)(2D)"},
    {0x2E, "Pin_Max(2E)"},
    {0x2F, "Pin_alert threshold(2F)"},
    {0x30, "Vout max(30)"},
    {0x31, "VID setting(31)"},
    {0x32, "Pwr State(32)"},
    {0x33, "Offset(33)"},
    {0x34, "Multi VR config(34)"},
    {0x35, "SetRegADR(35)"},
    {0x36, "CPU Status(36)"},
    {0x37, "Trim code 1(37)"},
    {0x38, "Trim code 2(38)"},
    {0x39, "S0iX VID(39)"},
    {0x3A, "Work Point 0(3A)"},
    {0x3B, "Work Point 1(3B)"},
    {0x3C, "Work Point 2(3C)"},
    {0x3D, "Work Point 3(3D)"},
    {0x3E, "Work Point 4(3E)"},
    {0x3F, "Work Point 5(3F)"},
    {0x40, "Work Point 6(40)"},
    {0x41, "Work Point 7(41)"},
    {0x42, "IVID1-VID(42)"},
    {0x43, "IVID1-I(43)"},
    {0x44, "IVID2-VID(44)"},
    {0x45, "IVID2-I(45)"},
    {0x46, "IVID3-VID(46)"},
    {0x47, "IVID3-I(47)"},
    {0x49, "Psys_Critical Deassertion Debounce Time(49)"},
    {0x4A, "PSys Critical Threshold(4A)"},
    {0x4B, "PSys Warning 2 Threshold(4B)"},
    {0x4C, "PSys Warning 1 Threshold(4C)"},
    {0x4D, "PSys Warning 2 Counter(4D)"},
    {0x4E, "PSys Warning 1 Counter(4E)"},
    {0x4F, "Psys_Critical Assertion Debounce Time(4F)"},
    {0x50, "Additional IccMax(50)"},
    {0x51, "Additional PwrInMax(51)"},
    {0x52, "Additional PwrInAlert threshold(52)"},
    {0x53, "Phase-Shedding Method Control(53)"},
    {0x54, "VR_EN Negative Edge Response Support(54)"},
    {0x55, "VR_EN Negative Edge Response Register(55)"},
    {0x56, "Digital Output Pin (Pre-Merger) Status(56)"},
    {0x60, "Calibration Capabilities(60)"},
    {0x61, "Calibration Request(61)"},
    {0x62, "Calibration Current A(62)"},
    {0x63, "Calibration Current B(63)"},
    {0x64, "Calibration Status(64)"},
    {0x70, "High-precision telemetry(70)"},
    {0x71, "Output Current High Prec.(71)"},
    {0x72, "Output Voltage High Prec.(72)"},
    {0x73, "Output Power High Prec.(73)"},
    {0x74, "Input Current High Prec.(74)"},
    {0x75, "Input Voltage High Prec.(75)"},
    {0x76, "Input Power High Prec.(76)"},
    {0x77, "PSys Critical Threshold High Prec.(77)"},
    {0x78, "PSys Warning 2 Threshold(78)"},
    {0x79, "PSys Warning 1 Threshold(79)"},
};
static_assert(SVIDTableSize(kRegisters) == 88, "the 88 registers");

// Vendor ID codes 10h-2Bh.
constexpr int kFirstVendor = 0x10;
// Entry n belongs to code 10h + n. The null entries hold the place of codes without a name: entry
// 5 is 15h, and dropping it would give the later codes the wrong names.
const char *const kVendors[] = {
    "IR (Chill)",  "Fairchild",
    "Intersil",    "Infineon",
    "Intel",       nullptr,
    "Linear Tech", "Maxim",
    "NXP",         "O2 Micro",
    "ON Semi",     "Powervation",
    nullptr,       "Renesas",
    "Richtek",     "Rohm LSI",
    "Semtech",     "ST Micro",
    "TI",          nullptr,
    "Volterra",    "Monolithic Pwr Sys",
    nullptr,       "UPI Semiconductor",
    "IDT",         "Vicor",
    "ZMDI",        "Dialog",
};
static_assert(SVIDTableSize(kVendors) == 0x2B - kFirstVendor + 1, "codes 10h-2Bh");

// The position is the bit number. Bits 5 and 6 have no text, so a reader of this table has to test
// for null.
const char *const kStatus1[] = {"VR settled(1)",
                                "Therm. Alert(1): Over temp",
                                "Icc Max Alret(1): Over current (latched)",
                                "VID DAC high",
                                "CalOpComplete",
                                nullptr,
                                nullptr,
                                "Read status2(1)"};
const char *const kStatus2[] = {"SVID Parity error", "SVID Data Frame error"};
const char *const kCapabilities[] = {
    "Iout/Jout ADC format (15h);", "Vout ADC (16h);",    "Pout ADC (18h);",       "I input ADC (19h);",
    "V input ADC (1Ah);",          "P input ADC (1Bh);", "Temperature ADC (17h)", "1 if (15h) is formatted;"};
// These end with their own separator because the SetWP cell is made by joining working point, slew
// rate and alert texts directly.
const char *const kWorkingPoints[] = {"WP0; ", "WP1; ", "WP2; ", "WP3; ", "WP4; ", "WP5; ", "WP6; ", "WP7; "};
const char *const kSlewRates[] = {"Slew Rate: Fast; ", "Slew Rate: Slow; ", "Slew Rate: Decay; ",
                                  "Slew Rate: Reserved;"};
const char *const kSlowSelectors[] = {"Fast/2", "Fast/4", "Fast/8", "Fast/16"};

} // namespace

const ProtocolFieldInfo *ColumnTable()
{
    return kSVIDColumns;
}

const char *CommandName(int code)
{
    return SVIDTableText(kCommandNames, code);
}

const char *AckName(int code)
{
    return SVIDTableText(kAckNames, code);
}

const char *ErrorText(int code)
{
    return SVIDTableText(kErrorTexts, code);
}

const char *SpecText(int index)
{
    return SVIDTableText(kSpecTexts, index);
}

int VidStepMv(int index)
{
    // Falls back to 5 mV outside 0-7, where the text lookups give null, so voltage code can use
    // the result without a test.
    return index >= 0 && index < SVIDTableSize(kVidSteps) ? kVidSteps[index] : 5;
}

double VidToVolts(int vid, int index)
{
    // VID 0 means off, not the bottom of the linear scale; without this case it would come out as
    // 0.245 V.
    if (vid <= 0)
        return 0.0;
    // VID 97h (151) gives 150 x 0.005 + 0.25 = 1.0 V, or 2.0 V with the 10 mV step. Doubling also
    // doubles the base, so VID 1 is 0.25 V or 0.5 V.
    const double volts = (vid - 1) * 0.005 + 0.25;
    return VidStepMv(index) == 10 ? 2 * volts : volts;
}

const char *PowerStateText(int state, bool tenMvStep)
{
    return tenMvStep ? SVIDTableText(kPowerStates10mV, state) : SVIDTableText(kPowerStates5mV, state);
}

const char *RegisterName(int code)
{
    // A linear search in which the first match wins, so codes must stay unique. The decoder runs
    // it once per byte value and keeps the resulting texts.
    for (const SVIDRegisterRow &row : kRegisters) {
        if (row.code == code)
            return row.name;
    }
    return nullptr;
}

const char *VendorName(int code)
{
    // Codes below 10h become negative indices here, which the helper answers with null.
    return SVIDTableText(kVendors, code - kFirstVendor);
}

const char *Status1Text(int bit)
{
    return SVIDTableText(kStatus1, bit);
}

const char *Status2Text(int bit)
{
    return SVIDTableText(kStatus2, bit);
}

const char *CapabilityText(int bit)
{
    return SVIDTableText(kCapabilities, bit);
}

const char *WorkingPointText(int point)
{
    return SVIDTableText(kWorkingPoints, point);
}

const char *SlewRateText(int code)
{
    return SVIDTableText(kSlewRates, code);
}

const char *AlertText(bool on)
{
    return on ? "Alert#" : "No Alert#";
}

const char *SlowSelectorText(int value)
{
    // The lowest bit wins: 6 has bits 1 and 2 set and gives "Fast/4". Bits above 3 are not looked
    // at, so 10h gives null.
    for (int bit = 0; bit < 4; ++bit) {
        if (value & (1 << bit))
            return kSlowSelectors[bit];
    }
    return nullptr;
}

} // namespace SVIDTables
