/*
 * Drives a waveform area through decoding with two plug-ins, SPMI and a test plug-in whose
 * behaviour is chosen by a mode. DecodePage builds the page, the recorded traffic and the labels;
 * the area scans the plug-in folder when it is constructed, so initTestCase has to fill that
 * folder first. A refresh starts runs that end later, so tests wait on signals or on the count of
 * outstanding runs. The mode and the drawing counters belong to the loaded library and outlast a
 * single test, which is why tests return to "rows" and compare counters before and after.
 */
#include "FakeAreaPage.h"
#include "ModalDriver.h"
#include "SpmiCapture.h"
#include "SpmiDemoTraffic.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "decode/core/DecoderPluginCatalogue.h"
#include "decode/core/DecoderPluginListCatalog.h"
#include "decode/core/DecoderPluginScan.h"
#include "decode/core/LaDecodeHandler.h"
#include "decode/core/LaDecodeReport.h"
#include "waveform/core/LabelSlotFiles.h"
#include "waveform/ui/WaveformArea.h"

#include <QAction>
#include <QLayout>
#include <QLibrary>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The plug-in folder of these tests, which every new LA-style area scans:
// copies of the SPMI plug-in and of the test plug-in. The test plug-in is
// driven through the copy that the handlers load.
QTemporaryDir g_plugins;

// QLibrary on this same path shares the library already loaded in the process, so a mode set
// through it also holds for the handler's runs. Of the file name, the part before "@" appears in
// report titles and the part after it in the add menu.
QString Fixture()
{
    return g_plugins.path() + "/Test Decoder@Test Display.so";
}

// The label only points at the vector's data. The vector must therefore stay alive and unchanged
// in size while the label is used; the name, in contrast, is copied and cut to fit.
CHINFO Label(const char *name, int kind, QVector<qint32> &channels, int decodeIndex = -1)
{
    CHINFO r{};
    qstrncpy(r.szLabelName, name, sizeof r.szLabelName);
    r.iLabelType = kind;
    r.iChCount = channels.size();
    r.piChList = channels.data();
    r.iColorIdx = 5;
    r.iHeight = 30;
    r.iDecodeIdx = decodeIndex;
    return r;
}

// A page with an area that shows SCLK, SDAT and an SPMI decode label over
// the demo traffic; the area's scan lists SPMI (0) and the test plug-in (1).
struct DecodePage
{
    // The order of the members matters. The area is declared last, so it is destroyed first and
    // leaves its parent's child list; the page then deletes the host it owns. With the page
    // destroyed first, the area would be deleted twice.
    FakeAreaPage page;
    QWidget *host = new QWidget;
    std::unique_ptr<WaveformArea> area;

    explicit DecodePage(int decodeLabels = 1)
    {
        // Emptied first: what the lists hold comes from the area's own scan.
        SetDecoderPlugins({});
        // 100 MHz means 10000 ps per sample, the same number that is passed when the store is
        // filled below.
        page.sampleRate = 100000000;
        page.setCentralWidget(host);
        page.resize(1200, 500);
        area.reset(new WaveformArea(false, 64, 2, host, &DecoderPluginListCatalog::Instance()));
        area->SetHost(&page);
        area->Model().labels.SetDefaultHeightSource([] { return 30; });
        SpmiTrafficBuilder bus(0, 1, 5);
        BuildSpmiDemoTraffic(bus, 2);
        FillSpmiStore(area->Model().store, bus, 10000);
        // The summary is built from the store, so it has to follow the filling.
        area->Model().summary.Build(area->Model().store);
        QVector<qint32> sclk = {0}, sdat = {1}, both = {0, 1};
        CHINFO a = Label("SCLK", LABEL_CHANNEL, sclk);
        CHINFO b = Label("SDAT", LABEL_CHANNEL, sdat);
        area->onAddLabel(&a);
        area->onAddLabel(&b);
        // The labels are named SPMI0, SPMI1 and so on, and start with plug-in 0. Tests that want
        // the test plug-in change iDecodeIdx to 1 before they refresh.
        for (int i = 0; i < decodeLabels; ++i) {
            const QByteArray name = "SPMI" + QByteArray::number(i);
            CHINFO d = Label(name.constData(), LABEL_DECODE, both, 0);
            area->onAddLabel(&d);
        }
    }
    // Labels 0 and 1 are the two channels, so decode labels count from 2.
    int DecodeLabel(int k = 0) const { return 2 + k; }
};

