/*
 * Turns Smart Battery command codes and their raw data bytes into display text. One constant
 * table, indexed by the command code, gives each command its name, its unit and the formatter for
 * its value. SbsCommandName() reads the name alone; SbsFormatValue() assembles the little-endian
 * word, or takes the bytes as a string, and passes it to the text function the row selects.
 * Nothing is kept between calls.
 */
#include "protocol/smbus/core/SmartBatteryTable.h"

namespace SmartBatteryTable {
namespace {

// How WordText() prints a word. Rows with a formatter of their own never get there, so their kind
// has no effect on the text.
enum Kind
{
    HexWord = 0,
    DecimalWord = 1,
    Special = 2,
    Boolean = 3,
};

// Selects the text function in SbsFormatValue(). NoFormatter makes that call return false, which
// leaves the display of the bytes to the caller.
enum Formatter
{
    NoFormatter,
    WordFormatter,
    SignedWordFormatter,
    BatteryModeFormatter,
    BatteryStatusFormatter,
    SpecificationFormatter,
    DateFormatter,
    StringFormatter,
};

struct SbsCommand
{
    const char *name;
    const char *unit;
    Kind kind;
    Formatter formatter;
};

constexpr SbsCommand kReserved{"reserved", " ", HexWord, NoFormatter};
constexpr SbsCommand kMisspelt{"resreved", " ", HexWord, NoFormatter};

// The position in the table is the command code, so a row can't be left out or moved without
// renaming the codes after it; unused codes need their filler row.
constexpr SbsCommand kCommands[kCodeCount] = {
    {"ManufacturerAcess", "", HexWord, WordFormatter},
    {"RemaningCapacityAlarm", "mAh/10mWh", DecimalWord, WordFormatter},
    {"RemainingTimeAlarm", "minutes", DecimalWord, WordFormatter},
    {"BatteryMode", "(Unit:bitflags)", Special, BatteryModeFormatter},
    {"AtRate", "mA/10mW", DecimalWord, WordFormatter},
    {"AtRateTimeToFull", "minutes", DecimalWord, WordFormatter},
    {"AtRateTimeToEmpty", "minutes", DecimalWord, WordFormatter},
    {"AtRateOK", "boolean", Boolean, WordFormatter},
    {"Temperature", "0.1degreeK", DecimalWord, WordFormatter},
    {"Voltage", "mV", DecimalWord, WordFormatter},
    {"Current", "mA", DecimalWord, SignedWordFormatter},
    {"AverageCurrent", "mA", DecimalWord, SignedWordFormatter},
    {"MaxError", "%", DecimalWord, WordFormatter},
    {"RelativeStateOfCharge", "%", DecimalWord, WordFormatter},
    {"AbsoluteStateOfCharge", "%", DecimalWord, WordFormatter},
    {"RemainingCapacity", "mAh/10mWh", DecimalWord, WordFormatter},
    {"FullChargeCapacity", "mAh/10mWh", DecimalWord, WordFormatter},
    {"RunTimeToEmpty", "minutes", DecimalWord, WordFormatter},
    {"AverageTimeToEmpty", "minutes", DecimalWord, WordFormatter},
    {"AverageTimeToFull", "minutes", DecimalWord, WordFormatter},
    {"ChargingCurrent", "mA", DecimalWord, WordFormatter},
    {"ChargingVoltage", "mV", DecimalWord, WordFormatter},
    {"BatteryStatus", "(Unit:bitflags)", HexWord, BatteryStatusFormatter},
    {"CycleCount", "count", DecimalWord, WordFormatter},
    {"DesignCapacity", "mAh/10mWh", DecimalWord, WordFormatter},
    {"DesignVoltage", "mV", DecimalWord, WordFormatter},
    {"SpecificationInfo", "unsigned int", Special, SpecificationFormatter},
    {"ManufactureDate", "D/M/Y", Special, DateFormatter},
    {"SerialNumber", "number", DecimalWord, WordFormatter},
    kReserved, // 0x1D
    kReserved,
    kReserved,
    {"ManufacturerName", "string", Special, StringFormatter}, // 0x20
    {"DeviceName", "string", Special, StringFormatter},
    {"DeviceChemistry", "string", Special, StringFormatter},
    {"ManufacturerData", "data", HexWord, NoFormatter},
    kReserved, // 0x24
    kReserved,
    kReserved,
    kReserved,
    kReserved,
    kMisspelt, // 0x29
    kReserved,
    kReserved,
    kReserved,
    kMisspelt, // 0x2D
    kReserved,
    {"OptionalMfgFunction5", "data", HexWord, NoFormatter}, // 0x2F
    kMisspelt,                                              // 0x30
    kReserved,
    kMisspelt, // 0x32
    kReserved,
    kMisspelt, // 0x34
    kReserved,
    kMisspelt, // 0x36
    kMisspelt, // 0x37
    kMisspelt, // 0x38
    kReserved,
    kReserved,
    kMisspelt,                                              // 0x3B
    {"OptionalMfgFunction4", "word", HexWord, NoFormatter}, // 0x3C
    {"OptionalMfgFunction3", "word", HexWord, NoFormatter},
    {"OptionalMfgFunction2", "word", HexWord, NoFormatter},
    {"OptionalMfgFunction1", "word", HexWord, NoFormatter},
};

struct BitName
{
    quint16 mask;
    const char *name;
};

// ModeText() joins these names without a separator, so each carries its own trailing space. Set
// bits without a row here are not shown.
constexpr BitName kModeBits[] = {
    {0x0001, "Int_Chg_Ctrller_Supt "},
    {0x0002, "Pri_Or_Sec_Batt_Supt "},
    {0x0080, "Cond_Cyc_Request "},
    {0x0100, "Int_Chg_Ctrl_Enabled "},
    {0x0200, "Pri_role "},
    {0x2000, "Disable_AlarmWarning "},
    {0x4000, "Disable_ChargingVoltage/ChargingCurrent "},
    {0x8000, "Report_in_10mW/10mWh "},
};

// The first eight rows of kStatusBits, the word's high byte, are alarms and the other four are
// status flags. StatusText() tells them apart by index alone, so the row order matters.
constexpr int kAlarmBitCount = 8;
constexpr BitName kStatusBits[] = {
    {0x8000, "OVER_CHARGED_ALARM "},
    {0x4000, "TERMINATE_CHARGE_ALARM "},
    {0x2000, "Reserved "},
    {0x1000, "OVER_TEMP_ALARM "},
    {0x0800, "TERMINATE_DISCHARGE_ALARM "},
    {0x0400, "Reserved "},
    {0x0200, "REMAINING_CAPACITY_ALARM "},
    {0x0100, "REMAINING_TIME_ALARM "},
    {0x0080, "INITIALIZED "},
    {0x0040, "DISCHARGING "},
    {0x0020, "FULLY_CHARGED "},
    {0x0010, "FULLY_DISCHARGED "},
};

// Indexed by the low four bits of the status word; 16 entries cover every value of that nibble.
constexpr const char *kErrorCodes[16] = {
    "None",     "Busy",         "ReservedCommand", "UnsupportedCommand", "AccessDenied", "Overflow/Underflow",
    "BadSize",  "UnknownError", "Reserved",        "Reserved",           "Reserved",     "Reserved",
    "Reserved", "Reserved",     "Reserved",        "Reserved",
};

// The unit always follows a space, even when it is empty: 0x1A with kind HexWord and no unit gives
// "001Ah ".
QString WordText(const SbsCommand &command, quint16 value, bool isSigned)
{
    const QString unit = QString::fromLatin1(command.unit);
    switch (command.kind) {
    case HexWord:
        return QStringLiteral("%1h %2").arg(
            QString::number(value, 16).rightJustified(4, QLatin1Char('0')).toUpper(), unit);
    case DecimalWord:
        // A signed 0xFF38 prints as -200, an unsigned one as 65336. The unit is filled in last, so
        // a "%" unit is not scanned as a placeholder.
        return QStringLiteral("%1 %2").arg(isSigned ? int(qint16(value)) : int(value)).arg(unit);
    case Boolean:
        return QStringLiteral("%1 %2").arg(value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), unit);
    case Special:
        break;
    }
    return QStringLiteral(" ");
}

QString ModeText(quint16 value, const char *unit)
{
    QString text;
    for (const BitName &bit : kModeBits)
        if (value & bit.mask)
            text += QLatin1String(bit.name);
    return text + QLatin1String(unit);
}

// Groups set bits in braces and leaves out an empty group; the error part is always there. 0xC0C3
// gives "Alarms{OVER_CHARGED_ALARM TERMINATE_CHARGE_ALARM }Status{INITIALIZED DISCHARGING
// }Error{UnsupportedCommand}" and then the unit.
QString StatusText(quint16 value, const char *unit)
{
    // The totals are counted first so that the second pass knows which name is the last of its
    // group and closes the brace there.
    int alarms = 0;
    int status = 0;
    for (int i = 0; i < 12; ++i)
        if (value & kStatusBits[i].mask)
            ++(i < kAlarmBitCount ? alarms : status);
    QString text;
    int seenAlarms = 0;
    int seenStatus = 0;
    for (int i = 0; i < 12; ++i) {
        if (!(value & kStatusBits[i].mask))
            continue;
        const bool alarm = i < kAlarmBitCount;
        int &seen = alarm ? seenAlarms : seenStatus;
        if (seen == 0)
            text += QLatin1String(alarm ? "Alarms{" : "Status{");
        text += QLatin1String(kStatusBits[i].name);
        if (++seen == (alarm ? alarms : status))
            text += QLatin1Char('}');
    }
    text += QStringLiteral("Error{%1}").arg(QLatin1String(kErrorCodes[value & 0xF]));
    return text + QLatin1String(unit);
}

QString SpecificationText(quint16 value, const char *unit)
{
    // The word holds four nibbles, lowest first: revision, version, voltage scale, current scale.
    // 0x1031 is revision 1, version 3, Vscale=0 and IPScale=1; a revision other than 1 reads as
    // "Reserved".
    const int revision = value & 0xF;
    const int version = (value >> 4) & 0xF;
    const char *versionText = "Reserved ";
    if (revision == 1 && version == 1)
        versionText = "Version 1.0 ";
    else if (revision == 1 && version == 2)
        versionText = "Version 1.1 ";
    else if (revision == 1 && version == 3)
        versionText = "Version 1.1 with optional PEC support ";
    return QStringLiteral("%1 Vscale=%2 IPScale=%3 %4")
        .arg(QLatin1String(versionText))
        .arg((value >> 8) & 0xF)
        .arg((value >> 12) & 0xF)
        .arg(QLatin1String(unit));
}

QString DateText(quint16 value, const char *unit)
{
    // Day in bits 0-4, month in bits 5-8, years since 1980 in bits 9-15: 0x58CF gives 15, 6 and
    // 44, shown as "15/6/2024 D/M/Y". The fields are not range-checked, so 0 prints as "0/0/1980".
    return QStringLiteral("%1/%2/%3 %4")
        .arg(value & 0x1F)
        .arg((value >> 5) & 0xF)
        .arg(1980 + ((value >> 9) & 0x7F))
        .arg(QLatin1String(unit));
}

} // namespace

