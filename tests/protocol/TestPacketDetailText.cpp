// Cell values and the rich-text detail of packets.

#include "TestSuites.h"

#include "protocol/core/PacketDetailText.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QtTest>

namespace {

// The dump's lines with the markup removed and the entities read back.
QStringList PlainLines(const QString &html)
{
    // Tags can be stripped by pattern because a '<' from the data is already an entity by then.
    // Numeric entities turn into braces, so &#65; reads {65} and can't be confused with a hex
    // cell; named ones such as &lt; stay as they are.
    QString text = html;
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.replace(QRegularExpression(QStringLiteral("&#(\\d+);")), QStringLiteral("{\\1}"));
    return text.split(QLatin1Char('\n'));
}

} // namespace

class TestPacketDetailText : public QObject
{
    Q_OBJECT

private slots:
    void rawDataValues();
    void spansEscapeDeviceText_data();
    void spansEscapeDeviceText();
    void nestedHelpersKeepTheirMarkup();
    void dumpLayout_data();
    void dumpLayout();
    void oneByteDump();
    void dumpRanges();
    void dumpAsciiCells();
    void plainTextAsTheViewShowsIt_data();
    void plainTextAsTheViewShowsIt();
    void diskSpace_data();
    void diskSpace();
};

void TestPacketDetailText::rawDataValues()
{
    // The literal is split because \x01ab would be read as one long hex escape.
    QCOMPARE(MakeRawDataValue(QByteArray("ab")), QByteArray("\x01" "ab"));
    // Both parts are fitted to 2 bytes behind the form byte 02: "abc" is cut to "ab", "x" is
    // filled up with a zero. The explicit length 5 keeps that zero in the expected value.
    QCOMPARE(MakeRawDataPair(QByteArray("abc"), QByteArray("x"), 2), QByteArray("\x02" "abx\0", 5));
    // A width of 3 keeps the low three bytes, highest first, so 0x11 is lost.
    QCOMPARE(MakeRawDataNumber(3, 0x11223344), QByteArray("\x05\x22\x33\x44"));
    // A width of 12 is capped at the 8 bytes of a 64-bit number, plus the form byte.
    QCOMPARE(MakeRawDataNumber(12, 1).size(), 9);
    QCOMPARE(MakeRawDataValue(nullptr, 5), QByteArray("\x01"));
}

void TestPacketDetailText::spansEscapeDeviceText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    // Contains the characters that would break out of text or of an attribute, so a missed escape
    // changes the expected string.
    const QString device = QStringLiteral("<b>&\"");
    QTest::newRow("colour") << QString(HtmlColorText(device, QColor(1, 2, 255)))
                            << "<span style=\"color:#0102FF;\">&lt;b&gt;&amp;&quot;</span>";
    QTest::newRow("background") << QString(HtmlBackgroundText(device, QColor(255, 0, 16)))
                                << "<span style=\"background-color:#FF0010;\">&lt;b&gt;&amp;&quot;</span>";
    QTest::newRow("both") << QString(HtmlColorBackgroundText(device, Qt::white, Qt::black))
                          << "<span style=\"color:#FFFFFF;background-color:#000000;\">&lt;b&gt;&amp;&quot;</span>";
    QTest::newRow("bold") << QString(HtmlBold(device)) << "<b>&lt;b&gt;&amp;&quot;</b>";
    QTest::newRow("courier") << QString(HtmlCourierBlock(QStringLiteral("a<b")))
                             << "<pre><span style=\" font-family:'Courier';\">a&lt;b</span></pre>";
}

void TestPacketDetailText::spansEscapeDeviceText()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(html, expected);
}

void TestPacketDetailText::nestedHelpersKeepTheirMarkup()
{
    // The inner result is already markup and must pass through unescaped, while its text is
    // escaped exactly once: "&lt;", not "&amp;lt;".
    const QString html = HtmlColorText(HtmlBold(QStringLiteral("1<2")), QColor(0x40, 0x40, 0x40));
    QCOMPARE(html, QStringLiteral("<span style=\"color:#404040;\"><b>1&lt;2</b></span>"));
}

