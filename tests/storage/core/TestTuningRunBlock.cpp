// What a tuning run sends the instrument besides the stream: the channel
// masks, the channel list of the trigger block, the command record and the
// tap set's channel mapping.

#include "TestSuites.h"

#include "storage/core/KDN_TunningCaptureThread.h"
#include "storage/core/TuningRunBlock.h"

#include <QtTest>

// Calls the functions directly with hand-made settings and compares the resulting numbers, so no
// capture is started. Two of them move channels 4 lower but differ where a channel has no lower
// place: ChannelMasks drops it, MapTuningChannels leaves the number as it was.
class TestTuningRunBlock : public QObject
{
    Q_OBJECT

private slots:
    // Channels are mapped before they become mask bits; channels above 63
    // go to the high mask, above 127 nowhere (never a shift past 63).
    void channelMasks_data()
    {
        QTest::addColumn<QVector<int>>("channels");
        QTest::addColumn<quint64>("rate");
        QTest::addColumn<bool>("highRate");
        QTest::addColumn<quint64>("lo");
        QTest::addColumn<quint64>("hi");
        QTest::newRow("below 32 as they are") << QVector<int>{0, 5, 31} << quint64(1000000000) << false
                                              << ((1ull << 0) | (1ull << 5) | (1ull << 31)) << quint64(0);
        // 36 - 4 = 32 and 67 - 4 = 63, the last bit of the low mask. The ull suffix matters, as an
        // int has no bit 32 or 63 to shift into.
        QTest::newRow("32-35 fall away, 36 on 4 lower")
            << QVector<int>{32, 35, 36, 67} << quint64(1000000000) << false << ((1ull << 32) | (1ull << 63))
            << quint64(0);
        // 68 - 4 = 64 becomes bit 0 of the high mask, and 131 - 4 = 127 its bit 63.
        QTest::newRow("68-131 to the high mask") << QVector<int>{68, 131} << quint64(1000000000) << false
                                                 << quint64(0) << ((1ull << 0) | (1ull << 63));
        // 132 - 4 = 128 is the first number past both masks.
        QTest::newRow("beyond 131 nowhere")
            << QVector<int>{132, 200, 254} << quint64(1000000000) << false << quint64(0) << quint64(0);
        // 4 becomes bit 0 and 45 becomes bit 41; 255 would be 251 and lands in neither mask.
        QTest::newRow("high rate: 0-3 fall away, the rest 4 lower")
            << QVector<int>{3, 4, 45, 255} << quint64(2400000000) << true << ((1ull << 0) | (1ull << 41))
            << quint64(0);
        // Channel 3 makes the difference: it is kept here and dropped at 2.4 GHz, while 45 becomes
        // 41 either way.
        QTest::newRow("high-rate flag below 2 GHz maps as usual")
            << QVector<int>{3, 45} << quint64(1000000000) << true << ((1ull << 3) | (1ull << 41))
            << quint64(0);
    }
    void channelMasks()
    {
        QFETCH(QVector<int>, channels);
        QFETCH(quint64, rate);
        QFETCH(bool, highRate);
        QVector<quint8> bytes;
        for (int c : channels)
            bytes << quint8(c);
        // Both start at 1, so a mask the function fails to clear shows in the rows that expect 0.
        quint64 lo = 1, hi = 1;
        KDN_TunningCaptureThread::ChannelMasks(bytes.constData(), bytes.size(), rate, highRate, &lo, &hi);
        QTEST(lo, "lo");
        QTEST(hi, "hi");
    }

    // At 2 GHz with the high-rate flag the list is 32 lower; a channel with
    // no such channel (below 32) is none, not a wrapped 224-255.
    void channelList()
    {
        // The first two lists rely on this setting having the high-rate state already; clearing
        // highRate further down brings the plain numbers back.
        TuningSetting s = StandAloneTuningSetting();
        const auto list = TuningRunBlock::ChannelList(s, false);
        QCOMPARE(int(list[0]), 45 - 32);  // CLK
        QCOMPARE(int(list[1]), 44 - 32);  // CMD
        QCOMPARE(int(list[2]), 34 - 32);  // WrD0
        // 15 - 32 = -17 would wrap to 239 in a byte and look like a channel, so the entry is 255,
        // which means none.
        QCOMPARE(int(list[10]), 255);     // DS 15 has no lower channel
        QCOMPARE(int(list[11]), 52 - 32); // RESP
        QCOMPARE(int(list[12]), 42 - 32); // RdD0
        QCOMPARE(int(list[20]), 255);     // no extra channel
        const auto one = TuningRunBlock::ChannelList(s, true);
        // 0 - 32 would wrap to 224.
        QCOMPARE(int(one[3]), 255); // WrD1 0 on one line, then no channel below 32
        // Without the flag nothing is subtracted, so the 0 of the one-line form stays 0 and does
        // not become 255.
        s.highRate = 0;
        const auto plain = TuningRunBlock::ChannelList(s, true);
        QCOMPARE(int(plain[10]), 15);
        QCOMPARE(int(plain[3]), 0);
        QCOMPARE(int(plain[13]), 0);
    }

