// Captures with a CAN trigger at the stand-in: the program's block of a
// CAN record, sent as the controller sends it, triggers where the frames'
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
#include "trigger/protocol/can/core/CANTriggerLayout.h"
#include "trigger/protocol/can/core/CANTriggerRecord.h"

#include <QtTest>

#include <cstring>

using namespace ClauseArea;

namespace {

constexpr quint64 kRate = 100000000;
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;
constexpr int kChannel = 3;

struct Row
{
    QString frames;
    quint8 conditions = 0;
    // Events 0 and 1 (mode, identifier, data byte 1 and 3 with full care).
    CANTrigEvent events[2];
    bool counterProgram = false;
    // Goes into the record only. Traffic fixes the bus at 500000, so another value here makes the
    // block disagree with the wire, and 0 gives it a zero bit time.
    quint32 bitRate = 500000;
    // Where it triggers: a field end of a frame the stand-in tells
    // ("data3": the third data byte's); frame -1: nowhere.
    int frame = -1;
    // A key of the map canFrameFields returns, except that "dataN" counts from 1 and picks the Nth
    // entry of the comma-separated "data" value.
    QString field;
    QString cause;
};

// Byte positions in `bytes` count from 0, so {2, 0x33} asks for 0x33 in the third data byte, which
// a row calls "data3". A listed byte is compared in full; one not listed stays as CANTrigEvent
// initialises it.
CANTrigEvent Event(int mode, quint32 id, quint32 idMask, std::vector<std::pair<int, quint8>> bytes = {})
{
    CANTrigEvent e;
    e.mode = quint8(mode);
    e.idValue = id;
    e.idMask = idMask;
    for (const auto &b : bytes) {
        e.data[b.first] = b.second;
        e.dataMask[b.first] = 0xFF;
    }
    return e;
}

// The record the dialog would store: the row's conditions and events, and
// a program of state 0 firing on event 0, or (counterProgram) state 0 on
// event 0 entering counter 1 (three passes), then state 1 firing on event 1.
QByteArray Block(const Row &row)
{
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    CANTrigOptions options;
    options.flags = row.conditions;
    options.bitRate = row.bitRate;
    CANTriggerRecord::WriteOptions(record, options);
    WriteU32(Bytes(record) + CANTriggerLayout::kChannel, kChannel);
    for (int i = 0; i < 2; ++i)
        CANTriggerRecord::WriteEvent(record, i, row.events[i]);
    if (row.counterProgram)
        ClauseCaptureRun::WriteCounterProgram(Bytes(record) + kArea);
    else if (row.conditions == 0)
        ClauseCaptureRun::FireOnEventZero(Bytes(record) + kArea);
    return CANTriggerRecord::BuildBlock(record, false);
}

// The fixed seed makes the gaps repeat, so the same text gives the same layout wherever it is
// parsed. At kRate a bit at 500000 takes 200 samples.
QString Traffic(const QString &frames)
{
    return QStringLiteral(
               "seed 55\ncan NODES channel=%1 line=L rate=500000 start=300000 gap=3-40 frames=\"%2\"\n")
        .arg(kChannel)
        .arg(frames);
}

} // namespace

class TestCANTriggerCapture : public QObject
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

// Qt Test calls this before each test function and each data row, so no row captures without a
// Restart before it.
void TestCANTriggerCapture::init()
{
    QVERIFY(ClauseCaptureRun::Restart(m_standIn));
}

void TestCANTriggerCapture::triggersWhereTheFramesSay_data()
{
    // The column carries just an index into the vector the test body fills, so the names here and
    // the rows there must stay in the same order.
    QTest::addColumn<int>("row");
    QTest::newRow("start of frame") << 0;
    QTest::newRow("29-bit identifier with data") << 1;
    QTest::newRow("error frame") << 2;
    QTest::newRow("two states with a counter over CAN events") << 3;
    QTest::newRow("an unsaved record's block") << 4;
}

