/*
 * Turns a byte of a DDR3 module's SPD data into a name and a readable text. A static table ties an
 * offset to its name and to a decoder tag; FieldName falls back to ranges for offsets outside the
 * table, while FormatValue picks the byte and has Text switch on the tag. Text also stores what
 * later bytes need: the medium timebase, the upper nibbles and the manufacturer bank. Results
 * therefore depend on call order: offset 10 and then 11 come before the clock and time bytes, and
 * 21 before 22 and 23.
 */
#include "protocol/smbus/core/SpdDecode.h"

#include <cmath>

namespace {

// Selects the branch of SpdDecode::Text for a table row. Several offsets may share a tag when
// their bytes are read alike, as the Time rows do; a new tag needs its own case in that switch.
enum SpdDecoder
{
    NoText,
    BytesUsed,
    Revision,
    DeviceType,
    ModuleType,
    Density,
    Addressing,
    Voltage,
    Organization,
    BusWidth,
    FineTimebase,
    Dividend,
    Divisor,
    Clock,
    CasLatencies,
    Time,
    UpperNibbles,
    Tras,
    Trc,
    OptionalFeatures,
    ThermalRefresh,
    ThermalSensor,
    SdramDeviceType,
    Hex,
    ManufacturerLsb,
    Manufacturer,
    Year,
    Week,
};

// One row of the table: the offset is the lookup key, the name is a Latin-1 literal, and the
// decoder says how the value is read.
struct SpdField
{
    int offset;
    const char *name;
    SpdDecoder decoder;
};

// Lookup goes by the offset stored in the row, not by the row's position, so gaps are allowed: 38
// is followed by 117. Offsets in the gaps get their name from the ranges in FieldName and have no
// value text.
constexpr SpdField kSpdFields[] = {
    {0, "Number of Bytes Used/SPD Device Size/CRC Coverage", BytesUsed},
    {1, "SPD Revision", Revision},
    {2, "Key Byte/DRAM Device Type", DeviceType},
    {3, "Key Byte/Module Type", ModuleType},
    {4, "SDRAM Density and Banks", Density},
    {5, "SDRAM Addressing", Addressing},
    {6, "Module Nominal Voltage(VDD)", Voltage},
    {7, "Module Organization", Organization},
    {8, "Module Memory Bus Width", BusWidth},
    {9, "Fine Timebase (FTB) Dividend/Divisor", FineTimebase},
    {10, "Medium Timebase (MTB) Dividend", Dividend},
    {11, "Medium Timebase (MTB) Divisor", Divisor},
    {12, "SDRAM Minimum Cycle Time (tCKmin)", Clock},
    {13, "Reservd", NoText},
    {14, "CAS Latencies Supported(LSB)", CasLatencies},
    {15, "CAS Latencies Supported(MSB)", CasLatencies},
    {16, "Minimum CAS Latency Time(tAAmin)", Time},
    {17, "Minimum Write Recovery Time(tWRmin)", Time},
    {18, "Minimum RAS# to CAS# Delay Time(tRCDmin)", Time},
    {19, "Minimum Row Active to Row Active Delay Time(tRRDmin)", Time},
    {20, "Minimum Row Precharge Delay Time(tRPmin)", Time},
    {21, "Upper Nibbles for tRAS and tRC", UpperNibbles},
    {22, "Minimum Active to Precharge Delay Time(tRASmin LSB)", Tras},
    {23, "Minimum Active to Active/Refresh Delay Time(tRCmin LSB)", Trc},
    {24, "Minimum Refresh Recovery Delay Time(tRFCmin LSB)", Hex},
    {25, "Minimum Refresh Recovery Delay Time(tRFCmin MSB)", Hex},
    {26, "Minimum Internal Write to Read Command Delay Time(tWTRmin)", Time},
    {27, "Minimum Internal Read to Precharge Command Delay Time(tRTPmin)", Time},
    {28, "Upper Nibble for tFAW", Hex},
    {29, "Minimum Four Activate Window Delay Time(tFAWmin)", Time},
    {30, "SDRAM Optional Features", OptionalFeatures},
    {31, "SDRAM Thermal and Refresh Options", ThermalRefresh},
    {32, "Module Thermal Sensor", ThermalSensor},
    {33, "SDRAM Device Type", SdramDeviceType},
    {34, "Fine Offset for SDRAM Minimum Cycle Time(tCKmin)", Hex},
    {35, "Fine Offset for Minimum CAS Latency Time(tAAmin)", Hex},
    {36, "Fine Offset for Minimum RAS# to CAS# Delay Time(tRCDmin)", Hex},
    {37, "Fine Offset for Minimum Row Precharge Delay Time(tRPmin)", Hex},
    {38, "Fine Offset for Minimum Active to Active/Refresh Delay Time(tRCmin)", Hex},
    {117, "Module Manufacturer ID Code(LSB)", ManufacturerLsb},
    {118, "Module Manufacturer ID Code(MSB)", Manufacturer},
    {119, "Module Manufacturing Location", Hex},
    {120, "Module Manufacturing Date", Year},
    {121, "Module Manufacturing Date", Week},
    {126, "SPD Cyclical Redundancy Code", Hex},
    {127, "SPD Cyclical Redundancy Code", Hex},
    {146, "Module Revision Code", Hex},
    {147, "Module Revision Code", Hex},
    {148, "DRAM Manufacturer ID Code(LSB)", Hex},
    {149, "DRAM Manufacturer ID Code(MSB)", Hex},
};

// Scans the rows in order and returns the first match, or null for an offset without a row. The
// pointer refers to static data and stays valid for the program's life.
const SpdField *FindSpdField(int offset)
{
    for (const SpdField &field : kSpdFields)
        if (field.offset == offset)
            return &field;
    return nullptr;
}

// Maps a small code to the text at that position, so the order of each list is the encoding. An
// index past the list gives `other`; callers pass an empty `other` where their mask already keeps
// the index inside the list.
QString Pick(int index, std::initializer_list<const char *> texts, const char *other)
{
    if (index >= 0 && index < int(texts.size()))
        return QLatin1String(texts.begin()[index]);
    return QLatin1String(other);
}

// No zero padding: 0x05 becomes "5h" and 0xAB becomes "ABh".
QString HexH(quint8 b)
{
    return QString::number(b, 16).toUpper() + QLatin1Char('h');
}

// Each nibble is one decimal digit: 0x34 gives 3 * 10 + 4 = 34. The nibbles are not checked to be
// below 10.
int Bcd(quint8 b)
{
    return (b >> 4) * 10 + (b & 0xF);
}

QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

const QString kUndefined = QStringLiteral("Undefined");

} // namespace