    void commandRecord_data()
    {
        QTest::addColumn<quint32>("length");
        QTest::addColumn<quint32>("ddr");
        QTest::addColumn<int>("byte12");
        // The length goes in as a multiple of 128 from bit 3 up: 512 / 128 = 4, and 4 << 3 = 0x20.
        // DDR adds bit 7, which makes 0xA0 in the next row.
        QTest::newRow("512 SDR") << 512u << 0u << 0x20;
        QTest::newRow("512 DDR") << 512u << 1u << 0xA0;
        // 1920 / 128 = 15 fills bits 3-6 completely: 15 << 3 = 0x78.
        QTest::newRow("1920 keeps within four bits") << 1920u << 0u << 0x78;
        // 2048 / 128 = 16 needs a fifth bit, which would be 0x80 and turn an SDR record into a DDR
        // one. It is masked off, which leaves 0.
        QTest::newRow("2048 does not reach the DDR bit") << 2048u << 0u << 0x00;
    }
    void commandRecord()
    {
        QFETCH(quint32, length);
        QFETCH(quint32, ddr);
        TuningSetting s = StandAloneTuningSetting();
        s.blockLength = length;
        s.ddr = ddr;
        s.todlyPeriods = 1;
        s.todlyEighths = 2;
        const TuningRunBlock::Records r = TuningRunBlock::BuildRecords(s, 2, false);
        // The cast gives the byte the type of its column, which QTEST needs for the comparison.
        QTEST(int(r.command[12]), "byte12");
        QCOMPARE(int(r.command[2]), 0x21);
        QCOMPARE(int(r.command[29]), 0x21);
        QCOMPARE(int(r.command[13]), 24);
        QCOMPARE(int(r.command[14]), 25);
        QCOMPARE(int(r.command[17]), 0x10);
        QCOMPARE(int(r.command[11]), 0xA0);
        QCOMPARE(int(r.response[1]), 1);
        QCOMPARE(int(r.response[2]), 0x40);
        QCOMPARE(int(r.response[19]), 0xC0);
    }

    void mapTuningChannels_data()
    {
        QTest::addColumn<quint32>("channel");
        QTest::addColumn<quint64>("rate");
        QTest::addColumn<bool>("highRate");
        QTest::addColumn<quint32>("mapped");
        QTest::newRow("high rate 4") << 4u << quint64(2400000000) << true << 0u;
        QTest::newRow("high rate 3 stays") << 3u << quint64(2400000000) << true << 3u;
        QTest::newRow("36 mapped") << 36u << quint64(1000000000) << false << 32u;
        QTest::newRow("35 stays") << 35u << quint64(1000000000) << false << 35u;
        // 255 means no channel; moved 4 lower it would be 251 and no longer read as none.
        QTest::newRow("255 stays") << 255u << quint64(2400000000) << true << 255u;
        // The flag has to be set aside before the channel is compared and lowered, then put back:
        // 40 becomes 36 and kSweep stays.
        QTest::newRow("bit 16 kept") << (TuningTapSet::kSweep | 40u) << quint64(1000000000) << false
                                     << (TuningTapSet::kSweep | 36u);
    }
    void mapTuningChannels()
    {
        QFETCH(quint32, channel);
        QFETCH(quint64, rate);
        QFETCH(bool, highRate);
        TuningTapSet taps{};
        // The tap goes along to show that mapping the channel does not touch it.
        taps.line[TuningTapSet::RdD(3)] = {channel, 17};
        const TuningTapSet out = MapTuningChannels(taps, rate, true, highRate);
        QTEST(out.line[TuningTapSet::RdD(3)].channel, "mapped");
        QCOMPARE(out.line[TuningTapSet::RdD(3)].tap, 17u);
    }
};

LUMIDEX_TEST_MAIN(TestTuningRunBlock)
#include "TestTuningRunBlock.moc"