// For a code outside the table the result is false, yet out still receives a text that can be
// shown. A null out just tests the code.
bool SbsCommandName(int code, QString *out)
{
    if (code < 0 || code >= kCodeCount) {
        if (out)
            *out = QStringLiteral("Unknown Command");
        return false;
    }
    if (out)
        *out = QLatin1String(kCommands[code].name);
    return true;
}

// count is the number of bytes from first onward, not the size of the whole buffer, so bytes must
// hold at least first + count. On false, out is left untouched.
bool SbsFormatValue(int code, const quint8 *bytes, int count, int first, QString *out)
{
    if (code < 0 || code >= kCodeCount || !bytes || count <= 0 || first < 0)
        return false;
    const SbsCommand &command = kCommands[code];
    const quint8 *data = bytes + first;
    QString text;
    if (command.formatter == NoFormatter)
        return false;
    if (command.formatter == StringFormatter) {
        // All count bytes become characters as they stand; a length byte ahead of the string has
        // to be skipped through first.
        text = QString::fromLatin1(reinterpret_cast<const char *>(data), count);
    } else {
        // Every other value is a word: both of its bytes must be there.
        if (count < 2)
            return false;
        // The low byte comes first: 0x10, 0x27 is 0x2710, which the Voltage row shows as "10000
        // mV". Bytes after the second are ignored.
        const quint16 value = quint16(data[0] | (data[1] << 8));
        switch (command.formatter) {
        case WordFormatter:
            text = WordText(command, value, false);
            break;
        case SignedWordFormatter:
            text = WordText(command, value, true);
            break;
        case BatteryModeFormatter:
            text = ModeText(value, command.unit);
            break;
        case BatteryStatusFormatter:
            text = StatusText(value, command.unit);
            break;
        case SpecificationFormatter:
            text = SpecificationText(value, command.unit);
            break;
        case DateFormatter:
            text = DateText(value, command.unit);
            break;
        // Both were dealt with above; they are listed so that the switch names every formatter.
        case NoFormatter:
        case StringFormatter:
            break;
        }
    }
    if (out)
        *out = text;
    return true;
}

} // namespace SmartBatteryTable
