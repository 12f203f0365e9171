#include "DemoLaPage.h"
#include "DeviceBindingFixture.h"
#include "ModalDriver.h"
#include "StandInControl.h"
#include "StoreFileFaults.h"
#include "SyntheticWaveform.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "decode/core/LaMeasReport.h"
#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaCursorMeas.h"
#include "page/ui/LaToolBar.h"
#include "platform/MemoryStatus.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/WaveformLabels.h"
#include "waveform/core/vXDataStream.h"
#include "waveform/ui/WaveformArea.h"

#include <QBuffer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Sample times run from 0 to 2999000 in steps of 1000. The counts worked out in the tests rest on
// this, such as the 778 records up to cursor index 2.
constexpr int kRecords = 3000;

// A page bound to demo model 303 with a small synthetic capture in its
// store, so that page bodies stay small and every byte is known.
struct PageRig
{
    explicit PageRig(StandInControl &standIn) : page(MakeDemoLaPage(standIn)) {}
    void Fill(qint64 records = kRecords)
    {
        WaveformArea *area = page->Area();
        // The multiplier is odd, so within 32 bits no two records get the same value, and a lost,
        // doubled or shifted record shows in a byte comparison.
        SyntheticWaveform::Fill(*area->Store(), area->Summary(), records, 1000,
                                [](qint64 i) { return quint32(i * 2654435761u); });
        // 777000 falls exactly on record 777, and the end of the axis on the last record, 2999000
        // for the default count. With fewer than 778 records the cursor lies past the data.
        area->Model().cursors.info.fCursorValid[2] = 1;
        area->Model().cursors.info.i64CursorPos[2] = 777000;
        area->Model().axis.waveformEnd = quint64(records - 1) * 1000;
    }
    QByteArray Body()
    {
        QByteArray bytes;
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        // Whole page, not a swap image. Finish() must succeed too, since a write can fail after
        // SavePage() has handed everything over. Any failure gives an empty array, which callers
        // can tell from a body.
        if (!page->SavePage(out, false, true, -1, -1) || !out.Finish())
            return QByteArray();
        return bytes;
    }
    std::unique_ptr<LaSubWindow> page;
};

// A page bound to a simulated instrument (model 320) that can be unplugged.
std::unique_ptr<LaSubWindow> InstrumentPage(StandInControl &standIn)
{
    DeviceBindingFixture::Restore(standIn);
    if (!standIn.configure(QStringLiteral("[device]\nmodel = 320\nserial = SN-UNPLUG\n")) ||
        !DeviceLib::Load())
        return nullptr;
    auto page = std::make_unique<LaSubWindow>(nullptr);
    if (!DeviceLib::ConnectDevice(&page->iVMIndex, 0, 0, DeviceLib::ProductLine()))
        return nullptr;
    // The page's device fields are filled by hand, as no selection dialog runs here, and
    // OnDeviceSelected() comes after them so that it finds them set.
    page->strDeviceSN = QStringLiteral("SN-UNPLUG");
    page->iUsbType = 3;
    page->iProtocolID = 1300;
    page->OnDeviceSelected();
    return page;
}

} // namespace

// The logic-analyzer page on its own: the page body round trip, the swap
// image, damaged bodies, the status line, the connection tick and the
// page's form as it is built.
class TestLaSubWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void newPageAsBuilt();
    void bodyRoundTrip();
    void savedRangeBetweenCursors();
    void bodyVersionGates_data();
    void bodyVersionGates();
    void damagedBodyLeavesThePageAlone_data();
    void damagedBodyLeavesThePageAlone();
    void swapImageRoundTrip();
    void firstSwapOutWritesTheImage();
    void swapOutThatCannotBeWrittenKeepsTheData_data();
    void swapOutThatCannotBeWrittenKeepsTheData();
    void damagedSwapFileLeavesAnEmptyPage_data();
    void damagedSwapFileLeavesAnEmptyPage();
    void unmappableSwapInKeepsEveryRecordAndTellsTheUser();
    void loaderWaitingForADrawingPassWarnsOnTheGuiThread();
    void statusLine_data();
    void statusLine();
    void unplugShowsDisconnectedAndStopsTheCapture();
    void unplugSeenFirstByThePageEndsLost_data();
    void unplugSeenFirstByThePageEndsLost();
    void captureWarningIsShownOnTheGuiThread();
    void filterBackupGoesWithThePage();
    void demoCaptureFillsTheStore();
    void progressOnlyGrowsWithinAStage();
    void windowTitle_data();
    void windowTitle();
    void storedEditsMarkThePageChanged_data();
    void storedEditsMarkThePageChanged();

private:
    // Replaced before each test, so that the settings of one test do not reach the next.
    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
};

void TestLaSubWindow::initTestCase()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
}

void TestLaSubWindow::init()
{
    // The old home goes first. A single reset(new TestHome) would construct the new one while the
    // old still exists, and the old destructor would run last.
    m_home.reset();
    m_home.reset(new TestHome);
    QDir().mkpath(m_home->settingsFolder());
    // Read again only now that the new folder exists; otherwise the settings of the previous home
    // would stay in use.
    ReloadEnvSettings();
}

void TestLaSubWindow::cleanupTestCase()
{
    DeviceBindingFixture::Restore(m_standIn);
}

