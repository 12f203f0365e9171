// The transitional word converter: whole conversions against a plain
// reference of encoded random samples, and the word-level rules.

#include "TestSuites.h"

#include "device/core/RawChunkReader.h"
#include "device/core/VK3KWqWaveConverter.h"
#include "instrument/CaptureMemoryEncoder.h"
#include "waveform/core/WaveformStore.h"

#include "TestHome.h"

#include <QtTest>

#include <memory>
#include <random>

namespace {

// Ticks per second and the length of one tick in picoseconds: 1e12 / 250000000 = 4000. Change them
// together, as the expected times are built from kPeriod.
constexpr quint64 kBase = 250000000;
constexpr quint64 kPeriod = 4000;

// Packs the words as four bytes each in the byte order of the host, the layout the converter is
// given as raw data.
QByteArray Words(std::initializer_list<quint32> words)
{
    QByteArray bytes;
    for (quint32 w : words)
        bytes.append(reinterpret_cast<const char *>(&w), 4);
    return bytes;
}

// Puts the ticks from bit 24 up and the value below: Sample(3, 7) is 0x03000007. Nothing is
// masked, so a value over 24 bits would spill into the ticks, and 32 ticks or more into the flags
// from bit 29 up.
quint32 Sample(quint32 ticks, quint32 value)
{
    return (ticks << 24) | value;
}

// Bit 31 marks a word that only lets time pass: Gap(1000) is 0x800003E8.
quint32 Gap(quint32 ticks)
{
    return 0x80000000u | ticks;
}

// Each row is a time in picoseconds with its value. triggerTime counts only when triggered is
// true.
struct Converted
{
    QVector<QPair<quint64, quint32>> rows;
    bool triggered = false;
    quint64 triggerTime = 0;
};

// Runs one whole conversion into a fresh store and reads everything back. The buffer holds just 64
// words, so longer inputs have to carry level and time from one filling to the next.
Converted Convert(const QByteArray &raw, int subSamples, int tickBits, bool validFlag, quint64 chunk = 64)
{
    WaveformStore store;
    VK3KWqWaveConverter converter;
    converter.Setup(subSamples, 0, &store, kBase, tickBits);
    MemoryRawSource source(reinterpret_cast<const quint8 *>(raw.constData()), quint64(raw.size()), chunk);
    std::vector<quint8> buffer(256);
    converter.Convert(buffer.data(), buffer.size(), source, &store, validFlag);
    store.MapForReading();
    Converted result;
    for (qint64 i = 0; i < store.RecordCount(); ++i) {
        // Cleared for each row, so that no bytes of the row before can show in the value.
        quint32 value = 0;
        store.GetSampleRow(i, reinterpret_cast<quint8 *>(&value));
        result.rows.append({store.TimestampAt(i), value});
    }
    result.triggered = converter.GetTriggerTime(&result.triggerTime);
    return result;
}

} // namespace

class TestVK3KWqWaveConverter : public QObject
{
    Q_OBJECT

private slots:
    void encodedSamples_data();
    void encodedSamples();
    void unchangingLevels();
    void subSampleFields();
    void closingRowNeverBeforeLastRow();
    void validFlagSkipsWords();
    void triggerOnGapWord();
    void wideFormFromTickBits();
    void convertBlock();
    void nextRecordHeads();
    void wideRecordsFeedTheirValue_data();
    void wideRecordsFeedTheirValue();
    void largeCapturesIntoFileBackedStores_data();
    void largeCapturesIntoFileBackedStores();

private:
    // The file-backed stores' temporary files go under it.
    std::unique_ptr<TestHome> m_home = std::make_unique<TestHome>();
};

void TestVK3KWqWaveConverter::encodedSamples_data()
{
    QTest::addColumn<int>("subSamples");
    QTest::addColumn<int>("tickBits");
    QTest::addColumn<double>("density");
    // The low density leaves long stretches without a change, the high one changes the level every
    // few samples. A tickBits of -1 selects the narrow form.
    for (int f : {1, 2, 4, 8}) {
        for (double d : {0.0005, 0.3}) {
            QTest::newRow(qPrintable(QStringLiteral("narrow F=%1 %2").arg(f).arg(d))) << f << -1 << d;
        }
    }
    QTest::newRow("wide D=1") << 1 << 1 << 0.01;
    QTest::newRow("wide D=5 F=2") << 2 << 5 << 0.2;
}

