/*
 * Runs the SPMI decoder over synthetic bus traffic and compares its results and report text with
 * expected ones. Each scenario drives a traffic builder and, from the sample numbers that its
 * calls return, lists the results the decoder must give. Run() then serves the recorded changes
 * through the static callbacks of FakeHost, calls Analysis and unpacks the result codes. The
 * callbacks carry no context, so the changes, end sample and report text sit in static fields that
 * must be set before each run. Further tests cover the report formatter and the spill storage on
 * their own.
 */
#include "TestSuites.h"

#include "instrument/SpmiTrafficBuilder.h"
#include "platform/NamedSharedMemory.h"
#include "plugins/spmi/core/SpmiCommandTable.h"
#include "plugins/spmi/core/SpmiDecoder.h"
#include "plugins/spmi/core/SpmiReportWriter.h"
#include "plugins/spmi/core/SpmiSettings.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The host side of a run, as small as the decoder needs it: the changes of
// a traffic builder served through GetSample, a row callback that collects
// the report text.
struct FakeHost
{
    // Borrowed from the builder of the current run, which must stay alive and unchanged while the
    // decoder reads.
    static const std::vector<SpmiTrafficBuilder::Change> *changes;
    static int64_t lastSample;
    static QByteArray report;
    static bool reportEnded;

    // Finds the last change at or before index, fills the row with its levels and returns the
    // sample of the next change, or -1 if none follows. With changes at 0, 100 and 105, index 102
    // gives the levels of 100 and returns 105, so a caller can jump over quiet stretches. The scan
    // relies on changes being sorted by sample and not empty.
    static int64_t GetSample(int64_t index, uint8_t *row)
    {
        // Clears the whole row, as the levels fill only its first 8 bytes; the remaining channels
        // then read as low, and an index outside the recording gives an all-low row.
        std::memset(row, 0, LA_ROW_BYTES);
        if (index < 0 || index >= lastSample)
            return -1;
        size_t i = 0;
        while (i + 1 < changes->size() && int64_t((*changes)[i + 1].sample) <= index)
            ++i;
        const uint64_t levels = (*changes)[i].levels;
        std::memcpy(row, &levels, 8);
        return i + 1 < changes->size() ? int64_t((*changes)[i + 1].sample) : -1;
    }
    static bool IsEmpty() { return !changes || changes->empty(); }
    static bool Row(const char *bytes, int32_t length)
    {
        if (!bytes && length == 0)
            reportEnded = true;
        else
            report.append(bytes, length);
        return false;
    }
};
const std::vector<SpmiTrafficBuilder::Change> *FakeHost::changes = nullptr;
int64_t FakeHost::lastSample = 0;
QByteArray FakeHost::report;
bool FakeHost::reportEnded = false;

struct Result
{
    int type;
    int value;
    qint64 position;
    bool operator==(const Result &o) const
    {
        return type == o.type && value == o.value && position == o.position;
    }
};
using Results = QVector<Result>;

using namespace SpmiSettings;

// One scenario: the traffic, the options and the results it must give.
struct Scenario
{
    // Both drives the bus and returns the expected results, so the positions follow the traffic
    // and need no hand-written sample numbers.
    std::function<Results(SpmiTrafficBuilder &)> build;
    // 1 selects the v2.0 behaviour, with its acknowledge bit after the sequence.
    int version = 0;
    bool arbitrationOff = false;
};

// Arbitration of a sequence won by a slave (C-bit 0, A-bit 1, nine zero
// bits); the results up to the slave arbitration and the last fall.
Results SlaveWins(SpmiTrafficBuilder &b, uint64_t &lastFall)
{
    const uint64_t request = b.Request();
    b.Clock(true); // keeps SDAT high through the first fall
    const uint64_t park = b.Clock(false);
    const uint64_t c = b.Clock(false);
    const uint64_t a = b.Clock(true);
    // The nine zero bits yield one result, placed at the first of them; the last is kept because
    // the next Idle is measured from it.
    const std::vector<uint64_t> sa = b.Bits(0, 9);
    lastFall = sa.back();
    return {{Start, 0, qint64(request)},
            {BusPark, 0, qint64(park)},
            {CBit, 0, qint64(c)},
            {ABit, 1, qint64(a)},
            {SpmiSettings::SlaveArbitration, 0, qint64(sa[0])}};
}