void TestLaSubWindow::newPageAsBuilt()
{
    PageRig rig(m_standIn);
    LaSubWindow &page = *rig.page;
    QCOMPARE(page.iPageKind, int(VirtualSubWindow::LogicAnalyzerPage));
    QCOMPARE(page.Area()->Model().labels.Count(), 4);
    // Until the first status tick the page takes no commands: tool bar off and start keys locked.
    QVERIFY(!page.pToolBar->isEnabled());
    QVERIFY(page.AreStartKeysLocked());
    QCOMPARE(page.i64ZoomMode, qint64(1));
    // 10000 steps make one step a hundredth of a percent, the two decimals of the status line.
    QCOMPARE(page.ProgressBar()->maximum(), 10000);
    QVERIFY(page.CancelButton()->isHidden());

    // The first status tick makes the page usable and shows the demo model.
    page.on_ChechVMConnect();
    QVERIFY(page.pToolBar->isEnabled());
    QVERIFY(!page.AreStartKeysLocked());
    QVERIFY(page.IsStatusTimerActive());
    QCOMPARE(page.ConnectionLabel()->text(), QStringLiteral("Device not found"));
}

void TestLaSubWindow::bodyRoundTrip()
{
    PageRig first(m_standIn);
    first.Fill();
    first.page->i64ZoomMode = 2;
    first.page->CursorPanel()->on_pbFreq_clicked();
    {
        // A table as only a page file brings it: three rows, a label bit
        // the editors never set.
        MeasurementBlock table;
        table.rowCount = 3;
        table.rows[1].iType = 9;
        table.rows[1].iBitA = 5;
        // The block is written and read back through a stream, since Load() is the way a file's
        // table enters the report.
        QByteArray bytes;
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(table.Write(out));
        vXDataStream in(&bytes, QIODevice::ReadOnly);
        QCOMPARE(first.page->MeasReport()->Load(in), MeasurementBlock::Loaded);
    }
    // As after a capture: the trigger built, as the reopened page builds it.
    first.page->Capture()->ApplyTriggerSettings(false);
    const QByteArray body = first.Body();
    QVERIFY(!body.isEmpty());

    PageRig second(m_standIn);
    vXDataStream in(const_cast<QByteArray *>(&body), QIODevice::ReadOnly);
    // Loading reads the data and leaves a reload pending; the file name is set next, and
    // ReloadAfterLoad() then brings the views up to date.
    QVERIFY2(second.page->LoadPage(in, false), qPrintable(second.page->LastFileError()));
    QVERIFY(second.page->fFileReloadPending);
    second.page->SetOpenedFile(QStringLiteral("/tmp/x.VKW"), 1);
    QVERIFY(second.page->ReloadAfterLoad());

    QCOMPARE(second.page->i64ZoomMode, qint64(2));
    QCOMPARE(second.page->CursorPanel()->Mode(), first.page->CursorPanel()->Mode());
    // The model shows one row more than the table's three.
    QCOMPARE(second.page->MeasReport()->rowCount(), 3 + 1);
    QCOMPARE(second.page->MeasReport()->Row(1).iType, 9);
    QCOMPARE(second.page->MeasReport()->Row(1).iBitA, 5);
    WaveformAreaModel &a = first.page->Area()->Model();
    WaveformAreaModel &b = second.page->Area()->Model();
    QCOMPARE(b.store.RecordCount(), qint64(kRecords));
    QCOMPARE(SyntheticWaveform::StoreBytes(b.store), SyntheticWaveform::StoreBytes(a.store));
    // Compared as raw bytes over the whole structure, so cursors not in use count as well.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&b.cursors.info), sizeof(CURSOR_INFO)),
             QByteArray(reinterpret_cast<const char *>(&a.cursors.info), sizeof(CURSOR_INFO)));
    QCOMPARE(b.labels.Count(), a.labels.Count());
    for (int i = 0; i < a.labels.Count(); ++i)
        QCOMPARE(WaveformLabels::NameOf(b.labels.Label(i)), WaveformLabels::NameOf(a.labels.Label(i)));
    // Saved again, the reopened page gives the same body.
    const QByteArray again = second.Body();
    // Finds the first differing byte, so a failure names its position. The size is checked as
    // well, because a longer second body would agree over the whole length of the first.
    int differs = 0;
    while (differs < body.size() && differs < again.size() && body[differs] == again[differs])
        ++differs;
    QCOMPARE(differs, body.size());
    QCOMPARE(again.size(), body.size());
}

void TestLaSubWindow::savedRangeBetweenCursors()
{
    PageRig rig(m_standIn);
    rig.Fill();
    // Cursor C (index 2) at 777 ns: from the first sample up to it.
    QByteArray bytes;
    {
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        // From -1, the first sample, to cursor index 2. Times 0 to 777000 in steps of 1000, both
        // ends included, are 778 records.
        QVERIFY(rig.page->SavePage(out, false, false, -1, 2));
        QVERIFY(out.Finish());
    }
    PageRig back(m_standIn);
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    QVERIFY(back.page->LoadPage(in, false));
    QCOMPARE(back.page->Area()->Store()->RecordCount(), qint64(778));
}