void TestVK3KWqWaveConverter::encodedSamples()
{
    QFETCH(int, subSamples);
    QFETCH(int, tickBits);
    QFETCH(double, density);
    // Narrow words share 24 level bits among the sub-samples, wide ones what 29 bits leave after
    // the ticks. F=8 narrow gives 3 bits each, D=5 with F=2 gives (29 - 5) / 2 = 12.
    const int fieldBits = (tickBits >= 0 ? 29 - tickBits : 24) / subSamples;
    const quint32 mask = (1u << fieldBits) - 1;
    std::mt19937 rng(unsigned(subSamples * 10 + tickBits + 2));
    std::bernoulli_distribution change(density);
    // Always 40000 words' worth of samples, whatever the number of sub-samples.
    std::vector<SampleRow> samples(size_t(40000 * subSamples));
    quint32 level = rng() & mask;
    for (SampleRow &s : samples) {
        if (change(rng))
            level = rng() & mask;
        s.lo = level;
    }
    CaptureMemoryEncoder encoder;
    encoder.Setup(CaptureMemoryEncoder::Form::Transitional, 32, subSamples, tickBits);
    std::vector<uint8_t> out;
    encoder.Encode(samples.data(), samples.size(), out);
    // Brings out what the encoder may still hold after the last sample, so that the raw data
    // covers all of them.
    encoder.Flush(out);
    const QByteArray raw(reinterpret_cast<const char *>(out.data()), int(out.size()));

    // Plain reference: a row per change; sample n lies in word n / F at
    // sub-sample n % F.
    const quint64 subPeriod = quint64(1e12 / (double(subSamples) * double(kBase)));
    QVector<QPair<quint64, quint32>> want;
    // With F=8, sample 13 lies in word 1 at sub-sample 5, so its time is 4000 + 5 x 500 = 6500.
    for (size_t n = 0; n < samples.size(); ++n) {
        const quint32 v = quint32(samples[n].lo);
        if (want.isEmpty() || want.last().second != v)
            want.append(
                {quint64(n / size_t(subSamples)) * kPeriod + quint64(n % size_t(subSamples)) * subPeriod, v});
    }
    // 4093 is no multiple of four, so the chunk size does not match whole words.
    const Converted got = Convert(raw, subSamples, tickBits, false, 4093);
    // Names the first differing row with its values, which comparing the whole lists would not
    // show as clearly.
    for (int i = 0; i < want.size() && i < got.rows.size(); ++i) {
        if (got.rows[i] != want[i])
            QFAIL(qPrintable(QStringLiteral("row %1: %2 %3, want %4 %5")
                                 .arg(i)
                                 .arg(got.rows[i].first)
                                 .arg(got.rows[i].second)
                                 .arg(want[i].first)
                                 .arg(want[i].second)));
    }
    QCOMPARE(got.rows.mid(0, want.size()), want);
    // The one row beyond the reference is the closing row, which repeats the last level at the end
    // of the capture.
    QCOMPARE(got.rows.size(), want.size() + 1);
    // The last word starts at 39999 x 4000. A change in one of its later sub-samples lies after
    // that, up to 3500 later with F=8, and then the closing row takes the time of that change.
    const quint64 end = quint64(samples.size() / size_t(subSamples) - 1) * kPeriod;
    QCOMPARE(got.rows.last().first, std::max(end, want.last().first));
    QCOMPARE(got.rows.last().second, want.last().second);
}

void TestVK3KWqWaveConverter::unchangingLevels()
{
    const Converted got =
        Convert(Words({Sample(0, 0x123), Gap(1000), Sample(5, 0x123), Gap(7)}), 1, -1, false);
    // The second sample repeats the level and adds no row, but its ticks count: 0 + 1000 + 5 + 7 =
    // 1012 for the closing row.
    QCOMPARE(got.rows.size(), 2);
    QCOMPARE(got.rows[0], qMakePair(quint64(0), quint32(0x123)));
    QCOMPARE(got.rows[1], qMakePair(quint64(1012) * kPeriod, quint32(0x123)));
}