// SSC and command frame; the results from the Idle before the SSC on.
Results Command(SpmiTrafficBuilder &b, uint64_t lastFall, int address, int command, bool parityError = false,
                bool idleAfterPeriod = true)
{
    uint64_t rise = 0, fall = 0;
    b.Ssc(&rise, &fall);
    const std::vector<uint64_t> bits = b.CommandFrame(address, command, parityError);
    // The expected parity value is the number of ones including the parity bit, not the bit
    // itself. Address 0x3 with command 0x4A has five ones, so odd parity adds a 0 and the value is
    // 5; parityError flips the bit and makes it 6.
    const int ones =
        __builtin_popcount(unsigned((address & 0xF) << 8 | (command & 0xFF))) +
        (SpmiTrafficBuilder::OddParity(uint32_t((address & 0xF) << 8 | command), 12) != parityError);
    Results r;
    // The Idle before the SSC lies one full clock period, two half bits, after the last fall. With
    // the half bit of 5 used in these tests that is 10 samples.
    if (idleAfterPeriod)
        r.append({Idle, 0, qint64(lastFall + 2 * b.HalfBit())});
    // The SCLK rise of the first command bit ends the Idle after the SSC.
    r.append({{Ssc, 0, qint64(rise)},
              {Idle, 0, qint64(fall)},
              {Address, address, qint64(bits[0])},
              {CommandFrame, command, qint64(bits[4])},
              {ParityBit, ones, qint64(bits[12])}});
    return r;
}

Results ByteFrame(SpmiTrafficBuilder &b, uint8_t byte, bool parityError = false)
{
    const std::vector<uint64_t> f = b.Frame(byte, parityError);
    // 0x5C has four ones, so its parity bit is 1 and the value 5; with parityError it is 4.
    const int ones = __builtin_popcount(byte) + (SpmiTrafficBuilder::OddParity(byte, 8) != parityError);
    return {{SpmiSettings::DataFrame, byte, qint64(f[0])}, {ParityBit, ones, qint64(f[8])}};
}

Results Park(SpmiTrafficBuilder &b)
{
    // The call drives the bus while the list is built, so Park() must be called at its place in
    // the sequence.
    return {{BusPark, 0, qint64(b.BusPark())}};
}

Results EndIdle(SpmiTrafficBuilder &b, const Results &r)
{
    // Only computes a position and adds no traffic: r must not be empty, and its last result must
    // be the one the closing Idle is measured from.
    return {{Idle, 0, r.last().position + qint64(2 * b.HalfBit())}};
}

} // namespace

// Lets a Scenario be a test data column. It must stand at global scope, after the type and before
// the first use.
Q_DECLARE_METATYPE(Scenario)

class TestSpmiDecoder : public QObject
{
    Q_OBJECT

private:
    // Declared before the decoder and so destroyed after it, which lets the decoder let go of its
    // spill files before the folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<LA_DECODE_PARAM> m_param;
    std::unique_ptr<SpmiDecoder> m_decoder;
    volatile int32_t m_abort = 0;

