/*
 * Runs SDUserCommandNames against small files in one temporary folder: names are set or read,
 * written out, and compared as the labelled list NamedCommands() gives. Each test builds its own
 * objects and uses its own file names, so the tests can run alone or in any order. SetName() takes
 * a position in the list of nameable commands, while the file and the labels carry the command
 * number, and the SD and MMC lists differ. Failures are seen through the result of Write() and
 * through errorString().
 */
#include "TestSuites.h"

#include "trigger/storage/sd/core/SDUserCommandNames.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The user's SD and MMC command names: the file's lines both ways, the
// reader's stops and skips, damaged files, and a failed write that keeps
// the old file.
class TestSDUserCommandNames : public QObject
{
    Q_OBJECT

private slots:
    void noFileWritesEveryIndex_data();
    void noFileWritesEveryIndex();
    void read_data();
    void read();
    void roundTripKeepsCommasAndUtf8();
    void failedWriteKeepsTheOldFile();

private:
    QTemporaryDir m_dir;
};

void TestSDUserCommandNames::noFileWritesEveryIndex_data()
{
    QTest::addColumn<bool>("sd");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QByteArray>("first");
    // With nothing named, every line is a command number and a bare comma. The 33 SD lines stand
    // for positions 0 to 32, which is why roundTripKeepsCommasAndUtf8() finds 32 accepted and 33
    // outside the list.
    QTest::newRow("SD") << true << 33 << QByteArray("1,");
    QTest::newRow("MMC") << false << 24 << QByteArray("11,");
}

