// Captures with an I2S trigger at the stand-in: the program's block of an
// I2S record, sent as the controller sends it, triggers where the words'
// places (told by the traffic's own layout of its tokens) and the
// documented rules put it; a block the instrument cannot judge runs
// untriggered with the reason told. The i2s traffic line itself: its wire
// against the words it tells, and the lines it refuses.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "instrument/TrafficDescription.h"
#include "instrument/TrafficGenerator.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/i2s/core/I2STriggerRecord.h"

#include <QtTest>

#include <cstring>
#include <functional>

using namespace I2STriggerLayout;

namespace {

constexpr quint64 kRate = 100000000;
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;
// SCK at 2.5 MHz: 40 samples a bit, high for 20.
constexpr int kSamplesPerBit = 40;

QString Traffic(const QString &frames, int sdChannel = 5)
{
    return QStringLiteral("seed 55\ni2s AUD sck=3 ws=4 sd=%1 rate=2500000 bits=16 start=300000 gap=2-9 "
                          "frames=\"%2\"\n")
        .arg(sdChannel)
        .arg(frames);
}

QByteArray Block(const std::function<void(I2STrigSettings &)> &edit, bool fromSetupOnly = false)
{
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    if (fromSetupOnly) {
        I2STriggerRecord::FillFromSetup(record, {3, 4, 5});
        return I2STriggerRecord::BuildBlock(record);
    }
    I2STrigSettings s = I2STrigSettings::Defaults();
    s.channels[0] = 3;
    s.channels[1] = 4;
    s.channels[2] = 5;
    s.bits = 16;
    edit(s);
    I2STriggerRecord::Store(record, s);
    return I2STriggerRecord::BuildBlock(record);
}

struct CaptureRow
{
    QString frames;
    std::function<void(I2STrigSettings &)> edit;
    bool fromSetupOnly = false;
    // Where it triggers: the end of word `word`, or `afterRise` samples
    // after that word's first rise; -1: at the armed sample.
    int word = -1;
    int afterRise = 0;
    QString cause;
};

} // namespace

Q_DECLARE_METATYPE(CaptureRow)

class TestI2STriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheWordsSay_data();
    void triggersWhereTheWordsSay();
    void blocksItCannotJudge_data();
    void blocksItCannotJudge();
    void wireCarriesTheToldWords();
    void badLinesAreRefused_data();
    void badLinesAreRefused();

private:
    StandInControl m_standIn;
};

void TestI2STriggerCapture::init()
{
    QVERIFY(ClauseCaptureRun::Restart(m_standIn));
}

void TestI2STriggerCapture::triggersWhereTheWordsSay_data()
{
    QTest::addColumn<CaptureRow>("row");
    CaptureRow inRange;
    // Left words 0100, 3000, 1800: the third is the first inside; the
    // right word 1500 is inside too but not chosen.
    inRange.frames = "0100 0200; 3000 1500 1800 0300";
    inRange.edit = [](I2STrigSettings &s) {
        s.compare = InRange;
        s.channelSelect = Left;
        s.levelA = "2000h";
        s.levelB = "1000h";
    };
    inRange.word = 4;
    inRange.cause = "data condition at";
    QTest::newRow("In Range on the left words") << inRange;

    CaptureRow mute;
    // 60 dB of 16 bits: within ±32. Frames 2-4 are quiet (±32 included),
    // frame 5 is not, frames 6-9 are: the fourth of those ends it.
    mute.frames = "4000 C000 4000 C000; 0010 FFF0 0005 0000 0020 FFE0 0100 0000; "
                  "0001 0002 0003 0004 0005 0006 0007 0008";
    mute.edit = [](I2STrigSettings &s) {
        s.method = Mute;
        s.unit = Decibel;
        s.levelA = "60";
        s.duration = "4";
    };
    mute.word = 19;
    mute.cause = "data condition at";
    QTest::newRow("Mute over 4 frames") << mute;

    CaptureRow step;
    // 100 mV of 2000 is 1638: the right words step by 1280, then 1792.
    step.frames = "1000 0000 2000 0500 3000 0C00";
    step.edit = [](I2STrigSettings &s) {
        s.method = RisingEdge;
        s.unit = Voltage;
        s.levelA = "100";
        s.channelSelect = Right;
    };
    step.word = 5;
    step.cause = "rising step at";
    QTest::newRow("rising step on the right words") << step;

    CaptureRow timing;
    // Master: the period is 360-440 ns. The fourth word's clock runs at
    // 340 ns (low and high 170 ns, within their limits): its second bit's
    // rise ends a short period.
    timing.frames = "1234 5678 1111 period=34 high=17 2222 3333";
    timing.edit = [](I2STrigSettings &s) { s.method = TimingViolation; };
    timing.word = 3;
    timing.afterRise = 34;
    timing.cause = "SCK period below its minimum at";
    QTest::newRow("a timing violation") << timing;

    CaptureRow clean = timing;
    clean.frames = "1234 5678 1111 2222 3333";
    clean.edit = [](I2STrigSettings &s) {
        s.method = TimingViolation;
        s.preset = Custom;
        for (QString &t : s.timing)
            t = "0";
        s.timing[HighDutyMin] = "205";
    };
    clean.word = 0;
    clean.afterRise = 20;
    clean.cause = "SCK high time at";
    QTest::newRow("a custom high time limit") << clean;

    CaptureRow atOnce;
    atOnce.frames = "1234 5678";
    atOnce.fromSetupOnly = true;
    atOnce.cause = "nothing armed at";
    QTest::newRow("nothing armed: at once") << atOnce;
}

