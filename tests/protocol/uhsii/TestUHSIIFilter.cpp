// The UHS-II display filter: rows built as the decoder builds them, judged
// against filter blocks as the panel writes them; the block's load.

#include "TestSuites.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/uhsii/core/cUHSIIFilter.h"

#include <QtTest>

using namespace UHSIILayout;

namespace {
// A row of the packet list: lane kinds (with 0x80 for a marked lane), the
// packet's bytes (none: no raw-data value) and the event text.
PAReportRecord Row(int host, int card, const QByteArray &packet = QByteArray(),
                   const QString &event = QString())
{
    // Host and card kinds are stored in every row, with 0 standing for a lane that shows no kind,
    // as in Row(0, Lidl).
    PAReportRecord row;
    row.values[HostField] = host;
    row.values[CardField] = card;
    // The test is for null, not empty: a default QByteArray() leaves DataField out, while a packet
    // from fromHex is stored behind six leading bytes. Packet byte 2 therefore sits at index 8 of
    // the stored value.
    if (!packet.isNull())
        row.values[DataField] = QByteArray::fromHex("030000000001") + packet;
    if (!event.isNull())
        row.values[EventField] = event;
    return row;
}

// Leaves both lane fields and the data unset, so the event text is the one thing a filter can
// judge such a row by.
PAReportRecord StatusRow(const QString &event)
{
    PAReportRecord row;
    row.values[EventField] = event;
    return row;
}

// Bytes of the block to set (the active byte is set for every case).
using Bytes = QVector<QPair<int, int>>;
using Rows = QVector<PAReportRecord>;

// Runs one full filter pass and gives one letter per row, y for shown and n for hidden. Rows go
// through in list order because hiding repeats depends on the row before.
QString Shown(cUHSIIFilter &filter, const Rows &rows)
{
    // Must come before the first RecordPasses: it takes the block's current bytes and forgets the
    // last row of an earlier pass.
    filter.PrepareFilter();
    QString out;
    for (const PAReportRecord &row : rows)
        out += filter.RecordPasses(row) ? QLatin1Char('y') : QLatin1Char('n');
    return out;
}

// The four packets differ only in byte 2, counted from 0: 00, 01, 02 and 80. That byte alone must
// tell the message kinds apart.
const QByteArray kFcReq = QByteArray::fromHex("F0100000"); // MSG(N), byte 2 000 0 0000
const QByteArray kFcRdy = QByteArray::fromHex("F0100100");
const QByteArray kStat = QByteArray::fromHex("F0100200");
const QByteArray kAmsg = QByteArray::fromHex("F0108000"); // top bits 100
} // namespace

// QtTest stores column values as QVariant, so addColumn and QFETCH need this type declared. The
// macro has to stand at global scope and ahead of the first use.
Q_DECLARE_METATYPE(Rows)

class TestUHSIIFilter : public QObject
{
    Q_OBJECT
private slots:
    void rowPasses_data();
    void rowPasses();
    void prepareStartsTheRepeatsAfresh();
    void loadBlock_data();
    void loadBlock();
};