// What the test plug-in's drawing export received.
struct DrawLog
{
    // Both counters run on for as long as the library is loaded. Only the difference between two
    // readings says what one rendering did.
    int calls = 0, finishes = 0;
    LA_DRAW_WINDOW window{};
    int64_t first = 0, last = 0;
    int32_t count = 0;
};

// The cast takes the export's signature on trust, so the parameter list here must be kept equal to
// the one in the test plug-in.
DrawLog ReadDrawLog(QLibrary &fixture)
{
    DrawLog log;
    auto read = reinterpret_cast<int (*)(LA_DRAW_WINDOW *, int64_t *, int64_t *, int32_t *, int *)>(
        fixture.resolve("TestPluginDrawCalls"));
    log.calls = read(&log.window, &log.first, &log.last, &log.count, &log.finishes);
    return log;
}

// The first `width` ps across the view: the test plug-in's results.
void ShowFirst(WaveformArea &area, quint64 width)
{
    // Laid out first: a layout that changes the view's width fits the shown
    // time to the time per division again.
    area.window()->layout()->activate();
    area.UpdateLayout(true);
    WaveformTimeAxis &axis = area.Model().axis;
    // Written straight to the axis, after the layout has settled. At 10000 ps per sample, a width
    // of 400000 shows samples 0 to 40.
    axis.displayStart = 0;
    axis.displayWidth = width;
    axis.rangeChanged = true;
}

QImage Render(WaveformArea &area)
{
    // The page is never shown: its layout gives the area its size here.
    area.window()->layout()->activate();
    area.UpdateLayout(true);
    // In this format pixel() returns opaque colours, so its results can be compared directly with
    // qRgb values.
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    area.render(&image);
    // Setting the variable keeps each rendering as a picture. The name comes from the data tag, so
    // renderings with the same tag, or with none, replace one another.
    if (qEnvironmentVariableIsSet("LUMIDEX_DUMP_RENDERS"))
        image.save(QStringLiteral("/tmp/render_%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
    return image;
}

int CountPixels(const QImage &image, QRgb colour, const QRect &within)
{
    int n = 0;
    // Cutting the area to the image keeps pixel() within bounds. The colour must match exactly, so
    // blended edge pixels do not count.
    const QRect r = within & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// Answers the SPMI settings dialog of a first decode with OK.
void AcceptNextDialog()
{
    // To be called before the step that opens the dialog, because a modal dialog holds that step
    // up until it is answered. A dialog without a button reading exactly "OK" is left unanswered.
    onNextModal([](QWidget *dialog) {
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == "OK") {
                b->click();
                return;
            }
        }
    });
}

} // namespace

class TestWaveformAreaDecoderBinding : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;

