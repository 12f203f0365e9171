/*
 * Shows a WaveformArea filled with a demo capture, grabs its window from the screen, saves the
 * picture as a PNG and checks that the pixels look like traces on a dark background. The order of
 * steps matters: data, labels, trigger and cursor go into the model, the window is shown, the view
 * gets a fixed range, the event loop runs so that it paints, and then the grab follows. Two loose
 * measures, the share of dark pixels and the number of distinct colours, tell a drawn view from a
 * blank one.
 */
#include "FakeAreaPage.h"
#include "LabelFixture.h"
#include "SyntheticWaveform.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "waveform/core/CHINFO.h"
#include "waveform/ui/WaveformArea.h"

#include <QDir>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>
#include <QtTest>

// A page-sized area drawing 32 channels of the demo capture on a real X
// server, saved as a picture for people to look at (build/<flavour>/screens).
class TestWaveformScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void pageOfThirtyTwoChannels();
};

namespace {

// Takes channels by non-const reference, so it needs a named, modifiable vector; both loops in the
// test make such a copy before the call.
CHINFO Label(const char *name, int kind, QVector<qint32> &channels, int colour, quint32 flags = 0)
{
    CHINFO r = LabelFixture::Make(name, kind, channels, colour, 25);
    r.u32Flags = flags;
    return r;
}

} // namespace

void TestWaveformScreenshot::pageOfThirtyTwoChannels()
{
    TestHome home;
    FakeAreaPage page;
    page.sampleRate = 100000000;
    auto *host = new QWidget;
    page.setCentralWidget(host);
    page.resize(1600, 1000);
    // On the stack but with a heap parent: declared after page, it is destroyed first and leaves
    // host's child list before page takes host down. In the other order host would delete a stack
    // object.
    WaveformArea area(false, 64, 2, host);
    area.Model().labels.SetDefaultHeightSource([] { return 25; });
    QVERIFY(SyntheticWaveform::FillDemo(area.Model().store, &area.Model().summary, 2400000000ULL));

    struct Row
    {
        const char *name;
        int kind;
        QVector<qint32> channels;
        int colour;
        quint32 flags;
    };
    // Channels 0 to 15 appear once and 16 to 23 in both DATA rows; the second loop then adds 16 to
    // 31 one by one, so 32 channels are covered.
    const QVector<Row> rows = {
        {"CLK", LABEL_CHANNEL, {0}, 4, 0},
        {"COUNT[7:0]", LABEL_BUS, {1, 2, 3, 4, 5, 6, 7, 8}, 10, WaveformLabels::FlagExpanded},
        {"UART_TX", LABEL_CHANNEL, {9}, 5, 0},
        {"UART_RX", LABEL_CHANNEL, {10}, 13, 0},
        {"SPI_CS", LABEL_CHANNEL, {11}, 2, 0},
        {"SPI_CLK", LABEL_CHANNEL, {12}, 3, 0},
        {"SPI_MOSI", LABEL_CHANNEL, {13}, 6, 0},
        {"SPI_MISO", LABEL_CHANNEL, {14}, 7, 0},
        {"ENABLE", LABEL_CHANNEL, {15}, 9, 0},
        {"DATA[7:0]", LABEL_BUS, {16, 17, 18, 19, 20, 21, 22, 23}, 12, 0},
        {"DATA chart", LABEL_BUS, {16, 17, 18, 19, 20, 21, 22, 23}, 11, 0},
    };
    for (const Row &row : rows) {
        QVector<qint32> channels = row.channels;
        CHINFO r = Label(row.name, row.kind, channels, row.colour, row.flags);
        if (QByteArray(row.name) == "DATA chart")
            r.iValueType = 6;
        // Nine lines of 25, the eight channels plus one: 225 for the row.
        if (row.flags & WaveformLabels::FlagExpanded)
            r.iHeight = 25 * 9;
        QVERIFY(area.onAddLabel(&r));
    }
    for (int c = 16; c < 32; ++c) {
        QVector<qint32> channels = {c};
        const QByteArray name = QByteArray("CH-") + QByteArray::number(c);
        CHINFO r = Label(name.constData(), LABEL_CHANNEL, channels, WaveformLabels::DefaultChannelColor(c));
        QVERIFY(area.onAddLabel(&r));
    }
    area.Model().axis.triggerValid = true;
    area.Model().axis.triggerTime = 300000000;
    area.Model().cursors.info.fCursorValid[19] = 1;
    area.Model().cursors.info.i64CursorPos[19] = 300000000;
    area.onStopCapture();

    // The pointer out of the way: no hover line or value tooltip in the picture.
    QCursor::setPos(0, 999);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // 50 us per division from the capture's start, once the view has its size.
    area.Model().axis.SetTimeDivIndex(23);
    area.Model().axis.displayStart = 0;
    area.VerticalBar()->setValue(0);
    area.update();
    // update() merely queues a paint; running the event loop here lets it reach the screen, which
    // is what grabWindow reads.
    QTest::qWait(200);
    const QPixmap shot = page.screen()->grabWindow(page.winId());
    QVERIFY(!shot.isNull());
    const QString folder = QStringLiteral(LUMIDEX_SCREENS_DIR);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(shot.save(folder + QStringLiteral("/waveform_area_32_channels.png")));
    // The picture shows the area, not an empty window: the view is dark
    // behind the traces, and the rows are drawn in many colours.
    const QImage image = shot.toImage();
    // Image sizes are in device pixels, so this holds at a scale factor of 1. The crop below
    // relies on that too, since view is in widget coordinates.
    QCOMPARE(image.size(), QSize(1600, 1000));
    const QRect view(area.mapTo(&page, QPoint(0, 0)), area.size());
    QVERIFY(image.rect().contains(view));
    // RGB32 stores a pixel as one 32-bit QRgb, which the cast of the scan line needs.
    const QImage shown = image.copy(view).convertToFormat(QImage::Format_RGB32);
    qint64 dark = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < shown.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            dark += qGray(line[x]) < 90;
            colours.insert(line[x] & 0xFFFFFF);
        }
    }
    QVERIFY2(dark > qint64(shown.width()) * shown.height() / 3, "the view is not dark behind the traces");
    QVERIFY2(colours.size() > 20, "the rows are not drawn in their colours");
}

LUMIDEX_TEST_MAIN(TestWaveformScreenshot)
#include "TestWaveformScreenshot.moc"
