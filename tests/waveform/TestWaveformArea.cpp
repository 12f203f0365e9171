/*
 * Exercises WaveformArea offscreen through a Fixture that gives it a host widget of fixed size, a
 * fixed default label height and, on request, a fake page. A painting test adds labels, fills the
 * model's store together with its summary, chooses the shown time range and probes single pixels
 * of the image from Render. Positions come from the area's own rectangles and RowBox, colours from
 * the palette. Other tests call the area's slots or send it mouse events and read the model back.
 * Times are in picoseconds throughout.
 */
#include "FakeAreaPage.h"
#include "FakeDecodeRows.h"
#include "FakeDecoderCatalog.h"
#include "LabelFixture.h"
#include "ModalDriver.h"
#include "StoreFixture.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "app/core/EnvSettings.h"
#include "app/kit/MySeparateAction.h"
#include "waveform/core/LabelPalette.h"
#include "waveform/core/TimeDivTable.h"
#include "waveform/ui/ChannelLabel.h"
#include "waveform/ui/WaveformArea.h"

#include <QAbstractButton>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

// The waveform area as a widget: construction, the label slots and their
// row widgets, zoom through the enclosing page, the capture operations, and
// offscreen renders probed pixel by pixel (colours and positions only, never
// the shapes of glyphs).
class TestWaveformArea : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void addMenuFollowsTheChannelCount_data();
    void addMenuFollowsTheChannelCount();
    void decoderMenuHasLetterHeadings();
    void protocolAnalyzerAreaHasDecodeButtons();
    void initialState();
    void layoutRegions();

    void labelSlotsKeepTheRowWidgets();
    void pageLoadDefersTheRowWidgets();
    void glitchFilterMarks();
    void zoomNeedsThePage();
    void captureAsksOnceAboutNotes_data();
    void captureAsksOnceAboutNotes();
    void stoppingACaptureCentresTheTrigger();

    void burstColumnIsAVerticalLineOverBothRails();
    void channelRowStopsWhereTheDataEnds();
    void constantBusDrawsRailsAndItsValue_data();
    void constantBusDrawsRailsAndItsValue();
    void levelTextOfAConstantChannel();
    void decoderRows_data();
    void decoderRows();
    void decoderResultsAreBoxes();
    void busyDataShowsDottedRows();
    void stripesOutliveTheLabels();
    void disabledAreaGraysItsHeadings();
    void markerDimsAllButItsBand();
    void cursorLineAndTag();
    void oscilloscopeRows();
    void oscilloscopeByteFormats_data();
    void oscilloscopeByteFormats();
    void busCharts_data();
    void busCharts();
    void expandedRowsHitTheirChannels();
    void dragMeasurement();

    void zoomWindowHeight_data();
    void zoomWindowHeight();
    void zoomWindowPicture();
    void zoomWindowMaskAndCursors();
    void zoomWindowMouse();

private:
    std::unique_ptr<TestHome> m_home;
};

namespace {

constexpr int HostWidth = 900;
constexpr int HostHeight = 400;

// An LA-style area in a host widget of a fixed size, optionally inside a
// page (the page's sample rate limits zooming).
struct Fixture
{
    explicit Fixture(bool withPage = false, bool paPage = false, const DecoderCatalog *catalog = nullptr)
    {
        if (withPage) {
            page = std::make_unique<FakeAreaPage>();
            host = new QWidget(page.get());
        } else {
            ownHost = std::make_unique<QWidget>();
            host = ownHost.get();
        }
        host->resize(HostWidth, HostHeight);
        area = new WaveformArea(paPage, 64, 2, host, catalog);
        area->SetHost(page.get());
        area->Model().labels.SetDefaultHeightSource([] { return 40; });
        // No ruler grid lines across the probed rows.
        area->rulerSpacing = 1 << 20;
        area->UpdateLayout(true);
    }

    WaveformAreaModel &model() { return area->Model(); }

    // The white fill makes places the area does not paint recognisable; without it their content
    // would be undefined. When the environment variable is set, the image is also written under
    // the test's name, so of several renders in one test the last one stays on disk.
    QImage Render()
    {
        QImage image(area->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        area->render(&image);
        if (qEnvironmentVariableIsSet("LUMIDEX_DUMP_RENDERS"))
            image.save(
                QStringLiteral("/tmp/render_%1.png").arg(QString::fromLatin1(QTest::currentTestFunction())));
        return image;
    }

    // Shows the first `width` ps from 0 across the view.
    void Show(quint64 width)
    {
        model().axis.displayStart = 0;
        model().axis.displayWidth = width;
        model().axis.rangeChanged = true;
    }

    // Gives the row index of the new label, or -1 when the area refuses it. Labels are appended,
    // so the index is the new count less one; deleting an earlier label makes it stale.
    int AddLabel(const char *name, int kind, QVector<qint32> channels, int colour, int height = 40,
                 int valueType = 0)
    {
        CHINFO r = LabelFixture::Make(name, kind, channels, colour, height);
        r.iValueType = valueType;
        if (!area->onAddLabel(&r))
            return -1;
        return model().labels.Count() - 1;
    }

    // The drawing box of label row `index`: x0, y (row top), w, h as the
    // paint hands them to the row drawers.
    QRect RowBox(int index) const
    {
        const QRect &v = area->ViewRect;
        return QRect(v.left(), v.top() + area->RowTop(index), v.width(),
                     area->Model().labels.Label(index).iHeight - 2);
    }

    std::unique_ptr<FakeAreaPage> page;
    std::unique_ptr<QWidget> ownHost;
    QWidget *host = nullptr;
    WaveformArea *area = nullptr;
};

// Drops the alpha byte, as At does, so that both can be compared directly. qRgb sets alpha to 255,
// so a qRgb value needs the same mask before it is compared with At.
QRgb Colour(int paletteIndex)
{
    return LabelColor(paletteIndex) & 0xFFFFFF;
}

QRgb At(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

// Pixels other than the black of the view behind the rows (texts are
// smoothed, so their pixels only approach the pen's colour).
int CountLit(const QImage &image, const QRect &box)
{
    int n = 0;
    const QRect r = box.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += At(image, x, y) != 0;
    }
    return n;
}

// Counts exact matches only, which suits lines and fills; smoothed text may hold few pixels of its
// pen's colour. The part of the box outside the image is ignored.
int CountColour(const QImage &image, const QRect &box, QRgb colour)
{
    int n = 0;
    const QRect r = box.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += At(image, x, y) == (colour & 0xFFFFFF);
    }
    return n;
}

} // namespace

// QtTest runs this once before the other tests and skips them if it fails. The home is kept in a
// member because its settings folder is still needed later, by levelTextOfAConstantChannel.
void TestWaveformArea::initTestCase()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->isValid());
}

// ------------------------------------------------------------ construction

void TestWaveformArea::addMenuFollowsTheChannelCount_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<QVector<int>>("multiples");
    // The multiples are the powers of two not above the channel count, ending at 64: 3 channels
    // stop at 2, and 128 channels offer no more than 64.
    QTest::newRow("3 channels") << 3 << QVector<int>{1, 2};
    QTest::newRow("64 channels") << 64 << QVector<int>{1, 2, 4, 8, 16, 32, 64};
    QTest::newRow("128 channels") << 128 << QVector<int>{1, 2, 4, 8, 16, 32, 64};
    QTest::newRow("no channels") << 0 << QVector<int>{};
}