    // Runs Analysis over the builder's traffic; the results in order.
    Results Run(const SpmiTrafficBuilder &b, int version, bool arbitrationOff, bool withReport = false)
    {
        FakeHost::changes = &b.Changes();
        // Leaves 50 quiet samples after the last change, time enough for the closing Idle to be
        // reached.
        FakeHost::lastSample = int64_t(b.Now() + 50);
        FakeHost::report.clear();
        FakeHost::reportEnded = false;
        std::memset(m_param.get(), 0, sizeof(LA_DECODE_PARAM));
        LA_DECODE_PARAM *p = m_param.get();
        p->iSize = int32_t(sizeof(LA_DECODE_PARAM));
        p->pfnGetSample = &FakeHost::GetSample;
        p->pfnIsEmpty = &FakeHost::IsEmpty;
        p->pfnRowCallback = withReport ? &FakeHost::Row : nullptr;
        p->i64SampleRate = 100000000; // 10 ns
        p->i64LastRowSample = FakeHost::lastSample;
        p->i64LastRowSample2 = FakeHost::lastSample;
        p->piAbortFlag = &m_abort;
        ApplyDefaults(p);
        // Written after ApplyDefaults() so that the scenario's version and arbitration setting are
        // the ones that stand.
        p->iSettings[0] = int32_t(WriteOptions(0, {0, 0, version, arbitrationOff}));
        if (withReport)
            std::strcpy(p->szMappingName, "TMPTEST");
        m_abort = 0;
        const int count = m_decoder->Analysis(p);
        // A result code holds the type in its upper 16 bits and the value in the lower 16. The
        // cast to unsigned keeps the shift from dragging a set top bit along.
        Results results;
        for (int i = 0; i < count; ++i)
            results.append({int(uint32_t(p->piResultCodes[i]) >> 16), p->piResultCodes[i] & 0xFFFF,
                            qint64(p->pi64ResultPositions[i])});
        return results;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_param.reset(new LA_DECODE_PARAM);
        // Halves of 4 entries: every scenario spills, so the spill order is
        // checked with them.
        m_decoder.reset(new SpmiDecoder(4));
        const QByteArray folder = (m_dir.path() + "/").toLocal8Bit();
        m_decoder->SetMsgInfo(0, folder.constData());
    }

