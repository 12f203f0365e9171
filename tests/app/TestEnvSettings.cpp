/*
 * Runs the environment settings against a real settings file in a test home. A typical case writes
 * the file, calls ReloadEnvSettings and compares what GetEnvSetting or GetWorkingDirectory
 * returns. The home is created once, and init runs before each test function and each data row to
 * remove the settings folder, the documents override and the warning count. The loaded values are
 * not reset there, so a case that depends on file content has to reload after writing it.
 */
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "app/core/WorkingFolders.h"
#include "app/core/cSysEnv.h"

#include "TestHome.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

class TestEnvSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void tableRows();
    void missingFileGivesDefaults();
    void storedValues_data();
    void storedValues();
    void itemsOutOfRange_data();
    void itemsOutOfRange();
    void cachedUntilReload();
    void unopenableFileGivesNoValue();
    void noDocumentsFolder();
    void concurrentReaders();
    void vanishedWorkingFolderReportedOnce();

private:
    void writeSettings(const QByteArray &content);
    // No separator is added, so settingsFolder() has to end with one.
    QString settingsPath() const { return m_home->settingsFolder() + "EnvSettings.vxr"; }

    // Created in initTestCase and kept for the whole run; init dereferences it before each test.
    QScopedPointer<TestHome> m_home;
};

namespace {
// The handler receives two strings and no context, so the count lives outside the test object.
// init sets it back to zero.
int g_warnings = 0;
void countWarning(const QString &, const QString &)
{
    ++g_warnings;
}
} // namespace

void TestEnvSettings::initTestCase()
{
    m_home.reset(new TestHome);
    // When a check fails in initTestCase, Qt Test skips the test functions, so none runs without a
    // usable home.
    QVERIFY(m_home->isValid());
    setFolderWarningHandler(countWarning);
}

void TestEnvSettings::init()
{
    // Removes the whole folder rather than just the file, which also clears a directory left at
    // the settings path when unopenableFileGivesNoValue stops early.
    QDir(m_home->settingsFolder()).removeRecursively();
    setDocumentsLocationOverride(nullptr);
    g_warnings = 0;
}

