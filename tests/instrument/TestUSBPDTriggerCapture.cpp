// Captures with a USB PD trigger at the stand-in: the program's block of a
// USB PD record, sent as the controller sends it, triggers on the BMC CC
// line where the packets' fields end (told by the traffic's own layout of
// its tokens) and the documented rules put it; a block the instrument
// cannot judge runs untriggered with the reason told; lines the wire
// cannot carry are refused with the reason.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/usbpd/core/USBPDTriggerEvent.h"
#include "trigger/protocol/usbpd/core/USBPDTriggerLayout.h"
#include "trigger/protocol/usbpd/core/USBPDTriggerRecord.h"

#include <QtTest>

#include <cstring>
#include <functional>

using namespace ClauseArea;
namespace L = USBPDTriggerLayout;

namespace {

// 300 kbit/s at 50 MHz: half a bit is 83 samples.
constexpr quint64 kRate = 50000000;
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;

struct PdRow
{
    QString frames;
    quint16 options = 0; // USBPDTrigOptions bits
    bool withEvent = false;
    USBPDTriggerEvent event;
    // Where it triggers: a field of a frame the stand-in tells ("data12"
    // the twelfth content byte after the header); frame -1: nowhere.
    int frame = -1;
    QString field;
    QString cause;
    std::function<void(QByteArray &)> damage;
    QString misfit;
};

QByteArray PdBlock(const PdRow &row)
{
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    USBPDTriggerRecord::SetCcChannel(record, 5);
    row.event.Store(record, 0);
    USBPDTrigOptions options;
    options.word = row.options;
    options.dataRate = 300;
    USBPDTriggerRecord::WriteOptions(record, options);
    if (row.withEvent)
        ClauseCaptureRun::FireOnEventZero(Bytes(record) + kArea);
    QByteArray block = USBPDTriggerRecord::BuildBlock(record, false);
    if (row.damage)
        row.damage(block);
    return block;
}

QString PdTraffic(const QString &frames)
{
    return QStringLiteral("seed 79\nusbpd PD cc=5 rate=300000 start=300000 gap=2-30 frames=\"%1\"\n").arg(frames);
}

// An event on the ordered set of a row and the header's value and mask.
USBPDTriggerEvent PdEvent(int sopRow, quint16 header, quint16 headerMask)
{
    USBPDTriggerEvent e;
    e.sopChoice = quint8(sopRow);
    e.header = header;
    e.headerMask = headerMask;
    e.position = quint16(L::kKindDataObject << 9);
    return e;
}

} // namespace

class TestUSBPDTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init() { QVERIFY(ClauseCaptureRun::Restart(m_standIn)); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereThePacketsSay_data();
    void triggersWhereThePacketsSay();
    void eopErrorWhereThePacketStops();
    void malformedLinesAreRefused_data();
    void malformedLinesAreRefused();

private:
    StandInControl m_standIn;
};

void TestUSBPDTriggerCapture::triggersWhereThePacketsSay_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("SOP' GoodCRC") << 0;
    QTest::newRow("data object 2 = 0001912Ch") << 1;
    QTest::newRow("Hard Reset") << 2;
    QTest::newRow("payload bytes at position 4") << 3;
    QTest::newRow("a CRC32 error") << 4;
    QTest::newRow("a SOP error") << 5;
    QTest::newRow("start of frame") << 6;
    QTest::newRow("end of frame") << 7;
    QTest::newRow("a chunked bit error") << 8;
    QTest::newRow("no CC channel") << 9;
    QTest::newRow("half-bit count 0") << 10;
    QTest::newRow("another size") << 11;
}