void TestVK3KWqWaveConverter::subSampleFields()
{
    // Eight 3-bit fields, the first in bits 21 to 23: 7,7,1,1,1,0,0,0.
    const quint32 fields = (7u << 21) | (7u << 18) | (1u << 15) | (1u << 12) | (1u << 9);
    const Converted got = Convert(Words({Sample(2, fields)}), 8, -1, false);
    const quint64 sub = 500; // 1e12 / (8 x 250 MHz)
    // Only fields 0, 2 and 5 bring a new value, at 8000, 9000 and 10500; the closing row makes
    // four.
    QCOMPARE(got.rows.size(), 4);
    QCOMPARE(got.rows[0], qMakePair(quint64(2) * kPeriod, quint32(7)));
    QCOMPARE(got.rows[1], qMakePair(quint64(2) * kPeriod + 2 * sub, quint32(1)));
    QCOMPARE(got.rows[2], qMakePair(quint64(2) * kPeriod + 5 * sub, quint32(0)));
    // The closing row does not go before the last sub-sample row.
    QCOMPARE(got.rows[3], qMakePair(quint64(2) * kPeriod + 5 * sub, quint32(0)));
}

void TestVK3KWqWaveConverter::closingRowNeverBeforeLastRow()
{
    // Two sub-samples; the last word changes in its second half.
    const quint32 word = (0x5u << 12) | 0x6u;
    const Converted got = Convert(Words({Sample(0, (0x5u << 12) | 0x5u), Sample(3, word)}), 2, -1, false);
    QVERIFY(got.rows.size() >= 2);
    // The last word starts at 12000 but its second half changes the level at 14000. Closing at the
    // start of the word would make the times run backwards.
    QVERIFY(got.rows.last().first >= got.rows.at(got.rows.size() - 2).first);
}

void TestVK3KWqWaveConverter::validFlagSkipsWords()
{
    const quint32 valid = 1u << 29;
    // The first word is taken though its flag is clear; the third is
    // skipped with its ticks.
    const Converted got =
        Convert(Words({Sample(1, 0x10), valid | Sample(2, 0x20), Sample(9, 0x30), valid | Sample(3, 0x40)}),
                1, -1, true);
    // Three levels and the closing row. The times are 1, 1 + 2 and 1 + 2 + 3 ticks; had the
    // skipped word's 9 ticks counted, the last level would lie at 15.
    QCOMPARE(got.rows.size(), 4);
    QCOMPARE(got.rows[0], qMakePair(quint64(1) * kPeriod, quint32(0x10)));
    QCOMPARE(got.rows[1], qMakePair(quint64(3) * kPeriod, quint32(0x20)));
    QCOMPARE(got.rows[2], qMakePair(quint64(6) * kPeriod, quint32(0x40)));
}

void TestVK3KWqWaveConverter::triggerOnGapWord()
{
    const Converted got = Convert(Words({Sample(0, 1), Gap(50) | 0x40000000u, Sample(1, 2)}), 1, -1, false);
    QVERIFY(got.triggered);
    // Bit 30 flags the trigger and must not count as ticks. The trigger lies at the end of the
    // gap, 50 ticks, before the next sample's own tick is added.
    QCOMPARE(got.triggerTime, quint64(50) * kPeriod);
}

void TestVK3KWqWaveConverter::wideFormFromTickBits()
{
    VK3KWqWaveConverter converter;
    // No store is needed here, as only the form is asked for. Five tick bits leave 29 - 5 = 24 for
    // the channels.
    converter.Setup(1, 0, nullptr, kBase, 5);
    QVERIFY(converter.IsWide());
    QCOMPARE(converter.ChannelBits(), 24);
    // Gap words add 29 bits in the conversion.
    const Converted got =
        Convert(Words({Sample(0, 0xABCDE), 0x80000000u | 0x10000000u, Sample(1, 0x1)}), 1, 5, false);
    // The gap's single bit 28 lies above the 24 bits that narrow gaps use in these tests. It must
    // survive, and the next sample adds one tick.
    QCOMPARE(got.rows[1], qMakePair(quint64(0x10000001) * kPeriod, quint32(0x1)));
}