// Table rows win over the ranges, so a range only has to cover offsets without a row. Whatever
// matches neither, such as 176 and above, ends at the last return.
QString SpdDecode::FieldName(int offset)
{
    if (const SpdField *field = FindSpdField(offset))
        return QLatin1String(field->name);
    if (offset >= 39 && offset <= 59)
        return QStringLiteral("Reserved");
    if (offset >= 60 && offset <= 116)
        return QStringLiteral("Module Type Specific Section");
    if (offset >= 122 && offset <= 125)
        return QStringLiteral("Module Serial Number");
    if (offset >= 128 && offset <= 145)
        return QStringLiteral("Module Part Number");
    if (offset >= 150 && offset <= 175)
        return QStringLiteral("Manufacturer") + QChar(0xA1) + QChar(0xA6) + QStringLiteral("s Specific Data");
    return QStringLiteral("Open for Customer Use");
}

// Clears only the members. The caller owns the `state` it passes to FormatValue and has to reset
// that itself.
void SpdDecode::Reset()
{
    m_timebase = 0;
    m_upperNibbles = 0;
    m_bank = 0;
}

bool SpdDecode::FormatValue(int &state, int offset, const quint8 *bytes, int count, int first, QString *out)
{
    const SpdField *field = FindSpdField(offset);
    const bool held = bytes && count > 0 && first >= 0;
    // With several data bytes the last one is decoded, while the first one goes into `state`: for
    // count 2 and first 3, bytes[4] is the value and bytes[3] is kept.
    const quint8 b = held ? bytes[first + count - 1] : 0;
    // Saved before `state` is overwritten, because the divisor needs the byte of the packet
    // before, not its own.
    const int previous = state;
    // Done ahead of the early return below, so a packet at an offset without a text still moves
    // `state` on. A packet without data leaves it as it was.
    if (held)
        state = bytes[first];
    if (!field || field->decoder == NoText)
        return false;
    // Device type and module type name the missing byte.
    QString text;
    if (!held && field->decoder == DeviceType)
        text = QStringLiteral("Reserved");
    else if (!held && field->decoder == ModuleType)
        text = QStringLiteral("Undefined");
    else
        text = Text(previous, offset, b);
    // The text is built even when `out` is null, so the values Text learns are kept for a caller
    // that wants no string.
    if (out)
        *out = text;
    return true;
}

