#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "app/core/LastEnvironmentFile.h"
#include "app/core/RecentFileLists.h"
#include "app/core/SystemEnvStore.h"
#include "app/core/WorkingFolders.h"
#include "app/core/cMemManager.h"
#include "app/kit/ThemeStyleSheets.h"
#include "app/ui/VXNMainWindow.h"
#include "app/ui/vxnNewPageWidget.h"
#include "app/ui/vxnStartMenu.h"
#include "device/core/DeviceLib.h"
#include "platform/FakeUsbBackend.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/vXDataStream.h"

#include "DeviceBindingFixture.h"
#include "FakePage.h"
#include "FakePageCreators.h"
#include "ModalDriver.h"
#include "StandInControl.h"
#include "TestHome.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QtTest>

namespace {

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened gives a marker text, so a missing file does not compare equal
    // to an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestVXNMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void constructionAndForm();
    void actions_data();
    void actions();
    void standardKeysReachTheActions_data();
    void standardKeysReachTheActions();
    void themeSwitch();
    void startPageAndPagesTakeTurns();
    void addedPageBindsTheDemoModel();
    void eleventhPageIsRefused();
    void activationSwapsPageData();
    void failedSwapIsShown();
    void exitRecordsPagesAndSavesTheCurrentOne();
    void cancelledExitKeepsEverything();
    void exitWithoutPagesKeepsTheLastEnvironment();
    void exitRecordsAtMostTenPages();
    void unmaximizingRestoresTheDefaultSize();
    void hotPlugWithoutPages();
    void hotPlugWithPages();
    void loaderThenInstrument();
    void otherDevicesChangeNothing();
    void environmentChangesReachThePages();
    void dropAcceptance();
    void openRoad_data();
    void openRoad();
    void saveProposesTheNameInTheRecentFolder_data();
    void saveProposesTheNameInTheRecentFolder();
    void resumeSkipsMissingPages();
    void conversionToAnLaPage_data();
    void conversionToAnLaPage();
    void damagedSystemEnvIsKeptAside();

private:
    // A window as the start-up leaves it without pages: shown, started, its
    // page activation connected.
    static void start(VXNMainWindow &window);
    QString writePageFile(const QString &name, const QByteArray &data,
                          int kind = VirtualSubWindow::LogicAnalyzerPage);
    QList<FakePage *> pages(VXNMainWindow &window) const;
    // The fake USB devices the window sees from now on.
    static platform::FakeUsbBackend *fakeUsb(VXNMainWindow &window);

    QScopedPointer<TestHome> m_home;
    // While this exists, the pages that the window creates are FakePage objects, which the cast in
    // pages() relies on.
    QScopedPointer<FakePageCreators> m_pages;
    // One for the whole class: initTestCase checks it once, and the device binding is restored
    // from it before each test and after the last one.
    StandInControl m_standIn;
};

void TestVXNMainWindow::start(VXNMainWindow &window)
{
    // A new window has this flag set, as constructionAndForm checks, so it is cleared by hand
    // before the start-up step runs.
    window.fFirstStart = false;
    window.OnStartupBuild();
}

void TestVXNMainWindow::initTestCase()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
}

void TestVXNMainWindow::init()
{
    // The old home has to go first. With a single reset the new home would be built before the old
    // one is destroyed, and the old one would then put its saved HOME back over the new value.
    m_home.reset();
    m_home.reset(new TestHome);
    QDir().mkpath(m_home->settingsFolder());
    // The settings are read again after the change of home, so that values loaded for the previous
    // test do not stay in use. The folder made above is also needed by tests that write a settings
    // file directly.
    ReloadEnvSettings();
    DeviceBindingFixture::Restore(m_standIn);
    QVERIFY(DeviceLib::Load());
    m_pages.reset(new FakePageCreators);
}

void TestVXNMainWindow::cleanup()
{
    m_pages.reset();
}

platform::FakeUsbBackend *TestVXNMainWindow::fakeUsb(VXNMainWindow &window)
{
    auto backend = std::make_unique<platform::FakeUsbBackend>();
    // The plain pointer is taken before the move, since the window owns the backend afterwards. It
    // is only borrowed and must not be used once the window is gone.
    platform::FakeUsbBackend *usb = backend.get();
    window.SetUsbBackend(std::move(backend));
    return usb;
}

void TestVXNMainWindow::cleanupTestCase()
{
    DeviceBindingFixture::Restore(m_standIn);
}

QList<FakePage *> TestVXNMainWindow::pages(VXNMainWindow &window) const
{
    // The list has the order of the window's sub-windows, and tests count on index 0 being the
    // page added first. The cast holds because the tests add FakePage objects themselves or get
    // them from the creators.
    QList<FakePage *> list;
    for (QMdiSubWindow *sub : window.SubWindows())
        list << static_cast<FakePage *>(VXNMainWindow::PageOf(sub));
    return list;
}

QString TestVXNMainWindow::writePageFile(const QString &name, const QByteArray &data, int kind)
{
    // A throwaway window writes the file with its own SavePageFile, so the result has a real page
    // header and can be opened like a user's file. The page itself is not added to the window. A
    // failed save gives an empty string, which openRoad checks for.
    VXNMainWindow window;
    FakePage page(kind);
    page.data = data;
    const QString path = m_home->path() + "/" + name;
    if (!window.SavePageFile(&page, path))
        return QString();
    return path;
}

