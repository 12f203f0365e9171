/*
 * Runs the main window on an X display with simulated instruments. init() prepares the home, the
 * settings and the instruments before the device library loads; a test then calls startWindow(),
 * which makes the window addPage() and page() work on. cleanup() destroys that window after each
 * test, while the page creator stays registered for the whole suite.
 */
#include "ProgramAsUsedFixture.h"

namespace {
// Two simulated instruments: the first page takes one, the next pages find
// none free.
const char kInstrument[] = "[device]\nmodel=320\nserial=SIM320-000%1\nusb=3\n";
} // namespace

void ProgramAsUsedFixture::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (run through scripts/test.sh)");
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    m_screens = QStringLiteral(LUMIDEX_SCREENS_DIR);
    QVERIFY(QDir().mkpath(m_screens));
    VXNMainWindow::SetPageCreator(VirtualSubWindow::LogicAnalyzerPage,
                                  [](VXNMainWindow *w) { return new LaSubWindow(w); });
}

void ProgramAsUsedFixture::init()
{
    m_home.reset();
    m_home.reset(new TestHome);
    QVERIFY(m_home->UseSettingsFolderAsWorkingDirectory());
    ReloadEnvSettings();
    DeviceBindingFixture::Restore(m_standIn);
    QString instruments;
    // For i = 1 the serial becomes SIM320-0001, for i = 2 SIM320-0002. The extra lines are
    // appended after arg(), so a percent sign in them is not replaced.
    for (int i = 1; i <= 2; ++i)
        instruments += QString::fromLatin1(kInstrument).arg(i) + m_instrumentExtra;
    QVERIFY(m_standIn.configure(instruments));
    QVERIFY(DeviceLib::Load());
}

void ProgramAsUsedFixture::cleanup()
{
    // The window is null when a test ended before startWindow().
    if (m_window) {
        for (QMdiSubWindow *sub : m_window->SubWindows()) {
            // The changed mark is cleared while the window still holds its pages, so none counts
            // as changed when the window goes.
            if (VirtualSubWindow *p = VXNMainWindow::PageOf(sub))
                p->SetDataChanged(false);
        }
    }
    m_window.reset();
}

void ProgramAsUsedFixture::cleanupTestCase()
{
    VXNMainWindow::SetPageCreator(VirtualSubWindow::LogicAnalyzerPage, nullptr);
    DeviceBindingFixture::Restore(m_standIn);
}

QImage ProgramAsUsedFixture::shoot(const QString &name)
{
    return ShootScreen(m_screens + "/as-used-" + name + ".png");
}

QRect ProgramAsUsedFixture::onScreen(const QWidget *widget, const QRect &rect)
{
    return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
}

void ProgramAsUsedFixture::startWindow()
{
    m_window = std::make_unique<VXNMainWindow>();
    m_window->fFirstStart = false;
    // The instruments the start-up lists.
    m_window->DeviceManager()->queryDevices();
    m_window->OnStartupBuild();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Without a window manager the window takes the screen by its geometry.
    m_window->setGeometry(QGuiApplication::primaryScreen()->geometry());
    QTest::qWait(100);
}

LaSubWindow *ProgramAsUsedFixture::addPage()
{
    // The old count is also the new page's index: with 2 pages the count must become 3, and the
    // new page is page(2).
    const int before = m_window->PageCount();
    m_window->onAddLA_triggered();
    if (m_window->PageCount() != before + 1)
        return nullptr;
    m_window->setGeometry(QGuiApplication::primaryScreen()->geometry());
    return page(before);
}

LaSubWindow *ProgramAsUsedFixture::page(int index) const
{
    return qobject_cast<LaSubWindow *>(VXNMainWindow::PageOf(m_window->SubWindows().value(index)));
}

bool ProgramAsUsedFixture::capture(LaSubWindow *page)
{
    // Qt Test's macros leave the enclosing function with a plain return, so they need a void
    // lambda here; the failure is turned into false below.
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(page->pToolBar->isEnabled(), 3000);
        // A demo page warns before its capture.
        if (page->strDeviceSN.isEmpty())
            answerNextBox(QStringLiteral("OK"));
        // click() runs the connected slots before it returns, so the answer to a modal box has to
        // be arranged beforehand.
        page->pToolBar->Form()->bnLaStart->click();
        // A few percent of the memory are milliseconds of samples, more than
        // any view here shows: the run is stopped then, as a user may, so
        // that the sanitizer build does not convert the whole memory.
        QTRY_VERIFY_WITH_TIMEOUT(!page->IsCaptureRunning() || page->ProgressBar()->value() >= 300, 60000);
        if (page->IsCaptureRunning())
            page->pToolBar->Form()->bnLaStop->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->IsCaptureRunning(), 120000);
        QVERIFY(!page->Area()->Store()->IsEmpty());
        QTest::qWait(300);
    }();
    return !QTest::currentTestFailed();
}

bool ProgramAsUsedFixture::near(const QColor &a, const QColor &b, int tolerance)
{
    // Each channel is compared by itself and the limit is inclusive: with tolerance 10, 100
    // matches 110 but not 111.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

int ProgramAsUsedFixture::darkPixels(const QImage &image, const QRect &rect)
{
    int count = 0;
    // Clipping keeps pixel() inside the image. QRect's right() and bottom() are inclusive, hence
    // the <= in the loops; an empty overlap counts 0.
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            count += qGray(image.pixel(x, y)) < 80 ? 1 : 0;
    }
    return count;
}
