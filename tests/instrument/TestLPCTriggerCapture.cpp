// Captures with an LPC trigger at the stand-in: the program's block of an
// LPC record, sent as the controller sends it, triggers where the cycles'
// fields end (told by the traffic's own layout of its nibbles) and the
// documented rules put it; a block the instrument cannot judge runs
// untriggered with the reason told; lines the wire cannot carry are
// refused with the reason.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/lpc/core/LPCTriggerEvent.h"
#include "trigger/protocol/lpc/core/LPCTriggerLayout.h"
#include "trigger/protocol/lpc/core/LPCTriggerRecord.h"

#include <QtTest>

#include <cstring>
#include <functional>

using namespace ClauseArea;
namespace L = LPCTriggerLayout;

namespace {

// 4 MHz LCLK: a clock is 24 samples, its halves 12.
constexpr quint64 kRate = 96000000;
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;

// One capture of the table: the cycles on the wire, the choices and event put into the block, and
// the trigger expected. A row left at its defaults expects an untriggered run.
struct LpcRow
{
    QString frames;
    QString edge = "rising";
    LPCTrigOptions options;
    bool withEvent = false;
    // Stored in the record even when withEvent is false; without the program that fires on it, the
    // row relies on its options alone.
    LPCTriggerEvent event;
    // Where it triggers: a field (its sample of that index) of a cycle;
    // cycle -1: nowhere.
    int frame = -1;
    QString field;
    // Index into a field that lists several samples, such as data with one per byte: item 2 is the
    // third byte.
    int item = 0;
    QString cause;
    // Changes the finished block, after the record has been built into it, so a row can send bytes
    // the builder would not produce.
    std::function<void(QByteArray &)> damage;
    QString misfit;
};

// The part that the table's blocks and the two-state test share: rate, channels and options, with
// no event or program yet.
TrigRecord LpcBaseRecord(const LPCTrigOptions &options)
{
    TrigRecord record;
    // Everything not written below, the clause area included, must read as zero rather than as
    // stack leftovers.
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    // Words 0 to 6 name channels 4 to 10 in the order LCLK, LFRAME#, LAD[0] to LAD[3], AUX.
    // LpcTraffic drives the same channels, so the two have to change together.
    for (int k = 0; k < 7; ++k)
        SetProtocolChannelWord(record, LPCTriggerRecord::Layout(), k, 4 + k);
    LPCTriggerRecord::WriteOptions(record, options);
    return record;
}

// The record the dialog would store: LCLK 4, LFRAME# 5, LAD 6-9, AUX 10,
// the row's options and event 0, and, with an event, a program of state 0
// firing on it.
QByteArray LpcBlock(const LpcRow &row)
{
    TrigRecord record = LpcBaseRecord(row.options);
    row.event.Store(record, 0);
    if (row.withEvent)
        ClauseCaptureRun::FireOnEventZero(Bytes(record) + kArea);
    QByteArray block = LPCTriggerRecord::BuildDeviceBlock(record, false);
    // Comes last, so that the damage reaches the bytes sent and is not overwritten by the builder.
    if (row.damage)
        row.damage(block);
    return block;
}

QString LpcTraffic(const QString &frames, const QString &edge = "rising")
{
    return QStringLiteral("seed 57\nlpc BUS lclk=4 lframe=5 lad=6,7,8,9 aux=10 rate=4000000 edge=%2 start=300000 "
                          "gap=2-30 frames=\"%1\"\n")
        .arg(frames, edge);
}

// An I/O or memory cycle by START and CT/DIR ("001X" for a write), with
// an address and its mask.
LPCTriggerEvent Cycle(int ctDir, quint32 address, quint32 mask, int op = L::Equal)
{
    LPCTriggerEvent e;
    e.startMask = 0xF;
    e.ctDir = ctDir;
    // Bit 0 is left out of the compare: a ctDir of 0x2 holds for CT/DIR 0010 and 0011 alike.
    e.ctDirMask = 0xE;
    e.address = address;
    e.addressMask = mask;
    e.addressOperator = op;
    return e;
}

// Adds a data condition to a copy of the event. The first byte compared sits in the top eight
// bits, so 0x55000000 with mask 0xFF000000 asks for a single byte 55h. The offset counts data
// bytes; with fixed the byte must lie exactly there, otherwise there or later.
LPCTriggerEvent Data(LPCTriggerEvent e, quint32 data, quint32 mask, int offset, bool fixed)
{
    e.data = data;
    e.dataMask = mask;
    e.dataOffset = offset;
    e.fixedOffset = fixed;
    return e;
}

// Turns an error's bit number into the mask with that one choice on, for example bit 3 into 0x08.
// The mask is a byte, so the number must be 0 to 7.
LPCTrigOptions Errors(int bit)
{
    LPCTrigOptions options;
    options.errors = quint8(1u << bit);
    return options;
}

// Picks one sample out of a comma-separated field. A missing field or an item past the end gives
// an empty string and so 0, which callers can take as "not there".
quint64 FieldSample(const QMap<QString, QString> &fields, const QString &field, int item)
{
    return ClauseCaptureRun::FieldEnd(fields, field).split(',').value(item).toULongLong();
}

} // namespace

class TestLPCTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init() { QVERIFY(ClauseCaptureRun::Restart(m_standIn)); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheCyclesSay_data();
    void triggersWhereTheCyclesSay();
    void twoStatesWithATimer();
    void controlTellsTheFieldEnds();
    void malformedLinesAreRefused_data();
    void malformedLinesAreRefused();

private:
    StandInControl m_standIn;
};

// Only the row number travels through the data table; the row itself is built in the test
// function. The order of the names is therefore the order of the indices used there.
void TestLPCTriggerCapture::triggersWhereTheCyclesSay_data()
{
    QTest::addColumn<int>("row");
    const char *const names[] = {"I/O write 0080h data 55h",
                                 "memory read above 000F0000h",
                                 "DMA channel 2, 16 bits",
                                 "a SYNC error",
                                 "a START error",
                                 "a CT/DIR error",
                                 "a DMA channel error",
                                 "a SIZE error",
                                 "an MSIZE error",
                                 "a bus master's address error",
                                 "an error without its trigger",
                                 "firmware data at offset 2 or later",
                                 "firmware data at offset 1 exactly",
                                 "falling edge",
                                 "AUX high at START",
                                 "bus master 1 memory write",
                                 "no LAD[2] channel",
                                 "LCLK beyond the readable channels",
                                 "another size"};
    for (int r = 0; r < int(sizeof names / sizeof names[0]); ++r)
        QTest::newRow(names[r]) << r;
}