void TestWaveformArea::addMenuFollowsTheChannelCount()
{
    QFETCH(int, channels);
    QFETCH(QVector<int>, multiples);
    WaveformArea area(false, channels, 2);
    const QList<QAction *> actions = area.AddMenu()->actions();
    for (int i = 0; i < multiples.size(); ++i) {
        QCOMPARE(actions[i]->data().toInt(), multiples[i]);
        QCOMPARE(actions[i]->text(), QStringLiteral("Add Label x %1").arg(multiples[i]));
    }
    // The bus entry follows the multiples directly, so their number is its index; with no channels
    // it comes first.
    QCOMPARE(actions[multiples.size()]->text(), QStringLiteral("Add Parallel Bus"));
    QCOMPARE(actions[multiples.size()]->data().toInt(), 0x5000);
    QCOMPARE(actions.last()->text(), QStringLiteral("Import from CSV"));
    QCOMPARE(actions.last()->data().toInt(), 0x500);
    QVERIFY(!area.DecoderMenu()); // no decoders: no submenu
    // A changed device retitles the entries without rebuilding the menu.
    area.OnDeviceTypeChanged(16, 1);
    // The lists hold pointers, so equality means the same action objects are still in the menu,
    // not merely equal texts.
    QCOMPARE(area.AddMenu()->actions(), actions);
    QCOMPARE(area.Model().labels.DeviceChannelCount(), 16);
}

void TestWaveformArea::decoderMenuHasLetterHeadings()
{
    // Declared before the area, so it is destroyed after the area that was given its address.
    FakeDecoderCatalog catalog;
    catalog.entries = {
        {"1-Wire", "OW", 1}, {"CAN", "CAN", 1}, {"DALI", "DALI", 1}, {"I2C", "I2C", 2}, {"I2S", "I2S", 3}};
    WaveformArea area(false, 64, 2, nullptr, &catalog);
    QVERIFY(area.DecoderMenu());
    QStringList entries;
    for (QAction *action : area.DecoderMenu()->actions()) {
        if (auto *heading = qobject_cast<MySeparateAction *>(action))
            entries << QStringLiteral("[%1]").arg(heading->Title());
        else
            entries << action->text();
    }
    // A heading appears when a new first letter begins, and a name that starts with a digit gets
    // none. The headings are actions too and shift the indices: CAN is the action at 2, behind
    // "1-Wire" and "[C]".
    QCOMPARE(entries, (QStringList{"1-Wire", "[C]", "CAN", "[D]", "DALI", "[I]", "I2C", "I2S"}));
    QCOMPARE(area.DecoderMenu()->actions().at(2)->data().toString(), QStringLiteral("CAN"));
}

void TestWaveformArea::protocolAnalyzerAreaHasDecodeButtons()
{
    WaveformArea area(true, 128, 4);
    QVERIFY(!area.AddLabelButton());
    QVERIFY(!area.DeleteLabelButton());
    QVERIFY(!area.AddMenu());
    QVERIFY(area.StopDecodeButton());
    QVERIFY(area.DecodeButton());
    // This kind of area has no label buttons and no add menu, so RetranslateUi has to cope with
    // their absence while it sets the remaining tool tips.
    area.RetranslateUi();
    QCOMPARE(area.StopDecodeButton()->toolTip(), QStringLiteral("Stop Decoding"));
    QCOMPARE(area.DecodeButton()->toolTip(), QStringLiteral("Decode"));
    QCOMPARE(area.CommentButton()->toolTip(), QStringLiteral("Comment"));
}

void TestWaveformArea::initialState()
{
    Fixture f;
    const CURSOR_INFO &c = *f.area->CursorInfo();
    for (int i = 0; i < CURSOR_INFO::CursorCount; ++i) {
        // The cursors all get a position, 500 us apart, but only the first five are valid.
        QCOMPARE(c.fCursorValid[i] != 0, i < 5);
        QCOMPARE(c.i64CursorPos[i], qint64(i) * 500000000);
    }
    QCOMPARE(f.model().axis.displayStart, quint64(0));
    // 200 us per division across the view, whatever its width.
    QCOMPARE(f.model().axis.displayWidth, quint64(f.area->ViewRect.width()) * 2000000);
    QCOMPARE(f.model().axis.timeDivIndex, 25);
    QCOMPARE(TimeDivTable::Entry(f.model().axis.timeDivIndex), quint64(200000000));
    QCOMPARE(f.model().store.BytesPerRow(), quint16(2));
    // Rows start at 2 bytes, which hold 16 channels, even though the area was built for 64.
    QCOMPARE(f.model().summary.ChannelCapacity(), quint16(16));
    QCOMPARE(f.area->LabelColumnRect.width(), 100);
    QCOMPARE(f.area->ChannelColumnRect.width(), 75);
    QCOMPARE(f.area->objectName(), QStringLiteral("WaveformArea"));
    QVERIFY(f.area->findChild<QWidget *>(QStringLiteral("wdLabelArea")));
    QVERIFY(!f.area->HorizontalBar()->isEnabled());
    for (int i = 0; i < 35; ++i)
        QVERIFY(f.area->MouseCursor(i));
    QVERIFY(!f.area->MouseCursor(16)->pixmap().isNull());
    QVERIFY(!f.area->MouseCursor(32)->pixmap().isNull()); // the .cur picture loads
}

void TestWaveformArea::layoutRegions()
{
    Fixture f;
    WaveformArea &a = *f.area;
    // The scroll bar sizes depend on the widget style, so the expected rectangles are written in
    // terms of H and V instead of fixed numbers.
    const int P = HostWidth, Q = HostHeight, H = a.HScrollRect.height(), V = a.VScrollRect.width();
    QVERIFY(H >= 17 && V >= 17);
    QCOMPARE(a.geometry(), QRect(1, 1, P - 2, Q - 2));
    QCOMPARE(a.HeaderRect, QRect(QPoint(1, 1), QPoint(P - 3, H - 1)));
    QCOMPARE(a.RulerRect, QRect(QPoint(1, H), QPoint(P - 3, 2 * H + 1)));
    const int top = 2 * H + 1, bottom = Q - 3 - H;
    // A QRect made from two points includes both, so 2 to 101 is 100 pixels wide. Some neighbours
    // share an edge column: the label splitter ends at 109, where the channel column begins, and
    // that column ends at 183, where its own splitter begins. Hit tests and painting see such a
    // column in both rectangles.
    QCOMPARE(a.LabelColumnRect, QRect(QPoint(2, top), QPoint(101, bottom)));
    QCOMPARE(a.LabelSplitterRect, QRect(QPoint(102, top), QPoint(109, bottom)));
    QCOMPARE(a.ChannelColumnRect, QRect(QPoint(109, top), QPoint(183, bottom)));
    QCOMPARE(a.ChannelSplitterRect, QRect(QPoint(183, top), QPoint(190, bottom)));
    QCOMPARE(a.ViewRect, QRect(QPoint(190, top), QPoint(P - 4 - V, bottom)));
    QCOMPARE(a.HorizontalBar()->geometry(), QRect(QPoint(190, bottom), QPoint(P - 4 - V, bottom + H - 1)));
    // The buttons are 26 pixels square and placed by their top left corner: 34 pixels in from an
    // edge for the first, 68 for the next one along.
    QCOMPARE(a.CommentButton()->geometry(), QRect(a.VScrollRect.left() - 34, bottom - 68, 26, 26));
    QCOMPARE(a.ZoomInButton()->geometry(), QRect(a.ViewRect.right() - 34, bottom - 34, 26, 26));
    QCOMPARE(a.ZoomOutButton()->geometry(), QRect(a.ViewRect.right() - 68, bottom - 34, 26, 26));
    QCOMPARE(a.DeleteLabelButton()->geometry(), QRect(101 - 34, bottom - 34, 26, 26));
    QCOMPARE(a.Model().axis.ViewLeft(), 190);
    QCOMPARE(a.Model().axis.ViewRight(), P - 4 - V);
}