void TestPacketDetailText::dumpLayout_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("perRow");
    QTest::addColumn<int>("addressDigits");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<int>("columns");
    QTest::newRow("20 bytes, 2 digits") << 20 << 16 << 0 << QStringList{"00h", "10h"} << 16;
    QTest::newRow("per row 0 is 16") << 20 << 0 << 0 << QStringList{"00h", "10h"} << 16;
    // 40 falls back to 16 like 0 does, whereas the 300-byte row shows that 32 is accepted.
    QTest::newRow("per row 40 is 16") << 20 << 40 << 0 << QStringList{"00h", "10h"} << 16;
    QTest::newRow("8 per row, 4 digits") << 9 << 8 << 4 << QStringList{"0000h", "0008h"} << 8;
    // Nine bytes end at address 8, which needs one digit; -1 asks for one more, hence "00h".
    QTest::newRow("one digit more") << 9 << 8 << -1 << QStringList{"00h", "08h"} << 8;
    QTest::newRow("300 bytes") << 300 << 32 << 0 << QStringList{"000h", "020h"} << 32;
}

void TestPacketDetailText::dumpLayout()
{
    QFETCH(int, count);
    QFETCH(int, perRow);
    QFETCH(int, addressDigits);
    QFETCH(QStringList, addresses);
    QFETCH(int, columns);
    QByteArray bytes;
    // Letters A to Z only, so each ASCII cell becomes a numeric entity and none is a dot.
    for (int i = 0; i < count; ++i)
        bytes.append(char(0x41 + i % 26));
    const QStringList lines = PlainLines(HexAsciiDumpPlain(bytes, perRow, addressDigits, QStringLiteral("<T>"), true));
    QCOMPARE(lines[1], QStringLiteral("&lt;T&gt;"));
    // The blanks span the address and its separator, which puts the column numbers right above
    // their hex cells.
    QVERIFY(lines[2].startsWith(QString(addresses[0].size() + 1, QLatin1Char(' ')) + QStringLiteral(" 0  1 ")));
    QVERIFY(lines[2].endsWith(QStringLiteral("  ASCII")));
    QCOMPARE(lines[2].count(QLatin1Char(' ')) > columns, true);
    QVERIFY(lines[3].startsWith(addresses[0] + QStringLiteral(" 41 42 43 ")));
    QVERIFY(lines[4].startsWith(addresses[1]));
    // The last row is padded with blank cells to the full width.
    const int rows = (count + columns - 1) / columns;
    const QString last = lines[2 + rows];
    const int inLast = count - (rows - 1) * columns;
    QVERIFY(last.contains(QString(3 * (columns - inLast), QLatin1Char(' ')) + QStringLiteral(" {")));
}

// A single byte needs no address digit: the heading has the two blanks
// alone before its column numbers, the row's address is a bare 0.
void TestPacketDetailText::oneByteDump()
{
    const QStringList lines = PlainLines(HexAsciiDumpPlain(QByteArray("A"), 8, 0, QStringLiteral("[Raw Data]"), true));
    QCOMPARE(lines[2], QStringLiteral("   0  1  2  3  4  5  6  7   ASCII"));
    QCOMPARE(lines[3], QStringLiteral("0h 41 ") + QString(3 * 7, QLatin1Char(' ')) + QStringLiteral(" {65}"));
}

void TestPacketDetailText::dumpRanges()
{
    const QByteArray bytes("\x10\x20\x30\x40", 4);
    // Ranges 0 and 1 overlap at byte 1, which tells apart the rule for hex cells and the one for
    // ASCII cells. The green range comes after the negative entry and must have no effect.
    const QVector<DumpRange> ranges = {
        {0, 2, QColor(255, 0, 0), QColor()},
        {1, 1, QColor(), QColor(0, 0, 255)},
        {-1, -1, QColor(0, 255, 0), QColor()},
        {3, 3, QColor(0, 255, 0), QColor()},
    };
    const QString html = HexAsciiDump(bytes, 16, 0, QStringLiteral("t"), true, ranges);
    // Hex cells take the last range, ASCII cells the first; the negative row
    // ends the list.
    QVERIFY(html.contains(QStringLiteral("<span style=\"color:#FF0000;\">10 </span>")));
    QVERIFY(html.contains(QStringLiteral("<span style=\"background-color:#0000FF;\">20 </span>")));
    // Byte 1 is 0x20, a blank: its ASCII cell is red from the first range while its hex cell above
    // is blue from the second.
    QVERIFY(html.contains(QStringLiteral("<span style=\"color:#FF0000;\">&#32;</span>")));
    QVERIFY(html.contains(QStringLiteral("40 ")));
    QVERIFY(!html.contains(QStringLiteral("00FF00")));
}

