// The eSPI display filter: conditions on a transaction's command or cycle
// type and address, the Alert and detail switches, the rows of a
// transaction following its first row in store order, and stored blocks
// whose counts and indices no table holds.

#include "TestSuites.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/espi/core/cESPIFilter.h"

#include <QtTest>

#include <vector>

namespace Block = ProtocolConfigBlock;
using Condition = cESPIFilter::Condition;

namespace {
// Builds the 18-byte key a row carries in values[0]: opcode at byte 2, cycle type at 4, response
// at 6, width at 7 and the 64-bit address from byte 10 on. Byte 1 stays zero. An opcode or cycle
// type of 0xFFFF means the row has none, as in the Alert row.
QByteArray ESPIKey(quint16 opcode, quint16 cycleType, quint8 response, quint64 address, quint8 width = 1)
{
    QByteArray key(18, '\0');
    key[0] = 4;
    Block::Write<quint16>(key.data(), 2, opcode);
    Block::Write<quint16>(key.data(), 4, cycleType);
    key[6] = char(response);
    key[7] = char(width);
    Block::Write<quint16>(key.data(), 8, 0xFFFF);
    // The address fills the key to its last byte, 10 + 8 = 18, so a field added behind it needs a
    // longer key.
    Block::Write<quint64>(key.data(), 10, address);
    return key;
}

// Rows in a notation of their own, blank-separated:
//   G, S, P, R, W         keyed first rows: GET_STATUS (1000h), SET_CONFIGURATION
//                         (1001h), PUT_PC (1100h) of Memory Read 32 (3004h) at
//                         80h, PUT_IORD_SHORT x1 (1104h) at 60h, PUT_VWIRE
//                         (1200h)
//   A                     the Alert row
//   X                     the "Reset" row (the preset key)
//   U                     an unknown opcode without response (the preset key)
//   c                     a row that continues its transaction (no key)
//   d                     a detail row
//   n                     a page note (time -1)
std::vector<PAReportRecord> ESPIRows(const QString &notation)
{
    // Builds one record per token, in token order. A key goes into values[0] of a first row;
    // continuation rows, detail rows and notes leave values[0] unset, and that is what ties them
    // to the keyed row before them.
    std::vector<PAReportRecord> rows;
    qint64 time = 1000;
    for (const QString &token : notation.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        PAReportRecord r;
        // The clock advances for every token, so the first row lies at 1100 and the next at 1200.
        // A page note uses up its step too and then overwrites its own time with -1.
        r.time = time += 100;
        r.flags = 15;
        // The first letter decides; further letters of a token are ignored.
        const QChar c = token[0];
        if (c == QLatin1Char('G'))
            r.values[0] = ESPIKey(0x1000, 0xFFFF, 0, 0);
        else if (c == QLatin1Char('S'))
            r.values[0] = ESPIKey(0x1001, 0xFFFF, 0, 8);
        else if (c == QLatin1Char('P'))
            r.values[0] = ESPIKey(0x1100, 0x3004, 0, 0x80);
        else if (c == QLatin1Char('R'))
            r.values[0] = ESPIKey(0x1104, 0xFFFF, 0, 0x60);
        else if (c == QLatin1Char('W'))
            r.values[0] = ESPIKey(0x1200, 0xFFFF, 0, 0);
        else if (c == QLatin1Char('A')) {
            // The key bytes here equal those of the U row below. The two rows differ in their text
            // and flags, so hiding the Alert row while U stays visible cannot rest on the key
            // alone.
            r.values[0] = ESPIKey(0xFFFF, 0xFFFF, 0xFF, 0);
            r.values[1] = QStringLiteral("Alert");
        } else if (c == QLatin1Char('X')) {
            // Width 4 instead of 1 sets this key apart from the one the Alert row carries.
            r.values[0] = ESPIKey(0xFFFF, 0xFFFF, 0xFF, 0, 4);
            r.values[1] = QStringLiteral("Reset");
        } else if (c == QLatin1Char('U')) {
            r.values[0] = ESPIKey(0xFFFF, 0xFFFF, 0xFF, 0);
            r.values[1] = QStringLiteral("Reserved");
            r.flags = 0;
        } else if (c == QLatin1Char('d')) {
            r.values[9] = QStringLiteral("(Bit 0) PC Free");
            r.flags = 0x13;
        } else if (c == QLatin1Char('n')) {
            r.time = -1;
            r.flags = 1;
            r.values[9] = QStringLiteral("*** Capture Started");
        } else {
            // Every letter not listed above ends up here as well, so a mistyped token turns into a
            // continuation row instead of failing.
            r.values[1] = QStringLiteral("ACCEPT(08)");
        }
        rows.push_back(r);
    }
    return rows;
}

// "item,compare,first,second" per condition.
QVector<Condition> ESPIConditions(const QStringList &texts)
{
    // Item and comparison are read as decimal, both addresses as hex. "5,1,60" therefore becomes
    // item 5, comparison 1, first address 0x60.
    QVector<Condition> out;
    for (const QString &text : texts) {
        const QStringList f = text.split(QLatin1Char(','));
        Condition c;
        // value() returns an empty string past the end of the list and that converts to 0, so
        // "14,0" is a complete condition with both addresses 0.
        c.item = f.value(0).toInt();
        c.compare = f.value(1).toInt();
        c.first = f.value(2).toULongLong(nullptr, 16);
        c.second = f.value(3).toULongLong(nullptr, 16);
        out.append(c);
    }
    return out;
}

// One hide pass over the rows: "+" kept, "-" hidden.
QString ESPIPass(cESPIFilter &filter, const std::vector<PAReportRecord> &rows)
{
    // Has to come before the first RecordPasses of a pass. The filter carries the verdict on a
    // keyed row over to the rows that follow it, and this call drops what an earlier pass left
    // behind.
    filter.PrepareFilter();
    QString out;
    // The rows must be asked in store order, because the answer for a row without a key depends on
    // the keyed row before it.
    for (const PAReportRecord &r : rows)
        out += filter.RecordPasses(r) ? QLatin1Char('+') : QLatin1Char('-');
    return out;
}
} // namespace

