/*
 * Checks the functions behind the Save As dialog without any widget: storing and loading its
 * choices, completing file names, choosing the start path for browsing, naming the recent lists,
 * formatting size estimates and ordering packet ranges. Store and Load work on a State and a file
 * path, each test using its own temporary directory. The exact bytes of the file are compared as
 * well as the round trip, so a change of format that Store and Load agree on still fails here.
 */
#include "TestSuites.h"

#include "waveform/core/SaveAsSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSaveAsSettings : public QObject
{
    Q_OBJECT

private slots:
    void storedKeysAndValues();
    void loadReadsWhatStoreWrote();
    void missingFileGivesDefaults();
    void unwritableLocationStoresNothing();
    void completePath_data();
    void completePath();
    void browseStartPath_data();
    void browseStartPath();
    void recentListKeys();
    void estimateText_data();
    void estimateText();
    void packetRangeIsOrdered();
};

void TestSaveAsSettings::storedKeysAndValues()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("UserEnv_LA.vxr");
    SaveAsSettings::State s;
    s.fileType = 1;
    s.rangeStartIndex = 2;
    s.rangeEndIndex = 3;
    s.includeHeader = false;
    s.includeTime = true;
    s.useSeconds = true;
    QVERIFY(SaveAsSettings::Store(file, s));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the CR LF line ends are compared too. The
    // two NINC keys hold the opposite of their fields: includeHeader false is written as 1 and
    // includeTime true as 0. Key order and the semicolon after each value are fixed as well.
    QCOMPARE(f.readAll(), QByteArray("[SAVEAS_FILESEL]\r\n1;\r\n"
                                     "[SAVEAS_RANGESTART]\r\n2;\r\n"
                                     "[SAVEAS_RANGEEND]\r\n3;\r\n"
                                     "[SAVEAS_NINCHEADER]\r\n1;\r\n"
                                     "[SAVEAS_NINCTIMECOL]\r\n0;\r\n"
                                     "[SAVEAS_TIMEUNITS]\r\n1;\r\n"));
    QCOMPARE(s.Flags(), SAVE_AS_OPTION::IncludeTimeColumn | SAVE_AS_OPTION::UseSeconds);
}

void TestSaveAsSettings::loadReadsWhatStoreWrote()
{
    QTemporaryDir dir;
    // The directory "sub" does not exist yet, so Store has to create it before it can write.
    const QString file = dir.filePath("sub/UserEnv_PA.vxr");
    SaveAsSettings::State s;
    s.rangeEndIndex = 5;
    s.includeTime = false;
    QVERIFY(SaveAsSettings::Store(file, s));
    SaveAsSettings::State read;
    // Set to the opposite of the stored value, so that the comparison succeeds only if Load really
    // overwrites the field.
    read.includeTime = true;
    QVERIFY(SaveAsSettings::Load(file, read));
    QVERIFY(read == s);
}

void TestSaveAsSettings::missingFileGivesDefaults()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("UserEnv_LA.vxr");
    SaveAsSettings::State read;
    // A missing file is not a failure: Load returns true, replaces this 2 with the default and
    // leaves a new file behind.
    read.fileType = 2;
    QVERIFY(SaveAsSettings::Load(file, read));
    QVERIFY(read == SaveAsSettings::State());
    QVERIFY(QFile::exists(file));
}

void TestSaveAsSettings::unwritableLocationStoresNothing()
{
    QTemporaryDir dir;
    // A plain file stands where the path needs a directory, so neither reading nor creating the
    // settings file can succeed, whatever rights the user running the test has. On failure Load
    // must leave the caller's state alone, which is why fileType is still 2. An empty path makes
    // Store fail as well.
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString file = dir.filePath("file/UserEnv_LA.vxr");
    SaveAsSettings::State s;
    s.fileType = 2;
    QVERIFY(!SaveAsSettings::Load(file, s));
    QCOMPARE(s.fileType, 2);
    QVERIFY(!SaveAsSettings::Store(file, s));
    QVERIFY(!SaveAsSettings::Store(QString(), s));
}

void TestSaveAsSettings::completePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("completed");
    QTest::newRow("page file") << "/a/wave" << 0 << "/a/wave.VKW";
    QTest::newRow("page file already named") << "/a/wave.VKW" << 0 << "/a/wave.VKW";
    QTest::newRow("lower-case suffix is another name") << "/a/wave.vkw" << 0 << "/a/wave.vkw.VKW";
    QTest::newRow("transitional text") << "/a/wave" << 1 << "/a/wave.txt";
    QTest::newRow("text already named") << "/a/wave.txt" << 2 << "/a/wave.txt";
    QTest::newRow("text with upper-case suffix") << "/a/wave.TXT" << 2 << "/a/wave.TXT.txt";
}

void TestSaveAsSettings::completePath()
{
    QFETCH(QString, path);
    QFETCH(int, type);
    QFETCH(QString, completed);
    QCOMPARE(SaveAsSettings::CompletePath(path, type), completed);
}

void TestSaveAsSettings::browseStartPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("start");
    // Type 0 returns the path unchanged. The text types keep what stands up to the last dot and
    // put "txt" after it: "/a.x/b.c.VKW" keeps "/a.x/b.c.", so dots in the directory or earlier in
    // the name do no harm. With no dot the kept part is empty.
    QTest::newRow("page file keeps the path") << "/a/b.VKW" << 0 << "/a/b.VKW";
    QTest::newRow("text replaces the suffix") << "/a/b.VKW" << 1 << "/a/b.txt";
    QTest::newRow("last dot counts") << "/a.x/b.c.VKW" << 2 << "/a.x/b.c.txt";
    QTest::newRow("no dot") << "/a/b" << 2 << "txt";
}

void TestSaveAsSettings::browseStartPath()
{
    QFETCH(QString, path);
    QFETCH(int, type);
    QFETCH(QString, start);
    QCOMPARE(SaveAsSettings::BrowseStartPath(path, type), start);
}

void TestSaveAsSettings::recentListKeys()
{
    QCOMPARE(SaveAsSettings::RecentListKey(0), QStringLiteral("WFM_FILE"));
    QCOMPARE(SaveAsSettings::RecentListKey(1), QStringLiteral("TRANS_TXT"));
    QCOMPARE(SaveAsSettings::RecentListKey(2), QStringLiteral("TXT_FILE"));
}

void TestSaveAsSettings::estimateText_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("small") << quint64(1000) << "";
    // The limit is exclusive: exactly 2^30 bytes still gives an empty text. Above it the size is
    // divided by 2^30 and shown with three significant digits, so 12345678901 / 1073741824 =
    // 11.498 reads "11.5GB".
    QTest::newRow("exactly 1 GiB") << quint64(1073741824) << "";
    QTest::newRow("1.5 GiB") << quint64(1610612736) << "1.5GB";
    QTest::newRow("three digits") << quint64(12345678901ull) << "11.5GB";
}

void TestSaveAsSettings::estimateText()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(SaveAsSettings::EstimateText(bytes), text);
}

void TestSaveAsSettings::packetRangeIsOrdered()
{
    int start = 0, end = 0;
    // The texts are taken in either order; the smaller number always goes to start.
    SaveAsSettings::PacketRange(QStringLiteral("50"), QStringLiteral("10"), start, end);
    QCOMPARE(start, 10);
    QCOMPARE(end, 50);
}

LUMIDEX_TEST_GUILESS_MAIN(TestSaveAsSettings)
#include "TestSaveAsSettings.moc"