    void testWalk_data()
    {
        QTest::addColumn<Scenario>("scenario");

        QTest::newRow("register write") << Scenario{[](SpmiTrafficBuilder &b) {
            uint64_t last = 0;
            Results r = SlaveWins(b, last);
            // Command 0x4A is a register write to register Ah, so exactly one data frame and a bus
            // park follow.
            r += Command(b, last, 0x3, 0x4A);
            r += ByteFrame(b, 0x5C);
            r += Park(b);
            r += EndIdle(b, r);
            return r;
        }};
        QTest::newRow("master wins with MID and MPL1") << Scenario{[](SpmiTrafficBuilder &b) {
            const uint64_t request = b.Request();
            b.Clock(true);
            const uint64_t park = b.Clock(false);
            const uint64_t c = b.Clock(true);
            const std::vector<uint64_t> mid = b.Bits(0x5, 3);
            const uint64_t a = b.Clock(false);
            // The two bits give one result at the first of them, and the last one is the fall that
            // the Idle in Command() is measured from.
            const std::vector<uint64_t> mpl = b.Bits(0x1, 2);
            Results r = {{Start, 0, qint64(request)}, {BusPark, 0, qint64(park)},
                         {CBit, 1, qint64(c)},        {Mid, 5, qint64(mid[0])},
                         {ABit, 0, qint64(a)},        {MasterArbitration, 1, qint64(mpl[0])}};
            r += Command(b, mpl.back(), 0x2, 0x10);
            r += Park(b);
            r += EndIdle(b, r);
            return r;
        }};
        QTest::newRow("four zeros after SR 0 give 255 and 3 at one position")
            << Scenario{[](SpmiTrafficBuilder &b) {
                   const uint64_t request = b.Request();
                   b.Clock(true);
                   const uint64_t park = b.Clock(false);
                   const uint64_t c = b.Clock(false);
                   const uint64_t a = b.Clock(false);
                   const std::vector<uint64_t> mpl = b.Bits(0, 4);
                   const uint64_t sr = b.Clock(false);
                   const std::vector<uint64_t> mpl2 = b.Bits(0, 4);
                   b.Hold(20);
                   // The first four zeros give a single 3, the four after the SR bit give 255 and
                   // then 3, both at their first bit. The Idle lies at the last zero itself, so
                   // EndIdle() with its extra period does not fit here.
                   return Results{{Start, 0, qint64(request)},
                                  {BusPark, 0, qint64(park)},
                                  {CBit, 0, qint64(c)},
                                  {ABit, 0, qint64(a)},
                                  {MasterArbitration, 3, qint64(mpl[0])},
                                  {SrBit, 0, qint64(sr)},
                                  {MasterArbitration, 255, qint64(mpl2[0])},
                                  {MasterArbitration, 3, qint64(mpl2[0])},
                                  {Idle, 0, qint64(mpl2[3])}};
               }};
        QTest::newRow("a nine-zero read frame is one no-response result")
            << Scenario{[](SpmiTrafficBuilder &b) {
                   uint64_t last = 0;
                   Results r = SlaveWins(b, last);
                   r += Command(b, last, 0x1, 0x65);
                   r += Park(b);
                   // Eight zero data bits would need a parity bit of 1. With a ninth zero the
                   // frame cannot be valid, and one NoResponse result replaces the data and parity
                   // results.
                   const std::vector<uint64_t> f = b.Bits(0, 9);
                   r.append({NoResponse, 0, qint64(f[0])});
                   r += Park(b);
                   r += EndIdle(b, r);
                   return r;
               }};
        QTest::newRow("a zero byte with parity 1") << Scenario{[](SpmiTrafficBuilder &b) {
            uint64_t last = 0;
            Results r = SlaveWins(b, last);
            r += Command(b, last, 0x1, 0x40);
            // Here the parity bit is 1, so the same eight zeros count as a real byte of value 0
            // and not as no response.
            const std::vector<uint64_t> f = b.Frame(0x00);
            r.append({{SpmiSettings::DataFrame, 0, qint64(f[0])}, {ParityBit, 1, qint64(f[8])}});
            r += Park(b);
            r += EndIdle(b, r);
            return r;
        }};
        QTest::newRow("reserved command 0x17 returns to idle") << Scenario{[](SpmiTrafficBuilder &b) {
            uint64_t last = 0;
            Results r = SlaveWins(b, last);
            r += Command(b, last, 0x4, 0x17);
            b.Hold(30);
            // No bus park follows a reserved command: the last result is the parity bit, and the
            // Idle lies one period after it.
            r += EndIdle(b, r);
            return r;
        }};
        QTest::newRow("extended register read of six bytes") << Scenario{[](SpmiTrafficBuilder &b) {
            uint64_t last = 0;
            Results r = SlaveWins(b, last);
            // The low four bits hold the byte count less one: 0x25 asks for 5 + 1 = 6 bytes. The
            // register address comes first, and the bus park after it hands the bus to the slave.
            r += Command(b, last, 0x7, 0x25);
            r += ByteFrame(b, 0x12);
            r += Park(b);
            for (int i = 0; i < 6; ++i)
                r += ByteFrame(b, uint8_t(0xA0 + i));
            r += Park(b);
            r += EndIdle(b, r);
            return r;
        }};
        QTest::newRow("parity errors are counted as even") << Scenario{[](SpmiTrafficBuilder &b) {
            uint64_t last = 0;
            Results r = SlaveWins(b, last);
            r += Command(b, last, 0x3, 0x4A, true);
            r += ByteFrame(b, 0x5C, true);
            r += Park(b);
            r += EndIdle(b, r);
            return r;
        }};
        Scenario v2{[](SpmiTrafficBuilder &b) {
            uint64_t last = 0;
            Results r = SlaveWins(b, last);
            r += Command(b, last, 0x3, 0x10);
            r += Park(b);
            // After the bus park v2.0 has one more bit. High is reported as 1;
            // testV2ReportHasAckColumn() clocks a low one, which the report shows as N.
            const uint64_t ack = b.ClockDataWhileHigh(true);
            const uint64_t park = b.Clock(false);
            r.append({{AckNack, 1, qint64(ack)}, {BusPark, 0, qint64(park)}});
            r += EndIdle(b, r);
            return r;
        }};
        v2.version = 1;
        QTest::newRow("v2.0 acknowledge after the sequence") << v2;
        Scenario off{[](SpmiTrafficBuilder &b) {
            // The first SDAT rise with SCLK low starts the SSC search; its
            // Idle lies one period after "no start point" and is dropped.
            Results r = Command(b, 0, 0x2, 0x11, false, false);
            r += Park(b);
            r += EndIdle(b, r);
            return r;
        }};
        off.arbitrationOff = true;
        QTest::newRow("arbitration off") << off;
        QTest::newRow("other channels change nothing") << Scenario{[](SpmiTrafficBuilder &b) {
            uint64_t last = 0;
            Results r = SlaveWins(b, last);
            uint64_t rise = 0, fall = 0;
            b.Ssc(&rise, &fall);
            // Noise between the SSC and the first command bit.
            b.Toggle(5);
            b.Toggle(5);
            const std::vector<uint64_t> bits = b.CommandFrame(0x3, 0x10);
            const int ones = __builtin_popcount(0x310u) + (SpmiTrafficBuilder::OddParity(0x310u, 12) ? 1 : 0);
            r.append({{Idle, 0, qint64(last + 2 * b.HalfBit())},
                      {Ssc, 0, qint64(rise)},
                      {Idle, 0, qint64(fall)},
                      {Address, 3, qint64(bits[0])},
                      {CommandFrame, 0x10, qint64(bits[4])},
                      {ParityBit, ones, qint64(bits[12])}});
            r += Park(b);
            r += EndIdle(b, r);
            return r;
        }};
        QTest::newRow("a sequence cut by the end leaves no final idle")
            << Scenario{[](SpmiTrafficBuilder &b) {
                   uint64_t last = 0;
                   Results r = SlaveWins(b, last);
                   r += Command(b, last, 0x3, 0x4A);
                   // Four of a frame's nine bits are no data frame yet, so the expected list stops
                   // at the command's parity result.
                   b.Bits(0x5, 4); // half a data frame
                   return r;
               }};
    }

