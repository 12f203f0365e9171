/*
 * Drives the label table and checks the records it hands back, along with the signals that report
 * data, mask and decode changes. Each test builds its own table, so no state passes from one to
 * the next. Record makes the CHINFO to add, while ChannelsOf and Name read a stored label back as
 * plain values to compare. Decoders are attached by raw pointer: a test that attaches one from its
 * own stack detaches it before it ends, and the one made on the heap is deleted by the test once
 * DelLabel has handed it back.
 */
#include "FakeDecodeRows.h"
#include "FakeDecoderCatalog.h"
#include "LabelFixture.h"
#include "TestSuites.h"
#include "waveform/core/WaveformLabels.h"

#include <QSignalSpy>
#include <QtTest>

#include <cstring>

// The label table of the waveform area: default labels and buses, unique
// names, updates and removals with their backups, moves, the pod B and
// named-port mappings, oscilloscope labels and the labels of a
// protocol-analyzer capture.
class TestWaveformLabels : public QObject
{
    Q_OBJECT

private slots:
    void defaultLabelsContinueFromTheLastChannel_data();
    void defaultLabelsContinueFromTheLastChannel();
    void defaultBusWrapsAtTheDeviceChannels();
    void uniqueNames_data();
    void uniqueNames();
    void removingAMiddleLabelKeepsTheOthersAndTheBackups();
    void identicalUpdateChangesNothing();
    void decodeLabelTurnedBusKeepsTheDecoderChannels();
    void podBMappingShiftsAndReturns();
    void channelColumnText_data();
    void channelColumnText();
    void channelMaskHoldsAnalyzerChannelsOnly();
    void moveSelectedLabels_data();
    void moveSelectedLabels();
    void oscilloscopeLabels_data();
    void oscilloscopeLabels();
    void dsoScaleSteps_data();
    void dsoScaleSteps();
    void dsoOffsetDragOnLowRows();
    void defaultProtocol_data();
    void defaultProtocol();
    void labelsOfACaptureWithSeveralDecoders();
    void labelsOfACaptureWithOneDecoder();
};

namespace {

// A table for 64 channels with a fixed default row height of 45, so that the heights expected
// below can be computed from that number.
struct Table
{
    WaveformLabels labels{false, 64, 2};
    Table()
    {
        labels.SetDefaultHeightSource([] { return 45; });
    }
};

// A CHINFO refers to its channels by pointer and count. The non-const reference makes callers keep
// the list in a named vector, since a temporary would not compile here.
CHINFO Record(const char *name, int kind, QVector<qint32> &channels, int colour = 1)
{
    return LabelFixture::Make(name, kind, channels, colour);
}

// Copies the list out of the raw pointer, so the result compares by value and stays as it was when
// the label changes later.
QVector<qint32> ChannelsOf(const CHINFO &r)
{
    return QVector<qint32>(r.piChList, r.piChList + r.iChCount);
}

QString Name(const WaveformLabels &labels, int i)
{
    return WaveformLabels::NameOf(labels.Label(i));
}

} // namespace

void TestWaveformLabels::defaultLabelsContinueFromTheLastChannel_data()
{
    QTest::addColumn<QVector<int>>("kinds"); // labels before: kind per label, channel list below
    QTest::addColumn<QVector<int>>("firstChannels");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty table") << QVector<int>{} << QVector<int>{} << 0;
    QTest::newRow("after a channel") << QVector<int>{LABEL_CHANNEL} << QVector<int>{5} << 6;
    // The test gives this bus the channels 9, 16 and 12. The highest is neither first nor last, so
    // 17 comes out only if the whole list is searched.
    QTest::newRow("after a bus: its highest channel") << QVector<int>{LABEL_BUS} << QVector<int>{9} << 17;
    // The decode label's channel 20 is passed over and the count goes on from channel 3 before it.
    // With decode labels only, as in the next row, it starts at 0.
    QTest::newRow("past a decode label")
        << QVector<int>{LABEL_CHANNEL, LABEL_DECODE} << QVector<int>{3, 20} << 4;
    QTest::newRow("only decode labels") << QVector<int>{LABEL_DECODE} << QVector<int>{20} << 0;
    // 63 + 1 is 64, one past the last channel of a 64-channel device, so the next label takes
    // channel 0.
    QTest::newRow("wraps at the device's last channel")
        << QVector<int>{LABEL_CHANNEL} << QVector<int>{63} << 0;
}

