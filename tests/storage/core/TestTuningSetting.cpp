#include "TestSuites.h"

#include "storage/core/TuningSetting.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>

// The default taps as the 180-byte image the instrument and the parameter
// blocks take: mode word at 0, then per line a channel word and a tap.
class TestTuningSetting : public QObject
{
    Q_OBJECT

    static QByteArray Image(const TuningTapSet &taps)
    {
        return QByteArray(reinterpret_cast<const char *>(&taps), int(sizeof taps));
    }
    static quint32 Word(const QByteArray &image, int offset)
    {
        return qFromLittleEndian<quint32>(image.constData() + offset);
    }

private slots:
    void defaultTaps_data()
    {
        QTest::addColumn<quint32>("busType");
        QTest::addColumn<quint32>("variant");
        // The 22 taps in line order: CLK, CLK, DS, DS, CMD, RESP, then
        // WrD0, RdD0, WrD1, RdD1 ... WrD7, RdD7.
        QTest::addColumn<QVector<quint32>>("taps");
        QTest::newRow("SD, variant 3")
            << quint32(TuningSetting::BusSd) << quint32(3)
            << QVector<quint32>{0, 0, 0, 0, 0, 15, 15, 11, 15, 11, 15, 13, 15, 14, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("SD, variant 1")
            << quint32(TuningSetting::BusSd) << quint32(1)
            << QVector<quint32>{0, 0, 0, 0, 0, 20, 14, 23, 14, 25, 14, 26, 14, 25, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("eMMC, whatever the variant")
            << quint32(TuningSetting::BusEmmc) << quint32(3)
            << QVector<quint32>{16, 16, 31, 31, 16, 15, 19, 19, 20, 19, 19,
                                19, 18, 19, 19, 19, 19, 19, 19, 19, 19, 19};
        // Only bus type 0 is SD; the tuning dialog shows any other as eMMC.
        QTest::newRow("eMMC, any bus type but 0")
            << quint32(2) << quint32(3)
            << QVector<quint32>{16, 16, 31, 31, 16, 15, 19, 19, 20, 19, 19,
                                19, 18, 19, 19, 19, 19, 19, 19, 19, 19, 19};
    }
    void defaultTaps()
    {
        QFETCH(quint32, busType);
        QFETCH(quint32, variant);
        QFETCH(QVector<quint32>, taps);
        const QByteArray image = Image(DefaultTuningTaps(busType, variant));
        QCOMPARE(image.size(), 180);
        QCOMPARE(Word(image, 0), quint32(0));
        QVector<quint32> got, channels;
        for (int line = 0; line < TuningTapSet::kLines; ++line) {
            channels << Word(image, 4 + 8 * line);
            got << Word(image, 8 + 8 * line);
        }
        QCOMPARE(got, taps);
        QCOMPARE(channels, QVector<quint32>(TuningTapSet::kLines, 0));
    }

    // The tap set sits at offset 56 of the 248-byte setting, the variant
    // and speed limit behind it: the fields a page file keeps.
    void settingHoldsTheTapsAtTheirOffsets()
    {
        TuningSetting setting;
        std::memset(&setting, 0, sizeof setting);
        setting.sampleRate = 2400000000ULL;
        setting.taps = DefaultTuningTaps(TuningSetting::BusSd, 3);
        setting.taps.line[TuningTapSet::Cmd].channel = 51 | TuningTapSet::kSweep;
        setting.probeVariant = 3;
        setting.speedLimit = 1;
        const QByteArray image(reinterpret_cast<const char *>(&setting), int(sizeof setting));
        QCOMPARE(image.size(), 248);
        QCOMPARE(qFromLittleEndian<quint64>(image.constData() + 32), 2400000000ULL);
        QCOMPARE(Word(image, 56 + 4 + 8 * TuningTapSet::Cmd), quint32(0x10033));
        QCOMPARE(Word(image, 56 + 8 + 8 * TuningTapSet::Resp), quint32(15));
        QCOMPARE(Word(image, 236), quint32(3));
        QCOMPARE(int(image.at(240)), 1);
    }
};

LUMIDEX_TEST_APPLESS_MAIN(TestTuningSetting)
#include "TestTuningSetting.moc"
