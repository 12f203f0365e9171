// The logic-analyzer page's repeated series in the main window: every run
// saved under its own name, and the series ended by a lost instrument or a
// run that cannot be read.

#include "DeviceBindingFixture.h"
#include "LaPageWindowFixture.h"
#include "TestSuites.h"

#include "app/ui/VXNMainWindow.h"
#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "device/core/cDeviceManager.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaToolBar.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QtTest>

class TestLaPageRepeatedCapture : public LaPageWindowFixture
{
    Q_OBJECT

private slots:
    void repeatedCaptureSavesEveryRun();
    void deviceLostEndsTheRepeatedSeries_data();
    void deviceLostEndsTheRepeatedSeries();
    void unreadRunEndsTheRepeatedSeries();
};

// A repeated series saves every run under its own name in the working
// folder, though the automatic save after each capture is off.
void TestLaPageRepeatedCapture::repeatedCaptureSavesEveryRun()
{
#ifdef __SANITIZE_ADDRESS__
    // Each run of the series captures, converts and saves the demo model's
    // full memory (hundreds of megabytes): minutes per run under the
    // sanitizer. The 64-bit and 32-bit builds run it.
    QSKIP("too slow under the address sanitizer");
#endif
    VXNMainWindow window;
    start(window);
    window.onAddLA_triggered();
    auto *page = qobject_cast<LaSubWindow *>(window.SubWindows().first()->widget());
    QVERIFY(page);
    page->on_ChechVMConnect();
    const QDir work(m_home->path() + QStringLiteral("/work"));
    const auto saved = [&work] { return work.entryList({QStringLiteral("VK_*.VKW")}, QDir::Files); };
    page->onRepeatStartCapture();
    QVERIFY(page->IsCaptureRunning());
    QTRY_VERIFY_WITH_TIMEOUT(saved().size() >= 2, 90000);
    page->onStopCapture();
    QTRY_VERIFY_WITH_TIMEOUT(!page->IsCaptureRunning(), 60000);
    const QStringList files = saved();
    QVERIFY(files.size() >= 2);
    for (const QString &name : files)
        QVERIFY2(name.contains(QRegularExpression(QStringLiteral("^VK_\\d{8}_\\d{6}_\\d+(_\\d+)?\\.VKW$"))),
                 qPrintable(name));
    QVERIFY(!page->pToolBar->IsCaptureRunning());
}

void TestLaPageRepeatedCapture::deviceLostEndsTheRepeatedSeries_data()
{
    QTest::addColumn<bool>("pageFirst");
    QTest::newRow("the controller notices") << false;
    QTest::newRow("the page notices") << true;
}

// An instrument unplugged during a run of a repeated series: the series
// ends there, the broken run is not saved and no next run starts, whichever
// side notices the loss first.
void TestLaPageRepeatedCapture::deviceLostEndsTheRepeatedSeries()
{
    QFETCH(bool, pageFirst);
    DeviceBindingFixture::Restore(m_standIn);
    QVERIFY(m_standIn.configure(QStringLiteral("[device]\nmodel = 320\nserial = SN-SERIES\n")));
    QVERIFY(DeviceLib::Load());
    VXNMainWindow window;
    start(window);
    QCOMPARE(window.DeviceManager()->queryDevices(), 1);
    window.onAddLA_triggered();
    auto *page = qobject_cast<LaSubWindow *>(window.SubWindows().first()->widget());
    QVERIFY(page);
    QCOMPARE(page->strDeviceSN, QStringLiteral("SN-SERIES"));
    // The test runs the page's connection ticks itself.
    const auto tick = [page] {
        page->on_ChechVMConnect();
        page->StopStatusTimer();
    };
    tick();
    KDN_LaCapture *capture = page->Capture();
    QSignalSpy lost(capture, &KDN_LaCapture::sig_CaptureDeviceLost);
    QSignalSpy finished(capture, &KDN_LaCapture::ClearRunning);
    m_standIn.clearLog();
    page->onRepeatStartCapture();
    QVERIFY(page->IsCaptureRunning());
    QTRY_VERIFY_WITH_TIMEOUT(capture->IsRunning(), 2000);
    m_standIn.setAttached(0, false);
    if (pageFirst)
        tick();
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 3000);
    QVERIFY(!page->IsCaptureRunning());
    // The controller's road asks for the reset, done on the next tick.
    tick();
    QCOMPARE(page->iVMIndex, 10);
    QTest::qWait(1500);
    QVERIFY(!page->IsCaptureRunning());
    QVERIFY(!capture->IsCaptureActive());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(m_standIn.log({QStringLiteral("laRun")}).size(), 1);
    const QDir work(m_home->path() + QStringLiteral("/work"));
    QCOMPARE(work.entryList({QStringLiteral("VK_*.VKW")}, QDir::Files), QStringList());
    QVERIFY(!page->pToolBar->IsCaptureRunning());
}

// No memory for the read buffer: the run of a repeated series ends unread,
// the user is told, nothing is saved and no next run starts.
void TestLaPageRepeatedCapture::unreadRunEndsTheRepeatedSeries()
{
    DeviceBindingFixture::Restore(m_standIn);
    QVERIFY(m_standIn.configure(QStringLiteral("[device]\nmodel = 320\nserial = SN-SERIES\n")));
    QVERIFY(DeviceLib::Load());
    KDN_LaCapture::SetReadBufferLimit(1024);
    VXNMainWindow window;
    start(window);
    window.onAddLA_triggered();
    auto *page = qobject_cast<LaSubWindow *>(window.SubWindows().first()->widget());
    QVERIFY(page);
    KDN_LaCapture *capture = page->Capture();
    QSignalSpy unread(capture, &KDN_LaCapture::sig_CaptureUnread);
    QSignalSpy warnings(capture, &KDN_LaCapture::sig_CaptureWarning);
    m_standIn.clearLog();
    page->onRepeatStartCapture();
    QTRY_COMPARE_WITH_TIMEOUT(unread.count(), 1, 5000);
    KDN_LaCapture::SetReadBufferLimit(0);
    QTRY_VERIFY_WITH_TIMEOUT(!page->IsCaptureRunning(), 2000);
    QTest::qWait(500);
    QVERIFY(!page->IsCaptureRunning());
    QVERIFY(!page->pToolBar->IsCaptureRunning());
    QCOMPARE(m_standIn.log({QStringLiteral("laRun")}).size(), 1);
    const QDir work(m_home->path() + QStringLiteral("/work"));
    QCOMPARE(work.entryList({QStringLiteral("VK_*.VKW")}, QDir::Files), QStringList());
    // The user is told why (the box itself is the page's warning box).
    QVERIFY(!warnings.isEmpty());
    QCOMPARE(warnings.first().first().toString(), QStringLiteral("Memory not enough!"));
}

LUMIDEX_TEST_MAIN(TestLaPageRepeatedCapture)
#include "TestLaPageRepeatedCapture.moc"
