// The SVID decoder fed records in notation: the frame's fields and texts by
// command, register and VID table, the rows of other frame lengths, the VCC
// rows, the slew-rate notes and hostile words, each run whole and cut into
// chunks that split words (modes 3, 2, 1, 0); last, the module's own
// parameters and statistics behind it.

#include "PAReportRecordList.h"
#include "SVIDNotation.h"
#include "TestSuites.h"

#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/core/cProtocolStat.h"
#include "protocol/svid/core/SVIDDecoderOptions.h"
#include "protocol/svid/core/SVIDLayout.h"
#include "protocol/svid/core/SVIDStatCounter.h"
#include "protocol/svid/core/cPASVID_FWData.h"
#include "protocol/svid/core/cSVIDParam.h"
#include "protocol/svid/core/cSVIDStat.h"

#include <QMutex>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// A parameter object that doubles as the decoder's option source: tests write straight into
// `options`, and DecoderOptions() hands out a copy. A test sets its choices before calling Run, so
// the whole run is decoded with one set of options.
class SVIDFixtureParam : public cProtocolParam, public SVIDOptionSource
{
public:
    // The base receives the block's address before the block itself is initialised: members are
    // set up after base classes, so `= {}` zeroes the block once the base constructor has
    // returned. Defaults therefore belong in SetDefaults(), called on the finished object, and not
    // in this constructor.
    SVIDFixtureParam() : cProtocolParam(m_block, SVIDLayout::kParamSize) {}
    void SetDefaults() override
    {
        ResetHeader(true);
        SetSampleRate(200000000);
    }
    qint32 BuildConfigBlock(quint32, QByteArray *) const override { return 0; }
    SVIDDecoderOptions DecoderOptions() const override { return options; }

    SVIDDecoderOptions options;

private:
    quint8 m_block[SVIDLayout::kParamSize] = {};
};

// The counts the decoder makes, "address,command,ack,volts" each.
class SVIDCountSpy : public cProtocolStat, public SVIDStatCounter
{
public:
    explicit SVIDCountSpy(cProtocolModule *owner) : cProtocolStat(owner) {}
    void Count(int address, int command, int ack, double voltage) override
    {
        calls << QStringLiteral("%1,%2,%3,%4").arg(address).arg(command).arg(ack).arg(voltage);
    }
    QStringList calls;
};

// A run's rows; chunk 0 hands the words over whole.
QStringList SVIDRunRows(cPAFWData *decoder, PAReportRecordList &store, const QByteArray &words, int chunk)
{
    store.records.clear();
    const auto *data = reinterpret_cast<const quint8 *>(words.constData());
    if (chunk <= 0) {
        decoder->Decode(data, words.size(), cPAFWData::FirstChunk);
    } else {
        for (int at = 0; at < words.size(); at += chunk) {
            const int n = std::min(chunk, int(words.size()) - at);
            // The test for the first chunk comes before the test for the last, so a run that fits
            // into one chunk is sent as FirstChunk alone. For 16 bytes in chunks of 6 the calls
            // are FirstChunk with 6 bytes, NextChunk with 6 and LastChunk with the remaining 4.
            const int mode = at == 0                  ? cPAFWData::FirstChunk
                             : at + n >= words.size() ? cPAFWData::LastChunk
                                                      : cPAFWData::NextChunk;
            decoder->Decode(data + at, n, mode);
        }
    }
    // Sent after every run, with no data. It closes a frame that is still open, so traffic without
    // a final P still yields its row.
    decoder->Decode(nullptr, 0, cPAFWData::EndOfRun);
    QStringList rows;
    for (const PAReportRecord &row : store.records)
        rows << SVIDNotation::RowText(row);
    return rows;
}

// A module wired to a real decoder, with the parameter object and the counter replaced by the two
// classes above. Rows reach `store` through SetOutput, counts reach `spy`. The fixture deletes
// none of the three objects it creates; it hands them to the module through Adopt.
struct SVIDDecoderFixture
{
    SVIDDecoderFixture()
    {
        param = new SVIDFixtureParam;
        param->SetDefaults();
        decoder = new cPASVID_FWData(&module, SVIDLayout::kFieldCount);
        spy = new SVIDCountSpy(&module);
        module.Adopt(nullptr, decoder, param, spy, nullptr);
        decoder->SetOutput(&mutex, &store);
    }

    // The single VR's specification index, packed as the page packs it.
    void SetSpec(int spec)
    {
        param->options.singleSpec = spec;
        // Puts the low three bits of the index into two neighbouring three-bit fields, while
        // singleSpec keeps the full number. An index of 10 gives 2 in both fields, 2 | 2 << 3 =
        // 18, and so can be told from a plain 2 only through singleSpec.
        param->options.packedSpecs[0] = quint32(spec & 7) | quint32(spec & 7) << 3;
    }

