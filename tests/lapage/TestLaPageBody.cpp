// The logic-analyzer page body from plain objects, with no widget anywhere
// (the test links no widget library): a body written from a model, a
// controller, a cursor block and a measurement report reads back into fresh
// ones and writes the same bytes again; the settings-only body of the
// environment keeps no records; a damaged body is refused with its reason;
// the tags of older bodies say which fields they hold.

#include "FakeDecodeRows.h"
#include "FakeLaCapturePage.h"
#include "SyntheticWaveform.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "tests/waveform/LabelFixture.h"

#include "decode/core/LaMeasReport.h"
#include "device/core/KDN_LaCapture.h"
#include "lapage/core/LaConvertedBody.h"
#include "lapage/core/LaPageBody.h"
#include "lapage/core/LaPageBodyFormat.h"
#include "waveform/core/DecoderSettingsSource.h"
#include "waveform/core/WaveformAreaModel.h"
#include "waveform/core/vXDataStream.h"

#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// A decode label's decoder as far as the page body sees it: the drawing
// side (unused here) and the settings the section stores.
class SettingsDecoder : public FakeDecodeRows, public DecoderSettingsSource
{
public:
    DecoderSettingsBlock SettingsBlock() const override { return block; }
    void ApplySettingsBlock(const DecoderSettingsBlock &b, int version) override
    {
        block = b;
        appliedVersion = version;
    }
    DecoderSettingsBlock block;
    int appliedVersion = 0;
};

// One page's body parts, owned together.
struct Body
{
    Body() : model(false, 64, 2), capture(&page)
    {
        model.labels.SetDefaultHeightSource([] { return 30; });
        parts.model = &model;
        parts.capture = &capture;
        parts.measurements = &measurements;
        hooks.decoder = [this](int index) -> DecoderSettingsSource * {
            decoders.push_back(std::make_unique<SettingsDecoder>());
            model.labels.SetDecoder(index, decoders.back().get());
            return decoders.back().get();
        };
    }
    ~Body()
    {
        // The decoders are the test's: the labels only point at them.
        for (int i = 0; i < model.labels.Count(); ++i)
            model.labels.SetDecoder(i, nullptr);
    }
    QByteArray Write(bool settingsOnly)
    {
        QByteArray bytes;
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        LaPageBody::SaveOptions options;
        options.settingsOnly = settingsOnly;
        QString error;
        if (!LaPageBody::Write(out, parts, options, &error) || !out.Finish())
            return QByteArray();
        return bytes;
    }
    bool Read(const QByteArray &bytes, QString *error, qint64 *tag = nullptr)
    {
        vXDataStream in(const_cast<QByteArray *>(&bytes), QIODevice::ReadOnly);
        LaPageBody::LoadOptions options;
        options.hooks = hooks;
        options.converted = converted;
        options.hooks.scrollLabels = [this](int offset) { parts.layout.labelScrollOffset = offset; };
        return LaPageBody::Read(in, parts, options, tag, error);
    }

    FakeLaCapturePage page;
    WaveformAreaModel model;
    KDN_LaCapture capture;
    LaMeasReport measurements;
    LaPageBody::Parts parts;
    WaveformModelSection::Hooks hooks;
    std::vector<std::unique_ptr<SettingsDecoder>> decoders;
    bool converted = false; // read as a body made from a protocol-analyzer capture
};

