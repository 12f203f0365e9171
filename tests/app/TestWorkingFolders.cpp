/*
 * Checks how the program picks its working folder and the temporary folder inside it, names files
 * there, and clears away what dead instances left. Before each test, init() empties the working
 * folder, writes its path to the settings file and reloads the settings, so that the functions
 * under test see it. The tests share one process, so expected file names are worked out from the
 * pid and a number just handed out, not from a fixed start. Where a second instance is needed, the
 * test program starts itself again with a special argument, which RunSuite handles before the test
 * framework sees it.
 */
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "app/core/WorkingFolders.h"
#include "app/core/cSysEnv.h"

#include "TestHome.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

const char kHoldArgument[] = "--hold-temp-folder";

// Child mode: take a temporary folder, tell the parent where it is, and keep
// it (and its lock) until the parent closes our input or kills us.
int holdTempFolder()
{
    std::printf("%s\n", GetTempDirectory().toLocal8Bit().constData());
    // The parent reads this line through a pipe, where stdout is buffered in blocks. Without the
    // flush the path would stay in the buffer and the parent would wait until its timeout.
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    // Returning, rather than aborting, ends the process in the ordinary way; the parent then
    // expects the folder to be gone.
    return 0;
}

// Creates the file, or empties an existing one, before writing. With no content, write() returns
// 0, which equals the size, so an empty file counts as success.
bool touch(const QString &path, const QByteArray &content = QByteArray())
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

} // namespace

class TestWorkingFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void workingAndTempFolderForms();
    void tempNamesCountUp();
    void tempNameTakenIsSkipped();
    void tempNamesUniqueAcrossThreads();
    void clearDirectoryRemovesOnlyFilesAndEmptyFolders();
    void liveFolderStaysDeadFolderGoes();
    void foreignFoldersStay();
    void workingDirectoryChangeKeepsOldFolderUntilRelease();
    void convertedPageNames_data();
    void convertedPageNames();

private:
    void setWorkingDirectory(const QString &folder);

    QScopedPointer<TestHome> m_home;
    // Held without a trailing "/", so each use adds its own.
    QString m_work;
};

void TestWorkingFolders::initTestCase()
{
    m_home.reset(new TestHome);
    QVERIFY(m_home->isValid());
}

// Runs before each test function. The removal also takes any temporary folder an earlier test left
// under Capture, so a test must ask GetTempDirectory() again and not keep a path from before.
void TestWorkingFolders::init()
{
    m_work = m_home->path() + "/Capture";
    QDir(m_work).removeRecursively();
    QVERIFY(QDir().mkpath(m_work));
    setWorkingDirectory(m_work);
}

// Writing the entry is not enough for the running process; the reload must come after it. A failed
// check in here returns only from this helper, and the calling test carries on.
void TestWorkingFolders::setWorkingDirectory(const QString &folder)
{
    cSysEnv env;
    QCOMPARE(env.OpenFile(EnvSettingsPath()), 0);
    QVERIFY(env.WriteString("Working Directory", folder));
    ReloadEnvSettings();
}

void TestWorkingFolders::workingAndTempFolderForms()
{
    // Stored without a trailing "/"; returned with one.
    QCOMPARE(GetWorkingDirectory(), m_work + "/");
    const QString temp = GetTempDirectory();
    const QString prefix = m_work + "/Temp/LUMIDEX-" + QString::number(getpid()) + "-";
    QVERIFY2(temp.startsWith(prefix), qPrintable(temp));
    QVERIFY(temp.endsWith("/"));
    QVERIFY(QFileInfo(temp).isDir());
    QVERIFY(QFileInfo(temp + ".lumidex-tempdir").isFile());
    // A second call must give the same folder, not take another one.
    QCOMPARE(GetTempDirectory(), temp);
}

void TestWorkingFolders::tempNamesCountUp()
{
    const QString folder = GetTempDirectory();
    const QString stem = folder + "Vx" + QString::number(getpid());
    const QString first = MakeTempFilePath();
    QVERIFY2(first.startsWith(stem) && first.endsWith(".tmp"), qPrintable(first));
    // The number sits between stem and ".tmp": with pid 4321 and a name ending in "Vx43217.tmp",
    // cutting the stem leaves "7.tmp" and chopping four characters leaves 7.
    const int n = first.mid(stem.size()).chopped(4).toInt();
    // Ten steps are sure to cross a multiple of ten, so a change in the number of digits is
    // covered too: from 3 the names run 4 to 13, without padding.
    for (int k = 1; k <= 10; ++k) {
        const QString path = MakeTempFilePath();
        QCOMPARE(path, stem + QString::number(n + k) + ".tmp");
        // The file already exists when its name is returned, which keeps the name reserved.
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(QFileInfo(path).size(), 0);
    }
}

