// The USB PD display filter: ordered-set kinds and message codes hidden on
// their own switches, the rows that continue a packet following its first
// row, entries that name nothing, and stored blocks of another size.

#include "TestSuites.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/usbpd/core/cUSBPDFilter.h"

#include <QtTest>

#include <vector>

namespace Block = ProtocolConfigBlock;

namespace {
// Rows, blank-separated: a first row is a kind letter and the message code
// ("S49": SOP, Source_Capabilities; "H": Hard Reset, no message): S SOP 0,
// P SOP' 1, Q SOP'' 2, H Hard Reset 5, C Cable Reset 6, U Unknown SOP 7.
// "c" continues the packet (no kind, no code), "n" is a page note.
std::vector<PAReportRecord> USBPDRows(const QString &notation)
{
    std::vector<PAReportRecord> rows;
    qint64 time = 1000;
    for (const QString &token : notation.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        PAReportRecord r;
        r.flags = 15;
        const QChar c = token[0];
        if (c == QLatin1Char('n')) {
            r.time = -1;
            r.values[9] = QStringLiteral("*** Capture Started");
        } else if (c == QLatin1Char('c')) {
            r.time = time;
            r.values[9] = QStringLiteral("Fixed supply");
        } else {
            r.time = time += 100;
            r.values[0] = QString(QStringLiteral("SPQ..HCU")).indexOf(c);
            if (token.size() > 1)
                r.values[1] = token.mid(1).toInt();
        }
        rows.push_back(r);
    }
    return rows;
}

QVector<int> USBPDList(const QString &text)
{
    QVector<int> out;
    for (const QString &n : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << n.toInt();
    return out;
}

// One hide pass: "+" kept, "-" hidden.
QString USBPDPass(cUSBPDFilter &filter, const std::vector<PAReportRecord> &rows)
{
    filter.PrepareFilter();
    QString out;
    for (const PAReportRecord &r : rows)
        out += filter.RecordPasses(r) ? QLatin1Char('+') : QLatin1Char('-');
    return out;
}
} // namespace

class TestUSBPDFilter : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void passStartsAfresh();
    void blocks();
};

void TestUSBPDFilter::rows_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<bool>("kindsActive");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<bool>("codesActive");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("kept");

    const QString traffic = QStringLiteral("n S49 c c P49 c S17 H");
    QTest::newRow("off") << false << "0,1" << true << "49" << true << traffic << "++++++++";
    QTest::newRow("nothing hidden") << true << "" << false << "" << false << traffic << "++++++++";
    QTest::newRow("SOP hides its packets only")
        << true << "0" << true << "" << false << traffic << "+---++-+";
    QTest::newRow("SOP' hides its continuation rows too")
        << true << "1" << true << "" << false << traffic << "++++--++";
    QTest::newRow("a message type hides its later objects")
        << true << "" << false << "49" << true << traffic << "+-----++";
    QTest::newRow("Hard Reset hidden") << true << "5" << true << "" << false << traffic << "+++++++-";
    QTest::newRow("kinds listed but switched off")
        << true << "0,5" << false << "17" << true << traffic << "++++++-+";
    QTest::newRow("codes listed but switched off")
        << true << "" << true << "49,17" << false << traffic << "++++++++";
    QTest::newRow("both lists") << true << "5" << true << "17" << true << traffic << "++++++--";
    // A Hard Reset has no message: the message list does not touch it.
    QTest::newRow("no code, no verdict") << true << "" << false << "0,16,49" << true << "H c S49"
                                         << "++-";
    // Entries naming no kind or message code are passed over.
    QTest::newRow("entries naming nothing")
        << true << "-1,8,15,99" << true << "-1,5,15,112,1000" << true << traffic << "++++++++";
    QTest::newRow("unknown SOP") << true << "7" << true << "" << false << "U c S49 c"
                                 << "--++";
    QTest::newRow("rows before any packet") << true << "0" << true << "49" << true << "c c S49 c"
                                            << "++--";
    // A page note ends the packet before it.
    QTest::newRow("page note ends a packet") << true << "0" << true << "" << false << "S49 c n c P49"
                                             << "--+++";
}