void TestI2STriggerCapture::triggersWhereTheWordsSay()
{
    QFETCH(CaptureRow, row);
    QVERIFY(m_standIn.setTraffic(Traffic(row.frames)));
    const int slot = ClauseCaptureRun::Arm(Block(row.edit, row.fromSetupOnly), 1670, 0, 0);
    QVERIFY(slot >= 0);
    QVERIFY(ClauseCaptureRun::RunToEnd(slot) >= 0);
    quint64 sample = 0;
    QString cause;
    QVERIFY(m_standIn.triggerInfo(slot, &sample, &cause));
    QVERIFY2(cause.startsWith(row.cause), qPrintable(cause));
    if (row.word < 0) {
        QCOMPARE(sample, kArmed);
        return;
    }
    const QMap<QString, QString> word = m_standIn.frameFields("AUD", kRate, row.word);
    QVERIFY(!word.isEmpty());
    const quint64 expected = row.afterRise ? word.value("rise").toULongLong() + quint64(row.afterRise)
                                           : word.value("end").toULongLong();
    QCOMPARE(sample, expected);
}

void TestI2STriggerCapture::blocksItCannotJudge_data()
{
    QTest::addColumn<int>("sdWord");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("why");
    QTest::newRow("no SD channel") << 200 << 78 << "names no SD channel";
    QTest::newRow("SD beyond channel 63") << 100 << 78 << "SD channel 100 is beyond 63";
    QTest::newRow("a 79-byte block") << 5 << 79 << "79 bytes, not 78";
}

void TestI2STriggerCapture::blocksItCannotJudge()
{
    QFETCH(int, sdWord);
    QFETCH(int, size);
    QFETCH(QString, why);
    QVERIFY(m_standIn.setTraffic(Traffic("1234 5678")));
    QByteArray block = Block([sdWord](I2STrigSettings &s) { s.channels[2] = sdWord; });
    block.resize(size);
    const int slot = ClauseCaptureRun::Arm(block, 1670, 0, 0);
    QVERIFY(slot >= 0);
    QVERIFY(ClauseCaptureRun::RunToEnd(slot) >= 0);
    quint64 sample = 0;
    QString cause;
    QVERIFY(m_standIn.triggerInfo(slot, &sample, &cause));
    QVERIFY2(cause.startsWith("untriggered: "), qPrintable(cause));
    QCOMPARE(sample, kArmed);
    QVERIFY2(m_standIn.lastError().contains(why), qPrintable(m_standIn.lastError()));
}

