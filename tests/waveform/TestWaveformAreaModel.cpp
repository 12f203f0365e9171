#include "FakeDecodeRows.h"
#include "LabelFixture.h"
#include "StoreFixture.h"
#include "TestSuites.h"
#include "waveform/core/WaveformAreaModel.h"
#include "waveform/core/WaveformSearch.h"

#include <QtTest>

#include <vector>

// The area's model: which channels and rows can be drawn, the stacked
// oscilloscope's visible samples, the end of a capture, the summary its
// searches read.
class TestWaveformAreaModel : public QObject
{
    Q_OBJECT

private slots:
    void channelPresence_data();
    void channelPresence();
    void drawableRows();
    void captureBusWithoutDecoder();
    void captureBusLinesAsTheLabelsHoldThem_data();
    void captureBusLinesAsTheLabelsHoldThem();
    void busLabelOfAnUnboundDecoderKeepsItsLines();
    void oscilloscopeRangeIsClampedPerRecord();
    void finishingACapture();
    void glitchMarks();
    void searchesReadTheSummaryOfTheCurrentCapture();
};

namespace {

void AddLabel(WaveformAreaModel &m, int kind, QVector<qint32> channels)
{
    QVERIFY(m.labels.AddLabel(LabelFixture::Make("L", kind, channels)));
}

} // namespace

void TestWaveformAreaModel::channelPresence_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("present");
    // The device's data holds channels 0..7 and 64..65.
    QTest::newRow("negative") << -1 << false;
    QTest::newRow("low word, carried") << 5 << true;
    QTest::newRow("low word, not carried") << 8 << false;
    QTest::newRow("high word, carried") << 65 << true;
    QTest::newRow("high word, not carried") << 70 << false;
    QTest::newRow("an oscilloscope channel") << 4096 << true;
}

void TestWaveformAreaModel::channelPresence()
{
    QFETCH(int, channel);
    QFETCH(bool, present);
    WaveformAreaModel m(false, 128, 4);
    m.dataWidthMask = {{0xFF, 0x3}};
    QCOMPARE(m.IsChannelPresent(channel), present);
}

void TestWaveformAreaModel::drawableRows()
{
    WaveformAreaModel m(false, 64, 2);
    m.labels.SetDefaultHeightSource([] { return 30; });
    m.axis.SetViewColumns(0, 99);
    AddLabel(m, LABEL_CHANNEL, {3});
    AddLabel(m, LABEL_DECODE, {0});
    AddLabel(m, LABEL_DSO, {4096});
    AddLabel(m, LABEL_CHANNEL, {40});
    QVERIFY(!m.IsLabelDrawable(0)); // no data yet
    StoreFixture::Fill(m.store, {0, 1, 0, 1}, 1000, &m.summary);
    m.axis.Refresh(m.store);
    QVERIFY(m.IsLabelDrawable(0));
    QVERIFY(!m.IsLabelDrawable(1)); // no decoder
    FakeDecodeRows decoder;
    m.labels.SetDecoder(1, &decoder);
    QVERIFY(m.IsLabelDrawable(1));
    QVERIFY(!m.IsLabelDrawable(2)); // no oscilloscope records
    LA_DSO_CHANNEL record{};
    m.SetDsoChannels(&record, 1);
    QVERIFY(m.IsLabelDrawable(2));
    // A channel the device's data does not carry.
    m.dataWidthMask = {{0xFF, 0}};
    QVERIFY(!m.IsLabelDrawable(3));
    QVERIFY(m.IsLabelDrawable(0));
    // A waveform captured under the other pod B mapping is hidden.
    m.labels.UpdatePodBMapping(true, false);
    for (int i = 0; i < 4; ++i)
        QVERIFY(!m.IsLabelDrawable(i));
    m.labels.UpdatePodBMapping(false, false);
    QVERIFY(m.IsLabelDrawable(0));
    m.gate.SetBusy(true);
    QVERIFY(!m.IsLabelDrawable(0));
    m.labels.SetDecoder(1, nullptr);
}

