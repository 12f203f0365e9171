/*
 * Runs the start-up on a main window inside the test process, with a simulated device library, and
 * checks the resulting window, pages, splash messages and library calls. init builds a fresh home
 * folder, settings and page creators for each test. A test then writes the files or environment
 * variables it needs, loads the library, creates the window, sets its start fields and calls
 * startStartup; these steps come first because the start-up depends on them. cleanup deletes the
 * window and undoes process-wide settings, also after a test that stopped at a failed check.
 */
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "app/core/LastEnvironmentFile.h"
#include "app/core/SystemEnvStore.h"
#include "app/core/cMemManager.h"
#include "app/core/cStartupThread.h"
#include "app/ui/PAInitDlg.h"
#include "app/ui/VXNMainWindow.h"
#include "app/ui/WorkDirSelDlg.h"
#include "app/ui/vxnStartMenu.h"
#include "decode/core/DecoderPluginCatalogue.h"
#include "decode/core/DecoderPluginScan.h"
#include "device/core/DeviceLib.h"
#include "device/core/cDeviceManager.h"

#include "DeviceBindingFixture.h"
#include "FakePage.h"
#include "FakePageCreators.h"
#include "ModalDriver.h"
#include "StandInControl.h"
#include "TestHome.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The start-up sequence in this process: the worker's wait and the splash
// pauses are shortened, everything else runs as in the program.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void withoutInstrumentOrPages();
    void scansTheDecoderPlugins();
    void listsTheInstruments();
    void deviceLibrarySettingsRefused_data();
    void deviceLibrarySettingsRefused();
    void resumesTheLastEnvironment();
    void crashGuard_data();
    void crashGuard();
    void commandLineFile_data();
    void commandLineFile();
    void storedLanguage_data();
    void storedLanguage();
    void memoryPercentBecomesTheLimit_data();
    void memoryPercentBecomesTheLimit();
    void firstStartAsksForTheWorkingDirectory();

private:
    // A window whose one-time working-directory check is already done.
    static VXNMainWindow *newWindow();
    QString writePageFile(const QString &name, const QByteArray &data);
    void writeSystemEnv(const QByteArray &text);

    QScopedPointer<TestHome> m_home;
    QScopedPointer<FakePageCreators> m_pages;
    StandInControl m_standIn;
    // Kept as a member so that cleanup can delete it when a failed check leaves the test early.
    VXNMainWindow *m_window = nullptr;
};

void TestStartup::initTestCase()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    cStartupThread::SetStartupDelay(0);
    PAInitDlg::SetMessagePause(0);
}

void TestStartup::init()
{
    // Emptied first so that the old home is destroyed before the new one is built; reset(new
    // TestHome) alone would do it the other way round.
    m_home.reset();
    m_home.reset(new TestHome);
    QDir().mkpath(m_home->settingsFolder());
    ReloadEnvSettings();
    DeviceBindingFixture::Restore(m_standIn);
    m_pages.reset(new FakePageCreators);
}

void TestStartup::cleanup()
{
    // The tests set these for the whole process, and a failed check would skip their own unset
    // calls.
    qunsetenv("LUMIDEX_STANDIN_SETTINGS");
    qunsetenv("LUMIDEX_STANDIN_DEVICES");
    delete m_window;
    m_window = nullptr;
    m_pages.reset();
    // The question set by crashGuard refers to that test's local variables, so it must not outlive
    // the test.
    VXNMainWindow::SetBadFileQuestion(nullptr);
    SetDecoderPluginFolder(QString());
}

VXNMainWindow *TestStartup::newWindow()
{
    auto *window = new VXNMainWindow;
    // With the flag left set, the start-up would open the working-directory dialog and wait for an
    // answer.
    window->fFirstStart = false;
    return window;
}