void TestVXNMainWindow::constructionAndForm()
{
    VXNMainWindow window;
    QCOMPARE(window.windowTitle(), QString("PCBased LUMIDEX"));
    QCOMPARE(QCoreApplication::applicationName(), QString("PCBased LUMIDEX"));
    QCOMPARE(window.accessibleName(), QString("VXNMainWindow"));
    QVERIFY(window.findChild<QLabel *>("lbLAModeStyleCarrier")->isHidden());
    QVERIFY(window.findChild<QLabel *>("lbPAModeStyleCarrier")->isHidden());
    QMdiArea *area = window.MdiArea();
    QCOMPARE(area->viewMode(), QMdiArea::TabbedView);
    QCOMPARE(area->tabPosition(), QTabWidget::South);
    QVERIFY(area->tabsClosable() && area->tabsMovable() && area->documentMode());
    QVERIFY(window.pTabBar);
    QVERIFY(!window.pTabBar->expanding());
    QVERIFY(window.StartMenu());
    QVERIFY(window.NewPageWidget()->isHidden());
    QVERIFY(window.MemoryManager());
    QCOMPARE(window.MemoryManager()->LimitPercent(), 50u);
    // A window that has only been constructed has mode 2; startPageAndPagesTakeTurns shows the
    // modes 0 and 1 that follow after the start.
    QCOMPARE(window.iWindowMode, 2);
    QVERIFY(window.fRestoreSize && window.fFirstStart && !window.fBusy);
    QVERIFY(window.acceptDrops());
    QCOMPARE(window.size(), QSize(1080, 670));
}

void TestVXNMainWindow::actions_data()
{
    // The first column is the object name by which actions() finds the action. The last one tells
    // only whether the action has an icon, not which one.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("icon");

    QTest::newRow("new") << "actionNew"
                         << "&New"
                         << "Ctrl+N" << true;
    QTest::newRow("open") << "actionOpen"
                          << "&Open"
                          << "Ctrl+O" << true;
    QTest::newRow("save") << "actionSave"
                          << "&Save"
                          << "Ctrl+S" << true;
    // Close, Save As and the help key have the platform's standard keys.
    QTest::newRow("close") << "actionClose"
                           << "&Close" << QKeySequence::keyBindings(QKeySequence::Close).value(0).toString()
                           << true;
    // If the platform has no key for Save As, Ctrl+Shift+S is expected. Close and the help key
    // have no such fallback: without a platform key their expected shortcut is empty.
    QTest::newRow("save as") << "actionSaveAs"
                             << "Save &As..."
                             << QKeySequence::keyBindings(QKeySequence::SaveAs)
                                    .value(0, QKeySequence(QStringLiteral("Ctrl+Shift+S")))
                                    .toString()
                             << false;
    QTest::newRow("clear") << "actionClear"
                           << "C&lear"
                           << "Ctrl+L" << true;
    QTest::newRow("exit") << "actionExit"
                          << "E&xit"
                          << "Ctrl+X" << false;
    QTest::newRow("connect") << "actionConnect"
                             << "Connect"
                             << "" << true;
    QTest::newRow("configure") << "actionConfigure"
                               << "Option"
                               << "" << true;
    QTest::newRow("about") << "action_About"
                           << "&About"
                           << "" << true;
    // F1: the About box of the pages' ribbons.
    QTest::newRow("help key") << "actionHelpAbout"
                              << "About"
                              << QKeySequence::keyBindings(QKeySequence::HelpContents).value(0).toString() << false;
    QTest::newRow("run") << "actionRun"
                         << "&Run"
                         << "" << true;
    QTest::newRow("stop") << "actionStop"
                          << "&Stop"
                          << "" << true;
    QTest::newRow("export") << "actionExport"
                            << "Export"
                            << "" << false;
    QTest::newRow("close all") << "actionClose_All"
                               << "Close All"
                               << "" << false;
    QTest::newRow("protocol") << "actionProtocol"
                              << "Protocol"
                              << "" << true;
    QTest::newRow("protocol configuration") << "actionProtocol_Configuration"
                                            << "Protocol Configuration"
                                            << "" << true;
    QTest::newRow("pause") << "actionPause"
                           << "Pause"
                           << "" << true;
}

void TestVXNMainWindow::actions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    QFETCH(bool, icon);
    // The window is neither started nor shown here: the actions have to be complete right after
    // construction.
    VXNMainWindow window;
    auto *action = window.findChild<QAction *>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut().toString(), shortcut);
    QCOMPARE(!action->icon().isNull(), icon);
}

void TestVXNMainWindow::standardKeysReachTheActions_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // The window that the key brings up; empty: the page closes.
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Ctrl+O opens a file") << int(Qt::Key_O) << int(Qt::ControlModifier) << "QFileDialog";
    QTest::newRow("Ctrl+S saves the untitled page under a name")
        << int(Qt::Key_S) << int(Qt::ControlModifier) << "QFileDialog";
    QTest::newRow("Ctrl+Shift+S is Save As")
        << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier) << "SaveAsSettingDlg";
    QTest::newRow("F1 shows the ribbon's About") << int(Qt::Key_F1) << int(Qt::NoModifier) << "VxAbout";
    QTest::newRow("Ctrl+W closes the page") << int(Qt::Key_W) << int(Qt::ControlModifier) << "";
}

