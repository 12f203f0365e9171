// The firmware-record walk of the decoder base: words, special records,
// time, the field layout, chunks that end inside a word, and the LA
// waveform the records feed.

#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"
#include "waveform/core/WaveformStore.h"

#include <QtTest>

namespace Block = ProtocolConfigBlock;

namespace {

// A parameter object whose block is its own byte array. The base constructor gets the address
// before the array is zeroed, so nothing written there at that point would last; Fixture calls
// SetDefaults once construction is over.
class Param : public cProtocolParam
{
public:
    Param() : cProtocolParam(bytes, sizeof(bytes)) {}
    void SetDefaults() override { ResetHeader(true); }
    qint32 BuildConfigBlock(quint32, QByteArray *) const override { return 0; }
    quint8 bytes[400] = {};
};

// Logs what the base hands it: per data record its time and fields.
class Decoder : public cPAFWData
{
public:
    // A copy of the decoder's state at one step. It has to be a copy, since the walk writes the
    // next record's fields into the same members.
    struct Seen
    {
        quint64 time;
        quint64 data;
        quint32 low;
        quint32 high;
        bool overflow;
        bool newData;
        quint64 delta;
        quint32 more[4];
        bool marked = false; // the record carried the device's trigger mark
    };

    Decoder(cProtocolModule *owner, int lineBit = 12) : cPAFWData(owner, 1), lineBit(lineBit)
    {
        // Called in the body, after the members that the layout points to have been initialised.
        UseFields(2);
    }
    // The first n of six overlapping fields (the walk has a road of its own
    // for each count up to four and one for any count).
    void UseFields(int n)
    {
        // Each entry gives destination, highest bit and width, so the lowest bit is highest -
        // width + 1. Low takes bits 0-7 and high bits 8-11: data 0x141 gives low 0x41 and high 1.
        // The four others overlap these on purpose: bits 2-3, 0-23, 0 and 0-15.
        const FirmwareFieldSpec all[] = {{&low, 7, 8},      {&high, 11, 4},    {&more[0], 3, 2},
                                         {&more[1], 23, 24}, {&more[2], 0, 1}, {&more[3], 15, 16}};
        // Seven entries for at most six fields, so at least one empty entry is left to end the
        // list.
        FirmwareFieldSpec fields[7] = {};
        for (int i = 0; i < n && i < 6; ++i)
            fields[i] = all[i];
        SetFieldLayout(fields);
    }
    int LineBit() const override { return lineBit; }
    void ResetDecoder() override
    {
        // The mark setting reaches the base only here, at the start of a run. A test must
        // therefore set markBit before its first Decode with mode 3.
        SetTriggerMarkBit(markBit);
        seen.clear();
        ++resets;
    }
    // The road through the virtual call, used when ConsumeChunk falls back to the base walk.
    void ConsumeRecord() override { Step(); }
    // The walk with the step inlined, as a decoder that overrides it has it;
    // a step that takes the record's data reads its fields from them.
    void ConsumeChunk() override
    {
        // takesData wins over inlineStep. With neither set, the base walk runs and reaches Step
        // through ConsumeRecord, so one decoder can take each of the three roads.
        if (takesData)
            WalkChunk([this](quint64 data) { StepWith(data); });
        else if (inlineStep)
            WalkChunk([this] { Step(); });
        else
            cPAFWData::ConsumeChunk();
    }
    void Step()
    {
        // A decoder that counts ticks itself moves the time under the walk.
        if (advance)
            AdvanceTicks(advance);
        // Time() is read after the ticks were advanced, so the logged time includes the step's own
        // move.
        seen.append({Time(), Data(), low, high, Overflow(), NewData(), Delta(), {more[0], more[1], more[2], more[3]},
                     TriggerMarked()});
    }
    // Cuts low and high out of the data with the same bits as the layout in UseFields: 0-7 and
    // 8-11. The more values are logged as they stand, since this step does not compute them.
    void StepWith(quint64 data)
    {
        if (advance)
            AdvanceTicks(advance);
        // Counted here and checked by the test after the walk, because QCOMPARE in this helper
        // would only leave the helper.
        if (data != Data())
            ++dataMismatches;
        seen.append({Time(), data, quint32(data & 0xFF), quint32((data >> 8) & 0xF), Overflow(), NewData(), Delta(),
                     {more[0], more[1], more[2], more[3]}, TriggerMarked()});
    }
    void ClosePacket() override { ++closes; }
    qint64 BufferEntries() const { return RecordBufferEntries(); }
    // Marks a packet as open by hand, as Step itself opens none.
    void Open() { SetPacketOpen(true); }