QString TestStartup::writePageFile(const QString &name, const QByteArray &data)
{
    // A separate window, never shown or started, serves to save the page, so the file has the
    // format that the start-up reads. A failed save yields an empty path.
    VXNMainWindow window;
    FakePage page;
    page.data = data;
    const QString path = m_home->path() + "/" + name;
    return window.SavePageFile(&page, path) ? path : QString();
}

void TestStartup::writeSystemEnv(const QByteArray &text)
{
    QFile file(SystemEnvStore::FilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void TestStartup::withoutInstrumentOrPages()
{
    QVERIFY(DeviceLib::Load());
    m_window = newWindow();
    startStartup(m_window);
    QVERIFY(m_window->fStarted);
    QVERIFY(!m_window->fBusy);
    QVERIFY(m_window->isVisible());
    // Without a page the window keeps its normal size and shows the start menu; with a page it is
    // maximized, as the later tests check.
    QVERIFY(!m_window->isMaximized());
    QVERIFY(m_window->StartMenu()->isVisible());
    QCOMPARE(m_window->PageCount(), 0);
    QCOMPARE(m_window->windowTitle(), QString("PCBased LUMIDEX"));
    PAInitDlg *splash = m_window->Splash();
    QVERIFY(splash && !splash->isVisible());
    QCOMPARE(splash->windowTitle(), QString("LUMIDEX Startup"));
    // This one line is the whole history, as there is neither a file to load nor an instrument to
    // list.
    QCOMPARE(splash->MessageHistory(), QStringList{"Load System Environment..."});
    QVERIFY(m_standIn.log({"paEnableDL_FW"}).contains("paEnableDL_FW(1)"));
}

// The start-up fills the plug-in lists and their cache before any page
// exists, from the program's plug-in folder (here a copy of the build's).
void TestStartup::scansTheDecoderPlugins()
{
    QTemporaryDir plugins;
    QVERIFY(plugins.isValid());
    const QString spmi = plugins.path() + "/VxMipiSpmi.so";
    QVERIFY(QFile::copy(DefaultPluginFolder() + "VxMipiSpmi.so", spmi));
    SetDecoderPluginFolder(plugins.path());
    // Clears what an earlier start-up in this process found, so the list checked below comes from
    // this scan.
    SetDecoderPlugins({});
    QVERIFY(DeviceLib::Load());
    m_window = newWindow();
    startStartup(m_window);
    QCOMPARE(m_window->PageCount(), 0);
    const QList<DecoderPluginEntry> found = DecoderPlugins();
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].name, QString("MIPI SPMI"));
    QCOMPARE(found[0].path, spmi);
    QVERIFY(QFileInfo::exists(m_home->settingsFolder() + "DecodeEnv.vxr"));
}

void TestStartup::listsTheInstruments()
{
    QVERIFY(
        m_standIn.configure("[device]\nmodel = 320\nserial = SN-A\n[device]\nmodel = 321\nserial = SN-B\n"));
    QVERIFY(DeviceLib::Load());
    // Queries the same two instruments to get their model names, so the expected text needs no
    // fixed names. Records count from 0 and the messages from 1: Record(0) is Device#1.
    cDeviceManager reference;
    QCOMPARE(reference.queryDevices(), 2);
    m_window = newWindow();
    startStartup(m_window);
    const QStringList expected{QStringLiteral("Device#1 %1-SN-A").arg(reference.Record(0).ModelNameText()),
                               QStringLiteral("Device#2 %1-SN-B").arg(reference.Record(1).ModelNameText()),
                               "Load System Environment..."};
    QCOMPARE(m_window->Splash()->MessageHistory(), expected);
    QCOMPARE(m_window->DeviceManager()->Count(), 2);
}