void TestWaveformLabels::defaultLabelsContinueFromTheLastChannel()
{
    QFETCH(QVector<int>, kinds);
    QFETCH(QVector<int>, firstChannels);
    QFETCH(int, expected);
    Table t;
    for (int i = 0; i < kinds.size(); ++i) {
        QVector<qint32> channels{firstChannels[i]};
        if (kinds[i] == LABEL_BUS)
            channels = {firstChannels[i], firstChannels[i] + 7, firstChannels[i] + 3};
        CHINFO r = Record("L", kinds[i], channels);
        QVERIFY(t.labels.AddLabel(r));
    }
    QVERIFY(t.labels.AddDefaultLabel(true));
    const int last = t.labels.Count() - 1;
    const CHINFO &l = t.labels.Label(last);
    QCOMPARE(ChannelsOf(l), QVector<qint32>{expected});
    QCOMPARE(Name(t.labels, last), QString::asprintf("CH-%02d", expected));
    QCOMPARE(l.iColorIdx, WaveformLabels::DefaultChannelColor(expected));
    QCOMPARE(l.iHeight, 45);
    // The added label becomes the current one and also the only selected one, whatever was
    // selected before it.
    QCOMPARE(t.labels.CurrentLabel(), last);
    QCOMPARE(t.labels.GetSelectedLabelIndexes(), QVector<int>{last});
}

void TestWaveformLabels::defaultBusWrapsAtTheDeviceChannels()
{
    WaveformLabels labels(false, 16, 1);
    labels.SetDefaultHeightSource([] { return 45; });
    QVector<qint32> channels{12};
    CHINFO r = Record("CH-12", LABEL_CHANNEL, channels);
    QVERIFY(labels.AddLabel(r));
    QVERIFY(labels.AddDefaultParallelBus(true));
    const CHINFO &bus = labels.Label(1);
    QCOMPARE(bus.iLabelType, LABEL_BUS);
    // Eight channels follow on from 12 and wrap modulo 16: 13, 14, 15, then 0 to 4. The name gives
    // the last channel before the first, hence [4:13] although 4 is the smaller number.
    QCOMPARE(ChannelsOf(bus), (QVector<qint32>{13, 14, 15, 0, 1, 2, 3, 4}));
    QCOMPARE(Name(labels, 1), QStringLiteral("Bus_[4:13]"));
    QCOMPARE(bus.u32Flags, 0u);
}

void TestWaveformLabels::uniqueNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("CH-03") << "CH-03" << QStringList{"CH-03", "CH-03(1)", "CH-03(2)"};
    const QString long31 = QStringLiteral("A_VERY_LONG_LABEL_NAME_OF_31_CH");
    // A 31-character name has no room for a suffix, so the copies keep its first 25 characters and
    // add the number to those. The first label keeps the full name.
    QTest::newRow("31 characters") << long31
                                   << QStringList{long31, long31.left(25) + "(1)", long31.left(25) + "(2)"};
}

void TestWaveformLabels::uniqueNames()
{
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    Table t;
    for (int i = 0; i < expected.size(); ++i) {
        QVector<qint32> channels{3};
        CHINFO r = Record(name.toLatin1().constData(), LABEL_CHANNEL, channels);
        // All the labels carry channel 3 as well: a repeated channel is accepted as it is, and
        // only the name has to be unique.
        QVERIFY(t.labels.AddLabel(r));
        QCOMPARE(Name(t.labels, i), expected[i]);
    }
}