    int lineBit;
    bool markBit = false;
    bool inlineStep = false;
    bool takesData = false;
    int dataMismatches = 0;
    quint64 advance = 0;
    quint32 low = 0;
    quint32 high = 0;
    quint32 more[4] = {};
    // Emptied by ResetDecoder, so it gathers the records of one run over its chunks and stays
    // readable after the run has ended.
    QVector<Seen> seen;
    int resets = 0;
    int closes = 0;
};

// Wires a module, a parameter object and a decoder together. The default rate of 100 MHz makes one
// tick 10000 ps, the factor in most time checks below. Param and decoder are handed to the module
// through Adopt, and Fixture itself deletes neither.
struct Fixture
{
    explicit Fixture(quint64 rate = 100000000, int lineBit = 12)
    {
        auto *param = new Param;
        // The defaults reset the header, so the rate is set after them.
        param->SetDefaults();
        param->SetSampleRate(rate);
        decoder = new Decoder(&module, lineBit);
        module.Adopt(nullptr, decoder, param, nullptr, nullptr);
    }
    // Passes the words on as raw bytes. In these tests mode 3 starts a run, 2 continues it, 1 goes
    // with the last piece of data and 0 ends the run without data.
    int Decode(const QVector<quint32> &words, int mode)
    {
        return decoder->Decode(reinterpret_cast<const quint8 *>(words.constData()), words.size() * 4, mode);
    }
    cProtocolModule module;
    Decoder *decoder;
};

// Bit 31 marks a time word, whose low bits are ticks. In other words bit 30 reports lost data, or
// a trigger mark where that is switched on, and bit 29 marks a special record.
constexpr quint32 kTimeWord = 0x80000000u;
constexpr quint32 kLost = 1u << 30;
constexpr quint32 kSpecial = 1u << 29;

// Ticks sit in bits 24-28 and data in bits 0-23, so Data(7, 0x141) is 0x07000141. Ticks above 31
// would run into the flag bits.
quint32 Data(quint32 ticks, quint32 data)
{
    return (ticks << 24) | data;
}

// The value takes bits 0-11 and the kind starts at bit 12: Special(9, 9, 0x456) is 0x29009456. A
// value above 0xFFF would change the kind.
quint32 Special(quint32 ticks, quint32 kind, quint32 value)
{
    return kSpecial | (ticks << 24) | (kind << 12) | value;
}

QByteArray Bytes(const QVector<quint32> &words)
{
    return QByteArray(reinterpret_cast<const char *>(words.constData()), words.size() * 4);
}

} // namespace

class TestcPAFWData : public QObject
{
    Q_OBJECT

private slots:
    void records_data();
    void records();
    void readings();
    void lostCountsEachOverflowWord();
    void bit30AsTriggerMark_data();
    void bit30AsTriggerMark();
    void psPerTick_data();
    void psPerTick();
    void fieldLayout_data();
    void fieldLayout();
    void chunksEndingInsideAWord();
    void recordBufferTakesTheLargestChunk();
    void modesOutsideARun();
    void endOfRunClosesTheOpenPacket();
    void waveformFollowsTheLineLevels();
    void waveformEndsWhereTheCaptureEnds();
    void inPlaceWalkMatchesTheConverter_data();
    void inPlaceWalkMatchesTheConverter();
};

