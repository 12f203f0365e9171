#include "DeviceBindingFixture.h"
#include "ModalDriver.h"
#include "ScreenShot.h"
#include "StandInControl.h"
#include "TestHome.h"

#include "app/core/EnvSettings.h"
#include "app/ui/VXNMainWindow.h"
#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "device/core/cDeviceManager.h"
#include "device/ui/PADeviceDlg.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaToolBar.h"
#include "page/ui/LaToolBarForm.h"
#include "waveform/core/LabelPalette.h"
#include "waveform/core/TimeDivTable.h"
#include "waveform/core/TimeRulerLayout.h"
#include "waveform/ui/ChannelLabel.h"
#include "waveform/ui/SaveAsSettingDlg.h"
#include "waveform/ui/WaveformArea.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <climits>
#include <functional>
#include <map>

// The program as a user meets it, under a real X server: pages made beside
// simulated instruments, a capture, the view's grid and ruler, a damaged
// file opened over open pages, the captions of the ribbon and the dialogs,
// and a start of the program itself. Every step leaves a screenshot
// build/screens/as-used-<n>-<what>.png, and the test looks at the picture.
class TestProgramAsUsed : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pagesWithoutAFreeInstrumentAreUsable();
    void captureIsDrawnAlikeAcrossTheView();
    void timeDivLabelAndGridAgree_data();
    void timeDivLabelAndGridAgree();
    void rulerLabelsDifferAtFineZoom();
    void messageOverThePagesKeepsTheTabs();
    void ribbonCaptionsFit();
    void deviceListHeadersFit();
    void aboutLogoIsWhole();
    void saveAsDialogKeepsItsSize();
    void decodeLabelNameIsShownWhole();
    void pulseWidthsOnlyWhereTheyFit_data();
    void pulseWidthsOnlyWhereTheyFit();
    void manyTabsKeepTheStatusReadable();
    void normalStartPrintsNoWarning();

private:
    QImage shoot(const QString &name);
    // The window as the start-up leaves it, over the whole screen.
    void startWindow();
    LaSubWindow *addPage();
    LaSubWindow *page(int index) const;
    // A capture on the page's instrument, run from its Go button; false
    // when it failed (the test has recorded why).
    bool capture(LaSubWindow *page);
    // A rectangle of a widget in the coordinates of a screenshot.
    static QRect onScreen(const QWidget *widget, const QRect &rect);

    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
    QString m_screens;
    std::unique_ptr<VXNMainWindow> m_window;
};

namespace {

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Pixels of a text (dark on a light button) inside rect.
int darkPixels(const QImage &image, const QRect &rect)
{
    int count = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            count += qGray(image.pixel(x, y)) < 80 ? 1 : 0;
    }
    return count;
}

// Two simulated instruments: the first page takes one, the next pages find
// none free.
const char kTwoInstruments[] = "[device]\nmodel=320\nserial=SIM320-0001\nusb=3\n"
                               "[device]\nmodel=320\nserial=SIM320-0002\nusb=3\n";

} // namespace

void TestProgramAsUsed::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (run through scripts/test.sh)");
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    m_screens = QStringLiteral(LUMIDEX_SCREENS_DIR);
    QVERIFY(QDir().mkpath(m_screens));
    VXNMainWindow::SetPageCreator(VirtualSubWindow::LogicAnalyzerPage,
                                  [](VXNMainWindow *w) { return new LaSubWindow(w); });
}

void TestProgramAsUsed::init()
{
    m_home.reset();
    m_home.reset(new TestHome);
    QVERIFY(m_home->UseSettingsFolderAsWorkingDirectory());
    ReloadEnvSettings();
    DeviceBindingFixture::Restore(m_standIn);
    QVERIFY(m_standIn.configure(QLatin1String(kTwoInstruments)));
    QVERIFY(DeviceLib::Load());
}