void TestLPCTriggerCapture::triggersWhereTheCyclesSay()
{
    QFETCH(int, row);
    // Must be as long as the list of names, since the rows are indexed without a bounds check.
    std::vector<LpcRow> rows(19);
    // A row whose program fires on event 0; the cycles before the expected one are near misses
    // that must not trigger.
    const auto fires = [&](int r, const QString &frames, const LPCTriggerEvent &event, int frame,
                           const QString &field, int item = 0) {
        LpcRow &x = rows[size_t(r)];
        x.frames = frames;
        x.withEvent = true;
        x.event = event;
        x.frame = frame;
        x.field = field;
        x.item = item;
        x.cause = "state 0 at";
    };
    // A row without a program: a single error choice has to trigger by itself, and the cause names
    // that error.
    const auto error = [&](int r, const QString &frames, int bit, int frame, const QString &field,
                           const QString &cause) {
        LpcRow &x = rows[size_t(r)];
        x.frames = frames;
        x.options = Errors(bit);
        x.frame = frame;
        x.field = field;
        x.cause = cause + " at";
    };
    // The first cycle has the wrong address, the second the wrong data and the third the wrong
    // direction, so just the fourth fires, once its data byte is complete.
    fires(0, "iow addr=0081 data=55; iow addr=0080 data=54; ior addr=0080 data=55; iow addr=0080 data=55",
          Data(Cycle(0x2, 0x0080, 0xFFFF), 0x55000000, 0xFF000000, 0, true), 3, "data");
    // Greater is strict: the equal address 000F0000h does not hold, the write has the wrong
    // direction, 000EFFFFh lies below, and 000F0001h fires at its last address nibble.
    fires(1, "memr addr=000F0000; memw addr=00100000; memr addr=000EFFFF; memr addr=000F0001",
          Cycle(0x4, 0x000F0000, 0xFFFFFFFF, L::Greater), 3, "addr");
    LPCTriggerEvent dma;
    dma.startMask = 0xF;
    dma.ctDir = 0x8;
    dma.ctDirMask = 0xE;
    // For a DMA cycle the address holds the channel number.
    dma.address = 2;
    dma.addressMask = 0xF;
    dma.size = 1;
    dma.sizeMask = 0xF;
    // Channel 3, a single data byte and a write each fail one condition. With no data condition
    // the event is decided at SIZE, before the data comes.
    fires(2, "dmar ch=3 data=1234; dmar ch=2 data=12; dmaw ch=2 data=1234; dmar ch=2 data=1234", dma, 3, "size");
    error(3, "iow addr=10 data=01; iow addr=10 data=01 !sync; ior addr=1 data=02", L::SyncError, 1, "sync",
          "SYNC error");
    error(4, "ior addr=1; ior addr=2 !start", L::StartError, 1, "start-nibble", "START error");
    error(5, "ior addr=1; ior !ctdir", L::CtDirError, 1, "ctdir", "CT/DIR error");
    error(6, "dmar ch=1; dmar !ch", L::ChannelError, 1, "ch", "DMA channel error");
    error(7, "dmar ch=1; bm0-ior !size", L::SizeError, 1, "size", "SIZE error");
    error(8, "fwr msize=0; fwr !msize", L::MSizeError, 1, "size", "MSIZE error");
    // The address error is expected at the end of CT/DIR, not at an address field.
    error(9, "bm1-memw; bm0-ior !addr", L::AddrError, 1, "ctdir", "bus master address error");
    // A SYNC error with only the START error on ends its cycle quietly:
    // the event, asking for a ready SYNC, holds on the next one.
    LPCTriggerEvent ready = Cycle(0x0, 0x7, 0xFFFF);
    ready.syncMask = 0xF;
    fires(10, "ior addr=7 !sync; ior addr=7", ready, 1, "sync");
    // The helper leaves the options alone, so the START error choice is added after it.
    rows[10].options = Errors(L::StartError);
    LPCTriggerEvent firmware;
    firmware.start = 0xD;
    firmware.startMask = 0xF;
    // In the first cycle A5h is byte 0, before offset 2; in the second it is byte 2, so the
    // trigger lies at the third data sample.
    fires(11, "fwr data=A5112233; fwr data=1122A533", Data(firmware, 0xA5000000, 0xFF000000, 2, false), 1, "data",
          2);
    // A5h at byte 0 and at byte 2 both miss the exact offset 1; only the third cycle, 11 A5 22 33,
    // has it there.
    fires(12, "fwr data=A5112233; fwr data=1122A533; fwr data=11A52233",
          Data(firmware, 0xA5000000, 0xFF000000, 1, true), 2, "data", 1);
    fires(13, "iow addr=0080 data=01; ior addr=0080 data=55", Cycle(0x0, 0x0080, 0xFFFF), 1, "addr");
    // The wire and the record must name the same edge, or the nibbles would be latched at another
    // half of the clock than the one expected.
    rows[13].edge = "falling";
    rows[13].options.risingEdge = false;
    LPCTriggerEvent aux;
    aux.auxCondition[0] = aux.auxCondition[1] = 1;
    // The two cycles differ only in AUX, and the condition is already decided at START.
    fires(14, "ior addr=1; ior addr=1 aux=1", aux, 1, "start-nibble");
    LPCTriggerEvent master = Cycle(0x6, 0xFFFF0000, 0xFFFF0000);
    master.start = 0x3;
    // The mask covers only the high nibble of the first byte, so 0Fh passes. Likewise FFFF1234h
    // passes because only the upper 16 address bits count, while FFFE0000h and bus master 0 do
    // not.
    master = Data(master, 0x00000000, 0xF0000000, 0, true);
    fires(15, "bm0-memw addr=FFFF0000 data=01; bm1-memw addr=FFFE0000 data=01; bm1-memw addr=FFFF1234 data=0F",
          master, 2, "data");
    // A row whose damaged block must run untriggered; frame stays at -1, and the traffic is a
    // plain cycle.
    const auto untriggered = [&](int r, std::function<void(QByteArray &)> damage, const char *misfit) {
        LpcRow &x = rows[size_t(r)];
        x.frames = "ior addr=1";
        x.withEvent = true;
        x.damage = std::move(damage);
        x.misfit = misfit;
        x.cause = "untriggered: ";
    };
    // The channel bytes start with LCLK at byte 8, so LAD[2] is byte 12.
    untriggered(16, [](QByteArray &b) { b[12] = char(0xFF); }, "LAD[2] channel byte is 255");
    untriggered(17, [](QByteArray &b) { b[8] = char(100); }, "beyond the 64 channels");
    // One byte more than the block should have makes 325.
    untriggered(18, [](QByteArray &b) { b.append('\0'); }, "325 bytes");
    const LpcRow &r = rows[size_t(row)];

    QVERIFY(m_standIn.setTraffic(LpcTraffic(r.frames, r.edge)));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, LpcBlock(r), 1740, &sample, &cause, kRate));
    QVERIFY2(cause.startsWith(r.cause), qPrintable(cause));
    if (r.frame < 0) {
        // No trigger position exists here, so the sample must be the armed one and the reason must
        // be in the last error.
        QCOMPARE(sample, kArmed);
        QVERIFY2(m_standIn.lastError().contains(r.misfit), qPrintable(m_standIn.lastError()));
        return;
    }
    const QMap<QString, QString> fields = m_standIn.frameFields("BUS", kRate, r.frame);
    const quint64 end = FieldSample(fields, r.field, r.item);
    // Without this check a mistyped field name would show up as a misleading comparison with 0.
    QVERIFY2(end != 0, qPrintable(r.field));
    QCOMPARE(sample, end);
}

