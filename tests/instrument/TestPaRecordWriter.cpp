// Firmware words as the record writer lays them out, checked against the
// word layout the PA decoders read.

#include "TestSuites.h"

#include "device/core/VK3KWqWaveConverter.h"
#include "instrument/PaRecordWriter.h"

#include <QtTest>

using Words = std::vector<uint32_t>;
// Scripts of writer calls are run against PaRecordWriter, and the 32-bit words it appends are
// compared with literals. LevelBits is then checked alone and inside a written record. Last,
// written words go through VK3KWqWaveConverter, which must return the same ticks, data and
// specials. Each case builds its own writer, because pending ticks and the lost mark carry over
// from one call to the next.
Q_DECLARE_METATYPE(Words)

class TestPaRecordWriter : public QObject
{
    Q_OBJECT

private slots:
    void words_data();
    void words();
    void levelBits_data();
    void levelBits();
    void converterReadsItBack_data();
    void converterReadsItBack();
};

namespace {
enum Step
{
    Ticks,
    Data,
    Special,
    Raw,
    Lost,
    Flush,
};
// One scripted writer call. What a and b mean depends on step: for Data they are the data and the
// level bits, for Special the kind and the value. Ticks and Raw use only a; Lost and Flush use
// neither.
struct Action
{
    Step step;
    uint64_t a;
    uint32_t b;
};
using Actions = std::vector<Action>;
} // namespace
// Stands outside the unnamed namespace because the macro specializes a Qt template, which has to
// happen at global scope.
Q_DECLARE_METATYPE(Actions)

void TestPaRecordWriter::words_data()
{
    QTest::addColumn<int>("lineBit");
    QTest::addColumn<Actions>("actions");
    QTest::addColumn<Words>("expected");

    QTest::newRow("ticks in bits 24-28") << 12 << Actions{{Ticks, 31, 0}, {Data, 0x141, 0}}
                                         << Words{0x1F000141u};
    // The record keeps the most ticks its field holds and the time word takes the excess: 32 - 31
    // = 1.
    QTest::newRow("32 ticks: a time word first") << 12 << Actions{{Ticks, 32, 0}, {Data, 0x41, 0}}
                                                 << Words{0x80000001u, 0x1F000041u};
    // A time word holds at most 0xFFFFFF ticks, so the excess of 0xFFFFFF + 5 is split over two,
    // the full one first.
    QTest::newRow("long idle: full time words")
        << 12 << Actions{{Ticks, 0xFFFFFFull + 31 + 5, 0}, {Data, 0x41, 0}}
        << Words{0x80FFFFFFu, 0x80000005u, 0x1F000041u};
    QTest::newRow("protocol bits stay below the line bit") << 12 << Actions{{Data, 0xFFFFF, 0}} << Words{0x00000FFFu};
    // Kind 2 lands at bit 12 as 0x2000. The value 0x1400 is cut to its low 12 bits, 0x400, so it
    // cannot run into the kind.
    QTest::newRow("special: bit 29, kind, value")
        << 12 << Actions{{Ticks, 3, 0}, {Special, 2, 0x1400}} << Words{0x23002400u};
    // Of 40 ticks, 9 go to the time word and 31 to the record. The lost mark waits for that record
    // and is used up by it, so 0x42 goes out without bit 30.
    QTest::newRow("overflow bit on the next record, not on time words")
        << 12 << Actions{{Lost, 0, 0}, {Ticks, 40, 0}, {Data, 0x41, 0}, {Data, 0x42, 0}}
        << Words{0x80000009u, 0x5F000041u, 0x00000042u};
    // A raw word passes through unchanged and has no room for ticks, so all 7 go ahead of it and
    // the next record starts from 0.
    QTest::newRow("a raw word: its time before it in time words")
        << 12 << Actions{{Ticks, 7, 0}, {Raw, 0x12345678u, 0}, {Data, 0x41, 0}}
        << Words{0x80000007u, 0x12345678u, 0x00000041u};
    QTest::newRow("the end's time") << 12 << Actions{{Ticks, 9, 0}, {Flush, 0, 0}} << Words{0x80000009u};
    // Wide form: S bits of data, the ticks in bits S to 28.
    QTest::newRow("line bit 25: 4 tick bits") << 25 << Actions{{Ticks, 15, 0}, {Data, 0x1ABCDEF, 0}}
                                              << Words{0x1FABCDEFu};
    // Bits 25 to 28 hold at most 15, so 1 tick moves out and 15 << 25 gives 0x1E000000.
    QTest::newRow("line bit 25: 16 ticks need a time word")
        << 25 << Actions{{Ticks, 16, 0}, {Data, 0x41, 0}} << Words{0x80000001u, 0x1E000041u};
    QTest::newRow("line bit 28: one tick bit") << 28 << Actions{{Ticks, 1, 0}, {Data, 0xFFFFFFF, 0}}
                                               << Words{0x1FFFFFFFu};
    // No data bits are left here: 0xFFFF is dropped and the ticks sit at bit 0.
    QTest::newRow("line bit 29: the whole field is ticks")
        << 29 << Actions{{Ticks, 5, 0}, {Data, 0xFFFF, 0}} << Words{0x00000005u};
}

