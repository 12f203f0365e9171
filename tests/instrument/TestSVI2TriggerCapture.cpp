// Captures with an SVI2 trigger at the stand-in: the program's block of an
// SVI2 record, sent as the controller sends it, triggers where the
// packets' parity bits end (told by the traffic's own layout of its
// fields) and the documented rules put it; a block the instrument cannot
// judge runs untriggered with the reason told; lines the wire cannot
// carry are refused with the reason.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/svi2/core/SVI2TriggerEvent.h"
#include "trigger/protocol/svi2/core/SVI2TriggerLayout.h"
#include "trigger/protocol/svi2/core/SVI2TriggerRecord.h"

#include <QtTest>

#include <cstring>
#include <functional>

using namespace ClauseArea;
namespace L = SVI2TriggerLayout;

namespace {

// 4 Mbit/s: a bit is 24 samples, its halves 12.
constexpr quint64 kRate = 96000000;
// Sample a capture must report when it ran untriggered; only the rows with frame -1 are compared
// with it.
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;

// One case of triggersWhereThePacketsSay: the traffic, the trigger sent with it and the outcome. A
// row with a frame expects the trigger in that packet; a row that keeps frame at -1 expects an
// untriggered capture and a reason.
struct Svi2Row
{
    QString frames;
    SVI2TrigOptions options;
    bool withEvent = false;
    SVI2TriggerEvent event;
    // Where it triggers: the parity bit of a packet; -1: nowhere.
    int frame = -1;
    QString cause;
    // Changes the finished block just before it is sent; rows that leave it empty send the block
    // as built.
    std::function<void(QByteArray &)> damage;
    // Part of the text the instrument's last error must contain, read only when frame is -1.
    QString misfit;
};

// The record the dialog would store: SVC 4, SVD 5, SVT 6, AUX 7, the
// row's options and event 0, and, with an event, a program of state 0
// firing on it.
QByteArray Svi2Block(const Svi2Row &row)
{
    TrigRecord record;
    // The clearing has to come before any setter, or it would wipe the channels, the event and the
    // options again.
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    // These channels must agree with the wires Svi2Traffic names: k = 1 gives channel 5, which is
    // svd=5 there.
    for (int k = 0; k < 4; ++k)
        SetProtocolChannelWord(record, SVI2TriggerRecord::Layout(), k, 4 + k);
    row.event.Store(record, 0);
    SVI2TriggerRecord::WriteOptions(record, row.options);
    if (row.withEvent)
        ClauseCaptureRun::FireOnEventZero(Bytes(record) + kArea);
    // The damage goes to the built bytes and not to the record, so a row decides exactly what is
    // sent, even a block that is one byte short.
    QByteArray block = SVI2TriggerRecord::BuildDeviceBlock(record, false);
    if (row.damage)
        row.damage(block);
    return block;
}

QString Svi2Traffic(const QString &frames)
{
    return QStringLiteral("seed 57\nsvi2 VR svc=4 svd=5 svt=6 aux=7 rate=4000000 start=300000 gap=2-30 "
                          "frames=\"%1\"\n")
        .arg(frames);
}

// An event on the VID alone; with all eight care bits set the whole byte takes part in the
// comparison.
SVI2TriggerEvent Vid(int vid, int op)
{
    SVI2TriggerEvent e;
    e.vid = quint8(vid);
    e.vidCare = 0xFF;
    e.svidOperator = op;
    return e;
}

// An SVT packet condition: SVT1 0, SVT0 1 (the VDDNB current row) and the
// current above a value.
SVI2TriggerEvent CurrentAbove(int value)
{
    SVI2TriggerEvent e;
    // Bit 0 is SVT0 and bit 1 SVT1. Caring for both means that a packet with both bits set does
    // not match, as row 2 tries.
    e.svtBits = 1;
    e.svtBitsCare = 3;
    e.telemetry2 = quint16(value);
    e.telemetry2Care = 0x1FF;
    e.vddnbOperator = L::Greater;
    return e;
}

// Options under which SVT packets are read. A row that wants an error trigger as well switches it
// on itself, as row 5 does.
SVI2TrigOptions SvtUsed()
{
    SVI2TrigOptions options;
    options.svtUsed = true;
    options.svtCheck = true;
    return options;
}

} // namespace

