// The UHS-II trigger conditions: each record's fields as device entries and
// as button texts, the defaults, what a stored block's garbage is repaired
// to, the packing of the enabled records, copies, and hostile pattern texts.

#include "TestSuites.h"

#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/uhsii/core/UHSIITrigCond.h"

#include <QtTest>

#include <cstring>
#include <functional>

using Setup = std::function<void(UHSIITrigConditions &)>;
// QFETCH and addColumn pass values through QVariant, so the setup function type has to be
// registered as a metatype. The macro stands at global scope because it specialises a Qt template,
// and it must come before the first test that uses a Setup column.
Q_DECLARE_METATYPE(Setup)

namespace {

// Size of one packed entry. The full dumps in entryBytes_data show the layout: 2 lane bytes, 12
// marker bytes, 24 compare values and 24 masks, 62 bytes together.
constexpr int kEntry = UHSIITrigPattern::kSize;
// Fills output buffers before a build, so that a byte written past the reported entries shows up
// as a mismatch. No expected entry in these tables contains 0xEE. The cast is needed because the
// value does not fit a signed char.
constexpr char kGuard = char(0xEE);

// Builds a pattern of a fixed width from the text a user would type. The parser's result is
// ignored, so a bad text shows up as a wrong pattern in the comparison. The last letter gives the
// base, and a short text is aligned to the low end: "10X1B" at width 12 becomes 0000000010X1,
// while "1X3H" fills all twelve positions with 0001XXXX0011.
BitPattern Parsed(int width, const char *text)
{
    BitPattern p = BitPattern::Make(width);
    ParseBitPattern(p, text);
    return p;
}

// One entry from its description: the lane word, then the compare bytes
// first to last as value/mask ("8000 3C/FF A0/F0 00/00 80/80").
QByteArray ExpectedEntry(const QByteArray &description)
{
    // simplified() drops the blank that follows a ';' in the lists, without which parts[0] would
    // be empty and the lane word would read as 0.
    const QList<QByteArray> parts = description.simplified().split(' ');
    QByteArray entry(kEntry, '\0');
    const quint16 lane = quint16(parts[0].toUInt(nullptr, 16));
    // The lane word is stored low byte first, so 8000 becomes 00 80 in the entry.
    entry[0] = char(lane);
    entry[1] = char(lane >> 8);
    const int n = parts.size() - 1;
    for (int i = 0; i < n; ++i) {
        const QList<QByteArray> vm = parts[1 + i].split('/');
        // The compare bytes are stored in reverse, the last one at the start of its area. For
        // "3C/FF A0/F0 00/00 80/80" n is 4, so 3C goes to kValues + 3 and 80 to kValues + 0, which
        // gives 80 00 a0 3c.
        entry[UHSIITrigPattern::kValues + n - 1 - i] = char(vm[0].toUInt(nullptr, 16));
        entry[UHSIITrigPattern::kMasks + n - 1 - i] = char(vm[1].toUInt(nullptr, 16));
    }
    // Each of the four 3-byte bitmaps gets one bit, at the position of the last compare byte. Four
    // bytes set bit 3, giving 08 00 00; nine bytes set bit 8, giving 00 01 00. A description
    // therefore needs at least one value/mask pair, or the shift count would be negative.
    for (int b = 0; b < 4; ++b)
        entry[2 + 3 * b + (n - 1) / 8] = char(1 << ((n - 1) % 8));
    return entry;
}

// Entries separated by ';'.
QByteArray ExpectedEntries(const QByteArray &descriptions)
{
    QByteArray out;
    // Splitting an empty array yields one empty part, which would go to ExpectedEntry as a
    // description with no compare bytes. An empty description has to mean zero entries, as in the
    // rows for an SD response without a condition.
    if (descriptions.isEmpty())
        return out;
    for (const QByteArray &d : descriptions.split(';'))
        out += ExpectedEntry(d);
    return out;
}

// A stored value pattern: its characters (the rest of the 64 `fill`), the
// zero byte, three zero bytes and the count.
QByteArray StoredPattern(const QByteArray &chars, int count, char fill = 'X')
{
    // Whatever the pattern does not use is filled with a chosen character instead of zero, so a
    // test can tell whether the characters past the count were rewritten or left as they were.
    // With the 4 zero bytes and the 4-byte count the result is 72 bytes long.
    QByteArray p = chars + QByteArray(64 - chars.size(), fill);
    p += QByteArray(4, '\0');
    // The count goes in low byte first. The cast to unsigned makes the shift well defined for the
    // negative counts used in the repair rows: -3 becomes FD FF FF FF.
    for (int i = 0; i < 4; ++i)
        p += char(quint32(count) >> (8 * i));
    return p;
}

// The stored form of a 32-bit field, low byte first, for comparing with raw bytes of the block.
// Negative values are shifted as unsigned, so -1 gives FF FF FF FF.
QByteArray Int32(qint32 v)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out += char(quint32(v) >> (8 * i));
    return out;
}

// A zeroed parameter block together with the conditions that work on its memory, set to their
// defaults. Tests use both views: they set a field through the records and look at the bytes, or
// overwrite bytes and look at what the records make of them. Replacements in bytes keep its
// length, so the records' offsets stay valid.
class Block
{
public:
    Block() : bytes(UHSIILayout::kParamSize, '\0'), conditions(data()) { conditions.SetDefaults(); }
    quint8 *data() { return reinterpret_cast<quint8 *>(bytes.data()); }
    // Has to be declared before conditions: members are initialised in declaration order, and the
    // constructor hands the address of this buffer to conditions.
    QByteArray bytes;
    UHSIITrigConditions conditions;
};

} // namespace

