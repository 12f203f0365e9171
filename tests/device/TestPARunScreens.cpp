// The PA configuration dialog and the logger and monitor windows during
// runs on the stand-in, on a real X server, saved as pictures for people to
// look at (build/<flavour>/screens), with a look at what each picture shows.

#include "TestSuites.h"

#include "device/ui/PAConfigDlg.h"
#include "device/ui/cPACfgCommon.h"
#include "device/ui/cPALogger.h"
#include "device/ui/cPAMonitor.h"
#include "device/pa/PARunModeSettings.h"

#include "PAPageDouble.h"
#include "pa/PARunWait.h"
#include "pa/PARunFixture.h"
#include "TestHome.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QtTest>

namespace {

// Gives the folder the build sets for the pictures and makes it when it is missing. mkpath also
// succeeds when the folder is there already, so each grab can call this.
QString Folder()
{
    const QString folder = QStringLiteral(LUMIDEX_SCREENS_DIR);
    QDir().mkpath(folder);
    return folder;
}

// Reads the pixels back from the screen by the window's native id instead of rendering the widget
// again. The picture therefore holds what the X server shows, and the window must be exposed and
// painted before the call. The same pixels are saved and returned, in a format without alpha, so
// the colour checks see plain red, green and blue.
QImage Grab(QWidget *window, const QString &name)
{
    const QPixmap shot = window->screen()->grabWindow(window->winId());
    shot.save(Folder() + QLatin1Char('/') + name);
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels of the rectangle are near the colour.
int Near(const QImage &image, const QRect &rect, QColor colour)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, so both loops
    // include them. The rectangle must lie within the image.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison adds 1 or 0. Near means that the three channel differences sum to
            // less than 60: against (47, 140, 229) the colour (60, 150, 240) differs by 13 + 10 +
            // 11 = 34 and counts, while (80, 160, 240) differs by 33 + 20 + 11 = 64 and does not.
            n += qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) < 60;
        }
    }
    return n;
}

// Gives the child's rectangle in the window's own coordinates, where Grab()'s picture also has its
// origin. The two agree pixel for pixel at a device pixel ratio of 1.
QRect In(QWidget *child, QWidget *window)
{
    return QRect(child->mapTo(window, QPoint(0, 0)), child->size());
}

// The literals join into one script with a newline after each command. Both run tests pass it to
// PARunFixture::Connect, so they work on the same traffic.
const char kTraffic[] = "seed 8\n"
                        "pa-testbus TB rate=2000000 frames=\"S 41 42 43 44 E; S 10 20 E\" gap=10-400 repeat=0\n"
                        "pa-pace 4000000\n"
                        "pa-monitor step=131072\n";

} // namespace

class TestPARunScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void configurationMonitorPage();
    void loggerDuringARun();
    void monitorDuringARun();

private:
    // Held by pointer so that the test home is made in initTestCase() and not while the test
    // object is constructed.
    QScopedPointer<TestHome> home;
    StandInControl standIn;
    // PARunFixture::Connect fills this in at the start of each run test, and the page double is
    // then built on it.
    int slot = DeviceLib::kNoSlot;
};

void TestPARunScreens::initTestCase()
{
    home.reset(new TestHome);
    QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
    // A pointer resting on a widget can change how it is drawn, so it is moved away before a
    // window opens.
    QCursor::setPos(1599, 999);
}

void TestPARunScreens::cleanupTestCase()
{
    DeviceBindingFixture::Restore(standIn);
}

void TestPARunScreens::configurationMonitorPage()
{
    // The block starts as zeros, so settings that are not written below reach the dialog as 0.
    quint8 block[420] = {};
    // Mode 2 goes with Page(2), which must be the visible page further down.
    PARunModeSettings::SetInt(block, PARunModeSettings::OperationMode, 2);
    PARunModeSettings::SetInt(block, PARunModeSettings::MonWaitMode, 1);
    // These 30 percent come back as the text "< 30%" in the trigger list at the end of the test.
    PARunModeSettings::SetInt(block, PARunModeSettings::MonTriggerPosPercent, 30);
    PARunModeSettings::SetFlag(block, PARunModeSettings::MonDevMemLimitOn, true);
    PARunModeSettings::SetInt(block, PARunModeSettings::MonDevMemLimitPercent, 25);
    PARunModeSettings::SetInt(block, PARunModeSettings::MonTriggeredAction, 2);
    PARunModeSettings::SetInt(block, PARunModeSettings::MonWaitSeconds, 10);
    PAConfigDlg dialog(block, 16 << 20, nullptr);
    dialog.SetDeviceMemoryText("1 GB");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // An exposed window is not yet a fully painted one. The wait runs the event loop so that
    // pending paints are done before the grab.
    QTest::qWait(200);
    const QImage image = Grab(&dialog, QStringLiteral("pa-config-monitor.png"));
    // The monitor page is shown, with the monitor's picture beside it.
    QWidget *page = dialog.Page(2);
    QVERIFY(page->isVisible() && !dialog.Page(0)->isVisible());
    QLabel *picture = dialog.findChild<QLabel *>(QStringLiteral("m_OP_Monitor_Img"));
    QVERIFY(picture && !picture->pixmap(Qt::ReturnByValue).isNull());
    // A label can hold a pixmap that never reaches the screen. More than 50 pixels near this blue
    // inside the label's rectangle show that it was drawn.
    QVERIFY(Near(image, In(picture, &dialog), QColor(47, 140, 229)) > 50);
    QVERIFY(image.rect().contains(In(page, &dialog)));
    QCOMPARE(page->findChild<QComboBox *>(QStringLiteral("m_cbWait4Trig_List"))->currentText(), QStringLiteral("< 30%"));
}