private slots:
    void initTestCase()
    {
        // The signal spies can record arguments of these types only once they are registered.
        qRegisterMetaType<QAbstractTableModel *>();
        qRegisterMetaType<int *>("int*");
        QVERIFY(g_plugins.isValid());
        QVERIFY(QFile::copy(DefaultPluginFolder() + "VxMipiSpmi.so", g_plugins.path() + "/VxMipiSpmi.so"));
        QVERIFY(QFile::copy(LUMIDEX_TEST_PLUGIN_DIR "/Test Decoder@Test Display.so", Fixture()));
        // Set before any DecodePage is built, since the constructor of its area does the scan.
        SetDecoderPluginFolder(g_plugins.path());
    }

    // Building the area scans the folder: its add menu lists the plug-ins.
    void testNewAreaScansThePluginFolder()
    {
        DecodePage p;
        const QList<DecoderPluginEntry> plugins = DecoderPlugins();
        QCOMPARE(plugins.size(), 2);
        // This order is what the decode indexes in the other tests rely on: 0 is SPMI, 1 is the
        // test plug-in.
        QCOMPARE(plugins[0].path, g_plugins.path() + "/VxMipiSpmi.so");
        QCOMPARE(plugins[1].path, Fixture());
        QVERIFY(p.area->DecoderMenu());
        QStringList entries;
        for (QAction *action : p.area->DecoderMenu()->actions()) {
            // Menu entries without data are not plug-ins and are passed over.
            if (!action->data().toString().isEmpty())
                entries << action->data().toString();
        }
        QCOMPARE(entries, QStringList({"MIPI SPMI", "Test Display"}));
    }

    void testDecodeLabelRunsItsPlugin()
    {
        DecodePage p;
        QSignalSpy reports(p.area.get(), &WaveformArea::sig_UpdateDecodeReport);
        QSignalSpy toolbar(p.area.get(), &WaveformArea::sig_SetToolbarDisable);
        AcceptNextDialog();
        p.area->onRefreshDecode();
        // The run ends outside this call, so the macro keeps processing events until the report
        // signal arrives.
        QTRY_COMPARE(reports.size(), 1);
        QCOMPARE(reports[0][0].toString(), QString("SPMI0(MIPI SPMI)"));
        auto *report = qobject_cast<LaDecodeReport *>(reports[0][1].value<QAbstractTableModel *>());
        QVERIFY(report);
        QCOMPARE(report->rowCount(), 6);
        QCOMPARE(report->data(report->index(0, 5)).toString(), QString("4A (Register Write: Ah)"));
        QCOMPARE(p.area->OutstandingDecodeRuns(), 0);
        // The last toolbar signal must be false: whatever was disabled during the run is enabled
        // again at its end.
        QVERIFY(!toolbar.isEmpty() && !toolbar.last()[0].toBool());
        QCOMPARE(QByteArray(p.area->Model().labels.Label(p.DecodeLabel()).szDecodeName),
                 QByteArray("MIPI SPMI"));

        LaDecodeHandler *handler = p.area->DecodeHandler(p.DecodeLabel());
        QVERIFY(handler && handler->HasResults());
        QVERIFY(p.area->HasDecodeLabel());
        int count = 0;
        const qint32 *channels = p.area->GetLabelDecodeSetting(p.DecodeLabel(), &count);
        QCOMPARE(count, 2);
        QCOMPARE(channels[1], 1);
        QCOMPARE(p.area->HasLabelDecoder(p.DecodeLabel()), handler->Param());
        QVERIFY(!handler->BuildVisibleRows(0, 100000000).isEmpty());

        // The settings stay valid: a refresh decodes without a dialog.
        reports.clear();
        // No answer is prepared this time. A dialog would hold the refresh up, and the second
        // report would not come.
        p.area->onRefreshDecode();
        QTRY_COMPARE(reports.size(), 1);
    }

    void testRefreshWhileDecodingDoesNothing()
    {
        DecodePage p;
        QLibrary fixture(Fixture());
        QVERIFY(fixture.load());
        auto setMode = reinterpret_cast<void (*)(const char *, int)>(fixture.resolve("TestPluginSetMode"));
        // This mode keeps the run going long enough for a second refresh to meet it. The count
        // staying at 1 shows that the refresh neither restarts the run nor adds another.
        setMode("ignore-abort", 300);
        p.area->Model().labels.Label(p.DecodeLabel()).iDecodeIdx = 1;
        QSignalSpy reports(p.area.get(), &WaveformArea::sig_UpdateDecodeReport);
        p.area->onRefreshDecode();
        QCOMPARE(p.area->OutstandingDecodeRuns(), 1);
        p.area->onRefreshDecode();
        QCOMPARE(p.area->OutstandingDecodeRuns(), 1);
        // The wait is raised to ten seconds from the macro's usual five, to give the long run time
        // to end.
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 10000);
        QCOMPARE(p.area->OutstandingDecodeRuns(), 0);
        setMode("rows", 3);
    }

    void testReportOnlyForTheReportLabel()
    {
        DecodePage p(2);
        QLibrary fixture(Fixture());
        QVERIFY(fixture.load());
        reinterpret_cast<void (*)(const char *, int)>(fixture.resolve("TestPluginSetMode"))("rows", 3);
        for (int k = 0; k < 2; ++k)
            p.area->Model().labels.Label(p.DecodeLabel(k)).iDecodeIdx = 1;
        // Both labels decode, but only the second one is the report label, so a single report
        // named after SPMI1 is due.
        p.area->Model().labels.SetReportLabel(p.DecodeLabel(1));
        QSignalSpy reports(p.area.get(), &WaveformArea::sig_UpdateDecodeReport);
        QSignalSpy progress(p.area.get(), &WaveformArea::sig_UpdateDecodeProgress);
        p.area->onRefreshDecode();
        // Waiting for both runs first gives the count of reports its meaning; right after the
        // first report, a second could still follow.
        QTRY_COMPARE(p.area->OutstandingDecodeRuns(), 0);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0][0].toString(), QString("SPMI1(Test Decoder)"));
        int finished = 0;
        // Progress, unlike the report, is signalled for each label, so two finished states are
        // expected.
        for (const QList<QVariant> &args : progress)
            finished += args[1].toInt() == LaDecodeHandler::StateFinished ? 1 : 0;
        QCOMPARE(finished, 2);
    }

    void testPluginExceptionIsShownAndThePageGoesOn()
    {
        DecodePage p;
        QLibrary fixture(Fixture());
        QVERIFY(fixture.load());
        auto setMode = reinterpret_cast<void (*)(const char *, int)>(fixture.resolve("TestPluginSetMode"));
        setMode("throw", 3);
        p.area->Model().labels.Label(p.DecodeLabel()).iDecodeIdx = 1;
        QSignalSpy reports(p.area.get(), &WaveformArea::sig_UpdateDecodeReport);
        p.area->onRefreshDecode();
        // A run that ends in an exception still sends its report signal, so waiting for it works
        // here as well.
        QTRY_COMPARE(reports.size(), 1);
        QMessageBox *box = nullptr;
        // The box is found by its object name among the area's children. The inner parentheses let
        // the assignment serve as the tested value.
        QTRY_VERIFY((box = p.area->findChild<QMessageBox *>("DecoderExceptionBox")));
        QCOMPARE(box->text(), QString("Decoder Exception(bad frame)"));
        QCOMPARE(box->windowTitle(), QString("Decoder"));
        box->close();
        // The same page decodes again after the exception, and the three rows show that the failed
        // run has not blocked later ones.
        setMode("rows", 3);
        reports.clear();
        p.area->onRefreshDecode();
        QTRY_COMPARE(reports.size(), 1);
        QCOMPARE(qobject_cast<LaDecodeReport *>(reports[0][1].value<QAbstractTableModel *>())->rowCount(), 3);
    }

    // A plug-in that exports DrawItQ and sets flag bit 15 in its run draws
    // its row itself: it gets the row's rectangle, the shown samples and the
    // result count, its items are drawn inside the row only, and the finish
    // call follows. Without bit 15 the host draws the result boxes (the test
    // plug-in's boxes are green, its line magenta).
    void testPluginDrawsItsOwnRow_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("own");
        QTest::newRow("bit 15 set") << QByteArray("draw") << true;
        QTest::newRow("bit 15 clear") << QByteArray("rows") << false;
    }

    void testPluginDrawsItsOwnRow()
    {
        QFETCH(QByteArray, mode);
        QFETCH(bool, own);
        DecodePage p;
        QLibrary fixture(Fixture());
        QVERIFY(fixture.load());
        auto setMode = reinterpret_cast<void (*)(const char *, int)>(fixture.resolve("TestPluginSetMode"));
        setMode(mode.constData(), 3);
        p.area->Model().labels.Label(p.DecodeLabel()).iDecodeIdx = 1;
        QSignalSpy reports(p.area.get(), &WaveformArea::sig_UpdateDecodeReport);
        p.area->onRefreshDecode();
        QTRY_COMPARE(reports.size(), 1);
        LaDecodeHandler *handler = p.area->DecodeHandler(p.DecodeLabel());
        QVERIFY(handler && handler->HasResults());
        QCOMPARE(handler->DrawsOwnRows(), own);
        // Done after the run and before the counters are read, so that the rendering below is the
        // only drawing between the two readings.
        ShowFirst(*p.area, 400000);

        const DrawLog before = ReadDrawLog(fixture);
        const QImage image = Render(*p.area);
        const DrawLog log = ReadDrawLog(fixture);
        // Reset before the comparisons: a failing one leaves the function at once and would pass
        // the "draw" mode on to the next test.
        setMode("rows", 3);
        const QRgb magenta = qRgb(255, 0, 255), green = qRgb(0, 255, 0);
        if (!own) {
            // The host draws this row, so the export must not have been called at all; the green
            // boxes show that something was drawn.
            QCOMPARE(log.calls, before.calls);
            QVERIFY(CountPixels(image, green, image.rect()) > 0);
            QCOMPARE(CountPixels(image, magenta, image.rect()), 0);
            return;
        }
        QCOMPARE(log.calls, before.calls + 1);
        QCOMPARE(log.finishes, before.finishes + 1);
        const WaveformTimeAxis &axis = p.area->Model().axis;
        const qint64 period = handler->SamplePeriodPs();
        // The export is given sample numbers, not times: 0 / 10000 = 0 for the start and 400000 /
        // 10000 = 40 for the end.
        QCOMPARE(qint64(log.first), qint64(axis.displayStart) / period);
        QCOMPARE(qint64(log.last), qint64(axis.displayStart + axis.displayWidth) / period);
        QCOMPARE(log.count, 3);
        const QRect row(log.window.iLeft, log.window.iTop, log.window.iWidth, log.window.iHeight);
        // The fixed offsets used below need a row of at least this size to land on the intended
        // parts of the drawing.
        QVERIFY(row.width() > 100 && row.height() > 10);
        const int mid = row.top() + row.height() / 2;
        QCOMPARE(image.pixel(row.center().x(), mid), magenta);
        // Four pixels high, from 4 px inside the row's left end to 4 px
        // inside its right end.
        QCOMPARE(CountPixels(image, magenta, QRect(row.left() + 10, row.top(), 1, row.height())), 4);
        QCOMPARE(image.pixel(row.left() + 4, mid), magenta);
        QCOMPARE(image.pixel(row.right() - 4, mid), magenta);
        // Nearer to the end than 4 px, the line has stopped and the row's black background shows.
        QCOMPARE(image.pixel(row.right() - 1, mid), qRgb(0, 0, 0));
        // The line down the left edge is cut at the row's edges.
        QCOMPARE(image.pixel(row.left() + 1, row.top() + 2), magenta);
        // The plug-in's line runs on past the row, so 5 px above and below are checked to show
        // that the drawing was clipped.
        QVERIFY(image.pixel(row.left() + 1, row.top() - 5) != magenta);
        QVERIFY(image.pixel(row.left() + 1, row.bottom() + 5) != magenta);
        // The text in its colour from the row's centre; no host boxes.
        QVERIFY(CountPixels(image, qRgb(255, 255, 0), QRect(row.center().x(), row.top(), 60, row.height())) >
                0);
        QCOMPARE(CountPixels(image, green, image.rect()), 0);
    }

    // A drawing export that throws is reported once; the host then draws the
    // rows itself until the plug-in's next run, and the finish call is made.
    void testThrowingDrawingIsReportedOnce()
    {
        DecodePage p;
        QLibrary fixture(Fixture());
        QVERIFY(fixture.load());
        auto setMode = reinterpret_cast<void (*)(const char *, int)>(fixture.resolve("TestPluginSetMode"));
        setMode("draw-throw", 3);
        p.area->Model().labels.Label(p.DecodeLabel()).iDecodeIdx = 1;
        QSignalSpy reports(p.area.get(), &WaveformArea::sig_UpdateDecodeReport);
        p.area->onRefreshDecode();
        QTRY_COMPARE(reports.size(), 1);
        LaDecodeHandler *handler = p.area->DecodeHandler(p.DecodeLabel());
        // The run itself succeeds and asks to draw its own row; the exception comes only with the
        // first rendering.
        QVERIFY(handler->DrawsOwnRows());
        ShowFirst(*p.area, 400000);
        const DrawLog before = ReadDrawLog(fixture);
        Render(*p.area);
        QVERIFY(!handler->DrawsOwnRows());
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = p.area->findChild<QMessageBox *>("DecoderExceptionBox")));
        QCOMPARE(box->text(), QString("Decoder Exception(bad drawing)"));
        const QImage image = Render(*p.area);
        const DrawLog log = ReadDrawLog(fixture);
        // Two renderings, one call: after the exception the export is not tried again. The finish
        // call also counts once, so it was made although the drawing threw.
        QCOMPARE(log.calls, before.calls + 1);
        QCOMPARE(log.finishes, before.finishes + 1);
        QVERIFY(CountPixels(image, qRgb(0, 255, 0), image.rect()) > 0);
        // Gives a second message box the chance to appear before the boxes are counted.
        QCoreApplication::processEvents();
        QCOMPARE(p.area->findChildren<QMessageBox *>("DecoderExceptionBox").size(), 1);
        box->close();

        // A new run clears the effect of the exception: with a mode that draws properly, the
        // plug-in has its row back.
        setMode("draw", 3);
        reports.clear();
        p.area->onRefreshDecode();
        QTRY_COMPARE(reports.size(), 1);
        QVERIFY(p.area->DecodeHandler(p.DecodeLabel())->DrawsOwnRows());
        setMode("rows", 3);
    }

    void testStopAndClear()
    {
        DecodePage p;
        QLibrary fixture(Fixture());
        QVERIFY(fixture.load());
        auto setMode = reinterpret_cast<void (*)(const char *, int)>(fixture.resolve("TestPluginSetMode"));
        setMode("abort", 3);
        p.area->Model().labels.Label(p.DecodeLabel()).iDecodeIdx = 1;
        p.area->onRefreshDecode();
        LaDecodeHandler *handler = p.area->DecodeHandler(p.DecodeLabel());
        // Progress 1 shows that the plug-in is inside its run, so the stop below really interrupts
        // something.
        QTRY_COMPARE(handler->Param()->iProgress, 1);
        // Created only now, so that it records the stop's own progress signal and not those from
        // the start of the run.
        QSignalSpy progress(p.area.get(), &WaveformArea::sig_UpdateDecodeProgress);
        p.area->onForceStopDecode();
        // Checked without processing events: the stop returns only when the handler is no longer
        // busy.
        QVERIFY(!handler->IsBusy());
        QCOMPARE(p.area->OutstandingDecodeRuns(), 0);
        QCOMPARE(progress.size(), 1);
        QCOMPARE(progress[0][0].toDouble(), 1.0);
        setMode("rows", 3);
        p.area->onRefreshDecode();
        // A stopped handler can be used again; the same one must produce results in the next run.
        QTRY_VERIFY(handler->HasResults());
        p.area->onClearWaveform();
        QVERIFY(!handler->IsBusy());
    }

    void testNoBindingWithoutSampleRateOrPlugins()
    {
        DecodePage p;
        // Each half takes away one condition alone: first the sample rate with the plug-ins
        // listed, then the plug-ins with the rate restored. The emptied list does not affect later
        // tests, as every DecodePage scans again.
        p.page.sampleRate = 0;
        p.area->onRefreshDecode();
        QVERIFY(!p.area->DecodeHandler(p.DecodeLabel()));
        p.page.sampleRate = 100000000;
        SetDecoderPlugins({});
        p.area->onRefreshDecode();
        QVERIFY(!p.area->DecodeHandler(p.DecodeLabel()));
    }

    // A saved label set keeps its decode label's settings: the slot's block
    // has no host addresses, and recalling the set gives the new handler
    // the saved settings back.
    void testRecalledSlotRestoresTheDecoderSettings()
    {
        DecodePage p;
        QSignalSpy reports(p.area.get(), &WaveformArea::sig_UpdateDecodeReport);
        AcceptNextDialog();
        p.area->onRefreshDecode();
        QTRY_COMPARE(reports.size(), 1);
        LaDecodeHandler *handler = p.area->DecodeHandler(p.DecodeLabel());
        QVERIFY(handler);
        // Changed after the decode, so the value can reach the file only if saving reads the
        // handler's current settings.
        handler->Param()->iSettings[5] = 4321;
        p.area->SlotNameEdit()->setText(QStringLiteral("Decode"));
        p.area->onLabelBtnSaveClicked();

        LabelSlotFiles files(LabelSlotFiles::DefaultFolder());
        QVERIFY2(files.ReadLabelSlot(QStringLiteral("Decode")), qPrintable(files.ErrorString()));
        QCOMPARE(files.LabelCount(), 3);
        QByteArray block;
        QVERIFY(files.ReadDecodeSetting(p.DecodeLabel(), QStringLiteral("Decode"), block));
        // The pointer looks into the byte array, so it is valid only while block exists and is not
        // changed.
        const auto *saved = reinterpret_cast<const LA_DECODE_PARAM *>(block.constData());
        // Addresses from this run would mean nothing to a later reader of the file, so they must
        // be null while the settings are kept.
        QVERIFY(!saved->pfnGetSample && !saved->piAbortFlag && !saved->piResultCodes);
        QCOMPARE(saved->iSettings[5], 4321);

        p.area->onDelLabel(p.DecodeLabel());
        QCOMPARE(p.area->Model().labels.Count(), 2);
        // The label returns with a new handler, whose first decode asks for its settings again.
        // Answering OK must leave the restored 4321 in place.
        AcceptNextDialog();
        QVERIFY(p.area->RecallLabelSlot(QStringLiteral("Decode")));
        QCOMPARE(p.area->Model().labels.Count(), 3);
        LaDecodeHandler *recalled = p.area->DecodeHandler(p.DecodeLabel());
        QVERIFY(recalled);
        QCOMPARE(recalled->Param()->iSettings[5], 4321);
        // Recalling the set has started a run; it is left to end before the page is destroyed.
        QTRY_COMPARE(p.area->OutstandingDecodeRuns(), 0);
    }
};

LUMIDEX_TEST_MAIN(TestWaveformAreaDecoderBinding)
#include "TestWaveformAreaDecoderBinding.moc"