void TestcPAFWData::records_data()
{
    QTest::addColumn<quint32>("word");
    QTest::addColumn<int>("result");
    QTest::addColumn<quint64>("ticks");
    QTest::newRow("time word") << (kTimeWord | 0x123456u) << cPAFWData::kEmptyRecord << quint64(0x123456);
    // The flag must not leak into the time: the result is 5 ticks, not 0x40000005.
    QTest::newRow("time word ignores the lost bit") << (kTimeWord | kLost | 5u) << cPAFWData::kEmptyRecord
                                                    << quint64(5);
    QTest::newRow("data record") << Data(7, 0x141) << cPAFWData::kDataRecord << quint64(7);
    // Also the largest tick count a data word can hold. The record is reported as empty, yet its
    // 31 ticks still move the time.
    QTest::newRow("data record without data") << Data(31, 0) << cPAFWData::kEmptyRecord << quint64(31);
    QTest::newRow("unknown special kind") << Special(9, 9, 0x456) << cPAFWData::kSpecial << quint64(9);
    QTest::newRow("special kind 0 is no data") << Special(3, 0, 0x456) << cPAFWData::kSpecial << quint64(3);
}

// Drives the record reader directly instead of going through Decode, so the result of a single
// NextRecord call can be checked.
void TestcPAFWData::records()
{
    QFETCH(quint32, word);
    QFETCH(int, result);
    QFETCH(quint64, ticks);
    Fixture f;
    f.decoder->BeginCapture(4, false, 12);
    // Kept in a named variable, because the reader gets a pointer and goes on reading after
    // BeginChunk has returned.
    const QByteArray bytes = Bytes({word});
    QVERIFY(f.decoder->BeginChunk(reinterpret_cast<const quint8 *>(bytes.constData()), bytes.size()));
    QCOMPARE(f.decoder->NextRecord(), result);
    // At 10000 ps per tick, the 7 ticks of the plain data record make 70000 ps.
    QCOMPARE(f.decoder->Time(), ticks * 10000);
    QCOMPARE(f.decoder->NextRecord(), cPAFWData::kEnd);
    // None of the rows holds a special record of kind 1 to 4, so status and reading stay unset.
    QCOMPARE(f.decoder->Status(), qint16(-1));
    QVERIFY(!f.decoder->FirstReadingValid());
}

void TestcPAFWData::readings()
{
    Fixture f;
    QCOMPARE(f.Decode({Special(0, 1, 0xFFF), Special(0, 2, 4095), Special(0, 3, 1024), Special(0, 4, 0x312)}, 3),
             0);
    // Kind 1 carries both status values: 0xFFF splits into the low 11 bits, 0x7FF, and bit 11,
    // 0x800.
    QCOMPARE(f.decoder->Status(), qint16(0x7FF));
    QCOMPARE(f.decoder->SecondStatus(), qint16(0x800));
    QVERIFY(f.decoder->FirstReadingValid());
    // The two expected readings agree with value * 400 / 4096 rounded down: 4095 gives 399, and
    // 1024 gives 100.
    QCOMPARE(f.decoder->FirstReading(), qint16(399));
    QVERIFY(f.decoder->SecondReadingValid());
    QCOMPARE(f.decoder->SecondReading(), qint16(100));
    QCOMPARE(f.decoder->TwoByteLow(), qint16(0x12));
    QCOMPARE(f.decoder->TwoByteHigh(), qint16(0x3));
    // From 0x312 the low byte is 0x12 = 18 and the high part is 3, so the difference is 18 - 3 =
    // 15. It is also written to the parameter block, which the next line reads.
    QCOMPARE(f.decoder->TwoByteDifference(), 15);
    QCOMPARE(Block::Read<qint32>(f.module.Param()->Block(), Block::TwoByteDifferenceOffset), 15);
    // These four special records were taken in by the base and did not reach the decoder's step.
    QVERIFY(f.decoder->seen.isEmpty());
    f.decoder->ResetStatus();
    QCOMPARE(f.decoder->Status(), qint16(-1));
    QVERIFY(!f.decoder->FirstReadingValid());
    QVERIFY(!f.decoder->SecondReadingValid());
}