void TestProgramAsUsed::cleanup()
{
    if (m_window) {
        for (QMdiSubWindow *sub : m_window->SubWindows()) {
            if (VirtualSubWindow *p = VXNMainWindow::PageOf(sub))
                p->SetDataChanged(false);
        }
    }
    m_window.reset();
}

void TestProgramAsUsed::cleanupTestCase()
{
    VXNMainWindow::SetPageCreator(VirtualSubWindow::LogicAnalyzerPage, nullptr);
    DeviceBindingFixture::Restore(m_standIn);
}

QImage TestProgramAsUsed::shoot(const QString &name)
{
    return ShootScreen(m_screens + "/as-used-" + name + ".png");
}

QRect TestProgramAsUsed::onScreen(const QWidget *widget, const QRect &rect)
{
    return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
}

void TestProgramAsUsed::startWindow()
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

LaSubWindow *TestProgramAsUsed::addPage()
{
    const int before = m_window->PageCount();
    m_window->onAddLA_triggered();
    if (m_window->PageCount() != before + 1)
        return nullptr;
    m_window->setGeometry(QGuiApplication::primaryScreen()->geometry());
    return page(before);
}

LaSubWindow *TestProgramAsUsed::page(int index) const
{
    return qobject_cast<LaSubWindow *>(VXNMainWindow::PageOf(m_window->SubWindows().value(index)));
}

bool TestProgramAsUsed::capture(LaSubWindow *page)
{
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(page->pToolBar->isEnabled(), 3000);
        // A demo page warns before its capture.
        if (page->strDeviceSN.isEmpty())
            answerNextBox(QStringLiteral("OK"));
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

// A new page that finds both instruments taken is usable at once: its
// ribbon is enabled and Connect opens the device list.
void TestProgramAsUsed::pagesWithoutAFreeInstrumentAreUsable()
{
    startWindow();
    for (int i = 0; i < 3; ++i)
        QVERIFY(addPage());
    QVERIFY(page(0)->iVMIndex < DeviceLib::kNoSlot);
    LaSubWindow *third = page(2);
    QCOMPARE(third->iVMIndex, DeviceLib::kNoSlot);
    QTRY_VERIFY_WITH_TIMEOUT(page(1)->pToolBar->isEnabled() && third->pToolBar->isEnabled(), 3000);
    QTest::qWait(200);
    const QImage shot = shoot("1-third-page-ribbon");

    // The captions of an enabled ribbon are drawn black, a disabled one's
    // grey: the picture shows Connect, Go and Memory in black.
    LaToolBarForm *form = third->pToolBar->Form();
    for (QToolButton *button : {form->bnConnectDevLa, form->bnLaStart, form->bnLaMemory}) {
        QVERIFY(button->isEnabled());
        const QRect caption(0, button->height() - 24, button->width(), 22);
        QVERIFY2(darkPixels(shot, onScreen(button, caption)) > 10, qPrintable(button->objectName()));
    }

    QString dialogClass;
    onNextModal([this, &dialogClass](QWidget *modal) {
        dialogClass = QString::fromLatin1(modal->metaObject()->className());
        shoot("1-third-page-device-list");
        modal->close();
    });
    form->bnConnectDevLa->click();
    QCOMPARE(dialogClass, QStringLiteral("PADeviceDlg"));
}

// After a capture the view is drawn one way across its width: the stripes
// of the empty rows in one colour, without the marker's dimming beside the
// trigger, and the channels in their own colours everywhere.
void TestProgramAsUsed::captureIsDrawnAlikeAcrossTheView()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    QVERIFY(capture(p));
    const QImage shot = shoot("2-after-capture");
    WaveformArea *area = p->Area();
    const WaveformLabels &labels = area->Model().labels;

    // The first empty slot below the labels, in the middle of its height.
    int y = area->ViewRect.top() - area->LabelScrollOffset();
    int slot = 0;
    for (; slot < labels.Count(); ++slot)
        y += labels.Label(slot).iHeight + 1;
    y += labels.Label(slot).iHeight / 2;
    const QColor stripe = slot % 2 ? QColor(64, 64, 64) : QColor(0, 0, 0);
    const QColor dimmed(stripe.red() ^ 50, stripe.green() ^ 50, stripe.blue() ^ 50);
    const QRect line = onScreen(area, QRect(area->ViewRect.left() + 1, y, area->ViewRect.width() - 2, 1));
    int background = 0, dim = 0;
    for (int x = line.left(); x <= line.right(); ++x) {
        const QColor c = shot.pixelColor(x, line.top());
        background += c == stripe ? 1 : 0;
        dim += c == dimmed ? 1 : 0;
    }
    QCOMPARE(dim, 0);
    QVERIFY2(background > line.width() * 8 / 10, qPrintable(QString::number(background)));

    // CH-00's colour in each third of its row.
    const QColor colour(LabelColor(labels.Label(0).iColorIdx));
    const int rowTop = area->ViewRect.top() - area->LabelScrollOffset();
    const QRect row = onScreen(area, QRect(area->ViewRect.left(), rowTop + 2, area->ViewRect.width(),
                                           labels.Label(0).iHeight - 4));
    for (int third = 0; third < 3; ++third) {
        int coloured = 0;
        for (int x = row.left() + third * row.width() / 3; x < row.left() + (third + 1) * row.width() / 3; ++x)
            coloured += shot.pixelColor(x, row.center().y()) == colour ? 1 : 0;
        QVERIFY2(coloured > row.width() / 10, qPrintable(QStringLiteral("third %1").arg(third)));
    }
}