void TestLaSubWindow::bodyVersionGates_data()
{
    QTest::addColumn<qint64>("tag");
    QTest::addColumn<int>("zoomBytes");
    QTest::addColumn<bool>("measurements");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("review");
    QTest::newRow("older than the oldest") << qint64(20150917) << 8 << true << false << false;
    QTest::newRow("no zoom field") << qint64(20150920) << 0 << false << true << true;
    QTest::newRow("four-byte zoom") << qint64(20150923) << 4 << false << true << true;
    QTest::newRow("first measurement tag") << qint64(20160419) << 8 << true << true << true;
    // Of the tags that load, only the current one leaves the review flag off; older tags and the
    // later one, 20171123, set it.
    QTest::newRow("current") << qint64(20161206) << 8 << true << true << false;
    QTest::newRow("review tag") << qint64(20171123) << 8 << true << true << true;
}

// Bodies of every tag the page knows, assembled from a current body: the
// tag and zoom field exchanged, the measurement block left off where old
// bodies have none.
void TestLaSubWindow::bodyVersionGates()
{
    QFETCH(qint64, tag);
    QFETCH(int, zoomBytes);
    QFETCH(bool, measurements);
    QFETCH(bool, loads);
    QFETCH(bool, review);
    PageRig rig(m_standIn);
    rig.Fill(100);
    rig.page->i64ZoomMode = 3;
    const QByteArray current = rig.Body();
    QByteArray measurement;
    {
        vXDataStream out(&measurement, QIODevice::WriteOnly);
        QVERIFY(rig.page->MeasReport()->Save(out));
        QVERIFY(out.Finish());
    }
    QByteArray body;
    {
        vXDataStream out(&body, QIODevice::WriteOnly);
        out << tag;
        if (zoomBytes == 4)
            out << qint32(3);
        else if (zoomBytes == 8)
            out << qint64(3);
        QVERIFY(out.Finish());
    }
    // The first 16 bytes are the 8-byte tag and the 8-byte zoom field, which the new head
    // replaces. The measurement block ends the body, so older bodies are made by chopping off its
    // length, taken from a separate save of the same report.
    QByteArray rest = current.mid(16);
    if (!measurements)
        rest.chop(measurement.size());
    body += rest;

    PageRig back(m_standIn);
    vXDataStream in(&body, QIODevice::ReadOnly);
    QCOMPARE(back.page->LoadPage(in, false), loads);
    if (!loads)
        return;
    QCOMPARE(back.page->fSettingsFormatChanged, review);
    // Without a zoom field the page keeps mode 1, the one it was built with.
    QCOMPARE(back.page->i64ZoomMode, zoomBytes ? qint64(3) : qint64(1));
    QCOMPARE(back.page->Area()->Store()->RecordCount(), qint64(100));
}

void TestLaSubWindow::damagedBodyLeavesThePageAlone_data()
{
    QTest::addColumn<QByteArray>("body");
    // The cases are made from one good body of 200 records, cut at different depths; the foreign
    // one keeps its full length and differs in the tag alone.
    PageRig rig(m_standIn);
    rig.Fill(200);
    const QByteArray body = rig.Body();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("tag only") << body.left(8);
    QTest::newRow("tag and zoom") << body.left(16);
    QTest::newRow("half the waveform") << body.left(body.size() / 2);
    QTest::newRow("no cursor block") << body.left(body.size() - 120);
    QTest::newRow("one byte short") << body.left(body.size() - 1);
    QByteArray foreign = body;
    foreign.replace(0, 8, QByteArray(8, '\x7f'));
    QTest::newRow("foreign tag") << foreign;
}

void TestLaSubWindow::damagedBodyLeavesThePageAlone()
{
    QFETCH(QByteArray, body);
    PageRig rig(m_standIn);
    // Fifty records against the 200 in the bodies: a part taken over would change the store.
    rig.Fill(50);
    // Compared below only for bodies under 2400 bytes: 200 records at 12 bytes each do not fit in
    // those, so they break within the waveform at the latest. Longer ones may have replaced the
    // store before they broke.
    const QByteArray before = SyntheticWaveform::StoreBytes(*rig.page->Area()->Store());
    vXDataStream in(&body, QIODevice::ReadOnly);
    QVERIFY(!rig.page->LoadPage(in, false));
    // A body of at most 16 bytes ends within the tag and zoom field, and for it an empty error
    // text is accepted.
    QVERIFY(!rig.page->LastFileError().isEmpty() || body.size() <= 16);
    QVERIFY(!rig.page->fFileReloadPending);
    // The waveform section is committed only whole: a body that breaks
    // inside it leaves the rows as they were.
    if (body.size() < 200 * 12)
        QCOMPARE(SyntheticWaveform::StoreBytes(*rig.page->Area()->Store()), before);
}