// A simulated-instrument settings file with one malformed line (or a
// malformed device list): the start-up says which line and why before the
// splash, then runs with the demo models. A good file says nothing.
void TestStartup::deviceLibrarySettingsRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("devices");
    // A %1 in the reason stands for the path of the settings file, which is not known until the
    // test runs. An empty reason means that no box may appear.
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("realDevices");
    QTest::newRow("a value out of range") << QByteArray("[device]\nmodel = 320\nusb = 7\n") << QByteArray()
                                          << "%1: line 3: bad entry \"usb\"" << 0;
    // Blank lines count: [devices] is the fourth line though it is the third with text.
    QTest::newRow("an unknown section") << QByteArray("[device]\nmodel = 320\n\n[devices]\n") << QByteArray()
                                        << "%1: line 4: unknown section [devices]" << 0;
    QTest::newRow("a line without a value") << QByteArray("# two instruments\n[device]\nserial\n[device]\n")
                                            << QByteArray() << "%1: line 3: expected key = value" << 0;
    // The bad token is in the second line of its section, but the message gives its place in the
    // file, 4.
    QTest::newRow("a traffic line, by its line in the file")
        << QByteArray("[device]\n[traffic]\nseed 1\npa-i2c BUS rate=100000 frames=\"S A0 zz P\"\n") << QByteArray()
        << "%1: line 4: [traffic]: unknown frame token \"zz\" for i2c" << 0;
    // The list comes from the environment variable, so no file is written and the message names
    // the variable.
    QTest::newRow("a device list entry") << QByteArray() << QByteArray("320:SN-1:broken")
                                         << "LUMIDEX_STANDIN_DEVICES: bad device entry \"320:SN-1:broken\"" << 0;
    QTest::newRow("a good file") << QByteArray("[device]\nmodel = 320\n") << QByteArray() << QString() << 1;
}

void TestStartup::deviceLibrarySettingsRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, devices);
    QFETCH(QString, reason);
    QFETCH(int, realDevices);
    const QString path = m_home->path() + "/standin.ini";
    if (!file.isEmpty()) {
        QFile settings(path);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(file);
        settings.close();
        qputenv("LUMIDEX_STANDIN_SETTINGS", QFile::encodeName(path));
    }
    if (!devices.isEmpty())
        qputenv("LUMIDEX_STANDIN_DEVICES", devices);
    // The stand-in as a program started with that environment finds it.
    m_standIn.reset();
    QVERIFY(DeviceLib::Load());

    QString told;
    // Prepared before the start-up, because a modal box would hold startStartup until answered.
    // The text stays empty if no box appears.
    answerNextBox(QStringLiteral("OK"), &told);
    m_window = newWindow();
    startStartup(m_window);
    QVERIFY(m_window->fStarted);
    QVERIFY(m_window->StartMenu()->isVisible());
    if (reason.isEmpty()) {
        QCOMPARE(told, QString());
    } else {
        QVERIFY2(told.contains(QString(reason).replace(QLatin1String("%1"), path)), qPrintable(told));
        QVERIFY2(told.contains("demo models"), qPrintable(told));
    }
    // The start lists the file's instrument, or none; the demo models are
    // offered beside it either way.
    QCOMPARE(m_window->DeviceManager()->Count(), realDevices);
    const int all = DeviceLib::CountDevices();
    QCOMPARE(DeviceLib::RealDeviceCount(), realDevices);
    QVERIFY(DeviceLib::DemoModelCount() > 0);
    QCOMPARE(all, realDevices + DeviceLib::DemoModelCount());
    qunsetenv("LUMIDEX_STANDIN_SETTINGS");
    qunsetenv("LUMIDEX_STANDIN_DEVICES");
}