// rows() drives whole passes over a row sequence, while compare() and items() call the static
// Matches on a single key, so a failure there points at the condition logic and not at the pass
// state. The remaining slots cover the stored block: its clamped count, its byte positions and the
// sizes it accepts.
class TestESPIFilter : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void compare_data();
    void compare();
    void items_data();
    void items();
    void storedCountsAreClamped_data();
    void storedCountsAreClamped();
    void passStartsAfresh();
    void blocks();
};

void TestESPIFilter::rows_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("show");
    QTest::addColumn<bool>("hideDetail");
    QTest::addColumn<bool>("hideAlert");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("kept");

    // Position matters when reading the expected strings: n is 0, A is 2, G with its rows 3 to 5,
    // X 6, U 7, P 8 and 9, R 10 to 12, W 13 to 15. The c at position 1 comes before any key and so
    // belongs to no transaction.
    const QString mixed = QStringLiteral("n c A G c d X U P c R c d W d d");
    // Both hide switches and a condition are set, yet nothing is hidden, since the enable flag
    // overrules them.
    QTest::newRow("off") << false << false << true << true << QStringList{"14,0"} << mixed
                         << QStringLiteral("++++++++++++++++");
    QTest::newRow("nothing set") << true << false << false << false << QStringList() << mixed
                                 << QStringLiteral("++++++++++++++++");
    // The c before any key goes too: as soon as Hide Alert or a condition is active, rows without
    // a known transaction are hidden. U at position 7 stays although its key equals the Alert key.
    QTest::newRow("hide Alert: exactly the Alert row")
        << true << false << false << true << QStringList() << mixed << QStringLiteral("+--+++++++++++++");
    // Hide Detail on its own leaves the keyless c at position 1 visible; just the four d rows go.
    QTest::newRow("hide detail rows")
        << true << false << true << false << QStringList() << mixed << QStringLiteral("+++++-++++++-+--");
    QTest::newRow("hide GET_STATUS with its rows") << true << false << false << false << QStringList{"14,0"}
                                                   << mixed << QStringLiteral("+-+---++++++++++");
    // In show mode the page note is still kept, while the Alert row goes because no condition
    // matches it.
    QTest::newRow("show GET_STATUS alone") << true << true << false << false << QStringList{"14,0"} << mixed
                                           << QStringLiteral("+--+++----------");
    // Items from 17 on stand for cycle types: 21 - 17 = 4 gives 3004h, the cycle type of the P
    // row. Its continuation row is hidden with it.
    QTest::newRow("hide the cycle type Memory Read 32")
        << true << false << false << false << QStringList{"21,0"} << mixed
        << QStringLiteral("+-++++++--++++++");
    QTest::newRow("hide PUT_IORD_SHORT at 60h") << true << false << false << false << QStringList{"5,1,60"}
                                                << mixed << QStringLiteral("+-++++++++---+++");
    // The address misses, so no transaction is hidden, but a condition is set and that is enough
    // to hide the keyless c at position 1.
    QTest::newRow("hide PUT_IORD_SHORT at 61h: nothing")
        << true << false << false << false << QStringList{"5,1,61"} << mixed
        << QStringLiteral("+-++++++++++++++");
    // Conditions are joined by OR. The P row at 80h fails "below 10h" and is still shown through
    // the second condition, which takes item 0 at any address.
    QTest::newRow("show what any condition matches")
        << true << true << false << false << QStringList{"0,4,10", "0,0", "8,0"} << mixed
        << QStringLiteral("+-------++---+++");
    QTest::newRow("hidden packet and hidden details")
        << true << false << true << true << QStringList{"8,0"} << mixed << QStringLiteral("+--++-++++++----");
    QTest::newRow("a page note ends the packet")
        << true << false << false << false << QStringList{"14,0"} << QStringLiteral("G c n c d P c")
        << QStringLiteral("--+--++");
    // The c behind the Alert row shares its fate; G then starts a transaction of its own and is
    // kept.
    QTest::newRow("before any key, with Hide Alert")
        << true << false << false << true << QStringList() << QStringLiteral("c d A c G")
        << QStringLiteral("----+");
}

