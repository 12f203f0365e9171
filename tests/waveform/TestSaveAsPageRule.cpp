/*
 * Runs a table of Save As choices through SaveAsPageRule::TakesFile and compares its answers. Each
 * row gives a file type, a range, the kind of page and a record count; takesFile packs the first
 * three into a SAVE_AS_OPTION and passes the others beside it. The rows expect a yes for the page
 * file type over the full range, and a no for a text type or a partial range.
 */
#include "TestSuites.h"

#include "waveform/core/SaveAsPageRule.h"

#include <QtTest>

// Which Save As makes the written file the page's own.
class TestSaveAsPageRule : public QObject
{
    Q_OBJECT

private slots:
    void takesFile_data();
    void takesFile();
};

void TestSaveAsPageRule::takesFile_data()
{
    QTest::addColumn<int>("fileType");
    QTest::addColumn<int>("rangeStart");
    QTest::addColumn<int>("rangeEnd");
    QTest::addColumn<bool>("protocolPage");
    QTest::addColumn<qint64>("records");
    QTest::addColumn<bool>("takes");
    const int page = SAVE_AS_OPTION::PageFile;
    QTest::newRow("LA, buffer start to end") << page << 0 << 0 << false << qint64(0) << true;
    // A cursor bound is the code of its letter, and 0 stands for the buffer's own start or end, so
    // one letter already makes the range partial.
    QTest::newRow("LA, up to cursor B") << page << 0 << int('B') << false << qint64(0) << false;
    QTest::newRow("LA, from cursor A") << page << int('A') << 0 << false << qint64(0) << false;
    QTest::newRow("LA, cursor A to B") << page << int('A') << int('B') << false << qint64(0) << false;
    QTest::newRow("LA, transitional text") << int(SAVE_AS_OPTION::TransitionalText) << 0 << 0 << false
                                          << qint64(0) << false;
    QTest::newRow("LA, sample text") << int(SAVE_AS_OPTION::Text) << 0 << 0 << false << qint64(0) << false;
    // Packet rows as the dialog numbers them: 1 to the row count.
    QTest::newRow("PA, every packet") << page << 1 << 100 << true << qint64(100) << true;
    QTest::newRow("PA, some packets") << page << 10 << 100 << true << qint64(100) << false;
    QTest::newRow("PA, the first packets") << page << 1 << 50 << true << qint64(100) << false;
    QTest::newRow("PA, all but the last") << page << 1 << 99 << true << qint64(100) << false;
    // An empty page gives the range 1 to 0. Its end still equals the record count, 0, so it counts
    // as every packet.
    QTest::newRow("PA, no packets") << page << 1 << 0 << true << qint64(0) << true;
    QTest::newRow("PA, text export") << int(SAVE_AS_OPTION::Text) << 1 << 100 << true << qint64(100) << false;
}

void TestSaveAsPageRule::takesFile()
{
    QFETCH(int, fileType);
    QFETCH(int, rangeStart);
    QFETCH(int, rangeEnd);
    QFETCH(bool, protocolPage);
    QFETCH(qint64, records);
    QFETCH(bool, takes);
    SAVE_AS_OPTION option;
    option.fileType = fileType;
    option.rangeStart = rangeStart;
    option.rangeEnd = rangeEnd;
    QCOMPARE(SaveAsPageRule::TakesFile(option, protocolPage, records), takes);
}

LUMIDEX_TEST_GUILESS_MAIN(TestSaveAsPageRule)
#include "TestSaveAsPageRule.moc"