void TestLaSubWindow::swapImageRoundTrip()
{
    PageRig rig(m_standIn);
    rig.Fill();
    const QByteArray before = SyntheticWaveform::StoreBytes(*rig.page->Area()->Store());
    QByteArray image;
    {
        vXDataStream out(&image, QIODevice::WriteOnly);
        // The second argument marks a swap image, and writing one empties the store, unlike
        // writing a page file.
        QVERIFY(rig.page->SavePage(out, true, true, -1, -1));
        QVERIFY(out.Finish());
    }
    // Cleared after the write: the image is the only copy now.
    QVERIFY(rig.page->Area()->Store()->IsEmpty());
    vXDataStream in(&image, QIODevice::ReadOnly);
    QVERIFY(rig.page->LoadPage(in, true));
    QVERIFY(rig.page->fSwapReloadPending);
    QCOMPARE(SyntheticWaveform::StoreBytes(*rig.page->Area()->Store()), before);
    // The reload can be claimed once: the first call clears the flag, the second finds nothing
    // pending and returns false.
    QVERIFY(rig.page->ReloadAfterLoad());
    QVERIFY(!rig.page->fSwapReloadPending);
    QVERIFY(!rig.page->ReloadAfterLoad());
}

// A page whose data never changed since it was made still has no swap
// image when it first loses focus: the image is written, not assumed.
void TestLaSubWindow::firstSwapOutWritesTheImage()
{
    PageRig rig(m_standIn);
    rig.Fill();
    rig.page->fSwapDirty = false;
    const QByteArray before = SyntheticWaveform::StoreBytes(*rig.page->Area()->Store());
    // The first argument chooses the direction, true for in and false for out. The page is made
    // active before it is swapped out.
    rig.page->SwapPageData(true, true, true);
    rig.page->SwapPageData(false, true, false);
    QVERIFY(rig.page->HasSwapFile());
    QVERIFY(rig.page->Area()->Store()->IsEmpty());
    rig.page->SwapPageData(true, true, false);
    QCOMPARE(SyntheticWaveform::StoreBytes(*rig.page->Area()->Store()), before);
    // Unchanged since: the second swap-out only frees the data.
    const qint64 size = QFileInfo(rig.page->SwapFilePath()).size();
    rig.page->SwapPageData(false, true, false);
    QVERIFY(rig.page->Area()->Store()->IsEmpty());
    QCOMPARE(QFileInfo(rig.page->SwapFilePath()).size(), size);
    rig.page->SwapPageData(true, true, false);
    QCOMPARE(SyntheticWaveform::StoreBytes(*rig.page->Area()->Store()), before);
}

void TestLaSubWindow::swapOutThatCannotBeWrittenKeepsTheData_data()
{
    QTest::addColumn<bool>("folderGone"); // else the disk fills up during the write
    QTest::newRow("folder gone") << true;
    QTest::newRow("disk full") << false;
}

// The swap file cannot be written: the records stay in memory and drawable,
// and the next deactivation writes them.
void TestLaSubWindow::swapOutThatCannotBeWrittenKeepsTheData()
{
    QFETCH(bool, folderGone);
    PageRig rig(m_standIn);
    rig.Fill();
    LaSubWindow &page = *rig.page;
    const QByteArray before = SyntheticWaveform::StoreBytes(*page.Area()->Store());
    // One full round first, to learn the size of a good image, which sets the limit for the
    // disk-full case.
    page.SwapPageData(true, true, true);
    QVERIFY(page.SwapPageData(false, true, false)); // the swap file exists from now on
    const qint64 imageBytes = QFileInfo(page.SwapFilePath()).size();
    QVERIFY(page.SwapPageData(true, true, false));
    // Without this the page would count as unchanged, and the swap-out would only free the records
    // instead of writing them.
    page.On_LargeDataChange();
    {
        // The guard moves the temporary folder away at once, so the disk-full case puts it back.
        // Both guards end with this block, before the page is swapped again below.
        TempFolderAway away;
        if (folderGone)
            QVERIFY(away.Moved());
        else
            away.Restore();
        // The image's last byte does not fit: the failure shows only after
        // the page has handed over every record.
        DiskFull full(folderGone ? RLIM_INFINITY : rlim_t(imageBytes - 1));
        QVERIFY(full.IsSet());
        QVERIFY(!page.SwapPageData(false, true, false));
    }
    QVERIFY(page.LastFileError().contains(QLatin1String("stays in memory")));
    QCOMPARE(SyntheticWaveform::StoreBytes(*page.Area()->Store()), before);
    QVERIFY(!page.Area()->Model().gate.IsBusy());
    // Still dirty, so the next swap-out writes again instead of relying on an image that was not
    // completed.
    QVERIFY(page.fSwapDirty);
    // A half-written image must not stay behind, as a swap-in could take it for the page's data.
    if (!folderGone)
        QVERIFY(!QFile::exists(page.SwapFilePath()));
    // The records never left memory, so this swap-in has nothing to fetch and must not replace
    // them.
    QVERIFY(page.SwapPageData(true, true, false));
    QCOMPARE(SyntheticWaveform::StoreBytes(*page.Area()->Store()), before);
    QVERIFY(page.SwapPageData(false, true, false));
    QVERIFY(page.Area()->Store()->IsEmpty());
    QVERIFY(page.SwapPageData(true, true, false));
    QCOMPARE(SyntheticWaveform::StoreBytes(*page.Area()->Store()), before);
}

void TestLaSubWindow::damagedSwapFileLeavesAnEmptyPage_data()
{
    QTest::addColumn<int>("cut"); // bytes cut from the end of the image; -1: the file is gone
    QTest::newRow("file gone") << -1;
    // 12000 bytes off the end reach back into the records; 4 bytes damage only the part behind
    // them.
    QTest::newRow("records cut") << kRecords * 4;
    QTest::newRow("capture part cut") << 4;
}