// Takes the path through two events and the timer, which the single-state rows leave out.
void TestLPCTriggerCapture::twoStatesWithATimer()
{
    // State 0 waits for the I/O write to 0080h and starts the timer; state
    // 1 fires on an I/O read of 0001h once 3000 ticks (samples) have gone.
    constexpr quint64 kTicks = 3000;
    TrigRecord record = LpcBaseRecord(LPCTrigOptions());
    // The data condition puts the end of state 0, and with it the timer's start, at the end of the
    // write's data byte.
    Data(Cycle(0x2, 0x0080, 0xFFFF), 0x55000000, 0xFF000000, 0, true).Store(record, 0);
    Cycle(0x0, 0x0001, 0xFFFF).Store(record, 1);
    ClauseCaptureRun::WriteTimerProgram(Bytes(record) + kArea, kTicks);
    // The read before the write must be ignored, as state 0 is still waiting. The five memory
    // writes pass the time between the read that comes too soon and the later ones.
    const QString frames = "ior addr=0001; iow addr=0080 data=55; ior addr=0001; memw addr=0; memw addr=0; "
                           "memw addr=0; memw addr=0; memw addr=0; ior addr=0001; ior addr=0001";
    QVERIFY(m_standIn.setTraffic(LpcTraffic(frames)));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, LPCTriggerRecord::BuildDeviceBlock(record, false), 1740,
                                             &sample, &cause, kRate));
    QVERIFY2(cause.startsWith("state 1 at"), qPrintable(cause));
    const quint64 started = FieldSample(m_standIn.frameFields("BUS", kRate, 1), "data", 0);
    quint64 expected = 0;
    // Cycles 2, 8 and 9 are the reads after the write. The first whose address ends at least 3000
    // samples after the start is the expected one; all lie after the start, so the unsigned
    // difference cannot wrap.
    for (int f : {2, 8, 9}) {
        const quint64 at = FieldSample(m_standIn.frameFields("BUS", kRate, f), "addr", 0);
        if (!expected && at - started >= kTicks)
            expected = at;
    }
    // The first read comes too soon, a later one fires.
    QVERIFY(FieldSample(m_standIn.frameFields("BUS", kRate, 2), "addr", 0) - started < kTicks);
    // If no read came late enough, the traffic would no longer test the timer.
    QVERIFY(expected != 0);
    QCOMPARE(sample, expected);
}

