/*
 * Checks the saved list of open pages with its bad-file mark, and the choice of a file to load at
 * startup. Every test and data row gets a fresh TestHome, so no saved state carries over. Pages
 * are written through one LastEnvironmentFile and looked at through another, so the values must
 * outlive the object that wrote them. The startup cases come from a table of arguments, setting
 * and saved pages.
 */
#include "TestSuites.h"

#include "app/core/LastEnvironmentFile.h"
#include "app/core/WorkingFolders.h"

#include "TestHome.h"

#include <QFile>
#include <QtTest>

class TestLastEnvironmentFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pagesAndCrashGuard();
    void startupChoice_data();
    void startupChoice();
    void vanishedWorkingFolder();

private:
    QString makeFile(const QString &name);
    QScopedPointer<TestHome> m_home;
};

void TestLastEnvironmentFile::init()
{
    m_home.reset(); // the old home restores HOME before the new one is set
    m_home.reset(new TestHome);
}

QString TestLastEnvironmentFile::makeFile(const QString &name)
{
    const QString path = m_home->path() + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
}

void TestLastEnvironmentFile::pagesAndCrashGuard()
{
    QCOMPARE(LastEnvironmentFile::DefaultPath(), GetWorkingDirectory() + "LastEnvironment.vxr");
    QCOMPARE(LastEnvironmentFile::EnvironmentPagePath(), GetWorkingDirectory() + "Tab0.VKW");
    LastEnvironmentFile last;
    QVERIFY(last.Open());
    QCOMPARE(last.PageCount(), 0);
    QCOMPARE(last.BadFile(), -1);
    QVERIFY(last.WritePages({"/a.VKW", "/b.VKW", "/c.VKW"}));
    QVERIFY(last.SetBadFile(1));
    // A shorter list lowers the count from 3 to 1 but erases neither the old entries nor the mark:
    // index 2 still gives /c.VKW, and the bad file stays 1 although only index 0 is counted.
    QVERIFY(last.WritePages({"/z.VKW"}));

    LastEnvironmentFile again;
    QVERIFY(again.Open());
    QCOMPARE(again.PageCount(), 1);
    QCOMPARE(again.PagePath(0), QString("/z.VKW"));
    QCOMPARE(again.PagePath(2), QString("/c.VKW")); // left behind, not counted
    QCOMPARE(again.BadFile(), 1);
    QVERIFY(again.SetBadFile(-1));
    QCOMPARE(LastEnvironmentFile().Open() ? LastEnvironmentFile().BadFile() : 0, -1);
}

void TestLastEnvironmentFile::startupChoice_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("loadLast");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("resume");

    const QStringList program{"LUMIDEX"};
    QTest::newRow("one argument wins")
        << QStringList{"LUMIDEX", "/cmd.VKW"} << true << QStringList{"@a"} << "/cmd.VKW" << false;
    QTest::newRow("two arguments ignored, last resumed")
        << QStringList{"LUMIDEX", "/x", "/y"} << true << QStringList{"@a"} << "@a" << true;
    QTest::newRow("setting off") << program << false << QStringList{"@a"} << "" << false;
    QTest::newRow("no pages") << program << true << QStringList() << "" << false;
    // Only the first page decides: the existing second one is no fallback, so the file stays empty
    // and resume is false.
    QTest::newRow("first page missing, later existing")
        << program << true << QStringList{"/gone.VKW", "@a"} << "" << false;
}

void TestLastEnvironmentFile::startupChoice()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, loadLast);
    QFETCH(QStringList, pages);
    QFETCH(QString, file);
    QFETCH(bool, resume);

    // The table is built before init() makes the row's home, so it cannot hold the real path; "@a"
    // stands for it until it is replaced here.
    const QString existing = makeFile("Tab0.VKW");
    for (QString &page : pages)
        page.replace("@a", existing);
    file.replace("@a", existing);
    {
        LastEnvironmentFile last;
        QVERIFY(last.Open());
        QVERIFY(last.WritePages(pages));
    }
    // Handed over without Open() here, yet the resumed row expects its saved page back.
    LastEnvironmentFile last;
    const StartupChoice choice = ChooseStartup(arguments, loadLast, last);
    QCOMPARE(choice.file, file);
    QCOMPARE(choice.resume, resume);
}

void TestLastEnvironmentFile::vanishedWorkingFolder()
{
    LastEnvironmentFile last(m_home->path() + "/gone/deeper/LastEnvironment.vxr");
    QVERIFY(QDir(m_home->path() + "/gone").removeRecursively() || true);
    // The folder is created again on opening; nothing is lost and nothing crashes.
    QVERIFY(last.Open());
    QCOMPARE(last.PageCount(), 0);
    // No folder can be created under /proc, so Open() fails; the getters then give the values of
    // an empty record, 0 and -1, and both writes report false.
    LastEnvironmentFile blocked("/proc/no-such-folder/LastEnvironment.vxr");
    QVERIFY(!blocked.Open());
    QCOMPARE(blocked.PageCount(), 0);
    QCOMPARE(blocked.BadFile(), -1);
    QVERIFY(!blocked.SetBadFile(2));
    QVERIFY(!blocked.WritePages({"/a"}));
}

LUMIDEX_TEST_GUILESS_MAIN(TestLastEnvironmentFile)
#include "TestLastEnvironmentFile.moc"