void TestESPIFilter::rows()
{
    QFETCH(bool, enabled);
    QFETCH(bool, show);
    QFETCH(bool, hideDetail);
    QFETCH(bool, hideAlert);
    QFETCH(QStringList, conditions);
    QFETCH(QString, rows);
    QFETCH(QString, kept);
    cESPIFilter filter(nullptr);
    // Loading no block succeeds and puts the filter in its default state, so every data row starts
    // from the same settings.
    QVERIFY(filter.LoadBlock(nullptr, 0));
    filter.SetEnabled(enabled);
    filter.SetShowMatched(show);
    filter.SetHideDetail(hideDetail);
    filter.SetHideAlert(hideAlert);
    const QVector<Condition> list = ESPIConditions(conditions);
    filter.SetConditionCount(list.size());
    for (int i = 0; i < list.size(); ++i)
        filter.SetCondition(i, list[i]);
    const std::vector<PAReportRecord> records = ESPIRows(rows);
    QCOMPARE(ESPIPass(filter, records), kept);
}

void TestESPIFilter::compare_data()
{
    QTest::addColumn<int>("compare");
    QTest::addColumn<quint64>("first");
    QTest::addColumn<quint64>("second");
    QTest::addColumn<quint64>("address");
    QTest::addColumn<bool>("matches");
    QTest::newRow("any") << 0 << quint64(5) << quint64(0) << quint64(0x1234) << true;
    QTest::newRow("equal") << 1 << quint64(0x80) << quint64(0) << quint64(0x80) << true;
    QTest::newRow("equal, other") << 1 << quint64(0x80) << quint64(0) << quint64(0x81) << false;
    QTest::newRow("not equal") << 2 << quint64(0x80) << quint64(0) << quint64(0x81) << true;
    QTest::newRow("not equal, same") << 2 << quint64(0x80) << quint64(0) << quint64(0x80) << false;
    QTest::newRow("above") << 3 << quint64(0x80) << quint64(0) << quint64(0x81) << true;
    QTest::newRow("above, same") << 3 << quint64(0x80) << quint64(0) << quint64(0x80) << false;
    QTest::newRow("below") << 4 << quint64(0x80) << quint64(0) << quint64(0x7F) << true;
    QTest::newRow("below, same") << 4 << quint64(0x80) << quint64(0) << quint64(0x80) << false;
    // Both ends are excluded, as the two rows below show for 10h and 20h.
    QTest::newRow("between") << 5 << quint64(0x10) << quint64(0x20) << quint64(0x11) << true;
    QTest::newRow("between, at the first") << 5 << quint64(0x10) << quint64(0x20) << quint64(0x10) << false;
    QTest::newRow("between, at the second") << 5 << quint64(0x10) << quint64(0x20) << quint64(0x20) << false;
    QTest::newRow("between, 64-bit") << 5 << quint64(0x100000000ull) << quint64(0x100000002ull)
                                     << quint64(0x100000001ull) << true;
    // Not In Range as the settings have always read: e > A or e < B.
    QTest::newRow("not in range, above A") << 6 << quint64(0x100) << quint64(0x10) << quint64(0x200) << true;
    QTest::newRow("not in range, below B") << 6 << quint64(0x100) << quint64(0x10) << quint64(0x8) << true;
    // 50h is neither above 100h nor below 10h.
    QTest::newRow("not in range, between B and A")
        << 6 << quint64(0x100) << quint64(0x10) << quint64(0x50) << false;
    // With A below B every address satisfies one of the two halves: 50h is above 10h, and it is
    // below 100h as well.
    QTest::newRow("not in range, inside A..B")
        << 6 << quint64(0x10) << quint64(0x100) << quint64(0x50) << true;
    // Comparisons run from 0 to 6; a number outside that range matches nothing, not even address
    // 0.
    QTest::newRow("comparison 7") << 7 << quint64(0) << quint64(0) << quint64(0) << false;
    QTest::newRow("comparison -1") << -1 << quint64(0) << quint64(0) << quint64(0) << false;
}