void TestProgramAsUsed::timeDivLabelAndGridAgree_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("new page") << "new-page";
    QTest::newRow("after a capture") << "after-capture";
    QTest::newRow("opened file") << "opened-file";
}

// The grid lines lie one division apart, and a division is the time of the
// "Time/Div" label, on a new page, after a capture and on an opened file.
void TestProgramAsUsed::timeDivLabelAndGridAgree()
{
    QFETCH(QString, state);
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    if (state != QLatin1String("new-page"))
        QVERIFY(capture(p));
    if (state == QLatin1String("opened-file")) {
        const QString path = m_home->path() + "/captured.VKW";
        QVERIFY(m_window->RunSaveJob(p, path, m_window->SubWindows().first(), QString()));
        m_window->onOpenFile(path);
        QCOMPARE(m_window->PageCount(), 2);
        p = page(1);
        m_window->setGeometry(QGuiApplication::primaryScreen()->geometry());
        QTest::qWait(300);
    }
    const QImage shot = shoot("3-time-div-" + state);
    WaveformArea *area = p->Area();
    const WaveformTimeAxis &axis = area->Model().axis;
    const quint64 division = TimeDivTable::Entry(axis.timeDivIndex);
    QCOMPARE(TimeDivTable::Entry(axis.timeDivIndex), quint64(200000000)); // "Time/Div = 200 us"
    // The time the view shows per 100 pixels is the label's.
    QCOMPARE(axis.displayWidth * quint64(TimeDivTable::PixelsPerDivision),
             division * quint64(axis.ViewPixels()));
    QCOMPARE(TimeRulerLayout::Compute(axis, area->rulerSpacing).majorTime, division);

    // The picture: the grid's dashed columns are 100 pixels apart.
    const QRect view = onScreen(area, area->ViewRect);
    QList<int> grid;
    for (int x = view.left() + 1; x < view.right(); ++x) {
        int dashes = 0;
        for (int y = view.top(); y <= view.bottom(); ++y)
            dashes += near(shot.pixelColor(x, y), QColor(0, 128, 128), 8) ? 1 : 0;
        if (dashes > view.height() / 4)
            grid << x;
    }
    QVERIFY2(grid.size() >= 5, qPrintable(QString::number(grid.size())));
    // A cursor's line may lie over a grid line and hide it.
    int closest = INT_MAX;
    for (int i = 1; i < grid.size(); ++i) {
        const int apart = grid[i] - grid[i - 1];
        QCOMPARE(apart % TimeDivTable::PixelsPerDivision, 0);
        closest = std::min(closest, apart);
    }
    QCOMPARE(closest, TimeDivTable::PixelsPerDivision);
}