// QtTest runs rowPasses once per entry here. Each entry holds the block bytes to set, the rows in
// order and the expected letters, one per row.
void TestUHSIIFilter::rowPasses_data()
{
    QTest::addColumn<Bytes>("block");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("shown");

    // Three equal LIDL rows, a command packet, then LIDL once more. With repeats hidden this gives
    // "ynnyy": the packet ends the run, so the fifth row counts as a first one again.
    const Rows lidlRun{Row(Lidl, Lidl), Row(Lidl, Lidl), Row(Lidl, Lidl),
                       Row(CcmdS, 0, QByteArray::fromHex("0100")), Row(Lidl, Lidl)};
    // Byte 0 here replaces the 1 that rowPasses writes beforehand. The other two bytes would give
    // "ynnyy" if the filter were active.
    QTest::newRow("the active byte off passes all")
        << Bytes{{kFilterActiveOffset, 0}, {kLssFilterOnOffset, 1}, {kHideRepeatsOffset, 1}} << lidlRun
        << "yyyyy";
    QTest::newRow("repeats: a run shows its first row, a packet row breaks it")
        << Bytes{{kLssFilterOnOffset, 1}, {kHideRepeatsOffset, 1}} << lidlRun << "ynnyy";
    QTest::newRow("repeats need the link-symbol group")
        << Bytes{{kHideRepeatsOffset, 1}} << lidlRun << "yyyyy";
    // The mark bit is part of the compared kind, so the second row differs from the first on the
    // card lane and stays visible.
    QTest::newRow("a marked lane is no repeat")
        << Bytes{{kLssFilterOnOffset, 1}, {kHideRepeatsOffset, 1}}
        << Rows{Row(Lidl, Lidl), Row(Lidl, Lidl | kKindErrorMark)} << "yy";

    // Symbol 3 is LIDL in both the hide and the lane bytes. Lane mode 3 looks at the card lane:
    // rows 1 and 3 have LIDL there and are hidden, giving "nyny".
    const Bytes lidlOnCard{{kLssFilterOnOffset, 1}, {kLssHideOffset + 3, 1}, {kLssLaneOffset + 3, 3}};
    const Rows lidlRows{Row(0, Lidl), Row(Lidl, 0), Row(Lidl, Lidl), Row(Didl, Didl)};
    QTest::newRow("LIDL on D1") << lidlOnCard << lidlRows << "nyny";
    // Mode 2 looks at the host lane, so rows 2 and 3 go and the row with LIDL on the card alone
    // stays.
    QTest::newRow("LIDL on D0") << Bytes{{kLssFilterOnOffset, 1},
                                         {kLssHideOffset + 3, 1},
                                         {kLssLaneOffset + 3, 2}}
                                << lidlRows << "ynny";
    // Mode 1 needs the symbol on both lanes at once, which is true of the third row alone.
    QTest::newRow("LIDL on both") << Bytes{{kLssFilterOnOffset, 1},
                                           {kLssHideOffset + 3, 1},
                                           {kLssLaneOffset + 3, 1}}
                                  << lidlRows << "yyny";
    QTest::newRow("LIDL on either") << Bytes{{kLssFilterOnOffset, 1},
                                             {kLssHideOffset + 3, 1},
                                             {kLssLaneOffset + 3, 0}}
                                    << lidlRows << "nnny";
    QTest::newRow("a lane mode never written reads as either")
        << Bytes{{kLssFilterOnOffset, 1}, {kLssHideOffset + 3, 1}, {kLssLaneOffset + 3, 9}} << lidlRows
        << "nnny";
    QTest::newRow("link symbols need their group")
        << Bytes{{kLssHideOffset + 3, 1}, {kLssLaneOffset + 3, 0}} << lidlRows << "yyyy";
    // One hide byte, number 5, covers two kinds. Its lane byte stays 0, so a match on either lane
    // hides the row.
    QTest::newRow("SDB/EDB hides both") << Bytes{{kLssFilterOnOffset, 1}, {kLssHideOffset + 5, 1}}
                                        << Rows{Row(Sdb, 0), Row(0, Edb), Row(Syn, Bsyn)} << "nny";
    QTest::newRow("SYN, BSYN, DIR") << Bytes{{kLssFilterOnOffset, 1},
                                             {kLssHideOffset + 0, 1},
                                             {kLssHideOffset + 2, 1}}
                                    << Rows{Row(Syn, 0), Row(Bsyn, 0), Row(0, Dir)} << "nyn";

    // The last row carries the FCREQ bytes under MsgS instead of MsgN. It must pass in the three
    // message cases below, because the CM-TRAN group does not cover that kind.
    const Rows messages{Row(MsgN, 0, kFcReq), Row(MsgN, 0, kFcRdy), Row(0, MsgN, kStat), Row(MsgN, 0, kAmsg),
                        Row(MsgS, 0, kFcReq)};
    // Hide bytes 4 to 7 of this group stand for AMSG, FCREQ, FCRDY and STAT, so byte 5 hides the
    // first row and leaves the other messages.
    QTest::newRow("FCREQ alone") << Bytes{{kCmTranFilterOnOffset, 1}, {kCmTranHideOffset + 5, 1}} << messages
                                 << "nyyyy";
    QTest::newRow("FCRDY and STAT") << Bytes{{kCmTranFilterOnOffset, 1},
                                             {kCmTranHideOffset + 6, 1},
                                             {kCmTranHideOffset + 7, 1}}
                                    << messages << "ynnyy";
    QTest::newRow("AMSG") << Bytes{{kCmTranFilterOnOffset, 1}, {kCmTranHideOffset + 4, 1}} << messages
                          << "yyyny";
    // A message row whose value stops before packet byte 2 is no message
    // of any kind.
    QTest::newRow("a cut message passes")
        << Bytes{{kCmTranFilterOnOffset, 1}, {kCmTranHideOffset + 4, 1}, {kCmTranHideOffset + 5, 1}}
        << Rows{Row(MsgN, 0, QByteArray::fromHex("F010")), Row(MsgN, 0, QByteArray()), Row(MsgN, 0)} << "yyy";
    QTest::newRow("CM-TRAN kinds")
        << Bytes{{kCmTranFilterOnOffset, 1}, {kCmTranHideOffset + 0, 1}, {kCmTranHideOffset + 3, 1}}
        << Rows{Row(CcmdN, 0), Row(DcmdN, 0), Row(0, ResN), Row(0, DataN), Row(CcmdS, 0)} << "nyyny";
    QTest::newRow("CM-TRAN needs its group")
        << Bytes{{kCmTranHideOffset + 0, 1}} << Rows{Row(CcmdN, 0)} << "y";
    // Bytes 1 and 2 hide DcmdS and ResS. The closing DcmdN row passes, as its kind belongs to the
    // CM-TRAN group.
    QTest::newRow("SD-TRAN kinds")
        << Bytes{{kSdTranFilterOnOffset, 1}, {kSdTranHideOffset + 1, 1}, {kSdTranHideOffset + 2, 1}}
        << Rows{Row(CcmdS, 0), Row(DcmdS, 0), Row(0, ResS), Row(DataS, DataS), Row(DcmdN, 0)} << "ynnyy";
    QTest::newRow("SD-TRAN's fifth byte is not read")
        << Bytes{{kSdTranFilterOnOffset, 1}, {kSdTranHideOffset + 4, 1}}
        << Rows{Row(CcmdS, 0), Row(MsgS, 0), Row(DataS, 0)} << "yyy";
    QTest::newRow("a marked kind matches no kind")
        << Bytes{{kSdTranFilterOnOffset, 1}, {kSdTranHideOffset + 2, 1}}
        << Rows{Row(0, ResS | kKindErrorMark)} << "y";
    // The two VDD bytes have no group switch; the active byte is enough. Rows are matched by their
    // event text, so a LIDL row without one passes.
    QTest::newRow("VDD rows") << Bytes{{kHideVdd1Offset, 1}}
                              << Rows{StatusRow("VDD1=3.30 V"), StatusRow("VDD2=1.80 V"), Row(Lidl, 0)}
                              << "nyy";
    QTest::newRow("VDD2 rows") << Bytes{{kHideVdd2Offset, 1}}
                               << Rows{StatusRow("VDD1=3.30 V"), StatusRow("VDD2=1.80 V")} << "yn";
}