void TestWaveformLabels::removingAMiddleLabelKeepsTheOthersAndTheBackups()
{
    Table t;
    FakeDecodeRows *decoder = new FakeDecodeRows;
    for (int i = 0; i < 3; ++i) {
        QVector<qint32> channels{i};
        // Each label gets its own colour, 2 to 4, and the last one is a bus, so a record that ends
        // up in the wrong slot shows in its name, colour and kind.
        CHINFO r = Record(QByteArray("L").append(char('0' + i)).constData(),
                          i == 2 ? LABEL_BUS : LABEL_CHANNEL, channels, 2 + i);
        QVERIFY(t.labels.AddLabel(r));
    }
    t.labels.SetDecoder(2, decoder);
    t.labels.SetReportLabel(2);
    QCOMPARE(WaveformLabels::NameOf(t.labels.Backup(1, LABEL_CHANNEL)), QStringLiteral("L1"));
    // DelLabel returns the decoder of the removed label, here null because slot 1 had none. The
    // decoder on slot 2 must not come back from this call; it moves down with its label.
    QCOMPARE(t.labels.DelLabel(1), static_cast<DecodeRowSource *>(nullptr));
    QCOMPARE(t.labels.Count(), 2);
    QCOMPARE(Name(t.labels, 0), QStringLiteral("L0"));
    QCOMPARE(Name(t.labels, 1), QStringLiteral("L2"));
    QCOMPARE(t.labels.Label(1).iColorIdx, 4);
    QCOMPARE(t.labels.Label(1).iLabelType, LABEL_BUS);
    QCOMPARE(t.labels.Decoder(1), static_cast<DecodeRowSource *>(decoder));
    // The report label is held as an index, so it has to drop from 2 to 1 with L2, or it would
    // point past the two labels left.
    QCOMPARE(t.labels.ReportLabel(), 1);
    // Backups belong to the slot: slot 1 still remembers L1 as a channel.
    QCOMPARE(WaveformLabels::NameOf(t.labels.Backup(1, LABEL_CHANNEL)), QStringLiteral("L1"));
    QCOMPARE(WaveformLabels::NameOf(t.labels.Backup(2, LABEL_BUS)), QStringLiteral("L2"));
    // The decoder comes back to the caller, who now has to delete it. An index outside the table,
    // as in the last call, changes nothing here and gives null.
    QCOMPARE(t.labels.DelLabel(1), static_cast<DecodeRowSource *>(decoder));
    delete decoder;
    QCOMPARE(t.labels.DelLabel(5), static_cast<DecodeRowSource *>(nullptr));
}

void TestWaveformLabels::identicalUpdateChangesNothing()
{
    Table t;
    QVERIFY(t.labels.AddDefaultLabel(true));
    QVERIFY(t.labels.AddDefaultLabel(true));
    CHINFO edit = t.labels.Label(1);
    QVector<qint32> channels{7};
    // The copied record still points at the table's own list, so it is given a separate one.
    // iChCount stays 1 from the default label, which fits the single entry.
    edit.piChList = channels.data();
    edit.iColorIdx = 9;
    qstrncpy(edit.szLabelName, "CH-00", sizeof edit.szLabelName); // clashes with label 0
    QSignalSpy data(&t.labels, &WaveformLabels::dataChanged);
    QSignalSpy mask(&t.labels, &WaveformLabels::channelMaskChanged);
    QCOMPARE(t.labels.LabelUpdate(edit), WaveformLabels::UpdateResult::Applied);
    QCOMPARE(data.count(), 1);
    QCOMPARE(Name(t.labels, 1), QStringLiteral("CH-00(1)"));
    QCOMPARE(ChannelsOf(t.labels.Label(1)), QVector<qint32>{7});

    CHINFO same = t.labels.Label(1);
    // The list is copied so that the update is compared by content and not by pointer. The name
    // CH-00(1) must not count as a clash with the label itself either, or each identical update
    // would rename it.
    QVector<qint32> copy = ChannelsOf(same);
    same.piChList = copy.data();
    // Both spies hold signals from the first update; clearing them lets the zero counts below
    // speak for the second update alone.
    data.clear();
    mask.clear();
    QCOMPARE(t.labels.LabelUpdate(same), WaveformLabels::UpdateResult::Unchanged);
    QCOMPARE(data.count(), 0);
    QCOMPARE(mask.count(), 0);
}

