/*
 * Follows a CSV label file through its import: ReadRows loads the file and gives its rows,
 * CheckRow judges a row, and ParseRow turns a row that passed into a CHINFO with its channel list.
 * RowErrors yields one flag per character, from which the tests build a string of marks that can
 * be read against the row. ParseRow is called here on rows that CheckRow accepts, and callers
 * should keep that order. Apart from the file test, the rows are given in memory.
 */
#include "TestSuites.h"

#include "waveform/core/CsvLabelImport.h"

#include <QTemporaryDir>
#include <QtTest>

// The rows of a CSV label file: how a file splits into rows, which rows
// pass and which characters of a failing row are marked, and the labels
// made from rows that pass.
class TestCsvLabelImport : public QObject
{
    Q_OBJECT

private slots:
    void splitRows_data();
    void splitRows();
    void checkRows_data();
    void checkRows();
    void reportEscapesOnlyMarkedCharacters();
    void parseRows_data();
    void parseRows();
    void recordFields();
    void readingFiles();
};

void TestCsvLabelImport::splitRows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("line feeds stay") << QByteArray("A,1\nB,2") << QStringList{"A,1\n", "B,2"};
    // The carriage return is dropped together with the line feed after it, so rows of such a file
    // carry no line end, unlike the rows above.
    QTest::newRow("carriage returns end the row")
        << QByteArray("A,1\r\nB,2\r\n") << QStringList{"A,1", "B,2"};
    QTest::newRow("an empty line") << QByteArray("A,1\n\nB,2\n") << QStringList{"A,1\n", "\n", "B,2\n"};
    // The length 12 must be given, because a QByteArray made from the bare literal would end at
    // the NUL. The rest of that line, junk, is lost, but the next row is still found.
    QTest::newRow("a NUL ends the row") << QByteArray("A,1\0junk\nB,2", 12) << QStringList{"A,1", "B,2"};
    // The escape \xBF ends before X because X is no hex digit; a name starting with A to F would
    // be swallowed by it.
    QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBFX,1") << QStringList{"X,1"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void TestCsvLabelImport::splitRows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QCOMPARE(CsvLabelImport::SplitRows(bytes), rows);
}

void TestCsvLabelImport::checkRows_data()
{
    QTest::addColumn<QString>("row");
    // Trailing blanks are left out, so an empty string means a row without errors.
    QTest::addColumn<QString>("marks"); // one character per row character: x marks an error
    QTest::newRow("channel") << "CLK,5\n"
                             << "";
    QTest::newRow("list") << "DATA,0,1,2,3"
                          << "";
    QTest::newRow("quoted list") << "BUS,\"7,6,5\""
                                 << "";
    QTest::newRow("range") << "BUS,0..7"
                           << "";
    QTest::newRow("range with a trailing comma") << "X,1..8,"
                                                 << "";
    QTest::newRow("list with a trailing comma") << "X,3,"
                                                << "";
    QTest::newRow("lone line feed") << "\n"
                                    << "";
    // SplitRows gives an empty string for such a line and a lone line feed in the other kind of
    // file; both must pass.
    QTest::newRow("empty row of a CRLF file") << ""
                                              << "";
    // The number is too large as a whole, so its three digits are marked and not just the last.
    QTest::newRow("channel 128") << "X,128"
                                 << "  xxx";
    QTest::newRow("letter") << "X,12a"
                            << "    x";
    // A comma may end a range, but nothing may follow it: the comma at index 6 is unmarked, the 9
    // at index 7 is an error.
    QTest::newRow("after a range") << "X,1..8,9"
                                   << "       x";
    // The empty field ends the list, so the mark falls on the 3 and not on the second comma.
    QTest::newRow("empty second field") << "X,,3"
                                        << "   x";
    QTest::newRow("after the closing quote") << "X,\"3\"4"
                                             << "     x";
    QTest::newRow("dot without a number") << "X,.5"
                                          << "  xx";
    // The dots at 3 and 4 are marked for the missing end, and so is the 2 at index 6; the comma
    // between them is not.
    QTest::newRow("range without an end") << "X,1..,2"
                                          << "   xx x";
    // After one dot a second is expected, so the error is the 5 in its place.
    QTest::newRow("single dot") << "X,1.5"
                                << "    x";
    // QChar::isDigit() accepts this character too, so a check built on it would let the row pass;
    // only 0 to 9 count.
    QTest::newRow("other scripts' digits") << QString("X,") + QChar(0x0663) << "  x";
    QTest::newRow("range downwards") << "X,9..3"
                                     << "  xxxx";
    QTest::newRow("no comma") << "NAME\n"
                              << "xxxx";
    QTest::newRow("no channel") << "X,"
                                << " x";
    // The two bytes are not valid UTF-8 and decode to replacement characters, which are marked
    // even inside the name.
    QTest::newRow("bytes of another encoding") << QString::fromUtf8("Gr\xFC\xDF,3") << "  xx";
}

