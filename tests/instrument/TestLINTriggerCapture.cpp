// Captures with a LIN trigger at the stand-in: the program's block of a
// LIN record, sent as the controller sends it, triggers where the frames'
// field ends (told by the traffic's own layout of its tokens) and the
// documented rules put it; a block the instrument cannot judge runs
// untriggered with the reason told.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "instrument/TrafficDescription.h"
#include "instrument/TrafficGenerator.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/lin/core/LINTriggerLayout.h"
#include "trigger/protocol/lin/core/LINTriggerRecord.h"

#include <QtTest>

#include <cstring>
#include <functional>

using namespace ClauseArea;
using namespace LINTriggerLayout;

namespace {

constexpr quint64 kRate = 100000000;
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;
constexpr int kLineChannel = 5;

struct Row
{
    QString frames;
    QString checksum = "enhanced";
    quint8 frameChoices = 0;
    quint8 errors = 0; // choices, version and model (record 333)
    bool withEvent = false;
    LINTrigEvent event;
    quint32 bitRate = 20000; // the line's and the block's
    // How far the trigger may lie from the field end: the rounding of the
    // bit time, half a sample a bit, over the bits the instrument counts
    // from a start bit.
    quint64 slack = 0;
    qint32 channel = kLineChannel;
    // The block changed after it was built (a misfit).
    std::function<void(QByteArray &)> damage;
    // Where it triggers: a field end of a frame the stand-in tells
    // ("data2": the second data byte's); frame -1: nowhere.
    int frame = -1;
    QString field;
    QString cause;
};

// The record the dialog would store: the row's choices, and with an event
// a program of state 0 firing on event 0.
QByteArray Block(const Row &row)
{
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    LINTrigOptions options;
    options.frames = row.frameChoices;
    options.errors = row.errors;
    options.bitRate = row.bitRate;
    LINTriggerRecord::WriteOptions(record, options);
    WriteU32(Bytes(record) + kChannel, quint32(row.channel));
    if (row.withEvent) {
        LINTriggerRecord::WriteEvent(record, 0, row.event);
        quint8 *area = Bytes(record) + kArea;
        ClauseCaptureRun::FireOnEventZero(area);
    }
    QByteArray block = LINTriggerRecord::BuildBlock(record, false);
    if (row.damage)
        row.damage(block);
    return block;
}

QString Traffic(const Row &row)
{
    // A block without a bit rate judges a line of the usual one.
    const quint32 lineRate = row.bitRate ? row.bitRate : 20000;
    return QStringLiteral(
               "seed 56\nlin BODY channel=%1 rate=%2 start=300000 gap=0-6 checksum=%3 frames=\"%4\"\n")
        .arg(kLineChannel)
        .arg(lineRate)
        .arg(row.checksum, row.frames);
}

// Identifier 17h with data bytes 41h 42h, the parity bits don't care.
LINTrigEvent Id17With4142(int length)
{
    LINTrigEvent e;
    e.id = 0x17;
    e.idMask = 0x3F;
    e.data[0] = 0x41;
    e.data[1] = 0x42;
    e.dataMask[0] = e.dataMask[1] = 0xFF;
    e.length = length;
    return e;
}

} // namespace

Q_DECLARE_METATYPE(Row)

class TestLINTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheFramesSay_data();
    void triggersWhereTheFramesSay();
    void controlTellsTheFieldEnds();

private:
    StandInControl m_standIn;
};

void TestLINTriggerCapture::init()
{
    QVERIFY(ClauseCaptureRun::Restart(m_standIn));
}

void TestLINTriggerCapture::triggersWhereTheFramesSay_data()
{
    QTest::addColumn<Row>("row");
    Row r;
    r.frames = "10 01 02; 23 BADSYNC; 11 03";
    r.errors = kSyncError;
    r.frame = 1;
    r.field = "sync";
    r.cause = "sync error at";
    QTest::newRow("sync error") << r;

    // LIN 2.2 compares the event's two data bytes as they come; the first
    // frame's identifier and the second's data do not match.
    r = Row();
    r.frames = "17 41 43; 21 41 42; 17 41 42 07";
    r.errors = kVersion22;
    r.withEvent = true;
    r.event = Id17With4142(2);
    r.frame = 2;
    r.field = "data2";
    r.cause = "state 0 at";
    QTest::newRow("identifier 17h with data, LIN 2.2") << r;

    // LIN 1.3: the last byte with a care bit, length disregarded.
    r.errors = 0;
    r.event = Id17With4142(8);
    QTest::newRow("identifier 17h with data, LIN 1.3") << r;

    // The frames carry the enhanced sum; under LIN 2.2 the checksum is the
    // last byte before ten idle bit times.
    // 6,666.67 samples a bit counted as 6,667: the identifier's start bit
    // falls before the sync byte's stop bit has ended by the count.
    r.errors = kVersion22;
    r.event = Id17With4142(2);
    r.bitRate = 15000;
    r.slack = 5;
    QTest::newRow("identifier 17h with data, a bit time rounded up") << r;

    r = Row();
    r.frames = "10 01 02; 11 03 04 BADSUM; 12 05";
    r.errors = kChecksumError | kEnhanced | kVersion22;
    r.frame = 1;
    r.field = "end";
    r.cause = "checksum error at";
    QTest::newRow("enhanced checksum error") << r;

    // The classic model read as enhanced: every frame's sum is wrong, the
    // first one's known by its identifier's count under LIN 1.3.
    r.frames = "10 01 02; 11 03 04";
    r.checksum = "classic";
    r.errors = kChecksumError | kEnhanced;
    r.frame = 0;
    r.field = "checksum";
    QTest::newRow("classic sums under the enhanced model, LIN 1.3") << r;

    // The dialog's default program: event 0 of don't cares holds at every
    // identifier; the sync error chosen beside it never comes.
    r = Row();
    r.frames = "10 01 02; 11 03";
    r.errors = kSyncError;
    r.withEvent = true;
    r.frame = 0;
    r.field = "pid";
    r.cause = "state 0 at";
    QTest::newRow("an event of don't cares") << r;

    r = Row();
    r.frames = "10 01; WAKE; 11 02";
    r.frameChoices = kWakeUpFrame;
    r.frame = 1;
    r.field = "wake";
    r.cause = "wake-up frame at";
    QTest::newRow("wake-up frame") << r;

    r = Row();
    r.frames = "10 01 02";
    r.frameChoices = kStartOfFrame;
    r.frame = 0;
    r.field = "break";
    r.cause = "start of frame at";
    QTest::newRow("start of frame") << r;

    r = Row();
    r.frames = "10 01 02";
    r.frameChoices = kStartOfFrame;
    r.bitRate = 0;
    r.cause = "untriggered: the LIN trigger block has a zero bit time";
    QTest::newRow("an unsaved record's block") << r;

    r.bitRate = 20000;
    r.channel = 200;
    r.cause = "untriggered: the LIN trigger block names no channel (byte 8 is 255)";
    QTest::newRow("no channel") << r;

    r.channel = kLineChannel;
    r.damage = [](QByteArray &block) { block[kBlockProtocol] = char(block[kBlockProtocol] | 0x80); };
    r.cause = "untriggered: the LIN trigger block sets bits LIN does not use in bytes 137-138";
    QTest::newRow("an unused choice bit") << r;

    r.damage = [](QByteArray &block) { block.chop(1); };
    r.cause = "untriggered: the clause trigger block has 296 bytes, its matcher 297";
    QTest::newRow("another size") << r;
}