// ------------------------------------------------------------ labels

void TestWaveformArea::labelSlotsKeepTheRowWidgets()
{
    Fixture f;
    QSignalSpy mask(f.area, &WaveformArea::sig_ChannelMaskUpdate_128);
    QSignalSpy labels(f.area, &WaveformArea::sig_LabelUpdate);
    QVERIFY(f.area->onAddDefaultLabel());
    QVERIFY(f.area->onAddDefaultLabel(false));
    QVERIFY(f.area->onAddDefaultParallelBus());
    QCOMPARE(f.model().labels.Count(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY(f.area->RowWidget(i));
    QCOMPARE(f.area->RowWidget(1)->NameText(), QStringLiteral("CH-01"));
    QVERIFY(f.area->RowWidget(2)->expandable); // a bus has the marker
    QVERIFY(f.area->RowWidget(2)->selected);
    // bottom() is the last pixel row inside the widget, so + 2 leaves one free row between two
    // labels.
    QCOMPARE(f.area->RowWidget(1)->geometry().top(), f.area->RowWidget(0)->geometry().bottom() + 2);
    // The two labels take channels 0 and 1 and the bus the next eight, 2 to 9, which together are
    // the ten low bits, 0x3FF. The bus name "Bus_[9:2]" checked below follows from the same
    // numbers.
    QCOMPARE(mask.last().at(0).toULongLong(), quint64(0x3FF));
    QVERIFY(labels.count() >= 3);

    f.area->onDelLabel(1);
    QCOMPARE(f.model().labels.Count(), 2);
    // The slots close up after a deletion: the bus moves from row 2 to row 1 and slot 2 becomes
    // empty. An index held across a deletion therefore points to another label.
    QVERIFY(!f.area->RowWidget(2));
    QCOMPARE(f.area->RowWidget(1)->NameText(), QStringLiteral("Bus_[9:2]"));

    f.area->onDelLabelOptionClicked(2); // all
    QCOMPARE(f.model().labels.Count(), 0);
    QVERIFY(!f.area->RowWidget(0));
}

void TestWaveformArea::pageLoadDefersTheRowWidgets()
{
    Fixture f;
    QVERIFY(f.area->onAddDefaultLabel());
    // QPointer turns null when the widget is destroyed, which shows exactly when the deletion
    // takes place.
    QPointer<ChannelLabel> first = f.area->RowWidget(0);
    // A load off the GUI thread: records only.
    f.area->onDelLabel(0, true);
    QVERIFY(first); // its deletion waits
    CHINFO r{};
    qstrncpy(r.szLabelName, "LOADED", sizeof r.szLabelName);
    // The record only points to the channel list, so the vector has to live at least until
    // onAddLabel has returned.
    QVector<qint32> channels{4};
    r.iChCount = 1;
    r.piChList = channels.data();
    r.iHeight = 30;
    QVERIFY(f.area->onAddLabel(&r, true));
    QVERIFY(!f.area->RowWidget(0));
    QSignalSpy cursors(f.area, &WaveformArea::sig_CursorUpdate);
    f.area->RebuildAfterLoad();
    QVERIFY(!first);
    QVERIFY(f.area->RowWidget(0));
    QCOMPARE(f.area->RowWidget(0)->NameText(), QStringLiteral("LOADED"));
    QCOMPARE(cursors.count(), 1);
}

void TestWaveformArea::glitchFilterMarks()
{
    Fixture f;
    f.AddLabel("A", LABEL_CHANNEL, {3}, 1);
    f.AddLabel("B", LABEL_BUS, {8, 9}, 1);
    f.AddLabel("D", LABEL_DSO, {4096}, 1);
    quint8 filter[20] = {};
    // One bit per channel, eight to a byte: channel 9 is byte 9 / 8 = 1, bit 9 % 8 = 1, hence
    // 0x02. The bus of channels 8 and 9 is marked although only one of them is filtered. Channel
    // 4096 of the oscilloscope label would lie far outside the array and must not be looked up.
    filter[1] = 0x02;  // channel 9
    filter[19] = 0xFF; // beyond the 16 bytes: never read
    f.area->onUpdateChGlitchFilter(filter, 20, 1);
    QVERIFY(!f.area->RowWidget(0)->glitch);
    QVERIFY(f.area->RowWidget(1)->glitch);
    QVERIFY(!f.area->RowWidget(2)->glitch);
    // With 0 as the last argument the marks go away although the bits in the array are still set.
    f.area->onUpdateChGlitchFilter(filter, 20, 0);
    QVERIFY(!f.area->RowWidget(1)->glitch);
}

void TestWaveformArea::zoomNeedsThePage()
{
    {
        Fixture f; // no page
        f.area->ZoomAt(f.area->ViewRect.center().x(), 1);
        QCOMPARE(f.model().axis.timeDivIndex, 25);
    }
    Fixture f(true);
    StoreFixture::Fill(f.model().store, {0, 1, 0}, 1000000000, &f.model().summary);
    // A sampling period of 1000 ps allows a division down to a hundredth of it, 10 ps, which is
    // index 3. From index 4 one step succeeds and the next changes nothing.
    f.page->sampleRate = 1000000000; // 1000 ps: no division finer than 10 ps
    QSignalSpy range(f.area, &WaveformArea::sig_DisplayRangeChange);
    f.area->ZoomInButton()->click();
    QCOMPARE(f.model().axis.timeDivIndex, 24);
    QCOMPARE(range.count(), 1);
    f.area->ZoomOutButton()->click();
    QCOMPARE(f.model().axis.timeDivIndex, 25);
    f.model().axis.timeDivIndex = 4;
    f.area->ZoomAt(f.area->ViewRect.center().x(), 1);
    QCOMPARE(f.model().axis.timeDivIndex, 3);
    f.area->ZoomAt(f.area->ViewRect.center().x(), 1);
    QCOMPARE(f.model().axis.timeDivIndex, 3);
    // The sample rate unknown: only the table's first entry stops it.
    f.page->sampleRate = 0;
    f.area->ZoomAt(f.area->ViewRect.center().x(), 1);
    QCOMPARE(f.model().axis.timeDivIndex, 2);
}

void TestWaveformArea::captureAsksOnceAboutNotes_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestWaveformArea::captureAsksOnceAboutNotes()
{
    QFETCH(bool, remove);
    Fixture f;
    f.model().comments.append(WaveformAreaModel::Comment());
    int asked = 0;
    // Has to be installed before the capture starts: the message box runs its own event loop and
    // onStartCapture does not return until a button is pressed. The counter shows that the
    // question came exactly once.
    onNextModal([&](QWidget *modal) {
        ++asked;
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Remove all the User Notes?"));
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == (remove ? QStringLiteral("Yes") : QStringLiteral("No")))
                b->click();
        }
    });
    f.area->onStartCapture();
    QCOMPARE(asked, 1);
    QCOMPARE(f.model().comments.isEmpty(), remove);
    // The answer decides only about the notes. The capture begins either way, which leaves the
    // gate busy and the area disabled until it is stopped.
    QVERIFY(f.model().gate.IsBusy());
    QVERIFY(!f.area->isEnabled());
}