// At 2 us per division neighbouring ruler labels read differently: the
// picture of each label differs from its neighbour's.
void TestProgramAsUsed::rulerLabelsDifferAtFineZoom()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    QVERIFY(capture(p));
    WaveformArea *area = p->Area();
    QAction twoMicroseconds;
    twoMicroseconds.setData(19);
    area->onTimeDivMenuClicked(&twoMicroseconds);
    // Away from the trigger, where the ticks count from the capture's start.
    area->Model().axis.triggerValid = false;
    area->Model().axis.displayStart = 1020000000;
    area->Model().axis.rangeChanged = true;
    area->update();
    QTest::qWait(200);
    const QImage shot = shoot("4-ruler-at-2us");
    QCOMPARE(TimeDivTable::Entry(area->Model().axis.timeDivIndex), quint64(2000000));

    TimeRulerLayout layout = TimeRulerLayout::Compute(area->Model().axis, area->rulerSpacing);
    std::sort(layout.majors.begin(), layout.majors.end(),
              [](const TimeRulerLayout::Major &a, const TimeRulerLayout::Major &b) { return a.x < b.x; });
    QVERIFY(layout.majors.size() > 5);
    const QRect &r = area->RulerRect;
    const int s = area->rulerSpacing;
    QImage previous;
    for (const TimeRulerLayout::Major &m : layout.majors) {
        const QRect box = onScreen(area, QRect(QPoint(m.x - s / 2 + 5, r.top() + 1),
                                               QPoint(m.x - s / 2 + s - 6, r.top() + r.height() / 2 - 1)));
        const QImage label = shot.copy(box);
        QVERIFY(darkPixels(label, label.rect()) > 5);
        if (!previous.isNull())
            QVERIFY2(label != previous, qPrintable(m.text));
        previous = label;
    }
}

// A damaged file opened over two pages: while its message is up the tabs
// are there and the page that was shown is shown again, with its data.
void TestProgramAsUsed::messageOverThePagesKeepsTheTabs()
{
    startWindow();
    LaSubWindow *first = addPage();
    QVERIFY(first);
    QVERIFY(capture(first));
    QVERIFY(addPage());
    // Back to the first page, which holds the capture.
    m_window->MdiArea()->setActiveSubWindow(m_window->SubWindows().first());
    QTRY_VERIFY(!first->Area()->Store()->IsEmpty());
    const QString bad = m_home->path() + "/damaged.VKW";
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\xA5'));
    file.close();

    bool tabsShown = false;
    int tabs = 0;
    bool pageWithData = false;
    QImage shot;
    QString message;
    onNextModalOf<QMessageBox>([&](QMessageBox *box) {
        QWidget *modal = box;
        message = box->text();
        tabsShown = m_window->pTabBar && m_window->pTabBar->isVisible();
        tabs = m_window->pTabBar ? m_window->pTabBar->count() : 0;
        pageWithData = m_window->MdiArea()->currentSubWindow() == m_window->SubWindows().first() &&
                       !first->Area()->Store()->IsEmpty() && first->isVisible();
        shot = shoot("8-message-over-the-pages");
        modal->close();
    });
    m_window->onOpenFile(bad);
    QCOMPARE(message, QStringLiteral("The file is not validated."));
    QVERIFY(tabsShown);
    QCOMPARE(tabs, 2);
    QVERIFY(pageWithData);
    // The picture: the tab texts are there, and the page's view shows its
    // traces, not the dotted rows of a page without data.
    QVERIFY(darkPixels(shot, onScreen(m_window->pTabBar, m_window->pTabBar->rect())) > 50);
    WaveformArea *area = first->Area();
    const QColor colour(LabelColor(area->Model().labels.Label(0).iColorIdx));
    const QRect row = onScreen(area, QRect(area->ViewRect.left(), area->ViewRect.top() + 10,
                                           area->ViewRect.width(), 1));
    int coloured = 0;
    for (int x = row.left(); x <= row.right(); ++x)
        coloured += shot.pixelColor(x, row.top()) == colour ? 1 : 0;
    QVERIFY2(coloured > row.width() / 2, qPrintable(QString::number(coloured)));
    QCOMPARE(m_window->PageCount(), 2);
}

