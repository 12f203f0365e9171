#include "fileio/core/LawSampleDecoder.h"

#include "waveform/core/WaveformStore.h"

#include <QtEndian>

#include <cstring>
#include <limits>
#include <vector>

// Collects the rows of a decode in blocks before they go into the store, and
// keeps the running time. Times are picoseconds; a time past the largest a
// page holds stops the decode.
class LawSampleDecoder::RowSink
{
public:
    static constexpr size_t kBlockRows = 65536;
    static constexpr quint64 kMaxTime = quint64(std::numeric_limits<qint64>::max());

    RowSink(WaveformStore *store, qint64 periodPs, qint64 rowLimit)
        : m_store(store), m_period(quint64(periodPs)), m_rowLimit(rowLimit)
    {
        m_times.reserve(kBlockRows);
        m_values.reserve(kBlockRows);
    }

    // The first value of the data, at time 0.
    void First(quint64 value)
    {
        Push(0, value);
        m_last = value;
    }

    // A value that starts at the running time; a row only when it differs
    // from the last one.
    bool Value(quint64 value)
    {
        if (value == m_last)
            return false;
        Push(m_time > m_shift ? m_time - m_shift : 0, value);
        m_last = value;
        return true;
    }

    // Moves the running time on by periods sample periods; false (and the
    // sink is full) when that passes the largest time.
    bool Advance(quint64 periods)
    {
        quint64 span = 0;
        quint64 next = 0;
        if (__builtin_mul_overflow(periods, m_period, &span) || __builtin_add_overflow(m_time, span, &next) ||
            next > kMaxTime) {
            m_overflow = true;
            return false;
        }
        m_time = next;
        return true;
    }

    // Sets the running time (not below it) where the caller counts it.
    void SetTime(quint64 time) { m_time = time; }
    quint64 Last() const { return m_last; }

    // The row that closes the data at the running time.
    void Close(quint64 value) { Push(m_time, value); }

    // Rows that follow are placed periods earlier than the running time.
    void ShiftBack(quint64 periods)
    {
        quint64 shift = 0;
        m_shift = __builtin_mul_overflow(periods, m_period, &shift) ? kMaxTime : shift;
    }

    bool Flush()
    {
        if (m_failed)
            return false;
        if (!m_times.empty() &&
            !m_store->AppendRecords(m_times.data(), reinterpret_cast<const quint8 *>(m_values.data()),
                                    qint64(m_times.size())))
            m_failed = true;
        m_times.clear();
        m_values.clear();
        return !m_failed;
    }

    bool Stopped() const { return m_overflow || m_full || m_failed; }
    bool Overflowed() const { return m_overflow; }
    bool Full() const { return m_full; }
    quint64 Time() const { return m_time; }
    quint64 Period() const { return m_period; }

private:
    void Push(quint64 time, quint64 value)
    {
        if (m_rows == m_rowLimit) {
            m_full = true;
            return;
        }
        ++m_rows;
        m_times.push_back(time);
        m_values.push_back(qToLittleEndian(value));
        if (m_times.size() == kBlockRows)
            Flush();
    }

    WaveformStore *m_store;
    quint64 m_period;
    qint64 m_rowLimit;
    qint64 m_rows = 0;
    quint64 m_time = 0;
    quint64 m_shift = 0;
    quint64 m_last = 0;
    bool m_overflow = false;
    bool m_full = false;
    bool m_failed = false;
    std::vector<quint64> m_times;
    std::vector<quint64> m_values;
};

namespace law_samples {

inline quint64 Element64(const uchar *p)
{
    return qFromLittleEndian<quint64>(p);
}

inline quint32 Element32(const uchar *p)
{
    return qFromLittleEndian<quint32>(p);
}

inline quint64 Bits(quint64 word, int low, int count)
{
    return (word >> low) & ((quint64(1) << count) - 1);
}

// Bits 35 and 34 of an element, the marks of the 64-bit run-length forms.
inline int Marks(quint64 element)
{
    return int((element >> 34) & 3);
}

} // namespace law_samples

using namespace law_samples;

bool LawSampleDecoder::IsKnownEncoding(qint32 encoding)
{
    return encoding == PackedSamples || (encoding >= Samples36 && encoding <= SamplePairs16);
}