void TestCANTriggerCapture::triggersWhereTheFramesSay()
{
    QFETCH(int, row);
    const quint32 ext = 0x1ABCDEF;
    // Object order puts the 11-bit base identifier in bits 0-10 and the 18-bit extension above it:
    // 0x1ABCDEF splits into base 0x06A and extension 0x3CDEF, which gives 0x1E6F786A.
    const quint32 objectId = (ext >> 18) | ((ext & 0x3FFFF) << 11);
    std::vector<Row> rows(5);
    rows[0].frames = "D:123 11 22; R:124 dlc=1";
    rows[0].conditions = CANTriggerLayout::kStartOfFrame;
    rows[0].frame = 0;
    rows[0].field = "start";
    rows[0].cause = "start of frame at";
    // Frame 0 fails on its third byte (0x34) and frame 1 has the same base identifier, 0x06A, but
    // no extension, so frame 2 is the first to match.
    rows[1].frames = "DX:1ABCDEF 11 22 34; D:06A 11 22 33; DX:1ABCDEF 11 22 33 44";
    rows[1].events[0] = Event(CANTriggerLayout::kId29Data, objectId, 0x1FFFFFFF, {{0, 0x11}, {2, 0x33}});
    rows[1].frame = 2;
    rows[1].field = "data3";
    rows[1].cause = "state 0 at";
    // The bad CRC of frame 1 comes before the error frame X, so the trigger belongs to frame 1 and
    // its cause names the CRC.
    rows[2].frames = "D:123 11; D:124 22 badcrc; X";
    rows[2].conditions = CANTriggerLayout::kErrorFrame;
    rows[2].frame = 1;
    rows[2].field = "error";
    rows[2].cause = "CRC error at";
    // Frames 0, 2 and 3 are the three passes of event 0. Frame 1 carries 0x55 before state 1 is
    // reached, so it must not fire; frame 4 is the first 0x55 after the third pass.
    rows[3].frames = "D:100 01; D:200 55; D:100 02; D:100 03; D:300 55; D:200 55";
    rows[3].events[0] = Event(CANTriggerLayout::kId11, 0x100, 0x7FF);
    rows[3].events[1] = Event(CANTriggerLayout::kDataOnly, 0, 0, {{0, 0x55}});
    rows[3].counterProgram = true;
    rows[3].frame = 4;
    rows[3].field = "data1";
    rows[3].cause = "state 1 at";
    // Never stored by a dialog: no bit rate, so no bit time.
    rows[4].frames = "D:123 11";
    rows[4].conditions = CANTriggerLayout::kStartOfFrame;
    rows[4].bitRate = 0;
    rows[4].cause = "untriggered: the CAN trigger block has a zero bit time";
    const Row &r = rows[size_t(row)];

    const QString traffic = Traffic(r.frames);
    QVERIFY(m_standIn.setTraffic(traffic));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, Block(r), 1640, &sample, &cause));
    QVERIFY2(cause.startsWith(r.cause), qPrintable(cause));
    if (r.frame < 0) {
        QCOMPARE(sample, kArmed);
        QVERIFY2(m_standIn.lastError().contains("zero bit time"), qPrintable(m_standIn.lastError()));
        return;
    }
    const QMap<QString, QString> fields = m_standIn.canFrameFields("NODES", kRate, r.frame);
    // For "data3", mid(4) is "3" and the list index is 2. An index past the list, or an unknown
    // key, gives an empty string.
    const QString end = r.field.startsWith("data")
                            ? fields.value("data").split(',').value(r.field.mid(4).toInt() - 1)
                            : fields.value(r.field);
    // toULongLong turns an empty string into 0, so a field the frame lacks is caught here instead
    // of being compared as sample 0.
    QVERIFY2(!end.isEmpty(), qPrintable(r.field));
    QCOMPARE(sample, end.toULongLong());
}

void TestCANTriggerCapture::controlTellsTheFieldEnds()
{
    const QString traffic = Traffic("DX:1ABCDEF 11 22; X");
    QVERIFY(m_standIn.setTraffic(traffic));
    TrafficDescription description;
    std::string error;
    QVERIFY(TrafficDescription::Parse(traffic.toStdString(), &description, &error));
    TrafficGenerator generator;
    QVERIFY(generator.Setup(description, kRate, &error));
    const PaCANFrameBits &data = generator.CanFrames("NODES")->at(0);
    const QMap<QString, QString> first = m_standIn.canFrameFields("NODES", kRate, 0);
    QCOMPARE(first.value("start").toULongLong(), data.start);
    QCOMPARE(first.value("extension").toULongLong(), data.extensionId);
    QCOMPARE(first.value("data"), QStringLiteral("%1,%2").arg(data.dataBytes[0]).arg(data.dataBytes[1]));
    QCOMPARE(first.value("eof").toULongLong(), data.eof);
    // A field that does not occur in the frame is told as 0: no error in a data frame, no end of
    // frame in an error frame.
    QCOMPARE(first.value("error"), QString("0"));
    const QMap<QString, QString> errorFrame = m_standIn.canFrameFields("NODES", kRate, 1);
    QCOMPARE(errorFrame.value("error").toULongLong(), generator.CanFrames("NODES")->at(1).error);
    QCOMPARE(errorFrame.value("eof"), QString("0"));
    QVERIFY(m_standIn.canFrameFields("NODES", kRate, 2).isEmpty());
    QVERIFY(m_standIn.canFrameFields("OTHER", kRate, 0).isEmpty());
}

LUMIDEX_TEST_MAIN(TestCANTriggerCapture)
#include "TestCANTriggerCapture.moc"