    QStringList Run(const QByteArray &words, int chunk = 0)
    {
        // The spy is emptied before each run, so `calls` holds the counts of the latest run only,
        // as the store holds only its rows.
        spy->calls.clear();
        return SVIDRunRows(decoder, store, words, chunk);
    }
    QStringList Run(const QString &traffic, int chunk = 0)
    {
        return Run(SVIDNotation::Words(traffic), chunk);
    }

    cProtocolModule module;
    QMutex mutex;
    PAReportRecordList store;
    SVIDFixtureParam *param = nullptr;
    cPASVID_FWData *decoder = nullptr;
    SVIDCountSpy *spy = nullptr;
};

// A reading's 12-bit value for a VCC of `tenMv` (the base reads v x 4000 /
// 4096 / 10).
int SVIDRaw(int tenMv)
{
    // Adding 3999 rounds the division up, which cancels the rounding down when the value is read
    // back. For 105 the result is 1076, and 1076 x 4000 / 4096 / 10 gives 105 again; rounding down
    // would give 1075, which reads back as 104. The largest argument whose result fits 12 bits is
    // 399.
    return (tenMv * 10 * 4096 + 3999) / 4000;
}

QStringList SVIDRepeat(int n, const QString &row)
{
    QStringList rows;
    for (int i = 0; i < n; ++i)
        rows << row;
    return rows;
}

} // namespace

// Each slot with a matching _data slot runs once per table row and builds its own fixture, so no
// decoder state passes from one row to the next.
class TestSVIDDecoder : public QObject
{
    Q_OBJECT

private slots:
    void frames_data();
    void frames();
    void counts_data();
    void counts();
    void vccRows_data();
    void vccRows();
    void slewNotes_data();
    void slewNotes();
    void fullBuffer();
    void trimTrailingZeros_data();
    void trimTrailingZeros();
    void hostileRecords();
    void parametersAndStatistics();
};

