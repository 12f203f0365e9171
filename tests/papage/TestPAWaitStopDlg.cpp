/*
 * Drives the wait dialog through its uses: file jobs (load, swap, save, export) that run on a
 * worker thread while exec() blocks the test, and the end of a capture, which the dialog polls
 * through a PAWaitStopSource. As exec() blocks, a test looks at the open dialog from timers or
 * queued slots, copies what it sees into locals and checks them after exec() returns. The jobs
 * written here end the dialog with sig_ForceStop. The bar's arithmetic for a capture is tested
 * apart from the dialog, on PAWaitStopProgress.
 */
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "app/core/FormatHelpers.h"
#include "app/ui/VXNMainWindow.h"
#include "decode/core/ReportJob.h"
#include "page/core/FileJobSignals.h"
#include "papage/core/PAWaitStopProgress.h"
#include "papage/core/PAWaitStopSource.h"
#include "papage/ui/PAWaitStopDlg.h"

#include "FakePage.h"
#include "TestHome.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QThread>
#include <QtTest>

#include <QElapsedTimer>

#include <atomic>

namespace {

// A capture that the test ends: its figures as the worker polls them, and
// what the dialog asked of it.
class FakeCapture : public PAWaitStopSource
{
public:
    // The figures are atomic because a test changes them on its own thread while the worker may be
    // reading them.
    std::atomic<bool> running{true};
    std::atomic<bool> readerIdle{false};
    std::atomic<int> readerRemaining{0};
    std::atomic<int> workRemaining{0};
    std::atomic<bool> monitor{false};
    // Not atomic: a test sets it before it builds the dialog and leaves it alone afterwards.
    bool twoPhase = false;
    std::atomic<int> polls{0};
    // The three counters are plain ints, so tests read them only after exec() has returned.
    int paused = 0;
    int decodersStopped = 0;
    int statusRefreshes = 0;

    bool CaptureRunning() const override { return running; }
    bool ReaderIdle() const override { return readerIdle; }
    int ReaderRemainingPercent() const override { return readerRemaining; }
    // Gives 0 unless the flag is set, so a caller that passes false sees a finished work file
    // whatever the test put in workRemaining.
    int WorkFileRemainingPercent(bool flag) const override
    {
        ++const_cast<FakeCapture *>(this)->polls;
        return flag ? workRemaining.load() : 0;
    }
    bool MonitorActive() const override { return monitor; }
    // A fixed value that differs from the 70 that workRemaining = 30 gives, so a test can tell
    // which figure the bar took.
    int MonitorProgress() const override { return 40; }
    QString MonitorStateText() const override { return QStringLiteral("Data Transferring..."); }
    bool TwoPhase() const override { return twoPhase; }
    void PauseReader() override { ++paused; }
    void StopDecoders() override { ++decodersStopped; }
    void RefreshStatus() override { ++statusRefreshes; }
};

} // namespace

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
    void captureProgress_data();
    void captureProgress();
    void captureFormFollowsTheCapture_data();
    void captureFormFollowsTheCapture();
    void twoPhaseWaitsForTheDecoders();
    void cancelOfACaptureEnd();
    void exportJobShowsItsProgress();
    void cancelOfAnExportStopsIt();

private:
    QScopedPointer<TestHome> m_home;
};

void TestPAWaitStopDlg::initTestCase()
{
    m_home.reset(new TestHome);
    // Must follow the creation of the test home, so that the settings are read again with that
    // home in place.
    ReloadEnvSettings();
}

void TestPAWaitStopDlg::busyFormTitleAndButtons()
{
    // This dialog is never executed: the test checks only the form that the constructor and each
    // setter give it.
    PAWaitStopDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("Processing"));
    QVERIFY(!dialog.CancelShown());
    QCOMPARE(dialog.size(), QSize(442, 173));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    dialog.SetTitle(" - Save CSV file");
    QCOMPARE(dialog.windowTitle(), QString("Processing - Save CSV file"));
    VXNMainWindow window;
    dialog.SetLoadJob(&window, [&window] { window.OnFileProcFinish(QStringLiteral("/x.VKW"), 0); });
    QCOMPARE(dialog.Job(), int(PAWaitStopDlg::LoadJob));
    QVERIFY(dialog.CancelShown());
    QCOMPARE(dialog.Message(), QString("Waiting..."));
    // Set on the same dialog after the load job, so the setter must also take back the Cancel
    // button that the load form showed.
    dialog.SetSwapJob(&window, [&window] { window.OnFileProcFinish(nullptr); });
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
    // Data marked dirty has to go to the swap file when the page is swapped out; the checks below
    // expect the page emptied and the file present.
    a->fSwapDirty = true;
    Q_UNUSED(subA)
    PAWaitStopDlg dialog(&window);
    dialog.SetSwapJob(&window, [&window, subB] { window.OnFileProcFinish(subB); });
    dialog.exec();
    QVERIFY(!a->fActive);
    QVERIFY(b->fActive);
    QVERIFY(a->data.isEmpty());
    QVERIFY(a->HasSwapFile());
    QVERIFY(!dialog.IsBusy());
    QVERIFY(!dialog.OverlayShown());
}

