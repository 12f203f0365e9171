/*
 * Checks that an ExclusiveFileLock shuts out other lock objects, both within one process and
 * between processes. For the second kind the program starts itself again: startChild launches the
 * same executable, RunSuite recognises the child arguments and hands over to runChild, and the
 * child prints one line once its state is settled. The parent reads that line before it asserts
 * anything, so the child tests wait on output and not on sleeps. init gives each test function and
 * data row its own path inside one shared temporary directory, so a file left by one case cannot
 * affect the next.
 */
#include "TestSuites.h"

#include "platform/ExclusiveFileLock.h"

#include <QtTest>

#include <cstdio>

using namespace platform;

namespace {

// Child modes of this program: "--hold-lock <path>" takes the lock, reports
// "locked" and holds it until its stdin closes; "--wait" only waits.
int runChild(int argc, char **argv)
{
    // Declared outside the branch so that a lock taken below lasts through the read loop; inside
    // it, the lock would be released before the parent had tested anything.
    ExclusiveFileLock lock;
    if (qstrcmp(argv[1], "--hold-lock") == 0 && argc == 3) {
        if (!lock.tryLock(QString::fromLocal8Bit(argv[2]))) {
            std::printf("failed\n");
            std::fflush(stdout);
            return 1;
        }
        std::printf("locked\n");
    } else {
        std::printf("waiting\n");
    }
    // stdout is a pipe here and so fully buffered. Without the flush the line would stay in the
    // child while it blocks on stdin, and the parent would run into its timeout.
    std::fflush(stdout);
    // End of file comes when the parent closes its end or dies, so a child does not outlive an
    // aborted test run.
    while (std::getchar() != EOF) {
    }
    return 0;
}

} // namespace

class TestExclusiveFileLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void createsFileAndConflictsInProcess();
    void unlockAndDestructionRelease();
    void unopenablePathFails();
    void heldByChildUntilItDies();
    void startedProgramDoesNotInheritLock();
    void sharingChoosesTheFileMode_data();
    void sharingChoosesTheFileMode();
    void anyUserLocksAReadOnlyFile();

private:
    bool startChild(QProcess &child, const QStringList &arguments, const QByteArray &expected);

    QTemporaryDir m_dir;
    QString m_path;
};

void TestExclusiveFileLock::init()
{
    QVERIFY(m_dir.isValid());
    // The data tag is null for a test without rows, which gives
    // "createsFileAndConflictsInProcess-.lock"; the row "any user" gives
    // "sharingChoosesTheFileMode-any_user.lock".
    m_path = m_dir.filePath(QStringLiteral("%1-%2.lock")
                                .arg(QTest::currentTestFunction(), QString(QTest::currentDataTag()).replace(' ', '_')));
}

bool TestExclusiveFileLock::startChild(QProcess &child, const QStringList &arguments,
                                       const QByteArray &expected)
{
    child.start(QCoreApplication::applicationFilePath(), TestSuites::ChildArguments(arguments));
    if (!child.waitForStarted())
        return false;
    // One read may deliver only part of a line, hence the loop. The 30 seconds apply to each wait,
    // and a child that exits without a full line ends the loop with false.
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(30000))
            return false;
    }
    return child.readLine().trimmed() == expected;
}

void TestExclusiveFileLock::createsFileAndConflictsInProcess()
{
    QVERIFY(!QFile::exists(m_path));
    ExclusiveFileLock first;
    QVERIFY2(first.tryLock(m_path), qPrintable(first.errorString()));
    QVERIFY(first.isLocked());
    QCOMPARE(first.path(), m_path);
    QVERIFY(QFile::exists(m_path));

    ExclusiveFileLock second;
    // Must fail although both objects belong to one process. A lock owned by the process as a
    // whole, like a classic fcntl record lock, would let the second one through.
    QVERIFY(!second.tryLock(m_path));
    QVERIFY(!second.isLocked());
    QVERIFY(second.errorString().contains(QLatin1String("held")));
}

void TestExclusiveFileLock::unlockAndDestructionRelease()
{
    ExclusiveFileLock other;
    {
        ExclusiveFileLock scoped;
        QVERIFY(scoped.tryLock(m_path));
        QVERIFY(!other.tryLock(m_path));
    }
    // The same object was refused a moment ago, so this also shows that a failed attempt leaves it
    // usable.
    QVERIFY(other.tryLock(m_path));
    other.unlock();
    QVERIFY(!other.isLocked());

    ExclusiveFileLock again;
    QVERIFY(again.tryLock(m_path));
    // Taking another file gives up the first.
    QVERIFY(again.tryLock(m_path + QStringLiteral(".other")));
    QVERIFY(other.tryLock(m_path));
}

