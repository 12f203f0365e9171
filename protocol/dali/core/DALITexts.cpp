/*
 * Turns command codes, opcodes and error codes into display texts and supplies the rows that say
 * how a command's answer reads. Ordinary names (codes 0-255) and special names (256-287) sit in
 * arrays indexed by code, while the 24-bit opcodes have gaps and go through Lookup, which searches
 * lists of pairs. The answer rows share the numbering of the names, so a command that moves in
 * BuildCommandNames or kSpecialNames must move in BuildResponses too. The name array and the
 * answer rows are built inside the first call that needs them, so callers have no set-up step to
 * run.
 */
#include "protocol/dali/core/DALITexts.h"

#include <array>
#include <vector>

namespace DALITexts {

namespace {

using Names = std::array<QString, kCommandCount>;

// Both ends are inclusive and neither is checked, so from and to must lie within 0-255. Fill(n,
// 11, 15, ...) writes five names.
void Fill(Names &names, int from, int to, const char *text)
{
    for (int i = from; i <= to; ++i)
        names[size_t(i)] = QString::fromLatin1(text);
}

// Sixteen numbered commands: "<prefix>n<suffix>" for n = 0 to 15.
void Numbered(Names &names, int from, const char *prefix, const char *suffix = "")
{
    for (int n = 0; n < 16; ++n)
        names[size_t(from + n)] = QString::fromLatin1(prefix) + QString::number(n) + QString::fromLatin1(suffix);
}

// The steps run upwards and together write each code from 0 to 255 once. A code left out would
// keep a null string and show as a blank name, which is why reserved codes are filled in
// explicitly.
Names BuildCommandNames()
{
    Names n;
    const char *const first[] = {"OFF",           "UP",
                                 "DOWN",          "STEP UP",
                                 "STEP DOWN",     "RECALL MAX LEVEL",
                                 "RECALL MIN LEVEL", "STEP DOWN AND OFF",
                                 "ON AND STEP UP", "RESERVED",
                                 "GO TO LAST ACTIVE LEVEL"};
    // The literal bounds of this loop and the ones like it must equal the length of their list: a
    // larger one reads past the list, a smaller one leaves names blank.
    for (int i = 0; i < 11; ++i)
        n[size_t(i)] = QString::fromLatin1(first[i]);
    Fill(n, 11, 15, "RESERVED");
    Numbered(n, 16, "GO TO SCENE ");
    const char *const config[] = {"RESET",
                                  "STORE ACTUAL LEVEL IN THE DTR",
                                  "SAVE PERSISTENT VARIABLES",
                                  "SET OPERATION MODE(DTR0)",
                                  "RESET MEMORY BANK(DTR0)",
                                  "IDENTIFY DEVICE"};
    // Entry i becomes code 32 + i, so the list covers 32-37 and the reserved run starts right
    // after it at 38.
    for (int i = 0; i < 6; ++i)
        n[size_t(32 + i)] = QString::fromLatin1(config[i]);
    Fill(n, 38, 41, "RESERVED");
    const char *const store[] = {"STORE THE DTR AS MAX LEVEL",
                                 "STORE THE DTR AS MIN LEVEL",
                                 "STORE THE DTR AS SYSTEM FAILURE LEVEL",
                                 "STORE THE DTR AS POWER ON LEVEL",
                                 "STORE THE DTR AS FADE TIME",
                                 "STORE THE DTR AS FADE RATE",
                                 "SET EXTENDED FADE TIME(DTR0)"};
    // Seven entries from 42 reach 48; the next reserved run starts at 49.
    for (int i = 0; i < 7; ++i)
        n[size_t(42 + i)] = QString::fromLatin1(store[i]);
    Fill(n, 49, 63, "RESERVED");
    Numbered(n, 64, "STORE THE DTR AS SCENE ");
    Numbered(n, 80, "REMOVE FROM SCENE ");
    Numbered(n, 96, "ADD TO GROUP ");
    Numbered(n, 112, "REMOVE FROM GROUP ");
    n[128] = QStringLiteral("STORE DTR AS SHORT ADDRESS");
    Fill(n, 129, 143, "RESERVED");
    // Position is code minus 144, so the reserved entries hold places and can't be removed. "QUERY
    // ACTUAL LEVEL" is entry 16 and therefore code 160, the first code of the level rows in
    // BuildResponses.
    const char *const queries[] = {"QUERY STATUS",
                                   "QUERY BALLAST",
                                   "QUERY LAMP FAILURE",
                                   "QUERY LAMP POWER ON",
                                   "QUERY LIMIT ERROR",
                                   "QUERY RESET STATE",
                                   "QUERY MISSING SHORT ADDRESS",
                                   "QUERY VERSION NUMBER",
                                   "QUERY CONTENT DTR",
                                   "QUERY DEVICE TYPE",
                                   "QUERY PHYSICAL MINIMUM LEVEL",
                                   "QUERY POWER FAILURE",
                                   "RESERVED",
                                   "QUERY OPERATION MODE",
                                   "QUERY LIGHT SOURCE TYPE",
                                   "RESERVED",
                                   "QUERY ACTUAL LEVEL",
                                   "QUERY MAX LEVEL",
                                   "QUERY MIN LEVEL",
                                   "QUERY POWER ON LEVEL",
                                   "QUERY SYSTEM FAILURE LEVEL",
                                   "QUERY FADE TIME / FADE RATE",
                                   "QUERY MANUFACTURER SPECIFIC MODE",
                                   "QUERY NEXT DEVICE TYPE",
                                   "QUERY EXTENDED FADE TIME",
                                   "RESERVED",
                                   "QUERY CONTROL GEAR FAILURE",
                                   "RESERVED",
                                   "RESERVED",
                                   "PING",
                                   "RESERVED",
                                   "RESERVED"};
    for (int i = 0; i < 32; ++i)
        n[size_t(144 + i)] = QString::fromLatin1(queries[i]);
    // The number goes between prefix and suffix: code 179 is n = 3 and reads "QUERY SCENE 3
    // LEVEL".
    Numbered(n, 176, "QUERY SCENE ", " LEVEL");
    const char *const groups[] = {"QUERY GROUPS 0-7", "QUERY GROUPS 8-15", "QUERY RANDOM ADDRESS (H)",
                                  "QUERY RANDOM ADDRESS (M)", "QUERY RANDOM ADDRESS (L)"};
    for (int i = 0; i < 5; ++i)
        n[size_t(192 + i)] = QString::fromLatin1(groups[i]);
    Fill(n, 197, 200, "RESERVED");
    n[201] = QStringLiteral("WRITE MEMORY LOCATION - NO REPLY");
    Fill(n, 202, 223, "RESERVED");
    Fill(n, 224, 255, "APPLICATION EXTENDED COMMANDS");
    return n;
}

// Entry i belongs to code 256 + i, so "COMPARE" at 4 is code 260. The array size is fixed: a
// dropped entry still compiles, but it shifts the later names down by one code and leaves a null
// pointer at the end.
const char *const kSpecialNames[kSpecialCodeCount] = {
    "TERMINATE",          "DATA TRANSFER REGISTER (DTR)", "INITIALISE",          "RANDOMISE",
    "COMPARE",            "WITHDRAW",                     "RESERVED",            "RESERVED",
    "SEARCHADDRH",        "SEARCHADDRM",                  "SEARCHADDRL",         "PROGRAM SHORT ADDRESS",
    "VERIFY SHORT ADDRESS", "QUERY SHORT ADDRESS",        "PHYSICAL SELECTION",  "RESERVED",
    "ENABLE DEVICE TYPE", "RESERVED",                     "RESERVED",            "RESERVED",
    "RESERVED",           "RESERVED",                     "RESERVED",            "RESERVED",
    "RESERVED",           "RESERVED",                     "RESERVED",            "RESERVED",
    "RESERVED",           "RESERVED",                     "RESERVED",            "RESERVED",
};

// One opcode with its text, for the numberings with gaps. Storing the opcode beside the text lets
// a list leave unused opcodes out instead of padding them.
struct OpcodeText
{
    int opcode;
    const char *text;
};

const OpcodeText kDeviceSpecial[] = {
    {0x00, "TERMINATE"},
    {0x01, "INITIALISE (device)"},
    {0x02, "RANDOMISE"},
    {0x03, "COMPARE"},
    {0x04, "WITHDRAW"},
    {0x05, "SEARCHADDRH (data)"},
    {0x06, "SEARCHADDRM (data)"},
    {0x07, "SEARCHADDRL (data)"},
    {0x08, "PROGRAM SHORT ADDRESS (data)"},
    {0x09, "VERIFY SHORT ADDRESS (data)"},
    {0x0A, "QUERY SHORT ADDRESS"},
    {0x20, "WRITE MEMORY LOCATION (DTR1, DTR0, data)"},
    {0x21, "WRITE MEMORY LOCATION - NO REPLY (DTR1, DTR0, data)"},
    {0x30, "DTR0 (data)"},
    {0x31, "DTR1 (data)"},
    {0x32, "DTR2 (data)"},
    {0x33, "SEND TESTFRAME (data)"},
};

const OpcodeText kDeviceCommands[] = {
    {0x00, "IDENTIFY DEVICE"},
    {0x01, "RESET POWER CYCLE SEEN"},
    {0x10, "RESET"},
    {0x11, "RESET MEMORY BANK (DTR0)"},
    {0x14, "SET SHORT ADDRESS (DTR0)"},
    {0x15, "ENABLE WRITE MEMORY"},
    {0x16, "ENABLE APPLICATION CONTROLLER"},
    {0x17, "DISABLE APPLICATION CONTROLLER"},
    {0x18, "SET OPERATING MODE (DTR0)"},
    {0x19, "ADD TO DEVICE GROUPS 0-15 (DTR2:DTR1)"},
    {0x1A, "ADD TO DEVICE GROUPS 16-31 ( DTR2:DTR1 )"},
    {0x1B, "REMOVE FROM DEVICE GROUPS 0-15 (DTR2:DTR1)"},
    {0x1C, "REMOVE FROM DEVICE GROUPS 16-31 (DTR2:DTR1)"},
    {0x1D, "START QUIESCENT MODE"},
    {0x1E, "STOP QUIESCENT MODE"},
    {0x1F, "ENABLE POWER CYCLE NOTIFICATION"},
    {0x20, "DISABLE POWER CYCLE NOTIFICATION"},
    {0x21, "SAVE PERSISTENT VARIABLES"},
    {0x30, "QUERY DEVICE STATUS"},
    {0x31, "QUERY APPLICATION CONTROLLER ERROR"},
    {0x32, "QUERY INPUT DEVICE ERROR"},
    {0x33, "QUERY MISSING SHORT ADDRESS"},
    {0x34, "QUERY VERSION NUMBER"},
    {0x35, "QUERY NUMBER OF INSTANCES"},
    {0x36, "QUERY CONTENT DTR0"},
    {0x37, "QUERY CONTENT DTR1"},
    {0x38, "QUERY CONTENT DTR2"},
    {0x39, "QUERY RANDOM ADDRESS (H)"},
    {0x3A, "QUERY RANDOM ADDRESS (M)"},
    {0x3B, "QUERY RANDOM ADDRESS (L)"},
    {0x3C, "READ MEMORY LOCATION (DTR1, DTR0)"},
    {0x3D, "QUERY APPLICATION CONTROL ENABLED"},
    {0x3E, "QUERY OPERATING MODE"},
    {0x3F, "QUERY MANUFACTURER SPECIFIC MODE"},
    {0x40, "QUERY QUIESCENT MODE"},
    {0x41, "QUERY DEVICE GROUPS 0-7"},
    {0x42, "QUERY DEVICE GROUPS 8-15"},
    {0x43, "QUERY DEVICE GROUPS 16-23"},
    {0x44, "QUERY DEVICE GROUPS 24-31"},
    {0x45, "QUERY POWER CYCLE NOTIFICATION"},
    {0x46, "QUERY DEVICE CAPABILITIES"},
    {0x47, "QUERY EXTENDED VERSION NUMBER(DTR0)"},
    {0x48, "QUERY RESET STATE"},
};
// One past the highest opcode listed, 0x48 = 72. It is a limit on the opcode, not the number of
// entries; a new entry above 0x48 stays unreachable until this is raised.
constexpr int kDeviceCommandEntries = 73;

const OpcodeText kInstanceCommands[] = {
    {0x61, "SET EVENT PRIORITY (DTR0)"},
    {0x62, "ENABLE INSTANCE"},
    {0x63, "DISABLE INSTANCE"},
    {0x64, "SET PRIMARY INSTANCE GROUP (DTR0)"},
    {0x65, "SET INSTANCE GROUP 1 (DTR0)"},
    {0x66, "SET INSTANCE GROUP 2 (DTR0)"},
    {0x67, "SET EVENT SCHEME (DTR0)"},
    {0x68, "SET EVENT FILTER (DTR2, DTR1, DTR0)"},
    {0x80, "QUERY INSTANCE TYPE"},
    {0x81, "QUERY RESOLUTION"},
    {0x82, "QUERY INSTANCE ERROR"},
    {0x83, "QUERY INSTANCE STATUS"},
    {0x84, "QUERY EVENT PRIORITY"},
    {0x86, "QUERY INSTANCE ENABLED"},
    {0x88, "QUERY PRIMARY INSTANCE GROUP"},
    {0x89, "QUERY INSTANCE GROUP 1"},
    {0x8A, "QUERY INSTANCE GROUP 2"},
    {0x8B, "QUERY EVENT SCHEME"},
    {0x8C, "QUERY INPUT VALUE"},
    {0x8D, "QUERY INPUT VALUE LATCH"},
    {0x8E, "QUERY FEATURE TYPE"},
    {0x8F, "QUERY NEXT FEATURE TYPE"},
    {0x90, "QUERY EVENT FILTER 0-7"},
    {0x91, "QUERY EVENT FILTER 8-15"},
    {0x92, "QUERY EVENT FILTER 16-23"},
};
// Also an opcode limit: the last entry is 0x92 = 146, so 147 is the first opcode refused.
constexpr int kInstanceCommandEntries = 147;

// Returns the text of the first entry with the opcode, or a null string. The range test alone
// doesn't settle it: 0x02 is below the limit of kDeviceCommands but falls in a gap, so the loop
// ends without a match. Entry order matters only if an opcode is listed twice.
template <size_t N> QString Lookup(const OpcodeText (&table)[N], int opcode, int entries)
{
    if (opcode < 0 || opcode >= entries)
        return QString();
    for (const OpcodeText &entry : table) {
        if (entry.opcode == opcode)
            return QString::fromLatin1(entry.text);
    }
    return QString();
}

// The position is the index handed to ResponseRow::Text: 0 gives fluorescent lamps, 6 the LED
// text, and from 7 on the result is empty. New types can only be appended, or the existing ones
// change number.
const char *const kDeviceTypes[] = {
    "device for fluorescent lamps",
    "device for emergency lighting",
    "device for HID lamps",
    "device for low voltage halogen lamps",
    "device for dimming of incandescent lamps ",
    "device for conversion of digital signals according E.4 into d.c. signals according E.2",
    "device for light-emitting diodes (LED) ",
};

// Texts of the rows that have any, by their first text.
const char *const kVersion[] = {"VERSION NUMBER = "};
const char *const kDtr[] = {"DTR = "};
const char *const kPhysicalMin[] = {"PHYSICAL MIN. LEVEL = "};
const char *const kLevel[] = {"level = "};
const char *const kFade[] = {"Fade time = ", "Fade rate = "};
const char *const kGroups[] = {"not belonging to group, belonging to group"};
const char *const kRandom[] = {"random address = "};
const char *const kShortAddress[] = {"0AAAAAA1 = ", "MASK"};

// Collects the answer rows while they are built. It starts with 300 default rows, so an index that
// BuildResponses doesn't set keeps kind NoReading, with no fields and no texts.
struct ResponseTable
{
    std::vector<ResponseRow> rows = std::vector<ResponseRow>(kResponseRows);