    void testWalk()
    {
        QFETCH(Scenario, scenario);
        SpmiTrafficBuilder bus(0, 1, 5);
        const Results expected = scenario.build(bus);
        const Results got = Run(bus, scenario.version, scenario.arbitrationOff);
        QCOMPARE(got, expected);
    }

    void testArbitrationOffTimesOut_data()
    {
        QTest::addColumn<bool>("late");
        QTest::newRow("a change 97 us later returns to idle") << true;
        QTest::newRow("an SSC in time") << false;
    }
    void testArbitrationOffTimesOut()
    {
        // With arbitration off and v2.0 the acknowledge leaves the walk
        // waiting for the next SSC (state 11) with its start point one period
        // after the bus park. A change of any channel 96 us after that start
        // point returns to idle, and the next SDAT rise then ends an Idle at
        // the start point itself instead of one period after it.
        QFETCH(bool, late);
        SpmiTrafficBuilder b(0, 1, 5);
        b.Ssc(nullptr, nullptr);
        b.CommandFrame(0x2, 0x10);
        b.BusPark();
        b.ClockDataWhileHigh(true);
        const uint64_t park = b.Clock(false);
        if (late) {
            // At 10 ns a sample, 9700 samples are 97 us, and still about 96.9 us when counted from
            // the start point 10 samples later.
            b.Hold(9700);
            b.Toggle(6);
        }
        uint64_t rise = 0;
        b.Ssc(&rise, nullptr);
        b.CommandFrame(0x2, 0x10);
        b.BusPark();
        const Results got = Run(b, 1, true);
        int secondSsc = -1;
        for (int i = 0; i < got.size(); ++i) {
            if (got[i].type == Ssc && got[i].position == qint64(rise))
                secondSsc = i;
        }
        QVERIFY(secondSsc > 0);
        QCOMPARE(got[secondSsc - 1].type, int(Idle));
        // One period is 10 samples: the start point is park + 10, and the Idle one period after it
        // park + 20.
        QCOMPARE(got[secondSsc - 1].position, qint64(park + (late ? 10 : 20)));
    }