// The job's return alone must not close the dialog; sig_ForceStop does.
void TestPAWaitStopDlg::staysOpenUntilForceStop()
{
    VXNMainWindow window;
    PAWaitStopDlg dialog(&window);
    // Set after the worker pointer and read by the timer on the test's thread.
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
        // Keeps the event loop running for 50 ms after the job's body is done, time enough for a
        // dialog that closes on the job's end to do so before the state is taken.
        QTest::qWait(50);
        openAfterJob = dialog.isVisible() && dialog.IsBusy() && dialog.OverlayShown();
        // Lets exec() return; the job itself never sends this signal.
        emit window.FileJobEvents()->sig_ForceStop();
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
            // The job ends only when the page is told to abort, so exec() returning already shows
            // that the click reached the page.
            while (!la->fLoadAborted)
                QThread::msleep(5);
            emit window.FileJobEvents()->sig_ForceStop();
        },
        true);
    // Fires inside the event loop of exec(), when the button is on screen and can take a real
    // click.
    QTimer::singleShot(50, &dialog, [&] {
        auto *cancel = dialog.findChild<QPushButton *>("m_bnCancel");
        QVERIFY(cancel->isVisible());
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    dialog.exec();
    QVERIFY(dialog.CancelRequested());
    QVERIFY(la->fLoadAborted);
    // The job waits only for the first page's flag; this one shows that the cancel went to both
    // candidates.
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
            emit window.FileJobEvents()->sig_OnFileProcStart(true, file);
            // The pauses give the dialog's thread time to take up each step before the next one
            // comes.
            QThread::msleep(150);
            window.SetProgress(10000);
            QThread::msleep(250);
            emit window.FileJobEvents()->sig_OnSetMsg2("second line");
            emit window.FileJobEvents()->sig_ForceStop();
        },
        true);
    QString message;
    int maximum = 0;
    bool overlayGone = false;
    // The signal comes from the worker; the queued connection with the dialog as context runs the
    // lambda on the dialog's thread, where widgets may be read, and while the dialog is still
    // open.
    connect(
        window.FileJobEvents(), &FileJobSignals::sig_OnSetMsg2, &dialog,
        [&] {
            message = dialog.Message();
            // Holds the bar's value at the end of the load, 10000, not the upper end of its range.
            maximum = dialog.ProgressValue();
            overlayGone = !dialog.OverlayShown();
        },
        Qt::QueuedConnection);
    dialog.exec();
    QCOMPARE(message, QString("Loading: ") + ElidePathText(file, 32));
    QCOMPARE(maximum, 10000);
    QVERIFY(overlayGone);
    QCOMPARE(dialog.SecondMessage(), QString("second line"));
    // Called directly, with false for a save; a path this short is shown whole.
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
    // No job is set and show() is used in place of exec(): the caller goes on and moves the bar
    // itself with SetProgress.
    dialog.PrepareStartupMessage(&window, index);
    dialog.show();
    QCOMPARE(dialog.Message(), text);
    QVERIFY(dialog.ProgressShown());
    QCOMPARE(dialog.ProgressValue(), 0);
    dialog.SetProgress(7);
    QCOMPARE(dialog.ProgressValue(), 7);
}

// Polls in order: each row's reader and work-file remaining percents and
// the values the bar shows.
void TestPAWaitStopDlg::captureProgress_data()
{
    QTest::addColumn<bool>("userBroke");
    QTest::addColumn<bool>("twoPhase");
    QTest::addColumn<QList<int>>("reader");
    QTest::addColumn<QList<int>>("work");
    QTest::addColumn<QList<int>>("values");
    // Without a break the reader's figure does not count: 100 - 80 = 20, then 100 - 30 = 70.
    QTest::newRow("plain stop") << false << false << QList<int>{90, 0} << QList<int>{80, 30}
                                << QList<int>{20, 70};
    // The work file gets the bar's first half, (100 - 80) / 2 = 10 and then 100 / 2 = 50, which
    // leaves the second half to the decoders.
    QTest::newRow("plain stop, decoders after") << false << true << QList<int>{0, 0} << QList<int>{80, 0}
                                                << QList<int>{10, 50};
    // The reader's part first; once it is 0 the work file from the next
    // poll on, in the second quarter or half.
    QTest::newRow("broke") << true << false << QList<int>{60, 0, 0, 50} << QList<int>{90, 90, 40, 0}
                           << QList<int>{20, 50, 55, 75};
    // Reader and work file get a quarter each: 100 / 4 = 25 when the reader is through, then 25 +
    // (100 - 20) / 4 = 45.
    QTest::newRow("broke, decoders after") << true << true << QList<int>{0, 0} << QList<int>{100, 20}
                                           << QList<int>{25, 45};
    // 100 - (-5) would be 105; the bar stops at 100.
    QTest::newRow("figures out of range") << false << false << QList<int>{0} << QList<int>{-5}
                                          << QList<int>{100};
}