void TestESPIFilter::compare()
{
    QFETCH(int, compare);
    QFETCH(quint64, first);
    QFETCH(quint64, second);
    QFETCH(quint64, address);
    QFETCH(bool, matches);
    cESPIFilter::Key key;
    // Opcode 1100h fits item 0 used below, so the result depends on the address comparison alone.
    key.opcode = 0x1100;
    key.address = address;
    QCOMPARE(cESPIFilter::Matches({0, compare, first, second}, key), matches);
}

void TestESPIFilter::items_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("opcode");
    QTest::addColumn<int>("cycleType");
    QTest::addColumn<bool>("matches");
    QTest::newRow("PUT_PC") << 0 << 0x1100 << 0xFFFF << true;
    QTest::newRow("GET_PC") << 1 << 0x1102 << 0xFFFF << true;
    // Items do not follow opcode order: GET_PC is item 1 with 1102h, PUT_NP item 2 with 1101h.
    QTest::newRow("PUT_NP is item 2") << 2 << 0x1101 << 0xFFFF << true;
    // An item may cover a run of opcodes: both 1108h and 110Bh belong to item 4, while 1107h just
    // below does not.
    QTest::newRow("PUT_IOWR_SHORT x1") << 4 << 0x1108 << 0xFFFF << true;
    QTest::newRow("PUT_IOWR_SHORT x4") << 4 << 0x110B << 0xFFFF << true;
    QTest::newRow("PUT_IOWR_SHORT, not IORD") << 4 << 0x1107 << 0xFFFF << false;
    QTest::newRow("PUT_IORD_SHORT reserved") << 5 << 0x1106 << 0xFFFF << true;
    QTest::newRow("PUT_MEMWR_SHORT") << 6 << 0x1113 << 0xFFFF << true;
    QTest::newRow("PUT_MEMRD_SHORT") << 7 << 0x110C << 0xFFFF << true;
    QTest::newRow("GET_VWIRE") << 9 << 0x1201 << 0xFFFF << true;
    QTest::newRow("GET_OOB") << 11 << 0x1301 << 0xFFFF << true;
    QTest::newRow("PUT_FLASH_C") << 12 << 0x1400 << 0xFFFF << true;
    QTest::newRow("GET_FLASH_NP(SAF) is no item") << 13 << 0x1403 << 0xFFFF << false;
    QTest::newRow("GET_STATUS") << 14 << 0x1000 << 0xFFFF << true;
    QTest::newRow("GET_CONFIGURATION") << 16 << 0x1002 << 0xFFFF << true;
    QTest::newRow("RESET is no item") << 16 << 0x1003 << 0xFFFF << false;
    QTest::newRow("first cycle type") << 17 << 0x1300 << 0x3000 << true;
    // The last item is 33, and 33 - 17 = 16 gives cycle type 3010h.
    QTest::newRow("last cycle type") << 33 << 0x1100 << 0x3010 << true;
    QTest::newRow("cycle type, other row") << 33 << 0x1100 << 0x300F << false;
    // Cycle type items look at the cycle type field; the same number in the opcode field does not
    // count.
    QTest::newRow("cycle type item, opcode alone") << 17 << 0x3000 << 0xFFFF << false;
    QTest::newRow("item 34") << 34 << 0x1000 << 0x3011 << false;
    QTest::newRow("item -1") << -1 << 0x1000 << 0xFFFF << false;
    QTest::newRow("item 1000") << 1000 << 0x1000 << 0xFFFF << false;
}