    void testChannelsOutsideTheRowAreRefused_data()
    {
        QTest::addColumn<int>("sclk");
        QTest::addColumn<int>("sdat");
        QTest::newRow("SCLK 128") << 128 << 1;
        QTest::newRow("SDAT negative") << 0 << -1;
        QTest::newRow("SDAT 4000") << 0 << 4000;
    }
    void testChannelsOutsideTheRowAreRefused()
    {
        QFETCH(int, sclk);
        QFETCH(int, sdat);
        SpmiTrafficBuilder bus(0, 1, 5);
        uint64_t last = 0;
        // Real traffic is served, so the count of 0 comes from the channel numbers and not from an
        // empty recording.
        SlaveWins(bus, last);
        FakeHost::changes = &bus.Changes();
        FakeHost::lastSample = int64_t(bus.Now() + 50);
        LA_DECODE_PARAM *p = m_param.get();
        std::memset(p, 0, sizeof *p);
        p->iSize = int32_t(sizeof *p);
        p->pfnGetSample = &FakeHost::GetSample;
        p->pfnIsEmpty = &FakeHost::IsEmpty;
        p->i64SampleRate = 100000000;
        p->i64LastRowSample = p->i64LastRowSample2 = FakeHost::lastSample;
        p->iChannelMap[0] = sclk;
        p->iChannelMap[1] = sdat;
        QCOMPARE(m_decoder->Analysis(p), 0);
    }

    void testReportRows()
    {
        // Two sequences: a register write whose command parity fails, then a
        // bus ownership transfer of A5; the colours of the command column
        // carry over until the next command.
        SpmiTrafficBuilder b(0, 1, 5);
        uint64_t last = 0;
        SlaveWins(b, last);
        Command(b, last, 0x3, 0x4A, true);
        ByteFrame(b, 0x5C);
        Park(b);
        const uint64_t secondRequest = b.Request();
        Q_UNUSED(secondRequest);
        b.Clock(true);
        b.Clock(false);
        const uint64_t c2 = b.Clock(false);
        b.Clock(true);
        const std::vector<uint64_t> sa = b.Bits(0, 9);
        Command(b, sa.back(), 0x0, 0x1A);
        Park(b);
        ByteFrame(b, 0xA5);
        Park(b);
        b.Hold(20);
        const Results results = Run(b, 0, false, true);
        QVERIFY(!results.isEmpty());
        QVERIFY(FakeHost::reportEnded);

        const QList<QByteArray> lines = FakeHost::report.split('\n');
        QCOMPARE(lines.size(), 4); // header, two rows, the empty rest
        QCOMPARE(lines[0],
                 QByteArray(
                     "||000000FFFFFF0000003099FF00000000FFFF00000099CCFF00000000CCFF000000FFFFCC000000FFCC99"
                     "000000FF99CC000000CCFFCC00000099FFFF00000000FF00000000FF00FF000000FFFFFF000000FFFFFF"
                     "FFFFFF0000FF0000FFFFFFFF||Clock,C,A,SR,Device Address(Hex),Command(Hex),"
                     "Data Address - High(Hex),Data Address - Low(Hex),Data Frame(Hex)\r"));
        // Start and BusPark come first, so index 2 is the C-bit, whose sample opens the row.
        const QByteArray firstSample = QByteArray::number(results[2].position);
        // The colour part has one pair of letters for each column after the sample. The fifth, for
        // the command, is ST with the parity error and GH in the next row.
        QCOMPARE(lines[1],
                 "|@01QRQRQRGHSTQRQRIJ|@" + firstSample +
                     ",\" \",\"SA=00\",\" \",\"SA=03\",\"4A (Register Write: Ah)\",\" \",\" \",\"5C \"\r");
        QCOMPARE(lines[2], "|@01QRQRQRGHGHQRQRIJ|@" + QByteArray::number(qint64(c2)) +
                               ",\" \",\"SA=00\",\" \",\" \",\"1A (Transfer Bus Ownership)\",\" \",\" \","
                               "\"A5 (MPL2, MID=1)\"\r");
    }

