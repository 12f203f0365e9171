// Captures with a USB 1.1 trigger at the stand-in: the program's block of a
// USB 1.1 record, sent as the controller sends it, triggers where the
// packets' fields end (told by the traffic's own layout of its tokens) and
// the documented rules put it; a block the instrument cannot judge runs
// untriggered with the reason told; lines the wire cannot carry are
// refused with the reason.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "instrument/TrafficDescription.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/usb11/core/USB11TriggerEvent.h"
#include "trigger/protocol/usb11/core/USB11TriggerLayout.h"
#include "trigger/protocol/usb11/core/USB11TriggerRecord.h"

#include <QtTest>

#include <cstring>
#include <functional>

using namespace ClauseArea;
namespace L = USB11TriggerLayout;

namespace {

// A full-speed bit is 8 samples and a low-speed one 64, whole at this rate.
constexpr quint64 kRate = 96000000;
// An untriggered capture reports this sample, so the rows with frame -1 compare against it.
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;
// Both channel numbers go into the record's block and into the traffic line; the two must agree,
// or the trigger would watch lines that carry no packets.
constexpr int kDp = 4;
constexpr int kDn = 5;

// One case: the traffic, the record's settings and the expected result. The defaults mean full
// speed, no condition, no event and no trigger, so a row sets only what differs.
struct Row
{
    QString frames;
    bool lowSpeed = false;
    // Condition bits from the layout's constants. Bus and error conditions need no clause program,
    // so rows using them leave withEvent false.
    quint8 bus = 0;
    quint8 errors = 0;
    bool withEvent = false;
    USB11TriggerEvent event;
    // Where it triggers: the field of a frame the stand-in tells ("bytes:6"
    // the end of byte 6, the PID byte 0); frame -1: nowhere.
    int frame = -1;
    QString field;
    QString cause;
    // Runs on the finished block, so a row can alter bytes or the length after the record has been
    // encoded.
    std::function<void(QByteArray &)> damage;
    QString misfit;
};

// Builds an event on a token's address. The second byte acts as the care mask: 7Fh compares all
// seven address bits.
USB11TriggerEvent AddressEvent(int pidChoice, quint8 address, quint8 second)
{
    USB11TriggerEvent e;
    e.pidChoice = quint8(pidChoice);
    e.address = address;
    e.address2 = second;
    return e;
}

// The record the dialog would store: the row's options and event 0, and,
// with an event, a program of state 0 firing on it.
QByteArray Block(const Row &row)
{
    TrigRecord record;
    // Must come before the other writes: what a row does not set, the clause area included, is
    // then zero instead of stack contents.
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    WriteU32(Bytes(record) + L::kDpWord, kDp);
    WriteU32(Bytes(record) + L::kDnWord, kDn);
    // Stored for every row, even without an event; only the program written below makes the
    // capture fire on it.
    row.event.Store(record, 0);
    USB11TrigOptions options;
    options.busConditions = row.bus;
    options.errorConditions = row.errors;
    // The same flag picks the speed in Traffic(), so block and wire agree on the bit time.
    options.fullSpeed = !row.lowSpeed;
    USB11TriggerRecord::WriteOptions(record, options);
    if (row.withEvent) {
        quint8 *area = Bytes(record) + kArea;
        ClauseCaptureRun::FireOnEventZero(area);
    }
    QByteArray block = USB11TriggerRecord::BuildDeviceBlock(record, false);
    if (row.damage)
        row.damage(block);
    return block;
}

QString Traffic(const QString &frames, bool lowSpeed)
{
    return QStringLiteral("seed 56\nusb11 HOST dp=%1 dn=%2 speed=%3 start=300000 gap=2-30 frames=\"%4\"\n")
        .arg(kDp)
        .arg(kDn)
        .arg(lowSpeed ? "low" : "full")
        .arg(frames);
}

} // namespace

class TestUSB11TriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereThePacketsSay_data();
    void triggersWhereThePacketsSay();
    void controlTellsTheFieldEnds_data();
    void controlTellsTheFieldEnds();
    void malformedLinesAreRefused_data();
    void malformedLinesAreRefused();

private:
    StandInControl m_standIn;
};

