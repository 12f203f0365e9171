// The block line reader of the import sources: lines handed out whole
// whatever the block they start in, line ends of both kinds, the last line
// without one, the positions a later pass continues from, and a line longer
// than a block, which is an error rather than two lines.

#include "TestSuites.h"

#include "fileio/core/BlockLineReader.h"

#include <QBuffer>
#include <QtTest>

class TestBlockLineReader : public QObject
{
    Q_OBJECT

private slots:
    void linesWhole_data();
    void linesWhole();
    void lineOverABlock();
    void positionsForALaterPass();
    void fields_data();
    void fields();
};

void TestBlockLineReader::linesWhole_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("blockBytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("one block") << QByteArray("a,b\nccc\n") << 1000 << QStringList{"a,b", "ccc"};
    // A block of 14 bytes holds the first line with its line feed (11 bytes) and the first 3 bytes
    // of the second, which must be joined with the rest from the next read.
    QTest::newRow("rows carried into the next block") << QByteArray("first line\nsecond line\nthird\n") << 14
                                                      << QStringList{"first line", "second line", "third"};
    // Ten characters and the line feed make 11 bytes, the block size, so a line may fill a block
    // only if its line feed fits as well.
    QTest::newRow("a line exactly a block long")
        << QByteArray("0123456789\nab\n") << 11 << QStringList{"0123456789", "ab"};
    QTest::newRow("CR LF line ends") << QByteArray("x\r\ny\r\n") << 4 << QStringList{"x", "y"};
    QTest::newRow("last line without a line end") << QByteArray("x\nlast") << 5 << QStringList{"x", "last"};
    QTest::newRow("empty lines are lines") << QByteArray("\n\nz\n") << 3 << QStringList{"", "", "z"};
    QTest::newRow("empty source") << QByteArray() << 8 << QStringList();
}

void TestBlockLineReader::linesWhole()
{
    QFETCH(QByteArray, text);
    QFETCH(int, blockBytes);
    QFETCH(QStringList, lines);

    QBuffer device(&text);
    QVERIFY(device.open(QIODevice::ReadOnly));
    BlockLineReader reader(&device, blockBytes);
    QStringList got;
    int length = -1;
    // NextLine gives null both at the end and on an error, so HasError has to be asked after the
    // loop. The returned text ends in a zero byte, its length leaves out the line end, and line
    // numbers start at 1.
    while (const char *line = reader.NextLine(&length)) {
        QCOMPARE(int(qstrlen(line)), length);
        got << QString::fromLatin1(line, length);
        QCOMPARE(reader.LineNumber(), qint64(got.size()));
    }
    QVERIFY2(!reader.HasError(), qPrintable(reader.ErrorString()));
    QCOMPARE(got, lines);
}

void TestBlockLineReader::lineOverABlock()
{
    QByteArray text = "short\n" + QByteArray(40, 'x') + "\nafter\n";
    QBuffer device(&text);
    QVERIFY(device.open(QIODevice::ReadOnly));
    // The second line has 40 characters against a block of 16. The error lasts: the final call
    // gives null again, and "after" is not handed out as if nothing had happened.
    BlockLineReader reader(&device, 16);
    QVERIFY(reader.NextLine());
    QVERIFY(!reader.NextLine());
    QVERIFY(reader.HasError());
    QVERIFY2(reader.ErrorString().contains("Line 2 is longer than 16 bytes"),
             qPrintable(reader.ErrorString()));
    QVERIFY(!reader.NextLine());
}

void TestBlockLineReader::positionsForALaterPass()
{
    QByteArray text = "header\nalpha\nbeta\ngamma\n";
    QBuffer device(&text);
    QVERIFY(device.open(QIODevice::ReadOnly));
    BlockLineReader reader(&device, 9);
    reader.NextLine();
    reader.NextLine();
    // The position is that behind the last line handed out, 7 bytes for "header" and 6 for "alpha"
    // with their line feeds. The device itself may stand further on, since it is read in blocks,
    // hence the seek before the second reader is made.
    QCOMPARE(reader.Position(), qint64(13));

    // A second reader from that position goes on with the third line.
    QVERIFY(device.seek(reader.Position()));
    BlockLineReader next(&device, 9);
    QCOMPARE(QByteArray(next.NextLine()), QByteArray("beta"));
    QCOMPARE(QByteArray(next.NextLine()), QByteArray("gamma"));
    QVERIFY(!next.NextLine());
}

void TestBlockLineReader::fields_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("comma") << QByteArray("1,22,333") << ',' << QStringList{"1", "22", "333"};
    // Three separators make four fields, with the empty ones at both ends kept. By the same rule
    // an empty line has one empty field, not none.
    QTest::newRow("empty fields kept") << QByteArray(",a,,") << ',' << QStringList{"", "a", "", ""};
    QTest::newRow("tab") << QByteArray("t\t\tv") << '\t' << QStringList{"t", "", "v"};
    QTest::newRow("empty line") << QByteArray() << ';' << QStringList{""};
}

void TestBlockLineReader::fields()
{
    QFETCH(QByteArray, line);
    QFETCH(char, separator);
    QFETCH(QStringList, fields);

    LineFields walk(line.data(), line.size(), separator);
    QStringList got;
    int size = 0;
    // A null pointer ends the walk, while an empty field is a valid pointer with size 0, so the
    // loop must test the pointer and not the size.
    while (const char *field = walk.Next(&size))
        got << QString::fromLatin1(field, size);
    QCOMPARE(got, fields);
}

LUMIDEX_TEST_APPLESS_MAIN(TestBlockLineReader)
#include "TestBlockLineReader.moc"