void TestVK3KWqWaveConverter::convertBlock()
{
    VK3KWqWaveConverter converter;
    WaveformStore store;
    converter.Setup(1, 0, nullptr, kBase, -1);
    // Three bytes do not make up one word, so the block is refused.
    QVERIFY(!converter.ConvertBlock(reinterpret_cast<const quint8 *>("abc"), 3, &store, kBase));
    const QByteArray raw = Words({Gap(100), Gap(5), Sample(3, 7), Sample(2, 7), Sample(1, 9)});
    QVERIFY(converter.ConvertBlock(reinterpret_cast<const quint8 *>(raw.constData()), quint64(raw.size()),
                                   &store, kBase));
    store.MapForReading();
    // The block starts at its first sample: the gaps of 100 and 5 and that sample's own 3 ticks
    // are dropped. The repeated 7 adds 2 ticks and the 9 one more, which puts the second row at 3.
    // Unlike Convert(), no closing row follows.
    QCOMPARE(store.RecordCount(), qint64(2));
    QCOMPARE(store.TimestampAt(0), quint64(0));
    QCOMPARE(store.TimestampAt(1), quint64(3) * kPeriod);
}

void TestVK3KWqWaveConverter::nextRecordHeads()
{
    VK3KWqWaveConverter converter;
    converter.Setup(1, 4, nullptr, kBase, -1);
    const QByteArray raw = Words({Gap(77), (1u << 30) | Sample(3, 0xABC), (1u << 29) | (0x3u << 12) | 0x456});
    converter.Attach(reinterpret_cast<const quint8 *>(raw.constData()), quint64(raw.size()));
    quint32 head = 0;
    quint64 value = 0;
    QVERIFY(converter.NextRecord(head, value));
    // A gap word gives its ticks as the head, without the mark in bit 31.
    QCOMPARE(head, quint32(77));
    QVERIFY(converter.NextRecord(head, value));
    // The trigger flag moves from bit 30 of the word to bit 28 of the head, with the 3 ticks in
    // the low bits.
    QCOMPARE(head, quint32(0x10000003));
    QCOMPARE(value, quint64(0xABC));
    QVERIFY(converter.NextRecord(head, value));
    // In a word with bit 29 set, the four bits from bit 12 up come out in bits 24 to 27 of the
    // head, and the value keeps the 12 bits below them.
    QCOMPARE(head & 0x0F000000u, quint32(0x03000000));
    QCOMPARE(value, quint64(0x456));
    // With the three words used up, the call reports the end.
    QVERIFY(!converter.NextRecord(head, value));
}

void TestVK3KWqWaveConverter::largeCapturesIntoFileBackedStores_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("density");
    QTest::addColumn<bool>("gaps");
    // A density of 1.0 draws a new level for each word, so nearly all of the 700000 words give a
    // row; 1/4096 gives fewer than two hundred on average.
    QTest::newRow("mapped full") << int(WaveformStore::ListKind::MapFile) << 1.0 << false;
    QTest::newRow("mapped low") << int(WaveformStore::ListKind::MapFile) << 1.0 / 4096 << false;
    QTest::newRow("mapped low with gaps") << int(WaveformStore::ListKind::MapFile) << 1.0 / 4096 << true;
    QTest::newRow("paged full") << int(WaveformStore::ListKind::PagedFile) << 1.0 << false;
    QTest::newRow("paged low") << int(WaveformStore::ListKind::PagedFile) << 1.0 / 4096 << false;
}