// A page as a user leaves it: a capture, channel, bus and decode labels (the
// decoder with settings), cursors, a user note, the view, a trigger position
// and thresholds, the cursor panel's frequency mode and a measurement table.
void Fill(Body &body)
{
    WaveformAreaModel &m = body.model;
    QVERIFY(SyntheticWaveform::Fill(m.store, &m.summary, 500, 1000,
                                    [](qint64 i) { return quint32(i * 2654435761u); }));
    QVector<qint32> c0{0}, bus{4, 5, 6, 7}, decode{1, 2};
    CHINFO a = LabelFixture::Make("CLK", LABEL_CHANNEL, c0, 2);
    CHINFO b = LabelFixture::Make("DATA", LABEL_BUS, bus, 2);
    CHINFO d = LabelFixture::Make("SPMI", LABEL_DECODE, decode, 2);
    std::strcpy(d.szDecodeName, "MIPI SPMI");
    QVERIFY(m.labels.AddLabel(a) && m.labels.AddLabel(b) && m.labels.AddLabel(d));
    body.decoders.push_back(std::make_unique<SettingsDecoder>());
    body.decoders.back()->block.iSettingWord = 7;
    body.decoders.back()->block.iSettings[3] = 42;
    m.labels.SetDecoder(2, body.decoders.back().get());
    m.labels.SetReportLabel(2);
    m.cursors.info.fCursorValid[1] = 1;
    m.cursors.info.i64CursorPos[1] = 123000;
    WaveformAreaModel::Comment note;
    note.record.iRecordSize = sizeof(COMMENT_INFO);
    note.record.i64AnchorTime = 5000;
    std::strcpy(note.record.szTitle, "Note");
    note.payload = QByteArray("text of the note");
    m.comments << note;
    m.axis.waveformEnd = 499000;
    m.axis.displayWidth = 100000;
    m.axis.displayStart = 20000;
    m.axis.timeDivIndex = 12;
    m.dsoDelay = 250;
    body.parts.layout.labelColumnRect = QRect(2, 40, 180, 600);
    body.parts.layout.dividerRect = QRect(182, 40, 8, 600);
    body.parts.layout.labelScrollOffset = 30;
    body.parts.zoomMode = 5;
    body.capture.TriggerRecord().TrigPosition = 33;
    body.capture.setThreshold(1800, 2);
    body.parts.cursors.mode = CursorMeasBlock::Frequency;
    body.parts.cursors.cursorA[1] = 7;
    MeasurementBlock table;
    table.rowCount = 2;
    table.rows[0].iType = 4;
    QByteArray rows;
    vXDataStream out(&rows, QIODevice::WriteOnly);
    QVERIFY(table.Write(out));
    vXDataStream in(&rows, QIODevice::ReadOnly);
    QCOMPARE(body.measurements.Load(in), MeasurementBlock::Loaded);
}

} // namespace

class TestLaPageBody : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void damagedBodies_data();
    void damagedBodies();
    void convertedBodyOpensAsAnLaPage_data();
    void convertedBodyOpensAsAnLaPage();
    void bodyVersions();

private:
    TestHome m_home;
};

void TestLaPageBody::roundTrip_data()
{
    QTest::addColumn<bool>("settingsOnly");
    QTest::newRow("page file body") << false;
    QTest::newRow("environment body") << true;
}

void TestLaPageBody::roundTrip()
{
    QFETCH(bool, settingsOnly);
    Body first;
    Fill(first);
    if (QTest::currentTestFailed())
        return;
    const QByteArray bytes = first.Write(settingsOnly);
    QVERIFY(!bytes.isEmpty());

    Body second;
    QString error;
    qint64 tag = 0;
    QVERIFY2(second.Read(bytes, &error, &tag), qPrintable(error));
    QCOMPARE(tag, LaPageBodyFormat::kCurrentTag);
    const WaveformAreaModel &m = second.model;
    QCOMPARE(m.store.RecordCount(), settingsOnly ? qint64(0) : qint64(500));
    if (!settingsOnly)
        QCOMPARE(SyntheticWaveform::StoreBytes(m.store), SyntheticWaveform::StoreBytes(first.model.store));
    QCOMPARE(m.labels.Count(), 3);
    QCOMPARE(WaveformLabels::NameOf(m.labels.Label(1)), QStringLiteral("DATA"));
    QCOMPARE(m.labels.Label(1).iChCount, 4);
    QCOMPARE(m.labels.ReportLabel(), 2);
    QCOMPARE(second.decoders.size(), size_t(1));
    QVERIFY(second.decoders.front()->block == first.decoders.front()->block);
    QCOMPARE(m.cursors.info.i64CursorPos[1], qint64(123000));
    QCOMPARE(m.comments.size(), 1);
    QCOMPARE(m.comments.first().payload, QByteArray("text of the note"));
    QCOMPARE(m.dsoDelay, qint64(250));
    QCOMPARE(second.parts.layout.labelScrollOffset, 30);
    QCOMPARE(second.parts.zoomMode, qint64(5));
    QCOMPARE(second.capture.TriggerRecord().TrigPosition, qint64(33));
    QCOMPARE(second.capture.Settings().thresholds[2], 1800);
    QCOMPARE(second.parts.cursors.mode, int(CursorMeasBlock::Frequency));
    QCOMPARE(second.parts.cursors.cursorA[1], 7);
    QCOMPARE(second.measurements.Table().rowCount, 2);
    QCOMPARE(second.measurements.Row(0).iType, 4);

    // What was read writes the same body again (the layout's rectangles are
    // the area's own, handed in as before).
    second.parts.layout.labelColumnRect = first.parts.layout.labelColumnRect;
    second.parts.layout.dividerRect = first.parts.layout.dividerRect;
    QCOMPARE(second.Write(settingsOnly), bytes);
}