void TestcPAFWData::lostCountsEachOverflowWord()
{
    Fixture f;
    f.Decode({Data(1, 0x11) | kLost, Data(1, 0x22), Data(1, 0x33) | kLost, Special(1, 1, 1) | kLost}, 3);
    // Words one, three and four carry the flag, so a special record counts as well. The step saw
    // just the three data records.
    QCOMPARE(f.decoder->LostCount(), 3);
    QCOMPARE(f.decoder->seen.size(), 3);
    // The overflow flag belongs to the record that carried it.
    QVERIFY(f.decoder->seen[0].overflow);
    QVERIFY(!f.decoder->seen[1].overflow);
    QVERIFY(f.decoder->seen[2].overflow);
    // A new capture counts afresh.
    f.Decode({Data(1, 0x11)}, 3);
    QCOMPARE(f.decoder->LostCount(), 0);
}

void TestcPAFWData::bit30AsTriggerMark_data()
{
    QTest::addColumn<int>("lineBit");
    QTest::addColumn<bool>("markBit");
    QTest::addColumn<bool>("inlineStep");
    // The word list has two flagged data records. They count as two losses with the mark off and
    // as none with it on.
    QTest::addColumn<int>("lost");
    QTest::addColumn<QString>("marks");

    // Off (every bus but the storage ones): bit 30 is lost data.
    QTest::newRow("narrow, off") << 12 << false << false << 2 << "---";
    QTest::newRow("wide, off") << 28 << false << false << 2 << "---";
    // On: the mark of the record that carried it, no loss.
    QTest::newRow("narrow, on") << 12 << true << false << 0 << "m-m";
    QTest::newRow("narrow, on, inlined walk") << 12 << true << true << 0 << "m-m";
    QTest::newRow("wide, on") << 28 << true << false << 0 << "m-m";
}

void TestcPAFWData::bit30AsTriggerMark()
{
    QFETCH(int, lineBit);
    QFETCH(bool, markBit);
    QFETCH(bool, inlineStep);
    QFETCH(int, lost);
    QFETCH(QString, marks);
    Fixture f(100000000, lineBit);
    f.decoder->markBit = markBit;
    f.decoder->inlineStep = inlineStep;
    // Three data records give three characters. The time word between them adds none, and it must
    // not disturb the marks on either side.
    f.Decode({Data(1, 0x11) | kLost, Data(1, 0x22), kTimeWord | 5, Data(1, 0x33) | kLost}, 3);
    QCOMPARE(f.decoder->LostCount(), lost);
    QString seen;
    for (const Decoder::Seen &s : f.decoder->seen)
        seen += s.marked ? QLatin1Char('m') : QLatin1Char('-');
    QCOMPARE(seen, marks);
}

void TestcPAFWData::psPerTick_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<quint64>("ps");
    QTest::newRow("100 MHz") << quint64(100000000) << quint64(10000);
    QTest::newRow("200 MHz") << quint64(200000000) << quint64(5000);
    // The tick time follows the halved rate: 10^12 / 300000000 is 3333 after rounding down, where
    // 600 MHz itself would give 1666.
    QTest::newRow("600 MHz ticks at 300 MHz") << quint64(600000000) << quint64(3333);
    // Four ticks' worth here: 10^12 / 250000000 = 4000, not 1000.
    QTest::newRow("1 GHz ticks at 250 MHz") << quint64(1000000000) << quint64(4000);
    // A rate of 0 must not lead to a division. Ticks are then worth nothing and the time stays 0.
    QTest::newRow("rate 0 leaves the time standing") << quint64(0) << quint64(0);
    // The result is larger than 32 bits can hold, so the tick time has to be kept in 64 bits.
    QTest::newRow("3 Hz") << quint64(3) << quint64(333333333333);
}