void TestI2STriggerCapture::wireCarriesTheToldWords()
{
    const QString traffic = Traffic("1234 R FEDC; period=30 high=10 00FF part=1 8001 nostart 0F0F");
    QVERIFY(m_standIn.setTraffic(traffic));
    TrafficDescription description;
    std::string error;
    QVERIFY2(TrafficDescription::Parse(traffic.toStdString(), &description, &error), error.c_str());
    TrafficGenerator generator;
    QVERIFY(generator.Setup(description, kRate, &error));
    const std::vector<PaI2SWordBits> &sent = *generator.I2sWords("AUD");
    QCOMPARE(int(sent.size()), 5);
    // Words alternate over the line: R keeps the second word right, so the
    // third is left again.
    const bool lefts[] = {true, false, true, false, true};
    const int bits[] = {16, 16, 16, 8, 16};
    const quint32 values[] = {0x1234, 0xFEDC, 0x00FF, 0x80, 0x0F0F};
    for (int w = 0; w < 5; ++w) {
        const PaI2SWordBits &word = sent[size_t(w)];
        QCOMPARE(word.left, lefts[w]);
        QCOMPARE(word.bits, bits[w]);
        QCOMPARE(word.value, values[w]);
        const QMap<QString, QString> told = m_standIn.frameFields("AUD", kRate, w);
        QCOMPARE(told.value("start").toULongLong(), word.start);
        QCOMPARE(told.value("end").toULongLong(), word.end);
        QCOMPARE(told.value("channel"), QString(lefts[w] ? "L" : "R"));
        // SD at each SCK rise of the word spells its bits; WS shows its
        // channel from its first bit to its last but one (a word without
        // its change keeps the level of the one before).
        const int period = w == 2 ? 30 : kSamplesPerBit;
        QCOMPARE(word.firstRise - word.start, quint64(20));
        QCOMPARE(word.end - word.start, quint64(period * bits[w]));
        for (int b = 0; b < bits[w]; ++b) {
            SampleRow row;
            generator.Render(word.firstRise + quint64(b * period), 1, &row);
            QVERIFY(row.Level(3));
            QCOMPARE(row.Level(5), ((values[w] >> (bits[w] - 1 - b)) & 1u) != 0);
            const bool wsLeft = w == 4 ? false : lefts[w];
            if (b < bits[w] - 1)
                QCOMPARE(!row.Level(4), wsLeft);
        }
    }
    QVERIFY(m_standIn.frameFields("AUD", kRate, 5).isEmpty());
    QVERIFY(m_standIn.frameFields("OTHER", kRate, 0).isEmpty());
}

void TestI2STriggerCapture::badLinesAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown token") << "i2s A sck=1 ws=2 sd=3 rate=1000 frames=\"12 Q9\""
                                   << "unknown I2S token \"Q9\"";
    QTest::newRow("a period of one sample") << "i2s A sck=1 ws=2 sd=3 rate=1000 frames=\"period=1 12\""
                                            << "SCK period must be 2";
    QTest::newRow("high outside the period")
        << "i2s A sck=1 ws=2 sd=3 rate=1000 frames=\"period=8 high=8 12\""
        << "high time inside it";
    QTest::newRow("a shape without its word") << "i2s A sck=1 ws=2 sd=3 rate=1000 frames=\"12 high=3\""
                                              << "ends before the word";
    QTest::newRow("an empty frame") << "i2s A sck=1 ws=2 sd=3 rate=1000 frames=\"12; ; 34\""
                                    << "without a word";
    QTest::newRow("no ws") << "i2s A sck=1 sd=3 rate=1000 frames=\"12\""
                           << "sck, ws and sd needed";
    QTest::newRow("33 bits") << "i2s A sck=1 ws=2 sd=3 rate=1000 bits=33 frames=\"12\""
                             << "";
    QTest::newRow("0 bits") << "i2s A sck=1 ws=2 sd=3 rate=1000 bits=0 frames=\"12\""
                            << "1 to 32";
    QTest::newRow("a shared channel") << "i2s A sck=1 ws=2 sd=2 rate=1000 frames=\"12\""
                                      << "used twice";
}

void TestI2STriggerCapture::badLinesAreRefused()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    std::string why;
    QVERIFY(!TrafficDescription::Parse(line.toStdString(), nullptr, &why));
    QVERIFY2(QString::fromStdString(why).startsWith("line 1: "), why.c_str());
    QVERIFY2(QString::fromStdString(why).contains(error), why.c_str());
}

LUMIDEX_TEST_MAIN(TestI2STriggerCapture)
#include "TestI2STriggerCapture.moc"