void TestExclusiveFileLock::unopenablePathFails()
{
    ExclusiveFileLock lock;
    QVERIFY(!lock.tryLock(m_dir.filePath(QStringLiteral("missing/folder/x.lock"))));
    QVERIFY(!lock.isLocked());
    QVERIFY(!lock.errorString().isEmpty());
    QVERIFY(!lock.tryLock(QString()));
    // A directory exists but cannot be opened for writing as a lock file.
    QVERIFY(!lock.tryLock(m_dir.path()));
}

void TestExclusiveFileLock::heldByChildUntilItDies()
{
    QProcess child;
    QVERIFY(startChild(child, {QStringLiteral("--hold-lock"), m_path}, "locked"));

    ExclusiveFileLock lock;
    QVERIFY(!lock.tryLock(m_path));

    // kill sends SIGKILL, so no destructor runs in the child; the system itself has to drop the
    // lock when the process ends.
    child.kill();
    QVERIFY(child.waitForFinished());
    QVERIFY2(lock.tryLock(m_path), qPrintable(lock.errorString()));

    // And while we hold it, the child cannot take it.
    QProcess second;
    QVERIFY(startChild(second, {QStringLiteral("--hold-lock"), m_path}, "failed"));
    QVERIFY(second.waitForFinished());
    QCOMPARE(second.exitCode(), 1);
}

void TestExclusiveFileLock::startedProgramDoesNotInheritLock()
{
    ExclusiveFileLock lock;
    QVERIFY(lock.tryLock(m_path));
    QProcess child;
    QVERIFY(startChild(child, {QStringLiteral("--wait")}, "waiting"));
    lock.unlock();

    ExclusiveFileLock other;
    // The lock was held when the child started, so an inherited descriptor could keep it alive
    // after unlock. The result is only stored here, because a failing QVERIFY would return while
    // the child is still running.
    const bool taken = other.tryLock(m_path);
    child.closeWriteChannel();
    QVERIFY(child.waitForFinished());
    QVERIFY2(taken, qPrintable(other.errorString()));
}

void TestExclusiveFileLock::sharingChoosesTheFileMode_data()
{
    QTest::addColumn<bool>("anyUser");
    QTest::addColumn<int>("permissions");
    QTest::newRow("owner only") << false << int(QFile::ReadOwner | QFile::WriteOwner);
    QTest::newRow("any user") << true
                              << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                     QFile::ReadOther);
}

void TestExclusiveFileLock::sharingChoosesTheFileMode()
{
    QFETCH(bool, anyUser);
    QFETCH(int, permissions);
    ExclusiveFileLock lock;
    QVERIFY(lock.tryLock(m_path, anyUser ? ExclusiveFileLock::Sharing::AnyUser
                                         : ExclusiveFileLock::Sharing::OwnerOnly));
    // QFile::permissions also reports what the current user may do, in separate flags. The mask
    // keeps the nine owner, group and other bits, so the rows compare as 0600 and 0644.
    const QFile::Permissions mask = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(int(QFile::permissions(m_path) & mask), permissions);
}

// A lock file left by another user can be opened for reading only; the lock
// must still be taken through it. (Root may write anyway, so the case is only
// real for other users.)
void TestExclusiveFileLock::anyUserLocksAReadOnlyFile()
{
    {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ExclusiveFileLock lock;
    QVERIFY2(lock.tryLock(m_path, ExclusiveFileLock::Sharing::AnyUser), qPrintable(lock.errorString()));
    ExclusiveFileLock other;
    QVERIFY(!other.tryLock(m_path, ExclusiveFileLock::Sharing::AnyUser));
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

static int RunSuite(int argc, char **argv)
{
    // Decided before QTest sees the arguments, since it would reject these options as unknown.
    if (argc >= 2 && (qstrcmp(argv[1], "--hold-lock") == 0 || qstrcmp(argv[1], "--wait") == 0))
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestExclusiveFileLock test;
    return QTest::qExec(&test, argc, argv);
}

LUMIDEX_TEST_ENTRY(TestExclusiveFileLock, RunSuite)
#include "TestExclusiveFileLock.moc"