// Expected rows are written as `field=value` cells, with empty cells left out, then a bar and the
// record's flags in hex. The low flag bits carry the row's colour and 80 the trigger mark, so 82
// is colour 2 with a trigger. In the traffic, `v` is followed by address, command, master payload,
// acknowledge and slave payload.
void TestSVIDDecoder::frames_data()
{
    QTest::addColumn<int>("spec");
    QTest::addColumn<QString>("traffic");
    QTest::addColumn<QStringList>("rows");

    // The same packet as raw bytes. Read as bits, 11 B0 81 starts with 0001 (address 1), 00011
    // (command 03) and 01100001 (payload 61), which are the first three cells of the expected row.
    const QString decay = QStringLiteral("S 11 B0 81 00 00 P");
    QTest::newRow("SetVID-Decay, 5 mV VID table")
        << 0 << decay << QStringList{"0=1 1=SetVID-Decay(03) 2=0.730V (61) 3=00 4=2|2"};
    // VID 61h is 97. The 5 mV table starts at 0.25 V for VID 1, so it gives 0.25 + 96 x 0.005 =
    // 0.730 V; the 10 mV table starts at 0.50 V and gives 0.50 + 96 x 0.01 = 1.46 V.
    QTest::newRow("SetVID-Decay, 10 mV VID table")
        << 1 << decay << QStringList{"0=1 1=SetVID-Decay(03) 2=1.46V (61) 3=00 4=2|2"};
    QTest::newRow("VID 0") << 0 << "S v2.01.00.2.00 P"
                           << QStringList{"0=2 1=SetVID-fast(01) 2=0.000V (00) 3=00 4=2|2"};
    // The slave's answer 02 changes the table for address 1 from the next packet on. Address 3
    // sends the same VID 61h and still gets 0.730V, which shows that the table is kept per
    // address.
    QTest::newRow("Protocol ID switches the address to 10 mV")
        << 0 << "S v1.07.05.2.02 P S v1.02.61.2.00 P S v3.02.61.2.00 P"
        << QStringList{"0=1 1=GetReg(07) 2=Protocol ID(05) 3=VR12.5 (02) 4=2|3",
                       "0=1 1=SetVID-slow(02) 2=1.46V (61) 3=00 4=2|2",
                       "0=3 1=SetVID-slow(02) 2=0.730V (61) 3=00 4=2|2"};
    // An answer of 08 is shown as a bare byte and must leave the address on its 5 mV table, so VID
    // 61h still reads 0.730V.
    QTest::newRow("Protocol ID outside 1-7 keeps the table")
        << 0 << "S v1.07.05.2.08 P S v1.01.61.2.00 P"
        << QStringList{"0=1 1=GetReg(07) 2=Protocol ID(05) 3=08 4=2|3",
                       "0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=2|2"};
    QTest::newRow("acknowledge 0 colours 7")
        << 0 << "S v1.01.61.0.00 P" << QStringList{"0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=0|7"};
    QTest::newRow("a firmware error colours 0 over acknowledge 0")
        << 0 << "S v1.01.61.0.00:e2 P"
        << QStringList{"0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=0 5=Parity error|0"};
    // The decoder has to drop the firmware error once the packet is emitted; otherwise the second,
    // clean SetPS would repeat the text and lose its colour f.
    QTest::newRow("the error text stays with its packet")
        << 0 << "S v1.04.00.2.00:e1 P S v1.04.00.2.00 P"
        << QStringList{"0=1 1=SetPS(04) 2=Normal mode(0) 3=00 4=2 5=End pattern error|0",
                       "0=1 1=SetPS(04) 2=Normal mode(0) 3=00 4=2|f"};
    QTest::newRow("slow slew selector Fast/8")
        << 0 << "S v1.07.2A.2.04 P"
        << QStringList{"0=1 1=GetReg(07) 2=Slow slew selector(2A) 3=Fast/8 (04) 4=2|3"};
    // SetRegDAT carries no register number, so its payload is read by the register that the last
    // SetRegADR chose: 09 becomes Fast/2 after 2A, and 61 becomes a voltage after 30. The final
    // packet shows that the choice outlasts one SetRegDAT.
    QTest::newRow("SetRegDAT into 2Ah and 30h")
        << 1 << "S v1.05.2A.2.00 P S v1.06.09.2.00 P S v1.05.30.2.00 P S v1.06.61.2.00 P S v1.06.00.2.00 P"
        << QStringList{"0=1 1=SetRegADR(05) 2=Slow slew selector(2A) 3=00 4=2|3",
                       "0=1 1=SetRegDAT(06) 2=Fast/2 (09) 3=00 4=2|3",
                       "0=1 1=SetRegADR(05) 2=Vout max(30) 3=00 4=2|3",
                       "0=1 1=SetRegDAT(06) 2=1.46V (61) 3=00 4=2|3",
                       "0=1 1=SetRegDAT(06) 2=0.00V (00) 3=00 4=2|3"};
    // The low three bits name the work point: 0D ends in 101 for WP5, 3F in 111 for WP7. The bits
    // above them select the slew rate and the alert text.
    QTest::newRow("SetWP") << 0 << "S v1.09.0D.2.00 P S v1.09.3F.2.00 P"
                           << QStringList{
                                  "0=1 1=SetWP(09) 2=WP5; Slew Rate: Slow; No Alert# (0Dh) 3=00 4=2|f",
                                  "0=1 1=SetWP(09) 2=WP7; Slew Rate: Reserved;Alert# (3Fh) 3=00 4=2|f"};
    QTest::newRow("capability FFh") << 0 << "S v1.07.06.2.FF P"
                                    << QStringList{"0=1 1=GetReg(07) 2=Capability(06) 3=FF 4=2 "
                                                   "6=Icc_max for VR12.5 and beyond|3"};
    // 41h has two bits set and yields two texts joined by a semicolon, whereas FFh in the row
    // above is a value of its own with a single text.
    QTest::newRow("capability bits") << 0 << "S v1.07.06.2.41 P"
                                     << QStringList{"0=1 1=GetReg(07) 2=Capability(06) 3=41 4=2 "
                                                    "6=Iout/Jout ADC format (15h);Temperature ADC (17h)|3"};
    QTest::newRow("vendors") << 0 << "S v1.07.00.2.13 P S v1.07.00.2.15 P S v1.07.00.2.2C P"
                             << QStringList{"0=1 1=GetReg(07) 2=Vendor ID(00) 3=Infineon (13) 4=2|3",
                                            "0=1 1=GetReg(07) 2=Vendor ID(00) 3=15 4=2|3",
                                            "0=1 1=GetReg(07) 2=Vendor ID(00) 3=2C 4=2|3"};
    QTest::newRow("reserved register, unnamed command")
        << 0 << "S v1.07.20.2.00 P S vF.14.05.3.07 P"
        << QStringList{"0=1 1=GetReg(07) 2=Reserved(20h) 3=00 4=2|3", "0=15 1=14 2=05 3=07 4=3|f"};
    // The packets depend on their order: 01 and 05 are decoded while the address still has the 10
    // mV setting of spec 1, and the Protocol ID answer 01 changes that setting before 04 is
    // decoded.
    QTest::newRow("power states by VID step")
        << 1 << "S v1.04.01.2.00 P S v1.04.05.2.00 P S v1.07.05.2.01 P S v1.04.04.2.00 P"
        << QStringList{"0=1 1=SetPS(04) 2=Low power mode(1) 3=00 4=2|f", "0=1 1=SetPS(04) 2=05 3=00 4=2|f",
                       "0=1 1=GetReg(07) 2=Protocol ID(05) 3=VR12.0,IMVP7 (01) 4=2|3",
                       "0=1 1=SetPS(04) 2=No Support (4) 3=00 4=2|f"};
    QTest::newRow("slew-rate registers")
        << 0 << "S v1.07.24.2.0A P S v1.07.25.2.02 P S v1.07.25.2.06 P S v1.07.25.2.00 P"
        << QStringList{"0=1 1=GetReg(07) 2=SR-fast(24) 3=10 mV/us (0A) 4=2|3",
                       "0=1 1=GetReg(07) 2=SR-slow(25) 3=2.5 mV/us (02) 4=2|3",
                       "0=1 1=GetReg(07) 2=SR-slow(25) 3=06 4=2|3",
                       "0=1 1=GetReg(07) 2=SR-slow(25) 3=00 4=2|3"};
    QTest::newRow("latencies, VID registers, SetRegADR register")
        << 0 << "S v1.07.2B.2.23 P S v1.07.31.2.61 P S v1.07.35.2.30 P S v1.07.35.2.20 P"
        << QStringList{"0=1 1=GetReg(07) 2=PS4 exit latency(2B) 3=0.7500us (23) 4=2|3",
                       "0=1 1=GetReg(07) 2=VID setting(31) 3=0.730V (61) 4=2|3",
                       "0=1 1=GetReg(07) 2=SetRegADR(35) 3=Vout max(30) 4=2|3",
                       "0=1 1=GetReg(07) 2=SetRegADR(35) 3=20 4=2|3"};
    // The acknowledge is still read as 2, but the row has no cell 3 at all, unlike the packets
    // whose slave answered 00.
    QTest::newRow("no response: the slave cell stays empty")
        << 0 << "S 11 B0 81 3F 0E P" << QStringList{"0=1 1=SetVID-Decay(03) 2=0.730V (61) 4=2|2"};
    // The mark sits on the end record here and still reaches the row as 80 on top of colour 2. The
    // second packet checks that it is cleared once the first is emitted.
    QTest::newRow("the trigger mark of any record of the packet")
        << 0 << "S v1.01.61.2.00 P! S v1.01.61.2.00 P"
        << QStringList{"0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=2|82",
                       "0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=2|2"};
    // A new start must not discard bytes already collected: the two bytes 11 B0 come out as a
    // Length row, and the frame that follows starts with an empty buffer.
    QTest::newRow("a start inside a frame emits it first")
        << 0 << "S 11 B0 S 11 B0 81 00 00 P"
        << QStringList{"2=11 B0 5=Length|0", "0=1 1=SetVID-Decay(03) 2=0.730V (61) 3=00 4=2|2"};
    QTest::newRow("four bytes") << 0 << "S 11 B0 81 00 P" << QStringList{"2=11 B0 81 00 5=Length|0"};
    QTest::newRow("six bytes, trigger kept")
        << 0 << "S! 11 B0 81 00 00 00 P" << QStringList{"2=11 B0 81 00 00 00 5=Length|80"};
    QTest::newRow("one byte, then a frame")
        << 0 << "S 11 P S v1.01.61.2.00 P"
        << QStringList{"2=11 5=Length|0", "0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=2|2"};
    QTest::newRow("an end without a start, bytes outside a frame")
        << 0 << "P 11 22 P S v1.01.61.2.00 P 33"
        << QStringList{"0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=2|2"};
    // Starts and ends that enclose no bytes give no row, not even a Length row.
    QTest::newRow("a start without bytes") << 0 << "S P S P" << QStringList{};
    QTest::newRow("the run's end closes the open frame")
        << 0 << "S 11 B0 81 00 00" << QStringList{"0=1 1=SetVID-Decay(03) 2=0.730V (61) 3=00 4=2|2"};
}