void TestWaveformLabels::decodeLabelTurnedBusKeepsTheDecoderChannels()
{
    Table t;
    QVector<qint32> channels{0};
    CHINFO d = Record("BUS_I2C", LABEL_DECODE, channels);
    d.iDecodeIdx = 0;
    qstrncpy(d.szDecodeName, "I2C", sizeof d.szDecodeName);
    QVERIFY(t.labels.AddLabel(d));
    FakeDecodeRows decoder;
    // The decoder's channels differ from the label's own channel 0, so the check below can tell
    // which of the two lists the bus took over.
    decoder.channels = {4, 5, 6};
    t.labels.SetDecoder(0, &decoder);
    t.labels.SelectOnly(0);
    t.labels.SetCurrentLabel(0);
    QSignalSpy removed(&t.labels, &WaveformLabels::decodeReportRemoved);

    CHINFO bus = t.labels.Label(0);
    bus.iLabelType = LABEL_BUS;
    QCOMPARE(t.labels.LabelUpdate(bus), WaveformLabels::UpdateResult::Applied);
    const CHINFO &l = t.labels.Label(0);
    // On the change to a bus, the decoder's channels replace the stored list and a flag records
    // where they came from. The decode name is emptied, and the report is announced as removed
    // under the label name with the old decode name in brackets.
    QCOMPARE(ChannelsOf(l), (QVector<qint32>{4, 5, 6}));
    QVERIFY(l.u32Flags & WaveformLabels::FlagChannelsFromDecoder);
    QCOMPARE(l.szDecodeName[0], '\0');
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().first().toString(), QStringLiteral("BUS_I2C(I2C)"));
    // The decoder was declared after the table and is destroyed before it, so it is detached
    // first; otherwise the table would be left with a dangling pointer.
    t.labels.SetDecoder(0, nullptr);
}

void TestWaveformLabels::podBMappingShiftsAndReturns()
{
    Table t;
    QVector<qint32> a{40}, b{50, 51}, dso{4096};
    CHINFO ra = Record("A", LABEL_CHANNEL, a);
    CHINFO rb = Record("B", LABEL_BUS, b);
    CHINFO rd = Record("D", LABEL_DSO, dso);
    QVERIFY(t.labels.AddLabel(ra));
    QVERIFY(t.labels.AddLabel(rb));
    QVERIFY(t.labels.AddLabel(rd));
    // On: channel numbers now count from pod B; the waveform was captured
    // without it, so the hint is due.
    QVERIFY(t.labels.UpdatePodBMapping(true, false));
    // Pod B starts at channel 32, so 40 becomes 8 and 50, 51 become 18, 19. The backup shifts with
    // its label, or bringing it back later would restore numbers of the other mapping.
    // Oscilloscope channels, from 4096 up, stay as they are.
    QCOMPARE(ChannelsOf(t.labels.Label(0)), QVector<qint32>{8});
    QCOMPARE(ChannelsOf(t.labels.Label(1)), (QVector<qint32>{18, 19}));
    QCOMPARE(ChannelsOf(t.labels.Backup(1, LABEL_BUS)), (QVector<qint32>{18, 19}));
    QCOMPARE(ChannelsOf(t.labels.Label(2)), QVector<qint32>{4096});
    // Switching back adds the 32 again. The result is false because the mapping once more agrees
    // with the one the waveform was captured under.
    QVERIFY(!t.labels.UpdatePodBMapping(false, false));
    QCOMPARE(ChannelsOf(t.labels.Label(0)), QVector<qint32>{40});
    QCOMPARE(ChannelsOf(t.labels.Label(1)), (QVector<qint32>{50, 51}));
    // A loaded page brings its own numbers: nothing moves.
    QVERIFY(!t.labels.UpdatePodBMapping(true, true));
    QCOMPARE(ChannelsOf(t.labels.Label(0)), QVector<qint32>{40});
    // The loaded page also sets the mapping its waveform counts as captured under, which is why no
    // hint was due just above.
    QVERIFY(t.labels.WaveformPodBMapping());
}