void TestUSB11TriggerCapture::init()
{
    // QtTest calls this before every data row, and a failure here keeps that row's test from
    // running.
    QVERIFY(ClauseCaptureRun::Restart(m_standIn));
}

// The column carries only an index into the rows the test builds itself, so names and numbers here
// must keep the order of that list.
void TestUSB11TriggerCapture::triggersWhereThePacketsSay_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("IN to an address != 5") << 0;
    QTest::newRow("SOF frame 123h") << 1;
    QTest::newRow("DATA1 data at fixed position 4") << 2;
    QTest::newRow("a CRC16 error") << 3;
    QTest::newRow("SE0") << 4;
    QTest::newRow("low speed OUT to address 9") << 5;
    QTest::newRow("a bit stuff error") << 6;
    QTest::newRow("In Range bounds read as value and care mask") << 7;
    QTest::newRow("start of frame") << 8;
    QTest::newRow("no speed bit") << 9;
    QTest::newRow("no D- channel") << 10;
    QTest::newRow("zero bit time") << 11;
    QTest::newRow("another size") << 12;
}

void TestUSB11TriggerCapture::triggersWhereThePacketsSay()
{
    QFETCH(int, row);
    // Every run builds all rows and uses one; the size must cover the highest index, 12.
    std::vector<Row> rows(13);
    // Addresses 5 pass, 7 triggers: the entry negates its compare.
    rows[0].frames = "IN 5 1; DATA1 01; ACK; IN 5 2; IN 7 1; IN 9 1";
    rows[0].withEvent = true;
    // 85h is 80h, which negates, plus address 5. Segments 0 and 3 go to address 5 and fail;
    // segment 4, to address 7, is the first to pass, before the one to 9.
    rows[0].event = AddressEvent(3, 0x85, 0x7F);
    rows[0].frame = 4;
    rows[0].field = "address";
    rows[0].cause = "state 0 at";
    rows[1].frames = "SOF 290; IN 3 1; SOF 291; SOF 292";
    rows[1].withEvent = true;
    rows[1].event.pidChoice = 1;
    // 123h is 291, and the mask 7FFh compares all eleven bits. SOF 290 (122h) fails, so the
    // trigger belongs to segment 2.
    rows[1].event.frame = 0x123;
    rows[1].event.frameCare = 0x7FF;
    rows[1].frame = 2;
    rows[1].field = "frame";
    rows[1].cause = "state 0 at";
    // The second DATA1 differs in data 1, the DATA0 in its PID.
    rows[2].frames = "DATA0 00 11 22 33 AA 00 55; DATA1 00 11 22 33 AB 00 55; DATA1 00 11 22 33 AA 77 55 66";
    rows[2].withEvent = true;
    rows[2].event.pidChoice = 6;
    rows[2].event.fixedPosition = true;
    // Three bytes from data position 4: AAh, one without a care mask, 55h. In the last packet they
    // are AA 77 55, at positions 4 to 6. The PID is byte 0 of the told list, so position 6 is
    // "bytes:7", and the trigger comes before the trailing 66h.
    rows[2].event.position = 4;
    rows[2].event.dataCount = 3;
    rows[2].event.data[0] = 0xAA;
    rows[2].event.dataCare[0] = 0xFF;
    rows[2].event.data[2] = 0x55;
    rows[2].event.dataCare[2] = 0xFF;
    rows[2].frame = 2;
    rows[2].field = "bytes:7";
    rows[2].cause = "state 0 at";
    rows[3].frames = "DATA0 01 02; ACK; DATA1 03 04 BADCRC; DATA0 05";
    rows[3].errors = L::kCrc16Error;
    // The error is placed at the packet's end: a receiver learns only there which two bytes were
    // the CRC16.
    rows[3].frame = 2;
    rows[3].field = "eop";
    rows[3].cause = "CRC16 error at";
    rows[4].frames = "IN 3 1; NACK; SE0; IN 3 1";
    // The IN and the NACK before it end in SE0 too, for two bit times; those must not trigger,
    // only the segment of ten bit times.
    rows[4].bus = L::kSe0;
    rows[4].frame = 2;
    rows[4].field = "start";
    rows[4].cause = "SE0 at";
    rows[5].frames = "IN 3 1; DATA0 09; OUT 9 2";
    rows[5].lowSpeed = true;
    rows[5].withEvent = true;
    // The DATA0 before it carries 09h as data, which must not pass for an OUT to address 9.
    rows[5].event = AddressEvent(4, 0x09, 0x7F);
    rows[5].frame = 2;
    rows[5].field = "address";
    rows[5].cause = "state 0 at";
    rows[6].frames = "DATA0 FF 00; DATA1 FF FF BADSTUFF";
    // The FFh of the first packet calls for a proper stuff bit, which must not count as an error.
    rows[6].errors = L::kBitStuffError;
    rows[6].frame = 1;
    rows[6].field = "stuff";
    rows[6].cause = "bit stuff error at";
    // 02h-10h sends 02 10: the address agrees with 02h on bit 4.
    rows[7].frames = "IN 16 1; IN 18 1; IN 3 1";
    rows[7].withEvent = true;
    rows[7].event = AddressEvent(3, 0x02, 0x10);
    // Read as value 02h with mask 10h, only bit 4 counts and must be 0. 16 (10h) and 18 (12h) have
    // it set and fail; 3 passes. A true range of 2 to 16 would already trigger on segment 0.
    rows[7].event.compareMode = 4;
    rows[7].frame = 2;
    rows[7].field = "address";
    rows[7].cause = "state 0 at";
    rows[8].frames = "ACK; NACK";
    rows[8].bus = L::kStartOfFrame;
    rows[8].frame = 0;
    rows[8].field = "start";
    rows[8].cause = "start of frame at";
    // Sets up traffic and a condition that do trigger in the row before, so a capture without a
    // trigger is down to the damaged block. The frame stays -1.
    const auto untriggered = [&](Row &r, std::function<void(QByteArray &)> damage, const char *misfit) {
        r.frames = "ACK";
        r.bus = L::kStartOfFrame;
        r.damage = std::move(damage);
        r.misfit = misfit;
        r.cause = "untriggered: ";
    };
    untriggered(
        rows[9], [](QByteArray &b) { b[139] = 0; }, "names no speed");
    untriggered(
        rows[10], [](QByteArray &b) { b[9] = char(0xFF); }, "names no D- channel");
    untriggered(
        rows[11], [](QByteArray &b) { b[137] = 0; }, "zero bit time");
    // The full block has 297 bytes; one less is refused for its size.
    untriggered(
        rows[12], [](QByteArray &b) { b.chop(1); }, "296 bytes");
    const Row &r = rows[size_t(row)];

    QVERIFY(m_standIn.setTraffic(Traffic(r.frames, r.lowSpeed)));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, Block(r), 1760, &sample, &cause, kRate));
    // Only the start is compared, as the told cause goes on with the place.
    QVERIFY2(cause.startsWith(r.cause), qPrintable(cause));
    if (r.frame < 0) {
        QCOMPARE(sample, kArmed);
        QVERIFY2(m_standIn.lastError().contains(r.misfit), qPrintable(m_standIn.lastError()));
        return;
    }
    const QMap<QString, QString> fields = m_standIn.frameFields("HOST", kRate, r.frame);
    const QString name = r.field.section(':', 0, 0);
    // "bytes:7" takes entry 7, counted from 0, of the comma-separated ends; an entry past the list
    // gives an empty string.
    const QString end = r.field.contains(':')
                            ? fields.value(name).split(',').value(r.field.section(':', 1).toInt())
                            : fields.value(name);
    QVERIFY2(!end.isEmpty() && end != "0", qPrintable(r.field));
    QCOMPARE(sample, end.toULongLong());
}

