/*
 * Checks the settings file of SystemEnvStore, both through the store and as raw bytes on disk.
 * init gives each test function a fresh TestHome, so no test sees a file left by another. A test
 * either saves a record and loads it back, or puts bytes in place with writeFile and looks at what
 * Load makes of them; fileText shows the bytes that are left. The list of recent files lives in
 * the same file, so two tests also use the recent-file functions.
 */
#include "TestSuites.h"

#include "app/core/RecentFileLists.h"
#include "app/core/SystemEnvStore.h"
#include "app/core/cSysEnv.h"

#include "TestHome.h"

#include <QFile>
#include <QtTest>

class TestSystemEnvStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void missingFileGivesDefaultsAndLeavesAnEmptyFile();
    void roundTrip();
    void exactText();
    void pageSlotCountIsBoundedByTen();
    void saveKeepsTheRecentFiles();
    void textWithBracketIsLeftOut();
    void damagedFileIsKeptAsideAndDefaultsUsed();
    void failedWriteIsReported();

private:
    QByteArray fileText() const;
    void writeFile(const QByteArray &text) const;

    QScopedPointer<TestHome> m_home;
};

void TestSystemEnvStore::init()
{
    m_home.reset(); // the old home restores HOME before the new one is set
    m_home.reset(new TestHome);
    QVERIFY(m_home->isValid());
}