void TestWaveformLabels::channelColumnText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<qint32>>("channels");
    QTest::addColumn<QString>("text");
    // A bus run is written as last:first, so 3, 4, 5, 6 reads 6:3 and a falling 6, 5, 4 reads 4:6.
    // Without a run, the channels are listed one by one, last first.
    QTest::newRow("a run") << int(LABEL_BUS) << QVector<qint32>{3, 4, 5, 6} << "6:3";
    QTest::newRow("a falling run") << int(LABEL_BUS) << QVector<qint32>{6, 5, 4} << "4:6";
    QTest::newRow("no run") << int(LABEL_BUS) << QVector<qint32>{3, 5, 4} << "4,5,3";
    QTest::newRow("a channel") << int(LABEL_CHANNEL) << QVector<qint32>{7} << "7";
    // 1, 2 would be a run on a bus, but only bus labels are shortened, so both numbers are written
    // out.
    QTest::newRow("two channels of a channel label") << int(LABEL_CHANNEL) << QVector<qint32>{1, 2} << "2,1";
    QTest::newRow("an oscilloscope channel") << int(LABEL_DSO) << QVector<qint32>{4096} << "DSO CH1";
}

void TestWaveformLabels::channelColumnText()
{
    QFETCH(int, kind);
    QFETCH(QVector<qint32>, channels);
    QFETCH(QString, text);
    Table t;
    CHINFO r = Record("L", kind, channels);
    QVERIFY(t.labels.AddLabel(r));
    QCOMPARE(t.labels.ChannelColumnText(0), text);
}

void TestWaveformLabels::channelMaskHoldsAnalyzerChannelsOnly()
{
    Table t;
    QVector<qint32> a{0, 70}, dso{4096};
    CHINFO ra = Record("A", LABEL_BUS, a);
    CHINFO rd = Record("D", LABEL_DSO, dso);
    QSignalSpy spy(&t.labels, &WaveformLabels::channelMaskChanged);
    QVERIFY(t.labels.AddLabel(ra));
    QVERIFY(t.labels.AddLabel(rd));
    // The signal carries two 64-bit words: channel 0 is bit 0 of the first and channel 70 is bit
    // 70 - 64 = 6 of the second.
    QCOMPARE(spy.last().at(0).toULongLong(), quint64(1));
    // An oscilloscope channel is no analyzer channel 64.
    QCOMPARE(spy.last().at(1).toULongLong(), quint64(1) << 6);
    t.labels.batch = true;
    t.labels.DelLabel(0);
    // While batch is set, removing the bus does not report a new mask. Had one been sent, its low
    // word would read 0, since only the oscilloscope label is left.
    QCOMPARE(spy.last().at(0).toULongLong(), quint64(1));
}

void TestWaveformLabels::moveSelectedLabels_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("order");
    // The target is an insertion point in the order before the move. 4 means in front of E, so B
    // and D leave their places and land together between C and E, in their old order.
    QTest::newRow("down") << 4 << "ACBDE";
    QTest::newRow("to the top") << 0 << "BDACE";
    QTest::newRow("to the bottom") << 5 << "ACEBD";
    QTest::newRow("beyond the table: ignored") << 250 << "ABCDE";
}

void TestWaveformLabels::moveSelectedLabels()
{
    QFETCH(int, target);
    QFETCH(QString, order);
    Table t;
    FakeDecodeRows decoder;
    for (char c = 'A'; c <= 'E'; ++c) {
        QVector<qint32> channels{c - 'A'};
        const char name[2] = {c, 0};
        CHINFO r = Record(name, LABEL_CHANNEL, channels);
        QVERIFY(t.labels.AddLabel(r));
    }
    t.labels.SetSelected(1, true);
    t.labels.SetSelected(3, true);
    t.labels.SetDecoder(3, &decoder);
    t.labels.SetReportLabel(3);
    t.labels.MoveSelectedLabels(target);
    QString names;
    for (int i = 0; i < t.labels.Count(); ++i)
        names += Name(t.labels, i);
    QCOMPARE(names, order);
    // D is at index 1 after the move to the top and at 4 after the move to the bottom. Its
    // decoder, report mark and selection are all kept by index and have to arrive there with it.
    const int d = order.indexOf(QLatin1Char('D'));
    QCOMPARE(t.labels.Decoder(d), static_cast<DecodeRowSource *>(&decoder));
    QCOMPARE(t.labels.ReportLabel(), d);
    QVERIFY(t.labels.IsSelected(d));
    QVERIFY(t.labels.IsSelected(order.indexOf(QLatin1Char('B'))));
    t.labels.SetDecoder(d, nullptr);
}

