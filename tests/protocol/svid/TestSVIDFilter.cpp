// The SVID display filter: conditions on a row's address, command and
// acknowledge over the rows a capture leaves (transactions, VCC rows, a
// frame of another length, the page note), shown or hidden, with stored
// counts and values outside their lists.

#include "BlockDifference.h"
#include "TestSuites.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/svid/core/cSVIDFilter.h"

#include <QtTest>

namespace Block = ProtocolConfigBlock;

namespace {
using SVIDConditions = QVector<cSVIDFilter::Condition>;

// Time and payload are the same in each of these rows, so a difference in the filter's answer can
// come only from the address, the command text or the acknowledge.
PAReportRecord SVIDRow(int address, const char *command, int ack)
{
    PAReportRecord row;
    row.time = 1000;
    row.values[SVIDLayout::AddressField] = address;
    row.values[SVIDLayout::CommandField] = QString::fromLatin1(command);
    row.values[SVIDLayout::MasterPayloadField] = QStringLiteral("00");
    row.values[SVIDLayout::AckField] = ack;
    return row;
}

// Address, command and acknowledge stay unset here. An invalid QVariant converts to 0, so such a
// row could be taken for address 0, Extended(00) or Error(0) if the filter did not tell unset from
// zero.
PAReportRecord SVIDInformationRow(qint64 time, const char *text)
{
    PAReportRecord row;
    row.time = time;
    row.values[SVIDLayout::InformationField] = QString::fromLatin1(text);
    return row;
}

// The rows every case is asked about, in this order.
QVector<PAReportRecord> SVIDRows()
{
    // Like the information rows, this frame has no address, command or acknowledge; it carries
    // just its bytes and the error text.
    PAReportRecord length;
    length.time = 2000;
    length.values[SVIDLayout::MasterPayloadField] = QStringLiteral("11 B0 81");
    length.values[SVIDLayout::ErrorField] = QStringLiteral("Length");
    // The order is part of the expectations: digit n of a "passes" string belongs to row n. A row
    // added or moved here means rewriting those strings.
    return {
        SVIDRow(1, "SetPS(04)", 2),
        SVIDRow(1, "SetVID-fast(01)", 2),
        SVIDRow(2, "SetRegAddr_Vendor(0Ah)", 1),
        SVIDRow(3, "1F", 0),
        SVIDRow(15, "GetReg_VrEvent(10h)", 3),
        SVIDInformationRow(3000, "VCC(A0)=1.05 V"),
        SVIDInformationRow(-1, "*** Capture Started"),
        SVIDRow(0, "Extended(00)", 0),
        length,
    };
}

// The three numbers are list positions: 0 means any, and n means the value n - 1. Cond(2, 5, 3)
// therefore asks for address 1, command 04h and acknowledge 2.
cSVIDFilter::Condition Cond(int address, int command, int ack)
{
    cSVIDFilter::Condition c;
    c.address = address;
    c.command = command;
    c.ack = ack;
    return c;
}

// Gives one digit per row in the order of SVIDRows(), so a failed comparison prints the whole
// pattern and shows which row went wrong.
QString Passes(const cSVIDFilter &filter)
{
    QString out;
    for (const PAReportRecord &row : SVIDRows())
        out += filter.RecordPasses(row) ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// The count is a parameter of its own, apart from the number of conditions, so that a test can
// store one that does not fit them.
void Apply(cSVIDFilter &filter, const SVIDConditions &conditions, bool show, int count)
{
    for (int i = 0; i < conditions.size(); ++i)
        filter.SetCondition(i, conditions[i]);
    filter.SetConditionCount(count);
    filter.SetShowMatched(show);
    filter.SetEnabled(true);
    // This has to come last: RecordPasses works from the block as prepared, and a setter called
    // afterwards has no effect until the next PrepareFilter.
    filter.PrepareFilter();
}
} // namespace
// Lets addColumn and QFETCH carry a list of conditions. The macro specialises a Qt template, so it
// stands outside the anonymous namespace.
Q_DECLARE_METATYPE(SVIDConditions)

class TestSVIDFilter : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs a function with its _data function by name and runs it once for each row added
    // there.
    void conditions_data();
    void conditions();
    void storedCountsAreClamped_data();
    void storedCountsAreClamped();
    void commandCodes_data();
    void commandCodes();
    void offOrEmptyPassesEverything();
    void blocks();
};