void TestUSB11TriggerCapture::controlTellsTheFieldEnds_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<bool>("low");
    QTest::addColumn<QString>("expected");
    // ACK (D2h): SYNC and PID, 16 bits without a stuff bit, then two bit
    // times of SE0. Full-speed bits are 8 samples from 300000.
    QTest::newRow("ACK at full speed")
        << "ACK" << false << "start=300000 pid=300128 bytes=300128 stuff=0 eop=300128 end=300144";
    // Sixteen bits of 64 samples make 1024, so the PID ends at 301024; two bit times of SE0 add
    // 128.
    QTest::newRow("ACK at low speed")
        << "ACK" << true << "start=300000 pid=301024 bytes=301024 stuff=0 eop=301024 end=301152";
    // IN (69h), address 7Fh, endpoint 0: the address's seven 1s after the
    // PID's last 0 call a stuff bit after the sixth, so the address and the
    // next byte end a bit later.
    QTest::newRow("IN 127 0") << "IN 127 0" << false
                              << "start=300000 pid=300128 address=300192 bytes=300128,300200,300264 stuff=0";
    // The SE0 of ten bit times, from the idle bus.
    QTest::newRow("SE0") << "SE0" << false << "start=300000 end=300080";
}

void TestUSB11TriggerCapture::controlTellsTheFieldEnds()
{
    QFETCH(QString, frames);
    QFETCH(bool, low);
    QFETCH(QString, expected);
    QVERIFY(m_standIn.setTraffic(Traffic(frames, low)));
    const QMap<QString, QString> fields = m_standIn.frameFields("HOST", kRate, 0);
    // Compares only the fields a row lists, so a row may leave some out, as the IN row does with
    // its eop and end.
    for (const QString &pair : expected.split(' ')) {
        const QString name = pair.section('=', 0, 0);
        QVERIFY2(fields.contains(name), qPrintable(name));
        QCOMPARE(name + "=" + fields.value(name), pair);
    }
    // The traffic has one segment and one bus, so the next index and another name must both tell
    // nothing.
    QVERIFY(m_standIn.frameFields("HOST", kRate, 1).isEmpty());
    QVERIFY(m_standIn.frameFields("OTHER", kRate, 0).isEmpty());
}