    // Takes the text array by reference so that its length is deduced and can't disagree with the
    // list. The row keeps only the pointer, so the array must live as long as the table, as the
    // namespace-level ones here do.
    template <size_t N>
    void Set(int from, int to, int kind, std::initializer_list<BitField> fields, const char *const (&texts)[N])
    {
        SetRows(from, to, kind, fields, texts, int(N));
    }
    // For rows without texts: the null pointer makes ResponseRow::Text return "" for any index.
    void Set(int from, int to, int kind, std::initializer_list<BitField> fields)
    {
        SetRows(from, to, kind, fields, nullptr, 0);
    }
    // Gives the rows from..to, both included, the same reading. Indexes are not checked against
    // the 300 rows, and a second call for a row replaces its kind, field count and texts.
    void SetRows(int from, int to, int kind, std::initializer_list<BitField> fields, const char *const *texts,
                 int textCount)
    {
        for (int i = from; i <= to; ++i) {
            ResponseRow &row = rows[size_t(i)];
            row.kind = kind;
            row.fieldCount = 0;
            for (const BitField &f : fields) {
                // Fields past the eighth are dropped silently, since the row's array has room for
                // only eight.
                if (row.fieldCount < kDescriptorCount)
                    row.fields[row.fieldCount++] = f;
            }
            row.texts = texts;
            row.textCount = textCount;
        }
    }
};

// Indexes are command codes: below 256 those of BuildCommandNames, from 256 on those of
// kSpecialNames.
ResponseTable BuildResponses()
{
    ResponseTable t;
    // One field for each bit of the answer byte, which fills the eight places of a row exactly.
    t.Set(144, 144, DecimalFields,
          {{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 2, 0, 1}, {3, 3, 0, 1}, {4, 4, 0, 1}, {5, 5, 0, 1}, {6, 6, 0, 1},
           {7, 7, 0, 1}});
    t.Set(145, 150, YesNo, {});
    t.Set(151, 151, DecimalFields, {{0, 7, 0, 255}}, kVersion);
    // The DTR text has no field, so its answer reads "Res = ...".
    t.Set(152, 152, DecimalFields, {}, kDtr);
    t.Set(153, 153, TextByValue, {{0, 7, 0, 255}}, kDeviceTypes);
    t.Set(154, 154, DecimalFields, {{0, 7, 0, 255}}, kPhysicalMin);
    t.Set(155, 155, YesNo, {});
    t.Set(160, 164, DecimalFields, {{0, 7, 0, 255}}, kLevel);
    // Kept unread (kind 0): the answer reads "Res = ...".
    t.Set(165, 165, NoReading, {{0, 3, 0, 255}, {4, 7, 0, 255}}, kFade);
    // The sixteen scene queries answer with a level, so they share the text used by 160-164.
    t.Set(176, 191, DecimalFields, {{0, 7, 0, 255}}, kLevel);
    t.Set(192, 193, DecimalFields, {{7, 7, 0, 1}}, kGroups);
    t.Set(194, 196, DecimalFields, {{0, 7, 0, 255}}, kRandom);
    t.Set(257, 257, DecimalFields, {{0, 7, 0, 255}}, kDtr);
    // 260 is 256 + 4, "COMPARE"; by the same sum 264-266 are the three SEARCHADDR commands and 268
    // is "VERIFY SHORT ADDRESS".
    t.Set(260, 260, YesNo, {{0, 7, 0, 255}});
    t.Set(264, 266, DecimalFields, {{0, 7, 0, 255}}, kRandom);
    t.Set(268, 268, YesNo, {{0, 7, 0, 255}});
    // One field but two texts, so the number of texts must not be taken from fieldCount. The
    // field's limits are 1 to 127, not the full byte range.
    t.Set(269, 269, BinaryFieldsWithRange, {{0, 7, 1, 127}}, kShortAddress);
    t.Set(272, 272, DecimalFields, {{0, 7, 0, 255}});
    return t;
}

} // namespace

// Never returns null for the lists used here, so the result can go straight into a string
// conversion.
const char *ResponseRow::Text(int i) const
{
    return texts && i >= 0 && i < textCount ? texts[i] : "";
}

// The local static is initialised once, even when several threads make the first call together. A
// code outside 0-255 gives a null string; special codes go to SpecialCommandName.
QString CommandName(int code)
{
    static const Names names = BuildCommandNames();
    return code >= 0 && code < kCommandCount ? names[size_t(code)] : QString();
}

// Address byte 0xA1 gives row (0xA1 >> 1) & 63 = 16, hence code 256 and "TERMINATE"; 0xC1 gives
// row 32 and code 272. Code 0 is also an ordinary command's number, so the empty name is what
// marks a row without a command.
SpecialCommand SpecialCommandAt(int row)
{
    if (row < 16 || row >= kSpecialRows)
        return {0, ""};
    return {kFirstSpecialCode + row - 16, kSpecialNames[row - 16]};
}

QString SpecialCommandName(int code)
{
    const int i = code - kFirstSpecialCode;
    return i >= 0 && i < kSpecialCodeCount ? QString::fromLatin1(kSpecialNames[i]) : QString();
}

QString DeviceSpecialName(int opcode)
{
    // The limit of 256 lets any byte through to the search, so here the list alone decides.
    return Lookup(kDeviceSpecial, opcode, 256);
}

QString DeviceCommandName(int opcode)
{
    return Lookup(kDeviceCommands, opcode, kDeviceCommandEntries);
}

QString InstanceCommandName(int opcode)
{
    return Lookup(kInstanceCommands, opcode, kInstanceCommandEntries);
}

// The reference points into statics that live until the program ends, so callers may keep it.
// Indexes 273-299 are inside the table but hold default rows, which read the same as the fallback.
const ResponseRow &Response(int commandIndex)
{
    static const ResponseTable table = BuildResponses();
    static const ResponseRow none;
    return commandIndex >= 0 && commandIndex < kResponseRows ? table.rows[size_t(commandIndex)] : none;
}

QString ErrorText(int code)
{
    static const char *const kTexts[] = {"", "Frame Size", "Forward Frame", "Backward Frame"};
    // The mask keeps the index within the four texts whatever the caller passes; 6, for example,
    // reads as 2.
    return QString::fromLatin1(kTexts[code & 3]);
}

} // namespace DALITexts