void TestLINTriggerCapture::triggersWhereTheFramesSay()
{
    QFETCH(Row, row);
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::TriggerOf(m_standIn, Traffic(row), Block(row), 1680, &sample, &cause));
    QVERIFY2(cause.startsWith(row.cause), qPrintable(cause));
    if (row.frame < 0) {
        QCOMPARE(sample, kArmed);
        QVERIFY2(row.cause.endsWith(m_standIn.lastError()), qPrintable(m_standIn.lastError()));
        return;
    }
    const QString end =
        ClauseCaptureRun::FieldEnd(m_standIn.frameFields("BODY", kRate, row.frame), row.field);
    QVERIFY2(!end.isEmpty() && end != "0", qPrintable(row.field));
    const qint64 off = qint64(sample) - qint64(end.toULongLong());
    QVERIFY2(qAbs(off) <= qint64(row.slack), qPrintable(QStringLiteral("%1 samples off").arg(off)));
}

void TestLINTriggerCapture::controlTellsTheFieldEnds()
{
    Row row;
    row.frames = "17 41 42; WAKE; 23 HEADER";
    const QString traffic = Traffic(row);
    QVERIFY(m_standIn.setTraffic(traffic));
    TrafficDescription description;
    std::string error;
    QVERIFY(TrafficDescription::Parse(traffic.toStdString(), &description, &error));
    TrafficGenerator generator;
    QVERIFY(generator.Setup(description, kRate, &error));
    const std::vector<PaLINFrameBits> &sent = *generator.LinFrames("BODY");
    const QMap<QString, QString> first = m_standIn.frameFields("BODY", kRate, 0);
    // 5,000 samples a bit: the break's 13 bits from the start, the sync
    // byte's start bit and eight bits after its delimiter.
    QCOMPARE(first.value("start").toULongLong(), 300000ull);
    QCOMPARE(first.value("break").toULongLong(), 300000ull + 13 * 5000);
    QCOMPARE(first.value("sync").toULongLong(), 300000ull + 23 * 5000);
    QCOMPARE(first.value("pid").toULongLong(), sent[0].pid);
    QCOMPARE(first.value("data"),
             QStringLiteral("%1,%2").arg(sent[0].dataBytes[0]).arg(sent[0].dataBytes[1]));
    QCOMPARE(first.value("checksum").toULongLong(), sent[0].checksum);
    QCOMPARE(first.value("stop").toULongLong(), sent[0].checksum + 5000);
    QCOMPARE(first.value("end").toULongLong(), sent[0].stop + 10 * 5000);
    QCOMPARE(first.value("wake"), QString("0"));
    const QMap<QString, QString> wake = m_standIn.frameFields("BODY", kRate, 1);
    QCOMPARE(wake.value("wake").toULongLong(), wake.value("start").toULongLong() + 8 * 5000);
    QCOMPARE(wake.value("break"), QString("0"));
    const QMap<QString, QString> header = m_standIn.frameFields("BODY", kRate, 2);
    QCOMPARE(header.value("data"), QString());
    QCOMPARE(header.value("checksum"), QString("0"));
    QCOMPARE(header.value("stop").toULongLong(), sent[2].pid + 5000);
    QVERIFY(m_standIn.frameFields("BODY", kRate, 3).isEmpty());
    QVERIFY(m_standIn.frameFields("OTHER", kRate, 0).isEmpty());
    QVERIFY(m_standIn.canFrameFields("BODY", kRate, 0).isEmpty());
}

LUMIDEX_TEST_MAIN(TestLINTriggerCapture)
#include "TestLINTriggerCapture.moc"
