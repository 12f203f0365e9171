#include "app/core/EnvSettings.h"
#include "app/core/FormatHelpers.h"
#include "app/ui/VXNMainWindow.h"
#include "papage/ui/PAWaitStopDlg.h"

#include "FakePage.h"
#include "TestHome.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QThread>
#include <QtTest>

#include <atomic>

class TestPAWaitStopDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void busyFormTitleAndButtons();
    void swapJobRunsOnTheWorker();
    void staysOpenUntilForceStop();
    void cancelOfALoadCancelsTheFileJob();
    void fileProgress();
    void startupMessages_data();
    void startupMessages();

private:
    QScopedPointer<TestHome> m_home;
};

void TestPAWaitStopDlg::initTestCase()
{
    m_home.reset(new TestHome);
    ReloadEnvSettings();
}

void TestPAWaitStopDlg::busyFormTitleAndButtons()
{
    PAWaitStopDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("Processing"));
    QVERIFY(!dialog.CancelShown());
    QCOMPARE(dialog.size(), QSize(442, 173));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    dialog.SetTitle(" - Save CSV file");
    QCOMPARE(dialog.windowTitle(), QString("Processing - Save CSV file"));
    VXNMainWindow window;
    dialog.SetLoadJob(&window, "/x.VKW", 0);
    QCOMPARE(dialog.Job(), int(PAWaitStopDlg::LoadJob));
    QVERIFY(dialog.CancelShown());
    QCOMPARE(dialog.Message(), QString("Waiting..."));
    dialog.SetSwapJob(&window, nullptr);
    QVERIFY(!dialog.CancelShown());
}

void TestPAWaitStopDlg::swapJobRunsOnTheWorker()
{
    VXNMainWindow window;
    auto *a = new FakePage;
    auto *b = new FakePage;
    QMdiSubWindow *subA = window.MdiArea()->addSubWindow(a);
    QMdiSubWindow *subB = window.MdiArea()->addSubWindow(b);
    a->SwapPageData(true, true, false);
    a->data = "first page";
    a->fSwapDirty = true;
    Q_UNUSED(subA)
    PAWaitStopDlg dialog(&window);
    dialog.SetSwapJob(&window, subB);
    dialog.exec();
    QVERIFY(!a->fActive);
    QVERIFY(b->fActive);
    QVERIFY(a->data.isEmpty());
    QVERIFY(a->HasSwapFile());
    QVERIFY(!dialog.IsBusy());
    QVERIFY(!dialog.OverlayShown());
}

void TestPAWaitStopDlg::staysOpenUntilForceStop()
{
    VXNMainWindow window;
    PAWaitStopDlg dialog(&window);
    std::atomic<bool> ran{false};
    QThread *worker = nullptr;
    dialog.SetJob(
        PAWaitStopDlg::SaveJob, &window,
        [&] {
            worker = QThread::currentThread();
            ran = true;
        },
        false);
    bool openAfterJob = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        if (!ran)
            return;
        poll.stop();
        QTest::qWait(50);
        openAfterJob = dialog.isVisible() && dialog.IsBusy() && dialog.OverlayShown();
        emit window.sig_ForceStop();
    });
    poll.start(5);
    dialog.exec();
    QVERIFY(openAfterJob);
    QVERIFY(worker && worker != QThread::currentThread());
    QVERIFY(!dialog.isVisible());
}

void TestPAWaitStopDlg::cancelOfALoadCancelsTheFileJob()
{
    VXNMainWindow window;
    auto *la = new FakePage(VirtualSubWindow::LogicAnalyzerPage);
    auto *pa = new FakePage(VirtualSubWindow::ProtocolAnalyzerPage);
    window.pLaCandidate = window.MdiArea()->addSubWindow(la);
    window.pPaCandidate = window.MdiArea()->addSubWindow(pa);
    PAWaitStopDlg dialog(&window);
    dialog.SetJob(
        PAWaitStopDlg::LoadJob, &window,
        [&] {
            while (!la->fLoadAborted)
                QThread::msleep(5);
            emit window.sig_ForceStop();
        },
        true);
    QTimer::singleShot(50, &dialog, [&] {
        auto *cancel = dialog.findChild<QPushButton *>("m_bnCancel");
        QVERIFY(cancel->isVisible());
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    dialog.exec();
    QVERIFY(dialog.CancelRequested());
    QVERIFY(la->fLoadAborted);
    QVERIFY(pa->fLoadAborted);
}

void TestPAWaitStopDlg::fileProgress()
{
    VXNMainWindow window;
    PAWaitStopDlg dialog(&window);
    const QString file = "/home/user/a/rather/deep/folder/of/measurements/run.VKW";
    dialog.SetJob(
        PAWaitStopDlg::LoadJob, &window,
        [&] {
            window.SetProgress(0);
            emit window.sig_OnFileProcStart(true, file);
            QThread::msleep(150);
            window.SetProgress(10000);
            QThread::msleep(250);
            emit window.sig_OnSetMsg2("second line");
            emit window.sig_ForceStop();
        },
        true);
    QString message;
    int maximum = 0;
    bool overlayGone = false;
    connect(
        &window, &VXNMainWindow::sig_OnSetMsg2, &dialog,
        [&] {
            message = dialog.Message();
            maximum = dialog.ProgressValue();
            overlayGone = !dialog.OverlayShown();
        },
        Qt::QueuedConnection);
    dialog.exec();
    QCOMPARE(message, QString("Loading: ") + ElidePathText(file, 32));
    QCOMPARE(maximum, 10000);
    QVERIFY(overlayGone);
    QCOMPARE(dialog.SecondMessage(), QString("second line"));
    dialog.OnFileNameChange(false, "/b.VKW");
    QCOMPARE(dialog.Message(), QString("Saving: /b.VKW"));
}

void TestPAWaitStopDlg::startupMessages_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("logic analyzer") << 0 << "Preparing the Logic Analyzer...";
    QTest::newRow("protocol analyzer") << 1 << "Preparing the Protocol Analyzer...";
    QTest::newRow("conversion") << 2 << "Converting Protocol Analyzer to Logic Analyzer...";
}

void TestPAWaitStopDlg::startupMessages()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    VXNMainWindow window;
    PAWaitStopDlg dialog(&window);
    dialog.PrepareStartupMessage(&window, index);
    dialog.show();
    QCOMPARE(dialog.Message(), text);
    QVERIFY(dialog.ProgressShown());
    QCOMPARE(dialog.ProgressValue(), 0);
    dialog.SetProgress(7);
    QCOMPARE(dialog.ProgressValue(), 7);
}

QTEST_MAIN(TestPAWaitStopDlg)
#include "TestPAWaitStopDlg.moc"