// The swap file was the only copy: what cannot be read whole is reported,
// and the page is left empty (not with a part of the records), drawable,
// its views rebuilt.
void TestLaSubWindow::damagedSwapFileLeavesAnEmptyPage()
{
    QFETCH(int, cut);
    PageRig rig(m_standIn);
    rig.Fill();
    LaSubWindow &page = *rig.page;
    page.SwapPageData(true, true, true);
    page.On_LargeDataChange();
    QVERIFY(page.SwapPageData(false, true, false));
    QFile file(page.SwapFilePath());
    if (cut < 0)
        QVERIFY(file.remove());
    else
        QVERIFY(file.resize(file.size() - cut));
    QVERIFY(!page.SwapPageData(true, true, false));
    QVERIFY(page.LastFileError().contains(QLatin1String("could not be read back")));
    QVERIFY(page.Area()->Store()->IsEmpty());
    QCOMPARE(page.Area()->Summary()->EntryCount(), qint64(0));
    QVERIFY(!page.Area()->Model().gate.IsBusy());
    // A failed swap-in still leaves a reload pending, because the views have to drop the records
    // they showed.
    QVERIFY(page.ReloadAfterLoad());
    // The bad image no longer counts: the next swap-out must write a new one.
    QVERIFY(page.fSwapDirty);
}

// Swapped in on a machine whose address space cannot hold the store's files:
// every record comes back (read through the files), and the user is told.
void TestLaSubWindow::unmappableSwapInKeepsEveryRecordAndTellsTheUser()
{
    if (WaveformStore::FileBackedKind() != WaveformStore::ListKind::MapFile)
        QSKIP("The file-backed store of this build is paged, it maps nothing");
    PageRig rig(m_standIn);
    rig.Fill();
    LaSubWindow &page = *rig.page;
    const QByteArray before = SyntheticWaveform::StoreBytes(*page.Area()->Store());
    page.SwapPageData(true, true, true);
    QVERIFY(page.SwapPageData(false, true, false));
    // No memory budget known: the records come back into file-backed lists.
    platform::MemoryStatus unknown{};
    // The override points at a local, so it is taken back right after the swap-in and before the
    // checks, which can leave the function early.
    platform::setMemoryStatusOverride(&unknown);
    // Set after the swap-out, so that only the way back meets the limit. It lasts until the end of
    // the test, over the reload too.
    MapLimit limit(4096);
    const bool swapped = page.SwapPageData(true, true, false);
    platform::setMemoryStatusOverride(nullptr);
    QVERIFY2(swapped, qPrintable(page.LastFileError()));
    QVERIFY(page.Area()->Store()->ReadsThroughFiles());
    QCOMPARE(SyntheticWaveform::StoreBytes(*page.Area()->Store()), before);
    QString text;
    // The answer has to be armed beforehand: ReloadAfterLoad() opens the box and does not return
    // until it is closed.
    answerNextBox("Yes", &text);
    QVERIFY(page.ReloadAfterLoad());
    QVERIFY2(text.contains(QLatin1String("could not be mapped")), qPrintable(text));
}

// A load on the file-job thread waits for a drawing pass of the GUI thread;
// its warning after a long wait is shown by the GUI thread.
void TestLaSubWindow::loaderWaitingForADrawingPassWarnsOnTheGuiThread()
{
    PageRig source(m_standIn);
    source.Fill(100);
    const QByteArray body = source.Body();
    PageRig rig(m_standIn);
    WaveformAreaModel &model = rig.page->Area()->Model();
    // The gate is held by this thread, so LoadPage() on the worker cannot go on until EndDrawing()
    // below.
    model.gate.BeginDrawing();
    std::atomic<bool> loaded{false};
    std::thread worker([&] {
        // The stream wants a pointer to a writable array, so the worker reads a copy of its own.
        QByteArray bytes = body;
        vXDataStream in(&bytes, QIODevice::ReadOnly);
        loaded = rig.page->LoadPage(in, false);
    });
    QThread *boxThread = nullptr;
    QString title;
    // Only this handler ends the drawing pass. The load therefore finishes only if the box really
    // appears, and QTRY_VERIFY keeps the event loop running for it.
    onNextModal([&](QWidget *modal) {
        boxThread = modal->thread();
        title = modal->windowTitle();
        model.gate.EndDrawing();
        modal->close();
    });
    QTRY_VERIFY_WITH_TIMEOUT(loaded.load(), 15000);
    worker.join();
    QCOMPARE(title, QStringLiteral("Err"));
    QCOMPARE(boxThread, qApp->thread());
    QCOMPARE(rig.page->Area()->Store()->RecordCount(), qint64(100));
}