void TestcPAFWData::psPerTick()
{
    QFETCH(quint64, rate);
    QFETCH(quint64, ps);
    Fixture f(rate);
    f.Decode({Data(2, 0x11)}, 3);
    QCOMPARE(f.decoder->PsPerTick(), ps);
    QCOMPARE(f.decoder->Time(), 2 * ps);
}

void TestcPAFWData::fieldLayout_data()
{
    QTest::addColumn<int>("highestBit");
    QTest::addColumn<int>("width");
    QTest::addColumn<quint32>("data");
    QTest::addColumn<quint32>("field");
    // The lowest bit is 8 - 8 + 1 = 1, so 0x1FE shifted right by one gives 0xFF.
    QTest::newRow("bits 1-8") << 8 << 8 << 0x1FEu << 0xFFu;
    QTest::newRow("bit 0") << 0 << 1 << 0x3u << 0x1u;
    QTest::newRow("bits 12-23") << 23 << 12 << 0xABC123u << 0xABCu;
    // The lowest bit would be 3 - 5 + 1 = -1. Such a field is left out and its destination keeps
    // the value it had.
    QTest::newRow("wider than its top bit: dropped") << 3 << 5 << 0xFu << 0xDEADu;
    QTest::newRow("no width: dropped") << 3 << 0 << 0xFu << 0xDEADu;
}

void TestcPAFWData::fieldLayout()
{
    QFETCH(int, highestBit);
    QFETCH(int, width);
    QFETCH(quint32, data);
    QFETCH(quint32, field);
    Fixture f(100000000, 24);
    // A start value that none of the valid rows produces, so a dropped field can be told from one
    // that was written.
    quint32 destination = 0xDEAD;
    const FirmwareFieldSpec fields[] = {{&destination, highestBit, width}, {}};
    f.decoder->SetFieldLayout(fields);
    f.Decode({Data(0, data)}, 3);
    QCOMPARE(destination, field);
    // A null list leaves no fields.
    f.decoder->SetFieldLayout(nullptr);
    destination = 7;
    f.Decode({Data(0, data)}, 3);
    // The 7 survives, so the pointer from the earlier layout is no longer written through.
    QCOMPARE(destination, 7u);
}

void TestcPAFWData::chunksEndingInsideAWord()
{
    const QVector<quint32> words = {Data(1, 0x101), kTimeWord | 1000, Data(2, 0x2FE), Special(3, 1, 0x21),
                                    Data(4, 0x777) | kLost, Data(5, 0xA0F)};
    // The reference: the same words decoded in one piece.
    Fixture whole;
    whole.Decode(words, 3);
    const QByteArray bytes = Bytes(words);
    // Six words make 24 bytes, cut in two places. Cut 5 leaves one byte of the second word to be
    // carried into the next chunk; cuts 1 and 2 spread the first word over three chunks. When the
    // second cut is 24, the last chunk is empty.
    for (int cut = 1; cut < bytes.size(); ++cut) {
        for (int second = cut + 1; second <= bytes.size(); second += 3) {
            Fixture f;
            const auto *b = reinterpret_cast<const quint8 *>(bytes.constData());
            f.decoder->Decode(b, cut, 3);
            f.decoder->Decode(b + cut, second - cut, 2);
            f.decoder->Decode(b + second, bytes.size() - second, 1);
            QCOMPARE(f.decoder->seen.size(), whole.decoder->seen.size());
            for (int i = 0; i < f.decoder->seen.size(); ++i) {
                QCOMPARE(f.decoder->seen[i].time, whole.decoder->seen[i].time);
                QCOMPARE(f.decoder->seen[i].data, whole.decoder->seen[i].data);
            }
            // A word put together from pieces must be counted once: one flagged word gives one
            // loss, however it was cut.
            QCOMPARE(f.decoder->LostCount(), 1);
            QCOMPARE(f.decoder->Status(), qint16(0x21));
        }
    }
    // A partial word at the end of the run is dropped, nothing else.
    Fixture f;
    // Six bytes are the first word and half of the time word. Ending the run drops that half, and
    // the one complete record stays.
    f.decoder->Decode(reinterpret_cast<const quint8 *>(bytes.constData()), 6, 3);
    QCOMPARE(f.decoder->Decode(nullptr, 0, 0), 0);
    QCOMPARE(f.decoder->seen.size(), 1);
}