void TestCsvLabelImport::checkRows()
{
    QFETCH(QString, row);
    QFETCH(QString, marks);
    const QVector<bool> errors = CsvLabelImport::RowErrors(row);
    QString got;
    for (int i = 0; i < errors.size(); ++i)
        got += errors[i] ? QLatin1Char('x') : QLatin1Char(' ');
    // Brings the result to the form of the marks column, which has no trailing blanks.
    while (got.endsWith(QLatin1Char(' ')))
        got.chop(1);
    QCOMPARE(got, marks);
    // CheckRow must agree with RowErrors, and it takes a null pointer when no report is wanted.
    QCOMPARE(CsvLabelImport::CheckRow(row, nullptr), marks.isEmpty());
}

void TestCsvLabelImport::reportEscapesOnlyMarkedCharacters()
{
    QString text;
    QVERIFY(!CsvLabelImport::CheckRow(QStringLiteral("<a>,12a"), &text));
    QCOMPARE(text, QStringLiteral("<font size = 12><a>,12<font color = Red>a</font></font>"));
    // Without a comma the whole row is wrong, and each of its three characters gets a font element
    // of its own.
    QVERIFY(!CsvLabelImport::CheckRow(QStringLiteral("<a>"), &text));
    QCOMPARE(text, QStringLiteral("<font size = 12><font color = Red>&lt;</font><font color = Red>a</font>"
                                  "<font color = Red>&gt;</font></font>"));
    // The argument counts from 0, the title from 1.
    QCOMPARE(CsvLabelImport::ErrorTitle(2), QStringLiteral("File format errors, in row 3"));
}

void TestCsvLabelImport::parseRows_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<qint32>>("channels");
    QTest::newRow("channel") << "CLK,5\n" << int(LABEL_CHANNEL) << QVector<qint32>{5};
    QTest::newRow("range") << "BUS,0..7" << int(LABEL_BUS) << QVector<qint32>{0, 1, 2, 3, 4, 5, 6, 7};
    // The kind follows from the number of channels and not from the notation: 4..4 gives one
    // channel and so no bus.
    QTest::newRow("range of one") << "A,4..4" << int(LABEL_CHANNEL) << QVector<qint32>{4};
    QTest::newRow("range with a trailing comma")
        << "X,1..8," << int(LABEL_BUS) << QVector<qint32>{1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("quoted list keeps its order")
        << "BUS,\"7,6,5\"" << int(LABEL_BUS) << QVector<qint32>{7, 6, 5};
    QTest::newRow("list") << "D,3,1\n" << int(LABEL_BUS) << QVector<qint32>{3, 1};
    QTest::newRow("list with a trailing comma") << "D,3," << int(LABEL_CHANNEL) << QVector<qint32>{3};
}

void TestCsvLabelImport::parseRows()
{
    QFETCH(QString, row);
    QFETCH(int, kind);
    QFETCH(QVector<qint32>, channels);
    QVERIFY(CsvLabelImport::CheckRow(row, nullptr));
    QVector<qint32> list;
    const CHINFO r = CsvLabelImport::ParseRow(row, 0, list);
    QCOMPARE(r.iLabelType, kind);
    QCOMPARE(list, channels);
    QCOMPARE(r.iChCount, channels.size());
    // The record does not own its channels but points into the list, so the list must outlive it
    // and must not be resized meanwhile.
    QCOMPARE(r.piChList, list.data());
}

void TestCsvLabelImport::recordFields()
{
    QVector<qint32> list;
    CHINFO r = CsvLabelImport::ParseRow(QString(40, QLatin1Char('N')) + ",3", 7, list);
    // The QByteArray is built up to the first NUL, so this also proves that the cut name is
    // terminated.
    QCOMPARE(QByteArray(r.szLabelName), QByteArray(31, 'N'));
    QCOMPARE(r.iColorIdx, 11);
    QCOMPARE(r.iHeight, 45);
    QCOMPARE(r.iValueType, 0);
    QCOMPARE(r.u32Flags, quint32(0x80));
    QCOMPARE(QByteArray(r.szDecodeName), QByteArray());
    // Refills the list the first record pointed into; r is replaced in the same step. The colour
    // comes from the row index and does not simply grow with it: row 7 gives 11, row 12 gives 10.
    r = CsvLabelImport::ParseRow(QStringLiteral("A,1"), 12, list);
    QCOMPARE(r.iColorIdx, 10);
}

void TestCsvLabelImport::readingFiles()
{
    QTemporaryDir dir;
    QStringList rows;
    QString error;
    QCOMPARE(CsvLabelImport::ReadRows(dir.filePath("missing.csv"), rows, &error),
             CsvLabelImport::ReadStatus::CannotOpen);
    QFile big(dir.filePath("big.csv"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // One byte over the limit, set by resizing so that nothing has to be written.
    QVERIFY(big.resize(CsvLabelImport::MaxFileBytes + 1));
    big.close();
    QCOMPARE(CsvLabelImport::ReadRows(big.fileName(), rows, &error), CsvLabelImport::ReadStatus::TooLarge);
    QFile good(dir.filePath("good.csv"));
    QVERIFY(good.open(QIODevice::WriteOnly));
    good.write("A,1\r\nB,2..3\r\n");
    good.close();
    QCOMPARE(CsvLabelImport::ReadRows(good.fileName(), rows, &error), CsvLabelImport::ReadStatus::Ok);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(rows, (QStringList{"A,1", "B,2..3"}));
}

LUMIDEX_TEST_GUILESS_MAIN(TestCsvLabelImport)
#include "TestCsvLabelImport.moc"