// Every caption of the ribbon fits its button at the default font on a
// 1600 x 1000 screen: each button is at least as wide as its text needs.
void TestProgramAsUsed::ribbonCaptionsFit()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    QTRY_VERIFY_WITH_TIMEOUT(p->pToolBar->isEnabled(), 3000);
    QTabWidget *tabs = p->pToolBar->Form()->tabWidget;
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        QTest::qWait(100);
        shoot(QStringLiteral("11-ribbon-%1").arg(t));
        for (QToolButton *button : tabs->widget(t)->findChildren<QToolButton *>()) {
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            QVERIFY2(button->width() >= button->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 \"%2\": %3 < %4")
                                    .arg(button->objectName(), button->text())
                                    .arg(button->width())
                                    .arg(button->sizeHint().width())));
        }
    }
}

// The device list's two first columns are as wide as their headers need.
void TestProgramAsUsed::deviceListHeadersFit()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    QTRY_VERIFY_WITH_TIMEOUT(p->pToolBar->isEnabled(), 3000);
    // The modal windows are closed first and looked at afterwards, so that
    // a failed look cannot leave one open.
    QStringList headers;
    QList<int> room; // the section's width less the width its header needs
    onNextModal([&](QWidget *modal) {
        shoot("11-device-list");
        if (auto *table = modal->findChild<QTableWidget *>(QStringLiteral("deviceTable"))) {
            for (int c = 0; c < 2; ++c) {
                headers << table->horizontalHeaderItem(c)->text();
                room << table->horizontalHeader()->sectionSize(c) - table->horizontalHeader()->sectionSizeHint(c);
            }
        }
        modal->close();
    });
    p->pToolBar->Form()->bnConnectDevLa->click();
    QCOMPARE(headers, (QStringList{"Device", "Serial Number"}));
    for (int c = 0; c < 2; ++c)
        QVERIFY2(room[c] >= 0, qPrintable(headers[c]));
}

// The About dialog shows its whole logo.
void TestProgramAsUsed::aboutLogoIsWhole()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    QTRY_VERIFY_WITH_TIMEOUT(p->pToolBar->isEnabled(), 3000);
    QRect logoShown;
    QRect dialogRect;
    int logoEdge = -1; // opaque pixels in the last column of the logo's picture
    onNextModal([&](QWidget *modal) {
        shoot("11-about");
        auto *logo = modal->findChild<QLabel *>(QStringLiteral("lbLogo"));
        const QPixmap pixmap = logo ? logo->pixmap(Qt::ReturnByValue) : QPixmap();
        if (!pixmap.isNull()) {
            const QRect picture =
                QStyle::alignedRect(Qt::LeftToRight, logo->alignment(), pixmap.size(), logo->contentsRect());
            logoShown = QRect(logo->mapTo(modal, picture.topLeft()), picture.size());
            dialogRect = modal->rect();
            const QImage image = pixmap.toImage();
            logoEdge = 0;
            for (int y = 0; y < image.height(); ++y)
                logoEdge += qAlpha(image.pixel(image.width() - 1, y)) > 0 ? 1 : 0;
        }
        modal->close();
    });
    p->pToolBar->Form()->bnAbout->click();
    // The whole logo lies inside the dialog, and is not cut inside its own
    // picture either: its right edge is clear.
    QVERIFY2(dialogRect.contains(logoShown), qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                                                            .arg(logoShown.width())
                                                            .arg(logoShown.height())
                                                            .arg(dialogRect.width())
                                                            .arg(dialogRect.height())));
    QCOMPARE(logoEdge, 0);
}