// A protocol capture's bus whose decoder is not bound (no plug-in of its
// name) shows the lines its setting names; unused slots are skipped.
void TestWaveformAreaModel::captureBusWithoutDecoder()
{
    WaveformAreaModel m(true, 128, 4);
    m.labels.SetDefaultHeightSource([] { return 30; });
    m.axis.SetViewColumns(0, 99);
    StoreFixture::Fill(m.store, {0, 1, 0, 1}, 1000, &m.summary);
    m.axis.Refresh(m.store);
    DecodeDataSetting settings[2] = {};
    settings[0].i16ChannelCount = 3;
    settings[0].i16Channel[0] = 4;
    settings[0].i16Channel[1] = -1;
    settings[0].i16Channel[2] = 6;
    const quint8 blob[2] = {0, 0};
    const char *names[2] = {"XX", "XX"};
    QVERIFY(m.labels.AddLabelsFromCaptureEx(blob, 2, settings, names, names));
    QCOMPARE(m.labels.Count(), 2);
    QCOMPARE(m.labels.DrawnChannels(0), QVector<qint32>({4, 6}));
    QVERIFY(m.IsLabelDrawable(0));
    // A setting that names no line has nothing to draw.
    QVERIFY(m.labels.SettingChannels(1).isEmpty());
    QVERIFY(!m.IsLabelDrawable(1));
}

// The lines a conversion gives each bus label are the ones the capture's
// labels hold: with the blob's port flag, lines from 32 on a pod down.
void TestWaveformAreaModel::captureBusLinesAsTheLabelsHoldThem_data()
{
    QTest::addColumn<quint8>("flags");
    QTest::addColumn<QVector<qint32>>("lines");
    QTest::newRow("own port") << quint8(0) << QVector<qint32>({39, 55, 16});
    QTest::newRow("port flag") << quint8(2) << QVector<qint32>({7, 23, 16});
}

void TestWaveformAreaModel::captureBusLinesAsTheLabelsHoldThem()
{
    QFETCH(quint8, flags);
    QFETCH(QVector<qint32>, lines);
    DecodeDataSetting setting{};
    setting.i16ChannelCount = 4;
    setting.i16Channel[0] = 39;
    setting.i16Channel[1] = 55;
    setting.i16Channel[2] = -1;
    setting.i16Channel[3] = 16;
    const quint8 blob[2] = {flags, 0};
    const char *names[1] = {"MMC"};
    WaveformAreaModel m(true, 64, 2);
    QVERIFY(m.labels.AddLabelsFromCaptureEx(blob, 1, &setting, names, names));
    QCOMPARE(m.labels.SettingChannels(0), lines);
    QCOMPARE(WaveformLabels::CaptureBusLines(blob, 1, &setting), QVector<QVector<qint32>>({lines}));
}

// A bus label opened from a converted page file holds its lines itself;
// the handler the page gives it names none while no plug-in of its name is
// bound, and the label still draws and records its own lines.
void TestWaveformAreaModel::busLabelOfAnUnboundDecoderKeepsItsLines()
{
    WaveformAreaModel m(false, 64, 2);
    QVector<qint32> lines{50, 51};
    QVERIFY(m.labels.AddLabel(LabelFixture::Make("Decode", LABEL_DECODE, lines)));
    FakeDecodeRows unbound;
    unbound.channels.clear();
    m.labels.SetDecoder(0, &unbound);
    m.labels.UpdateChannelMask();
    QCOMPARE(m.labels.DrawnChannels(0), lines);
    QCOMPARE(m.labels.ChannelMaskLow(), quint64(3) << 50);
    // A bound decoder's channels are the label's.
    unbound.channels = {7};
    m.labels.UpdateChannelMask();
    QCOMPARE(m.labels.DrawnChannels(0), QVector<qint32>({7}));
    QCOMPARE(m.labels.ChannelMaskLow(), quint64(1) << 7);
    m.labels.SetDecoder(0, nullptr);
}