    // Sequences of every command code, with random addresses, data values
    // and sample numbers: the rows' sample, address, command and data cells
    // against printf-made texts; rows with random cells against a plain
    // join of quoted cells.
    void testReportCellsAsPrintfMakesThem()
    {
        // The fixed seed gives the same cells on every run, so a failure can be repeated.
        std::mt19937_64 rng(5);
        std::vector<int32_t> codes;
        std::vector<int64_t> positions;
        QList<QByteArray> want;
        int64_t at = int64_t(rng() % 1000);
        // Prints at least two digits and drops none: 0xA gives 0A, 0x1234 gives 1234.
        const auto hex = [](int v) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02X", v & 0xFFFF);
            return std::string(buf);
        };
        const auto add = [&](int type, int value) {
            // Adds at least 1, so positions strictly rise; the modulus runs from 1 to 2^39, giving
            // both neighbouring and far apart samples and thus numbers of very different length.
            at += 1 + int64_t(rng() % (uint64_t(1) << (rng() % 40)));
            codes.push_back(LaResultCode(type, value));
            positions.push_back(at);
        };
        for (int command = 0; command < 256; ++command) {
            const int address = int(rng() % 16);
            const int data = int(rng() & 0xFFFF);
            add(Start, 0);
            add(CBit, 0);
            // The row's sample is that of the C-bit, so it is saved before add() moves on.
            const int64_t sample = at;
            add(Address, address);
            add(CommandFrame, command);
            add(ParityBit, 1);
            const bool registerWrite = command >= 0x40 && command <= 0x5F;
            if (registerWrite) {
                add(SpmiSettings::DataFrame, data);
                add(ParityBit, 1);
            }
            // A null row means a reserved code, which gets the neutral "A=" prefix. Names and
            // address kinds come from the command table itself, so this test checks the form of
            // the cells and not the table's content.
            const SpmiCommand *row = FindSpmiCommand(command);
            std::string device = " ";
            if (!row)
                device = "A=" + hex(address);
            else if (row->addressKind == SpmiCommand::MasterAddress)
                device = "MA=" + hex(address);
            else if (row->addressKind == SpmiCommand::SlaveAddress)
                device = "SA=" + hex(address);
            const std::string name =
                row ? hex(command) + " (" + SpmiCommandName(*row, command).toStdString() + ")"
                    : "Reserved CMD(" + hex(command) + ")";
            const std::string frame = registerWrite ? hex(data) + " " : " ";
            want << QByteArray::fromStdString(std::to_string(sample) + ",\" \",\" \",\" \",\"" + device +
                                              "\",\"" + name + "\",\" \",\" \",\"" + frame + "\"\r");
        }
        std::unique_ptr<LA_DECODE_PARAM> param(new LA_DECODE_PARAM);
        std::memset(param.get(), 0, sizeof(LA_DECODE_PARAM));
        ApplyDefaults(param.get());
        param->pfnRowCallback = &FakeHost::Row;
        FakeHost::report.clear();
        std::unique_ptr<platform::NamedSharedMemory> none;
        SpmiReportWriter writer(param.get());
        std::string error;
        QVERIFY(writer.Write(codes.data(), positions.data(), int(codes.size()), none, &error));
        QList<QByteArray> lines = FakeHost::report.split('\n');
        QCOMPARE(lines.size(), 256 + 2);
        for (int i = 0; i < 256; ++i) {
            // "|@01" and the colour pairs, "|@", then the cells.
            const QByteArray &line = lines[i + 1];
            // Searching from index 4 skips the opening "|@01" and finds the "|@" that ends the
            // colour pairs; adding 2 lands on the first cell.
            const int cells = line.indexOf("|@", 4) + 2;
            QCOMPARE(line.mid(cells), want[i]);
        }