qint64 LawSampleDecoder::RowLimitForMemory(const platform::MemoryStatus &memory, int bytesPerRow)
{
    constexpr qint64 kPageRows = 0x7FFFFFFF;
    if (!memory.valid)
        return kPageRows;
    const quint64 freeBytes = qMin(memory.availablePhysical, memory.availableAddressSpace) / 2;
    // A row is its 8-byte time and its sample bytes; the lists grow by
    // doubling, so a row may briefly take twice that.
    const quint64 rowBytes = 2 * (8 + quint64(qMax(bytesPerRow, 1)));
    return qint64(qBound<quint64>(1, freeBytes / rowBytes, quint64(kPageRows)));
}

bool LawSampleDecoder::Decode(qint32 encoding, const uchar *data, qint64 size, qint64 periodPs,
                              qint32 bitsPerWord, qint32 bitsPerSample, WaveformStore *store)
{
    m_error.clear();
    m_warning.clear();
    RowSink sink(store, qMax<qint64>(periodPs, 1), m_rowLimit);
    switch (encoding) {
    case PackedSamples:
        DecodePacked(data, size, bitsPerWord, bitsPerSample, sink);
        break;
    case Samples36:
        Decode36(data, size, sink);
        break;
    case Samples8:
        Decode8(data, size, sink);
        break;
    case Samples32:
        Decode32(data, size, sink);
        break;
    case SamplePairs16:
        DecodePairs16(data, size, sink);
        break;
    default:
        m_error = tr("The sample encoding %1 is not known.").arg(encoding);
        return false;
    }
    if (!sink.Flush()) {
        m_error = store->ErrorString();
        return false;
    }
    if (sink.Overflowed())
        m_warning = tr("The samples run past the longest time a page holds; the rest is left out.");
    else if (sink.Full())
        m_warning = m_rowLimit < 0x7FFFFFFF
                        ? tr("The samples make more than %1 rows, the most this machine's free memory holds; "
                             "the rest is left out.")
                              .arg(m_rowLimit)
                        : tr("The samples make more than %1 rows, the most a page holds; the rest is left out.")
                              .arg(m_rowLimit);
    return true;
}

void LawSampleDecoder::DecodePacked(const uchar *data, qint64 size, qint32 bitsPerWord, qint32 bitsPerSample,
                                    RowSink &sink)
{
    const qint64 words = size / 8;
    const int n = bitsPerSample > 0 ? bitsPerWord / bitsPerSample : 0;
    if (words == 0 || bitsPerSample < 1 || bitsPerSample > 64)
        return;
    const quint64 mask = bitsPerSample == 64 ? ~quint64(0) : (quint64(1) << bitsPerSample) - 1;
    sink.First(Element64(data) & mask);
    if (n <= 0) {
        sink.Close(Element64(data) & mask);
        return;
    }
    // Only as many samples as the page's time can hold, so the time is
    // counted here without overflow checks.
    const quint64 period = sink.Period();
    const quint64 maxSamples = RowSink::kMaxTime / period;
    quint64 samples = 0;
    quint64 time = 0;
    quint64 value = 0;
    for (qint64 i = 0; i < words && !sink.Stopped(); ++i) {
        quint64 word = Element64(data + 8 * i);
        for (int k = 0; k < n; ++k) {
            if (samples == maxSamples) {
                sink.SetTime(time);
                sink.Advance(1); // marks the overflow
                sink.Close(value);
                return;
            }
            value = word & mask;
            if (value != sink.Last()) {
                sink.SetTime(time);
                sink.Value(value);
            }
            time += period;
            ++samples;
            // Shifts by 64 (one 64-bit sample a word) leave nothing.
            word = bitsPerSample < 64 ? word >> bitsPerSample : 0;
        }
    }
    sink.SetTime(time);
    sink.Close(value);
}

void LawSampleDecoder::Decode8(const uchar *data, qint64 size, RowSink &sink)
{
    constexpr quint32 kExtension = 1u << 17;
    constexpr quint32 kMore = 1u << 16;
    const qint64 elements = size / 4;
    if (size < 8 || (Element32(data) & kExtension))
        return;
    sink.First(Element32(data) & 0xFF);
    quint64 value = 0;
    qint64 i = 0;
    while (i < elements) {
        const quint32 head = Element32(data + 4 * i);
        if (head & kExtension)
            break;
        value = head & 0xFF;
        quint64 run = (head >> 8) & 0xFF;
        ++i;
        // Up to three further 16-bit pieces of the run length.
        for (int piece = 0; piece < 3 && i < elements; ++piece) {
            const quint32 ext = Element32(data + 4 * i);
            if (!(ext & kExtension))
                break;
            run |= quint64(ext & 0xFFFF) << (8 + 16 * piece);
            ++i;
            if (!(ext & kMore))
                break;
        }
        sink.Value(value);
        if (!sink.Advance(run + 1))
            break;
    }
    sink.Close(value);
}