void TestStartup::resumesTheLastEnvironment()
{
    QVERIFY(DeviceLib::Load());
    const QString one = writePageFile("one.VKW", "1");
    const QString three = writePageFile("three.VKW", "3");
    {
        LastEnvironmentFile last;
        QVERIFY(last.Open());
        // The middle file does not exist; it must be passed over without ending the load.
        QVERIFY(last.WritePages({one, m_home->path() + "/two-is-gone.VKW", three}));
    }
    m_window = newWindow();
    // On its own strStartupFile loads one file, as commandLineFile shows; with fResumeLast set the
    // stored list is loaded.
    m_window->strStartupFile = one;
    m_window->fResumeLast = true;
    startStartup(m_window);
    QCOMPARE(m_window->PageCount(), 2);
    QVERIFY(m_window->isMaximized());
    QVERIFY(!m_window->fResumeLast);
    const QStringList history = m_window->Splash()->MessageHistory();
    QCOMPARE(history.value(0), QString("Load File..."));
    QVERIFY(history.value(1).startsWith("Load file #1 - "));
    // The number counts loaded pages, not list entries: three.VKW is third in the list but #2
    // here.
    QVERIFY(history.value(2).startsWith("Load file #2 - "));
    QVERIFY(history.value(2).endsWith("three.VKW"));
    QCOMPARE(history.size(), 3);
    // The last page opened is the active one.
    auto *page = static_cast<FakePage *>(VXNMainWindow::PageOf(m_window->MdiArea()->activeSubWindow()));
    QVERIFY(page);
    QCOMPARE(page->data, QByteArray("3"));
    QVERIFY(page->fActive);
    LastEnvironmentFile last;
    QVERIFY(last.Open());
    // -1 means that no page is marked as bad, which is the state a load that ran to its end must
    // leave.
    QCOMPARE(last.BadFile(), -1);
    QStringList log = m_standIn.log({"paEnableDL_FW"});
    // Exactly one call with 0 and then one with 1; a missing, extra or swapped call fails the
    // comparison.
    QCOMPARE(log, (QStringList{"paEnableDL_FW(0)", "paEnableDL_FW(1)"}));
}

void TestStartup::crashGuard_data()
{
    QTest::addColumn<bool>("retry");
    QTest::addColumn<int>("pages");
    QTest::newRow("skip the page that crashed") << false << 2;
    QTest::newRow("retry it") << true << 3;
}

void TestStartup::crashGuard()
{
    QFETCH(bool, retry);
    QFETCH(int, pages);
    QVERIFY(DeviceLib::Load());
    const QStringList files{writePageFile("a.VKW", "a"), writePageFile("b.VKW", "b"),
                            writePageFile("c.VKW", "c")};
    {
        LastEnvironmentFile last;
        QVERIFY(last.Open());
        QVERIFY(last.WritePages(files));
        // Pages count from 0, so 1 is b.VKW. The mark makes the next start ask before it loads
        // that page.
        QVERIFY(last.SetBadFile(1)); // the previous run died loading page 1
    }
    QStringList asked;
    // Takes the place of the question to the user and returns the answer: true loads the marked
    // page, false leaves it out.
    VXNMainWindow::SetBadFileQuestion([&](const QString &path) {
        asked << path;
        return retry;
    });
    m_window = newWindow();
    m_window->strStartupFile = files.first();
    m_window->fResumeLast = true;
    startStartup(m_window);
    QCOMPARE(asked, QStringList{files.at(1)});
    QCOMPARE(m_window->PageCount(), pages);
    LastEnvironmentFile last;
    QVERIFY(last.Open());
    // The mark is cleared whichever answer was given, so the question does not come back at the
    // next start.
    QCOMPARE(last.BadFile(), -1);
}

void TestStartup::commandLineFile_data()
{
    QTest::addColumn<bool>("valid");
    QTest::newRow("a page file") << true;
    QTest::newRow("not a page file") << false;
}