void TestSDUserCommandNames::noFileWritesEveryIndex()
{
    QFETCH(bool, sd);
    QFETCH(int, lines);
    QFETCH(QByteArray, first);
    SDUserCommandNames names(sd);
    // A missing file is no error: it leaves the object without names and with an empty
    // errorString().
    names.Read(m_dir.filePath("missing.vxr"));
    QVERIFY(names.errorString().isEmpty());
    QVERIFY(names.NamedCommands().isEmpty());
    const QString path = m_dir.filePath(SDUserCommandNames::FileName(sd));
    QVERIFY2(names.Write(path), qPrintable(names.errorString()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> written = file.readAll().split('\n');
    QCOMPARE(written.size(), lines + 1); // the last line ends in '\n'
    QCOMPARE(written.first(), first);
    QVERIFY(written.last().isEmpty());
}

void TestSDUserCommandNames::read_data()
{
    QTest::addColumn<bool>("sd");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("named");

    // A line without a comma ends the reading, so the well-formed line for 21 after it is lost.
    QTest::newRow("stops at a line without a comma")
        << true << QByteArray("14,Erase all\nno comma here\n21,Late\n") << QStringList{"Cmd 14 - Erase all"};
    QTest::newRow("stops at an empty line") << true << QByteArray("14,A\n\n21,B\n") << QStringList{"Cmd 14 - A"};
    QTest::newRow("2 is not nameable on SD") << true << QByteArray("2,Two\n5,Five\n") << QStringList{"Cmd 5 - Five"};
    QTest::newRow("MMC has its own list") << false << QByteArray("5,Five\n11,Eleven\n")
                                          << QStringList{"Cmd 11 - Eleven"};
    QTest::newRow("a later line wins") << true << QByteArray("14,Old\n14,New\n") << QStringList{"Cmd 14 - New"};
    QTest::newRow("CR line ends are stripped") << true << QByteArray("14,Name\r\n21,X\r\n")
                                               << QStringList{"Cmd 14 - Name", "Cmd 21 - X"};
    QTest::newRow("split at the first comma only") << true << QByteArray("14,a,b,c\n") << QStringList{"Cmd 14 - a,b,c"};
    // Unlike a missing comma, a bad index costs only its own line: the reader goes on and still
    // finds 21. The third index is too large for a 32-bit int.
    QTest::newRow("bad indexes are passed over")
        << true << QByteArray("x,Bad\n-1,Neg\n99999999999,Huge\n21,Good\n") << QStringList{"Cmd 21 - Good"};
    // The length is passed because QByteArray would otherwise end the text at the NUL, and the
    // part after it would never reach the file.
    QTest::newRow("NUL ends the line's text") << true << QByteArray("14,Ab\0cd\n21,E\n", 15)
                                              << QStringList{"Cmd 14 - Ab", "Cmd 21 - E"};
    QTest::newRow("a huge line is ignored")
        << true << QByteArray("14,A\n21,") + QByteArray(5000, 'z') + QByteArray("\n22,B\n")
        << QStringList{"Cmd 14 - A", "Cmd 22 - B"};
    QTest::newRow("names are cut at 256")
        << true << QByteArray("14,") + QByteArray(300, 'n') + '\n' << QStringList{"Cmd 14 - " + QString(256, 'n')};
    QTest::newRow("no final line feed") << true << QByteArray("14,End") << QStringList{"Cmd 14 - End"};
    // The literal is split before the e because a hex escape takes every hex digit that follows:
    // \x9Fe would be read as one escape.
    QTest::newRow("UTF-8 in") << true << QByteArray("14,Gr\xC3\xB6\xC3\x9F" "e\n")
                              << QStringList{QString::fromUtf8("Cmd 14 - Gr\xC3\xB6\xC3\x9F" "e")};
    // Lines with an empty name are what Write() puts out for unnamed commands, so they must not
    // come back as names.
    QTest::newRow("empty name is unnamed") << true << QByteArray("14,\n21,Z\n") << QStringList{"Cmd 21 - Z"};
}

void TestSDUserCommandNames::read()
{
    QFETCH(bool, sd);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, named);
    const QString path = m_dir.filePath(QStringLiteral("read.vxr"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // Closing flushes the text to disk before Read() opens the same path.
    file.close();
    SDUserCommandNames names(sd);
    names.Read(path);
    QCOMPARE(names.NamedCommands(), named);
}

void TestSDUserCommandNames::roundTripKeepsCommasAndUtf8()
{
    const QString path = m_dir.filePath(QStringLiteral("round.vxr"));
    SDUserCommandNames names(true);
    // Position 2 is command 14 and position 32 is command 63, as the labels read back show.
    // Position 33 is past the end and is dropped without disturbing the rest.
    names.SetName(2, QString::fromUtf8("Mot\xC3\xA9, with comma"));
    names.SetName(32, QStringLiteral("Last"));
    names.SetName(33, QStringLiteral("outside the list"));
    QVERIFY(names.Write(path));
    SDUserCommandNames back(true);
    back.Read(path);
    QCOMPARE(back.NamedCommands(),
             (QStringList{QString::fromUtf8("Cmd 14 - Mot\xC3\xA9, with comma"), QStringLiteral("Cmd 63 - Last")}));
    back.ResetAll();
    QVERIFY(back.NamedCommands().isEmpty());
}

void TestSDUserCommandNames::failedWriteKeepsTheOldFile()
{
    // The final name is taken by a folder: the new file cannot replace it,
    // the write says so and what stood there stays.
    const QString path = m_dir.filePath(QStringLiteral("taken/MMC_UserDef.vxr"));
    // The inner folder keeps the one in the way from being empty, so it can't simply be replaced,
    // and it gives the test something to find afterwards.
    QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    SDUserCommandNames names(false);
    names.SetName(0, QStringLiteral("New"));
    QVERIFY(!names.Write(path));
    QVERIFY(!names.errorString().isEmpty());
    QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
    // Write() doesn't create missing folders; it fails and says so.
    QVERIFY(!names.Write(m_dir.filePath(QStringLiteral("no/such/folder/SD_UserDef.vxr"))));
    QVERIFY(!names.errorString().isEmpty());
}

LUMIDEX_TEST_APPLESS_MAIN(TestSDUserCommandNames)
#include "TestSDUserCommandNames.moc"