void TestVXNMainWindow::standardKeysReachTheActions()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, dialog);
    VXNMainWindow window;
    start(window);
    // The keys for saving and closing need a page to work on. This one is untitled, which is why
    // Ctrl+S leads to a file dialog instead of writing at once.
    window.onAddLA_triggered();
    QCOMPARE(window.PageCount(), 1);
    window.show();
    window.activateWindow();
    // Shortcuts are matched only in the active window, so a key sent before the window is active
    // would be lost.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QString shown;
    onNextModal([&shown](QWidget *modal) {
        // The class name is noted and the dialog closed at once, since the code that opened it
        // waits until it is gone.
        shown = QString::fromLatin1(modal->metaObject()->className());
        modal->close();
    });
    QTest::keyClick(window.MdiArea(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (dialog.isEmpty()) {
        // The page may leave the window only after further events have run, so the count is
        // polled. No dialog may have appeared on the way.
        QTRY_COMPARE(window.PageCount(), 0);
        QVERIFY(shown.isEmpty());
    } else {
        QTRY_COMPARE(shown, dialog);
    }
}

void TestVXNMainWindow::themeSwitch()
{
    VXNMainWindow window;
    // Two hidden labels each carry a complete style sheet, one per kind of page.
    // SetModeStyle(false) has to give the window the logic-analyzer sheet and SetModeStyle(true)
    // the protocol-analyzer one.
    const QString logic = window.findChild<QLabel *>("lbLAModeStyleCarrier")->styleSheet();
    const QString protocol = window.findChild<QLabel *>("lbPAModeStyleCarrier")->styleSheet();
    QVERIFY(logic.contains("rgb(200, 229, 255)"));
    QVERIFY(protocol.contains("rgb(201, 229, 229)"));
    // The initial sheet differs from the carrier's only in the combo-box rule.
    QVERIFY(window.styleSheet() != protocol);
    QCOMPARE(window.styleSheet(), ThemeStyleSheet(ShellTheme::ProtocolAnalyzer, 14));
    window.SetModeStyle(false);
    QCOMPARE(window.styleSheet(), logic);
    // Asking for the mode that is already set must change nothing.
    window.SetModeStyle(false);
    QCOMPARE(window.styleSheet(), logic);
    window.SetModeStyle(true);
    QCOMPARE(window.styleSheet(), protocol);
}

void TestVXNMainWindow::startPageAndPagesTakeTurns()
{
    VXNMainWindow window;
    start(window);
    window.on_CheckToolbarEnable();
    QVERIFY(window.StartMenu()->isVisible());
    QVERIFY(!window.MdiArea()->isVisible());
    // The mode follows what is shown: 0 for the start page here, and 1 below once a page has been
    // added.
    QCOMPARE(window.iWindowMode, 0);

    window.onAddLA_triggered();
    QCOMPARE(window.PageCount(), 1);
    QVERIFY(!window.StartMenu()->isVisible());
    QVERIFY(window.MdiArea()->isVisible());
    QVERIFY(window.NewPageWidget()->isVisible());
    QCOMPARE(window.iWindowMode, 1);
    QCOMPARE(window.styleSheet(), window.findChild<QLabel *>("lbLAModeStyleCarrier")->styleSheet());

    window.on_actionClose_All_triggered();
    // Closing the pages completes through the event loop, so the return of the start page is
    // waited for.
    QTRY_VERIFY(window.StartMenu()->isVisible());
    QVERIFY(!window.NewPageWidget()->isVisible());
}

void TestVXNMainWindow::addedPageBindsTheDemoModel()
{
    VXNMainWindow window;
    start(window);
    window.onAddLA_triggered();
    QList<FakePage *> list = pages(window);
    QCOMPARE(list.size(), 1);
    FakePage *page = list.first();
    // With no instrument attached the page is bound to the demo model: an index below 10, protocol
    // 1300 and no serial number. The first page of a new window is named untitled1.VKW.
    QVERIFY(page->iVMIndex < 10);
    QCOMPARE(page->iProtocolID, 1300);
    QVERIFY(page->strDeviceSN.isEmpty());
    QVERIFY(!window.fDeviceAttached);
    QCOMPARE(page->devicesSelected, 1);
    QCOMPARE(page->GetFilePath(), QString("untitled1.VKW"));
    QCOMPARE(window.SubWindows().first()->windowTitle(), page->GetWindowTitle());
    QVERIFY(m_standIn.log({"paSetDemoModel"}).join(";").contains("303"));
    QVERIFY(page->fActive);
}

void TestVXNMainWindow::eleventhPageIsRefused()
{
    VXNMainWindow window;
    start(window);
    // The ten pages go straight into the area, past the slot that enforces the limit, so the
    // window is full before the first request through that slot.
    for (int i = 0; i < 10; ++i)
        window.MdiArea()->addSubWindow(new FakePage);
    QString text;
    // The box is modal: without an answer prepared beforehand, the next call would not return.
    answerNextBox("OK", &text);
    window.onAddLA_triggered();
    QCOMPARE(text, QString(" Maximum numbers of windows open. Please close some windows!"));
    QCOMPARE(window.PageCount(), 10);
    answerNextBox("OK", &text);
    // Opening a file meets the same limit as adding a page. The path names no existing file, and
    // the page count stays at ten.
    window.onOpenFile(m_home->path() + "/any.VKW");
    QCOMPARE(window.PageCount(), 10);
}

void TestVXNMainWindow::activationSwapsPageData()
{
    VXNMainWindow window;
    start(window);
    window.onAddLA_triggered();
    window.onAddPA_triggered();
    QList<FakePage *> list = pages(window);
    QCOMPARE(list.size(), 2);
    FakePage *la = list.at(0);
    FakePage *pa = list.at(1);
    QVERIFY(pa->fActive);
    QVERIFY(!la->fActive);
    pa->data = "packets";
    // The data was assigned directly, so the mark that it differs from the swap file has to be set
    // by hand.
    pa->fSwapDirty = true;

    window.MdiArea()->setActiveSubWindow(window.SubWindows().at(0));
    QTRY_VERIFY(la->fActive);
    QVERIFY(!pa->fActive);
    QVERIFY(pa->data.isEmpty()); // written to its swap file and freed
    QCOMPARE(window.styleSheet(), window.findChild<QLabel *>("lbLAModeStyleCarrier")->styleSheet());

    window.MdiArea()->setActiveSubWindow(window.SubWindows().at(1));
    // Coming back to the page loads the data from its swap file again, and the style follows the
    // kind of page.
    QTRY_VERIFY(pa->fActive);
    QCOMPARE(pa->data, QByteArray("packets"));
    QCOMPARE(window.styleSheet(), window.findChild<QLabel *>("lbPAModeStyleCarrier")->styleSheet());

    // While a capture runs nothing is swapped.
    window.on_actionRun_triggered();
    window.MdiArea()->setActiveSubWindow(window.SubWindows().at(0));
    // Nothing tells that an activation was ignored, so the test allows 50 ms for a swap to happen
    // before it checks that none did.
    QTest::qWait(50);
    QVERIFY(pa->fActive);
    window.on_actionStop_triggered();
}

// A page whose data cannot be written to its swap file keeps it in memory,
// and the user is told.
void TestVXNMainWindow::failedSwapIsShown()
{
    VXNMainWindow window;
    start(window);
    window.onAddLA_triggered();
    window.onAddPA_triggered();
    QList<FakePage *> list = pages(window);
    FakePage *pa = list.at(1);
    QVERIFY(pa->fActive);
    pa->data = "packets";
    pa->fSwapDirty = true;
    // The fake page now fails when it is asked to save, so freeing its data after the swap would
    // lose it.
    pa->failSaves = true;
    QString text;
    answerNextBox("OK", &text);
    window.MdiArea()->setActiveSubWindow(window.SubWindows().at(0));
    QTRY_VERIFY(!text.isEmpty());
    QVERIFY2(text.contains(QLatin1String("stays in memory")), qPrintable(text));
    QVERIFY(text.contains(pa->GetWindowTitle().trimmed()));
    // The failure does not stop the switch: the other page becomes active although the first one
    // still holds its data.
    QVERIFY(list.at(0)->fActive);
    QCOMPARE(pa->data, QByteArray("packets"));
}

void TestVXNMainWindow::exitRecordsPagesAndSavesTheCurrentOne()
{
    auto *window = new VXNMainWindow;
    start(*window);
    for (int i = 0; i < 3; ++i)
        window->onAddLA_triggered();
    QList<FakePage *> list = pages(*window);
    QCOMPARE(list.size(), 3);
    // The middle page is made current, so that the checks below can tell the current page from
    // both the first and the last.
    window->MdiArea()->setActiveSubWindow(window->SubWindows().at(1));
    QTRY_VERIFY(list.at(1)->fActive);
    // The serial is put on a page that is not current, to show that the record takes in the other
    // pages too.
    list.at(0)->strDeviceSN = "SN-7";

    QString text;
    // One answer is enough for three changed pages: No to All must keep further questions from
    // coming up.
    answerNextBox("NoToAll", &text);
    QVERIFY(window->close());
    QCOMPARE(text, QString("Save Change to...                                 "));
    // "No to All": no page file was written, only the current page's
    // settings for the environment.
    for (int i = 1; i <= 3; ++i)
        QVERIFY(!QFile::exists(QStringLiteral("untitled%1.VKW").arg(i)));
    QCOMPARE(list.at(0)->environmentSaves, 0);
    QCOMPARE(list.at(1)->environmentSaves, 1);
    QCOMPARE(list.at(2)->environmentSaves, 0);

    SystemEnvRecord record;
    SystemEnvStore store;
    // A separate store reads the record, so these values come from the file and not from the
    // window's memory.
    QVERIFY(store.Load(record));
    QCOMPARE(record.pageSlotCount, 3);
    QCOMPARE(record.pages[0].serial, QString("SN-7"));
    QCOMPARE(record.pages[0].protocolId, 1300u);
    QCOMPARE(record.pages[2].filePath, QString("untitled3.VKW"));
    QVERIFY(record.pages[1].active);
    QVERIFY(!record.pages[0].active);

    LastEnvironmentFile last;
    QVERIFY(last.Open());
    // The system settings list all three pages, but the last environment holds a single one: the
    // current page, saved under a path of its own instead of its untitled name.
    QCOMPARE(last.PageCount(), 1);
    QCOMPARE(last.PagePath(0), LastEnvironmentFile::EnvironmentPagePath());
    QVERIFY(QFile::exists(LastEnvironmentFile::EnvironmentPagePath()));
    QCOMPARE(window->PageCount(), 0);
    delete window;
}

void TestVXNMainWindow::cancelledExitKeepsEverything()
{
    VXNMainWindow window;
    start(window);
    window.onAddLA_triggered();
    // Any settings file already there is removed, so that its absence after the refused close
    // shows that the cancelled exit wrote nothing.
    QFile::remove(SystemEnvStore::FilePath());
    answerNextBox("Cancel");
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(window.PageCount(), 1);
    QVERIFY(!window.fClosing);
    QVERIFY(!QFile::exists(SystemEnvStore::FilePath()));
    QVERIFY(!QFile::exists(LastEnvironmentFile::DefaultPath()));
    pages(window).first()->SetDataChanged(false);
}

void TestVXNMainWindow::exitWithoutPagesKeepsTheLastEnvironment()
{
    {
        // The object lives in its own block, so it is gone before the file's bytes are read for
        // the comparison.
        LastEnvironmentFile last;
        QVERIFY(last.Open());
        QVERIFY(last.WritePages({"/earlier/Tab0.VKW"}));
    }
    const QByteArray before = readFile(LastEnvironmentFile::DefaultPath());
    VXNMainWindow window;
    window.show();
    QVERIFY(window.close());
    // An exit without pages must not replace the earlier environment with an empty one, hence the
    // comparison byte for byte. The system settings are still written by the same exit.
    QCOMPARE(readFile(LastEnvironmentFile::DefaultPath()), before);
    QVERIFY(readFile(SystemEnvStore::FilePath()).startsWith("[Memory Percent]\r\n50;\r\n"));
}

void TestVXNMainWindow::exitRecordsAtMostTenPages()
{
    VXNMainWindow window;
    window.show();
    for (int i = 0; i < 12; ++i) {
        auto *page = new FakePage;
        // Each page gets a path as if opened from a file, so it has no unsaved changes and close()
        // needs no prepared answer.
        page->SetOpenedFile(QStringLiteral("/p%1.VKW").arg(i), i);
        window.MdiArea()->addSubWindow(page);
    }
    QVERIFY(window.close());
    SystemEnvRecord record;
    SystemEnvStore store;
    QVERIFY(store.Load(record));
    // Of the 12 pages the first ten are recorded, with indices 0 to 9. The last path is therefore
    // /p9.VKW, and the exit goes through without complaint about the other two.
    QCOMPARE(record.pageSlotCount, 10);
    QCOMPARE(record.pages[9].filePath, QString("/p9.VKW"));
}

void TestVXNMainWindow::unmaximizingRestoresTheDefaultSize()
{
    VXNMainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int w = screen.width();
    const int h = screen.height();
    // The normal window takes 70 % of the screen's width and 80 % of its height, around the
    // centre. A screen of 1920 x 1080 gives the size 1344 x 864 at x = 959 - 672 = 287 and y = 539
    // - 432 = 107. The divisions by 2 are whole-number ones, so the order of the terms matters for
    // the last pixel.
    const QRect expected(QPoint(int((w - 1) / 2 - 0.35 * w), int((h - 1) / 2 - 0.4 * h)),
                         QSize(int(0.7 * w), int(0.8 * h)));
    // The window has just left the maximized state while pages are shown.
    window.MdiArea()->addSubWindow(new FakePage);
    window.iWindowMode = 1;
    window.fRestoreSize = true;
    // The event carries the old state, maximized, while the window itself is not maximized now.
    // That is what the handler sees after a real change, so the test does not depend on a window
    // manager.
    QWindowStateChangeEvent left(Qt::WindowMaximized);
    QCoreApplication::sendEvent(&window, &left);
    // A screen lower than the window's least height leaves it at that height.
    QCOMPARE(window.geometry().topLeft(), expected.topLeft());
    QCOMPARE(window.width(), expected.width());
    QCOMPARE(window.height(), qMax(expected.height(), window.minimumSizeHint().height()));

    // Once the user has sized the normal window, that size stays.
    const QSize chosen = window.size() + QSize(40, 30);
    window.resize(chosen);
    // The new size clears the flag, which is what protects a size chosen by the user from the next
    // restore. The flag is polled because the resize may be handled later.
    QTRY_VERIFY(!window.fRestoreSize);
    QCoreApplication::sendEvent(&window, &left);
    QCOMPARE(window.size(), chosen);

    // While the start page is shown nothing is restored either.
    window.iWindowMode = 0;
    // The flag is set again so that only the mode can hold back the restore.
    window.fRestoreSize = true;
    QCoreApplication::sendEvent(&window, &left);
    QCOMPARE(window.size(), chosen);
}

void TestVXNMainWindow::hotPlugWithoutPages()
{
    VXNMainWindow window;
    platform::FakeUsbBackend *usb = fakeUsb(window);
    // The fake reports a change within the call itself, so the window's state can be checked on
    // the next line without waiting.
    usb->addDevice(0x6D1E, 0x0100, "/sys/bus/usb/devices/1-1");
    QVERIFY(window.fDeviceAttached);
    usb->removeDevice("/sys/bus/usb/devices/1-1");
    QVERIFY(!window.fDeviceAttached);
}

void TestVXNMainWindow::hotPlugWithPages()
{
    VXNMainWindow window;
    platform::FakeUsbBackend *usb = fakeUsb(window);
    auto *bound = new FakePage;
    auto *unbound = new FakePage;
    // The index and the serial make this page the bound one; the other page keeps its initial
    // values. loaderThenInstrument shows that an index alone is enough for a status update.
    bound->iVMIndex = 3;
    bound->strDeviceSN = "SN-1";
    window.MdiArea()->addSubWindow(bound);
    window.MdiArea()->addSubWindow(unbound);
    bound->StartStatusTimer();
    unbound->StartStatusTimer();

    usb->addDevice(0x6D1E, 0x0100, "/sys/1-1");
    QCOMPARE(bound->connectionChecks, 1);
    QCOMPARE(unbound->connectionChecks, 1);
    // Both pages check their connection when the instrument arrives, but only the bound one has
    // its status updated.
    QCOMPARE(bound->connectionStatusUpdates, 1);
    QCOMPARE(unbound->connectionStatusUpdates, 0);
    QVERIFY(window.fDeviceAttached);

    bound->iUsbType = 3;
    // The label is first brought to Connected, so that Disconnected after the removal proves a
    // change and not just an initial text.
    bound->UpdateConnectStatus(true, false);
    QCOMPARE(bound->ConnectionLabel()->text(), QString("Connected"));
    usb->removeDevice("/sys/1-1");
    QCOMPARE(bound->connectionChecks, 2);
    // The removal stops the status timers of both pages, whether bound or not.
    QVERIFY(!bound->IsStatusTimerActive());
    QVERIFY(!unbound->IsStatusTimerActive());
    QCOMPARE(bound->ConnectionLabel()->text(), QString("Disconnected"));
    QVERIFY(!window.fDeviceAttached);
}

void TestVXNMainWindow::loaderThenInstrument()
{
    VXNMainWindow window;
    platform::FakeUsbBackend *usb = fakeUsb(window);
    auto *page = new FakePage;
    page->iVMIndex = 2;
    window.MdiArea()->addSubWindow(page);
    usb->addDevice(0x04B4, 0x8613, "/sys/1-2");
    // The loader makes the page check its connection but is not yet an instrument: no status
    // update follows and the window does not count as attached. Its arrival is kept in
    // fLoaderArrived.
    QCOMPARE(page->connectionChecks, 1);
    QCOMPARE(page->connectionStatusUpdates, 0);
    QVERIFY(!window.fDeviceAttached);
    QVERIFY(window.fLoaderArrived);
    // The loader re-enumerates as the instrument.
    usb->removeDevice("/sys/1-2");
    usb->addDevice(0x6D1E, 0x0100, "/sys/1-2");
    QVERIFY(window.fDeviceAttached);
    // Only the arrival of the instrument brings the status update, although the device comes back
    // at the same path as the loader.
    QCOMPARE(page->connectionStatusUpdates, 1);
}

void TestVXNMainWindow::otherDevicesChangeNothing()
{
    VXNMainWindow window;
    platform::FakeUsbBackend *usb = fakeUsb(window);
    // The instrument is plugged in before the page exists, so the page's counter starts at 0 and a
    // rise could come only from the other device.
    usb->addDevice(0x6D1E, 0x0100, "/sys/1-1");
    auto *page = new FakePage;
    window.MdiArea()->addSubWindow(page);
    usb->addDevice(0x046D, 0xC077, "/sys/1-4");
    usb->removeDevice("/sys/1-4");
    QCOMPARE(page->connectionChecks, 0);
    QVERIFY(window.fDeviceAttached);
}

void TestVXNMainWindow::environmentChangesReachThePages()
{
    VXNMainWindow window;
    auto *a = new FakePage;
    auto *b = new FakePage(VirtualSubWindow::ProtocolAnalyzerPage);
    window.MdiArea()->addSubWindow(a);
    window.MdiArea()->addSubWindow(b);
    onNextModal([](QWidget *dialog) {
        // "Load Last Environment on Software Start" is the fifth row.
        QList<QCheckBox *> boxes = dialog->findChildren<QCheckBox *>();
        QVERIFY(boxes.size() >= 2);
        // The box is toggled, not set, so the dialog reports a change whatever the setting was.
        // The final value of 1 shows that it was off in the new home.
        boxes.first()->setChecked(!boxes.first()->isChecked());
        QTest::mouseClick(dialog->findChild<QPushButton *>("bnOK"), Qt::LeftButton);
    });
    window.onEnvSettingClicked();
    QCOMPARE(a->envChanges.size(), 1);
    // The pages are told which rows changed, counted from 0, so the fifth row arrives as 4. Both
    // kinds of page get the same list, and get it once.
    QCOMPARE(a->envChanges.first(), QList<int>{4});
    QCOMPARE(b->envChanges, a->envChanges);
    QCOMPARE(GetEnvSetting(EnvLoadLastEnvironment).toInt(), 1);
}

void TestVXNMainWindow::dropAcceptance()
{
    VXNMainWindow window;
    auto *page = new FakePage;
    window.MdiArea()->addSubWindow(page);
    // The drag events keep only a pointer to this data, so it has to outlive them. The file need
    // not exist, as an enter event opens nothing.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/data/a.VKW")});
    QMimeData text;
    text.setText("not a file");
    {
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
        QVERIFY(event.isAccepted());
    }
    {
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
        QVERIFY(!event.isAccepted());
    }
    // The same files were accepted a moment ago, so the refusal can come only from the page being
    // busy. A new event is built because the old one already carries its answer.
    page->busy = true;
    QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
    QVERIFY(!event.isAccepted());
}

void TestVXNMainWindow::openRoad_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("message");

    QTest::newRow("valid logic-analyzer page") << "valid-la"
                                               << "";
    QTest::newRow("valid protocol-analyzer page") << "valid-pa"
                                                  << "";
    QTest::newRow("missing file") << "missing"
                                  << "Unable to open file!";
    QTest::newRow("foreign file") << "foreign"
                                  << "The file is not validated.";
    QTest::newRow("empty file") << "empty"
                                << "The file is not validated.";
    QTest::newRow("header without body") << "truncated"
                                         << "The file is not validated.";
}