void TestWaveformLabels::oscilloscopeLabels_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("labels");
    QTest::newRow("4") << 4 << 4;
    QTest::newRow("8: the colours come round again") << 8 << 8;
    QTest::newRow("12") << 12 << 12;
    // A count above 12 adds nothing at all, rather than the first 12 labels.
    QTest::newRow("13: refused") << 13 << 0;
}

void TestWaveformLabels::oscilloscopeLabels()
{
    QFETCH(int, channels);
    QFETCH(int, labels);
    Table t;
    t.labels.AddDsoLabels(channels);
    QCOMPARE(t.labels.Count(), labels);
    const int colours[6] = {4, 13, 5, 7, 6, 2};
    for (int n = 1; n <= labels; ++n) {
        const CHINFO &l = t.labels.Label(n - 1);
        QCOMPARE(Name(t.labels, n - 1), QStringLiteral("DSO CH%1").arg(n));
        QCOMPARE(l.iLabelType, LABEL_DSO);
        QCOMPARE(ChannelsOf(l), QVector<qint32>{4095 + n});
        // Six colours repeat, so label 7 takes colour 4 again, as (7 - 1) % 6 is 0.
        QCOMPARE(l.iColorIdx, colours[(n - 1) % 6]);
        QCOMPARE(l.iHeight, 75);
        // The scale is in microvolts, so 1000000 is 1 V per division.
        QCOMPARE(l.u64VoltPerDiv, quint64(1000000));
        QCOMPARE(l.iDsoOffset, -20);
    }
}

void TestWaveformLabels::dsoScaleSteps_data()
{
    QTest::addColumn<quint64>("scale");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("expected");
    QTest::newRow("finer") << quint64(1000000) << 1 << true << quint64(500000);
    // Positive steps go finer and negative ones coarser along a 1-2-5 series: two steps up from 1
    // V pass 2 V and end at 5 V.
    QTest::newRow("coarser by two") << quint64(1000000) << -2 << true << quint64(5000000);
    QTest::newRow("0 reads as 1 V") << quint64(0) << 1 << true << quint64(500000);
    QTest::newRow("not finer than 1 mV") << quint64(1000) << 1 << false << quint64(1000);
    QTest::newRow("not coarser than 5 kV") << quint64(5000000000ULL) << -1 << false << quint64(5000000000ULL);
    // 3 mV is not in the series, so there is no neighbour to step to; the call returns false and
    // the scale stays as it was.
    QTest::newRow("a scale outside the steps") << quint64(3000) << 1 << false << quint64(3000);
}

void TestWaveformLabels::dsoScaleSteps()
{
    QFETCH(quint64, scale);
    QFETCH(int, steps);
    QFETCH(bool, ok);
    QFETCH(quint64, expected);
    Table t;
    t.labels.AddDsoLabels(1);
    t.labels.Label(0).u64VoltPerDiv = scale;
    QCOMPARE(t.labels.StepDsoScale(0, steps), ok);
    QCOMPARE(t.labels.Label(0).u64VoltPerDiv, expected);
}