// Expects an offset that has a table row; FormatValue has checked this, and the pointer is used
// here without a test. Apart from building the text, the Divisor, UpperNibbles and ManufacturerLsb
// cases change members.
QString SpdDecode::Text(int state, int offset, quint8 b)
{
    const SpdField *field = FindSpdField(offset);
    switch (field->decoder) {
    // Three values packed in one byte: 0x92 has low nibble 2, bits 4-6 equal to 1 and bit 7 set,
    // which reads "176/256/0~116".
    case BytesUsed:
        return QStringLiteral("%1/%2/%3")
            .arg(Pick(b & 0xF, {"Undefined", "128", "176", "256"}, "Reserved"),
                 Pick((b >> 4) & 7, {"Undefined", "256"}, "Reserved"),
                 QLatin1String((b & 0x80) ? "0~116" : "0~125"));
    // The high nibble is the major number and the low nibble the minor one, so 0x10 reads 1.0. A
    // byte of 255 is taken as no revision at all.
    case Revision:
        if (b == 255)
            return QStringLiteral("Revision %1").arg(kUndefined);
        return QStringLiteral("Revsion %1.%2").arg(b >> 4).arg(b & 0xF);
    case DeviceType:
        return Pick(b,
                    {"Reserved", "Standard FPM DRAM", "EDO", "Pipelined Nibble", "SDRAM", "ROM", "DDR SGRAM",
                     "DDR SDRAM", "DDR2 SDRAM", "DDR2 SDRAM FB-DIMM", "DDR2 SDRAM FB-DIMM PROBE",
                     "DDR3 SDRAM"},
                    "Reserved");
    case ModuleType:
        return Pick(b,
                    {"Undefined", "RDIMM (width = 133.35 mm nom)", "UDIMM (width = 133.35 mm nom)",
                     "SO-DIMM (width = 67.6 mm nom)", "Micro-DIMM (width = TBD mm nom)",
                     "Mini-RDIMM (width = 82.0 mm nom)", "Mini-UDIMM (width = 82.0 mm nom)",
                     "Mini-CDIMM (width = 67.6 mm nom)", "72b-SO-UDIMM (width = 67.6 mm nom)",
                     "72b-SO-RDIMM (width = 67.6 mm nom)", "72b-SO-CDIMM (width = 67.6 mm nom)",
                     "LRDIMM (width = 133.35 mm nom)", "16b-SO-DIMM (width = 67.6 mm nom)",
                     "32b-SO-DIMM (width = 67.6 mm nom)"},
                    "Reserved");
    // Low nibble for the size, bits 4-6 for the banks: 0x03 gives 2Gb and 8 banks. The leading
    // number in a bank text is the count of bank address bits, as 2 to the power 3 is 8.
    case Density: {
        const QString size =
            Pick(b & 0xF, {"256Mb", "512Mb", "1Gb", "2Gb", "4Gb", "8Gb", "16Gb"}, "Reserved");
        const QString bank =
            (b & 0x40)
                ? QStringLiteral("Reserved")
                : Pick((b >> 4) & 7, {"3(8 banks)", "4(16 banks)", "5(32 banks)", "6(64 banks)"}, "Reserved");
        return QStringLiteral("Density= %1 Bank Addr= %2").arg(size, bank);
    }
    // Columns sit in bits 0-2 and rows in bits 3-5: 0x11 gives column code 1, 10 bits, and row
    // code 2, 14 bits.
    case Addressing:
        return QStringLiteral("Col= %1 Row= %2")
            .arg((b & 4) ? QStringLiteral("Reserved")
                         : Pick(b & 3, {"9 Bits", "10 Bits", "11 Bits", "12 Bits"}, ""),
                 Pick((b >> 3) & 7, {"12 Bits", "13 Bits", "14 Bits", "15 Bits", "16 Bits"}, "Reserved"));
    case Voltage:
        return QStringLiteral("%1 operable")
            .arg(Pick(
                b & 7,
                {"1.5V", "", "1.5V 1.35V", "1.35V", "1.5V 1.25V", "1.25V", "1.5V 1.35V 1.25V", "1.35V 1.25V"},
                ""));
    // Width is in bits 0-2 and rank in bits 3-5. The top bit of either group means Reserved, which
    // leaves two bits for the list: 0x09 gives 8 bits and 2 ranks.
    case Organization:
        return QStringLiteral("Width= %1 Rank= %2")
            .arg((b & 4) ? QStringLiteral("Reserved")
                         : Pick(b & 3, {"4 bits", "8 bits", "16 bits", "32 bits"}, ""),
                 (b & 0x20) ? QStringLiteral("Reserved")
                            : Pick((b >> 3) & 3, {"1 Rank", "2 Ranks", "3 Ranks", "4 Ranks"}, ""));
    // 0x0B has 3 in its low bits and 1 in bits 3-4, so it reads 64 bits with an 8-bit extension.
    case BusWidth:
        return QStringLiteral("Primary= %1 Extension= %2")
            .arg((b & 4) ? QStringLiteral("Reserved")
                         : Pick(b & 3, {"8 bits", "16 bits", "32 bits", "64 bits"}, ""),
                 Pick((b >> 3) & 3, {"0 bits(no extension)", "8 bits"}, "Reserved"));
    // High nibble over low nibble: 0x52 gives 5 / 2 = 2.50 ps. A zero low nibble is caught first,
    // as it would divide by zero. This timebase is shown but not stored.
    case FineTimebase:
        if ((b & 0xF) == 0)
            return QStringLiteral("Timebase: %1").arg(kUndefined);
        return QStringLiteral("Timebase: %1 ps").arg(Fixed(double(b >> 4) / double(b & 0xF), 2));
    case Dividend:
        return QStringLiteral("Dividend: %1").arg(b);
    case Divisor:
        // Dropping the old timebase makes later clock and time bytes show Undefined instead of
        // figures based on a stale value.
        if (b == 0) {
            m_timebase = 0;
            return QStringLiteral("Divisor: 0 Timebase: %1").arg(kUndefined);
        }
        // `state` holds the dividend only if the packet before carried it. Dividend 1 and divisor
        // 8 give 0.125 ns, the unit of the times that follow.
        m_timebase = double(state) / double(b);
        return QStringLiteral("Divisor: %1 Timebase: %2 ns").arg(b).arg(Fixed(m_timebase, 3));
    // With a timebase of 0.125 ns, byte 10 is a cycle of 1.25 ns and reads 800 MHz; byte 12 is 1.5
    // ns and reads 666. The small addend keeps a quotient that rounding left just under a whole
    // number from losing 1 MHz. A zero byte or an unknown timebase gives Undefined, which also
    // avoids dividing by zero.
    case Clock: {
        const double cycle = double(b) * m_timebase;
        if (!(cycle > 0))
            return kUndefined;
        return QStringLiteral("DDR3 %1 MHz Clock").arg(qint64(std::floor(1000.0 / cycle + 1e-9)));
    }
    // Each set bit adds one latency, from 4 at offset 14 and from 12 at offset 15: 0x06 at offset
    // 14 reads "5, 6". The closing separator is cut off, and a byte without set bits shows a dash.
    case CasLatencies: {
        static const char *const kLow[] = {"4, ", "5, ", "6, ", "7, ", "8, ", "9, ", "10, ", "11, "};
        static const char *const kHigh[] = {"12, ", "13, ", "14, ", "15, ",
                                            "16, ", "17, ", "18 ",  "Reserved"};
        const char *const *names = offset == 14 ? kLow : kHigh;
        QString list;
        for (int bit = 0; bit < 8; ++bit)
            if (b & (1 << bit))
                list += QLatin1String(names[bit]);
        if (list.isEmpty())
            list = QStringLiteral("-");
        else if (list.endsWith(QLatin1String(", ")))
            list.chop(2);
        return QStringLiteral("Actual CAS Latencies supported= ") + list;
    }
    case Time:
        if (m_timebase <= 0)
            return kUndefined;
        return QStringLiteral("%1 ns").arg(Fixed(double(b) * m_timebase, 3));
    // Kept for the next two cases: the low nibble extends tRAS and the high nibble extends tRC.
    case UpperNibbles:
        m_upperNibbles = b;
        return HexH(b);
    // The low nibble becomes bits 8-11 of the count: upper byte 0x11 and LSB 0x20 give 32 + 256 =
    // 288 units, or 36.000 ns at 0.125 ns.
    case Tras:
        if (m_timebase <= 0)
            return kUndefined;
        return QStringLiteral("%1 ns").arg(Fixed(double(b + 256 * (m_upperNibbles & 0x0F)) * m_timebase, 3));
    // The mask leaves the high nibble in place, already worth 16 times its digit, so a factor of
    // 16 is enough to reach bits 8-11: 0x11 with LSB 0x86 gives 134 + 256 = 390 units, 48.750 ns
    // at 0.125 ns.
    case Trc:
        if (m_timebase <= 0)
            return kUndefined;
        return QStringLiteral("%1 ns").arg(Fixed(double(b + 16 * (m_upperNibbles & 0xF0)) * m_timebase, 3));
    case OptionalFeatures:
        if (b & 1)
            return QStringLiteral("RZQ/6 Supported");
        if (b & 2)
            return QStringLiteral("RZQ/7 Supported");
        if (b & 0x80)
            return QStringLiteral("DLL-Off Mode Supported");
        return QStringLiteral("Reserved");
    case ThermalRefresh: {
        QString text = QLatin1String((b & 1) ? "0-95 degree C Supported!" : "0-85 degree C Supported!");
        text += QLatin1String((b & 2) ? "1X refresh rate from 85-95 degree C!"
                                      : "2X refresh rate from 85-95 degree C!");
        if (b & 4)
            text += QLatin1String("ASR is supported!");
        if (b & 8)
            text += QLatin1String("ODTS is supported!");
        if (b & 0x80)
            text += QLatin1String("PASR is supported!");
        return text;
    }
    case ThermalSensor:
        return QLatin1String((b & 1) ? "Defined Thermal Sensor Accuracy!"
                                     : "Undefined Thermal Sensor Accuracy!") +
               QLatin1String((b & 0x80) ? "Thermal sensor incorporated!"
                                        : "Thermal sensor isn't incorporated!");
    case SdramDeviceType:
        return QStringLiteral("Signal Loading= %1 DieCount= %2 SDRAM Device Type= %3")
            .arg(Pick(b & 3, {"Not specified", "Multi load stack", "Single load stack", "Reserved"}, ""),
                 Pick((b >> 4) & 7, {"Not specified", "Single die", "2 die", "4 die", "8die"}, "Reserved"),
                 QLatin1String((b & 0x80) ? "Non-Standard Device" : "Standard Monolithic DRAM Device"));
    // Bit 7 is not part of the continuation count and is masked off: 0x80 is count 0, so bank 1.
    // The text still shows the whole byte.
    case ManufacturerLsb:
        m_bank = (b & 0x7F) + 1;
        return HexH(b);
    case Manufacturer:
        // The code within its bank (ManufacturerBank). The names of the
        // published code list are not carried: a name from a partial or
        // remembered list could name the wrong maker.
        return HexH(b);
    // Two BCD digits counted from 2000: 0x12 reads 2012.
    case Year:
        return QStringLiteral("Year: %1").arg(2000 + Bcd(b));
    case Week:
        return QStringLiteral("Weeks: %1").arg(Bcd(b));
    case Hex:
        return HexH(b);
    // FormatValue returns before this can be reached; the case keeps the switch complete.
    case NoText:
        break;
    }
    return QString();
}