void TestSVIDDecoder::frames()
{
    QFETCH(int, spec);
    QFETCH(QString, traffic);
    QFETCH(QStringList, rows);
    SVIDDecoderFixture fixture;
    fixture.SetSpec(spec);
    // All three runs use one fixture, so besides the handling of chunks this checks that nothing
    // left by an earlier run changes the rows of a later one.
    QCOMPARE(fixture.Run(traffic), rows);
    // Chunks of 6 bytes split every other word.
    QCOMPARE(fixture.Run(traffic, 6), rows);
    // Chunks of 4 bytes deliver one complete word per call, so every frame is spread over several
    // calls without any word being split.
    QCOMPARE(fixture.Run(traffic, 4), rows);
}

void TestSVIDDecoder::counts_data()
{
    QTest::addColumn<QString>("traffic");
    QTest::addColumn<QStringList>("calls");

    // No spec is set here, so the default options apply and VIDs are read in 5 mV steps: 6Fh is
    // 111, giving 0.25 + 110 x 0.005 = 0.8. VID 0 is counted as a real voltage of 0, not as the -1
    // that means none.
    QTest::newRow("SetVID voltages, VID 0")
        << "S v3.01.6F.2.00 P S v3.02.00.1.00 P" << QStringList{"3,1,2,0.8", "3,2,1,0"};
    // The voltage depends on the preceding SetRegADR: 6F counts as 0.8 only because register 30h
    // was selected first. SetRegADR itself and GetReg count with -1.
    QTest::newRow("registers: a voltage for SetRegDAT into 30h only")
        << "S v1.05.30.2.00 P S v1.06.6F.2.00 P S v1.07.05.1.00 P"
        << QStringList{"1,5,2,-1", "1,6,2,0.8", "1,7,1,-1"};
    QTest::newRow("every command counted once")
        << "S v0.04.00.3.00 P S vF.1F.FF.0.00 P" << QStringList{"0,4,3,-1", "15,31,0,-1"};
    QTest::newRow("frames of other lengths are not counted")
        << "S 11 B0 81 00 P S 11 B0 81 00 00 00 P S 11" << QStringList{};
}