void TestUSBPDFilter::rows()
{
    QFETCH(bool, enabled);
    QFETCH(QString, kinds);
    QFETCH(bool, kindsActive);
    QFETCH(QString, codes);
    QFETCH(bool, codesActive);
    QFETCH(QString, rows);
    QFETCH(QString, kept);

    cUSBPDFilter filter(nullptr);
    filter.SetEnabled(enabled);
    filter.SetHiddenKinds(USBPDList(kinds), kindsActive);
    filter.SetHiddenCodes(USBPDList(codes), codesActive);
    QCOMPARE(USBPDPass(filter, USBPDRows(rows)), kept);
}

void TestUSBPDFilter::passStartsAfresh()
{
    // A pass that ended inside a hidden packet leaves nothing to the next:
    // its first rows, continuing nothing, are shown.
    cUSBPDFilter filter(nullptr);
    filter.SetEnabled(true);
    filter.SetHiddenKinds({0}, true);
    QCOMPARE(USBPDPass(filter, USBPDRows(QStringLiteral("S49 c"))), QStringLiteral("--"));
    QCOMPARE(USBPDPass(filter, USBPDRows(QStringLiteral("c P49"))), QStringLiteral("++"));

    // Edits after a pass's preparation wait for the next pass.
    filter.SetHiddenKinds({1}, true);
    QCOMPARE(filter.RecordPasses(USBPDRows(QStringLiteral("P49"))[0]), true);
    QCOMPARE(USBPDPass(filter, USBPDRows(QStringLiteral("P49 c"))), QStringLiteral("--"));
}

void TestUSBPDFilter::blocks()
{
    cUSBPDFilter filter(nullptr);
    QCOMPARE(filter.BlockSize(), 624);
    QByteArray fresh(624, '\0');
    Block::Write<qint32>(fresh.data(), 0, 624);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(filter.Block()), 624), fresh);

    filter.SetEnabled(true);
    filter.SetHiddenKinds({5, 6}, true);
    filter.SetHiddenCodes({17, 49}, true);
    const QByteArray stored(reinterpret_cast<const char *>(filter.Block()), 624);
    QCOMPARE(quint8(stored[4]), quint8(1));
    QCOMPARE(Block::Read<qint32>(stored.constData(), 40), 17);
    QCOMPARE(Block::Read<qint32>(stored.constData(), 44), 49);
    QCOMPARE(Block::Read<qint32>(stored.constData(), 48), -1);
    QCOMPARE(Block::Read<qint32>(stored.constData(), 548), -1);
    QCOMPARE(quint8(stored[552]), quint8(1));
    QCOMPARE(Block::Read<qint32>(stored.constData(), 556), 5);
    QCOMPARE(Block::Read<qint32>(stored.constData(), 560), 6);
    QCOMPARE(Block::Read<qint32>(stored.constData(), 616), -1);
    QCOMPARE(quint8(stored[620]), quint8(1));

    // The stored block loads into a fresh filter and hides the same rows.
    cUSBPDFilter loaded(nullptr);
    QVERIFY(loaded.LoadBlock(stored.constData(), stored.size()));
    QCOMPARE(USBPDPass(loaded, USBPDRows(QStringLiteral("S49 c S50 H C S17"))), QStringLiteral("--+---"));

    // Another size is refused and the block kept.
    QByteArray other = stored;
    other.resize(620);
    Block::Write<qint32>(other.data(), 0, 620);
    cUSBPDFilter refused(nullptr);
    refused.SetHiddenKinds({2}, false);
    const QByteArray before(reinterpret_cast<const char *>(refused.Block()), 624);
    QVERIFY(!refused.LoadBlock(other.constData(), other.size()));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(refused.Block()), 624), before);

    // No stored block: zeros and the size again.
    QVERIFY(loaded.LoadBlock(nullptr, 0));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(loaded.Block()), 624), fresh);
}

LUMIDEX_TEST_APPLESS_MAIN(TestUSBPDFilter)
#include "TestUSBPDFilter.moc"
