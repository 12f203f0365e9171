/*
 * Turns the prefix byte of a HID short item into its name and length, and its data value into
 * readable text. A caller first asks ItemInfo for the table row, uses its length to gather the
 * data bytes, then passes the assembled value and the row's explanation to ItemValueText. That
 * function picks one of the constant tables or the bit decoder. An empty string means that there
 * is no text for the value, and the report descriptor decoder then prints the value in hex. The
 * code keeps no state between calls.
 */
#include "protocol/hidi2c/core/HIDReportItems.h"

namespace HIDReportItems {
namespace {

// One row for each prefix byte, so an item with several data sizes has several rows. Bits 0-1 of
// the prefix give the data size, and the length adds the prefix itself: 0x25 has 1 data byte and
// length 2, 0x26 has 2 and length 3, 0x27 has 4 and length 5. The decoder steps by this length, so
// a wrong one would shift all items after it.
const Item kItems[] = {
    {"USAGE_PAGE", 0x05, 2, UsagePageName},
    {"USAGE_PAGE", 0x06, 3, UsagePageName},
    {"USAGE", 0x09, 2, UsageName},
    {"USAGE_MINIMUM", 0x19, 2, UsageName},
    {"USAGE_MAXIMUM", 0x29, 2, UsageName},
    {"DESIGNATOR_INDEX", 0x39, 2, NoExplanation},
    {"DESIGNATOR_INDEX", 0x3A, 3, NoExplanation},
    {"DESIGNATOR_INDEX", 0x3B, 5, NoExplanation},
    {"DESIGNATOR_MINIMUM", 0x49, 2, NoExplanation},
    {"DESIGNATOR_MINIMUM", 0x4A, 3, NoExplanation},
    {"DESIGNATOR_MINIMUM", 0x4B, 5, NoExplanation},
    {"DESIGNATOR_MAXIMUM", 0x59, 2, NoExplanation},
    {"DESIGNATOR_MAXIMUM", 0x5A, 3, NoExplanation},
    {"DESIGNATOR_MAXIMUM", 0x5B, 5, NoExplanation},
    {"STRING_INDEX", 0x69, 2, NoExplanation},
    {"STRING_INDEX", 0x6A, 3, NoExplanation},
    {"STRING_INDEX", 0x6B, 5, NoExplanation},
    {"STRING_MINIMUM", 0x79, 2, NoExplanation},
    {"STRING_MINIMUM", 0x7A, 3, NoExplanation},
    {"STRING_MINIMUM", 0x7B, 5, NoExplanation},
    {"STRING_MAXIMUM", 0x89, 2, NoExplanation},
    {"STRING_MAXIMUM", 0x8A, 3, NoExplanation},
    {"STRING_MAXIMUM", 0x8B, 5, NoExplanation},
    {"COLLECTION", 0xA1, 2, CollectionType},
    {"END_COLLECTION", 0xC0, 1, NoExplanation},
    {"INPUT", 0x81, 2, MainItemBits},
    {"INPUT", 0x82, 3, MainItemBits},
    {"OUTPUT", 0x91, 2, MainItemBits},
    {"OUTPUT", 0x92, 3, MainItemBits},
    {"FEATURE", 0xB1, 2, MainItemBits},
    {"FEATURE", 0xB2, 3, MainItemBits},
    {"LOGICAL_MINIMUM", 0x15, 2, NoExplanation},
    {"LOGICAL_MINIMUM", 0x16, 3, NoExplanation},
    {"LOGICAL_MINIMUM", 0x17, 5, NoExplanation},
    {"LOGICAL_MAXIMUM", 0x25, 2, NoExplanation},
    {"LOGICAL_MAXIMUM", 0x26, 3, NoExplanation},
    {"LOGICAL_MAXIMUM", 0x27, 5, NoExplanation},
    {"PHYSICAL_MINIMUM", 0x35, 2, NoExplanation},
    {"PHYSICAL_MINIMUM", 0x36, 3, NoExplanation},
    {"PHYSICAL_MINIMUM", 0x37, 5, NoExplanation},
    {"PHYSICAL_MAXIMUM", 0x45, 2, NoExplanation},
    {"PHYSICAL_MAXIMUM", 0x46, 3, NoExplanation},
    {"PHYSICAL_MAXIMUM", 0x47, 5, NoExplanation},
    {"UNIT_EXPONENT", 0x55, 2, UnitExponent},
    {"UNIT", 0x65, 2, UnitName},
    {"UNIT", 0x66, 3, UnitName},
    {"UNIT", 0x67, 5, UnitName},
    {"REPORT_SIZE", 0x75, 2, NoExplanation},
    {"REPORT_SIZE", 0x76, 3, NoExplanation},
    {"REPORT_SIZE", 0x77, 5, NoExplanation},
    {"REPORT_ID", 0x85, 2, ReportId},
    {"REPORT_COUNT", 0x95, 2, NoExplanation},
    {"REPORT_COUNT", 0x96, 3, NoExplanation},
    {"REPORT_COUNT", 0x97, 5, NoExplanation},
    {"PUSH", 0xA4, 1, NoExplanation},
    {"POP", 0xB4, 1, NoExplanation},
    {"DELIMITER", 0xA9, 2, Delimiter},
};

struct ValueText
{
    quint32 value;
    const char *text;
};

// Keyed by the whole data value: the bytes 06 00 FF give 0xFF00 and so the last row. A page
// without a row, such as 0x06, is shown as hex.
const ValueText kUsagePages[] = {
    {0x01, "Generic Desktop"},
    {0x02, "Simulation Controls"},
    {0x03, "VR Controls"},
    {0x04, "Sports Controls"},
    {0x05, "Gaming Controls"},
    {0x07, "Keyboard"},
    {0x08, "LEDs"},
    {0x09, "Button"},
    {0x0A, "Ordinals"},
    {0x0B, "Telephony Devices"},
    {0x0C, "Consumer Devices"},
    {0x0D, "Digitizers"},
    {0x10, "Unicode"},
    {0x14, "Alphnumeric Display"},
    {0x80, "Monitor"},
    {0x81, "Monitor Enumerated Values"},
    {0x82, "VESA Virtual Controls"},
    {0x83, "VESA Command"},
    {0x84, "Power Device"},
    {0x85, "Battery System"},
    {0xFF00, "Vendor Defined Page 1"},
};

// Names for USAGE, USAGE_MINIMUM and USAGE_MAXIMUM values. A value in a gap, such as 0x23 to 0x2F,
// reads "Vendor Usage" and not hex.
const ValueText kDigitizerUsages[] = {
    {0x00, "Undefined"},
    {0x01, "Digitizer"},
    {0x02, "Pen"},
    {0x03, "Light Pen"},
    {0x04, "Touch Screen"},
    {0x05, "Touch Pad"},
    {0x06, "White Board"},
    {0x07, "Coordinate Measuring Machine"},
    {0x08, "3-D Digitizer"},
    {0x09, "Stereo Plotter"},
    {0x0A, "Articulated Arm"},
    {0x0B, "Armature"},
    {0x0C, "Multiple Point Digitizer"},
    {0x0D, "Free Space Wand"},
    {0x0E, "Configuration"},
    {0x20, "Stylus"},
    {0x21, "Puck"},
    {0x22, "Finger"},
    {0x30, "Tip Pressure"},
    {0x31, "Barrel Pressure"},
    {0x32, "In Range"},
    {0x33, "Touch"},
    {0x34, "Untouch"},
    {0x35, "Tap"},
    {0x36, "Quality"},
    {0x37, "Data Valid"},
    {0x38, "Transducer Index"},
    {0x39, "Tablet Function Keys"},
    {0x3A, "Program Change Keys"},
    {0x3B, "Battery Strength"},
    {0x3C, "Invert"},
    {0x3D, "X Tilt"},
    {0x3E, "Y Tilt"},
    {0x3F, "Azimuth"},
    {0x40, "Altitude"},
    {0x41, "Twist"},
    {0x42, "Tip Switch"},
    {0x43, "Secondary Tip Switch"},
    {0x44, "Barrel Switch"},
    {0x45, "Eraser"},
    {0x46, "Tablet Pick"},
    {0x47, "Confidence"},
    {0x48, "Width"},
    {0x49, "Height"},
    {0x51, "Contact Identifier"},
    {0x52, "Input Mode"},
    {0x53, "Device Identifier"},
    {0x54, "Contact count"},
    {0x55, "Contact Count Maximum"},
    {0x56, "Sacn Time"},
    {0x57, "Surface switch"},
    {0x58, "Button switch"},
    {0x59, "Pad Type"},
    {0x60, "Latency Mode"},
};

const ValueText kCollectionTypes[] = {{0, "Physical"}, {1, "Application"}, {2, "Logical"}};

// A unit packs one nibble per quantity: the lowest is the measuring system, followed by length,
// mass, time and further ones, each a signed exponent. 0xE111 is thus system 1, length 1, mass 1
// and time -2, a force. Only whole values are matched, so a combination without a row is shown as
// hex.
const ValueText kUnits[] = {
    {0x00, "None"},
    {0x11, "SI Lin:Distance"},
    {0x12, "SI Rot:Angular Pos"},
    {0x13, "Eng Lin:Distance"},
    {0x14, "Eng Rot:Angular Pos"},
    {0x101, "SI Lin:Mass"},
    {0x1001, "SI Lin:Time"},
    {0xF011, "SI Lin:Vel"},
    {0xF111, "SI Lin:Momentum"},
    {0xE011, "SI Lin:Acceleration"},
    {0xE111, "SI Lin:Force"},
    {0xE121, "SI Lin:Energy"},
    {0xF0D121, "SI Lin:Volts"},
    {0x100001, "SI Lin:Amps"},
    {0xF001, "SI Lin:Hertz"},
    {0xD121, "SI Lin:Power"},
    {0x10001, "SI Lin:Temperature"},
    {0x101001, "SI Lin:Battery Capacity"},
    {0xF012, "SI Rot:Angular Vel"},
    {0xE012, "SI Rot:Angular Aceel"},
    {0x103, "Eng Lin:Mass"},
    {0x1003, "Eng Lin:Time"},
    {0xF013, "Eng Lin:Vel"},
    {0xE013, "Eng Lin:Acceleration"},
    {0xE113, "Eng Lin:Force"},
    {0xE123, "Eng Lin:Energy"},
    {0xF0D123, "Eng Lin:Volts"},
    {0x100003, "Eng Lin:Amps"},
    {0xF003, "Eng Lin:Hertz"},
    {0xD123, "Eng Lin:Power"},
    {0x10003, "Eng Lin:Temperature"},
    {0x101003, "Eng Lin:Battrey Capacity"},
    {0xF113, "Eng Lin:Momentum"},
    {0xF014, "Eng Rot:Angular Vel"},
    {0xE014, "Eng Rot:Angular Accel"},
};

// Indexed by the low nibble read as a signed 4-bit number: 0x7 is 7, 0x8 is -8 and 0xE is -2.
const char *const kUnitExponents[16] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",
                                        "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1"};

struct MainBit
{
    const char *clear;
    const char *set;
};
// The index is the bit number in the item's data. Each text ends in a comma because MainBitsText
// joins them as they are and cuts the last comma off.
const MainBit kMainBits[9] = {
    {"Dat,", "Cnst,"}, {"Ary,", "Var,"},    {"Abs,", "Rel,"},  {"NWrap,", "Wrap,"}, {"Lin,", "NLin,"},
    {"Prf,", "NPrf,"}, {"NNull,", "Null,"}, {"NVol,", "Vol,"}, {"Bit,", "Buf,"},
};

// Takes the table by reference so that its size is deduced and rows can be added freely. The first
// matching row wins; an empty string tells the caller that there is none.
template <size_t N> QString LookUp(const ValueText (&rows)[N], quint32 value)
{
    for (const ValueText &row : rows) {
        if (row.value == value)
            return QString::fromLatin1(row.text);
    }
    return QString();
}

// Names bits 0 to 8 in order and ignores higher ones. The value 0x02 gives
// "Dat,Var,Abs,NWrap,Lin,Prf,NNull,NVol"; 0x102 gives the same with ",Buf" at the end.
QString MainBitsText(quint32 value)
{
    QString text;
    for (int bit = 0; bit < 9; ++bit) {
        const bool set = (value >> bit) & 1;
        // The buffered-bytes bit is named only when it is set.
        if (bit == 8 && !set)
            break;
        text += QLatin1String(set ? kMainBits[bit].set : kMainBits[bit].clear);
    }
    // At least eight texts were appended, so the last character is always a comma.
    text.chop(1);
    return text;
}

} // namespace