void TestcPAFWData::recordBufferTakesTheLargestChunk()
{
    Fixture f;
    QCOMPARE(f.decoder->Decode(nullptr, 0, 3), 0);
    QCOMPARE(f.decoder->BufferEntries(), qint64(0));
    // Words without data, so the decoder logs nothing while the buffer still has to take one entry
    // per word.
    QVector<quint32> chunk(1 << 20, Data(1, 0));
    f.Decode(chunk, 2);
    QCOMPARE(f.decoder->BufferEntries(), qint64(1 << 20));
    f.Decode({Data(1, 0)}, 2);
    // A chunk of one word does not shrink the buffer.
    QCOMPARE(f.decoder->BufferEntries(), qint64(1 << 20));
}

void TestcPAFWData::modesOutsideARun()
{
    // Starts with a mode 2 chunk although no run has begun, then tries two mode values outside 0
    // to 3. The reset count of 0 shows that none of them started a run.
    Fixture f;
    // No first chunk yet: nothing is read.
    QCOMPARE(f.Decode({Data(1, 0x11)}, 2), 0);
    QVERIFY(f.decoder->seen.isEmpty());
    QCOMPARE(f.Decode({Data(1, 0x11)}, 7), 0);
    QCOMPARE(f.Decode({Data(1, 0x11)}, -1), 0);
    QVERIFY(f.decoder->seen.isEmpty());
    QCOMPARE(f.decoder->resets, 0);
    // After the end of a run, further chunks are not read either.
    f.Decode({Data(1, 0x11)}, 3);
    f.Decode({}, 0);
    f.Decode({Data(1, 0x22)}, 2);
    // Still the one record of the ended run: the late chunk added nothing, and it did not start a
    // new run that would have emptied the log.
    QCOMPARE(f.decoder->seen.size(), 1);
}

void TestcPAFWData::endOfRunClosesTheOpenPacket()
{
    Fixture f;
    f.Decode({Data(1, 0x11)}, 3);
    // Opened after the first chunk, so the packet is still open when the run ends.
    f.decoder->Open();
    f.Decode({}, 0);
    QCOMPARE(f.decoder->closes, 1);
    f.Decode({Data(1, 0x11)}, 3);
    f.Decode({}, 0);
    // The second run opened no packet, so the count stays at 1. The open state of the first run
    // must not carry over.
    QCOMPARE(f.decoder->closes, 1);
}