void TestPAWaitStopDlg::captureProgress()
{
    QFETCH(bool, userBroke);
    QFETCH(bool, twoPhase);
    QFETCH(QList<int>, reader);
    QFETCH(QList<int>, work);
    QFETCH(QList<int>, values);
    PAWaitStopProgress progress(userBroke, twoPhase);
    // One object takes the polls in order because it remembers that the reader has reached 0. In
    // the row "broke" the reader's figure goes back up to 50 in the last poll, yet the value still
    // comes from the work file.
    for (int i = 0; i < values.size(); ++i) {
        PAWaitStopProgress::Poll poll;
        poll.readerRemaining = reader.at(i);
        poll.workFileRemaining = work.at(i);
        QCOMPARE(progress.Next(poll), values.at(i));
    }
    // A monitor run shows its own progress whatever else.
    PAWaitStopProgress::Poll monitor;
    monitor.monitor = true;
    monitor.monitorProgress = 40;
    // By itself this would give a low value, so the 40 can only come from the monitor.
    monitor.workFileRemaining = 100;
    QCOMPARE(progress.Next(monitor), 40);
}

void TestPAWaitStopDlg::captureFormFollowsTheCapture_data()
{
    QTest::addColumn<bool>("readerIdle");
    QTest::addColumn<bool>("monitor");
    QTest::addColumn<bool>("barShown");
    QTest::addColumn<QString>("message");
    QTest::newRow("reader idle") << true << false << false << "Waiting...";
    QTest::newRow("reader busy") << false << false << true << "Waiting...";
    QTest::newRow("monitor") << false << true << true << "Data Transferring...";
}

// The capture form runs until the capture has ended, polling it and
// feeding the bar, and ends 300 ms after the last poll.
void TestPAWaitStopDlg::captureFormFollowsTheCapture()
{
    QFETCH(bool, readerIdle);
    QFETCH(bool, monitor);
    QFETCH(bool, barShown);
    QFETCH(QString, message);
    FakeCapture capture;
    capture.readerIdle = readerIdle;
    capture.monitor = monitor;
    capture.workRemaining = 30;
    PAWaitStopDlg dialog(&capture, nullptr, false);
    QCOMPARE(dialog.Message(), QString("Waiting..."));
    bool shown = false;
    int value = -1;
    QString text;
    QElapsedTimer clock;
    qint64 endedAt = -1;
    // The bar and the text are copied before running is cleared, so they show the dialog in the
    // middle of the capture.
    QTimer::singleShot(300, &dialog, [&] {
        shown = dialog.ProgressShown();
        value = dialog.ProgressValue();
        text = dialog.Message();
        capture.running = false;
        // Taken after running is cleared; the poll that notices the end can only come later, so
        // the 300 ms measured from here are a lower bound.
        endedAt = clock.elapsed();
    });
    clock.start();
    dialog.exec();
    const qint64 closedAt = clock.elapsed();
    QCOMPARE(shown, barShown);
    QCOMPARE(text, message);
    // The value counts only where the bar shows: 40 is the monitor's own figure, 70 is 100 - 30
    // from the work file.
    if (barShown)
        QCOMPARE(value, monitor ? 40 : 70);
    QVERIFY(closedAt - endedAt >= 300);
    // One poll of a capture that ends at once; the status bar refreshed at
    // the poll and at the end.
    QVERIFY(capture.statusRefreshes >= 2);
    QVERIFY(!dialog.isVisible());
}