void TestLPCTriggerCapture::controlTellsTheFieldEnds()
{
    // Two idle clocks, then START, CT/DIR, four address nibbles, the data
    // byte's two nibbles, two TAR clocks and SYNC, each latched at the
    // rising edge of its clock (halves of 12 samples from 300000) and
    // ending one sample after it.
    QVERIFY(m_standIn.setTraffic(LpcTraffic("iow addr=0080 data=55; dmar ch=2 data=1234")));
    const QMap<QString, QString> fields = m_standIn.frameFields("BUS", kRate, 0);
    // Two idle clocks put the start at 300000 + 48. START is latched 12 samples later and ends at
    // 300061; each further clock adds 24, so four address nibbles lead from 300085 to 300181. The
    // cycle ends after its 11 clocks, at 300048 + 264 = 300312.
    const QString expected = "start=300048 start-nibble=300061 ctdir=300085 addr=300181 data=300229 "
                             "tar=300253,300277 sync=300301 end=300312";
    for (const QString &pair : expected.split(' ')) {
        const QString name = pair.section('=', 0, 0);
        QVERIFY2(fields.contains(name), qPrintable(name));
        QCOMPARE(name + "=" + fields.value(name), pair);
    }
    const QMap<QString, QString> dma = m_standIn.frameFields("BUS", kRate, 1);
    for (const char *name : {"ch", "size", "sync"})
        QVERIFY2(dma.contains(name), name);
    // One sample per data byte: 1234 is two bytes.
    QCOMPARE(dma.value("data").split(',').size(), 2);
    // The line has two cycles, so index 2 is past the end and gives no fields.
    QVERIFY(m_standIn.frameFields("BUS", kRate, 2).isEmpty());
}

// Each line is broken in one respect and paired with the text that tells the reason.
void TestLPCTriggerCapture::malformedLinesAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    // A valid beginning that lacks only its frames; rows about the channels or the rate write out
    // the whole line instead.
    const QString head = "lpc B lclk=0 lframe=1 lad=2,3,4,5 rate=1000000 ";
    QTest::newRow("an unknown cycle") << head + "frames=\"iox addr=1\"" << "begins with its kind";
    QTest::newRow("a channel in an I/O cycle") << head + "frames=\"ior ch=1\"" << "\"ch=1\" is no field of a ior";
    QTest::newRow("an I/O address above FFFFh") << head + "frames=\"iow addr=10000\"" << "is no field of a iow";
    QTest::newRow("a marker of another cycle") << head + "frames=\"ior !ch\"" << "no error marker \"!ch\"";
    QTest::newRow("two data bytes of an I/O cycle") << head + "frames=\"ior data=1234\"" << "one data byte";
    QTest::newRow("three DMA data bytes") << head + "frames=\"dmar data=123456\"" << "no SIZE carries 3";
    // SIZE 3 stands for four bytes, while data=12 gives one.
    QTest::newRow("a SIZE against its data") << head + "frames=\"dmar size=3 data=12\""
                                             << "SIZE 3 carries 4 data bytes, not 1";
    QTest::newRow("a reserved SIZE") << head + "frames=\"dmar size=2\"" << "reserved: use its marker";
    QTest::newRow("odd data digits") << head + "frames=\"fwr data=123\"" << "data is hex bytes";
    // The blank between the two semicolons counts as a frame.
    QTest::newRow("an empty frame") << head + "frames=\"ior; ;\"" << "empty frame";
    QTest::newRow("three LAD channels") << "lpc B lclk=0 lframe=1 lad=2,3,4 rate=1000000 frames=\"ior\""
                                        << "lad names four channels";
    QTest::newRow("an edge of neither kind") << head + "edge=both frames=\"ior\"" << "edge must be rising or falling";
    QTest::newRow("no LFRAME#") << "lpc B lclk=0 lad=2,3,4,5 rate=1000000 frames=\"ior\""
                                << "lclk, lframe and lad needed";
    QTest::newRow("no rate") << "lpc B lclk=0 lframe=1 lad=2,3,4,5 frames=\"ior\"" << "rate missing";
    QTest::newRow("no frames") << "lpc B lclk=0 lframe=1 lad=2,3,4,5 rate=1000000" << "frames missing";
    // Channel 1 is both LFRAME# and the last LAD line.
    QTest::newRow("one channel twice") << "lpc B lclk=0 lframe=1 lad=2,3,4,1 rate=1000000 frames=\"ior\""
                                       << "used twice";
}

void TestLPCTriggerCapture::malformedLinesAreRefused()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    ClauseCaptureRun::CheckRefusedLine(m_standIn, line, error);
}

LUMIDEX_TEST_MAIN(TestLPCTriggerCapture)
#include "TestLPCTriggerCapture.moc"