// Qt Test pairs the slots by name: for a test X it first runs X_data, then calls X once for each
// row. Renaming one of a pair without the other separates the test from its table. Every test
// builds its own block, so rows don't depend on each other or on their order.
class TestUHSIITrigCond : public QObject
{
    Q_OBJECT

private slots:
    void records_data();
    void records();
    void entryBytes_data();
    void entryBytes();
    void packEnabled_data();
    void packEnabled();
    void defaults();
    void recordDefaultKeepsTheResponseChoice();
    void repair_data();
    void repair();
    void shortPatternOpensAtItsWidth();
    void legacySetting();
    void copies();
    void hostilePatternTexts_data();
    void hostilePatternTexts();
};

// Each row starts from a default block, applies setup and gives what the chosen record must then
// produce: its entries in the notation of ExpectedEntry, and its button text. An empty entries
// column means the record writes nothing.
void TestUHSIITrigCond::records_data()
{
    QTest::addColumn<int>("condition");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QString>("text");

    using namespace UHSIILayout;
    const Setup none = [](UHSIITrigConditions &) {};

    QTest::newRow("CCMD defaults") << int(CcmdCondition) << none
                                   << QByteArray("0000 3C/FF 80/F0 00/00 00/80 00/00") << "R XXXh";
    // Bit 7 of the fourth compare byte tells write from read. For read or write its mask bit is
    // dropped, so 00/80 becomes 00/0F here, where the remaining 0F covers the upper four address
    // bits. The address 0000 0000 1010 is split as 0 and 0A.
    QTest::newRow("CCMD read or write, 000000001010")
        << int(CcmdCondition) << Setup([](UHSIITrigConditions &c) {
               c.Ccmd().SetRwMode(2);
               c.Ccmd().SetIoAddress(Parsed(12, "000000001010B"));
           })
        << QByteArray("0000 3C/FF 80/F0 00/00 00/0F 0A/FF") << "R/W 00Ah";
    QTest::newRow("CCMD write, all X")
        << int(CcmdCondition) << Setup([](UHSIITrigConditions &c) { c.Ccmd().SetRwMode(1); })
        << QByteArray("0000 3C/FF 80/F0 00/00 80/80 00/00") << "W XXXh";
    // The don't-care digit clears its own four mask bits: 1X3 gives 01 under 0F, joined by the
    // direction bit to 8F, and 03 under 0F for the lower byte. The payload follows as four more
    // bytes, first digit pair first.
    QTest::newRow("CCMD payload, half-given address")
        << int(CcmdCondition) << Setup([](UHSIITrigConditions &c) {
               c.Ccmd().SetIoAddress(Parsed(12, "1X3H"));
               c.Ccmd().SetUsePayload(true);
               c.Ccmd().SetPayload(Parsed(32, "12345678H"));
           })
        << QByteArray("0000 3C/FF 80/F0 00/00 01/8F 03/0F 12/FF 34/FF 56/FF 78/FF") << "R 1X3h";
    QTest::newRow("CCMD payload off ignores it")
        << int(CcmdCondition)
        << Setup([](UHSIITrigConditions &c) { c.Ccmd().SetPayload(Parsed(32, "12345678H")); })
        << QByteArray("0000 3C/FF 80/F0 00/00 00/80 00/00") << "R XXXh";
    // The hexadecimal text has no way to show a digit whose bits are only partly given, so the
    // whole address is shown in binary. The low digit 10X1 packs as value 1001 and mask 1101, and
    // with the zero digit above it the byte is 09/FD.
    QTest::newRow("CCMD a partly given digit shows binary")
        << int(CcmdCondition)
        << Setup([](UHSIITrigConditions &c) { c.Ccmd().SetIoAddress(Parsed(12, "10X1B")); })
        << QByteArray("0000 3C/FF 80/F0 00/00 00/8F 09/FD") << "R 0000000010X1b";

    QTest::newRow("DCMD defaults") << int(DcmdCondition) << none << QByteArray("0000 3C/FF 90/F0 00/00 00/80")
                                   << "R XXXXXXXXh";
    // TMode sits in bits 6 to 3, just below the direction bit. 1010 shifted by three is 50, and
    // with the write bit 80 this makes D0; the mask is 80 plus 78, or F8. The data address adds
    // four bytes, and its don't-care digits FFXX end in 00/00. TMode does not appear in the text.
    QTest::newRow("DCMD write, TMode 1010, data address")
        << int(DcmdCondition) << Setup([](UHSIITrigConditions &c) {
               c.Dcmd().SetRwMode(1);
               c.Dcmd().SetTMode(Parsed(4, "1010B"));
               c.Dcmd().SetUseDataAddress(true);
               c.Dcmd().SetDataAddress(Parsed(32, "0000FFXXH"));
           })
        << QByteArray("0000 3C/FF 90/F0 00/00 D0/F8 00/FF 00/FF FF/FF 00/00") << "W 0000FFXXh";
    QTest::newRow("DCMD read or write, TMode 1XX1")
        << int(DcmdCondition) << Setup([](UHSIITrigConditions &c) {
               c.Dcmd().SetRwMode(2);
               c.Dcmd().SetTMode(Parsed(4, "1XX1B"));
           })
        << QByteArray("0000 3C/FF 90/F0 00/00 48/48") << "R/W XXXXXXXXh";

    QTest::newRow("RES defaults") << int(ResCondition) << none << QByteArray("8000 3C/FF A0/F0 00/00 80/80")
                                  << "NACK=1 XXXh";
    // With NACK=1 the entry ends at the NACK bit, so the address and payload that were set add no
    // compare bytes. The button text still shows the address.
    QTest::newRow("RES NACK=1 leaves address and payload out")
        << int(ResCondition) << Setup([](UHSIITrigConditions &c) {
               c.Res().SetIoAddress(Parsed(12, "123H"));
               c.Res().SetUsePayload(true);
           })
        << QByteArray("8000 3C/FF A0/F0 00/00 80/80") << "NACK=1 123h";
    QTest::newRow("RES NACK=0 with address and payload")
        << int(ResCondition) << Setup([](UHSIITrigConditions &c) {
               c.Res().SetNack(false);
               c.Res().SetIoAddress(Parsed(12, "123H"));
               c.Res().SetUsePayload(true);
               c.Res().SetPayload(Parsed(32, "XXXXXXABH"));
           })
        << QByteArray("8000 3C/FF A0/F0 00/00 01/8F 23/FF 00/00 00/00 00/00 AB/FF") << "NACK=0 123h";
    QTest::newRow("RES NACK=0 defaults")
        << int(ResCondition) << Setup([](UHSIITrigConditions &c) { c.Res().SetNack(false); })
        << QByteArray("8000 3C/FF A0/F0 00/00 00/80 00/00") << "NACK=0 XXXh";

    // Direction 0 stands for both lanes, and since an entry holds one lane word, the record needs
    // two entries that differ in that word alone. Direction 1 gives lane 0000 and direction 2
    // gives lane 8000, each with a single entry.
    QTest::newRow("MSG defaults: all, either lane")
        << int(MsgCondition) << none
        << QByteArray("0000 3C/FF F0/F0 00/00 00/00 00/00; 8000 3C/FF F0/F0 00/00 00/00 00/00") << "All";
    QTest::newRow("MSG FCREQ, either lane")
        << int(MsgCondition) << Setup([](UHSIITrigConditions &c) { c.Msg().SetErrorKind(1); })
        << QByteArray("0000 3C/FF F0/F0 00/00 00/EF 80/80; 8000 3C/FF F0/F0 00/00 00/EF 80/80") << "FCREQ";
    QTest::newRow("MSG FCREQ from the card") << int(MsgCondition) << Setup([](UHSIITrigConditions &c) {
        c.Msg().SetErrorKind(1);
        c.Msg().SetDirection(2);
    }) << QByteArray("8000 3C/FF F0/F0 00/00 00/EF 80/80")
                                             << "FCREQ";
    QTest::newRow("MSG FCRDY from the host") << int(MsgCondition) << Setup([](UHSIITrigConditions &c) {
        c.Msg().SetErrorKind(2);
        c.Msg().SetDirection(1);
    }) << QByteArray("0000 3C/FF F0/F0 00/00 01/EF 80/80")
                                             << "FCRDY";
    QTest::newRow("MSG AMSG") << int(MsgCondition) << Setup([](UHSIITrigConditions &c) {
        c.Msg().SetErrorKind(3);
        c.Msg().SetDirection(1);
    }) << QByteArray("0000 3C/FF F0/F0 00/00 80/EF 80/80")
                              << "AMSG";
    // The three STAT kinds share 02/EF and differ in the last byte. Kind 4 compares bits 7 and 0
    // together as 81/81, kind 5 bit 7 alone as 80/80, kind 6 bit 0 alone as 01/01. The text tells
    // "Any" from "STAT" but does not separate kinds 5 and 6.
    QTest::newRow("MSG any STAT") << int(MsgCondition) << Setup([](UHSIITrigConditions &c) {
        c.Msg().SetErrorKind(4);
        c.Msg().SetDirection(1);
    }) << QByteArray("0000 3C/FF F0/F0 00/00 02/EF 81/81")
                                  << "Any";
    QTest::newRow("MSG STAT unrecoverable") << int(MsgCondition) << Setup([](UHSIITrigConditions &c) {
        c.Msg().SetErrorKind(5);
        c.Msg().SetDirection(2);
    }) << QByteArray("8000 3C/FF F0/F0 00/00 02/EF 80/80")
                                            << "STAT";
    QTest::newRow("MSG STAT recoverable") << int(MsgCondition) << Setup([](UHSIITrigConditions &c) {
        c.Msg().SetErrorKind(6);
        c.Msg().SetDirection(2);
    }) << QByteArray("8000 3C/FF F0/F0 00/00 02/EF 01/01")
                                          << "STAT";

    const QByteArray sdCmdHead("0000 3C/FF 00/E0 00/00 00/00");
    QTest::newRow("SD command defaults")
        << int(SdCommandCondition) << none << sdCmdHead + " 00/00 00/00 00/00 00/00 00/00"
        << "Any Command";
    // A setting is twelve bytes: five values, their five masks, the index into a name list and the
    // list's number (0 for commands, 1 for responses). Values and masks are paired by position, so
    // 0x10 at index 3 and 0xF0 at index 8 give 10/F0. The text is the list name up to its dash,
    // which leaves the blank at the end of "CMD 17 ".
    QTest::newRow("SD command CMD 17") << int(SdCommandCondition) << Setup([](UHSIITrigConditions &c) {
        const quint8 setting[12] = {0x11, 0x00, 0x00, 0x10, 0x00, 0xFF, 0x00, 0x00, 0xF0, 0x00, 13, 0};
        c.SdCommand().SetTrigSetting(setting);
    }) << sdCmdHead + " 11/FF 00/00 00/00 10/F0 00/00"
                                       << "CMD 17 ";
    QTest::newRow("SD command ACMD 41") << int(SdCommandCondition) << Setup([](UHSIITrigConditions &c) {
        const quint8 setting[12] = {0x69, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 31, 0};
        c.SdCommand().SetTrigSetting(setting);
    }) << sdCmdHead + " 69/FF 00/00 00/00 00/00 00/00"
                                        << "ACMD 41 ";
    QTest::newRow("SD command user defined: no dash")
        << int(SdCommandCondition) << Setup([](UHSIITrigConditions &c) {
               const quint8 setting[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 33, 0};
               c.SdCommand().SetTrigSetting(setting);
           })
        << sdCmdHead + " 00/00 00/00 00/00 00/00 00/00"
        << "User Defined(40bit)";
    // Index 33 is the last command entry, so 34 is the first value out of range. The name falls
    // back to entry 0, which is also how the default index 0xFF comes to read "Any Command".
    QTest::newRow("SD command index past the list: its first entry")
        << int(SdCommandCondition) << Setup([](UHSIITrigConditions &c) {
               const quint8 setting[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 34, 0};
               c.SdCommand().SetTrigSetting(setting);
           })
        << sdCmdHead + " 00/00 00/00 00/00 00/00 00/00"
        << "Any Command";

    // The response choice decides whether an entry is written at all: 0 writes none, 1 compares
    // the five setting bytes, and 2 compares the NACK bit and ignores the setting. The text comes
    // from the list index whatever the choice is.
    QTest::newRow("SD response defaults: no response condition")
        << int(SdResponseCondition) << none << QByteArray() << "SD R1";
    QTest::newRow("SD response NACK=0 on R2(CID)")
        << int(SdResponseCondition) << Setup([](UHSIITrigConditions &c) {
               const quint8 setting[12] = {0x3F, 0xAA, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 1, 0};
               c.SdResponse().SetTrigSetting(setting);
               c.SdResponse().SetResponseChoice(1);
           })
        << QByteArray("8000 3C/FF 20/F0 00/00 00/00 3F/FF AA/FF 00/00 00/00 00/00") << "SD R2";
    QTest::newRow("SD response NACK=1")
        << int(SdResponseCondition)
        << Setup([](UHSIITrigConditions &c) { c.SdResponse().SetResponseChoice(2); })
        << QByteArray("8000 3C/FF 20/70 00/00 80/80") << "SD R1";
    QTest::newRow("SD response user defined 128")
        << int(SdResponseCondition) << Setup([](UHSIITrigConditions &c) {
               const quint8 setting[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 1};
               c.SdResponse().SetTrigSetting(setting);
           })
        << QByteArray() << "User Defined";
    QTest::newRow("SD response index past the list")
        << int(SdResponseCondition) << Setup([](UHSIITrigConditions &c) {
               const quint8 setting[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1};
               c.SdResponse().SetTrigSetting(setting);
           })
        << QByteArray() << "SD R1";
}