// The Save As dialog keeps its size however often it is opened, as the
// recent paths it offers pile up.
void TestProgramAsUsed::saveAsDialogKeepsItsSize()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    QVERIFY(capture(p));
    QList<QSize> sizes;
    for (int i = 0; i < 3; ++i) {
        const QString name =
            m_home->path() + QStringLiteral("/capture-of-the-%1-run").arg(QString(i * 12, QLatin1Char('x')));
        onNextModalOf<SaveAsSettingDlg>([&, i](SaveAsSettingDlg *dialog) {
            sizes << dialog->size();
            shoot(QStringLiteral("11-save-waveform-%1").arg(i + 1));
            dialog->findChild<QComboBox *>(QStringLiteral("cbFileDir"))->setEditText(name + ".VKW");
            dialog->findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
        });
        m_window->onSaveAs_triggered();
        QTRY_VERIFY(QFileInfo(name + ".VKW").size() > 0);
    }
    QCOMPARE(sizes.size(), 3);
    QCOMPARE(sizes[1], sizes[0]);
    QCOMPARE(sizes[2], sizes[0]);
}

// A decode label's name wider than the label column ("BUS_MIPI SPMI") is
// shown whole, on two lines, not cut to "BUS_MIPI S".
void TestProgramAsUsed::decodeLabelNameIsShownWhole()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    WaveformArea *area = p->Area();
    QAction *entry = nullptr;
    for (QAction *action : area->DecoderMenu() ? area->DecoderMenu()->actions() : QList<QAction *>()) {
        if (action->data().toString() == QLatin1String("MIPI SPMI"))
            entry = action;
    }
    QVERIFY2(entry, "the build's SPMI plug-in is listed");
    onNextModal([this](QWidget *dialog) {
        shoot("12-spmi-settings");
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == QLatin1String("OK")) {
                b->click();
                return;
            }
        }
        dialog->close();
    });
    area->onAddMenuSelected(entry);
    const int label = area->Model().labels.Count() - 1;
    ChannelLabel *row = area->RowWidget(label);
    QVERIFY(row);
    QCOMPARE(WaveformLabels::NameOf(area->Model().labels.Label(label)), QStringLiteral("BUS_MIPI SPMI"));
    area->VerticalBar()->setValue(area->VerticalBar()->maximum());
    QTest::qWait(200);
    const QImage shot = shoot("11-decode-label");

    // As many text pixels as the name has when drawn on one wide line: none
    // of it is cut off.
    QImage reference(600, 40, QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        QPainter painter(&reference);
        painter.setFont(row->font());
        painter.setPen(Qt::black);
        painter.drawText(reference.rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("BUS_MIPI SPMI"));
    }
    const int whole = darkPixels(reference, reference.rect());
    // The row is selected (white text on blue) or not (black on grey).
    const QRect nameArea =
        onScreen(row, QRect(21, 0, row->width() - 21 - 14, row->height() - 12)).intersected(shot.rect());
    int shown = 0;
    for (int y = nameArea.top(); y <= nameArea.bottom(); ++y) {
        for (int x = nameArea.left(); x <= nameArea.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            shown += row->selected ? (c.red() > 175 && c.green() > 175 ? 1 : 0) : (qGray(c.rgb()) < 80 ? 1 : 0);
        }
    }
    QVERIFY2(shown > whole * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(shown).arg(whole)));
}

void TestProgramAsUsed::pulseWidthsOnlyWhereTheyFit_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("widthsShown"); // CH-01's 640 ns pulses
    QTest::newRow("2 us per division: 32-pixel pulses") << 19 << false;
    QTest::newRow("1 us per division: 64-pixel pulses") << 18 << true;
}