void TestSVIDFilter::conditions_data()
{
    QTest::addColumn<SVIDConditions>("conditions");
    QTest::addColumn<bool>("show");
    // Rows: SetPS, SetVID-fast, vendor 0Ah, "1F", VrEvent at F, VCC row,
    // page note, Extended, a frame of another length.
    QTest::addColumn<QString>("passes");

    // Position 5 is code 04h, which is row 0 alone. The hide row after it expects the exact
    // complement.
    QTest::newRow("SetPS, show") << SVIDConditions{Cond(0, 5, 0)} << true << "100000000";
    QTest::newRow("SetPS, hide") << SVIDConditions{Cond(0, 5, 0)} << false << "011111111";
    QTest::newRow("vendor 0Ah is condition 0Bh") << SVIDConditions{Cond(0, 0x0B, 0)} << true << "001000000";
    QTest::newRow("GetReg_VrEvent(10h) is condition 11h")
        << SVIDConditions{Cond(0, 0x11, 0)} << true << "000010000";
    // The code 1Fh would need position 20h, but the command list ends at 20 (13h + 1), so the
    // condition matches nothing.
    QTest::newRow("\"1F\": no command condition, 20h outside the list")
        << SVIDConditions{Cond(0, 0x20, 0)} << true << "000000000";
    QTest::newRow("\"1F\": any command at its address")
        << SVIDConditions{Cond(4, 0, 0)} << true << "000100000";
    QTest::newRow("Extended(00) catches no VCC or length row")
        << SVIDConditions{Cond(0, 1, 0)} << true << "000000010";
    // Position 1 is acknowledge 0, held by "1F" and Extended, rows 3 and 7. The three rows without
    // an acknowledge must stay out.
    QTest::newRow("Error(0) catches no VCC or length row")
        << SVIDConditions{Cond(0, 0, 1)} << true << "000100010";
    QTest::newRow("address 0 catches no VCC or length row")
        << SVIDConditions{Cond(1, 0, 0)} << false << "111111101";
    QTest::newRow("all any: every row, VCC rows too")
        << SVIDConditions{Cond(0, 0, 0)} << false << "000000000";
    QTest::newRow("address 1") << SVIDConditions{Cond(2, 0, 0)} << true << "110000000";
    QTest::newRow("address F, Reject(3)") << SVIDConditions{Cond(16, 0, 4)} << true << "000010000";
    // Fields within a condition must all match: address 1 gives rows 0 and 1, and command position
    // 2 (code 01h) leaves row 1.
    QTest::newRow("address 1 and SetVID-fast") << SVIDConditions{Cond(2, 2, 3)} << true << "010000000";
    // One matching condition is enough: SetPS brings row 0, and address 2 with NAK brings row 2.
    QTest::newRow("two conditions") << SVIDConditions{Cond(0, 5, 0), Cond(3, 0, 2)} << true << "101000000";
    // The last valid positions are 16 for the address, 20 for the command and 4 for the
    // acknowledge. A value past them, or below 0, makes its condition match no row instead of
    // counting as any.
    QTest::newRow("values outside the lists, show")
        << SVIDConditions{Cond(17, 0, 0), Cond(0, 21, 0), Cond(0, 0, 5), Cond(-1, 0, 0), Cond(0, -3, 0)}
        << true << "000000000";
    QTest::newRow("values outside the lists, hide")
        << SVIDConditions{Cond(17, 0, 0), Cond(0, 21, 0), Cond(0, 0, 5), Cond(-1, 0, 0), Cond(0, -3, 0)}
        << false << "111111111";
    // If the 9 were read as any, the first condition would also show row 1 and the result would be
    // 110000000.
    QTest::newRow("an outside value spoils only its condition")
        << SVIDConditions{Cond(2, 0, 9), Cond(2, 5, 0)} << true << "100000000";
}

void TestSVIDFilter::conditions()
{
    QFETCH(SVIDConditions, conditions);
    QFETCH(bool, show);
    QFETCH(QString, passes);
    cSVIDFilter filter(nullptr);
    Apply(filter, conditions, show, conditions.size());
    QCOMPARE(Passes(filter), passes);
    // The conditions read back as stored.
    for (int i = 0; i < conditions.size(); ++i)
        QVERIFY(filter.ConditionAt(i) == conditions[i]);
}

void TestSVIDFilter::storedCountsAreClamped_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("readCount");
    QTest::addColumn<QString>("passes");
    // Seven conditions that match nothing, the eighth SetPS; shown.
    QTest::newRow("8") << 8 << 8 << "100000000";
    QTest::newRow("9 reads as 8") << 9 << 8 << "100000000";
    QTest::newRow("1000 reads as 8") << 1000 << 8 << "100000000";
    // Conditions 0 to 6 are in use and ask for address 5, so SetPS in slot 7 is not reached.
    QTest::newRow("7 leaves SetPS out") << 7 << 7 << "000000000";
    // With no conditions left the filter passes everything, even in show mode.
    QTest::newRow("-1 reads as none") << -1 << 0 << "111111111";
}

void TestSVIDFilter::storedCountsAreClamped()
{
    QFETCH(int, count);
    QFETCH(int, readCount);
    QFETCH(QString, passes);
    SVIDConditions conditions(7, Cond(6, 0, 0)); // address 5: no row has it
    conditions << Cond(0, 5, 0);
    cSVIDFilter filter(nullptr);
    Apply(filter, conditions, true, count);
    // The stored count stays as written; the limit of 0 to 8 is applied when ConditionCount()
    // reads it.
    QCOMPARE(Block::Read<qint32>(filter.Block(), 44), count);
    QCOMPARE(filter.ConditionCount(), readCount);
    QCOMPARE(Passes(filter), passes);
}