void TestSVIDDecoder::counts()
{
    QFETCH(QString, traffic);
    QFETCH(QStringList, calls);
    SVIDDecoderFixture fixture;
    fixture.Run(traffic, 6);
    QCOMPARE(fixture.spy->calls, calls);
}

void TestSVIDDecoder::vccRows_data()
{
    QTest::addColumn<int>("detect"); // bit 0 A0, bit 1 A1
    QTest::addColumn<QString>("traffic");
    QTest::addColumn<QStringList>("rows");

    const QString frame = QStringLiteral(" S v1.01.61.2.00 P");
    const QString setVid = QStringLiteral("0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=2|2");
    // Ten updates, each a new reading, each counted by the frame after it.
    QString tenUpdates;
    // The readings run from 0.96 V to 1.05 V. All differ from their predecessor, since a repeated
    // reading would not count and the tenth update would never be reached.
    for (int i = 1; i <= 10; ++i)
        tenUpdates += QStringLiteral(" a0=%1").arg(SVIDRaw(95 + i)) + frame;
    QStringList tenRows;
    for (int i = 1; i < 10; ++i)
        tenRows << setVid;
    // Nine frames pass without a VCC row. The tenth frame completes the count, and its VCC row,
    // with the latest reading of 1.05 V, is stored ahead of the frame's own row.
    tenRows << "6=VCC(A0)=1.05 V|4" << setVid;

    QTest::newRow("the tenth update, before the row that counts it") << 0 << tenUpdates << tenRows;
    // Only the first of the 20 identical readings counts as an update, so the total stays at one
    // and no VCC row appears.
    QTest::newRow("a reading unchanged is no update")
        << 0 << (QStringLiteral(" a0=%1").arg(SVIDRaw(105)) + frame).repeated(20) << SVIDRepeat(20, setVid);
    // The same ten updates with A1 alone detected: nothing of A0 shows.
    QTest::newRow("A1 detected alone: A0 ignored") << 2 << tenUpdates << SVIDRepeat(10, setVid);
    QTest::newRow("both detected: A0 kept") << 3 << tenUpdates << tenRows;
    QString vcc2;
    for (int i = 1; i <= 10; ++i)
        vcc2 += QStringLiteral(" a1=%1").arg(SVIDRaw(170 + i)) + frame;
    QStringList vcc2Rows = SVIDRepeat(9, setVid);
    vcc2Rows << "6=VCC(A1)=1.80 V|4" << setVid;
    QTest::newRow("VCC2") << 0 << vcc2 << vcc2Rows;
    // The firmware's VCC1 error: an update with the trigger icon even for
    // the reading it had.
    QString errors;
    // Each reading follows its frame here, so it is counted by the next one. The values alternate
    // between 1.01 V and 1.00 V, and the tenth is 1.00 V.
    for (int i = 1; i <= 10; ++i)
        errors += QStringLiteral(" S v1.01.61.2.00:e3 P a0=%1").arg(SVIDRaw(100 + i % 2));
    // The tenth reading has no frame behind it yet; this plain frame counts it. The VCC row
    // therefore lands just before the last row, with 80 for the trigger icon added to colour 4.
    errors += frame;
    QStringList errorRows = SVIDRepeat(10, "0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=2 5=VCC1(A0) error|0");
    errorRows << "6=VCC(A0)=1.00 V|84" << setVid;
    QTest::newRow("VCC1 errors") << 0 << errors << errorRows;
    // Rows are produced when a frame counts the updates, so readings alone, however many, leave
    // the store empty.
    QTest::newRow("readings without frames")
        << 0 << QStringLiteral("a0=1000 a1=2000 a0=900 a1=3000 w9").repeated(30) << QStringList{};
}