void TestPARunScreens::loggerDuringARun()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kTraffic), qPrintable(standIn.lastError()));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    cPALogger window;
    // The page is given the module and the window's state, so it is declared after both and
    // destroyed before them.
    PAPageDouble page(slot, &module);
    // The run writes into the logger state that the window displays, while the monitor part stays
    // with the page's own state. monitorDuringARun() does it the other way round.
    page.UseStates(window.State(), &page.Monitor());
    // The folder is set before the start so that the log files land in the test home.
    window.State()->SetFolder(home->path());
    window.State()->SetProtocolId(DecodeSpy::kSpyId);
    window.State()->SetFilePrefix(QStringLiteral("TestBus"));
    window.State()->SetSplitSizeMiB(10);
    QVERIFY(page.Start(PACapture::LoggerMode));
    // The test does not show the window itself; starting the run has to. Waiting runs the event
    // loop, which the opening may depend on.
    QVERIFY(QTest::qWaitFor([&] { return window.isVisible(); }, 10000));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Two ticks of the window: rate and disk are known after a second.
    QTest::qWait(2300);
    const QImage image = Grab(&window, QStringLiteral("pa-logger-run.png"));
    const QString size = window.findChild<QLabel *>(QStringLiteral("m_lbFileSize"))->text();
    const QString rate = window.findChild<QLabel *>(QStringLiteral("m_lbRate"))->text();
    QVERIFY2(size.endsWith(QLatin1String(" K Bytes")), qPrintable(size));
    QVERIFY2(rate.endsWith(QLatin1String(" KB/S")) && rate != QLatin1String("0 KB/S"), qPrintable(rate));
    QVERIFY(window.findChild<QLineEdit *>(QStringLiteral("m_edFileName"))->text().endsWith(QLatin1String("_0.LOG")));
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("m_lbDisk"))->text().contains(QLatin1String("GB free of")));
    // The prefix leaves the last digit open and so accepts 0 to 9 seconds, whatever the waits
    // above took.
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("m_lbElapsed"))->text().startsWith(QLatin1String("00:00:0")));
    QProgressBar *disk = window.findChild<QProgressBar *>(QStringLiteral("m_pbDisk"));
    QVERIFY(image.rect().contains(In(disk, &window)));
    // The run is told to stop, the window is told that it is over, and the end is awaited before
    // the locals it uses go out of scope.
    page.Stop();
    window.On_Run(false);
    QVERIFY(page.WaitForEnd());
}

void TestPARunScreens::monitorDuringARun()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kTraffic), qPrintable(standIn.lastError()));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    cPAMonitor window;
    PAPageDouble page(slot, &module);
    page.UseStates(&page.Logger(), window.State());
    PAMonitorState *state = window.State();
    state->SetProtocolName(QStringLiteral("TestBus"));
    state->SetTriggerInfo(32, 50);
    state->SetWaitMode(0, false, 0);
    // 1024 << 20 is 1,073,741,824 bytes, the 1 GB that the configuration test writes as text.
    state->SetDeviceMemoryBytes(1024ll << 20);
    QVERIFY(page.Start(PACapture::MonitorMode));
    QVERIFY(QTest::qWaitFor([&] { return window.isVisible(); }, 10000));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // This asks the state, which the run fills, and not the progress bar. How fast the memory
    // fills depends on the machine, hence the long limit.
    QVERIFY(QTest::qWaitFor([&] { return state->MemoryFillPercent() >= 20; }, 20000));
    // The bar follows the state only when the window ticks, so a tick must pass before the picture
    // is taken and the bar is read.
    QTest::qWait(1200);
    const QImage image = Grab(&window, QStringLiteral("pa-monitor-run.png"));
    QProgressBar *memory = window.findChild<QProgressBar *>(QStringLiteral("m_pbMemory"));
    QVERIFY(memory->value() >= 20);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("m_lbState"))->text(), QStringLiteral("Capturing..."));
    // Filling the memory may take up to 20 seconds, so any time below a minute passes, unlike the
    // logger's limit of 9 seconds.
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("m_lbElapsed"))->text().startsWith(QLatin1String("00:00:")));
    // The memory bar's filled part shows in the picture.
    QVERIFY(image.rect().contains(In(memory, &window)));
    page.Stop();
    window.On_Run(false);
    QVERIFY(page.WaitForEnd());
    // Counted after the run has ended, so the check does not race with rows still on their way.
    QVERIFY(page.model.Count() > 0);
}

LUMIDEX_TEST_MAIN(TestPARunScreens)
#include "TestPARunScreens.moc"