void TestUHSIITrigCond::records()
{
    QFETCH(int, condition);
    QFETCH(Setup, setup);
    QFETCH(QByteArray, entries);
    QFETCH(QString, text);

    Block block;
    setup(block.conditions);
    cUHSII_TrigBuilder *record = block.conditions.At(condition);
    QVERIFY(record);
    QCOMPARE(record->GetTrigText(), text);

    // Room for three entries while the record is told of two, so the last entry's guard bytes
    // reveal a write past the limit.
    QByteArray out(3 * kEntry, kGuard);
    const int used = record->BuildTrigPattern(reinterpret_cast<quint8 *>(out.data()), 2);
    const QByteArray expected = ExpectedEntries(entries);
    // The count is checked before the bytes, so a wrong number of entries is reported as such. The
    // tail after the expected entries must still be all guard bytes.
    QCOMPARE(used, expected.size() / kEntry);
    QCOMPARE(out.left(expected.size()).toHex(' '), expected.toHex(' '));
    QCOMPARE(out.mid(expected.size()), QByteArray(out.size() - expected.size(), kGuard));

    // Building twice gives the same entries: the scratch starts over.
    QByteArray again(3 * kEntry, kGuard);
    QCOMPARE(record->BuildTrigPattern(reinterpret_cast<quint8 *>(again.data()), 2), used);
    QCOMPARE(again, out);

    // One free entry: a record that needs two writes the first only.
    QByteArray one(2 * kEntry, kGuard);
    const int fit = record->BuildTrigPattern(reinterpret_cast<quint8 *>(one.data()), 1);
    QCOMPARE(fit, qMin(used, 1));
    QCOMPARE(one.left(fit * kEntry), expected.left(fit * kEntry));
    QCOMPARE(one.mid(fit * kEntry), QByteArray(one.size() - fit * kEntry, kGuard));
}