void TestWaveformArea::stoppingACaptureCentresTheTrigger()
{
    Fixture f;
    f.area->onStartCapture();
    // The data arrives between start and stop, as in a real capture: 101 rows 1 ms apart. The
    // trigger at 60 ms is far enough from both ends for the view to be centred on it without being
    // clamped.
    StoreFixture::Fill(f.model().store, std::vector<quint16>(101, 0), 1000000000,
                       &f.model().summary); // 100 ms
    f.model().axis.triggerValid = true;
    f.model().axis.triggerTime = 60000000000ULL;
    QSignalSpy range(f.area, &WaveformArea::sig_DisplayRangeChange);
    f.area->onStopCapture();
    QVERIFY(!f.model().gate.IsBusy());
    QVERIFY(f.area->isEnabled());
    QCOMPARE(f.model().axis.displayStart, 60000000000ULL - f.model().axis.displayWidth / 2);
    // Centred, not marked: the marker would dim all but 100 pixels of the
    // first view of the capture.
    QVERIFY(!f.model().axis.markerShown);
    QVERIFY(range.count() >= 1);
}

// ------------------------------------------------------------ painting

void TestWaveformArea::burstColumnIsAVerticalLineOverBothRails()
{
    Fixture f;
    const int row = f.AddLabel("CH-00", LABEL_CHANNEL, {0}, 4);
    // Column 50 spans 5000 .. 5099 ps at 100 ps per column and holds the
    // samples from the one in force at 5000 up to the one before the sample
    // in force at 5100 (5050, where channel 1 changes): a pulse 5010 .. 5020.
    StoreFixture::Fill(f.model().store, {0, 5010, 5020, 5050, 100000}, {0, 1, 0, 2, 2}, &f.model().summary);
    f.Show(quint64(f.area->ViewRect.width()) * 100);
    const QImage image = f.Render();
    const QRect box = f.RowBox(row);
    const int yT = box.top() + 2, yB = box.top() + box.height() - 2;
    const int x = box.left() + 50;
    for (int y = yT; y <= yB; ++y)
        QCOMPARE(At(image, x, y), Colour(4));
    // The signal is low on both sides of the pulse, so the neighbouring columns show the lower
    // rail and not the upper one. This proves that the vertical line is one column wide.
    for (int dx : {-1, 1}) {
        QCOMPARE(At(image, x + dx, yB), Colour(4));
        QVERIFY(At(image, x + dx, yT) != Colour(4));
    }
}

void TestWaveformArea::channelRowStopsWhereTheDataEnds()
{
    Fixture f;
    const int row = f.AddLabel("CH-00", LABEL_CHANNEL, {0}, 4);
    // High from 0 to the last record at 10,000 ps: column 100 at 100 ps per column.
    StoreFixture::Fill(f.model().store, {0, 2000, 10000}, {1, 1, 1}, &f.model().summary);
    f.Show(quint64(f.area->ViewRect.width()) * 100);
    const QImage image = f.Render();
    const QRect box = f.RowBox(row);
    const int yT = box.top() + 2;
    // The end falls on column 100. The probes at 98 and 102 leave a margin of two columns for the
    // rounding of the last one.
    QCOMPARE(At(image, box.left() + 10, yT), Colour(4));
    QCOMPARE(At(image, box.left() + 98, yT), Colour(4));
    QVERIFY(At(image, box.left() + 102, yT) != Colour(4));
}

void TestWaveformArea::constantBusDrawsRailsAndItsValue_data()
{
    QTest::addColumn<quint16>("value");
    QTest::newRow("5A") << quint16(0x5A);
    QTest::newRow("0") << quint16(0);
}

void TestWaveformArea::constantBusDrawsRailsAndItsValue()
{
    QFETCH(quint16, value);
    Fixture f;
    const int row = f.AddLabel("BUS", LABEL_BUS, {0, 1, 2, 3, 4, 5, 6, 7}, 10);
    // Channel 8 toggles, the bus keeps its value, and the data goes on past the view.
    std::vector<quint16> rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back(quint16(value | ((i & 1) << 8)));
    // The toggling channel 8 gives the store a change on each row, so the bus stays constant only
    // if its own channels are picked out. The rows reach 199000 ps, well past the 100000 shown, so
    // no end of data is visible.
    StoreFixture::Fill(f.model().store, rows, 1000, &f.model().summary);
    f.Show(100000);
    const QImage image = f.Render();
    const QRect box = f.RowBox(row);
    const int yT = box.top() + 2, yB = box.top() + box.height() - 2, yM = box.top() + box.height() / 2;
    // Probes near both edges and at a quarter of the width, away from the value text in the
    // middle. A value other than 0 has two rails and a free centre line there, a 0 the reverse.
    for (int x : {box.left() + 3, box.left() + box.width() / 4, box.right() - 3}) {
        QCOMPARE(At(image, x, yT) == Colour(10), value != 0);
        QCOMPARE(At(image, x, yB) == Colour(10), value != 0);
        QCOMPARE(At(image, x, yM) == Colour(10), value == 0);
    }
    // The value's text sits in the middle of the row, between the rails; a
    // value 0 is one middle line and nothing else.
    const QRect inner(QPoint(box.left() + 1, yT + 1), QPoint(box.right() - 1, yB - 1));
    if (value != 0) {
        QVERIFY(CountLit(image, inner) > 10);
    } else {
        // The first count finds the line unbroken over the full width; the second, over the whole
        // inner area, finds no lit pixel besides it.
        QCOMPARE(CountColour(image, QRect(inner.left(), yM, inner.width(), 1), Colour(10)), inner.width());
        QCOMPARE(CountLit(image, inner), inner.width());
    }
}

