/*
 * Checks which outcome InstanceGuard reports when its lock files in a temporary folder are free,
 * held by another guard or held in the SDK's place. Most cases use several guards in one process.
 * The crash case starts this same program again as a child that holds the lock until it is killed.
 * RunSuite separates the two roles before Qt Test sees the arguments.
 */
#include "TestSuites.h"

#include "app/core/InstanceGuard.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using Outcome = InstanceGuard::Outcome;
Q_DECLARE_METATYPE(InstanceGuard::Outcome)

namespace {

// Child mode "--hold <folder> <key>": takes the guard, prints the outcome
// and holds it until killed.
int runChild(char **argv)
{
    // The command line has the folder before the key, but the constructor takes the key first.
    InstanceGuard guard(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[2]));
    std::printf("%d\n", int(guard.Acquire()));
    // Output to a pipe is buffered, so without the flush the parent would wait in vain for the
    // outcome.
    std::fflush(stdout);
    // Blocks on standard input, so the child also ends when its input is closed and does not
    // linger after the parent.
    while (std::getchar() != EOF) {
    }
    return 0;
}

} // namespace

class TestInstanceGuard : public QObject
{
    Q_OBJECT

private slots:
    void instanceKey_data();
    void instanceKey();
    void firstAndSecondInstance();
    void sdkProcessHoldsTheMarker();
    void crashedFirstInstanceLeavesNothingBehind();
    void markersLieInTheGivenFolder();

private:
    // Shared by the tests. The keys keep the instance markers apart, but the SDK marker has one
    // name for all keys, so a guard must let go of it when destroyed or the next test would find
    // it taken.
    QTemporaryDir m_dir;
};

// The key becomes a file name. Letters, digits, blanks, dots, hyphens and underscores stay, and
// the other characters in these rows are removed.
void TestInstanceGuard::instanceKey_data()
{
    QTest::addColumn<QString>("organization");
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("key");

    QTest::newRow("program name") << ""
                                  << "LUMIDEX"
                                  << "LUMIDEX";
    QTest::newRow("parentheses removed") << ""
                                         << "LUMIDEX (x64)"
                                         << "LUMIDEX x64";
    // The organisation is put directly in front, without a separator.
    QTest::newRow("organisation first") << "Org"
                                        << "my-app.v2_b"
                                        << "Orgmy-app.v2_b";
    QTest::newRow("separators removed") << ""
                                        << "a/b\\c:d*e"
                                        << "abcde";
    QTest::newRow("letters of any script kept") << ""
                                                << QString::fromUtf8("Me\xc3\x9f"
                                                                     "gr\xc3\xa4t")
                                                << QString::fromUtf8("Me\xc3\x9f"
                                                                     "gr\xc3\xa4t");
}

void TestInstanceGuard::instanceKey()
{
    QFETCH(QString, organization);
    QFETCH(QString, application);
    QFETCH(QString, key);
    QCOMPARE(InstanceGuard::MakeInstanceKey(organization, application), key);
}

void TestInstanceGuard::firstAndSecondInstance()
{
    InstanceGuard first("Key1", m_dir.path());
    QCOMPARE(first.Acquire(), Outcome::FirstInstance);
    QVERIFY(first.HoldsInstance());
    QVERIFY(first.HoldsSdkMarker());

    // Both guards are in one process, so the lock must also exclude a second holder there and not
    // only in other processes.
    InstanceGuard second("Key1", m_dir.path());
    QCOMPARE(second.Acquire(), Outcome::SecondInstance);
    QVERIFY(!second.HoldsInstance());
    QVERIFY(!second.HoldsSdkMarker());

    // The guard object still exists here; Release alone has to free the key for the third one.
    first.Release();
    InstanceGuard third("Key1", m_dir.path());
    QCOMPARE(third.Acquire(), Outcome::FirstInstance);
}

void TestInstanceGuard::sdkProcessHoldsTheMarker()
{
    platform::ExclusiveFileLock sdk;
    InstanceGuard guard("Key2", m_dir.path());
    // Plays the part of the SDK by locking its marker. The path is available before Acquire is
    // called.
    QVERIFY(sdk.tryLock(guard.SdkMarkerPath()));
    QCOMPARE(guard.Acquire(), Outcome::SdkProcess);
    // A process in demo mode holds neither marker, so it is never taken for
    // the SDK itself by the next start.
    QVERIFY(!guard.HoldsInstance());
    QVERIFY(!guard.HoldsSdkMarker());
    InstanceGuard next("Key2", m_dir.path());
    QCOMPARE(next.Acquire(), Outcome::SdkProcess);
    sdk.unlock();
    next.Release();
    QCOMPARE(next.Acquire(), Outcome::FirstInstance);
}

void TestInstanceGuard::crashedFirstInstanceLeavesNothingBehind()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), TestSuites::ChildArguments({"--hold", m_dir.path(), "Key3"}));
    QVERIFY(child.waitForStarted());
    // The child prints only after Acquire has returned, so once there is output its lock is known
    // to be in place.
    QVERIFY(child.waitForReadyRead(30000));
    QCOMPARE(child.readLine().trimmed().toInt(), int(Outcome::FirstInstance));

    InstanceGuard guard("Key3", m_dir.path());
    QCOMPARE(guard.Acquire(), Outcome::SecondInstance);
    // Killing skips the child's destructors, so the lock must be one that the operating system
    // drops with the process.
    child.kill();
    // The lock is certain to be gone only after the child has ended, so wait before trying again.
    QVERIFY(child.waitForFinished());
    QVERIFY(QFileInfo::exists(guard.InstanceMarkerPath())); // the files stay, their locks do not
    // A guard that was refused can try again without a Release.
    QCOMPARE(guard.Acquire(), Outcome::FirstInstance);
}

void TestInstanceGuard::markersLieInTheGivenFolder()
{
    InstanceGuard guard("LUMIDEX", "/some/folder");
    QCOMPARE(guard.InstanceMarkerPath(), QString("/some/folder/LUMIDEX.lock"));
    // The key is not part of this name, so guards with different keys in one folder meet at the
    // same SDK marker.
    QCOMPARE(guard.SdkMarkerPath(), QString("/some/folder/ZeltoLASDK_PROC"));
    QCOMPARE(InstanceGuard::DefaultFolder(), QDir::tempPath());
}

static int RunSuite(int argc, char **argv)
{
    // Tested before Qt Test runs, which would reject --hold as an unknown option. The count of 4
    // is the program name, --hold, the folder and the key.
    if (argc == 4 && qstrcmp(argv[1], "--hold") == 0)
        return runChild(argv);
    QCoreApplication app(argc, argv);
    TestInstanceGuard test;
    return QTest::qExec(&test, argc, argv);
}

LUMIDEX_TEST_ENTRY(TestInstanceGuard, RunSuite)
#include "TestInstanceGuard.moc"