void TestLaSubWindow::statusLine_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bar");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("wait for trigger") << 0.5 << 8 << "Wait For Trigger... 50.00%" << 5000 << false;
    // The bar takes hundredths of a percent and drops the rest: 0.12345 * 10000 = 1234.5 becomes
    // 1234, shown as 12.34%.
    QTest::newRow("two decimals") << 0.12345 << 1 << "Data Transferring... 12.34%" << 1234 << false;
    QTest::newRow("analyzing shows cancel") << 0.25 << 5 << "Analyzing... 25.00%" << 2500 << true;
    // Some stages ignore the fraction: finished fills the bar although 0.3 is given, and the
    // filter start empties it although 0.7 is given.
    QTest::newRow("finished") << 0.3 << 4 << "Capture Finished!!" << 10000 << false;
    QTest::newRow("empty store after analysis") << 1.0 << 6 << "" << 10000 << false;
    QTest::newRow("unknown stage") << 0.0 << 0 << "Capturing... 0.00%" << 0 << false;
    QTest::newRow("filter start") << 0.7 << 16 << "SWFilter Start" << 0 << false;
    QTest::newRow("device lost") << 0.0 << 22 << "Device Lost!!" << 0 << false;
}

void TestLaSubWindow::statusLine()
{
    QFETCH(double, fraction);
    QFETCH(int, stage);
    QFETCH(QString, text);
    QFETCH(int, bar);
    QFETCH(bool, cancel);
    PageRig rig(m_standIn);
    rig.page->onCaptureProgress(fraction, stage);
    QCOMPARE(rig.page->ProgressBar()->format(), text);
    QCOMPARE(rig.page->ProgressBar()->value(), bar);
    QCOMPARE(!rig.page->CancelButton()->isHidden(), cancel);
    QCOMPARE(rig.page->LastStage(), stage);
}

void TestLaSubWindow::unplugShowsDisconnectedAndStopsTheCapture()
{
    auto page = InstrumentPage(m_standIn);
    QVERIFY(page);
    page->StartStatusTimer();
    QTRY_VERIFY_WITH_TIMEOUT(page->pToolBar->isEnabled(), 2000);
    QLabel *connection = page->ConnectionLabel();
    QCOMPARE(connection->text(), QStringLiteral("Connected"));

    page->onStartCapture();
    QVERIFY(page->IsCaptureRunning());
    QElapsedTimer clock;
    clock.start();
    // Unplugged during a capture, so the tick has both to change the label and to end the run.
    m_standIn.setAttached(0, false);
    QTRY_COMPARE_WITH_TIMEOUT(connection->text(), QStringLiteral("Disconnected"), 2500);
    // One status tick (1 s) after the unplug, give or take the tick's phase.
    QVERIFY(clock.elapsed() <= 1100);
    QTRY_VERIFY_WITH_TIMEOUT(!page->IsCaptureRunning(), 3000);
    QCOMPARE(page->iVMIndex, 10);
    QVERIFY(!page->pToolBar->IsCaptureRunning());
}

void TestLaSubWindow::unplugSeenFirstByThePageEndsLost_data()
{
    QTest::addColumn<bool>("armed");
    QTest::newRow("before arming") << false;
    QTest::newRow("polling") << true;
}

// The page's connection tick sees the unplug before the controller has
// failed five polls: the capture still ends lost, never finished.
void TestLaSubWindow::unplugSeenFirstByThePageEndsLost()
{
    QFETCH(bool, armed);
    auto page = InstrumentPage(m_standIn);
    QVERIFY(page);
    page->on_ChechVMConnect();
    QCOMPARE(page->ConnectionLabel()->text(), QStringLiteral("Connected"));
    KDN_LaCapture *capture = page->Capture();
    QSignalSpy progress(capture, &KDN_LaCapture::UpdateCaptureProgress);
    QSignalSpy finished(capture, &KDN_LaCapture::ClearRunning);
    QSignalSpy enable(page.get(), &VirtualSubWindow::sig_CaptureEnable);
    page->onStartCapture();
    QVERIFY(page->IsCaptureRunning());
    // In the armed case the controller is already at work on the instrument; otherwise the unplug
    // comes before the test has seen it get that far.
    if (armed)
        QTRY_VERIFY_WITH_TIMEOUT(capture->IsRunning(), 2000);
    m_standIn.setAttached(0, false);
    // Called directly instead of through the timer, so the page notices the loss before the
    // controller can count its failed polls.
    page->on_ChechVMConnect();
    QCOMPARE(page->ConnectionLabel()->text(), QStringLiteral("Disconnected"));
    QVERIFY(!page->IsCaptureRunning());
    QVERIFY(!page->pToolBar->IsCaptureRunning());
    QCOMPARE(page->ProgressBar()->format(), QStringLiteral("Device Lost!!"));
    QCOMPARE(enable.last().at(0).toBool(), false);
    // Nothing of the capture goes on afterwards.
    QTest::qWait(1000);
    // The second waited above gives a late result from the controller time to arrive, so that
    // these checks can see it.
    QCOMPARE(finished.count(), 0);
    for (const QList<QVariant> &p : progress)
        QVERIFY(p.at(1).toInt() != LaStateFinished);
    QVERIFY(!capture->IsCaptureActive());
    QCOMPARE(page->ProgressBar()->format(), QStringLiteral("Device Lost!!"));
    QCOMPARE(page->iVMIndex, 10);
}