void TestWaveformLabels::dsoOffsetDragOnLowRows()
{
    Table t;
    t.labels.AddDsoLabels(1);
    // A 75-pixel row has 9 pixels per division. By the same ratio a row of 7 or fewer has less
    // than one, so a division height in whole pixels can come out as 0 and must not be divided by.
    for (int height : {75, 7, 1, 0}) {
        t.labels.Label(0).iHeight = height;
        // The pointer also goes above and below the row, as it can during a drag. The call still
        // succeeds, and the offset is held within -100 to 100.
        for (int y : {-50, 0, height / 2, height, 500}) {
            QVERIFY(t.labels.DragDsoOffset(0, height - 1, y));
            QVERIFY(t.labels.Label(0).iDsoOffset >= -100 && t.labels.Label(0).iDsoOffset <= 100);
        }
    }
    // 75 pixels: 9 per division; the row's middle is offset 0.
    t.labels.Label(0).iHeight = 75;
    // The row's bottom is at 74, and y 38 is 36 pixels above it, which is four divisions of 9.
    QVERIFY(t.labels.DragDsoOffset(0, 74, 38));
    QCOMPARE(t.labels.Label(0).iDsoOffset, 0);
}

void TestWaveformLabels::defaultProtocol_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("height");
    QTest::newRow("two channels") << "I2C" << true << 45 * 3;
    // The height is the default 45 times the channels plus one, so 135 for two. For six it is 315,
    // halved in integer division to 157.
    QTest::newRow("six channels: halved") << "SD 3.0(SD)" << true << 45 * 7 / 2;
    QTest::newRow("unknown decoder") << "NOPE" << false << 0;
}

void TestWaveformLabels::defaultProtocol()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(int, height);
    Table t;
    FakeDecoderCatalog catalog;
    catalog.entries = {{"I2C", "I2C", 2}, {"SD 3.0(SD)", "SD30", 6}};
    t.labels.SetCatalog(&catalog);
    QSignalSpy update(&t.labels, &WaveformLabels::decodeLabelUpdate);
    QCOMPARE(t.labels.AddDefaultProtocol(name), ok);
    // The signal is sent for an unknown decoder too, although no label is added, so a listener
    // cannot take it as proof of a new label.
    QVERIFY(update.count() >= 1);
    if (!ok) {
        QCOMPARE(t.labels.Count(), 0);
        return;
    }
    const CHINFO &l = t.labels.Label(0);
    QCOMPARE(l.iLabelType, LABEL_DECODE);
    // The label name stops at the first bracket, so SD 3.0(SD) gives BUS_SD 3.0, while the decode
    // name keeps the bracket and is cut at 15 characters.
    QCOMPARE(Name(t.labels, 0), QStringLiteral("BUS_") + name.section('(', 0, 0));
    QCOMPARE(WaveformLabels::DecodeNameOf(l), name.left(15));
    QCOMPARE(l.iDecodeIdx, catalog.FindPluginIndex(name));
    QCOMPARE(l.iHeight, height);
    QCOMPARE(l.iColorIdx, 10);
    QVERIFY(l.u32Flags & WaveformLabels::FlagExpanded);
}