void TestWaveformAreaModel::oscilloscopeRangeIsClampedPerRecord()
{
    WaveformAreaModel m(false, 64, 2);
    std::vector<qint16> samples(1000, 0);
    LA_DSO_CHANNEL records[2] = {};
    for (LA_DSO_CHANNEL &r : records) {
        r.SamplePeriodPs = 1000;
        r.SampleFormat = 1;
        r.Samples = samples.data();
    }
    records[0].SampleBytes = 2 * 1000;
    records[1].SampleBytes = 2 * 100; // a shorter record
    m.axis.displayStart = 0;
    m.axis.displayWidth = 500000;
    m.SetDsoChannels(records, 2);
    QCOMPARE(m.dsoFirstVisible, qint64(0));
    QCOMPARE(m.dsoLastVisible, qint64(500));
    const WaveformAreaModel::DsoRange second = m.DsoVisibleRange(1);
    QCOMPARE(second.first, qint64(0));
    QCOMPARE(second.last, qint64(99));
    // Shifted past the short record's end: nothing of it is visible.
    m.axis.displayStart = 300000;
    const WaveformAreaModel::DsoRange later = m.DsoVisibleRange(1);
    QVERIFY(later.last < later.first);
    // The first record is past its end too: the kept pair reads [0, 0].
    m.axis.displayStart = 2000000;
    m.RefreshDsoRange();
    QVERIFY(m.DsoVisibleRange(0).last < m.DsoVisibleRange(0).first);
    QCOMPARE(m.dsoFirstVisible, qint64(0));
    QCOMPARE(m.dsoLastVisible, qint64(0));
    QCOMPARE(WaveformAreaModel::DsoSampleCount(records[0]), qint64(1000));
}

void TestWaveformAreaModel::finishingACapture()
{
    WaveformAreaModel m(false, 64, 2);
    m.axis.SetViewColumns(0, 999);
    m.gate.SetBusy(true);
    m.labels.UpdatePodBMapping(true, false);
    StoreFixture::Fill(m.store, {0, 1, 0, 1}, 1000000000, &m.summary); // last record at 3 ms
    m.axis.displayStart = 10000000000ULL;
    m.FinishCapture();
    QVERIFY(!m.gate.IsBusy());
    QCOMPARE(m.axis.waveformEnd, quint64(3000000000ULL));
    QCOMPARE(m.axis.displayStart, quint64(2000000000ULL)); // last - width / 2
    QVERIFY(m.labels.WaveformPodBMapping());
    QCOMPARE(m.axis.highestTimeDivIndex, 27); // 10 divisions of 500 us pass 3 ms: index 26, plus one
    QVERIFY(m.GetSampleBit(1, 0));
    QVERIFY(!m.GetSampleBit(2, 0));
    QVERIFY(!m.GetSampleBit(9, 0));
}

void TestWaveformAreaModel::glitchMarks()
{
    WaveformAreaModel m(false, 64, 2);
    AddLabel(m, LABEL_BUS, {3, 12});
    AddLabel(m, LABEL_DSO, {4096});
    QVERIFY(!m.AnyGlitchFilter());
    m.glitchFilterMask[1] = 0x10; // channel 12
    QVERIFY(m.AnyGlitchFilter());
    QVERIFY(m.HasGlitchMark(0));
    QVERIFY(!m.HasGlitchMark(1));
}

void TestWaveformAreaModel::searchesReadTheSummaryOfTheCurrentCapture()
{
    constexpr qint64 B = ActivitySummaryStore::RecordsPerEntry;
    WaveformAreaModel m(false, 16, 1);
    std::vector<quint16> rows(size_t(3 * B), 0);
    StoreFixture::Fill(m.store, rows, 10, &m.summary);
    CURSOR_INFO c = CURSOR_INFO::Initial();
    c.i64CursorPos[0] = 0;
    QCOMPARE(WaveformSearch(m.store, c, m.CurrentSummaryIndex()).MoveByEdge(0, 1, 1, true, 0, 1, 0).outcome,
             WaveformSearch::Outcome::ReachedEnd);
    // The next capture has as many records; channel 0 rises in the second
    // block.
    for (qint64 i = B + 5; i < 2 * B; ++i)
        rows[size_t(i)] = 1;
    StoreFixture::Fill(m.store, rows, 10, &m.summary);
    QCOMPARE(WaveformSearch(m.store, c, m.CurrentSummaryIndex()).MoveByEdge(0, 1, 1, true, 0, 1, 0).outcome,
             WaveformSearch::Outcome::Done);
    QCOMPARE(c.i64CursorPos[1], (B + 5) * 10);
}

LUMIDEX_TEST_GUILESS_MAIN(TestWaveformAreaModel)
#include "TestWaveformAreaModel.moc"