void TestUHSIITrigCond::entryBytes_data()
{
    // Compares the packed bytes with dumps written out by hand. The other tables go through
    // ExpectedEntry, so a misreading of the layout shared by that helper and the builder would
    // pass there but not here.
    QTest::addColumn<int>("condition");
    QTest::addColumn<QByteArray>("hex");
    // Lane word, the four marker bitmaps, values last byte first, masks.
    const QByteArray zeros19 = QByteArray(19, '\0').toHex();
    QTest::newRow("CCMD defaults") << int(UHSIILayout::CcmdCondition)
                                   << QByteArray("0000"
                                                 "100000"
                                                 "100000"
                                                 "100000"
                                                 "100000"
                                                 "000000803c") +
                                          zeros19 + "008000f0ff" + zeros19;
    QTest::newRow("RES defaults") << int(UHSIILayout::ResCondition)
                                  << QByteArray("0080"
                                                "080000"
                                                "080000"
                                                "080000"
                                                "080000"
                                                "8000a03c") +
                                         QByteArray(20, '\0').toHex() + "8000f0ff" +
                                         QByteArray(20, '\0').toHex();
}

void TestUHSIITrigCond::entryBytes()
{
    QFETCH(int, condition);
    QFETCH(QByteArray, hex);
    Block block;
    QByteArray out(kEntry, kGuard);
    QCOMPARE(block.conditions.At(condition)->BuildTrigPattern(reinterpret_cast<quint8 *>(out.data()), 1), 1);
    QCOMPARE(out.toHex(), hex);
}