void TestWorkingFolders::tempNameTakenIsSkipped()
{
    const QString stem = GetTempDirectory() + "Vx" + QString::number(getpid());
    const QString first = MakeTempFilePath();
    const int n = first.mid(stem.size()).chopped(4).toInt();
    const QString taken = stem + QString::number(n + 1) + ".tmp";
    // Occupies the very next number, so the following call has to pass over n + 1 and return n + 2
    // without emptying the file in its way.
    QVERIFY(touch(taken, "someone's data"));
    QCOMPARE(MakeTempFilePath(), stem + QString::number(n + 2) + ".tmp");
    QFile f(taken);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("someone's data"));
}

void TestWorkingFolders::tempNamesUniqueAcrossThreads()
{
    std::mutex mutex;
    std::set<QString> names;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                // The name is made before the lock is taken, so that the calls can really overlap;
                // the mutex guards only the set.
                const QString path = MakeTempFilePath();
                std::lock_guard<std::mutex> lock(mutex);
                names.insert(path);
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    // 8 threads with 100 names each make 800. The set drops duplicates, so a name given out twice
    // would lower the count.
    QCOMPARE(int(names.size()), 800);
    for (const QString &path : names)
        QVERIFY(QFileInfo(path).isFile());
}

void TestWorkingFolders::clearDirectoryRemovesOnlyFilesAndEmptyFolders()
{
    const QString dir = m_work + "/clear/";
    QVERIFY(QDir().mkpath(dir + "empty"));
    QVERIFY(QDir().mkpath(dir + "full/inner"));
    QVERIFY(touch(dir + "a.tmp"));
    QVERIFY(touch(dir + "b.tmp"));
    QVERIFY(touch(dir + "full/c.tmp"));
    // Only the top level is cleared: "full" stays because it has content, and so does the empty
    // "inner" within it.
    clearDirectory(dir);
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"full"});
    // The parentheses keep the macro from splitting the list at its comma.
    QCOMPARE(QDir(dir + "full").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{"c.tmp", "inner"}));
}

void TestWorkingFolders::liveFolderStaysDeadFolderGoes()
{
    const QString root = m_work + "/Temp/";
    const QString mine = GetTempDirectory();

    // A second instance of the program on the same working directory.
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), TestSuites::ChildArguments({kHoldArgument}));
    QVERIFY(other.waitForStarted());
    // The child prints only after it has its folder, so the arrival of output means that the
    // folder exists.
    QVERIFY(other.waitForReadyRead(20000));
    const QString theirs = QString::fromLocal8Bit(other.readLine()).trimmed();
    QVERIFY2(theirs.startsWith(root + "LUMIDEX-") && theirs != mine, qPrintable(theirs));
    QVERIFY(touch(theirs + "Vx1.tmp", "in use"));

    // The result is the number of folders removed. Both instances are alive here, so it must be 0.
    QCOMPARE(removeStaleTempFolders(), 0);
    QVERIFY(QFileInfo(theirs + "Vx1.tmp").isFile());
    QVERIFY(QFileInfo(mine).isDir());

    // Killed: no chance to tidy up; the kernel drops its lock.
    other.kill();
    // Waiting for the end matters: until the killed process is gone, its lock may still be held
    // and the folder would count as live.
    QVERIFY(other.waitForFinished());
    QVERIFY(QFileInfo(theirs).isDir());
    QCOMPARE(removeStaleTempFolders(root), 1);
    QVERIFY(!QFileInfo::exists(theirs));
    QVERIFY(QFileInfo(mine).isDir());

    // An instance that ends normally removes its own folder.
    QProcess polite;
    polite.start(QCoreApplication::applicationFilePath(), TestSuites::ChildArguments({kHoldArgument}));
    QVERIFY(polite.waitForReadyRead(20000));
    const QString politeFolder = QString::fromLocal8Bit(polite.readLine()).trimmed();
    QVERIFY(QFileInfo(politeFolder).isDir());
    // Closing the pipe gives the child end of file, which ends its loop and lets it exit with 0.
    polite.closeWriteChannel();
    QVERIFY(polite.waitForFinished());
    QCOMPARE(polite.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(politeFolder));
}