void TestPacketDetailText::dumpAsciiCells()
{
    const QByteArray bytes("A\\n\x01\x7F<", 6);
    // Covers a letter, a backslash with 'n' behind it, two unprintable bytes that show as dots,
    // and a markup character.
    const QString html = HexAsciiDumpPlain(bytes, 16, 0, QString(), true);
    // The 'n' after a backslash keeps its two-entity form.
    QVERIFY(html.contains(QStringLiteral("&#65;&#92;&#92&#110;..&#60;")));
    const QStringList lines = PlainLines(html);
    // The unterminated &#92 doesn't match PlainLines' pattern, so it stays visible between {92}
    // and {110}.
    QVERIFY(lines[3].endsWith(QStringLiteral(" {65}{92}&#92{110}..{60}")));
    const QStringList plain = PlainLines(HexAsciiDumpPlain(bytes, 16, 0, QString(), false));
    // Without the ASCII column the row is still padded: ten empty cells of three blanks follow 3C.
    QVERIFY(plain[3].endsWith(QStringLiteral("3C                                ")));
}

// The plain form of a detail against what a rich-text view makes of the
// same text: the packet dumps, their colour spans and entities, and the
// plain texts of the text columns, which the view reads as markup too.
void TestPacketDetailText::plainTextAsTheViewShowsIt_data()
{
    QTest::addColumn<QString>("html");
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const auto dump = [](const QByteArray &bytes) {
        return QString(HtmlCourierBlock(HexAsciiDumpPlain(bytes, 8, 0, QStringLiteral("[Raw Data]"), true)));
    };
    QTest::newRow("one byte") << dump(QByteArray("\x41", 1));
    QTest::newRow("every byte") << dump(all);
    QTest::newRow("backslash n, markup characters") << dump(QByteArray("\\n<&\" ' \\\\n", 11));
    // Bytes 5 to 9 lie in both ranges, so their hex cells and ASCII cells get different spans.
    QTest::newRow("coloured ranges")
        << QString(HtmlCourierBlock(HexAsciiDump(all.left(40), 16, 2, QStringLiteral("<T> & \"x\""), true,
                                                 {{0, 9, Qt::red, QColor()}, {5, 20, QColor(), Qt::yellow}})));
    QTest::newRow("without ASCII")
        << QString(HtmlCourierBlock(HexAsciiDumpPlain(all.left(12), 16, 0, QString(), false)));
    QTest::newRow("spans outside a block")
        << QString(HtmlColorText(QStringLiteral(" a  b <c> "), Qt::red) + HtmlBold(QStringLiteral("d & e")));
    // Outside a pre block, line breaks and runs of blanks collapse into single blanks, which the
    // plain form has to reproduce.
    QTest::newRow("hex text with line breaks") << QStringLiteral("00 00 00 0A \n11 22 \n");
    QTest::newRow("lines of a description") << QStringLiteral("0\n0\n1\n0\n(0x04h)");
    QTest::newRow("leading blanks and tabs") << QStringLiteral(" \t IDL = 5A;  Broadcast Command; ");
    QTest::newRow("note") << QStringLiteral("*** Capture Started");
    // Includes a reference without its semicolon and one without a number, where the reading must
    // agree with the view's.
    QTest::newRow("references") << QStringLiteral("&lt;&gt;&amp;&quot;&apos;&nbsp;&nbsp;&#65;&#x42;&#92&#110;&#;");
    QTest::newRow("text around a block") << QStringLiteral("a <pre>\n  b\n</pre> c<br> d");
    QTest::newRow("empty") << QString();
}

void TestPacketDetailText::plainTextAsTheViewShowsIt()
{
    QFETCH(QString, html);
    QTextDocument view;
    view.setHtml(html);
    // The expected text comes from Qt's own HTML import at run time, so the conversion is held to
    // what the view really shows.
    QCOMPARE(RichTextToPlain(html), view.toPlainText());
}

void TestPacketDetailText::diskSpace_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("enough");
    QTest::newRow("exactly 100 MiB") << qint64(100) * 1048576 << false;
    // 104857601 bytes still count as 100 whole MiB, so the extra byte isn't enough.
    QTest::newRow("one byte more") << qint64(100) * 1048576 + 1 << false;
    QTest::newRow("101 MiB") << qint64(101) * 1048576 << true;
    // A negative size stands for unknown free space and must be refused.
    QTest::newRow("unknown") << qint64(-1) << false;
}

void TestPacketDetailText::diskSpace()
{
    QFETCH(qint64, bytes);
    QFETCH(bool, enough);
    QCOMPARE(IsEnoughDiskSpace(bytes), enough);
}

// QTextDocument works with fonts, which need a GUI application object, so this suite doesn't use
// the guiless main of its neighbours.
LUMIDEX_TEST_MAIN(TestPacketDetailText)
#include "TestPacketDetailText.moc"