// The controller's warnings may come from its worker threads; the page
// shows them in a box of the GUI thread, without waiting for it, and joins
// the ones that come while it is up.
void TestLaSubWindow::captureWarningIsShownOnTheGuiThread()
{
    PageRig rig(m_standIn);
    KDN_LaCapture *capture = rig.page->Capture();
    std::thread worker([capture] {
        emit capture->sig_CaptureWarning(QStringLiteral("The state-save file cannot be created."));
        emit capture->sig_CaptureWarning(QStringLiteral("Memory not enough!"));
    });
    // The join comes before any event is handled here, so both warnings are already waiting when
    // the box opens. It would hang if the signal waited for the box.
    worker.join();
    QMessageBox *box = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())), 5000);
    QCOMPARE(box->thread(), qApp->thread());
    QCOMPARE(box->text(), QStringLiteral("The state-save file cannot be created.\nMemory not enough!"));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    // Turns null when the box is deleted; the next warning is sent only then, or it could join
    // this box.
    QPointer<QMessageBox> shown(box);
    answerNextBox(QStringLiteral("OK"));
    QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), 5000);
    // A later warning opens a box of its own.
    emit capture->sig_CaptureWarning(QStringLiteral("Filter failed."));
    QTRY_VERIFY_WITH_TIMEOUT((box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())), 5000);
    QCOMPARE(box->text(), QStringLiteral("Filter failed."));
    box->close();
}

void TestLaSubWindow::filterBackupGoesWithThePage()
{
    PageRig rig(m_standIn);
    rig.Fill();
    KDN_LaCapture *capture = rig.page->Capture();
    WaveformArea *area = rig.page->Area();
    // No capture has run, so the controller is handed the stores and told by hand that they hold
    // data.
    capture->SetStores(area->Store(), area->Summary());
    capture->SetNewData(true);
    capture->SetDataPresent(true);
    bool enables[128] = {};
    enables[0] = enables[1] = true;
    capture->onSWFilterUpdate(enables, SwFilterSetting::Nanoseconds, 5);
    // The filter runs on after the call, so its backup can be looked for only when the controller
    // is idle.
    QTRY_VERIFY_WITH_TIMEOUT(!capture->IsBusy(), 10000);
    const QString backup = capture->UnfilteredRowsPath();
    QVERIFY(!backup.isEmpty());
    QVERIFY(QFileInfo(backup).size() > 0);
    // Destroys the page. The pointers capture and area came from it and must not be used from here
    // on, which is why the path was copied before.
    rig.page.reset();
    QVERIFY(!QFile::exists(backup));
}

void TestLaSubWindow::demoCaptureFillsTheStore()
{
    PageRig rig(m_standIn);
    LaSubWindow &page = *rig.page;
    page.on_ChechVMConnect();
    QSignalSpy enable(&page, &VirtualSubWindow::sig_CaptureEnable);
    bool noticeShown = false;
    // Armed before onStartCapture(), which shows the demo notice as a modal box and waits for it.
    onNextModal([&noticeShown](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        noticeShown = box && box->windowTitle() == QStringLiteral("Demo Mode");
        modal->close();
    });
    page.onStartCapture();
    QVERIFY(noticeShown);
    QVERIFY(page.IsBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!page.IsCaptureRunning(), 60000);
    QVERIFY(!page.Area()->Store()->IsEmpty());
    QVERIFY(page.fDataChanged);
    QCOMPARE(enable.count(), 4); // notice and start, notice and end
    QCOMPARE(enable.last().at(0).toBool(), false);
}

// The status line through a capture on the simulated instrument: each
// stage's figure only grows, the transfer starts from nothing and the run
// ends as finished.
void TestLaSubWindow::progressOnlyGrowsWithinAStage()
{
    auto page = InstrumentPage(m_standIn);
    QVERIFY(page);
    page->on_ChechVMConnect();
    QVector<QPair<QString, int>> shown; // caption, bar value
    // Takes the bar's own text and value rather than the signal's arguments, so the test judges
    // what the user sees.
    connect(page->Capture(), &KDN_LaCapture::UpdateCaptureProgress, this, [&] {
        const QString format = page->ProgressBar()->format();
        // Cuts the percentage off: "Analyzing... 25.00%" becomes "Analyzing". A text without the
        // three dots, such as "Capture Finished!!", stays whole.
        shown.append({format.section(QStringLiteral("..."), 0, 0), page->ProgressBar()->value()});
    });
    page->onStartCapture();
    QTRY_VERIFY_WITH_TIMEOUT(!page->IsCaptureRunning(), 60000);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().first, QStringLiteral("Capture Finished!!"));
    bool transferSeen = false;
    for (int i = 0; i < shown.size(); ++i) {
        // Only neighbours with the same caption are compared, as the figure may fall when a new
        // stage begins.
        const bool sameStage = i > 0 && shown[i].first == shown[i - 1].first;
        if (sameStage)
            QVERIFY2(shown[i].second >= shown[i - 1].second,
                     qPrintable(QStringLiteral("%1 after %2 in %3")
                                    .arg(shown[i].second)
                                    .arg(shown[i - 1].second)
                                    .arg(shown[i].first)));
        if (shown[i].first == QStringLiteral("Data Transferring") && !transferSeen) {
            transferSeen = true;
            QCOMPARE(shown[i].second, 0);
        }
    }
    // Without this check a run that skipped the transfer would pass the loop above untested.
    QVERIFY(transferSeen);
}