class TestSVI2TriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init() { QVERIFY(ClauseCaptureRun::Restart(m_standIn)); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereThePacketsSay_data();
    void triggersWhereThePacketsSay();
    void controlTellsTheFieldEnds();
    void malformedLinesAreRefused_data();
    void malformedLinesAreRefused();

private:
    StandInControl m_standIn;
};

// The column holds only an index; the case itself is built in triggersWhereThePacketsSay. A new
// case needs a name here, a filled entry there and a larger vector, because the indexing does not
// check its range.
void TestSVI2TriggerCapture::triggersWhereThePacketsSay_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("VID at most 3Ah with PSI0_L 0") << 0;
    QTest::newRow("VID greater than F7h") << 1;
    QTest::newRow("an SVT current above 80h") << 2;
    QTest::newRow("an SVT current after VID 10h") << 3;
    QTest::newRow("an SVD packet error") << 4;
    QTest::newRow("an SVT packet error") << 5;
    QTest::newRow("SVT not used: its error unread") << 6;
    QTest::newRow("a packet error matches no event") << 7;
    QTest::newRow("AUX high") << 8;
    QTest::newRow("NOT SVD") << 9;
    QTest::newRow("no SVD channel") << 10;
    QTest::newRow("no SVT channel with SVT used") << 11;
    QTest::newRow("another size") << 12;
}

