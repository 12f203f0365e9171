// The raw memory forms of the stand-in's captures, word by word.

#include "TestSuites.h"

#include "instrument/CaptureMemoryEncoder.h"

#include <QtTest>

#include <cstring>

namespace {
// The upper 64 channels are the complement of the lower ones, so an encoder that took the wrong
// half would give different words.
std::vector<SampleRow> Rows(std::initializer_list<quint64> values)
{
    std::vector<SampleRow> rows;
    for (quint64 v : values) {
        SampleRow r;
        r.lo = v;
        r.hi = ~v;
        rows.push_back(r);
    }
    return rows;
}

// `index` counts 32-bit words, read in the host's byte order; the caller must know that the word
// exists.
quint32 Word(const std::vector<uint8_t> &out, size_t index)
{
    quint32 w = 0;
    std::memcpy(&w, out.data() + 4 * index, 4);
    return w;
}
} // namespace

class TestCaptureMemoryEncoder : public QObject
{
    Q_OBJECT

private slots:
    void packedFirstSampleOnTop();
    void wideForms();
    void transitionalWords();
};

void TestCaptureMemoryEncoder::packedFirstSampleOnTop()
{
    CaptureMemoryEncoder encoder;
    encoder.Setup(CaptureMemoryEncoder::Form::Packed, 16);
    std::vector<uint8_t> out;
    // The third sample has no partner to fill a word, so Encode is expected to give one word and
    // nothing for 0x3333.
    const auto rows = Rows({0x1111, 0x2222, 0x3333});
    encoder.Encode(rows.data(), rows.size(), out);
    QCOMPARE(out.size(), size_t(4));
    QCOMPARE(Word(out, 0), quint32(0x11112222));
}

void TestCaptureMemoryEncoder::wideForms()
{
    const auto rows = Rows({0x0123456789ABCDEFull});
    CaptureMemoryEncoder encoder;
    std::vector<uint8_t> out;
    encoder.Setup(CaptureMemoryEncoder::Form::Words64, 64);
    encoder.Encode(rows.data(), 1, out);
    QCOMPARE(Word(out, 0), quint32(0x01234567));
    QCOMPARE(Word(out, 1), quint32(0x89ABCDEF));
    // Emptied so that word 0 below belongs to the second form and not to the one before.
    out.clear();
    encoder.Setup(CaptureMemoryEncoder::Form::Blocks128, 128);
    encoder.Encode(rows.data(), 1, out);
    // Bytes 0 to 3: channels 96 to 127; bytes 12 to 15: channels 0 to 31.
    QCOMPARE(Word(out, 0), quint32(~0x0123456789ABCDEFull >> 32));
    QCOMPARE(Word(out, 3), quint32(0x89ABCDEF));
}

void TestCaptureMemoryEncoder::transitionalWords()
{
    CaptureMemoryEncoder encoder;
    encoder.Setup(CaptureMemoryEncoder::Form::Transitional, 32, 1, -1);
    std::vector<uint8_t> out;
    std::vector<SampleRow> rows(40);
    rows[0].lo = 5;
    // Samples 0 to 34 hold 5 and samples 35 to 39 hold 6, so the only change comes 35 ticks after
    // the first sample.
    for (size_t i = 1; i < 40; ++i)
        rows[i].lo = i < 35 ? 5 : 6;
    rows.back().lo = 6;
    // Called before the first Encode, so the mark 0x40000000 appears in word 0 beside the value 5.
    encoder.MarkTrigger();
    encoder.Encode(rows.data(), rows.size(), out);
    encoder.Flush(out);
    QCOMPARE(Word(out, 0), quint32(0x40000000u | 5));
    // 35 ticks: a gap of 4, then a word of 31.
    QCOMPARE(Word(out, 1), quint32(0x80000000u | 4));
    QCOMPARE(Word(out, 2), quint32((31u << 24) | 6));
    // Samples 36 to 39 bring no change, so the stream ends with a gap of 4 and has four words in
    // all.
    QCOMPARE(Word(out, 3), quint32(0x80000000u | 4));
    QCOMPARE(out.size(), size_t(16));
}

LUMIDEX_TEST_GUILESS_MAIN(TestCaptureMemoryEncoder)
#include "TestCaptureMemoryEncoder.moc"