// The pulse widths of a channel are drawn only inside their pulses with
// room to the edges, never run together.
void TestProgramAsUsed::pulseWidthsOnlyWhereTheyFit()
{
    QFETCH(int, index);
    QFETCH(bool, widthsShown);
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    QVERIFY(capture(p));
    WaveformArea *area = p->Area();
    QAction step;
    step.setData(index);
    area->onTimeDivMenuClicked(&step);
    area->update();
    QTest::qWait(200);
    const QImage shot = shoot(QStringLiteral("11-pulse-widths-%1").arg(index == 19 ? "2us" : "1us"));

    // CH-01's row: its edges are the columns in its colour from rail to
    // rail; text is what else is in its colour between the rails.
    const WaveformLabels &labels = area->Model().labels;
    const int top = area->ViewRect.top() - area->LabelScrollOffset() + labels.Label(0).iHeight + 1;
    const int h = labels.Label(1).iHeight - 2;
    const QRect row = onScreen(area, QRect(area->ViewRect.left() + 2, top + 4, area->ViewRect.width() - 4, h - 8));
    const QColor colour(LabelColor(labels.Label(1).iColorIdx));
    QSet<int> edges;
    QMap<int, int> textPerColumn;
    for (int x = row.left(); x <= row.right(); ++x) {
        int coloured = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            coloured += near(shot.pixelColor(x, y), colour, 60) ? 1 : 0;
        if (coloured >= row.height() - 1)
            edges << x;
        else if (coloured > 0)
            textPerColumn[x] = coloured;
    }
    QVERIFY(edges.size() > 10);
    QCOMPARE(!textPerColumn.isEmpty(), widthsShown);
    // No text next to an edge.
    for (auto it = textPerColumn.cbegin(); it != textPerColumn.cend(); ++it) {
        for (int d = 1; d <= 2; ++d)
            QVERIFY2(!edges.contains(it.key() - d) && !edges.contains(it.key() + d),
                     qPrintable(QStringLiteral("text at %1 beside an edge").arg(it.key())));
    }
}

// With many pages the status line still shows the demo model's name.
void TestProgramAsUsed::manyTabsKeepTheStatusReadable()
{
    QVERIFY(m_standIn.configure(QString()));
    QVERIFY(DeviceLib::Load());
    startWindow();
    for (int i = 0; i < 10; ++i)
        QVERIFY(addPage());
    LaSubWindow *last = page(9);
    QTRY_VERIFY_WITH_TIMEOUT(last->DeviceLabel()->text().startsWith(QStringLiteral("Demo mode-")), 3000);
    QTest::qWait(200);
    shoot("11-many-tabs-status");
    QLabel *status = last->DeviceLabel();
    QVERIFY2(status->width() >= status->fontMetrics().horizontalAdvance(status->text()),
             qPrintable(QStringLiteral("\"%1\" in %2 pixels").arg(status->text()).arg(status->width())));
}

// The program itself started on a page file prints no Qt warning.
void TestProgramAsUsed::normalStartPrintsNoWarning()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    const QString file = m_home->path() + "/start.VKW";
    QVERIFY(m_window->RunSaveJob(p, file, m_window->SubWindows().first(), QString()));
    p->SetDataChanged(false);
    m_window->hide();

    const QString runtime = m_home->path() + "/runtime";
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_home->path());
    env.insert("XDG_CONFIG_HOME", m_home->path() + "/.config");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("TMPDIR", m_home->path());
    env.insert("LUMIDEX_STANDIN_DEVICES", "2");
    env.remove("QT_QPA_PLATFORM");
    env.remove("LUMIDEX_TEST");
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationDirPath() + "/LUMIDEX", {file});
    QVERIFY(program.waitForStarted());
    // The splash, the window and the page of the file.
    QTest::qWait(9000);
    shoot("13-started-on-a-page-file");
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();
    const QStringList lines = QString::fromLocal8Bit(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    // Qt's own messages begin with the class that warns ("QCssParser::...",
    // "QWidget::...").
    const QRegularExpression qtMessage(QStringLiteral("^Q[A-Za-z]+(::[A-Za-z]+)?:"));
    for (const QString &line : lines)
        QVERIFY2(!qtMessage.match(line).hasMatch(), qPrintable(line));
}

QTEST_MAIN(TestProgramAsUsed)
#include "TestProgramAsUsed.moc"
