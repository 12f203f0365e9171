// The user notes' rules: texts cut by bytes at a character boundary, a
// payload without its terminator, a new note's record and window place, and
// where a region is drawn (empty spans, far regions, the first record's
// time as the base of region times).

#include "TestSuites.h"

#include "waveform/core/CommentRules.h"

#include <QTextCodec>
#include <QtTest>

// A slot named x_data fills the table, and QtTest then runs x once per row; the names and types in
// QFETCH must match the columns. The tests share nothing but the locale codec.
class TestCommentRules : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. The limits count bytes of the local 8-bit encoding, so it is
    // fixed to UTF-8 here; with another locale the same text could have other byte lengths and the
    // cuts would fall elsewhere.
    void initTestCase() { QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8")); }

    void cut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("kept");
        QTest::newRow("40 characters: the first 31") << QString(40, QLatin1Char('a')) << 31
                                                     << QString(31, QLatin1Char('a'));
        // 20 characters take 40 bytes. 15 of them take 30, and a 16th would need 32, one more than
        // the limit.
        QTest::newRow("2-byte characters stop whole") << QString(20, QChar(0xE9)) << 31 << QString(15, QChar(0xE9));
        // 29 bytes are used and 2 are left, too few for the 4-byte character, so it is dropped
        // whole.
        QTest::newRow("a 4-byte character does not split")
            << (QString(29, QLatin1Char('b')) + QString::fromUcs4(U"\U0001F600")) << 31 << QString(29, QLatin1Char('b'));
        QTest::newRow("2000 characters: the first 1023") << QString(2000, QLatin1Char('d')) << 1023
                                                         << QString(1023, QLatin1Char('d'));
    }
    void cut()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QFETCH(QString, kept);
        const QByteArray out = CommentRules::Cut8Bit(text, bytes);
        QVERIFY(out.size() <= bytes);
        QCOMPARE(QString::fromLocal8Bit(out), kept);
    }

    void titleAndPayload()
    {
        COMMENT_INFO r{};
        CommentRules::SetTitle(r, QString(40, QLatin1Char('t')));
        QCOMPARE(CommentRules::Title(r), QString(31, QLatin1Char('t')));
        // 31 bytes of text and the terminator fill the title field up to index 31.
        QCOMPARE(r.szTitle[31], '\0');
        const QByteArray payload = CommentRules::TextPayload(QStringLiteral("hello"));
        // The payload has a fixed size however short the text is; reading it back stops at the
        // terminator.
        QCOMPARE(payload.size(), COMMENT_INFO::TextPayloadSize);
        QCOMPARE(CommentRules::PayloadText(payload), QStringLiteral("hello"));
        // A damaged payload without terminator reads to its end, no further.
        QCOMPARE(CommentRules::PayloadText(QByteArray(8, 'x')), QStringLiteral("xxxxxxxx"));
    }

    void newRecord_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("window");
        const QRect bounds(0, 0, 1200, 700);
        // The window goes 375 left of the region's left edge and 100 below its lower edge: 500 -
        // 375 = 125 and 200 + 100 = 300. This drag runs from right to left, so the corners must be
        // sorted first.
        QTest::newRow("room on the left") << QPoint(700, 100) << QPoint(500, 200) << QPoint(125, 300);
        // 40 - 375 is negative, so x becomes 0, while y is still 150 + 100 = 250.
        QTest::newRow("near the left edge: kept inside") << QPoint(40, 100) << QPoint(90, 150) << QPoint(0, 250);
        // 650 + 100 = 750 lies below the bounds of 700, and y is held at 500.
        QTest::newRow("near the bottom: kept inside") << QPoint(600, 550) << QPoint(700, 650) << QPoint(225, 500);
    }
    void newRecord()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QPoint, window);
        // 1000 ps per pixel from 5,000,000 ps; the first record at 1,000,000.
        const auto timeAt = [](int x) { return quint64(5000000 + 1000 * qint64(x)); };
        const COMMENT_INFO r =
            CommentRules::NewRecord(3, 1, from, to, timeAt, 1000000, 40, QRect(0, 0, 1200, 700));
        QCOMPARE(r.iRecordSize, int(sizeof(COMMENT_INFO)));
        // Region times are stored relative to the first record: x 500 is 5,500,000 ps, less
        // 1,000,000 gives 4,500,000. The 4000000 here is the difference of the two bases.
        QCOMPARE(r.i64RegionStart, qint64(4000000 + 1000 * qMin(from.x(), to.x())));
        QCOMPARE(r.i64RegionEnd, qint64(4000000 + 1000 * qMax(from.x(), to.x())));
        // The 40 passed to NewRecord is added to the top but must not change the height.
        QCOMPARE(r.iRegionTop, qMin(from.y(), to.y()) + 40);
        QCOMPARE(r.iRegionHeight, qAbs(to.y() - from.y()));
        QCOMPARE(r.iKind, 1);
        QCOMPARE(r.iColor, 3);
        QCOMPARE(r.iShown, 100);
        QCOMPARE(QPoint(r.iWindowX, r.iWindowY), window);
        // The anchor time follows the window's final x, after it was moved inside the bounds: x 0
        // gives 4,000,000.
        QCOMPARE(r.i64AnchorTime, qint64(4000000 + 1000 * window.x()));
    }

    void region_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<quint64>("from");
        QTest::addColumn<quint64>("to");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("box");
        QTest::addColumn<int>("targetX");
        // View x 100..1099 (1000 pixels), 1000 ps per pixel from 1,000,000;
        // region times count from the first record at 500,000.
        QTest::newRow("inside") << qint64(600000) << qint64(700000) << quint64(1000000) << quint64(2000000)
                                << true << true << 250;
        // The start is at time 0, x -900, and the end at x 200. Their middle, -350, is held at 20
        // % of the 1000 pixels left of the view: 100 - 200 = -100.
        QTest::newRow("starts before: from 20 % left") << qint64(-500000) << qint64(600000) << quint64(1000000)
                                                       << quint64(2000000) << true << true << -100;
        // The region would lie near x 8600. The target stops at 1099 + 200 = 1299, so the arrow
        // still points the right way.
        QTest::newRow("far right: no box, arrow 20 % beyond") << qint64(9000000) << qint64(9100000)
                                                              << quint64(1000000) << quint64(2000000) << true
                                                              << false << 1299;
        // With from equal to to there is no time per pixel to divide by. The target column is not
        // compared for this row.
        QTest::newRow("empty span: nothing") << qint64(0) << qint64(10) << quint64(5) << quint64(5) << false
                                             << false << 0;
    }
    void region()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(quint64, from);
        QFETCH(quint64, to);
        QFETCH(bool, valid);
        QFETCH(bool, box);
        QFETCH(int, targetX);
        COMMENT_INFO r{};
        r.i64RegionStart = start;
        r.i64RegionEnd = end;
        r.iRegionTop = 50;
        r.iRegionHeight = 40;
        // For the first row, 600,000 + 500,000 is 1,100,000 ps, or x 200, and the end is x 300;
        // the target is their middle, 250.
        const CommentRules::Region region =
            CommentRules::RegionOf(r, 500000, from, to, QRect(100, 0, 1000, 600), 0);
        QCOMPARE(region.valid, valid);
        QCOMPARE(region.boxShown, box);
        if (valid)
            QCOMPARE(int(region.target.x()), targetX);
    }

    void arrowHead()
    {
        QLineF left, right;
        // A line of length 10 is refused, being shorter than the strokes of 15 that the long line
        // gets. The left stroke starts at the tip, the second point passed in.
        QVERIFY(!CommentRules::ArrowHead(QPointF(0, 0), QPointF(10, 0), left, right));
        QVERIFY(CommentRules::ArrowHead(QPointF(0, 0), QPointF(100, 0), left, right));
        QCOMPARE(qRound(left.length()), 15);
        QCOMPARE(left.p1(), QPointF(100, 0));
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestCommentRules)
#include "TestCommentRules.moc"