        for (int n = 0; n < 2000; ++n) {
            std::vector<std::string> cells(1 + rng() % 9);
            std::vector<int> colours(cells.size());
            std::string plain = "|@01";
            for (int &c : colours) {
                // Colours 0 to 14 become digit pairs: 0 gives digits 2 and 3, 14 gives 30 and 31.
                c = int(rng() % 15);
                plain += SpmiReportWriter::ColourDigit(2 * c + 2);
                plain += SpmiReportWriter::ColourDigit(2 * c + 3);
            }
            // Shifting by one before negating keeps the value within int64_t, so the minus cannot
            // overflow; the random shift in the other branch varies the number of digits.
            const int64_t sample = n % 7 == 0 ? -int64_t(rng() >> 1) : int64_t(rng() >> (rng() % 64));
            plain += "|@" + std::to_string(sample);
            for (std::string &cell : cells) {
                cell.resize(rng() % 6);
                for (char &c : cell)
                    c = char(rng());
                // An empty cell is written as one space. Quotes and backslashes get a backslash
                // before them, and bytes below 0x20 or above 0x7F become a dot: the byte 0x0A
                // comes out as ".".
                std::string quoted = cell.empty() ? " " : "";
                for (unsigned char c : cell)
                    quoted += c == '"' || c == '\\' ? std::string("\\") + char(c)
                                                    : std::string(1, c < 0x20 || c > 0x7F ? '.' : char(c));
                plain += ",\"" + quoted + "\"";
            }
            plain += "\r\n";
            QCOMPARE(SpmiReportWriter::FormatRow(sample, cells, colours), plain);
        }
    }

    void testV2ReportHasAckColumn()
    {
        SpmiTrafficBuilder b(0, 1, 5);
        uint64_t last = 0;
        SlaveWins(b, last);
        Command(b, last, 0x3, 0x10);
        Park(b);
        b.Clock(false); // NACK
        b.Clock(false);
        b.Hold(20);
        Run(b, 1, false, true);
        const QList<QByteArray> lines = FakeHost::report.split('\n');
        QVERIFY(lines[0].endsWith("Data Frame(Hex),ACK/NACK\r"));
        // The ninth colour pair, UV, belongs to the added acknowledge column; the data frame
        // column before it has no data and stays QR.
        QVERIFY2(lines[1].startsWith("|@01QRQRQRGHGHQRQRQRUV|@"), lines[1].constData());
        QVERIFY(lines[1].endsWith(",\" \",\"N\"\r"));
    }

    void testStoresSpillInResultOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one half and one") << 5;
        QTest::newRow("two halves and one") << 9;
        QTest::newRow("five halves") << 20;
        QTest::newRow("one") << 1;
    }
    void testStoresSpillInResultOrder()
    {
        QFETCH(int, count);
        // Halves of 4 entries, so a count of 5 already fills one half and starts the next, while 1
        // stays within the first.
        SpmiResultStore<int64_t> store(4);
        QVERIFY(store.Reset(m_dir.path() + "/"));
        for (int i = 0; i < count; ++i)
            store.Append(1000 + i);
        const int64_t *view = store.Finish();
        QVERIFY(view);
        for (int i = 0; i < count; ++i)
            QCOMPARE(view[i], int64_t(1000 + i));
        QCOMPARE(store.Total(), qint64(count));
        // The next run starts empty in the same file.
        QVERIFY(store.Reset(m_dir.path() + "/"));
        store.Append(7);
        QCOMPARE(store.Finish()[0], int64_t(7));
    }

    void testSpillFilesAreCreatedExclusively()
    {
        SpmiResultStore<int32_t> a(4), b(4);
        // The folder is given without the slash that the other tests add, and still two open
        // stores must get files of different names.
        QVERIFY(a.Reset(m_dir.path()));
        QVERIFY(b.Reset(m_dir.path()));
        QVERIFY(a.FileName() != b.FileName());
        QVERIFY(QFileInfo(a.FileName()).fileName().startsWith("Vx"));
        const QString name = a.FileName();
        a.Release();
        QVERIFY(!QFile::exists(name));
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestSpmiDecoder)
#include "TestSpmiDecoder.moc"