void TestSVIDDecoder::vccRows()
{
    QFETCH(int, detect);
    QFETCH(QString, traffic);
    QFETCH(QStringList, rows);
    SVIDDecoderFixture fixture;
    // With `detect` at 0 neither flag is set, and the table then expects readings of A0 and of A1
    // to be shown. A channel is ignored only when the other one alone is flagged.
    fixture.param->options.vccDetect[0] = detect & 1;
    fixture.param->options.vccDetect[1] = detect & 2;
    QCOMPARE(fixture.Run(traffic), rows);
    QCOMPARE(fixture.Run(traffic, 6), rows);
    // VCC rows carry nothing a packet condition could match.
    for (const PAReportRecord &row : fixture.store.records) {
        // VCC rows are recognised by the start of their information text. Address, command and
        // acknowledge must be invalid variants, not zeros, because 0 is a legal address and
        // acknowledge value.
        if (row.values[SVIDLayout::InformationField].toString().startsWith(QLatin1String("VCC(")))
            QVERIFY(!row.values[SVIDLayout::AddressField].isValid() &&
                    !row.values[SVIDLayout::CommandField].isValid() &&
                    !row.values[SVIDLayout::AckField].isValid());
    }
}

// The note is expected on the last packet, the read of Status_1 after the alert. It needs two
// SetVIDs before that alert, because the rate belongs to a change between two known voltages.
void TestSVIDDecoder::slewNotes_data()
{
    QTest::addColumn<int>("singleSpec");
    QTest::addColumn<int>("fast");
    QTest::addColumn<int>("slow");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("traffic");
    QTest::addColumn<QString>("information");

    // Two SetVIDs, the VR's alert after the second, then its Status_1.
    const QString fast = QStringLiteral("S v0.01.61.2.00 P S v0.01.71.2.00 P w40 A S v0.07.10.2.01 P");
    const QString slow = QStringLiteral("S v0.02.61.2.00 P S v0.02.71.2.00 P w40 A S v0.07.10.2.01 P");
    QTest::newRow("fast, 5 mV") << 0 << 0 << 0 << false << fast << "VR settled(1);Fast SR 10 mV/us";
    QTest::newRow("fast choice 1: 12.5")
        << 0 << 1 << 0 << false << fast << "VR settled(1);Fast SR 12.5 mV/us";
    QTest::newRow("slow, /4") << 0 << 0 << 0 << false << slow << "VR settled(1);Slow SR 2.5 mV/us";
    // The same slow choice 0 divides by 4 for spec 0 and by 2 for spec 4, so 10 mV/us becomes 2.5
    // in one row and 5 in the other.
    QTest::newRow("IMVP8 slow, /2") << 4 << 0 << 0 << false << slow << "VR settled(1);Slow SR 5 mV/us";
    QTest::newRow("VR12.6 fast: x 120") << 2 << 1 << 0 << false << fast << "VR settled(1);Fast SR 24 mV/us";
    // The 120 is a percentage: the fast rate of 10 becomes 12 mV/us, and slow choice 2 divides it
    // by 8, giving 1.5.
    QTest::newRow("VR12.6 slow /8") << 2 << 0 << 2 << false << slow << "VR settled(1);Slow SR 1.5 mV/us";
    // VR14 Custom packs to VR12.6's index: its VID step, not its slew rule.
    QTest::newRow("VR14 Custom: the 10-30 list")
        << 10 << 0 << 0 << false << fast << "VR settled(1);Fast SR 10 mV/us";
    // 12 packs to 4, the index of the IMVP8 row above, whose slow divisor is 2. The expected 2.5
    // is 10 / 4, so the divisor has to be chosen from the full singleSpec and not from the packed
    // index.
    QTest::newRow("IMVP9 Psys device: /4")
        << 12 << 0 << 0 << false << slow << "VR settled(1);Slow SR 2.5 mV/us";
    QTest::newRow("decay: no note") << 0 << 0 << 0 << false
                                    << "S v0.03.61.2.00 P S v0.03.71.2.00 P w40 A S v0.07.10.2.01 P"
                                    << "VR settled(1);";
    QTest::newRow("multiple VRs: no note") << 0 << 0 << 0 << true << fast << "VR settled(1);";
    QTest::newRow("one SetVID: no previous voltage")
        << 0 << 0 << 0 << false << "S v0.01.61.2.00 P w40 A S v0.07.10.2.01 P"
        << "VR settled(1);";
    // 0F is 15, and the value read from the register takes precedence over the fast choice in the
    // options, which is 0 and would give 10.
    QTest::newRow("register 24h sets the fast rate")
        << 0 << 0 << 0 << false << "S v0.07.24.2.0F P " + fast << "VR settled(1);Fast SR 15 mV/us";
    // The value 06 leaves no usable divisor, so the decoder must omit the note instead of dividing
    // by zero.
    QTest::newRow("slow divisor 0 from register 25h: no note")
        << 0 << 0 << 0 << false << "S v0.07.24.2.0A P S v0.07.25.2.06 P " + slow << "VR settled(1);";
    QTest::newRow("Status_2 bits") << 0 << 0 << 0 << false << "S v0.07.24.2.0A P w40 A S v0.07.11.2.03 P"
                                   << "SVID Parity error;SVID Data Frame error;";
    // The same answer FF gives the Icc_max text in frames_data, where no alert comes before it.
    // After an alert the information cell is expected to stay empty.
    QTest::newRow("the capability text waits for no alert")
        << 0 << 0 << 0 << false << "S v0.07.24.2.0A P w40 A S v0.07.06.2.FF P"
        << "";
}