void TestWaveformArea::levelTextOfAConstantChannel()
{
    Fixture f;
    const int row = f.AddLabel("CH-00", LABEL_CHANNEL, {0}, 4);
    std::vector<quint16> rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back(quint16(1 | ((i & 1) << 8)));
    StoreFixture::Fill(f.model().store, rows, 1000, &f.model().summary);
    f.Show(100000);
    const QRect box = f.RowBox(row);
    const QRect inner(QPoint(box.left() + 1, box.top() + 3), QPoint(box.right() - 1, box.bottom() - 3));
    // By default the row shows pulse widths. The channel is high across the whole view with no
    // edge at either side, so there is no complete pulse to label.
    QCOMPARE(CountLit(f.Render(), inner), 0); // pulse widths: none for an open segment

    QFile settings(m_home->settingsFolder() + QStringLiteral("EnvSettings.vxr"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Waveform Display Type]\r\n1;\r\n");
    settings.close();
    // The settings are read again only on request, so the file has to be written and closed first.
    ReloadEnvSettings();
    const int text = CountLit(f.Render(), inner);
    // The file is removed and the settings are reloaded before the check, because a failing
    // QVERIFY returns at once and would leave the changed setting to the tests that follow.
    QFile::remove(settings.fileName());
    ReloadEnvSettings();
    QVERIFY(text > 3); // the level "1"
}

void TestWaveformArea::decoderRows_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("decoderIndex");
    QTest::addColumn<QRgb>("fill");
    QTest::addColumn<bool>("text");
    // Two records are too few to count as a waveform. Ten are enough, and the row then shows an
    // error, a bare fill when no decoder is chosen (index -1), or the blue of an analysis still
    // running.
    QTest::newRow("no waveform") << 2 << false << 0 << qRgb(128, 0, 0) << true;
    QTest::newRow("analysis error") << 10 << false << 0 << qRgb(128, 0, 0) << true;
    QTest::newRow("no decoder") << 10 << false << -1 << qRgb(128, 0, 0) << false;
    QTest::newRow("analyzing") << 10 << true << 0 << qRgb(0, 138, 198) << true;
}

void TestWaveformArea::decoderRows()
{
    QFETCH(int, records);
    QFETCH(bool, busy);
    QFETCH(int, decoderIndex);
    QFETCH(QRgb, fill);
    QFETCH(bool, text);
    Fixture f;
    const int row = f.AddLabel("BUS_I2C", LABEL_DECODE, {0}, 10);
    f.model().labels.Label(row).iDecodeIdx = decoderIndex;
    auto *decoder = new FakeDecodeRows; // the area releases it
    decoder->busy = busy;
    f.model().labels.SetDecoder(row, decoder);
    StoreFixture::Fill(f.model().store, std::vector<quint16>(size_t(records), 0), 1000, &f.model().summary);
    // The last record is at (records - 1) * 1000 ps and the view is twice as long. The fill has to
    // stop at the middle column, which the probes 3 pixels to either side confirm. They sit near
    // the bottom edge to stay clear of the text.
    f.Show(quint64(records - 1) * 1000 * 2); // the data ends in the middle of the view
    const QImage image = f.Render();
    const QRect box = f.RowBox(row);
    QCOMPARE(At(image, box.left() + 1, box.top() + 1), fill & 0xFFFFFF);
    const int end = box.left() + box.width() / 2;
    QCOMPARE(At(image, end - 3, box.bottom() - 1), fill & 0xFFFFFF);
    QVERIFY(At(image, end + 3, box.bottom() - 1) != (fill & 0xFFFFFF));
    QCOMPARE(CountColour(image, box, qRgb(255, 255, 0)) > 0, text);
}

void TestWaveformArea::decoderResultsAreBoxes()
{
    Fixture f;
    const int row = f.AddLabel("BUS_I2C", LABEL_DECODE, {0}, 10);
    f.model().labels.Label(row).iDecodeIdx = 0;
    auto *decoder = new FakeDecodeRows;
    // A result box from 10 to 50 us, idle to 60 us, a second box to 90 us
    // and a last one that lasts to the end of the data at 100 us.
    decoder->SetResults({10000000, 50000000, 60000000, 90000000}, {"A5", "", "3C", "7E"}, 0x00C000);
    f.model().labels.SetDecoder(row, decoder);
    StoreFixture::Fill(f.model().store, std::vector<quint16>(101, 0), 1000000, &f.model().summary);
    f.Show(100000000);
    const QImage image = f.Render();
    const QRect box = f.RowBox(row);
    const int mid = box.top() + box.height() / 2;
    // Turns a time in microseconds into a column of the 100 us view, so 55 falls into the idle
    // stretch from 50 to 60. The probes 3 pixels below the top hit a box's fill above its text;
    // only the idle line runs at mid height.
    auto xAt = [&](double us) { return box.left() + int(us / 100.0 * box.width()); };
    QCOMPARE(At(image, xAt(30), box.top() + 3), qRgb(0, 192, 0) & 0xFFFFFF); // box colour (blue 0, green C0)
    QCOMPARE(At(image, xAt(55), mid), Colour(10));                           // the idle line
    QVERIFY(At(image, xAt(55), box.top() + 3) != (qRgb(0, 192, 0) & 0xFFFFFF));
    QCOMPARE(At(image, xAt(75), box.top() + 3), qRgb(0, 192, 0) & 0xFFFFFF);
    QCOMPARE(At(image, xAt(95), box.top() + 3), qRgb(0, 192, 0) & 0xFFFFFF);
    QVERIFY(CountColour(image, box, qRgb(255, 255, 255)) > 0); // white result texts
}

void TestWaveformArea::busyDataShowsDottedRows()
{
    Fixture f;
    const int row = f.AddLabel("CH-00", LABEL_CHANNEL, {0}, 4);
    StoreFixture::Fill(f.model().store, {0, 1, 0, 1}, 1000, &f.model().summary);
    f.Show(10000);
    // The stop request keeps the gate busy until ClearDecodeStopRequest. While it is busy,
    // painting must not read the store and draws a dotted pattern in the label's colour instead,
    // here checked as more than nothing but less than half the area. Without the call at the end
    // the gate would stay busy.
    f.area->StopDecodeAndWait(); // no drawing pass runs: returns at once
    const QImage image = f.Render();
    const QRect box = f.RowBox(row);
    const QRect dots(QPoint(box.left(), box.top() + 2), QPoint(box.right(), box.bottom() - 3));
    const int coloured = CountColour(image, dots, Colour(4));
    QVERIFY(coloured > 0);
    QVERIFY(coloured < dots.width() * dots.height() / 2); // a sparse pattern
    f.area->ClearDecodeStopRequest();
    QVERIFY(!f.model().gate.IsBusy());
}

void TestWaveformArea::stripesOutliveTheLabels()
{
    Fixture f;
    const QRect &v = f.area->ViewRect;
    // No labels ever: the view is black.
    QCOMPARE(At(f.Render(), v.left() + 20, v.top() + 60), qRgb(0, 0, 0) & 0xFFFFFF);
    f.AddLabel("A", LABEL_CHANNEL, {0}, 4, 30);
    f.AddLabel("B", LABEL_CHANNEL, {1}, 4, 30);
    f.area->onDelLabel(1);
    f.area->onDelLabel(0);
    // The slots keep their heights: the second stripe is dark gray.
    const QImage image = f.Render();
    // Each slot was 30 pixels high, so 10 lies in the first stripe and 40 in the second.
    QCOMPARE(At(image, v.left() + 20, v.top() + 10), qRgb(0, 0, 0) & 0xFFFFFF);
    QCOMPARE(At(image, v.left() + 20, v.top() + 40), qRgb(64, 64, 64) & 0xFFFFFF);
}