QByteArray TestSystemEnvStore::fileText() const
{
    // A file that cannot be opened gives a marker text, so a test can tell it from one that exists
    // but is empty.
    QFile file(SystemEnvStore::FilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void TestSystemEnvStore::writeFile(const QByteArray &text) const
{
    QDir().mkpath(m_home->settingsFolder());
    // The file is closed when this function returns, so the bytes are on disk before a store loads
    // them.
    QFile file(SystemEnvStore::FilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void TestSystemEnvStore::missingFileGivesDefaultsAndLeavesAnEmptyFile()
{
    QCOMPARE(SystemEnvStore::FilePath(), m_home->settingsFolder() + "SystemEnv.vxr");
    SystemEnvStore store;
    SystemEnvRecord record;
    // A value other than the default shows that Load resets the record even when there is no file
    // to read.
    record.memoryPercent = 7;
    QVERIFY(store.Load(record));
    QCOMPARE(record.memoryPercent, 50);
    QCOMPARE(record.language, -1);
    QCOMPARE(record.pageSlotCount, 0);
    QVERIFY(!store.LastCheck().damaged);
    QCOMPARE(fileText(), QByteArray());
    QStringList recent;
    QVERIFY(!ReadRecentFiles(recent));
    QVERIFY(recent.isEmpty());
}

void TestSystemEnvStore::roundTrip()
{
    SystemEnvRecord record;
    record.memoryPercent = 80;
    record.language = 2;
    record.u2TransferSize = 512;
    record.u3TransferSize = -3;
    record.pageSlotCount = 3;
    // The three pages cover the awkward values: an empty serial, the largest signed 32-bit number
    // as protocol, and a path outside ASCII.
    record.pages[0] = {"SN-0001", 1300, "/data/a.VKW", false};
    record.pages[1] = {"", 1310, "/data/b.VKW", true};
    record.pages[2] = {"SN-0002", 2147483647u, QString::fromUtf8("/d/\xe6\xb8\xac.VKW"), false};
    SystemEnvStore store;
    QVERIFY2(store.Save(record), qPrintable(store.ErrorString()));

    SystemEnvRecord back;
    QVERIFY(store.Load(back));
    QCOMPARE(back.memoryPercent, 80);
    QCOMPARE(back.language, 2);
    QCOMPARE(back.u2TransferSize, 512);
    QCOMPARE(back.u3TransferSize, -3);
    QCOMPARE(back.pageSlotCount, 3);
    for (int n = 0; n < 3; ++n) {
        QCOMPARE(back.pages[n].serial, record.pages[n].serial);
        QCOMPARE(back.pages[n].protocolId, record.pages[n].protocolId);
        QCOMPARE(back.pages[n].filePath, record.pages[n].filePath);
        QCOMPARE(back.pages[n].active, record.pages[n].active);
    }
}

void TestSystemEnvStore::exactText()
{
    SystemEnvRecord record;
    record.pageSlotCount = 1;
    record.pages[0] = {"S1", 300, "/x.VKW", true};
    SystemEnvStore store;
    QVERIFY(store.Save(record));
    // The byte layout is fixed: a heading in brackets, then the value closed by a semicolon, each
    // on a line ended by CR LF. A page takes four entries, numbered from 0.
    QCOMPARE(fileText(),
             QByteArray("[Memory Percent]\r\n50;\r\n[Language]\r\n-1;\r\n[U2TrSize]\r\n0;\r\n"
                        "[U3TrSize]\r\n0;\r\n[MDI Count]\r\n1;\r\n[MDI_SN 0]\r\nS1;\r\n"
                        "[MDI_ID 0]\r\n300;\r\n[MDI_FILE 0]\r\n/x.VKW;\r\n[MDI_ACT 0]\r\n1;\r\n"));
    // No page open: no page entries at all, and old ones do not survive.
    QVERIFY(store.Save(SystemEnvRecord()));
    QCOMPARE(fileText(), QByteArray("[Memory Percent]\r\n50;\r\n[Language]\r\n-1;\r\n[U2TrSize]\r\n0;\r\n"
                                    "[U3TrSize]\r\n0;\r\n"));
}

void TestSystemEnvStore::pageSlotCountIsBoundedByTen()
{
    // The text claims 12 pages and has a path for each, but the record stops at 10, so index 9 is
    // the last one filled. The serial, protocol and active entries are absent, and Load still
    // succeeds.
    QByteArray text = "[MDI Count]\r\n12;\r\n";
    for (int n = 0; n < 12; ++n)
        text += QStringLiteral("[MDI_FILE %1]\r\n/p%1.VKW;\r\n").arg(n).toUtf8();
    writeFile(text);
    SystemEnvStore store;
    SystemEnvRecord record;
    QVERIFY(store.Load(record));
    QCOMPARE(record.pageSlotCount, 10);
    QCOMPARE(record.pages[9].filePath, QString("/p9.VKW"));
    // Slot 1 is not confused with slot 10.
    QCOMPARE(record.pages[1].filePath, QString("/p1.VKW"));
}

void TestSystemEnvStore::saveKeepsTheRecentFiles()
{
    SystemEnvStore store;
    QVERIFY(store.Save(SystemEnvRecord()));
    QVERIFY(AddRecentFile("/one.VKW"));
    QVERIFY(AddRecentFile("/two.VKW"));
    SystemEnvRecord record;
    record.memoryPercent = 60;
    // This second Save rewrites a file that now holds the recent files as well, and has to carry
    // their entries over. The newest comes first: /two.VKW was added last and gets number 1.
    QVERIFY(store.Save(record));
    QStringList recent;
    QVERIFY(ReadRecentFiles(recent));
    QCOMPARE(recent, (QStringList{"/two.VKW", "/one.VKW"}));
    QVERIFY(fileText().endsWith("[Recent File Count]\r\n2;\r\n[Recent Files#1]\r\n/two.VKW;\r\n"
                                "[Recent Files#2]\r\n/one.VKW;\r\n"));
}

void TestSystemEnvStore::textWithBracketIsLeftOut()
{
    SystemEnvRecord record;
    record.pageSlotCount = 1;
    // Brackets mark the headings in this format, so a path that contains them cannot be told from
    // one. Save drops just that entry: the slot and its serial survive, and the path loads as
    // empty.
    record.pages[0] = {"S1", 1, "/data/[old]/a.VKW", false};
    SystemEnvStore store;
    QVERIFY(store.Save(record));
    QVERIFY(!fileText().contains("MDI_FILE 0"));
    SystemEnvRecord back;
    QVERIFY(store.Load(back));
    QCOMPARE(back.pages[0].filePath, QString());
    QCOMPARE(back.pages[0].serial, QString("S1"));
}

void TestSystemEnvStore::damagedFileIsKeptAsideAndDefaultsUsed()
{
    // The length of 29 takes 28 characters of text and one zero byte. The 80 before the damage is
    // complete, yet Load gives the default of 50: no part of a damaged file is used.
    const QByteArray damaged("[Memory Percent]\r\n80;\r\n[Lang\x00\x00\x00", 29);
    writeFile(damaged);
    SystemEnvStore store;
    SystemEnvRecord record;
    QVERIFY(store.Load(record));
    QCOMPARE(record.memoryPercent, 50);
    QVERIFY(store.LastCheck().damaged);
    QCOMPARE(store.LastCheck().keptAs, SystemEnvStore::FilePath() + ".bad");
    QFile kept(store.LastCheck().keptAs);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
    QVERIFY(store.Save(record));
    QVERIFY(fileText().startsWith("[Memory Percent]\r\n50;\r\n"));
}

void TestSystemEnvStore::failedWriteIsReported()
{
    // The settings folder is a file: neither the temporary file of the
    // rewrite nor the rename can happen.
    const QString folder = m_home->settingsFolder();
    QDir(folder).removeRecursively();
    // The settings folder's name ends in a slash, so chopped(1) gives the name under which a plain
    // file can take the folder's place. The parent folder has to exist for that.
    QDir().mkpath(QFileInfo(folder.chopped(1)).path());
    {
        QFile blocker(folder.chopped(1));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
    }
    SystemEnvStore store;
    QVERIFY(!store.Save(SystemEnvRecord()));
    QVERIFY(!store.ErrorString().isEmpty());
    QFile blocker(folder.chopped(1));
    QVERIFY(blocker.open(QIODevice::ReadOnly));
    QCOMPARE(blocker.readAll(), QByteArray("not a folder"));
}

LUMIDEX_TEST_GUILESS_MAIN(TestSystemEnvStore)
#include "TestSystemEnvStore.moc"