void TestSVIDDecoder::slewNotes()
{
    QFETCH(int, singleSpec);
    QFETCH(int, fast);
    QFETCH(int, slow);
    QFETCH(bool, multiple);
    QFETCH(QString, traffic);
    QFETCH(QString, information);
    SVIDDecoderFixture fixture;
    fixture.SetSpec(singleSpec);
    fixture.param->options.fastSlewChoice = fast;
    fixture.param->options.slowSlewChoice = slow;
    fixture.param->options.multipleVr = multiple;
    fixture.Run(traffic, 6);
    // back() on an empty container is undefined behaviour, so this check has to come before the
    // comparison with the last row.
    QVERIFY(!fixture.store.records.empty());
    QCOMPARE(fixture.store.records.back().values[SVIDLayout::InformationField].toString(), information);
}

void TestSVIDDecoder::fullBuffer()
{
    // 1,100 bytes: one row of the 1,024 the buffer held, the rest dropped
    // until the next start.
    SVIDDecoderFixture fixture;
    // The row is emitted when the buffer is full. The other 76 bytes, their P and the stray 11 add
    // nothing, and the next start brings the decoder back to normal frames.
    const QStringList rows = fixture.Run(QStringLiteral("S 5A*1100 P 11 S v1.01.61.2.00 P"), 6);
    QCOMPARE(rows.size(), 2);
    const PAReportRecord &full = fixture.store.records.front();
    QCOMPARE(full.values[SVIDLayout::MasterPayloadField].toString(),
             SVIDRepeat(1024, QStringLiteral("5A")).join(' '));
    QCOMPARE(full.values[SVIDLayout::ErrorField].toString(), QStringLiteral("Length"));
    QCOMPARE(full.flags, quint8(0));
    QCOMPARE(rows.at(1), QStringLiteral("0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=2|2"));
    // The overlong frame adds no count; only the packet after it does.
    QVERIFY(fixture.spy->calls == QStringList{"1,1,2,0.73"});
    // Exactly 1,024 bytes ended by their own end record: the same row.
    QCOMPARE(fixture.Run(QStringLiteral("S 5A*1024 P")).size(), 1);
}

void TestSVIDDecoder::trimTrailingZeros_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("zeros after the point") << "12.500"
                                           << "12.5";
    QTest::newRow("the point too") << "10.000"
                                   << "10";
    // Zeros may be removed only behind a decimal point; without that condition "100" would turn
    // into "1".
    QTest::newRow("no point") << "100"
                              << "100";
    QTest::newRow("nothing to trim") << "2.25"
                                     << "2.25";
}

void TestSVIDDecoder::trimTrailingZeros()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(cPASVID_FWData::TrimTrailingZeros(text), trimmed);
}