void TestUSBPDTriggerCapture::triggersWhereThePacketsSay()
{
    QFETCH(int, row);
    std::vector<PdRow> rows(12);
    // GoodCRC: message type 1, no data objects, not extended.
    rows[0].frames = "SOP h0041; SOP' h1042 d11223344; SOP' h0241";
    rows[0].withEvent = true;
    rows[0].event = PdEvent(2, 0x0001, 0xF01F);
    rows[0].frame = 2;
    rows[0].field = "header";
    rows[0].cause = "state 0 at";
    // The object sits third in the second Source_Capabilities only.
    rows[1].frames = "SOP h31A1 d0001912C d0002D0C8 d0003C0C8; SOP h31A1 d0002D0C8 d0003C0C8 d0001912C";
    rows[1].withEvent = true;
    rows[1].event = PdEvent(1, 0, 0);
    rows[1].event.position = quint16(L::kKindDataObject << 9 | 8);
    rows[1].event.objectIndex = 2;
    rows[1].event.data = 0x0001912C;
    rows[1].event.dataMask = 0xFFFFFFFF;
    rows[1].frame = 1;
    rows[1].field = "data12";
    rows[1].cause = "state 0 at";
    rows[2].frames = "SOP h0041; CableReset; HardReset";
    rows[2].withEvent = true;
    rows[2].event = PdEvent(6, 0, 0);
    rows[2].frame = 2;
    rows[2].field = "sop";
    rows[2].cause = "state 0 at";
    // Payload bytes count from the extended header's end.
    rows[3].frames = "SOP h9001 x8008 00 11 22 33 44 55 66 77; SOP h9001 x8008 10 11 12 13 14 15 16 17";
    rows[3].withEvent = true;
    rows[3].event = PdEvent(0, 0x8000, 0x8000);
    rows[3].event.position = quint16(L::kKindPayloadBytes << 9 | 4);
    rows[3].event.data = 0x14151617;
    rows[3].event.dataMask = 0xFFFFFFFF;
    rows[3].frame = 1;
    rows[3].field = "data10";
    rows[3].cause = "state 0 at";
    rows[4].frames = "SOP h0041; SOP h1042 d11223344 BADCRC; SOP h0041";
    rows[4].options = USBPDTrigOptions::Crc32Error;
    rows[4].frame = 1;
    rows[4].field = "eop";
    rows[4].cause = "CRC32 error at";
    rows[5].frames = "SOP h0041; k24.24.6.17 h0041";
    rows[5].options = USBPDTrigOptions::SopError;
    rows[5].frame = 1;
    rows[5].field = "sop";
    rows[5].cause = "SOP error at";
    rows[6].frames = "SOP' h0041";
    rows[6].options = USBPDTrigOptions::StartOfFrame;
    rows[6].frame = 0;
    rows[6].field = "sop";
    rows[6].cause = "start of frame at";
    rows[7].frames = "SOP h0041";
    rows[7].options = USBPDTrigOptions::EndOfFrame;
    rows[7].frame = 0;
    rows[7].field = "eop";
    rows[7].cause = "end of frame at";
    // 30 data bytes in one chunk: more than a chunk carries.
    rows[8].frames = "SOP hF7A1 x8018 00x24; SOP hF7A1 x801E 00x30";
    rows[8].options = USBPDTrigOptions::ChunkError;
    rows[8].frame = 1;
    rows[8].field = "eop";
    rows[8].cause = "chunked bit error at";
    const auto untriggered = [&](PdRow &r, std::function<void(QByteArray &)> damage, const char *misfit) {
        r.frames = "SOP h0041";
        r.withEvent = true;
        r.damage = std::move(damage);
        r.misfit = misfit;
        r.cause = "untriggered: ";
    };
    untriggered(
        rows[9], [](QByteArray &b) { b[8] = char(0xFF); }, "names no CC channel");
    untriggered(
        rows[10], [](QByteArray &b) { b[137] = b[138] = 0; }, "half-bit count of 0");
    untriggered(
        rows[11], [](QByteArray &b) { b.append('\0'); }, "321 bytes");
    const PdRow &r = rows[size_t(row)];

    QVERIFY(m_standIn.setTraffic(PdTraffic(r.frames)));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, PdBlock(r), 1790, &sample, &cause, kRate));
    QVERIFY2(cause.startsWith(r.cause), qPrintable(cause));
    if (r.frame < 0) {
        QCOMPARE(sample, kArmed);
        QVERIFY2(m_standIn.lastError().contains(r.misfit), qPrintable(m_standIn.lastError()));
        return;
    }
    const QMap<QString, QString> fields = m_standIn.frameFields("PD", kRate, r.frame);
    const QString end = ClauseCaptureRun::FieldEnd(fields, r.field);
    QVERIFY2(!end.isEmpty() && end != "0", qPrintable(r.field));
    QCOMPARE(sample, end.toULongLong());
}

// A packet without its EOP: the error where the line falls idle after its
// CRC, before the next packet starts.
void TestUSBPDTriggerCapture::eopErrorWhereThePacketStops()
{
    PdRow r;
    r.options = USBPDTrigOptions::EopError;
    QVERIFY(m_standIn.setTraffic(PdTraffic("SOP h0041; SOP h0042 NOEOP; SOP h0043")));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, PdBlock(r), 1790, &sample, &cause, kRate));
    QVERIFY2(cause.startsWith("EOP error at"), qPrintable(cause));
    const QMap<QString, QString> fields = m_standIn.frameFields("PD", kRate, 1);
    QCOMPARE(fields.value("eop"), QString("0"));
    QVERIFY(sample > fields.value("crc").toULongLong());
    QVERIFY(sample < fields.value("end").toULongLong() + 4 * 83);
    QVERIFY(sample < m_standIn.frameFields("PD", kRate, 2).value("start").toULongLong());
}

void TestUSBPDTriggerCapture::malformedLinesAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("no cc") << "usbpd PD rate=300000 frames=\"SOP h0041\"" << "cc missing";
    QTest::newRow("no rate") << "usbpd PD cc=1 frames=\"SOP h0041\"" << "rate missing";
    QTest::newRow("not a token") << "usbpd PD cc=1 rate=300000 frames=\"SOP q12\"" << "no USB PD token";
    QTest::newRow("malformed header") << "usbpd PD cc=1 rate=300000 frames=\"SOP h12\"" << "malformed";
    QTest::newRow("no ordered set") << "usbpd PD cc=1 rate=300000 frames=\"h0041\"" << "opens with its ordered set";
    QTest::newRow("unquoted") << "usbpd PD cc=1 rate=300000 frames=SOP" << "quoted";
}

void TestUSBPDTriggerCapture::malformedLinesAreRefused()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    ClauseCaptureRun::CheckRefusedLine(m_standIn, line, error);
}

LUMIDEX_TEST_MAIN(TestUSBPDTriggerCapture)
#include "TestUSBPDTriggerCapture.moc"