void TestESPIFilter::items()
{
    QFETCH(int, item);
    QFETCH(int, opcode);
    QFETCH(int, cycleType);
    QFETCH(bool, matches);
    cESPIFilter::Key key;
    key.opcode = quint16(opcode);
    key.cycleType = quint16(cycleType);
    QCOMPARE(cESPIFilter::Matches({item, 0, 0, 0}, key), matches);
}

void TestESPIFilter::storedCountsAreClamped_data()
{
    QTest::addColumn<qint32>("count");
    QTest::addColumn<QString>("kept");
    // Conditions 0-9 hide nothing; a stored eleventh would hide GET_STATUS.
    QTest::newRow("10") << qint32(10) << QStringLiteral("++");
    QTest::newRow("11") << qint32(11) << QStringLiteral("++");
    QTest::newRow("huge") << qint32(0x7FFFFFFF) << QStringLiteral("++");
    QTest::newRow("negative: none") << qint32(-5) << QStringLiteral("++");
    QTest::newRow("0") << qint32(0) << QStringLiteral("++");
}

void TestESPIFilter::storedCountsAreClamped()
{
    QFETCH(qint32, count);
    QFETCH(QString, kept);
    cESPIFilter source(nullptr);
    source.ResetBlock();
    QByteArray block(288, '\0');
    source.SetEnabled(true);
    // Either half is enough to fail: even slots pair the valid item 33 with the unknown comparison
    // 9, odd slots pair the unknown item 40 with "any address".
    for (int i = 0; i < 10; ++i)
        source.SetCondition(i, {i % 2 ? 40 : 33, i % 2 ? 0 : 9, 0, 0}); // never match
    source.GetBlock(block.data(), block.size());
    Block::Write<qint32>(block.data(), 44, count);
    // Where an eleventh condition would lie: the first address array.
    Block::Write<qint32>(block.data(), 88, 14);

    cESPIFilter filter(nullptr);
    filter.ResetBlock();
    QVERIFY(filter.LoadBlock(block.constData(), block.size()));
    QCOMPARE(ESPIPass(filter, ESPIRows(QStringLiteral("G c"))), kept);
    // The count in use is bounded to 0..10, so 11 gives 10 and -5 gives 0, while the stored bytes
    // keep the original number.
    QCOMPARE(filter.ConditionCount(), qBound(0, int(count), 10));
    // Kept as stored.
    QByteArray back(288, '\0');
    QCOMPARE(filter.GetBlock(back.data(), back.size()), 288);
    QCOMPARE(back, block);
}