void TestSVIDDecoder::hostileRecords()
{
    // Seeded random words of every kind (time words, readings, trigger
    // marks, starts and ends at random), in chunks that split words.
    SVIDDecoderFixture fixture;
    // The fixed seed makes each execution use the same words and options, so a failure can be
    // reproduced.
    QRandomGenerator random(52);
    for (int run = 0; run < 20; ++run) {
        QVector<quint32> words;
        for (int i = 0; i < 6000; ++i)
            words << random.generate();
        fixture.param->options.multipleVr = run % 2;
        fixture.param->options.packedSpecs[0] = random.generate();
        fixture.param->options.packedSpecs[1] = random.generate();
        // The upper bound is exclusive: specs run from 0 to 12, which includes 10 and 12, the two
        // that differ from their packed index. The chunk size below runs from 1 to 40, so the
        // whole-run path of chunk 0 is not taken here.
        fixture.param->options.singleSpec = int(random.bounded(13));
        fixture.param->options.fastSlewChoice = int(random.bounded(9));
        fixture.param->options.slowSlewChoice = int(random.bounded(4));
        fixture.Run(SVIDNotation::Words(words), 1 + int(random.bounded(40)));
        for (const PAReportRecord &row : fixture.store.records) {
            const QString payload = row.values[SVIDLayout::MasterPayloadField].toString();
            // A payload of n bytes prints as n pairs of hex digits with spaces between them, 3n -
            // 1 characters, so this bound fails as soon as a row holds more bytes than the buffer
            // may.
            QVERIFY(payload.size() <= 3 * SVIDLayout::kMaxFrameBytes);
        }
    }
    // A run after the noise still decodes.
    fixture.param->options = SVIDDecoderOptions();
    QCOMPARE(fixture.Run(QStringLiteral("S 11 B0 81 00 00 P")),
             QStringList{"0=1 1=SetVID-Decay(03) 2=0.730V (61) 3=00 4=2|2"});
}

void TestSVIDDecoder::parametersAndStatistics()
{
    // The module's own parameters and statistics behind the decoder.
    cProtocolModule module;
    auto *param = new cSVIDParam;
    param->SetDefaults();
    auto *decoder = new cPASVID_FWData(&module, SVIDLayout::kFieldCount);
    auto *stat = new cSVIDStat(&module);
    module.Adopt(nullptr, decoder, param, stat, nullptr);
    QMutex mutex;
    PAReportRecordList store;
    decoder->SetOutput(&mutex, &store);

    // Two SetVIDs to 0.800 V, one to 0.805 V, a GetReg answered with acknowledge 1 and a frame of
    // two bytes. The tree below must show them as 2, 1 and one NAK, while the short frame appears
    // nowhere, not even under Error.
    SVIDRunRows(decoder, store,
                SVIDNotation::Words(QStringLiteral("S v3.01.6F.2.00 P S v3.01.6F.2.00 P S v3.01.70.2.00 P "
                                                   "S v3.07.05.1.00 P S 31 B0 P")),
                6);
    StatRowList rows;
    stat->Snapshot(&rows);
    QStringList tree;
    for (const PTC_STAT &row : rows) {
        // Each row becomes "name:transactions" followed by its direct children in the same form;
        // deeper levels are not visited. Headings that have no count of their own carry -1.
        QString text = row.Name() + QLatin1Char(':') + QString::number(row.transactions);
        for (const PTC_STAT &child : row.children)
            text += QLatin1Char(' ') + child.Name() + QLatin1Char(':') + QString::number(child.transactions);
        tree << text;
    }
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in the list would otherwise split it into several macro arguments.
    QCOMPARE(tree,
             (QStringList{"SVID Bus:-1", "Address(03):-1 Error / NACK:1 Error:0 NAK:1", "SetVID-fast(01):-1",
                          "0.800V:2", "0.805V:1", "SetVID-slow(02):-1", "SetVID-Decay(03):-1",
                          "SetRegADR(05):0", "SetRegDAT(06):0", "GetReg(07):1"}));

    // VR14 Custom, stored as the page stores it: VR12.6's 10 mV VIDs, the
    // 10-30 mV/us slew rule.
    param->SetSpec(10);
    // StoreSpecs() has to follow SetSpec() and precede the run, so that the decoder finds the
    // packed index as well as the full one.
    param->StoreSpecs();
    const QStringList fast = SVIDRunRows(
        decoder, store,
        SVIDNotation::Words(QStringLiteral("S v0.01.61.2.00 P S v0.01.71.2.00 P w40 A S v0.07.10.2.01 P")),
        0);
    // The first row tests the packed index: 1.46V is the 10 mV reading of VID 61h. The last row
    // tests the full one: VR12.6's own rule would raise the rate to 12 mV/us, but 10 is expected.
    QCOMPARE(fast.first(), QStringLiteral("0=0 1=SetVID-fast(01) 2=1.46V (61) 3=00 4=2|2"));
    QCOMPARE(fast.last(),
             QStringLiteral("0=0 1=GetReg(07) 2=Status_1(10) 3=01 4=2 6=VR settled(1);Fast SR 10 mV/us|3"));
}

LUMIDEX_TEST_MAIN(TestSVIDDecoder)
#include "TestSVIDDecoder.moc"