// The lines are written out instead of built by Traffic(), since the faults include missing keys
// and quotes. The error column is a part of the expected reason.
void TestUSB11TriggerCapture::malformedLinesAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("an unknown token") << "usb11 B dp=0 dn=1 frames=\"IN 3 1 FOO\""
                                      << "unknown USB 1.1 token \"FOO\"";
    QTest::newRow("a record's error code") << "usb11 B dp=0 dn=1 frames=\"DATA0 A5:e2\""
                                           << "unknown USB 1.1 token \"A5:e2\"";
    // ACK has no run of six 1s from SYNC to PID, hence no stuff bit that could be spoiled.
    QTest::newRow("BADSTUFF without a stuff bit") << "usb11 B dp=0 dn=1 frames=\"ACK BADSTUFF\""
                                                  << "needs a packet with a stuff bit";
    QTest::newRow("BADSTUFF alone") << "usb11 B dp=0 dn=1 frames=\"BADSTUFF\""
                                    << "needs a packet";
    QTest::newRow("SE0 inside a packet") << "usb11 B dp=0 dn=1 frames=\"IN 3 1 SE0\""
                                         << "segment of its own";
    QTest::newRow("IDLE=0") << "usb11 B dp=0 dn=1 frames=\"IDLE=0\""
                            << "unknown USB 1.1 token \"IDLE=0\"";
    QTest::newRow("an empty segment") << "usb11 B dp=0 dn=1 frames=\"ACK; ; NACK\""
                                      << "empty frame";
    QTest::newRow("unquoted") << "usb11 B dp=0 dn=1 frames=ACK"
                              << "quoted";
    QTest::newRow("another speed") << "usb11 B dp=0 dn=1 speed=high frames=\"ACK\""
                                   << "speed must be full or low";
    QTest::newRow("no D-") << "usb11 B dp=0 frames=\"ACK\""
                           << "dp and dn needed";
    QTest::newRow("no frames") << "usb11 B dp=0 dn=1"
                               << "frames missing";
    // D+ and D- are separate lines, so one channel cannot carry both.
    QTest::newRow("one channel twice") << "usb11 B dp=3 dn=3 frames=\"ACK\""
                                       << "used twice";
}

void TestUSB11TriggerCapture::malformedLinesAreRefused()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    ClauseCaptureRun::CheckRefusedLine(m_standIn, line, error);
}

// The .moc include has to follow the class, because a Q_OBJECT class defined in a .cpp gets its
// meta-object code from there.
LUMIDEX_TEST_MAIN(TestUSB11TriggerCapture)
#include "TestUSB11TriggerCapture.moc"