// A failed QVERIFY here returns from this helper only; the calling test goes on and then fails on
// its own comparisons. WriteOnly truncates, so a second call replaces the content, and the data
// reaches the disk when f closes at the end of the scope.
void TestEnvSettings::writeSettings(const QByteArray &content)
{
    QVERIFY(QDir().mkpath(m_home->settingsFolder()));
    QFile f(settingsPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

void TestEnvSettings::tableRows()
{
    const QVector<EnvSettingRow> &table = EnvSettingTable();
    // Items are used as indexes into the table, so it needs exactly one row per item.
    QCOMPARE(table.size(), int(EnvSettingCount));
    QSet<QString> labels;
    for (const EnvSettingRow &row : table) {
        QVERIFY(row.label.size() <= 63);
        // The file stores an entry as "[label]", then the value and a semicolon, so a bracket
        // inside a label would break the entry apart.
        QVERIFY(!row.label.contains('[') && !row.label.contains(']'));
        labels.insert(row.label);
        // Holds in both directions: a choice row must list choices, and a row of another kind must
        // not.
        QCOMPARE(row.kind == EnvKindChoice, !row.choices.isEmpty());
    }
    // The set drops duplicates, so equal sizes prove that the labels are unique. Two rows with one
    // label would share a stored value.
    QCOMPARE(labels.size(), table.size());
    QCOMPARE(table.at(EnvWorkingDirectory).label, QString("Working Directory"));
    QCOMPARE(table.at(EnvAutoReconnectDevice).label, QString("Auto-reconnect device"));
}

void TestEnvSettings::missingFileGivesDefaults()
{
    ReloadEnvSettings();
    // The reload creates the missing file but leaves it empty: defaults are supplied on reading
    // and not written out.
    QVERIFY(QFileInfo::exists(settingsPath()));
    QCOMPARE(QFileInfo(settingsPath()).size(), 0);

    // The position in this list is the item number, so a new or moved item needs its default at
    // the same place here.
    const QList<QVariant> expected = {45, m_home->settingsFolder(), 0, 1, 0, 0, 1, -1, 1, 1};
    for (int item = 0; item < EnvSettingCount; ++item)
        QCOMPARE(GetEnvSetting(item), expected.at(item));
    QCOMPARE(DefaultWorkingDirectory(), m_home->settingsFolder());
    QCOMPARE(GetWorkingDirectory(), m_home->settingsFolder());
}

// The stored and expected texts may hold @HOME@ and @SETTINGS@, which storedValues replaces with
// the folders of the running test.
void TestEnvSettings::storedValues_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<int>("warnings");

    // The height is limited to 25..500: 600 reads as 500, 10 as 25, and text that is no number
    // also ends at 25.
    QTest::newRow("label height above range")
        << int(EnvDefaultLabelHeight) << QByteArray("600") << QVariant(500) << 0;
    QTest::newRow("label height below range")
        << int(EnvDefaultLabelHeight) << QByteArray("10") << QVariant(25) << 0;
    QTest::newRow("label height in range")
        << int(EnvDefaultLabelHeight) << QByteArray("100") << QVariant(100) << 0;
    QTest::newRow("label height not a number")
        << int(EnvDefaultLabelHeight) << QByteArray("tall") << QVariant(25) << 0;
    QTest::newRow("pulse width below range")
        << int(EnvTriggerOutPulseWidth) << QByteArray("-5") << QVariant(-1) << 0;
    // Choice items have no range applied, so 7 comes back as 7.
    QTest::newRow("choice not clamped") << int(EnvWaveformDisplayType) << QByteArray("7") << QVariant(7) << 0;
    QTest::newRow("check box off") << int(EnvAutoReconnectDevice) << QByteArray("0") << QVariant(0) << 0;
    QTest::newRow("existing folder") << int(EnvWorkingDirectory) << QByteArray("@HOME@") << QVariant("@HOME@")
                                     << 0;
    // Only the last folder is missing here; the item falls back to the settings folder and one
    // warning is counted.
    QTest::newRow("missing folder gives default")
        << int(EnvWorkingDirectory) << QByteArray("@HOME@/gone") << QVariant("@SETTINGS@") << 1;
}

void TestEnvSettings::storedValues()
{
    QFETCH(int, item);
    QFETCH(QByteArray, stored);
    QFETCH(QVariant, expected);

    // Takes its argument by value because replace() changes the string in place.
    auto expand = [this](QString s) {
        return s.replace("@HOME@", m_home->path()).replace("@SETTINGS@", m_home->settingsFolder());
    };
    const QString text = expand(QString::fromUtf8(stored));
    writeSettings(cSysEnv::FormatEntry(EnvSettingTable().at(item).label, text.toUtf8()));
    ReloadEnvSettings();
    // Only text can hold placeholders. Passing a number through expand would turn the expected
    // variant into a string.
    if (expected.type() == QVariant::String)
        expected = expand(expected.toString());
    QCOMPARE(GetEnvSetting(item), expected);
    // A folder that has gone is reported once, by the reload.
    QFETCH(int, warnings);
    QCOMPARE(g_warnings, warnings);
    // The file keeps what the user stored.
    QString back;
    // Reads the file through a separate cSysEnv, past the loaded values. This shows that a
    // corrected value is not written back: for the first row GetEnvSetting gives 500 while the
    // file still says 600.
    cSysEnv env;
    QCOMPARE(env.OpenFile(settingsPath()), 0);
    QCOMPARE(env.ReadString(EnvSettingTable().at(item).label, back, ""), 0);
    QCOMPARE(back, text);
}

void TestEnvSettings::itemsOutOfRange_data()
{
    QTest::addColumn<int>("item");
    QTest::newRow("-1") << -1;
    // With ten items, 0 to 9, this is the first number past the end; adding an item makes it valid
    // and this row has to move.
    QTest::newRow("10") << 10;
    QTest::newRow("huge") << (1 << 30);
}

void TestEnvSettings::itemsOutOfRange()
{
    QFETCH(int, item);
    const QVariant v = GetEnvSetting(item);
    // An item number outside the table gives a real false value, unlike the invalid variant that
    // an unopenable file gives.
    QCOMPARE(v.type(), QVariant::Bool);
    QCOMPARE(v.toBool(), false);
    QCOMPARE(v.toInt(), 0);
}

void TestEnvSettings::cachedUntilReload()
{
    writeSettings("[Default Label Height]\r\n100;\r\n");
    ReloadEnvSettings();
    QCOMPARE(GetEnvSetting(EnvDefaultLabelHeight).toInt(), 100);
    writeSettings("[Default Label Height]\r\n200;\r\n");
    // The file already says 200, but reads are served from the values loaded earlier until the
    // next reload.
    QCOMPARE(GetEnvSetting(EnvDefaultLabelHeight).toInt(), 100);
    ReloadEnvSettings();
    QCOMPARE(GetEnvSetting(EnvDefaultLabelHeight).toInt(), 200);
}

void TestEnvSettings::unopenableFileGivesNoValue()
{
    // A folder where the settings file should be: it cannot be opened or
    // created, so no item has a value; the working directory still does.
    QVERIFY(QDir().mkpath(settingsPath()));
    ReloadEnvSettings();
    QVERIFY(!GetEnvSetting(EnvLoadLastEnvironment).isValid());
    QCOMPARE(GetEnvSetting(EnvLoadLastEnvironment).toInt(), 0);
    QCOMPARE(GetWorkingDirectory(), m_home->settingsFolder());
    // rmdir removes only an empty directory, so this also shows that nothing was created inside
    // it.
    QVERIFY(QDir().rmdir(settingsPath()));
}

void TestEnvSettings::noDocumentsFolder()
{
    // No documents location, and a home under which nothing can be created.
    const QString blocker = m_home->path() + "/file";
    {
        // An ordinary file in the middle of a path makes creating folders below it fail. The inner
        // scope closes it before use.
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // HOME belongs to the whole process, so it is kept and put back at the end.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", (blocker + "/home").toLocal8Bit());
    const QString none;
    // A pointer to an empty string means that there is no documents location; nullptr means that
    // there is no override.
    setDocumentsLocationOverride(&none);

    QCOMPARE(documentFolder(), QString());
    QCOMPARE(g_warnings, 1);
    QCOMPARE(EnvSettingsPath(), QString());
    ReloadEnvSettings();
    const QVariant v = GetEnvSetting(EnvLoadLastEnvironment);
    QCOMPARE(v.type(), QVariant::Bool);
    QCOMPARE(v.toBool(), false);

    const QString work = GetWorkingDirectory();
    // The item lookup yields false here, whose text form is "false"; it must not end up as a
    // folder name. A folder below the temporary path is used instead.
    QVERIFY(!work.contains("false"));
    QVERIFY(work.startsWith(QDir::tempPath() + "/"));
    QVERIFY(work.endsWith("/"));
    QVERIFY(QFileInfo(work).isDir());

    setDocumentsLocationOverride(nullptr);
    qputenv("HOME", oldHome);
    // Reload only after the override and HOME are restored, or the state without a folder would
    // stay loaded for later tests.
    ReloadEnvSettings();
}

void TestEnvSettings::concurrentReaders()
{
    writeSettings("[Default Label Height]\r\n77;\r\n[Auto-reconnect device]\r\n0;\r\n");
    ReloadEnvSettings();
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 200; ++i) {
                // One of the eight threads reloads on each tenth pass, 20 times in all, while the
                // others read. The file does not change, so a value other than 77 or 0 would come
                // from a half-finished reload.
                if (t == 0 && i % 10 == 0)
                    ReloadEnvSettings();
                const QVariant h = GetEnvSetting(EnvDefaultLabelHeight);
                const QVariant r = GetEnvSetting(EnvAutoReconnectDevice);
                if (h.toInt() != 77 || r.toInt() != 0)
                    ++wrong;
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    // Checked after the joins and on the test's own thread: a failing QCOMPARE returns from the
    // function, which must not happen while threads still use the local counter.
    QCOMPARE(wrong.load(), 0);
}

void TestEnvSettings::vanishedWorkingFolderReportedOnce()
{
    const QString chosen = m_home->path() + "/stick/work";
    QVERIFY(QDir().mkpath(chosen));
    writeSettings(cSysEnv::FormatEntry(EnvSettingTable().at(EnvWorkingDirectory).label, chosen.toUtf8()));
    ReloadEnvSettings();
    // The folder still existed during the reload, so the warning counted below comes from
    // GetWorkingDirectory.
    QCOMPARE(g_warnings, 0);
    QVERIFY(QDir(m_home->path() + "/stick").removeRecursively());
    // The folder and its parent are gone: the same path comes back, the
    // problem is told once, and nothing is created elsewhere.
    QCOMPARE(GetWorkingDirectory(), chosen + "/");
    QCOMPARE(GetWorkingDirectory(), chosen + "/");
    QCOMPARE(g_warnings, 1);
    QVERIFY(!QFileInfo::exists(chosen));
}

LUMIDEX_TEST_GUILESS_MAIN(TestEnvSettings)
#include "TestEnvSettings.moc"