void TestWorkingFolders::foreignFoldersStay()
{
    // A "Temp" the user had before: its files and folders are not ours.
    const QString root = m_work + "/Temp/";
    QVERIFY(QDir().mkpath(root + "project"));
    QVERIFY(touch(root + "project/notes.txt", "keep"));
    QVERIFY(touch(root + "loose.dat"));
    // Each decoy lacks one sign of ownership: this one has the right kind of name but no marker
    // file, while the next two have a marker with wrong or empty content.
    QVERIFY(QDir().mkpath(root + "LUMIDEX-1-deadbeef"));
    QVERIFY(QDir().mkpath(root + "fake"));
    QVERIFY(touch(root + "fake/.lumidex-tempdir", "something else"));
    QVERIFY(QDir().mkpath(root + "empty-marker"));
    QVERIFY(touch(root + "empty-marker/.lumidex-tempdir"));

    QCOMPARE(removeStaleTempFolders(), 0);
    for (const char *name : {"project/notes.txt", "loose.dat", "LUMIDEX-1-deadbeef", "fake/.lumidex-tempdir",
                             "empty-marker/.lumidex-tempdir"})
        QVERIFY2(QFileInfo::exists(root + name), name);
}

void TestWorkingFolders::workingDirectoryChangeKeepsOldFolderUntilRelease()
{
    const QString oldTemp = GetTempDirectory();
    const QString oldFile = MakeTempFilePath();
    const QString other = m_home->path() + "/Other";
    QVERIFY(QDir().mkpath(other));
    setWorkingDirectory(other);
    const QString newTemp = GetTempDirectory();
    QVERIFY(newTemp.startsWith(other + "/Temp/LUMIDEX-"));
    // Files of the old folder may still be open in a record store.
    QVERIFY(QFileInfo(oldFile).isFile());
    // The process still holds the old folder after the switch, so the clean-up must treat it as
    // live.
    QCOMPARE(removeStaleTempFolders(m_work + "/Temp"), 0);
    QVERIFY(QFileInfo(oldFile).isFile());

    // Gives up both the old and the new folder, but leaves the "Temp" folder above them in place.
    releaseTempDirectories();
    QVERIFY(!QFileInfo::exists(oldTemp));
    QVERIFY(!QFileInfo::exists(newTemp));
    QVERIFY(QFileInfo(other + "/Temp").isDir());
    // A later use takes a fresh folder.
    QVERIFY(QFileInfo(GetTempDirectory()).isDir());
}

static int RunSuite(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The check comes before qExec, which would reject the unknown option.
    if (argc > 1 && qstrcmp(argv[1], kHoldArgument) == 0)
        return holdTempFolder();
    TestWorkingFolders test;
    return QTest::qExec(&test, argc, argv);
}

LUMIDEX_TEST_ENTRY(TestWorkingFolders, RunSuite)
// The logic-analyzer page made from a protocol-analyzer page file goes into
// the temporary folder under the file's base name.
void TestWorkingFolders::convertedPageNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("converted");
    QTest::newRow("slashes") << "/home/u/data/run1.VKW" << "/t/run1(LA).VKW";
    QTest::newRow("backslashes") << "C:\\data\\run1.VKW" << "/t/run1(LA).VKW";
    QTest::newRow("no folder") << "untitled2.VKW" << "/t/untitled2(LA).VKW";
    // Only the last extension is split off, so "run1.old" stays whole; a name without one still
    // gets ".VKW".
    QTest::newRow("two dots") << "/d/run1.old.VKW" << "/t/run1.old(LA).VKW";
    QTest::newRow("no extension") << "/d/run1" << "/t/run1(LA).VKW";
}

void TestWorkingFolders::convertedPageNames()
{
    QFETCH(QString, path);
    QFETCH(QString, converted);
    // The test creates none of these paths, so the result has to come from the text alone.
    QCOMPARE(convertedLaPagePath(path, QStringLiteral("/t/")), converted);
}

#include "TestWorkingFolders.moc"