void TestUHSIITrigCond::packEnabled_data()
{
    QTest::addColumn<QByteArray>("enables");
    QTest::addColumn<int>("responseChoice");
    QTest::addColumn<int>("freeEntries");
    QTest::addColumn<QByteArray>("entries");

    // Default entries of the six records. The message record takes two and the others one each, so
    // all six together need exactly seven.
    const QByteArray dcmd("0000 3C/FF 90/F0 00/00 00/80");
    const QByteArray ccmd("0000 3C/FF 80/F0 00/00 00/80 00/00");
    const QByteArray msg("0000 3C/FF F0/F0 00/00 00/00 00/00; 8000 3C/FF F0/F0 00/00 00/00 00/00");
    const QByteArray res("8000 3C/FF A0/F0 00/00 80/80");
    const QByteArray sdCmd("0000 3C/FF 00/E0 00/00 00/00 00/00 00/00 00/00 00/00 00/00");
    const QByteArray sdRes("8000 3C/FF 20/F0 00/00 00/00 00/00 00/00 00/00 00/00 00/00");
    const QByteArray all = dcmd + ';' + ccmd + ';' + msg + ';' + res + ';' + sdCmd;

    QTest::newRow("none") << QByteArray("000000") << 0 << 7 << QByteArray();
    QTest::newRow("all six, no response condition") << QByteArray("111111") << 0 << 7 << all;
    QTest::newRow("all six, seven entries") << QByteArray("111111") << 1 << 7 << all + ';' + sdRes;
    // The literal is split because a hexadecimal escape takes every hex digit after it: "\x05000"
    // would be read as one character. The six enables are '0', 05, '0', '0', '0' and FF, which
    // turns on the second and the sixth record.
    QTest::newRow("any nonzero enables") << QByteArray("0\x05"
                                                       "000\xFF")
                                         << 1 << 7 << ccmd + ';' + sdRes;
    QTest::newRow("in the order of the enables")
        << QByteArray("000101") << 2 << 7 << res + ";8000 3C/FF 20/70 00/00 80/80";
    // Three free entries hold the first two records and one of the message record's two, so
    // packing can stop in the middle of a record.
    QTest::newRow("no more than the free entries")
        << QByteArray("111111") << 1 << 3 << dcmd + ';' + ccmd + ";0000 3C/FF F0/F0 00/00 00/00 00/00";
}

void TestUHSIITrigCond::packEnabled()
{
    QFETCH(QByteArray, enables);
    QFETCH(int, responseChoice);
    QFETCH(int, freeEntries);
    QFETCH(QByteArray, entries);

    Block block;
    // A '0' in the table becomes a zero byte and anything else is stored as it is. '1' is thus
    // stored as 0x31, which enables just as well because any nonzero byte counts.
    for (int i = 0; i < UHSIILayout::kConditionCount; ++i)
        block.bytes[UHSIILayout::kCondEnableOffset + i] = enables[i] == '0' ? '\0' : enables[i];
    block.conditions.SdResponse().SetResponseChoice(responseChoice);

    QByteArray out(UHSIILayout::kConfigSize - UHSIILayout::kConfigEntriesOffset, kGuard);
    const int used = block.conditions.PackEnabled(reinterpret_cast<quint8 *>(out.data()), freeEntries);
    const QByteArray expected = ExpectedEntries(entries);
    QCOMPARE(used, expected.size() / kEntry);
    QCOMPARE(out.left(expected.size()).toHex(' '), expected.toHex(' '));
    QCOMPARE(out.mid(expected.size()), QByteArray(out.size() - expected.size(), kGuard));
}