// A linear search on the exact prefix. On null the caller falls back to kUnknownItemName and
// ShortItemLength, so that it can still step over the item.
const Item *ItemInfo(quint8 prefix)
{
    for (const Item &item : kItems) {
        if (item.prefix == prefix)
            return &item;
    }
    return nullptr;
}

// The value must already be assembled from its little-endian data bytes. An empty result is a
// normal outcome, not an error.
QString ItemValueText(quint32 value, Explanation explanation)
{
    switch (explanation) {
    case UsagePageName:
        return LookUp(kUsagePages, value);
    case UsageName: {
        const QString name = LookUp(kDigitizerUsages, value);
        return name.isEmpty() ? QStringLiteral("Vendor Usage") : name;
    }
    case CollectionType:
        return LookUp(kCollectionTypes, value);
    case MainItemBits:
        return MainBitsText(value);
    case UnitExponent:
        // The mask keeps the index within the 16 entries whatever the data byte holds.
        return QString::fromLatin1(kUnitExponents[value & 0xF]);
    case UnitName:
        return LookUp(kUnits, value);
    case ReportId:
        // Only ID 0 has a text; other IDs return empty and appear as plain hex.
        return value == 0 ? QStringLiteral("Reserved") : QString();
    case Delimiter:
        return (value & 1) ? QStringLiteral("Open") : QStringLiteral("Close");
    case NoExplanation:
        break;
    }
    return QString();
}

} // namespace HIDReportItems