void TestStartup::commandLineFile()
{
    QFETCH(bool, valid);
    QVERIFY(DeviceLib::Load());
    QString file = writePageFile("cmd.VKW", "from the command line");
    if (!valid) {
        file = m_home->path() + "/notes.txt";
        QFile notes(file);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("plain text");
    }
    m_window = newWindow();
    m_window->strStartupFile = file;
    // A file that is refused is told as File > Open tells it.
    QString told;
    if (!valid)
        answerNextBox(QStringLiteral("OK"), &told);
    startStartup(m_window);
    QCOMPARE(m_window->PageCount(), valid ? 1 : 0);
    QCOMPARE(m_window->isMaximized(), valid);
    QCOMPARE(m_window->StartMenu()->isVisible(), !valid);
    QCOMPARE(m_window->Splash()->MessageHistory().value(0), QString("Load File..."));
    if (!valid) {
        QCOMPARE(m_window->iLoadError.load(), 2);
        // The box may come after startStartup has returned, so this turns the event loop until it
        // has been answered.
        QTRY_COMPARE(told, QStringLiteral("The file is not validated."));
    }
}

void TestStartup::storedLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("code");
    QTest::newRow("English") << 0 << "SetLang(0)"
                             << "en";
    QTest::newRow("traditional Chinese") << 1 << "SetLang(1)"
                                         << "zh_TW";
    QTest::newRow("simplified Chinese") << 2 << "SetLang(2)"
                                        << "zh_CN";
}

void TestStartup::storedLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, sent);
    QFETCH(QString, code);
    // A section line, then the value closed by a semicolon; for language 2 the file holds
    // "[Language]" and "2;".
    writeSystemEnv(QStringLiteral("[Language]\r\n%1;\r\n").arg(language).toUtf8());
    QVERIFY(DeviceLib::Load());
    // Cleared after loading the library, so the log compared below holds the calls of the window
    // and its start-up alone.
    m_standIn.clearLog();
    m_window = newWindow();
    startStartup(m_window);
    QCOMPARE(m_standIn.log({"SetLang"}), QStringList{sent});
    QCOMPARE(m_window->LanguageCode(), code);
    QCOMPARE(m_window->LanguageIndex(), language);
}

void TestStartup::memoryPercentBecomesTheLimit_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<unsigned>("limit");
    QTest::newRow("stored 80") << QByteArray("80") << 80u;
    // A value outside the percentage range is replaced by 50, not moved to the nearest limit: 130
    // does not become 100.
    QTest::newRow("out of range") << QByteArray("130") << 50u;
    QTest::newRow("negative") << QByteArray("-4") << 50u;
}

void TestStartup::memoryPercentBecomesTheLimit()
{
    QFETCH(QByteArray, stored);
    QFETCH(unsigned, limit);
    writeSystemEnv("[Memory Percent]\r\n" + stored + ";\r\n");
    QVERIFY(DeviceLib::Load());
    m_window = newWindow();
    startStartup(m_window);
    QCOMPARE(m_window->MemoryManager()->LimitPercent(), limit);
}

void TestStartup::firstStartAsksForTheWorkingDirectory()
{
    QVERIFY(DeviceLib::Load());
    // Not from newWindow, which would clear fFirstStart and with it the dialog.
    m_window = new VXNMainWindow;
    QString title;
    const QString chosen = m_home->path() + "/Captures";
    // Registered before the start-up because the dialog is modal: the function fills in the folder
    // and presses OK while the dialog runs.
    onNextModalOf<WorkDirSelDlg>([&](WorkDirSelDlg *dialog) {
        title = dialog->windowTitle();
        dialog->findChild<QLineEdit *>("enWorkDir")->setText(chosen);
        QTest::mouseClick(dialog->findChild<QPushButton *>("bnOK"), Qt::LeftButton);
    });
    startStartup(m_window);
    // The dialog may appear after startStartup has returned, hence the repeated tries here and for
    // the stored setting.
    QTRY_COMPARE(title, QString("Initial Working Directory Setting"));
    QVERIFY(!m_window->fFirstStart);
    QTRY_COMPARE(GetEnvSetting(EnvWorkingDirectory).toString(), chosen);
}

LUMIDEX_TEST_MAIN(TestStartup)
#include "TestStartup.moc"