void TestPAWaitStopDlg::twoPhaseWaitsForTheDecoders()
{
    FakeCapture capture;
    capture.twoPhase = true;
    // The capture is over before the dialog opens, so only the decoders can keep it open.
    capture.running = false;
    PAWaitStopDlg dialog(&capture, nullptr, false);
    bool openWithCancel = false;
    int lowProgress = -1;
    QTimer::singleShot(200, &dialog, [&] {
        openWithCancel = dialog.isVisible() && dialog.CancelShown();
        // State 2 is a decode still under way: the bar moves and the dialog stays. State 6 below
        // finishes it and takes the bar to 100 despite the lower figure.
        dialog.DecodeProcess(0.25, 2);
        lowProgress = dialog.ProgressValue();
        // Done, though the progress it reports is lower.
        dialog.DecodeProcess(0.1, 6);
    });
    dialog.exec();
    QVERIFY(openWithCancel);
    QCOMPARE(lowProgress, 75);
    QCOMPARE(dialog.ProgressValue(), 100);
    QVERIFY(dialog.DecodeFinished());
}

// Cancel while a capture ends: the decoders stop and the reader pauses;
// the dialog ends without waiting for the capture.
void TestPAWaitStopDlg::cancelOfACaptureEnd()
{
    FakeCapture capture;
    capture.twoPhase = true;
    PAWaitStopDlg dialog(&capture, nullptr, true);
    QTimer::singleShot(100, &dialog, [&] { dialog.on_m_bnCancel_clicked(); });
    QElapsedTimer clock;
    clock.start();
    dialog.exec();
    // A wide limit that only tells a prompt close from a wait for the capture.
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(dialog.CancelRequested());
    QCOMPARE(capture.decodersStopped, 1);
    QCOMPARE(capture.paused, 1);
    // Nothing ended the capture, so the dialog cannot have closed because of it.
    QVERIFY(capture.running);
}

// The export job (4): the bar from the start, the window's progress value
// following the export's, the lines below it, Cancel shown.
void TestPAWaitStopDlg::exportJobShowsItsProgress()
{
    VXNMainWindow window;
    PAWaitStopDlg dialog(&window);
    ReportJob job;
    // The two flags are a handshake: the worker stops at one half until the timer has copied the
    // dialog's state, then seen lets it finish.
    std::atomic<bool> halfway{false};
    std::atomic<bool> seen{false};
    const QString file = "/home/user/a/rather/deep/folder/of/measurements/run.CSV";
    dialog.SetExportJob(
        &window,
        [&] {
            window.SetProgress(0);
            emit window.FileJobEvents()->sig_OnFileProcStart(false, file);
            // Half of the job is 5000 on the window's scale of 10000, and 2000 of the 4000 lines
            // given to SetExportJob.
            job.SetProgress(0.5);
            halfway = true;
            while (!seen)
                QThread::msleep(5);
            job.SetProgress(1.0);
            window.SetProgress(10000);
            emit window.FileJobEvents()->sig_ForceStop();
        },
        &job, 4000, file);
    // The start values are the opposite of what is expected, so the checks fail if the timer never
    // took its copy.
    bool overlay = true;
    bool cancel = false;
    int windowProgress = -1;
    QString lines;
    QString message;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        // The worker sets halfway before the dialog has had its turn to show the figures, so the
        // timer also waits for the second message.
        if (!halfway || dialog.SecondMessage().isEmpty())
            return;
        poll.stop();
        overlay = dialog.OverlayShown();
        cancel = dialog.CancelShown();
        windowProgress = window.GetProgress();
        lines = dialog.SecondMessage();
        message = dialog.Message();
        seen = true;
    });
    poll.start(5);
    dialog.exec();
    QVERIFY(!overlay);
    QVERIFY(cancel);
    QCOMPARE(windowProgress, 5000);
    QCOMPARE(lines, QString("Process 2000 lines\n  Save to ") + ElidePathText(file, 32));
    QCOMPARE(message, QString("Saving: ") + ElidePathText(file, 32));
    QCOMPARE(window.GetProgress(), 10000);
}

void TestPAWaitStopDlg::cancelOfAnExportStopsIt()
{
    VXNMainWindow window;
    PAWaitStopDlg dialog(&window);
    ReportJob job;
    dialog.SetExportJob(
        &window,
        [&] {
            // Ends only through the ReportJob's stop flag: Cancel on an export must reach the job
            // itself, whereas a load is cancelled through its pages.
            while (!job.Stopped())
                QThread::msleep(5);
            emit window.FileJobEvents()->sig_ForceStop();
        },
        &job, 10, "/x.CSV");
    QTimer::singleShot(50, &dialog, [&] {
        auto *cancel = dialog.findChild<QPushButton *>("m_bnCancel");
        QVERIFY(cancel->isVisible());
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    dialog.exec();
    QVERIFY(job.Stopped());
}

LUMIDEX_TEST_MAIN(TestPAWaitStopDlg)
#include "TestPAWaitStopDlg.moc"