// One sample per word, as a 24-channel capture at the base rate stores it:
// more rows than the conversion batches at once, some words carrying
// ticks of their own or standing for gaps, into the stores a capture really
// goes to.
void TestVK3KWqWaveConverter::largeCapturesIntoFileBackedStores()
{
    QFETCH(int, kind);
    QFETCH(double, density);
    QFETCH(bool, gaps);
    std::mt19937 rng(unsigned(kind * 7 + (gaps ? 1 : 0) + int(density)));
    std::bernoulli_distribution change(density);
    std::bernoulli_distribution gap(0.001);
    QByteArray raw;
    QVector<QPair<quint64, quint32>> want;
    // 64 bits are needed: a single gap can last 16777215 ticks, and that times 4000 is far beyond
    // 32 bits.
    quint64 ticks = 0;
    quint32 level = rng() & 0xFFFFFF;
    for (int n = 0; n < 700000; ++n) {
        if (change(rng))
            level = rng() & 0xFFFFFF;
        // At most 31 ticks, which fill bits 24 to 28 and stay clear of the flags above.
        const quint32 step = n == 0 ? 0 : 1 + rng() % 31;
        // The gap goes in before the sample, in the raw data as in the tick count, so it delays
        // the sample that follows.
        if (gaps && gap(rng)) {
            const quint32 length = 1 + rng() % 0xFFFFFF;
            raw += Words({Gap(length)});
            ticks += length;
        }
        ticks += step;
        raw += Words({Sample(step, level)});
        if (want.isEmpty() || want.last().second != level)
            want.append({ticks * kPeriod, level});
    }
    WaveformStore store;
    QVERIFY(store.SetListKind(WaveformStore::ListKind(kind)));
    VK3KWqWaveConverter converter;
    converter.Setup(1, 0, &store, kBase, -1);
    MemoryRawSource source(reinterpret_cast<const quint8 *>(raw.constData()), quint64(raw.size()), 1000003);
    // The raw data is at least 2800000 bytes and the buffer 1048576, so the conversion needs
    // several fillings.
    std::vector<quint8> buffer(1 << 20);
    QVERIFY(converter.Convert(buffer.data(), buffer.size(), source, &store, false));
    QVERIFY(store.MapForReading());
    // The closing row: the last level again, at the tick of the last word, whether or not that
    // word changed it.
    want.append({ticks * kPeriod, want.last().second});
    QCOMPARE(store.RecordCount(), qint64(want.size()));
    for (int i = 0; i < want.size(); ++i) {
        quint32 value = 0;
        store.GetSampleRow(i, reinterpret_cast<quint8 *>(&value));
        const QPair<quint64, quint32> got(store.TimestampAt(i), value);
        if (got != want[i])
            QFAIL(qPrintable(QStringLiteral("row %1: %2 %3, want %4 %5")
                                 .arg(i)
                                 .arg(got.first)
                                 .arg(got.second)
                                 .arg(want[i].first)
                                 .arg(want[i].second)));
    }
}

// A protocol decoder of the wide form (28 or 32 value bits) still shows a
// waveform when it asks for one: each record's value is a row, as the
// narrow form's level bits are.
void TestVK3KWqWaveConverter::wideRecordsFeedTheirValue_data()
{
    QTest::addColumn<int>("shift");
    QTest::addColumn<QVector<quint32>>("values");
    QTest::addColumn<bool>("timed");
    QTest::newRow("28 value bits") << 28 << QVector<quint32>{0x0ABCDEF, 0x8000001} << true;
    // With 32 the whole field counts as ticks: only the value is checked.
    QTest::newRow("32: no value bits") << 32 << QVector<quint32>{0} << false;
}

void TestVK3KWqWaveConverter::wideRecordsFeedTheirValue()
{
    QFETCH(int, shift);
    QFETCH(QVector<quint32>, values);
    QFETCH(bool, timed);
    WaveformStore store;
    VK3KWqWaveConverter converter;
    // The value width goes in as the second argument here, while tickBits stays -1.
    converter.Setup(1, quint32(shift), &store, kBase, -1);
    // A record, 10 ticks, a second record, 5 ticks, the same record again,
    // a status word: two rows (one when no value bits are left) and the
    // closing row at the last tick.
    const quint32 status = (1u << 29) | (0x2u << 24) | 0x123;
    const QByteArray raw = Words({0x0ABCDEF, Gap(10), 0x8000001, Gap(5), 0x8000001, status});
    converter.Attach(reinterpret_cast<const quint8 *>(raw.constData()), quint64(raw.size()));
    quint32 head = 0;
    quint64 value = 0;
    // The loop needs no body: NextRecord() feeds the store given to Setup() as it goes.
    while (converter.NextRecord(head, value)) {
    }
    // Adds the closing row, so it has to come before the store is read.
    converter.CloseStream();
    QVERIFY(store.MapForReading());
    // The repeated record and the status word give no row of their own, which leaves the values
    // and the closing row.
    QCOMPARE(store.RecordCount(), qint64(values.size() + 1));
    for (int i = 0; i < values.size(); ++i) {
        quint32 row = 0;
        store.GetSampleRow(i, reinterpret_cast<quint8 *>(&row));
        QCOMPARE(row, values[i]);
    }
    QCOMPARE(store.TimestampAt(0), quint64(0));
    if (timed) {
        QCOMPARE(store.TimestampAt(1), 10 * kPeriod);
        // The closing row counts both gaps, 10 + 5, though the level last changed at 10.
        QCOMPARE(store.TimestampAt(values.size()), 15 * kPeriod);
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestVK3KWqWaveConverter)
#include "TestVK3KWqWaveConverter.moc"
