#include "SpmiLaPage.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "app/core/EnvSettings.h"
#include "lapage/ui/LaSubWindowForm.h"

#include <QDir>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QtTest>

// A logic-analyzer page with an SPMI decode label over the demo traffic on a
// real X server, saved as a picture for people to look at (build/<flavour>/screens).
class TestSpmiDecodeScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void spmiDecodeLabel()
    {
        TestHome home;
        QDir().mkpath(home.settingsFolder());
        ReloadEnvSettings();
        qRegisterMetaType<QAbstractTableModel *>();
        qRegisterMetaType<int *>("int*");

        SpmiLaPage p(3);
        WaveformArea *area = p.Area();
        p.page->resize(1400, 800);
        // Most of the page for the waveforms: the report pane stays empty.
        p.page->Form()->splitter->setSizes({600, 100});
        QCursor::setPos(0, 999);
        p.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
        QSignalSpy reports(area, &WaveformArea::sig_UpdateDecodeReport);
        QVERIFY(p.AddDecodeLabel("MIPI SPMI") >= 0);
        QTRY_VERIFY(!reports.isEmpty() && reports.last()[1].value<QAbstractTableModel *>());
        QTRY_COMPARE(area->OutstandingDecodeRuns(), 0);

        // 500 ns per division from the capture's start, the rows from the top.
        area->Model().axis.SetTimeDivIndex(17);
        area->Model().axis.displayStart = 0;
        area->VerticalBar()->setValue(0);
        area->update();
        QTest::qWait(300);
        const QPixmap shot = p.page->screen()->grabWindow(p.page->winId());
        QVERIFY(!shot.isNull());
        const QString folder = QStringLiteral(LUMIDEX_SCREENS_DIR);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(shot.save(folder + QStringLiteral("/spmi_decode_label.png")));
        QCOMPARE(shot.size(), QSize(1400, 800));
    }
};

LUMIDEX_TEST_MAIN(TestSpmiDecodeScreenshot)
#include "TestSpmiDecodeScreenshot.moc"