void TestVXNMainWindow::openRoad()
{
    QFETCH(QString, fixture);
    QFETCH(QString, message);

    // For the missing row this path is used as it stands, and no file is created for it.
    QString path = m_home->path() + "/" + fixture + ".VKW";
    if (fixture == "valid-la") {
        path = writePageFile("valid-la.VKW", "logic data");
    } else if (fixture == "valid-pa") {
        path = writePageFile("valid-pa.VKW", "packet data", VirtualSubWindow::ProtocolAnalyzerPage);
    } else if (fixture == "foreign" || fixture == "empty") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (fixture == "foreign")
            file.write("This is a text file, not a page file.\n");
    } else if (fixture == "truncated") {
        const QByteArray whole = readFile(writePageFile("whole.VKW", "some data"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is a proper page file without its last six bytes, so it must be refused only
        // after its beginning has been recognized.
        file.write(whole.left(whole.size() - 6));
    }
    QVERIFY(!path.isEmpty());

    VXNMainWindow window;
    start(window);
    QSignalSpy requested(&window, &VXNMainWindow::sig_OpenFileRequested);
    QString shown;
    // A box is prepared only where one is expected; for the valid files the text stays empty and
    // is compared as such.
    if (!message.isEmpty())
        answerNextBox("OK", &shown);
    window.onOpenFile(path);
    // The request is announced once for each call, also when the file then proves unusable.
    QCOMPARE(requested.count(), 1);
    QCOMPARE(shown, message);
    QStringList recent;
    ReadRecentFiles(recent);
    if (message.isEmpty()) {
        QCOMPARE(window.PageCount(), 1);
        FakePage *page = pages(window).first();
        QCOMPARE(page->data, fixture == "valid-la" ? QByteArray("logic data") : QByteArray("packet data"));
        QCOMPARE(page->GetFilePath(), path);
        QCOMPARE(page->iPageKind, fixture == "valid-la" ? 1 : 2);
        // A page just read from its file has no unsaved changes.
        QVERIFY(!page->fDataChanged);
        QCOMPARE(recent.value(0), path);
    } else {
        QCOMPARE(window.PageCount(), 0);
        // A file that could not be opened must leave neither a page nor an entry in the recent
        // files.
        QVERIFY(recent.isEmpty());
    }
    QVERIFY(!window.fBusy);
}

void TestVXNMainWindow::saveProposesTheNameInTheRecentFolder_data()
{
    QTest::addColumn<bool>("withRecent");
    // A protocol-analyzer capture clears the untitled mark: the page keeps
    // only its default name, which names no folder.
    QTest::addColumn<bool>("captured");
    QTest::newRow("no recent file: the working folder") << false << false;
    QTest::newRow("the folder of the first recent file") << true << false;
    QTest::newRow("captured: still asked for") << true << true;
}

void TestVXNMainWindow::saveProposesTheNameInTheRecentFolder()
{
    QFETCH(bool, withRecent);
    QFETCH(bool, captured);
    VXNMainWindow window;
    start(window);
    window.onAddLA_triggered();
    QCOMPARE(window.PageCount(), 1);
    if (captured)
        pages(window).first()->SetDataChanged(true);
    if (withRecent)
        QVERIFY(SaveRecentFiles({m_home->path() + "/older.VKW"}));
    // The recent file named above is never created: only the folder in its path counts. Without
    // one, the proposal falls back to the working folder.
    const QString folder = withRecent ? m_home->path() : GetWorkingDirectory();
    const QString expected = QDir(folder).filePath(pages(window).first()->GetFilePath());
    QString proposed;
    onNextModalOf<QFileDialog>([&proposed](QFileDialog *dialog) {
        proposed = dialog->selectedFiles().value(0);
        // Rejecting the dialog stands for a user who cancels, so onSave_triggered returns without
        // a file name.
        dialog->reject();
    });
    window.onSave_triggered();
    QCOMPARE(proposed, expected);
    // Refused: nothing is written, the page keeps its changes.
    QVERIFY(!QFile::exists(pages(window).first()->GetFilePath()));
    // This holds for the rows without a capture too, since a newly added page already counts as
    // changed.
    QVERIFY(pages(window).first()->fDataChanged);
}

// "Convert to LA" on a protocol-analyzer page: a logic-analyzer page file
// of its capture in the temporary folder, opened as a new untitled page; or
// nothing, and what the user is told.
void TestVXNMainWindow::conversionToAnLaPage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("samples");
    QTest::addColumn<bool>("stacking");
    QTest::addColumn<QString>("answer"); // the button of the stacking question
    QTest::addColumn<int>("otherPages");
    QTest::addColumn<bool>("bodyFails");
    QTest::addColumn<QString>("message"); // the last message box's text
    QTest::addColumn<bool>("converted");
    QTest::newRow("converted") << "/data/run1.VKW" << true << false << "" << 0 << false << "" << true;
    QTest::newRow("stacking accepted") << "/data/run1.VKW" << true << true << "OK" << 0 << false << "" << true;
    QTest::newRow("stacking refused") << "/data/run1.VKW" << true << true << "Cancel" << 0 << false << "" << false;
    QTest::newRow("no file path") << "" << true << false << "" << 0 << false << "" << false;
    QTest::newRow("no samples") << "/data/run1.VKW" << false << false << "" << 0 << false << "" << false;
    // Nine other pages and the protocol-analyzer page itself make ten, so there is no room for the
    // converted one.
    QTest::newRow("ten pages") << "/data/run1.VKW" << true << false << "" << 9 << false
                               << " Maximum numbers of windows open. Please close some windows!" << false;
    QTest::newRow("body not written") << "/data/run1.VKW" << true << false << "" << 0 << true << "Data Save Error"
                                      << false;
}