void TestLaPageBody::damagedBodies_data()
{
    QTest::addColumn<int>("cut");       // bytes kept of a whole body; -1: all
    QTest::addColumn<qint64>("tag");    // replaces the tag; 0: the body's own
    QTest::addColumn<QString>("error"); // a part of the reason; empty: none
    QTest::newRow("empty") << 0 << qint64(0) << "not a logic analyzer page";
    QTest::newRow("older than the oldest tag") << -1 << qint64(20150917) << "not a logic analyzer page";
    QTest::newRow("not a date") << -1 << qint64(0x7f7f7f7f7f7f7f7f) << "not a logic analyzer page";
    QTest::newRow("tag and zoom only") << 16 << qint64(0) << "waveform of the page is damaged";
    QTest::newRow("cut in the waveform") << 600 << qint64(0) << "waveform of the page is damaged";
    QTest::newRow("cut at the end") << -2 << qint64(0) << "measurement block";
}

void TestLaPageBody::damagedBodies()
{
    QFETCH(int, cut);
    QFETCH(qint64, tag);
    QFETCH(QString, error);
    Body first;
    Fill(first);
    QByteArray bytes = first.Write(false);
    if (tag) {
        QByteArray head;
        vXDataStream out(&head, QIODevice::WriteOnly);
        out << tag;
        QVERIFY(out.Finish());
        bytes.replace(0, 8, head);
    }
    if (cut >= 0)
        bytes = bytes.left(cut);
    else if (cut == -2)
        bytes.chop(1);
    Body second;
    const qint64 records = second.model.store.RecordCount();
    QString why;
    QVERIFY(!second.Read(bytes, &why));
    QVERIFY2(why.contains(error), qPrintable(why));
    // A section that breaks is never taken in part.
    if (cut >= 0 && cut < 1000)
        QCOMPARE(second.model.store.RecordCount(), records);
}

// A protocol-analyzer capture's waveform written as the body of a new
// logic-analyzer page reads back as one: the records unchanged, the zoom
// window hidden, the protocol as LA mode with its rate, threshold and port
// mapping, a filled transitional trigger record at 50 %, the cursor block,
// and no measurement block after it (the reader takes none).
void TestLaPageBody::convertedBodyOpensAsAnLaPage_data()
{
    QTest::addColumn<bool>("podB");
    QTest::newRow("own channels") << false;
    QTest::newRow("port mapping") << true;
}