void TestUHSIITrigCond::defaults()
{
    using namespace UHSIILayout;
    // The block is filled with a nonzero byte instead of zeros, so that fields set to zero by the
    // defaults can be told from bytes that were left alone.
    QByteArray bytes(kParamSize, char(0xA5));
    UHSIITrigConditions conditions(reinterpret_cast<quint8 *>(bytes.data()));
    conditions.SetDefaults();

    // Nothing outside the six records changes.
    QCOMPARE(bytes.left(kCcmdConditionOffset), QByteArray(kCcmdConditionOffset, char(0xA5)));
    QCOMPARE(bytes.mid(kUnchangedOffset), QByteArray(kParamSize - kUnchangedOffset, char(0xA5)));

    struct Pattern
    {
        int offset, width;
    };
    // Places and widths of the six value patterns, written as numbers instead of taken from the
    // records' offset constants, so a shift in the stored layout fails here. Two patterns of one
    // record are 72 bytes apart, the size of a stored pattern: 112 + 72 = 184.
    const Pattern patterns[] = {
        {kCcmdConditionOffset + 112, 12}, {kCcmdConditionOffset + 184, 32}, {kDcmdConditionOffset + 112, 4},
        {kDcmdConditionOffset + 184, 32}, {kResConditionOffset + 108, 12},  {kResConditionOffset + 180, 32},
    };
    for (const Pattern &p : patterns) {
        // All 64 characters must be X, not just those within the width, and a zero byte must
        // follow. The count is then read at offset 68, after three further bytes that are not
        // checked.
        QCOMPARE(bytes.mid(p.offset, 65), QByteArray(64, 'X') + '\0');
        QCOMPARE(bytes.mid(p.offset + 68, 4), Int32(p.width));
    }
    const int heads[] = {kCcmdConditionOffset, kDcmdConditionOffset,      kResConditionOffset,
                         kMsgConditionOffset,  kSdCommandConditionOffset, kSdResponseConditionOffset};
    for (int head : heads)
        QCOMPARE(bytes.mid(head, 104), QByteArray(104, '\0'));

    QCOMPARE(bytes.mid(kCcmdConditionOffset + 104, 5).toHex(), QByteArray("0000000000")); // R, no payload
    QCOMPARE(bytes.mid(kDcmdConditionOffset + 104, 5).toHex(), QByteArray("0000000000"));
    QCOMPARE(bytes.mid(kResConditionOffset + 104, 2).toHex(), QByteArray("0001")); // NACK=1
    QCOMPARE(bytes.mid(kMsgConditionOffset + 104, 8).toHex(), QByteArray("0000000000000000"));
    // The list index starts at FF, which lies past both lists and so names their first entry. The
    // last byte is the list number, 00 for the command record and 01 for the response record.
    QCOMPARE(bytes.mid(kSdCommandConditionOffset + 104, 12).toHex(), QByteArray("00000000000000000000ff00"));
    QCOMPARE(bytes.mid(kSdResponseConditionOffset + 104, 12).toHex(), QByteArray("00000000000000000000ff01"));
    QCOMPARE(bytes.mid(kResponseChoiceOffset, 4), Int32(0));
}

void TestUHSIITrigCond::recordDefaultKeepsTheResponseChoice()
{
    // A dialog's Default button resets the record, not the page's choice.
    Block block;
    block.conditions.SdResponse().SetResponseChoice(2);
    // Every byte differs from its default, so a byte that SetDefault left out would show in the
    // comparison below.
    const quint8 setting[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3, 1};
    block.conditions.SdResponse().SetTrigSetting(setting);
    block.conditions.SdResponse().SetDefault();
    QCOMPARE(block.conditions.SdResponse().ResponseChoice(), 2);
    QCOMPARE(block.bytes.mid(UHSIILayout::kSdResponseConditionOffset + 104, 12).toHex(),
             QByteArray("00000000000000000000ff01"));
}