namespace {

// The edits of the changed-flag test, each of something the page file stores
// (or, for the last rows, of nothing it stores).
enum class PageEdit
{
    AddLabel,
    DeleteLabel,
    DeleteAllLabels,
    EditLabel,
    MoveLabels,
    AddCursor,
    DeleteCursor,
    PlaceCursor,
    SampleRate,
    Threshold,
    SameSampleRate,
    Zoom,
};

// Makes each edit through the area's own calls or the tool bar's signals and leaves fDataChanged
// alone, so the flag can only come from the page's own handling.
void Apply(LaSubWindow &page, PageEdit edit)
{
    WaveformArea *area = page.Area();
    LaToolBar *bar = page.pToolBar;
    switch (edit) {
    case PageEdit::AddLabel:
        area->onAddDefaultLabel();
        break;
    case PageEdit::DeleteLabel:
        area->onDelLabel(0);
        break;
    case PageEdit::DeleteAllLabels:
        area->onDelLabelOptionClicked(2);
        break;
    case PageEdit::EditLabel: {
        // The edit is meant for the current label, so label 1 is chosen first. It is made in a
        // copy, which onLabelUpdate() then hands to the area.
        area->Model().labels.SetCurrentLabel(1);
        CHINFO edited = area->Model().labels.Label(1);
        WaveformLabels::SetName(edited.szLabelName, sizeof edited.szLabelName, QStringLiteral("Strobe"));
        area->onLabelUpdate(&edited);
        break;
    }
    case PageEdit::MoveLabels:
        // Moving works on the selection, so exactly one label is selected first.
        area->Model().labels.SelectOnly(0);
        area->MoveSelectedLabels(3);
        break;
    case PageEdit::AddCursor:
        area->onAddNewCursor();
        break;
    case PageEdit::DeleteCursor:
        area->onDelCursor(1);
        break;
    case PageEdit::PlaceCursor:
        area->PlaceCursorSnapped(area->ViewRect.center(), 2);
        break;
    case PageEdit::SampleRate:
        emit bar->sig_SampleRateChanged(100000000);
        break;
    case PageEdit::Threshold:
        emit bar->sig_ThresholdChanged(1200, 0);
        break;
    case PageEdit::SameSampleRate:
        // Sends the rate already in force, so no stored value changes.
        emit bar->sig_SampleRateChanged(page.GetSampleRate());
        break;
    case PageEdit::Zoom:
        area->ZoomAt(area->ViewRect.center().x(), 1);
        break;
    }
}

} // namespace

// A data column of an enum needs the type known to the meta-type system; the macro has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(PageEdit)

void TestLaSubWindow::storedEditsMarkThePageChanged_data()
{
    QTest::addColumn<PageEdit>("edit");
    QTest::addColumn<bool>("changed");
    QTest::newRow("label added") << PageEdit::AddLabel << true;
    QTest::newRow("label deleted") << PageEdit::DeleteLabel << true;
    QTest::newRow("all labels deleted") << PageEdit::DeleteAllLabels << true;
    QTest::newRow("label renamed") << PageEdit::EditLabel << true;
    QTest::newRow("label moved") << PageEdit::MoveLabels << true;
    QTest::newRow("cursor added") << PageEdit::AddCursor << true;
    QTest::newRow("cursor deleted") << PageEdit::DeleteCursor << true;
    QTest::newRow("cursor placed") << PageEdit::PlaceCursor << true;
    QTest::newRow("sample rate chosen") << PageEdit::SampleRate << true;
    QTest::newRow("threshold set") << PageEdit::Threshold << true;
    QTest::newRow("the same sample rate again") << PageEdit::SameSampleRate << false;
    QTest::newRow("zoomed in") << PageEdit::Zoom << false;
}

// Every edit of what the page file stores marks a saved page changed, so
// that closing it asks; looking at it differently does not.
void TestLaSubWindow::storedEditsMarkThePageChanged()
{
    QFETCH(PageEdit, edit);
    QFETCH(bool, changed);
    PageRig rig(m_standIn);
    LaSubWindow &page = *rig.page;
    rig.Fill();
    // The cursor and zoom edits aim at the centre of ViewRect, so the area needs a size and a
    // layout first. Clearing the flag comes after both, so only the edit can set it.
    page.resize(1200, 800);
    page.Area()->UpdateLayout(true);
    page.SetDataChanged(false); // as after a save
    QVERIFY(!page.fDataChanged);
    Apply(page, edit);
    QCOMPARE(page.fDataChanged, changed);
}

void TestLaSubWindow::windowTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("title");
    // A changed page ends in a star, an unchanged one in a blank, so the blank in the titles below
    // is part of the result.
    QTest::newRow("untitled") << "untitled1.VKW" << true << "Logic Analyzer-untitled1.VKW*";
    QTest::newRow("slashes") << "/home/u/run.VKW" << false << "Logic Analyzer-run.VKW ";
    // The closing backslash is dropped before the last part, board, is taken.
    QTest::newRow("backslashes") << "C:\\caps\\board\\" << false << "Logic Analyzer-board ";
}

void TestLaSubWindow::windowTitle()
{
    QFETCH(QString, path);
    QFETCH(bool, changed);
    QFETCH(QString, title);
    PageRig rig(m_standIn);
    rig.page->strFilePath = path;
    rig.page->fDataChanged = changed;
    QCOMPARE(rig.page->GetWindowTitle(), title);
}

LUMIDEX_TEST_MAIN(TestLaSubWindow)
#include "TestLaSubWindow.moc"