void TestLaPageBody::convertedBodyOpensAsAnLaPage()
{
    QFETCH(bool, podB);
    const int protocolId = 1990; // a protocol without a trigger family
    WaveformAreaModel pa(true, 64, 2);
    QVERIFY(SyntheticWaveform::Fill(pa.store, &pa.summary, 700, 10000,
                                    [](qint64 i) { return quint32((i * 3) & 3); }));
    // The protocol page's bus: a decode label whose lines are its setting's.
    DecodeDataSetting bus{};
    bus.i16ChannelCount = 3;
    bus.i16Channel[0] = 50;
    bus.i16Channel[1] = -1;
    bus.i16Channel[2] = 51;
    const quint8 blob[2] = {0, 0};
    const char *names[1] = {"SDI"};
    QVERIFY(pa.labels.AddLabelsFromCaptureEx(blob, 1, &bus, names, names));
    LaConvertedBody::Inputs inputs;
    inputs.model = &pa;
    inputs.busLines = {bus.Lines()};
    inputs.protocolId = protocolId;
    inputs.sampleRate = 100000000;
    inputs.thresholdMv = 1800;
    inputs.podBMapping = podB;
    inputs.cursors.mode = CursorMeasBlock::Frequency;
    inputs.cursors.cursorB[2] = 7;
    QByteArray bytes;
    {
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        QString error;
        QVERIFY2(LaConvertedBody::Write(out, inputs, &error), qPrintable(error));
        QVERIFY(out.Finish());
    }
    Body la;
    la.parts.zoomMode = 3;
    QString why;
    qint64 tag = 0;
    // A body that is not known to be converted is cut short there.
    QVERIFY(!la.Read(bytes, &why, &tag));
    QVERIFY2(why.contains("measurement block"), qPrintable(why));
    la.converted = true;
    QVERIFY2(la.Read(bytes, &why, &tag), qPrintable(why));
    QCOMPARE(tag, qint64(20161206));
    QCOMPARE(la.parts.zoomMode, qint64(-1));
    QCOMPARE(SyntheticWaveform::StoreBytes(la.model.store), SyntheticWaveform::StoreBytes(pa.store));
    // The LA page's bus label holds the bus lines, and its captures record
    // them.
    QCOMPARE(la.model.labels.Count(), 1);
    QCOMPARE(la.model.labels.DrawnChannels(0), QVector<qint32>({50, 51}));
    QCOMPARE(la.model.labels.ChannelMaskLow(), quint64(3) << 50);
    const LaCaptureSettings &s = la.capture.Settings();
    QCOMPARE(s.laModeId, protocolId);
    QCOMPARE(s.channelCount, 128);
    QCOMPARE(s.thresholds[0], 1800);
    QCOMPARE(s.podBMapping, podB);
    QCOMPARE(s.trigRecord.TrigType, 0);
    QCOMPARE(s.trigRecord.SampleRate, quint64(100000000));
    QCOMPARE(s.trigRecord.TrigPosition, qint64(50));
    QCOMPARE(s.trigRecord.Flags & (TrigRecord::kFilled | TrigRecord::kTransitional),
             TrigRecord::kFilled | TrigRecord::kTransitional);
    QCOMPARE(la.parts.cursors.mode, int(CursorMeasBlock::Frequency));
    QCOMPARE(la.parts.cursors.cursorB[2], 7);

    // Without a waveform there is nothing to convert.
    QByteArray none;
    vXDataStream out(&none, QIODevice::WriteOnly);
    inputs.model = nullptr;
    QVERIFY(!LaConvertedBody::Write(out, inputs, &why));
    QVERIFY(!why.isEmpty());
}

void TestLaPageBody::bodyVersions()
{
    using namespace LaPageBodyFormat;
    QVERIFY(IsRefused(20150917));
    QVERIFY(!IsRefused(20150918));
    QCOMPARE(ZoomFieldOf(20150922), ZoomField::Absent);
    QCOMPARE(ZoomFieldOf(20150923), ZoomField::Int32);
    QCOMPARE(ZoomFieldOf(20150924), ZoomField::Int64);
    QVERIFY(!HasMeasurementBlock(20160418));
    QVERIFY(HasMeasurementBlock(20160419));
    QVERIFY(SettingsFormatChanged(20160419));
    QVERIFY(!SettingsFormatChanged(kCurrentTag));
    QVERIFY(SettingsFormatChanged(20171123));
}

LUMIDEX_TEST_MAIN(TestLaPageBody)
#include "TestLaPageBody.moc"
