// Captures with an SPI trigger at the stand-in: the block the SPI family
// builds, traffic of SPI frames bit for bit, and the trigger where a
// reference from the frames' tokens and the frames' boundaries alone puts
// it; blocks the stand-in cannot judge run untriggered with the reason.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/spi/core/SPITriggerEvent.h"
#include "trigger/protocol/spi/core/SPITriggerRecord.h"

#include <QtTest>

#include <cstring>

using namespace ClauseArea;

namespace {

constexpr quint64 kRate = 100000000;
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;
// A 1 MHz bus: half a bit is 50 samples.
constexpr quint64 kHalf = 50;

struct Frame
{
    QVector<quint32> mosi;
    QVector<quint32> miso;
};

// The frames of a list of "pa-spi" tokens ("F", "V/V", "VxN").
QVector<Frame> FramesOf(const QString &list)
{
    QVector<Frame> frames;
    for (const QString &token : list.split(QRegularExpression("[ ;]"), Qt::SkipEmptyParts)) {
        if (token == "F") {
            frames.append(Frame());
            continue;
        }
        const QString pair = token.section('x', 0, 0);
        const int times = token.contains('x') ? token.section('x', 1).toInt() : 1;
        for (int i = 0; i < times; ++i) {
            frames.back().mosi << pair.section('/', 0, 0).toUInt(nullptr, 16);
            frames.back().miso << pair.section('/', 1).toUInt(nullptr, 16);
        }
    }
    return frames;
}

// The reference: the first frame and word (0 first) where `pattern` (word 1
// first) ends on the chosen side, at word `offset` or (-1) anywhere.
bool FirstMatch(const QVector<Frame> &frames, bool miso, const QVector<quint32> &pattern, int offset,
                int *frame, int *word)
{
    for (int f = 0; f < frames.size(); ++f) {
        const QVector<quint32> &words = miso ? frames[f].miso : frames[f].mosi;
        for (int end = pattern.size() - 1; end < words.size(); ++end) {
            const int first = end - pattern.size() + 1;
            if (offset >= 0 && first != offset)
                continue;
            if (words.mid(first, pattern.size()) == pattern) {
                *frame = f;
                *word = end;
                return true;
            }
        }
    }
    return false;
}

// A record whose program fires on event 0 in its one state.
TrigRecord ProgramRecord()
{
    TrigRecord record;
    SPITriggerRecord::MakeRateDefaultRecord(record);
    record.Flags |= TrigRecord::kFilled;
    quint8 *area = Bytes(record) + kArea;
    ClauseCaptureRun::FireOnEventZero(area);
    SPITriggerRecord::SetChannel(record, SPITriggerRecord::Clock, 3);
    SPITriggerRecord::SetChannel(record, SPITriggerRecord::Mosi, 4);
    SPITriggerRecord::SetChannel(record, SPITriggerRecord::Miso, 5);
    SPITriggerRecord::SetChannel(record, SPITriggerRecord::ChipSelect, 6);
    return record;
}

struct Case
{
    QString line; // the spi line's options
    QString frames;
    int wordSize = 8;
    SPITriggerRecord::Options options;
    SPITriggerEvent event;
};

} // namespace

Q_DECLARE_METATYPE(Case)

class TestSPITriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheFramesSay_data();
    void triggersWhereTheFramesSay();
    void controlTellsTheFrameParts();
    void blocksItCannotJudge_data();
    void blocksItCannotJudge();

private:
    QString Traffic(const Case &c) const;

    StandInControl m_standIn;
};

void TestSPITriggerCapture::init()
{
    QVERIFY(ClauseCaptureRun::Restart(m_standIn));
}

QString TestSPITriggerCapture::Traffic(const Case &c) const
{
    return QStringLiteral("seed 610\nspi BUS sclk=3 mosi=4 miso=5 %1 rate=1000000 word=%2 start=300000 "
                          "gap=20-40 frames=\"%3\"\n")
        .arg(c.line)
        .arg(c.wordSize)
        .arg(c.frames);
}

void TestSPITriggerCapture::triggersWhereTheFramesSay_data()
{
    QTest::addColumn<Case>("row");
    {
        // Without chip select frames end after 10 us of a still clock (the
        // gaps are 20-40 bit times). ABC DEF at offset 3: the frame that
        // has them at offset 0 and the one that has them at 2 do not count.
        Case c;
        c.line = "mode=0";
        c.frames = "F ABC DEF 111 222; F 111 ABC DEF 333; F 000 111 222 ABC DEF 777";
        c.wordSize = 12;
        c.options.noChipSelect = true;
        c.options.guardTime = 10000;
        c.event.wordSize = 12;
        c.event.fixedOffset = true;
        c.event.offset = 3;
        c.event.words[0] = 0xABC;
        c.event.words[1] = 0xDEF;
        c.event.care[0] = c.event.care[1] = 0xFFF;
        QTest::newRow("12-bit words at offset 3 without CS") << c;
        // At any offset the first frame's pair already matches.
        c.event.fixedOffset = false;
        c.event.offset = 0;
        QTest::newRow("12-bit words at any offset without CS") << c;
    }
    {
        // On MISO: A5h on MOSI before it does not count; data latched on
        // the falling edge of mode 1, chip select active high.
        Case c;
        c.line = "cs=6 cs-high mode=1";
        c.frames = "F A5/00 00/FF; F 03/00 00/3C 00/A5 00/5A";
        c.options.fallingEdge = true;
        c.options.chipSelectHigh = true;
        c.event.direction = SPITriggerEvent::MisoDelayed;
        c.event.words[0] = 0xA5;
        c.event.words[1] = 0x50;
        c.event.care[0] = 0xFF;
        c.event.care[1] = 0xF0;
        QTest::newRow("on MISO") << c;
    }
    {
        // With chip select (mode 3: latched on the rising edge), AAh at
        // offset 2: the first frame's AAh is at offset 1.
        Case c;
        c.line = "cs=6 mode=3";
        c.frames = "F 55 AA; F 00 55 AA 55 AA";
        c.event.fixedOffset = true;
        c.event.offset = 2;
        c.event.words[0] = 0xAA;
        c.event.care[0] = 0xFF;
        QTest::newRow("MOSI with CS at offset 2") << c;
    }
}