void LawSampleDecoder::Decode32(const uchar *data, qint64 size, RowSink &sink)
{
    constexpr quint64 kStop = quint64(1) << 35;
    if (size < 8 || (Element64(data) & kStop))
        return;
    sink.First(Element64(data) & 0xFFFFFFFFu);
    quint64 value = 0;
    qint64 at = 0;
    while (size - at >= 8) {
        const quint64 head = Element64(data + at);
        if (head & kStop)
            break;
        value = head & 0xFFFFFFFFu;
        quint64 run = Bits(head, 32, 2);
        qint64 length = 8;
        if (size - at >= 16 && Marks(Element64(data + at + 8)) == 2) {
            run |= Bits(Element64(data + at + 8), 0, 34) << 2;
            length = 16;
            if (size - at >= 24 && Marks(Element64(data + at + 16)) == 3) {
                run |= Bits(Element64(data + at + 16), 0, 25) << 36;
                length = 24;
            }
        }
        at += length;
        sink.Value(value);
        if (!sink.Advance(run + 1))
            break;
    }
    sink.Close(value);
}

void LawSampleDecoder::Decode36(const uchar *data, qint64 size, RowSink &sink)
{
    constexpr quint64 kValueMark = quint64(1) << 34;
    constexpr quint64 kLongRecord = quint64(1) << 35;
    auto isRecord = [&](qint64 at) {
        return size - at >= 16 && (Element64(data + at) & kValueMark) &&
               !(Element64(data + at + 8) & kValueMark);
    };
    if (!isRecord(0))
        return;
    auto valueAt = [&](qint64 at) {
        return Bits(Element64(data + at + 8), 0, 20) << 16 | Bits(Element64(data + at), 0, 16);
    };
    sink.First(valueAt(0));
    quint64 value = 0;
    qint64 at = 0;
    while (isRecord(at)) {
        const quint64 first = Element64(data + at);
        const quint64 second = Element64(data + at + 8);
        value = valueAt(at);
        // The 1 goes onto the low field alone, before the other fields are
        // ORed in.
        quint64 periods = (Bits(first, 16, 18) + 1) | Bits(second, 20, 14) << 18;
        qint64 length = 16;
        if (second & kLongRecord) {
            if (size - at < 24)
                break;
            periods |= Bits(Element64(data + at + 16), 0, 27) << 32;
            length = 24;
        }
        at += length;
        sink.Value(value);
        if (!sink.Advance(periods))
            break;
    }
    sink.Close(value);
}

void LawSampleDecoder::DecodePairs16(const uchar *data, qint64 size, RowSink &sink)
{
    constexpr quint64 kSkip = quint64(1) << 35;
    qint64 at = 0;
    bool first = true;
    while (size - at >= 8) {
        const quint64 head = Element64(data + at);
        if (head & kSkip) {
            at += 8;
            continue;
        }
        const quint64 a = Bits(head, 0, 16);
        const quint64 b = Bits(head, 16, 16);
        quint64 count = Bits(head, 32, 2);
        qint64 length = 8;
        if (size - at >= 16 && Marks(Element64(data + at + 8)) == 2) {
            const quint64 second = Element64(data + at + 8);
            count |= Bits(second, 0, 34) << 2;
            length = 16;
            if (size - at >= 24 && Bits(Element64(data + at + 16), 10, 2) == 3) {
                count |= second & (Bits(~quint64(0), 0, 24) << 36);
                length = 24;
            }
        }
        at += length;
        if (first) {
            // Every row after the first is placed one record earlier.
            sink.First(a);
            sink.ShiftBack(a == b ? 2 * count + 1 : count + 1);
            first = false;
        }
        bool ok = true;
        if (a == b) {
            sink.Value(a);
            ok = sink.Advance(2 * count + 1);
        } else if (count <= 1) {
            sink.Value(a);
            ok = sink.Advance(count + 1);
            if (ok) {
                sink.Value(b);
                ok = sink.Advance(count + 1);
            }
        } else {
            // A half that repeats the last row takes no time. Past the first
            // pair every half is a row, so the row limit ends a long repeat.
            for (quint64 k = 0; k < count && ok && !sink.Stopped(); ++k) {
                if (sink.Value(a))
                    ok = sink.Advance(count + 1);
                if (ok && sink.Value(b))
                    ok = sink.Advance(count + 1);
            }
        }
        if (!ok || sink.Stopped())
            break;
    }
}