void TestSVI2TriggerCapture::triggersWhereThePacketsSay()
{
    QFETCH(int, row);
    std::vector<Svi2Row> rows(13);
    // Fills a row in which event 0 decides. The options are left alone, so they may be set before
    // or after the call.
    const auto fires = [&](int r, const QString &frames, const SVI2TriggerEvent &event, int frame) {
        rows[size_t(r)].frames = frames;
        rows[size_t(r)].withEvent = true;
        rows[size_t(r)].event = event;
        rows[size_t(r)].frame = frame;
        rows[size_t(r)].cause = "state 0 at";
    };
    // 40h is above 3Ah and the second packet has PSI0_L set, so neither fires. The third shows
    // that the bound itself counts and that PSI1_L and TFN, which have no care bit, are ignored.
    SVI2TriggerEvent leq = Vid(0x3A, L::LessOrEqual);
    leq.svdCare = L::kPsi0;
    fires(0, "svd vid=40 psi0=0; svd vid=30 psi0=1; svd vid=3A psi1=1 tfn=1", leq, 2);
    // Greater is strict: F7h does not fire, F8h does.
    fires(1, "svd vid=F7 ll=7; svd vid=F8", Vid(0xF7, L::Greater), 1);
    // The packets fail in turn on the value (40h), the kind (SVD) and the SVT1 bit (90h would be
    // enough). The last meets all conditions with 81h, and its t1 plays no part.
    fires(2, "svt svt0=1 t2=40; svd vid=10; svt svt1=1 svt0=1 t2=90; svt svt0=1 t1=1FF t2=81", CurrentAbove(0x80),
          3);
    rows[2].options = SvtUsed();
    SVI2TriggerEvent both = CurrentAbove(0x80);
    both.vid = 0x10;
    both.vidCare = 0xFF;
    // The two conditions are met by two packets: the VID of the last SVD packet is held and the
    // event is decided at an SVT packet. 90h after VID 20h fails, and VID 10h alone does not fire
    // although 90h came before it; packet 3 completes the pair.
    fires(3, "svd vid=20; svt svt0=1 t2=90; svd vid=10; svt svt0=1 t2=90", both, 3);
    rows[3].options = SvtUsed();
    // No event is used here, so only the error trigger can fire. The mark "!" breaks a packet; all
    // three carry the same VID, so nothing else tells them apart.
    rows[4].frames = "svd vid=10; svd vid=10 !; svd vid=10";
    rows[4].options.svdPacketError = true;
    rows[4].frame = 1;
    rows[4].cause = "SVD packet error at";
    // The broken SVD packet in the middle must not count as an SVT error.
    rows[5].frames = "svt t1=1; svd vid=2 !; svt t1=1 !";
    rows[5].options = SvtUsed();
    rows[5].options.svtPacketError = true;
    rows[5].frame = 2;
    rows[5].cause = "SVT packet error at";
    // Without SVT used its packets are not read: the event decides.
    fires(6, "svt t1=1 !; svd vid=22", Vid(0x22, L::Equal), 1);
    rows[6].options.svtPacketError = true;
    // Both packets carry 22h, so packet 0 would fire if the event were judged on a broken packet.
    fires(7, "svd vid=22 !; svd vid=22", Vid(0x22, L::Equal), 1);
    SVI2TriggerEvent aux;
    aux.aux = 1;
    aux.auxCare = 1;
    fires(8, "svd vid=1; svd vid=1 aux=1", aux, 1);
    SVI2TriggerEvent notFive = Vid(5, L::Equal);
    notFive.notSvd = true;
    // NOT reverses the VID comparison but brings in no other bit: the second packet differs only
    // in VDD and still counts as 5.
    fires(9, "svd vid=5; svd vid=5 vdd=1; svd vid=6", notFive, 2);
    // Fills a row whose block cannot be judged; frame stays at -1. SVT is marked as used because
    // row 11 needs the instrument to ask for that channel.
    const auto untriggered = [&](int r, std::function<void(QByteArray &)> damage, const char *misfit) {
        rows[size_t(r)].frames = "svd vid=10";
        rows[size_t(r)].withEvent = true;
        rows[size_t(r)].options = SvtUsed();
        rows[size_t(r)].damage = std::move(damage);
        rows[size_t(r)].misfit = misfit;
        rows[size_t(r)].cause = "untriggered: ";
    };
    // FFh in a channel's byte means that no channel is assigned; byte 9 belongs to SVD and byte 10
    // to SVT.
    untriggered(10, [](QByteArray &b) { b[9] = char(0xFF); }, "SVD channel byte is 255");
    untriggered(11, [](QByteArray &b) { b[10] = char(0xFF); }, "SVT channel byte is 255");
    untriggered(12, [](QByteArray &b) { b.chop(1); }, "283 bytes");
    const Svi2Row &r = rows[size_t(row)];

    QVERIFY(m_standIn.setTraffic(Svi2Traffic(r.frames)));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, Svi2Block(r), 1800, &sample, &cause, kRate));
    QVERIFY2(cause.startsWith(r.cause), qPrintable(cause));
    // An untriggered row ends here, as it has no packet whose fields could be looked up.
    if (r.frame < 0) {
        QCOMPARE(sample, kArmed);
        QVERIFY2(m_standIn.lastError().contains(r.misfit), qPrintable(m_standIn.lastError()));
        return;
    }
    const QMap<QString, QString> fields = m_standIn.frameFields("VR", kRate, r.frame);
    const QString end = ClauseCaptureRun::FieldEnd(fields, "parity");
    // toULongLong turns missing text into 0, so an absent field is caught here and not as a wrong
    // sample.
    QVERIFY2(!end.isEmpty() && end != "0", "parity");
    QCOMPARE(sample, end.toULongLong());
}