void TestWaveformArea::disabledAreaGraysItsHeadings()
{
    Fixture f;
    const QRect &l = f.area->LabelColumnRect;
    // The heading stands in the strip below the label column, as high as the horizontal scroll
    // bar. Once the area is disabled, no black pixel may remain there, so the text is drawn in
    // gray and not over a black copy.
    const QRect heading(QPoint(l.left() + 5, l.bottom()),
                        QPoint(l.right(), l.bottom() + f.area->HScrollRect.height() - 1));
    QVERIFY(CountColour(f.Render(), heading, qRgb(0, 0, 0)) > 0);
    f.area->setEnabled(false);
    const QImage gray = f.Render();
    QVERIFY(CountColour(gray, heading, qRgb(160, 160, 164)) > 0);
    QCOMPARE(CountColour(gray, heading, qRgb(0, 0, 0)), 0);
}

void TestWaveformArea::markerDimsAllButItsBand()
{
    Fixture f;
    // The height of 300 keeps y = 100 inside the first, black stripe, while the trace of a
    // constant low channel runs along the bottom of the row.
    f.AddLabel("A", LABEL_CHANNEL, {0}, 4, 300);
    StoreFixture::Fill(f.model().store, std::vector<quint16>(101, 0), 1000000, &f.model().summary);
    f.Show(100000000);
    const QRect &v = f.area->ViewRect;
    const int y = v.top() + 100;                // on the black stripe, away from the trace
    f.area->CenterOnTimeStamp(50000000, false); // inside: the view stays
    const QImage image = f.Render();
    // The marker at 50 us of 100 is the middle column. Its clear band is 100 pixels wide, so 49
    // pixels to the left is still black, while both ends of the view are lifted to gray 50.
    const int xT = v.left() + v.width() / 2;
    QCOMPARE(At(image, xT, y), qRgb(0, 0, 0) & 0xFFFFFF);
    QCOMPARE(At(image, xT - 49, y), qRgb(0, 0, 0) & 0xFFFFFF);
    QCOMPARE(At(image, v.left() + 3, y), qRgb(50, 50, 50) & 0xFFFFFF);
    QCOMPARE(At(image, v.right() - 3, y), qRgb(50, 50, 50) & 0xFFFFFF);
    // A marker before the shown start dims nothing.
    f.model().axis.markerTime = 0;
    f.model().axis.displayStart = 10000000;
    QCOMPARE(At(f.Render(), v.left() + 3, y), qRgb(0, 0, 0) & 0xFFFFFF);
}

void TestWaveformArea::cursorLineAndTag()
{
    Fixture f;
    StoreFixture::Fill(f.model().store, std::vector<quint16>(101, 0), 1000000, &f.model().summary);
    f.Show(100000000);
    CURSOR_INFO &c = *f.area->CursorInfo();
    // Switches off the cursors that are valid from the start, so that the green found below can
    // only come from cursor 0. CursorInfo gives the area's own data, so the change takes effect at
    // the next paint.
    for (int i = 0; i < CURSOR_INFO::CursorCount; ++i)
        c.fCursorValid[i] = 0;
    c.fCursorValid[0] = 1;
    c.i64CursorPos[0] = 25000000; // a quarter of the view
    const QImage image = f.Render();
    const QRect &v = f.area->ViewRect;
    const int x = WaveformCursors::DrawX(25000000, f.model().axis);
    const QRgb green = Colour(CursorColorIndex[0]);
    QCOMPARE(At(image, x, v.center().y()), green);
    // The line is not confined to the view: it continues upward through the ruler into the header,
    // where the tag sits.
    QCOMPARE(At(image, x, f.area->RulerRect.top() - 2), green);
    QVERIFY(CountColour(image, QRect(x - 4, f.area->HeaderRect.bottom() - 17, 11, 12), green) >
            20); // its tag
}

void TestWaveformArea::oscilloscopeRows()
{
    Fixture f;
    f.area->onDsoStackInfoUpdate(QString(), 1);
    QCOMPARE(f.model().labels.Count(), 1);
    const QRect box = f.RowBox(0);
    // Without records: the dotted row with a black box around "No Waveform!!".
    QVERIFY(CountColour(f.Render(), QRect(box.center().x() - 3, box.center().y() - 2, 7, 5), qRgb(0, 0, 0)) >
            0);

    StoreFixture::Fill(f.model().store, std::vector<quint16>(101, 0), 1000000, &f.model().summary);
    f.Show(100000000);
    std::vector<qint16> samples(1000, 0); // 0 V everywhere
    LA_DSO_CHANNEL record{};
    record.MilliVoltsPerLevel = 0.001;
    record.ProbeFactor = 1;
    // The size is in bytes, two per 16-bit sample. 1000 samples of 100000 ps last 100 us, exactly
    // the width shown.
    record.SampleBytes = 2 * 1000;
    record.SamplePeriodPs = 100000;
    record.Samples = samples.data();
    record.SampleFormat = 1;
    f.area->SetDsoChannels(&record, 1);
    f.model().labels.Label(0).iDsoOffset = 0;
    const QImage image = f.Render();
    const QRgb colour = Colour(f.model().labels.Label(0).iColorIdx);
    const int zero = box.top() + box.height() / 2;
    // Three pixel rows around the middle allow for the rounding of the zero level, and 20 pixels
    // are left out at each side.
    QVERIFY(CountColour(image, QRect(box.left() + 20, zero - 1, box.width() - 40, 3), colour) >
            box.width() / 2);
    QVERIFY(CountColour(image, QRect(box.left() + 20, box.top(), 200, box.height()), qRgb(0, 128, 128)) > 0);
    // A scale of 0 draws as 1 V per division.
    f.model().labels.Label(0).u64VoltPerDiv = 0;
    const QImage zeroScale = f.Render();
    f.model().labels.Label(0).u64VoltPerDiv = 1000000;
    QCOMPARE(zeroScale, f.Render());
    // More than 4 divisions up: the arrow sits on the row's top edge.
    f.model().labels.Label(0).iDsoOffset = 50;
    QVERIFY(CountColour(f.Render(), QRect(box.left(), box.top(), 13, 7), colour) > 10);
}

void TestWaveformArea::oscilloscopeByteFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("format 0, from old waveform files") << 0;
    QTest::newRow("format 3") << 3;
    QTest::newRow("format 7") << 7;
}

// Offset 8-bit samples: 128 is the zero level, drawn across the row.
void TestWaveformArea::oscilloscopeByteFormats()
{
    QFETCH(int, format);
    Fixture f;
    f.area->onDsoStackInfoUpdate(QString(), 1);
    StoreFixture::Fill(f.model().store, std::vector<quint16>(101, 0), 1000000, &f.model().summary);
    f.Show(100000000);
    std::vector<quint8> samples(1000, 128);
    LA_DSO_CHANNEL record{};
    record.MilliVoltsPerLevel = 0.001;
    record.ProbeFactor = 1;
    // One byte per sample here, so the size equals the sample count; the same 1000 samples again
    // fill the 100 us view.
    record.SampleBytes = 1000;
    record.SamplePeriodPs = 100000;
    record.Samples = samples.data();
    record.SampleFormat = format;
    f.area->SetDsoChannels(&record, 1);
    f.model().labels.Label(0).iDsoOffset = 0;
    const QRect box = f.RowBox(0);
    const QRgb colour = Colour(f.model().labels.Label(0).iColorIdx);
    const int zero = box.top() + box.height() / 2;
    QVERIFY(CountColour(f.Render(), QRect(box.left() + 20, zero - 1, box.width() - 40, 3), colour) >
            box.width() / 2);
}