void TestUHSIITrigCond::repair_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("repaired");

    using namespace UHSIILayout;
    // Offsets are taken from the record classes, so these rows write to the very fields that the
    // accessors use. The accepted ranges are 0 to 2 for RwMode, Direction and ResponseChoice and 0
    // to 6 for ErrorKind; the rows try the values next to the limits, and a value out of range
    // becomes 0 instead of the nearest valid one.
    const int ccmdRw = kCcmdConditionOffset + cUHSII_CM_CCMDTrigData::kRwModeOffset;
    const int dcmdRw = kDcmdConditionOffset + cUHSII_CM_DCMDTrigData::kRwModeOffset;
    const int kind = kMsgConditionOffset + cUHSII_MSGTrigData::kErrorKindOffset;
    const int direction = kMsgConditionOffset + cUHSII_MSGTrigData::kDirectionOffset;
    const int address = kCcmdConditionOffset + cUHSII_CM_CCMDTrigData::kIoAddressOffset;
    const int tmode = kDcmdConditionOffset + cUHSII_CM_DCMDTrigData::kTModeOffset;
    const int payload = kResConditionOffset + cUHSII_CM_RESTrigData::kPayloadOffset;

    QTest::newRow("CCMD RwMode 3") << ccmdRw << Int32(3) << Int32(0);
    QTest::newRow("CCMD RwMode -1") << ccmdRw << Int32(-1) << Int32(0);
    QTest::newRow("CCMD RwMode 2 stays") << ccmdRw << Int32(2) << Int32(2);
    QTest::newRow("DCMD RwMode 0x7FFFFFFF") << dcmdRw << Int32(0x7FFFFFFF) << Int32(0);
    QTest::newRow("MSG ErrorKind 7") << kind << Int32(7) << Int32(0);
    QTest::newRow("MSG ErrorKind 6 stays") << kind << Int32(6) << Int32(6);
    QTest::newRow("MSG Direction 3") << direction << Int32(3) << Int32(0);
    QTest::newRow("MSG Direction -5") << direction << Int32(-5) << Int32(0);
    QTest::newRow("ResponseChoice 3") << kResponseChoiceOffset << Int32(3) << Int32(0);
    QTest::newRow("ResponseChoice -1") << kResponseChoiceOffset << Int32(-1) << Int32(0);
    QTest::newRow("ResponseChoice 2 stays") << kResponseChoiceOffset << Int32(2) << Int32(2);
    // Each SD record is tied to one name list, and repair restores that list's number. The
    // explicit length in the zero-byte arrays is needed because a constructor given just the
    // pointer would stop at the zero and make an empty array.
    QTest::newRow("SD command on the response list")
        << kSdCommandConditionOffset + 115 << QByteArray("\x01") << QByteArray("\x00", 1);
    QTest::newRow("SD response on the command list")
        << kSdResponseConditionOffset + 115 << QByteArray("\x00", 1) << QByteArray("\x01");
    QTest::newRow("SD list index stays")
        << kSdCommandConditionOffset + 114 << QByteArray("\x07") << QByteArray("\x07");
    QTest::newRow("RES Nack 5 reads as set")
        << kResConditionOffset + 105 << QByteArray("\x05") << QByteArray("\x01");
    QTest::newRow("head garbage") << kMsgConditionOffset << QByteArray(104, char(0x5A))
                                  << QByteArray(104, '\0');

    QTest::newRow("pattern of its width stays")
        << address << StoredPattern("10X0X0101010", 12, '0') << StoredPattern("10X0X0101010", 12, '0');
    // Lengthening writes X to the positions between the old count and the width, here 8 to 11, and
    // leaves the '0' fill from position 12 on as it was. The given characters keep their places at
    // the front.
    QTest::newRow("pattern short of its width: X at its end")
        << address << StoredPattern("10101010", 8, '0') << StoredPattern("10101010XXXX", 12, '0');
    QTest::newRow("pattern of 1 on a 4-bit field")
        << tmode << StoredPattern("1", 1, '1') << StoredPattern("1XXX", 4, '1');
    // A pattern that can't be kept is replaced as a whole: all 64 characters become X and the
    // count becomes the field's width. This applies to a count above the width, to zero or
    // negative counts, and to a character other than 0, 1 or X within the count.
    QTest::newRow("pattern past its width")
        << address << StoredPattern("1010101010101", 13, '0') << StoredPattern("", 12);
    QTest::newRow("pattern count 0") << address << StoredPattern("", 0, '0') << StoredPattern("", 12);
    QTest::newRow("pattern count 65") << payload << StoredPattern("", 65, '1') << StoredPattern("", 32);
    QTest::newRow("pattern count -3") << payload << StoredPattern("", -3, '1') << StoredPattern("", 32);
    QTest::newRow("pattern with a foreign character")
        << address << StoredPattern("1010Q0101010", 12) << StoredPattern("", 12);
    QTest::newRow("pattern with a zero byte") << tmode
                                              << StoredPattern(QByteArray("1\0"
                                                                          "01",
                                                                          4),
                                                               4)
                                              << StoredPattern("", 4);
}

void TestUHSIITrigCond::repair()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, repaired);

    Block block;
    block.bytes.replace(offset, stored.size(), stored);
    const QByteArray before = block.bytes;
    block.conditions.Repair();
    QCOMPARE(block.bytes.mid(offset, repaired.size()).toHex(' '), repaired.toHex(' '));
    // Nothing else changes.
    QByteArray rest = block.bytes;
    rest.replace(offset, repaired.size(), before.mid(offset, repaired.size()));
    QCOMPARE(rest, before);

    // A repaired record builds and names itself.
    for (int i = 0; i < UHSIILayout::kConditionCount; ++i) {
        // The range starts at 0 because an SD response without a response choice writes nothing.
        // The third entry is not offered to the builder and has to keep its guard bytes.
        QByteArray out(3 * kEntry, kGuard);
        const int used = block.conditions.At(i)->BuildTrigPattern(reinterpret_cast<quint8 *>(out.data()), 2);
        QVERIFY(used >= 0 && used <= 2);
        QCOMPARE(out.right(kEntry), QByteArray(kEntry, kGuard));
        QVERIFY(!block.conditions.At(i)->GetTrigText().isEmpty());
    }
}

void TestUHSIITrigCond::shortPatternOpensAtItsWidth()
{
    // A short stored address, lengthened at its end, builds and names the
    // field's twelve positions.
    Block block;
    const int offset = UHSIILayout::kCcmdConditionOffset + cUHSII_CM_CCMDTrigData::kIoAddressOffset;
    // The fill of '1' makes leftover characters visible: without the X padding, positions 8 to 11
    // would compare as ones. The repaired address is 1X10 10X0 XXXX, so the upper digit gives 0A
    // under 0B, with the read bit 8B, and the lower byte gives 80 under D0.
    block.bytes.replace(offset, 72, StoredPattern("1X1010X0", 8, '1'));
    block.conditions.Repair();
    QCOMPARE(block.conditions.Ccmd().IoAddress().Count(), 12);
    QByteArray entry(kEntry, '\0');
    QCOMPARE(block.conditions.Ccmd().BuildTrigPattern(reinterpret_cast<quint8 *>(entry.data()), 1), 1);
    QCOMPARE(entry.toHex(' '), ExpectedEntry("0000 3C/FF 80/F0 00/00 0A/8B 80/D0").toHex(' '));
    QCOMPARE(block.conditions.Ccmd().GetTrigText(), QString("R 1X1010X0XXXXb"));
}