void TestPaRecordWriter::words()
{
    QFETCH(int, lineBit);
    QFETCH(Actions, actions);
    QFETCH(Words, expected);
    PaRecordWriter writer(lineBit);
    Words out;
    for (const Action &action : actions) {
        switch (action.step) {
        case Ticks:
            writer.AddTicks(action.a);
            break;
        case Data:
            writer.Data(uint32_t(action.a), action.b, out);
            break;
        case Special:
            writer.Special(int(action.a), action.b, out);
            break;
        case Raw:
            writer.Raw(uint32_t(action.a), out);
            break;
        case Lost:
            writer.MarkLost();
            break;
        case Flush:
            writer.FlushTime(out);
            break;
        }
    }
    QCOMPARE(out, expected);
}

void TestPaRecordWriter::levelBits_data()
{
    QTest::addColumn<int>("lineBit");
    QTest::addColumn<quint64>("levels");
    QTest::addColumn<uint>("bits");
    QTest::newRow("channel c at line bit + c") << 12 << quint64(0b101) << uint(0b101u << 12);
    // Bits 20 to 23 leave room for four channels; higher ones would run into the ticks.
    QTest::newRow("only what fits below bit 24") << 20 << ~quint64(0) << uint(0xF00000u);
    QTest::newRow("line bit 0: the whole field") << 0 << quint64(0xFFFFFFFF) << uint(0xFFFFFFu);
    QTest::newRow("no levels in the wide form") << 25 << ~quint64(0) << 0u;
}

void TestPaRecordWriter::levelBits()
{
    QFETCH(int, lineBit);
    QFETCH(quint64, levels);
    QFETCH(uint, bits);
    PaRecordWriter writer(lineBit);
    QCOMPARE(uint(writer.LevelBits(levels)), bits);
    Words out;
    writer.Data(0x7, writer.LevelBits(levels), out);
    QCOMPARE(out.size(), size_t(1));
    // Removing the ticks above bit 23 and the data under DataMask leaves just the levels, so the
    // 0x7 written beside them must not disturb them.
    QCOMPARE(out[0] & 0xFFFFFFu & ~writer.DataMask(), bits);
}

void TestPaRecordWriter::converterReadsItBack_data()
{
    QTest::addColumn<int>("lineBit");
    for (int bit : {8, 12, 21, 25, 26, 28})
        QTest::addRow("line bit %d", bit) << bit;
}

void TestPaRecordWriter::converterReadsItBack()
{
    // The records as the decoders' converter splits them: every record's
    // ticks and data, the specials' kind and value.
    QFETCH(int, lineBit);
    PaRecordWriter writer(lineBit);
    Words out;
    // The values sit around the limits of the tick field and the time word. At line bit 28 a
    // record holds one tick, so 0x1000005 needs two time words: 0xFFFFFF and 5.
    const uint64_t ticks[] = {0, 1, 15, 31, 32, 1000, 0xFFFFFF, 0x1000005};
    // Cut to the line bit, since higher bits would not come back: 0xEF at line bit 8. It stays
    // nonzero for each line bit listed, which the read loop needs to tell a record from a time
    // word.
    const uint32_t data = 0x0ABCDEF & writer.DataMask();
    for (uint64_t t : ticks) {
        writer.AddTicks(t);
        writer.Data(data, 0, out);
        writer.AddTicks(t);
        writer.Special(3, 0x5A5, out);
    }
    VK3KWqWaveConverter converter;
    converter.Setup(1, quint32(lineBit), nullptr, 100000000, -1);
    converter.Attach(reinterpret_cast<const quint8 *>(out.data()), out.size() * 4);
    quint32 head = 0;
    quint64 value = 0;
    for (uint64_t t : ticks) {
        // Each tick count was written twice, before a data record and before a special, so it must
        // be read back twice.
        for (int special = 0; special < 2; ++special) {
            uint64_t seen = 0;
            bool record = false;
            // Sums the ticks of leading time words and of the record that ends them; a word with
            // value 0 counts as time only.
            while (!record && converter.NextRecord(head, value)) {
                // Time words carry ticks only, no data and no flags.
                seen += head & 0xFFFFFF;
                record = value != 0;
                // In the converter's head the special's kind is at bits 24 to 27, not at bit 12 as
                // in the written word.
                if (head & 0x20000000u) {
                    QCOMPARE(int((head >> 24) & 0x0F), 3);
                    QCOMPARE(quint32(value), 0x5A5u);
                    record = true;
                }
            }
            QVERIFY(record);
            QCOMPARE(seen, t);
            if (!special && data)
                QCOMPARE(quint32(value), data);
        }
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestPaRecordWriter)
#include "TestPaRecordWriter.moc"