void TestcPAFWData::waveformFollowsTheLineLevels()
{
    Fixture f(100000000, 12);
    // The byte and the store are both in place before the run starts. The last part of this test
    // leaves the byte unset and gets no rows.
    f.module.Param()->Block()[Block::IncludeWaveformOffset] = 1;
    WaveformStore store;
    f.decoder->SetOutputs(nullptr, &store, 0);
    // Line levels from bit 12 up; protocol fields below change nothing.
    f.Decode({Data(0, 0x1011), Data(3, 0x1022), Data(4, 0x3022), kTimeWord | 100, Data(5, 0x0033)}, 3);
    f.Decode({}, 0);
    QVERIFY(store.MapForReading());
    // The levels go 1, 1, 3, 0 at ticks 0, 3, 7 and 112, the time word adding 100 on the way. The
    // unchanged levels at tick 3 give no row, which leaves three.
    QCOMPARE(store.RecordCount(), qint64(3));
    QCOMPARE(store.TimestampAt(0), quint64(0));
    QCOMPARE(store.TimestampAt(1), quint64(7) * 10000);
    QCOMPARE(store.TimestampAt(2), quint64(112) * 10000);
    quint8 row[16] = {};
    store.GetSampleRow(1, row);
    // Bits 12 and 13 of 0x3022 are set, so the row holds 3. The data bits 0x022 below do not show
    // up in it.
    QCOMPARE(int(row[0]), 3);
    store.GetSampleRow(2, row);
    QCOMPARE(int(row[0]), 0);

    // Without the include-waveform byte the store is left alone.
    Fixture quiet;
    WaveformStore untouched;
    quiet.decoder->SetOutputs(nullptr, &untouched, 0);
    quiet.Decode({Data(0, 0x1011), Data(3, 0x3022)}, 3);
    QCOMPARE(untouched.RecordCount(), qint64(0));
}

// Lines that stop changing (or never change, a bus whose records carry no
// levels) still give a waveform as long as the capture: its last row holds
// the last levels at the time of the last word.
void TestcPAFWData::waveformEndsWhereTheCaptureEnds()
{
    Fixture f(100000000, 12);
    f.module.Param()->Block()[Block::IncludeWaveformOffset] = 1;
    WaveformStore store;
    f.decoder->SetOutputs(nullptr, &store, 0);
    f.Decode({Data(0, 0x1011), Data(3, 0x1022), kTimeWord | 100, Data(5, 0x1033)}, 3);
    f.Decode({}, 0);
    QVERIFY(store.MapForReading());
    // The levels stay at 1 throughout, so there is a row for the start and one for the end. In the
    // test above the last change falls on the last word, and no further row follows.
    QCOMPARE(store.RecordCount(), qint64(2));
    QCOMPARE(store.TimestampAt(0), quint64(0));
    // 0 + 3 + 100 + 5 = 108 ticks, counting the time word as well as the data records.
    QCOMPARE(store.TimestampAt(1), quint64(108) * 10000);
    quint8 row[16] = {};
    store.GetSampleRow(1, row);
    QCOMPARE(int(row[0]), 1);
}

void TestcPAFWData::inPlaceWalkMatchesTheConverter_data()
{
    QTest::addColumn<bool>("inlineStep");
    QTest::addColumn<bool>("takesData");
    QTest::addColumn<quint64>("advance");
    QTest::addColumn<int>("fields");
    QTest::newRow("step through the virtual table") << false << false << quint64(0) << 2;
    QTest::newRow("step inlined into the walk") << true << false << quint64(0) << 2;
    QTest::newRow("inlined step that moves the time") << true << false << quint64(3) << 2;
    QTest::newRow("virtual step that moves the time") << false << false << quint64(3) << 2;
    // The count 2 is left out, since the rows above already run with it.
    for (int fields : {0, 1, 3, 4, 5, 6})
        QTest::addRow("inlined step, %d fields", fields) << true << false << quint64(0) << fields;
    QTest::newRow("virtual step, 6 fields") << false << false << quint64(0) << 6;
    // The walk hands the data instead of extracting the fields.
    QTest::newRow("step that takes the data") << true << true << quint64(0) << 2;
    // Needs no field layout, because StepWith cuts low and high out of the data itself.
    QTest::newRow("step that takes the data and moves the time") << true << true << quint64(3) << 0;
}