void TestWaveformArea::busCharts_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("valueType");
    QTest::addColumn<quint64>("low");  // value drawn at the lowest point
    QTest::addColumn<quint64>("high"); // value drawn at the highest point
    // Signed, 4 channels: 8 (binary 1000) is -8, the lowest; 7 the highest.
    QTest::newRow("signed 4-channel chart") << 4 << 7 << quint64(8) << quint64(7);
    QTest::newRow("unsigned 4-channel chart") << 4 << 6 << quint64(0) << quint64(15);
    // 64 channels: a full scale of 2^64 - 1 drawn without overflow.
    QTest::newRow("64-channel chart") << 64 << 6 << quint64(0) << ~quint64(0);
}

void TestWaveformArea::busCharts()
{
    QFETCH(int, channels);
    QFETCH(int, valueType);
    QFETCH(quint64, low);
    QFETCH(quint64, high);
    Fixture f;
    QVector<qint32> list;
    for (int c = 0; c < channels; ++c)
        list << c;
    const int row = f.AddLabel("CHART", LABEL_BUS, list, 10, 60, valueType);
    // Records 10 us apart: low, high, low, high, then a middle value.
    WaveformStore &store = f.model().store;
    store.SetGeometry(64);
    store.Clear();
    const quint64 values[] = {low, high, low, high, 1};
    // A record holds the channels in little-endian order, channel 0 in bit 0 of byte 0. A store
    // set to 64 channels takes 8 bytes per record, which is why the values are split by hand here.
    for (int i = 0; i < 5; ++i) {
        quint8 bytes[8];
        for (int b = 0; b < 8; ++b)
            bytes[b] = quint8(values[i] >> (8 * b));
        QVERIFY(store.AppendRecord(quint64(i) * 10000000, bytes));
    }
    // The records are written first, then mapped for reading, and the summary is built last, since
    // it is computed from the finished store.
    QVERIFY(store.MapForReading());
    QVERIFY(f.model().summary.Build(store));
    f.Show(50000000);
    const QImage image = f.Render();
    const QRect box = f.RowBox(row);
    int top = box.bottom(), bottom = box.top();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left() + 1; x < box.right(); ++x) {
            if (At(image, x, y) == Colour(10)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // A label of 60 has a box of 58, which leaves 54 usable pixels and a baseline at top + 56. The
    // signed chart moves the baseline up by 27 to top + 29. Its -8 is then 54 * 8 / 15 = 28 below
    // it and its 7 is 25 above it, at top + 57 and top + 4. The unsigned charts run from top + 56
    // to top + 2. Integer division makes these exact pixel rows.
    const int usable = box.height() - 4;
    int baseline = box.top() + box.height() - 2;
    if (valueType == 7)
        baseline -= usable / 2;
    const int lowest = valueType == 7 ? baseline + usable * 8 / 15 : baseline;
    QCOMPARE(bottom, lowest);
    QCOMPARE(top, valueType == 7 ? baseline - usable * 7 / 15 : baseline - usable);
}

void TestWaveformArea::expandedRowsHitTheirChannels()
{
    Fixture f;
    const int bus = f.AddLabel("BUS", LABEL_BUS, {5, 6, 7}, 10, 82);
    f.model().labels.Label(bus).u32Flags |= WaveformLabels::FlagExpanded;
    const int low = f.AddLabel("LOW", LABEL_BUS, {1, 2, 3, 4, 5, 6, 7, 8}, 10, 3);
    f.model().labels.Label(low).u32Flags |= WaveformLabels::FlagExpanded;
    const int top = f.area->LabelColumnRect.top();
    int index = -1, channel = -1;
    // 82 pixels, 3 channels: sub-rows of 20 under a top part of 20.
    QCOMPARE(f.area->HitTestLabelRow(top + 10, index, channel), int(LABEL_BUS));
    QCOMPARE(index, bus);
    QCOMPARE(f.area->HitTestLabelRow(top + 25, index, channel), int(LABEL_CHANNEL));
    QCOMPARE(channel, 5);
    QCOMPARE(f.area->HitTestLabelRow(top + 81, index, channel), int(LABEL_CHANNEL));
    QCOMPARE(channel, 7);
    RowBits mask;
    QString name;
    QVERIFY(f.area->GetMeasureChannel(mask, bus, QPoint(0, top + 70), name));
    QVERIFY(mask.Bit(7));
    QCOMPARE(name, QStringLiteral("7"));
    // Sub-rows lower than a pixel: nothing to measure (no division by zero).
    QVERIFY(!f.area->GetMeasureChannel(mask, low, QPoint(0, top + f.area->RowTop(low) + 2), name));
}

void TestWaveformArea::dragMeasurement()
{
    Fixture f;
    const int row = f.AddLabel("CH-00", LABEL_CHANNEL, {0}, 4);
    // Channel 0 changes at 1, 2 and 3 us.
    StoreFixture::Fill(f.model().store, {0, 1000000, 2000000, 3000000, 9000000}, {0, 1, 0, 1, 1},
                       &f.model().summary);
    f.Show(10000000);
    WaveformArea::Measurement &m = f.area->measurement;
    // The fields that mouse handling would fill are set directly, and painting computes the
    // result. From 0.5 to 3.5 us there are changes at 1, 2 and 3 us: three transitions, with 2 us
    // between the first and the last.
    m.label = row;
    m.startTime = 500000;
    m.currentTime = 3500000;
    m.pressPoint = QPoint(f.area->ViewRect.left() + 50, f.area->LabelColumnRect.top() + 5);
    m.currentPoint = m.pressPoint + QPoint(300, 20);
    m.boxShown = true;
    const QImage image = f.Render();
    QVERIFY(m.resultValid);
    QCOMPARE(m.transitions, 3);
    QCOMPARE(m.interval, quint64(2000000));
    QVERIFY(CountColour(image, QRect(m.pressPoint, QSize(60, 40)), qRgb(0, 0, 255)) > 0); // the blue box
    // The results are kept until the mouse handling clears them.
    m.startTime = 1500000;
    f.Render();
    QCOMPARE(m.transitions, 3);
    // Painting calculates only while resultValid is false, so changing the range alone keeps the
    // old count of 3. Once the flag is cleared, the range from 1.5 us holds the changes at 2 and 3
    // us.
    m.resultValid = false;
    f.Render();
    QCOMPARE(m.transitions, 2);
}

// ------------------------------------------------------------ zoom window

void TestWaveformArea::zoomWindowHeight_data()
{
    QTest::addColumn<int>("labels");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("height");
    // The heights are 16 pixels per row plus 6, with at most four rows: 4 * 16 + 6 = 70, 3 * 16 +
    // 6 = 54, 2 * 16 + 6 = 38. A selection of 0 takes the selected labels, or all of them if none
    // is selected; another number takes that many from the top, as far as they exist.
    QTest::newRow("6 labels, none selected") << 6 << 0 << 0 << 70;
    QTest::newRow("3 labels, none selected") << 3 << 0 << 0 << 54;
    QTest::newRow("2 selected") << 6 << 2 << 0 << 38;
    QTest::newRow("5 selected: four rows") << 6 << 5 << 0 << 70;
    QTest::newRow("the first 3") << 6 << 0 << 3 << 54;
    QTest::newRow("the first 8 of 6") << 6 << 0 << 8 << 70;
}

void TestWaveformArea::zoomWindowHeight()
{
    QFETCH(int, labels);
    QFETCH(int, selected);
    QFETCH(int, selection);
    QFETCH(int, height);
    Fixture f;
    for (int i = 0; i < labels; ++i)
        f.AddLabel("L", LABEL_CHANNEL, {i}, 4);
    // Adding a label can leave it selected, so the selection is cleared before the wanted number
    // is set.
    f.model().labels.DeselectAll();
    for (int i = 0; i < selected; ++i)
        f.model().labels.SetSelected(i, true);
    QCOMPARE(f.area->CalcLabelPopupHeight(selection), height);
}

void TestWaveformArea::zoomWindowPicture()
{
    Fixture f;
    f.AddLabel("CLK", LABEL_CHANNEL, {0}, 4);
    f.AddLabel("BUS", LABEL_BUS, {4, 5, 6, 7}, 10);
    f.model().labels.DeselectAll();
    std::vector<quint16> rows;
    for (int i = 0; i < 1000; ++i)
        rows.push_back(quint16((i & 1) | 0x50));
    StoreFixture::Fill(f.model().store, rows, 1000, &f.model().summary);
    f.Show(20000);
    // A copy, not a reference: the strip shows the whole capture and is drawn with the area's own
    // axis, which has to be put back afterwards. Otherwise the main view would jump to the full
    // range.
    const WaveformTimeAxis before = f.model().axis;
    const QImage image = f.area->RenderZoomWindowPixmap(0, 400, 38).toImage();
    QCOMPARE(image.size(), QSize(400, 38));
    QCOMPARE(At(image, 0, 0), qRgb(160, 160, 160) & 0xFFFFFF);
    QCOMPARE(At(image, 399, 37), qRgb(255, 255, 255) & 0xFFFFFF);
    QCOMPARE(At(image, 1, 1), qRgb(105, 105, 105) & 0xFFFFFF);
    QCOMPARE(At(image, 398, 36), qRgb(227, 227, 227) & 0xFFFFFF);
    // Row 0 (y 0..14): the whole capture's clock is one band of bursts.
    QCOMPARE(At(image, 200, 7), Colour(4));
    // Row 1 (y 16..30): the bus's rails, and no value texts in the strip.
    QCOMPARE(At(image, 200, 16 + 2), Colour(10));
    QCOMPARE(At(image, 200, 16 + 13), Colour(10));
    QCOMPARE(CountColour(image, QRect(10, 16 + 4, 380, 7), Colour(10)), 0);
    // The area's own range and table are back.
    QCOMPARE(f.model().axis.displayStart, before.displayStart);
    QCOMPARE(f.model().axis.displayWidth, before.displayWidth);
    QCOMPARE(f.model().axis.PixelTable(), before.PixelTable());
}

void TestWaveformArea::zoomWindowMaskAndCursors()
{
    Fixture f;
    StoreFixture::Fill(f.model().store, std::vector<quint16>(1001, 0), 1000, &f.model().summary); // 0 .. 1 us
    // 404 pixels are 400 columns for the capture plus 2 pixels of frame at each side. The cursor
    // at 750 ns is therefore at 2 + 300 = 302.
    const int d = 404, h = 38;
    QImage strip(d, h, QImage::Format_RGB32);
    strip.fill(Qt::black);
    // Shown: 250 .. 500 ns, columns 100 .. 200 of the 400 the strip spans.
    f.model().axis.displayStart = 250000;
    f.model().axis.displayWidth = 250000;
    QPainter p(&strip);
    f.area->DrawZoomViewMask(&p, d, h);
    CURSOR_INFO &c = *f.area->CursorInfo();
    for (int i = 0; i < CURSOR_INFO::CursorCount; ++i)
        c.fCursorValid[i] = 0;
    c.fCursorValid[1] = 1;
    c.i64CursorPos[1] = 750000;
    f.area->DrawZoomCursorLines(&p, d, h);
    // The painter is ended before the image is read and filled again, since an image should not be
    // changed while a painter is active on it.
    p.end();
    QCOMPARE(At(strip, 50, 10), qRgb(96, 96, 96) & 0xFFFFFF);
    QCOMPARE(At(strip, 150, 10), qRgb(0, 0, 0) & 0xFFFFFF);
    QCOMPARE(At(strip, 250, 10), qRgb(96, 96, 96) & 0xFFFFFF);
    QCOMPARE(At(strip, 302, 20), Colour(CursorColorIndex[1]));

    // A view narrower than 6 pixels shows red squares at its place.
    f.model().axis.displayWidth = 1000;
    strip.fill(Qt::black);
    QPainter q(&strip);
    f.area->DrawZoomViewMask(&q, d, h);
    q.end();
    QCOMPARE(At(strip, 100, 1), qRgb(255, 0, 0) & 0xFFFFFF);
    QCOMPARE(At(strip, 100, h - 2), qRgb(255, 0, 0) & 0xFFFFFF);
}

void TestWaveformArea::zoomWindowMouse()
{
    Fixture f;
    StoreFixture::Fill(f.model().store, std::vector<quint16>(1001, 0), 1000000, &f.model().summary); // 1 ms
    f.model().axis.displayStart = 0;
    f.model().axis.displayWidth = 100000000; // 100 us
    const int w = 1000;
    // Each event reports the left button as held, moves and the release included. Whether a drag
    // is under way therefore has to come from the press and release the area has seen.
    auto send = [&](QEvent::Type type, int x) {
        QMouseEvent e(type, QPointF(x, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        f.area->ZoomWindowMouseEvent(&e, w);
    };
    // A click outside the view box jumps there, centred.
    send(QEvent::MouseButtonPress, 498);
    // The click falls on the middle of the capture, 500 us. The view is 100 us wide, so it starts
    // half of that earlier, at 450 us.
    QCOMPARE(f.model().axis.displayStart, quint64(450000000));
    // Left of the strip: the capture's start; at its right end: the last full screen.
    send(QEvent::MouseButtonPress, -3);
    QCOMPARE(f.model().axis.displayStart, quint64(0));
    send(QEvent::MouseButtonPress, 1000);
    // Centring on the end of the capture would run past it, so the start is held at 1000 - 100 =
    // 900 us, where the view is still full.
    QCOMPARE(f.model().axis.displayStart, quint64(900000000));
    // Dragging the box moves the start, up to half a screen before the end.
    f.model().axis.displayStart = 0;
    // The view box covers the first tenth of the strip, so a press at 50 takes hold of it without
    // a jump. Moving 100 of the 1000 pixels shifts the start by 100 us. A drag may go further than
    // a click: its limit is 1000 - 50 = 950 us.
    send(QEvent::MouseButtonPress, 50);
    send(QEvent::MouseMove, 150);
    QCOMPARE(f.model().axis.displayStart, quint64(100000000));
    send(QEvent::MouseMove, 2000);
    QCOMPARE(f.model().axis.displayStart, quint64(950000000));
    send(QEvent::MouseButtonRelease, 2000);
    // After the release a move has no effect, although it still reports the button as held.
    send(QEvent::MouseMove, 0);
    QCOMPARE(f.model().axis.displayStart, quint64(950000000));
}

LUMIDEX_TEST_MAIN(TestWaveformArea)
#include "TestWaveformArea.moc"