void TestSPITriggerCapture::triggersWhereTheFramesSay()
{
    QFETCH(Case, row);
    TrigRecord record = ProgramRecord();
    Bytes(record)[SPITriggerRecord::kWordSize] = quint8(row.wordSize);
    row.options.wordSize = quint8(row.wordSize);
    row.options.Store(record);
    row.event.Store(record, 0);
    const QByteArray block = SPITriggerRecord::BuildDeviceBlock(record, false);
    QCOMPARE(block.size(), 424);

    QVector<quint32> pattern;
    for (int k = 0; k < row.event.WordCount(); ++k)
        pattern << row.event.words[k];
    const bool miso = row.event.direction == SPITriggerEvent::MisoDelayed;
    const QVector<Frame> frames = FramesOf(row.frames);
    int frame = -1;
    int word = -1;
    // (The masks of these rows cover whole words but MISO's second, whose
    // low nibble is tested by its traffic's own value.)
    QVector<quint32> compared = pattern;
    if (miso)
        compared[1] = 0x5A;
    QVERIFY(FirstMatch(frames, miso, compared, row.event.fixedOffset ? row.event.offset : -1, &frame, &word));

    QVERIFY2(m_standIn.setTraffic(Traffic(row)), qPrintable(m_standIn.lastError()));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, block, 1610, &sample, &cause));
    QVERIFY2(cause.startsWith("state 0 at"), qPrintable(cause));
    // From the frame's first sample: one half of select, two halves a bit;
    // the event holds the sample after the last bit's latching edge.
    const quint64 start = m_standIn.frameFields("BUS", kRate, frame).value("start").toULongLong();
    QVERIFY(start > 0);
    QCOMPARE(sample, start + quint64(2 * row.wordSize * (word + 1)) * kHalf + 1);
}

void TestSPITriggerCapture::controlTellsTheFrameParts()
{
    Case c;
    c.line = "cs=6 mode=0";
    c.frames = "F 41/00 42x2; F";
    QVERIFY(m_standIn.setTraffic(Traffic(c)));
    const QMap<QString, QString> first = m_standIn.frameFields("BUS", kRate, 0);
    QCOMPARE(first.value("start"), QString("300000"));
    // 8 bits a word, 100 samples a bit, the latching edge in mid-bit.
    QCOMPARE(first.value("words"), QString("300801,301601,302401"));
    QCOMPARE(first.value("end"), QString("302500"));
    const QMap<QString, QString> empty = m_standIn.frameFields("BUS", kRate, 1);
    QVERIFY(empty.value("start").toULongLong() > 302500);
    QCOMPARE(empty.value("words"), QString());
    QCOMPARE(empty.value("end").toULongLong(), empty.value("start").toULongLong() + 2 * kHalf);
    QVERIFY(m_standIn.frameFields("BUS", kRate, 2).isEmpty());
    QVERIFY(m_standIn.frameFields("OTHER", kRate, 0).isEmpty());
    QVERIFY(m_standIn.canFrameFields("BUS", kRate, 0).isEmpty());
}

void TestSPITriggerCapture::blocksItCannotJudge_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("reason");
    // A record no dialog saved (an empty slot of the record table): no
    // word size.
    TrigRecord zero;
    std::memset(&zero, 0, sizeof zero);
    QTest::newRow("an unsaved record's block")
        << SPITriggerRecord::BuildDeviceBlock(zero, false) << "the SPI trigger block has word size 0";
    TrigRecord record = ProgramRecord();
    SPITriggerEvent event;
    event.direction = SPITriggerEvent::MisoDelayed;
    event.words[0] = 0x12;
    event.care[0] = 0xFF;
    event.Store(record, 0);
    SPITriggerRecord::SetChannel(record, SPITriggerRecord::Miso, 34);
    QTest::newRow("MISO on the instrument's channel 34")
        << SPITriggerRecord::BuildDeviceBlock(record, false) << "MISO channel byte is 255";
    SPITriggerRecord::SetChannel(record, SPITriggerRecord::Miso, 5);
    SPITriggerRecord::Options options;
    options.noChipSelect = true;
    options.wordSize = 8;
    options.Store(record);
    QTest::newRow("no CS and no guard time")
        << SPITriggerRecord::BuildDeviceBlock(record, false) << "frame guard time under one sample";
    QTest::newRow("another size") << QByteArray(201, '\0') << "201 bytes, its matcher 424";
}

void TestSPITriggerCapture::blocksItCannotJudge()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, reason);
    Case c;
    c.line = "cs=6";
    c.frames = "F 12/12";
    QVERIFY(m_standIn.setTraffic(Traffic(c)));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, block, 1610, &sample, &cause));
    QCOMPARE(sample, kArmed);
    QVERIFY2(cause.startsWith("untriggered") && cause.contains(reason), qPrintable(cause));
    QVERIFY2(m_standIn.lastError().contains(reason), qPrintable(m_standIn.lastError()));
}

LUMIDEX_TEST_APPLESS_MAIN(TestSPITriggerCapture)
#include "TestSPITriggerCapture.moc"