// The code is the hexadecimal number in the last parentheses, with or without a closing "h", or
// the whole text when there are none. Text that gives no number returns -1, which keeps it apart
// from the valid code 0.
void TestSVIDFilter::commandCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("SetVID-fast(01)") << "SetVID-fast(01)" << 1;
    QTest::newRow("SetRegAddr_Vendor(0Ah)") << "SetRegAddr_Vendor(0Ah)" << 0x0A;
    QTest::newRow("GetReg_TestCfg(13h)") << "GetReg_TestCfg(13h)" << 0x13;
    QTest::newRow("Test Mode(08)") << "Test Mode(08)" << 8;
    QTest::newRow("no name: the code") << "1F" << 0x1F;
    QTest::newRow("the last parenthesis") << "a(b)(0C)" << 0x0C;
    QTest::newRow("no closing parenthesis") << "Extended(0E" << 0x0E;
    QTest::newRow("not a number") << "Reserved(zz)" << -1;
    QTest::newRow("empty parentheses") << "Extended()" << -1;
    QTest::newRow("an h alone") << "(h)" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("text") << "Length" << -1;
}

void TestSVIDFilter::commandCodes()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QCOMPARE(cSVIDFilter::CommandCode(text), code);
}

void TestSVIDFilter::offOrEmptyPassesEverything()
{
    cSVIDFilter filter(nullptr);
    Apply(filter, {Cond(0, 5, 0)}, true, 1);
    QCOMPARE(Passes(filter), QStringLiteral("100000000"));
    filter.SetEnabled(false);
    filter.PrepareFilter();
    QCOMPARE(Passes(filter), QStringLiteral("111111111"));
    filter.SetEnabled(true);
    filter.SetConditionCount(0);
    filter.PrepareFilter();
    QCOMPARE(Passes(filter), QStringLiteral("111111111"));

    // A pass reads the block as it was prepared, while the panel edits it.
    filter.SetConditionCount(1);
    // Setting the count to 0 did not clear slot 0, so raising it to 1 brings the SetPS condition
    // back.
    filter.PrepareFilter();
    filter.SetShowMatched(false);
    QCOMPARE(Passes(filter), QStringLiteral("100000000"));
    filter.PrepareFilter();
    QCOMPARE(Passes(filter), QStringLiteral("011111111"));
}

void TestSVIDFilter::blocks()
{
    cSVIDFilter filter(nullptr);
    // The block is 144 bytes: its own size at 0, enabled at 4, show mode at 40, the count at 44,
    // then three arrays of eight 32-bit values for address (48), command (80) and acknowledge
    // (112). Slot i of the address lies at 48 + 4 * i.
    QByteArray reset(144, '\0');
    Block::Write<qint32>(reset.data(), 0, 144);
    QCOMPARE(BlockBytes(filter), reset);

    Apply(filter, {Cond(3, 8, 2)}, true, 1);
    QByteArray stored = BlockBytes(filter);
    QCOMPARE(quint8(stored[4]), quint8(1));
    QCOMPARE(quint8(stored[40]), quint8(1));
    QCOMPARE(Block::Read<qint32>(stored.constData(), 48), 3);
    QCOMPARE(Block::Read<qint32>(stored.constData(), 80), 8);
    QCOMPARE(Block::Read<qint32>(stored.constData(), 112), 2);

    // Another size is refused and the block kept; its own size is taken.
    cSVIDFilter other(nullptr);
    // This block is consistent in itself, its size field and its length both being 140, and is
    // still refused. The next call passes a good size field with too short a length.
    QByteArray shorter = stored.left(140);
    Block::Write<qint32>(shorter.data(), 0, 140);
    QVERIFY(!other.LoadBlock(shorter.constData(), shorter.size()));
    QVERIFY(!other.LoadBlock(stored.constData(), 100));
    QCOMPARE(BlockBytes(other), reset);
    QVERIFY(other.LoadBlock(stored.constData(), stored.size()));
    QCOMPARE(BlockBytes(other), stored);
    QVERIFY(other.ConditionAt(0) == Cond(3, 8, 2));
    // Slot 8 is past the last one. Its address would lie at 48 + 32 = 80, where the first command,
    // 8, is stored, so an unchecked read would not give 0.
    QVERIFY(other.ConditionAt(8) == Cond(0, 0, 0));
    // No block: reset.
    QVERIFY(other.LoadBlock(nullptr, 0));
    QCOMPARE(BlockBytes(other), reset);
}

LUMIDEX_TEST_APPLESS_MAIN(TestSVIDFilter)
#include "TestSVIDFilter.moc"
