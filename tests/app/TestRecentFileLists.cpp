/*
 * Checks recent-file lists on two levels: the push functions on lists in memory, and the functions
 * that store lists in the settings files. Both levels put the newest entry first, and the push
 * functions and the main list are held to ten entries. PushRecentFile tells upper from lower case,
 * while PushRecentPath and the named lists treat such spellings as one entry. The storing tests
 * count on an empty home, which init provides anew each time.
 */
#include "TestSuites.h"

#include "app/core/RecentFileLists.h"
#include "app/core/SystemEnvStore.h"

#include "TestHome.h"

#include <QtTest>

class TestRecentFileLists : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pushRecentFile_data();
    void pushRecentFile();
    void pushRecentPath_data();
    void pushRecentPath();
    void mainListInSystemEnv();
    void eleventhFileDropsTheOldest();
    void namedListsInRecentFile();
    void namedListsAreIndependent();

private:
    QScopedPointer<TestHome> m_home;
};

// Qt Test calls this before each test function and each data row, so a list stored by one test
// cannot show up in the next.
void TestRecentFileLists::init()
{
    m_home.reset(); // the old home restores HOME before the new one is set
    // With this line alone the new home would be built before the old one is destroyed, and the
    // old one would then put back the earlier HOME.
    m_home.reset(new TestHome);
}

// Gives "/f1.VKW" to "/fN.VKW" in that order, so as a stored list "/f1.VKW" stands for the newest
// entry.
static QStringList numbered(int n)
{
    QStringList list;
    for (int i = 1; i <= n; ++i)
        list << QStringLiteral("/f%1.VKW").arg(i);
    return list;
}

void TestRecentFileLists::pushRecentFile_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("result");

    QTest::newRow("into empty") << QStringList() << "/a.VKW" << QStringList{"/a.VKW"};
    QTest::newRow("same file moves to the front")
        << QStringList{"/a", "/b", "/c"} << "/c" << QStringList{"/c", "/a", "/b"};
    QTest::newRow("case matters") << QStringList{"/a.VKW"} << "/A.VKW" << QStringList{"/A.VKW", "/a.VKW"};
    QStringList full = numbered(10);
    // Keeps f1 to f9; with "/new" in front the list has ten entries again and f10 is gone.
    QStringList dropped = full.mid(0, 9);
    dropped.prepend("/new");
    QTest::newRow("full list drops the last") << full << "/new" << dropped;
    QStringList moved = full;
    // f10 goes from index 9 to the front. A known file takes no extra place, so nothing is
    // dropped.
    moved.move(9, 0);
    QTest::newRow("full list, known file") << full << "/f10.VKW" << moved;
    QStringList tooLong = numbered(14);
    // Of the 14 stored entries only f1 to f9 remain behind "/x"; f10 to f14 are all cut in one
    // push.
    QStringList bounded = tooLong.mid(0, 9);
    bounded.prepend("/x");
    QTest::newRow("overlong stored list is cut to ten") << tooLong << "/x" << bounded;
}

void TestRecentFileLists::pushRecentFile()
{
    QFETCH(QStringList, list);
    QFETCH(QString, name);
    QFETCH(QStringList, result);
    QCOMPARE(PushRecentFile(list, name), result);
}

void TestRecentFileLists::pushRecentPath_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("result");

    // "/out/a" matches the stored "/Out/A", and the new spelling replaces the old one.
    QTest::newRow("case ignored") << QStringList{"/Out/A", "/out/b"} << "/out/a"
                                  << QStringList{"/out/a", "/out/b"};
    QStringList full = numbered(10);
    QStringList dropped = full.mid(0, 9);
    dropped.prepend("/new");
    QTest::newRow("eleventh drops the last") << full << "/new" << dropped;
}

void TestRecentFileLists::pushRecentPath()
{
    QFETCH(QStringList, list);
    QFETCH(QString, path);
    QFETCH(QStringList, result);
    QCOMPARE(PushRecentPath(list, path), result);
}

void TestRecentFileLists::mainListInSystemEnv()
{
    QStringList list;
    // In a fresh home there is no list yet, and reading reports that with false.
    QVERIFY(!ReadRecentFiles(list));
    QVERIFY(AddRecentFile("/data/run1.VKW"));
    QVERIFY(AddRecentFile("/data/run2.VKW"));
    // Adding run1 a second time moves it ahead of run2, and the count stays at 2.
    QVERIFY(AddRecentFile("/data/run1.VKW"));
    QVERIFY(ReadRecentFiles(list));
    QCOMPARE(list, (QStringList{"/data/run1.VKW", "/data/run2.VKW"}));
    QFile file(SystemEnvStore::FilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Entries are numbered from 1, newest first. Looking for a part of the text leaves room for
    // other settings in the same file.
    QVERIFY(file.readAll().contains("[Recent File Count]\r\n2;\r\n[Recent Files#1]\r\n/data/run1.VKW;\r\n"));
}

void TestRecentFileLists::eleventhFileDropsTheOldest()
{
    // f1 is added first and so is the oldest: the eleventh call pushes it out, leaving f11 in
    // front and f2 at the end.
    for (const QString &name : numbered(11))
        QVERIFY(AddRecentFile(name));
    QStringList list;
    QVERIFY(ReadRecentFiles(list));
    QCOMPARE(list.size(), 10);
    QCOMPARE(list.first(), QString("/f11.VKW"));
    QCOMPARE(list.last(), QString("/f2.VKW"));
}

void TestRecentFileLists::namedListsInRecentFile()
{
    QCOMPARE(RecentFileListPath(), m_home->settingsFolder() + "RecentFile.vxr");
    QVERIFY(SaveRecentList("SaveCSV", "/out/Report.csv"));
    QVERIFY(SaveRecentList("SaveCSV", "/out/second.csv"));
    // This differs from the first path only in case, so it replaces that entry: two remain, with
    // the latest spelling in front.
    QVERIFY(SaveRecentList("SaveCSV", "/OUT/report.CSV"));
    QStringList list;
    QVERIFY(ReadRecentList("SaveCSV", list));
    QCOMPARE(list, (QStringList{"/OUT/report.CSV", "/out/second.csv"}));
    QFile file(RecentFileListPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Here the whole file is compared, so the order of the entries, the CR LF line ends and the
    // absence of anything else all count.
    QCOMPARE(file.readAll(), QByteArray("[SaveCSVCount]\r\n2;\r\n[SaveCSV#1]\r\n/OUT/report.CSV;\r\n"
                                        "[SaveCSV#2]\r\n/out/second.csv;\r\n"));
}

void TestRecentFileLists::namedListsAreIndependent()
{
    QVERIFY(SaveRecentList("WFM_FILE", "/a.VKW"));
    QVERIFY(SaveRecentList("TXT_FILE", "/a.txt"));
    QStringList wfm;
    QStringList csv;
    QVERIFY(ReadRecentList("WFM_FILE", wfm));
    // A name that was never saved reads as false and leaves the list empty, although other lists
    // have been stored.
    QVERIFY(!ReadRecentList("SaveCSV", csv));
    QCOMPARE(wfm, QStringList{"/a.VKW"});
    QVERIFY(csv.isEmpty());
}

LUMIDEX_TEST_GUILESS_MAIN(TestRecentFileLists)
#include "TestRecentFileLists.moc"