void TestESPIFilter::passStartsAfresh()
{
    cESPIFilter filter(nullptr);
    filter.ResetBlock();
    filter.SetEnabled(true);
    filter.SetConditionCount(1);
    filter.SetCondition(0, {14, 0, 0, 0});
    // A pass that ended inside a kept PUT_PC, then one whose first row
    // continues a transaction the pass never saw the key of.
    QCOMPARE(ESPIPass(filter, ESPIRows(QStringLiteral("G P"))), QStringLiteral("-+"));
    // Had the verdict on the kept PUT_PC survived into this pass, the leading c would come out as
    // "+".
    QCOMPARE(ESPIPass(filter, ESPIRows(QStringLiteral("c G"))), QStringLiteral("--"));
}

void TestESPIFilter::blocks()
{
    cESPIFilter filter(nullptr);
    QVERIFY(filter.LoadBlock(nullptr, 0));
    QByteArray block(288, '\0');
    QCOMPARE(filter.GetBlock(block.data(), block.size()), 288);
    QByteArray want(288, '\0');
    // The first four bytes hold the block's own size; every other byte of a default block is zero.
    Block::Write<qint32>(want.data(), 0, 288);
    QCOMPARE(block, want);

    filter.SetEnabled(true);
    filter.SetShowMatched(true);
    filter.SetHideDetail(true);
    filter.SetHideAlert(true);
    filter.SetConditionCount(2);
    filter.SetCondition(1, {33, 6, 0x1122334455667788ull, 0x99ull});
    filter.SetCondition(10, {1, 1, 1, 1}); // no such condition
    QCOMPARE(filter.GetBlock(block.data(), block.size()), 288);
    QCOMPARE(quint8(block[4]), quint8(1));
    QCOMPARE(quint8(block[40]), quint8(1));
    QCOMPARE(quint8(block[41]), quint8(1));
    QCOMPARE(quint8(block[42]), quint8(1));
    QCOMPARE(Block::Read<qint32>(block.constData(), 44), 2);
    QCOMPARE(Block::Read<qint32>(block.constData(), 52), 33);
    QCOMPARE(Block::Read<qint32>(block.constData(), 92), 6);
    QCOMPARE(Block::Read<quint64>(block.constData(), 136), 0x1122334455667788ull);
    // The offsets read here for condition 1 give the layout: items from 48 and comparisons from 88
    // in steps of 4, first addresses from 128 and second from 208 in steps of 8. Ten second
    // addresses end at 208 + 80 = 288, the block size.
    QCOMPARE(Block::Read<quint64>(block.constData(), 216), quint64(0x99));
    QCOMPARE(filter.ConditionAt(1).first, 0x1122334455667788ull);

    // Another size is refused and the filter stays as it was.
    QByteArray other(276, '\0');
    // The size in the header agrees with the length passed in, so the refusal is about the size
    // itself and not about a mismatch.
    Block::Write<qint32>(other.data(), 0, 276);
    QVERIFY(!filter.LoadBlock(other.constData(), other.size()));
    QVERIFY(filter.Enabled());
    // Loading the default block replaces all settings: the filter is off again and the two
    // conditions are gone.
    QVERIFY(filter.LoadBlock(want.constData(), want.size()));
    QVERIFY(!filter.Enabled());
    QCOMPARE(filter.ConditionCount(), 0);
}

// The class with Q_OBJECT is defined in this .cpp file, so its moc output is included below, after
// the definition.
LUMIDEX_TEST_APPLESS_MAIN(TestESPIFilter)
#include "TestESPIFilter.moc"