void TestUHSIITrigCond::legacySetting()
{
    Block block;
    const quint8 setting[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 7, 1};
    quint8 out[12];

    // The command record takes all twelve bytes.
    block.conditions.SdCommand().SetTrigSetting(setting);
    block.conditions.SdCommand().GetTrigSetting(out);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 12),
             QByteArray(reinterpret_cast<const char *>(setting), 12));
    QCOMPARE(block.conditions.SdCommand().GetTrigText(), QString("SD R6(RCA)"));

    // The response record keeps its own list.
    const quint8 commandList[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 7, 0};
    block.conditions.SdResponse().SetTrigSetting(commandList);
    block.conditions.SdResponse().GetTrigSetting(out);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 12).toHex(), QByteArray("0102030405060708090a0701"));
    QCOMPARE(block.conditions.SdResponse().GetTrigText(), QString("SD R6"));
    QCOMPARE(LegacySdTrigSetting::EntryName(commandList), QString("CMD 8 - SEND_IF_COND"));
}

void TestUHSIITrigCond::copies()
{
    Block block;
    // A copy made from a record in the block has storage of its own, so changing it leaves the
    // block alone. Assigning back to the block's record writes the fields into the block's bytes.
    // A dialog can thus edit a copy and commit it by assignment.
    cUHSII_CM_CCMDTrigData copy = block.conditions.Ccmd();
    copy.SetRwMode(2);
    copy.SetIoAddress(Parsed(12, "ABCH"));
    QCOMPARE(block.conditions.Ccmd().GetTrigText(), QString("R XXXh"));
    QCOMPARE(copy.GetTrigText(), QString("R/W ABCh"));

    block.conditions.Ccmd() = copy;
    QCOMPARE(block.conditions.Ccmd().GetTrigText(), QString("R/W ABCh"));
    QCOMPARE(block.bytes.mid(UHSIILayout::kCcmdConditionOffset + 104, 4), Int32(2));

    // A copy of a copy is a record of its own too.
    cUHSII_CM_CCMDTrigData second = copy;
    second.SetRwMode(1);
    QCOMPARE(copy.RwMode(), 2);
    second = copy;
    QCOMPARE(second.RwMode(), 2);

    // The response choice is stored apart from the record's setting bytes, so it has to be carried
    // along explicitly in both directions. The last check looks at the first byte behind the
    // records, which an assignment that copies too much would overwrite.
    cUHSII_SD_RESTrigData response = block.conditions.SdResponse();
    response.SetResponseChoice(2);
    QCOMPARE(block.conditions.SdResponse().ResponseChoice(), 0);
    block.conditions.SdResponse() = response;
    QCOMPARE(block.bytes.mid(UHSIILayout::kResponseChoiceOffset, 4), Int32(2));
    QCOMPARE(block.bytes.at(UHSIILayout::kUnchangedOffset), '\0');
}

void TestUHSIITrigCond::hostilePatternTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("buttonText");

    // The texts of 200 characters are longer than the 64 positions a pattern can store, so the
    // parser must limit what it writes and still leave a pattern of the field's width.
    QTest::newRow("200 binary digits read as a decimal") << QString(199, '1') + 'B' << "R FFFh";
    QTest::newRow("200 don't cares") << QString(199, 'X') + 'H' << "R XXXh";
    QTest::newRow("200 blanks") << QString(200, ' ') << "R 000h";
    QTest::newRow("200 commas then a term") << QString(200, ',') + "ABH"
                                            << "R 0ABh";
    QTest::newRow("not Latin-1") << QString::fromUtf8("\xD0\x96\xD0\x96\xD0\x96") << "R 000h";
    // The literal is split so that the escape \xAC does not swallow the following 0 and B as
    // hexadecimal digits. The row puts a character that Latin-1 lacks between valid digits.
    QTest::newRow("not Latin-1 inside") << QString::fromUtf8("1\xE2\x82\xAC"
                                                             "0B")
                                        << "R 001h";
    QTest::newRow("Latin-1 letters") << QString::fromUtf8("\xC3\xBF\xC3\xA9h") << "R 000h";
    QTest::newRow("control characters") << QString::fromLatin1("\t\n1B") << "R 000h";
}

void TestUHSIITrigCond::hostilePatternTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, buttonText);

    // As the dialogs read an edit: its Latin-1 text into a pattern of the
    // field's width, kept whatever the parser says.
    Block block;
    BitPattern p = BitPattern::Make(cUHSII_CM_CCMDTrigData::kIoAddressBits);
    ParseBitPattern(p, text.toLatin1().constData());
    QCOMPARE(p.Count(), 12);
    // Repair and the builders deal in these three characters, so a parser that gives up halfway
    // must not leave any other character within the count.
    for (int i = 0; i < 12; ++i)
        QVERIFY(p.bits[i] == '0' || p.bits[i] == '1' || p.bits[i] == 'X');
    block.conditions.Ccmd().SetIoAddress(p);
    QCOMPARE(block.conditions.Ccmd().GetTrigText(), buttonText);

    QByteArray out(2 * kEntry, kGuard);
    QCOMPARE(block.conditions.Ccmd().BuildTrigPattern(reinterpret_cast<quint8 *>(out.data()), 1), 1);
    QCOMPARE(out.right(kEntry), QByteArray(kEntry, kGuard));
}

// The test class is declared in this source file, so the code moc generates for its Q_OBJECT macro
// has to be included here, after the class, for the test slots to be found and run.
LUMIDEX_TEST_APPLESS_MAIN(TestUHSIITrigCond)
#include "TestUHSIITrigCond.moc"