void TestWaveformLabels::labelsOfACaptureWithSeveralDecoders()
{
    Table t;
    FakeDecoderCatalog catalog;
    catalog.entries = {{"I2C", "I2C", 2}};
    t.labels.SetCatalog(&catalog);
    // Flags: port bit on, pod B mapping on; channels 33, 127, 128, 200, 0
    // with names for the used channels only (0..127).
    QByteArray blob;
    // The layout is the flags, the channel count, one byte per channel, then the names, each after
    // its own length byte. Channels above 127 do not fit a signed char, so the table gets the blob
    // as quint8.
    blob.append(char(0x03)).append(char(5));
    for (int c : {33, 127, 128, 200, 0})
        blob.append(char(c));
    // Three names stand for five channels. A reader that used up a name for 128 or 200 would give
    // SDA to the wrong channel and run past the end of the blob.
    for (const char *name : {"SCL", "HI", "SDA"})
        blob.append(char(qstrlen(name))).append(name);
    DecodeDataSetting setting{};
    setting.i16ChannelCount = 2;
    setting.i16Channel[0] = 33;
    setting.i16Channel[1] = 12;
    const char *decodeNames[] = {"I2C"};
    const char *displayNames[] = {"I2C bus"};
    QVERIFY(t.labels.AddLabelsFromCaptureEx(reinterpret_cast<const quint8 *>(blob.constData()), 1, &setting,
                                            decodeNames, displayNames));
    // One decode label comes first, followed by a label for each of the three usable channels.
    QCOMPARE(t.labels.Count(), 4);
    QCOMPARE(Name(t.labels, 0), QStringLiteral("I2C bus"));
    QCOMPARE(t.labels.Label(0).iLabelType, LABEL_DECODE);
    QCOMPARE(t.labels.Label(0).iHeight, 90);
    QCOMPARE(t.labels.Label(0).iDecodeIdx, 0);
    QCOMPARE(t.labels.Label(0).u32Flags, WaveformLabels::FlagExpanded | WaveformLabels::FlagPortOrGray);
    QCOMPARE(Name(t.labels, 1), QStringLiteral("SCL"));
    QCOMPARE(ChannelsOf(t.labels.Label(1)), QVector<qint32>{1}); // 33 on pod B
    QCOMPARE(Name(t.labels, 2), QStringLiteral("HI"));
    // 127 counts from pod B like 33 does: 127 - 32 = 95.
    QCOMPARE(ChannelsOf(t.labels.Label(2)), QVector<qint32>{95});
    // 128 is no channel: neither it nor 200 take a label or a name.
    QCOMPARE(Name(t.labels, 3), QStringLiteral("SDA"));
    QCOMPARE(ChannelsOf(t.labels.Label(3)), QVector<qint32>{0});
    QVERIFY(t.labels.PodBMapping());
    QCOMPARE(t.labels.ConvertedSettings().size(), 1);
    // The setting's channels are converted the same way as the labels: 33 becomes 1, while 12 is
    // below 32 and stays.
    QCOMPARE(t.labels.ConvertedSettings()[0].i16Channel[0], qint16(1));
    QCOMPARE(t.labels.ConvertedSettings()[0].i16Channel[1], qint16(12));
}

void TestWaveformLabels::labelsOfACaptureWithOneDecoder()
{
    Table t;
    FakeDecoderCatalog catalog;
    catalog.entries = {{"SPI", "SPI", 4}};
    t.labels.SetCatalog(&catalog);
    QByteArray blob;
    // The second byte is the channel count, followed by channels 3 and 4. The decoder's name comes
    // next, ahead of the channel names, and the setting is part of the blob here instead of a
    // separate argument.
    blob.append(char(1)).append(char(2)).append(char(3)).append(char(4));
    blob.append(char(3)).append("SPI");
    blob.append(char(3)).append("CLK").append(char(4)).append("MOSI");
    blob.append(char(1));
    // Each byte of the setting is 7, so a one-byte field reads 7 wherever it lies in the
    // structure.
    QByteArray setting(sizeof(DecodeDataSetting), '\x07');
    blob.append(setting);
    QVERIFY(t.labels.AddLabelsFromCapture(reinterpret_cast<const quint8 *>(blob.constData())));
    QCOMPARE(t.labels.Count(), 3);
    QCOMPARE(Name(t.labels, 0), QStringLiteral("Decode"));
    // The decode label holds both channels itself, and the channel labels after it carry the
    // decoder's name too, as the check on MOSI shows.
    QCOMPARE(ChannelsOf(t.labels.Label(0)), (QVector<qint32>{3, 4}));
    QCOMPARE(WaveformLabels::DecodeNameOf(t.labels.Label(0)), QStringLiteral("SPI"));
    QCOMPARE(Name(t.labels, 2), QStringLiteral("MOSI"));
    QCOMPARE(WaveformLabels::DecodeNameOf(t.labels.Label(2)), QStringLiteral("SPI"));
    QCOMPARE(t.labels.Label(2).u32Flags, WaveformLabels::FlagPortOrGray);
    QVERIFY(t.labels.HasConvertedSetting());
    QCOMPARE(t.labels.ConvertedSetting().fOptionValid, quint8(7));
}

LUMIDEX_TEST_GUILESS_MAIN(TestWaveformLabels)
#include "TestWaveformLabels.moc"