void TestVXNMainWindow::conversionToAnLaPage()
{
    QFETCH(QString, path);
    QFETCH(bool, samples);
    QFETCH(bool, stacking);
    QFETCH(QString, answer);
    QFETCH(int, otherPages);
    QFETCH(bool, bodyFails);
    QFETCH(QString, message);
    QFETCH(bool, converted);
    VXNMainWindow window;
    start(window);
    auto *pa = new FakePage(VirtualSubWindow::ProtocolAnalyzerPage);
    // The path serves only as the source of the new name: /data/run1.VKW becomes run1(LA).VKW in
    // the temporary folder. The file itself need not exist. With an empty path there is no name,
    // and nothing is converted.
    pa->strFilePath = path;
    pa->hasSamples = samples;
    pa->failConversion = bodyFails;
    pa->data = "converted waveform";
    // Values that differ from those of a newly added page show that the header written below takes
    // them from this page.
    pa->strDeviceSN = "TB-0";
    pa->iProtocolID = 1990;
    pa->iUsbType = 2;
    window.MdiArea()->addSubWindow(pa);
    for (int i = 0; i < otherPages; ++i)
        window.MdiArea()->addSubWindow(new FakePage);
    const int before = window.PageCount();
    QString question;
    // No row expects both this question and a message, so at most one answer is waiting when the
    // conversion starts.
    if (stacking)
        answerNextBox(answer, &question);
    QString shown;
    if (!message.isEmpty())
        answerNextBox("OK", &shown);
    window.onCvtToLA_triggered(pa, stacking);
    if (stacking)
        QVERIFY(question.startsWith("DSO stacking function is not supported"));
    QCOMPARE(shown, message);
    const QString file = GetTempDirectory() + "run1(LA).VKW";
    QCOMPARE(window.PageCount(), before + (converted ? 1 : 0));
    // A conversion that does not succeed must leave no file behind, not even when it was the body
    // that could not be written.
    QCOMPARE(QFile::exists(file), converted);
    if (!converted)
        return;
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    // The header is read straight from the file before the new page is looked at, so an error in
    // writing is told apart from one in opening.
    vXDataStream stream(&in);
    PageFileHeaderReader header;
    QVERIFY2(header.Read(stream), qPrintable(header.errorString()));
    QCOMPARE(header.header().pageKind, qint32(VirtualSubWindow::LogicAnalyzerPage));
    QCOMPARE(header.header().deviceSerial, QString("TB-0"));
    QCOMPARE(header.header().protocolId, 1990);
    QCOMPARE(header.header().deviceValue, 2);
    // The new page has to be the active one afterwards, in front of the page it was made from.
    auto *la = static_cast<FakePage *>(VXNMainWindow::PageOf(window.MdiArea()->activeSubWindow()));
    QVERIFY(la && la != pa);
    QCOMPARE(la->iPageKind, int(VirtualSubWindow::LogicAnalyzerPage));
    QCOMPARE(la->data, QByteArray("converted waveform"));
    // The file lives in the temporary folder: Save must ask where.
    QVERIFY(la->fUntitled);
    QVERIFY(la->fDataChanged);
    QVERIFY(!window.fBusy);
    in.close();
    // The rows that expect no conversion look for a file of this same name, so it must not be left
    // for them.
    QFile::remove(file);
}