void TestcPAFWData::inPlaceWalkMatchesTheConverter()
{
    // Without a waveform the words are split in place (with a short road
    // for plain data words); with one, by the converter. Both read every
    // kind of word alike, flags included, and both see the time a decoder
    // moved in its step.
    QFETCH(bool, inlineStep);
    QFETCH(bool, takesData);
    QFETCH(quint64, advance);
    QFETCH(int, fields);
    QVector<quint32> words;
    // A fixed seed gives the same words in each run, so a failure can be repeated. The unsigned
    // arithmetic wraps at 32 bits.
    quint32 seed = 12345;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1103515245u + 12345u;
        quint32 w = seed;
        // The low three bits choose the kind, and this generator takes them through all eight
        // values in turn: 500 time words, 500 special records and 3000 data words. Data words have
        // 2 to 7 in these bits, so their data is not 0. Bit 30 is left as it falls in data and
        // special words, which mixes in lost flags.
        if ((w & 0x7) == 0)
            w = kTimeWord | (w & 0xFFFF);
        else if ((w & 0x7) == 1)
            w = (w & ~0x80000000u) | kSpecial;
        else
            w &= ~(0x80000000u | kSpecial);
        words << w;
    }
    Fixture inPlace;
    Fixture converted;
    // The byte and the store are the one difference between the two fixtures, and they decide
    // which road the words take.
    converted.module.Param()->Block()[Block::IncludeWaveformOffset] = 1;
    WaveformStore store;
    converted.decoder->SetOutputs(nullptr, &store, 0);
    for (Decoder *decoder : {inPlace.decoder, converted.decoder}) {
        decoder->inlineStep = inlineStep;
        decoder->takesData = takesData;
        decoder->advance = advance;
        // Replaces the two-field layout from the constructor, and must come before the decoding.
        decoder->UseFields(fields);
    }
    inPlace.Decode(words, 3);
    converted.Decode(words, 3);
    QCOMPARE(inPlace.decoder->seen.size(), converted.decoder->seen.size());
    // Guards against two nearly empty logs that would agree without showing much.
    QVERIFY(inPlace.decoder->seen.size() > 1000);
    for (int i = 0; i < inPlace.decoder->seen.size(); ++i) {
        const Decoder::Seen &a = inPlace.decoder->seen[i];
        const Decoder::Seen &b = converted.decoder->seen[i];
        QCOMPARE(a.time, b.time);
        QCOMPARE(a.data, b.data);
        QCOMPARE(a.low, b.low);
        QCOMPARE(a.high, b.high);
        QCOMPARE(a.overflow, b.overflow);
        QCOMPARE(a.newData, b.newData);
        QCOMPARE(a.delta, b.delta);
        if (takesData)
            continue; // the walk extracted nothing for this step
        for (int m = 0; m < 4; ++m)
            QCOMPARE(a.more[m], b.more[m]);
    }
    // The data a step is handed are the record's data.
    QCOMPARE(inPlace.decoder->dataMismatches, 0);
    QCOMPARE(converted.decoder->dataMismatches, 0);
    // Each declared field was extracted (the walk's roads must not drop one).
    if (fields >= 6) {
        // The layout has two wide fields over the low bits: more[3] covers bits 0-15 and more[1]
        // bits 0-23. Comparing them with the record's own data catches a field that both roads
        // dropped alike, which the comparison above would miss.
        const Decoder::Seen &last = inPlace.decoder->seen.last();
        QCOMPARE(last.more[3], quint32(last.data & 0xFFFF));
        QCOMPARE(last.more[1], quint32(last.data & 0xFFFFFF));
    }
    // The log holds data records only. The end state also covers special records, losses and the
    // ticks of words after the last data record.
    QCOMPARE(inPlace.decoder->LostCount(), converted.decoder->LostCount());
    QCOMPARE(inPlace.decoder->Status(), converted.decoder->Status());
    QCOMPARE(inPlace.decoder->SecondReading(), converted.decoder->SecondReading());
    QCOMPARE(inPlace.decoder->TwoByteDifference(), converted.decoder->TwoByteDifference());
    QCOMPARE(inPlace.decoder->Time(), converted.decoder->Time());
}

LUMIDEX_TEST_GUILESS_MAIN(TestcPAFWData)
#include "TestcPAFWData.moc"