void TestSVI2TriggerCapture::controlTellsTheFieldEnds()
{
    // 3 start bits, then VDD, VDDNB, PSI0_L, VID, PSI1_L, TFN, load line,
    // offset and parity; each field ends one sample past the rising edge
    // of its last bit (halves of 12 samples from 300000, the edge at a
    // bit's second half).
    QVERIFY(m_standIn.setTraffic(Svi2Traffic("svd vid=3A; svt t1=1F8")));
    const QMap<QString, QString> svd = m_standIn.frameFields("VR", kRate, 0);
    // VID ends with bit 13, counted from 0: 300000 + 13 * 24 + 12 + 1 = 300325. The end of the
    // packet lies half a bit past its 22 bits: 300000 + 22 * 24 + 12 = 300540.
    const QString expected = "start=300000 vdd=300085 vddnb=300109 psi0=300133 vid=300325 psi1=300349 "
                             "tfn=300373 ll=300445 off=300493 parity=300517 end=300540";
    for (const QString &pair : expected.split(' ')) {
        const QString name = pair.section('=', 0, 0);
        QVERIFY2(svd.contains(name), qPrintable(name));
        QCOMPARE(name + "=" + svd.value(name), pair);
    }
    // This packet follows a gap taken from a range, so only the presence of its fields is checked.
    const QMap<QString, QString> svt = m_standIn.frameFields("VR", kRate, 1);
    for (const char *name : {"svt1", "svt0", "t1", "t2", "parity", "end"})
        QVERIFY2(svt.contains(name), name);
    QVERIFY(m_standIn.frameFields("VR", kRate, 2).isEmpty());
}

void TestSVI2TriggerCapture::malformedLinesAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("a packet of another kind") << "svi2 B svc=0 svd=1 rate=1000000 frames=\"svx vid=1\""
                                              << "begins with svd or svt, not \"svx\"";
    QTest::newRow("an SVT field in an SVD packet") << "svi2 B svc=0 svd=1 rate=1000000 frames=\"svd t1=1\""
                                                   << "an svd packet has no field \"t1=1\"";
    // The value is read as hex: 100h is 256, one past what the eight bits hold.
    QTest::newRow("a VID above FFh") << "svi2 B svc=0 svd=1 rate=1000000 frames=\"svd vid=100\""
                                     << "vid is hex 0 to FF";
    QTest::newRow("a telemetry value above 1FFh") << "svi2 B svc=0 svd=1 svt=2 rate=1000000 frames=\"svt t2=200\""
                                                  << "t2 is hex 0 to 1FF";
    QTest::newRow("a load line of 8") << "svi2 B svc=0 svd=1 rate=1000000 frames=\"svd ll=8\""
                                      << "ll is hex 0 to 7";
    QTest::newRow("a field without digits") << "svi2 B svc=0 svd=1 rate=1000000 frames=\"svd vid=\""
                                            << "vid is hex 0 to FF";
    QTest::newRow("an empty frame") << "svi2 B svc=0 svd=1 rate=1000000 frames=\"svd vid=1; ;\""
                                    << "empty frame";
    // A level other than 0 or 1 is refused as an unknown field and not with a range, unlike vid,
    // t2 and ll.
    QTest::newRow("an AUX level of 2") << "svi2 B svc=0 svd=1 rate=1000000 frames=\"svd aux=2\""
                                       << "no field \"aux=2\"";
    QTest::newRow("unquoted") << "svi2 B svc=0 svd=1 rate=1000000 frames=svd" << "quoted";
    // The packet itself is well formed, but the line names no channel to carry it.
    QTest::newRow("SVT packets without SVT") << "svi2 B svc=0 svd=1 rate=1000000 frames=\"svt t1=1\""
                                             << "svt packets need svt";
    QTest::newRow("no SVD") << "svi2 B svc=0 rate=1000000 frames=\"svd vid=1\"" << "svc and svd needed";
    QTest::newRow("no rate") << "svi2 B svc=0 svd=1 frames=\"svd vid=1\"" << "rate missing";
    QTest::newRow("no frames") << "svi2 B svc=0 svd=1 rate=1000000" << "frames missing";
    QTest::newRow("one channel twice") << "svi2 B svc=3 svd=3 rate=1000000 frames=\"svd vid=1\"" << "used twice";
}

void TestSVI2TriggerCapture::malformedLinesAreRefused()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    ClauseCaptureRun::CheckRefusedLine(m_standIn, line, error);
}

LUMIDEX_TEST_MAIN(TestSVI2TriggerCapture)
#include "TestSVI2TriggerCapture.moc"