void TestVXNMainWindow::resumeSkipsMissingPages()
{
    const QString first = writePageFile("first.VKW", "one");
    const QString second = writePageFile("second.VKW", "two");
    {
        LastEnvironmentFile last;
        QVERIFY(last.Open());
        // The missing file comes first, so the test shows that the resume passes over it and goes
        // on, with the others kept in order.
        QVERIFY(last.WritePages({m_home->path() + "/gone.VKW", first, second}));
    }
    VXNMainWindow window;
    start(window);
    window.onResumeLast_triggered();
    // The resume goes on after the slot has returned, so both the page count and the end of the
    // resume mark are waited for.
    QTRY_COMPARE(window.PageCount(), 2);
    QTRY_VERIFY(!window.fResumeLast);
    QList<FakePage *> list = pages(window);
    QCOMPARE(list.at(0)->GetFilePath(), first);
    QCOMPARE(list.at(1)->GetFilePath(), second);
    QStringList recent;
    ReadRecentFiles(recent);
    QVERIFY(recent.isEmpty()); // a resume adds nothing to the recent files
}

void TestVXNMainWindow::damagedSystemEnvIsKeptAside()
{
    QFile file(SystemEnvStore::FilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The 30 bytes are 28 characters and two zero bytes, which break off the second heading.
    file.write(QByteArray("[Language]\r\n1;\r\n[Memory Perc\0\0", 30));
    file.close();
    VXNMainWindow window;
    QVERIFY(window.LoadSystemEnv());
    // The entry for language 1 is complete in the file, yet the default of -1 is used: damage
    // anywhere discards the whole content. Loading still counts as a success.
    QCOMPARE(window.SystemEnv().language, -1);
    QVERIFY(QFile::exists(SystemEnvStore::FilePath() + ".bad"));
    QVERIFY(window.SaveSystemEnv());
    // The damaged text began with the language, so this beginning shows that a whole new file with
    // default values was written.
    QVERIFY(readFile(SystemEnvStore::FilePath()).startsWith("[Memory Percent]\r\n50;\r\n"));
}

LUMIDEX_TEST_MAIN(TestVXNMainWindow)
#include "TestVXNMainWindow.moc"