void TestUHSIIFilter::rowPasses()
{
    QFETCH(Bytes, block);
    QFETCH(Rows, rows);
    QFETCH(QString, shown);
    cUHSIIFilter filter(nullptr);
    filter.ResetBlock();
    filter.Block()[kFilterActiveOffset] = 1;
    // Applied after the active byte is set, so a case can switch the filter off again.
    for (const auto &b : block)
        filter.Block()[b.first] = quint8(b.second);
    QCOMPARE(Shown(filter, rows), shown);
}

void TestUHSIIFilter::prepareStartsTheRepeatsAfresh()
{
    cUHSIIFilter filter(nullptr);
    filter.ResetBlock();
    filter.Block()[kFilterActiveOffset] = 1;
    filter.Block()[kLssFilterOnOffset] = 1;
    filter.Block()[kHideRepeatsOffset] = 1;
    const Rows rows{Row(Lidl, Lidl), Row(Lidl, Lidl)};
    QCOMPARE(Shown(filter, rows), QStringLiteral("yn"));
    // A second pass begins with no row before its first.
    QCOMPARE(Shown(filter, rows), QStringLiteral("yn"));
    // The block a pass reads is the one its Prepare took.
    filter.Block()[kHideRepeatsOffset] = 0;
    // No Prepare ran since the byte changed, so the old rules still hold, and the previous pass
    // ended on the same LIDL pair: the row is still a repeat.
    QVERIFY(!filter.RecordPasses(Row(Lidl, Lidl)));
    QCOMPARE(Shown(filter, rows), QStringLiteral("yy"));
}

// sizeWord goes into the block's first four bytes, byteCount is the length handed to LoadBlock. A
// block is taken when both are 84; the 85 case shows that agreeing with each other is not enough.
void TestUHSIIFilter::loadBlock_data()
{
    QTest::addColumn<int>("sizeWord");
    QTest::addColumn<int>("byteCount");
    QTest::addColumn<bool>("taken");

    QTest::newRow("84 bytes") << kFilterSize << kFilterSize << true;
    QTest::newRow("83 readable bytes") << kFilterSize << kFilterSize - 1 << false;
    QTest::newRow("a size word of 83") << kFilterSize - 1 << kFilterSize << false;
    QTest::newRow("a size word of 85") << kFilterSize + 1 << kFilterSize + 1 << false;
    QTest::newRow("a size word of 0") << 0 << kFilterSize << false;
}

void TestUHSIIFilter::loadBlock()
{
    QFETCH(int, sizeWord);
    QFETCH(int, byteCount);
    QFETCH(bool, taken);
    cUHSIIFilter filter(nullptr);
    // A null block of length 0 is accepted and leaves a default block whose size word is already
    // 84, which the next lines read back.
    QVERIFY(filter.LoadBlock(nullptr, 0));
    QByteArray before(kFilterSize, '\0');
    filter.GetBlock(before.data(), before.size());
    QCOMPARE(ProtocolConfigBlock::Read<qint32>(before.constData(), 0), kFilterSize);
    // Filled with 01 so that a taken block can be told from the default one. The minimum of 8
    // keeps room for the size word.
    QByteArray stored(std::max(byteCount, 8), '\x01');
    ProtocolConfigBlock::Write<qint32>(stored.data(), 0, sizeWord);
    QCOMPARE(filter.LoadBlock(stored.constData(), byteCount), taken);
    QByteArray after(kFilterSize, '\0');
    filter.GetBlock(after.data(), after.size());
    // A refused load must leave the earlier block untouched in all 84 bytes, not just report
    // failure.
    QCOMPARE(after, taken ? stored.left(kFilterSize) : before);
}

LUMIDEX_TEST_GUILESS_MAIN(TestUHSIIFilter)
#include "TestUHSIIFilter.moc"
