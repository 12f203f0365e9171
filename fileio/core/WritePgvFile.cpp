/*
 * Turns timestamped sample rows into a text file of pattern-generator vectors, one line per clock
 * period. WritePgvFile walks the rows from the range start and fills the time up to each row with
 * the value held before it, as plain lines or, for a long idle span, as a loop block from
 * writePgvLoop. It keeps two running figures that must stay in step with the output: the vector
 * lines written and the time they cover. The lines pass through PgvLineSink, whose buffer has to
 * be flushed before the QSaveFile is committed.
 */
#include "fileio/core/WritePgvFile.h"

#include "app/core/FormatHelpers.h"
#include "platform/SaveFileCommit.h"
#include "waveform/core/WaveformStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Control words of the vector lines.
constexpr quint32 kPgvPlain = 0x000;
constexpr quint32 kPgvStart = 0x8FF;
constexpr quint32 kPgvStart2 = 0x2FF;
constexpr quint32 kPgvStart3 = 0x900;
constexpr quint32 kPgvRepeat = 0x813;
constexpr quint32 kPgvRepeat2 = 0x200;
constexpr quint32 kPgvRepeat3 = 0x100;
// The count and jump words carry a byte of payload in their low eight bits, so those bits must be
// zero here. Several words share the value 0x200; only their place in the sequence tells them
// apart.
constexpr quint32 kPgvCountHigh = 0x200;
constexpr quint32 kPgvCountLow = 0x400;
constexpr quint32 kPgvJumpLow = 0x800;
constexpr quint32 kPgvJumpMid = 0x200;
constexpr quint32 kPgvJumpHigh = 0x300;

// A loop needs its 11 framing vectors and a count of at least 0 in its body
// of 8: shorter idle spans are written as plain vectors.
constexpr quint64 kPgvMinLoopVectors = 27;

QString pgvText(const char *text)
{
    return QCoreApplication::translate("WritePgvFile", text);
}

// The vector lines, gathered in a large buffer and handed to the file in
// whole blocks. After the first failed write nothing more is written.
class PgvLineSink
{
public:
    explicit PgvLineSink(QSaveFile &file) : m_file(file), m_buffer(kBlockBytes) {}

    // The text is not split, so length must not exceed the buffer size.
    void Text(const char *text, size_t length)
    {
        if (m_used + length > m_buffer.size() && !Flush())
            return;
        std::memcpy(m_buffer.data() + m_used, text, length);
        m_used += length;
    }

    void Vector(quint32 control, quint64 value) { Vectors(control, value, 1); }

    // The line is formatted once and copied count times, filling the buffer as far as whole lines
    // fit. A count of 0 writes nothing. After a flush there is room for at least one line, so
    // every pass makes progress.
    void Vectors(quint32 control, quint64 value, quint64 count)
    {
        char line[kMaxLine];
        const size_t length = FormatLine(line, control, value);
        while (count > 0 && !m_failed) {
            if (m_used + length > m_buffer.size() && !Flush())
                return;
            const quint64 room = (m_buffer.size() - m_used) / length;
            const quint64 lines = std::min(count, room);
            char *out = m_buffer.data() + m_used;
            for (quint64 k = 0; k < lines; ++k, out += length)
                std::memcpy(out, line, length);
            m_used += size_t(lines) * length;
            count -= lines;
        }
    }

    bool Flush()
    {
        if (m_failed)
            return false;
        if (m_used > 0 && m_file.write(m_buffer.data(), qint64(m_used)) != qint64(m_used))
            m_failed = true;
        // Reset on failure too, so that later calls cannot run past the buffer's end.
        m_used = 0;
        return !m_failed;
    }

    bool Failed() const { return m_failed; }

private:
    static constexpr size_t kBlockBytes = size_t(1) << 20;
    // The longest line needs 28 bytes: 8 control digits, 16 value digits and 4 other characters.
    static constexpr size_t kMaxLine = 32;

    // Digits are collected from the lowest up and then copied out in reverse. The do loop gives
    // zero one digit, and padding follows: 0 with three digits is "000", 0x1F with one is "1F".
    // Adds no terminator and returns the new end.
    static char *AppendHex(char *out, quint64 value, int minDigits)
    {
        static const char digits[] = "0123456789ABCDEF";
        char reversed[16];
        int n = 0;
        do {
            reversed[n++] = digits[value & 0xF];
            value >>= 4;
        } while (value != 0);
        while (n < minDigits)
            reversed[n++] = '0';
        while (n > 0)
            *out++ = reversed[--n];
        return out;
    }

    // "%03Xh %I64Xh\n": the control word (every one written has three
    // digits, "000h" included), the data value without leading zeros.
    static size_t FormatLine(char *line, quint32 control, quint64 value)
    {
        char *out = AppendHex(line, control, 3);
        *out++ = 'h';
        *out++ = ' ';
        out = AppendHex(out, value, 1);
        *out++ = 'h';
        *out++ = '\n';
        return size_t(out - line);
    }

    QSaveFile &m_file;
    std::vector<char> m_buffer;
    size_t m_used = 0;
    bool m_failed = false;
};

// The data value of a row: its first (up to) 8 bytes, little-endian.
quint64 pgvRowValue(const WaveformStore &store, qint64 index)
{
    quint8 row[WaveformStore::MaxBytesPerRow] = {};
    store.GetSampleRow(index, row);
    const int bytes = std::min<int>(8, store.BytesPerRow());
    quint64 value = 0;
    // Bytes 34 12 give 0x1234. The cast comes before the shift because a shift by up to 56 bits
    // does not fit an int.
    for (int b = 0; b < bytes; ++b)
        value |= quint64(row[b]) << (8 * b);
    return value;
}

// A span of gap ps rounded to whole vectors of period ps.
quint64 pgvSpanVectors(quint64 gap, quint64 period)
{
    // Adding 0.5 rounds to nearest: 25000 ps at a period of 10000 ps is 3 vectors, 4000 ps is 0.
    // The limit as a double is 2^64, which does not fit quint64, so such results are clamped
    // before the conversion.
    const double vectors = double(gap) / double(period) + 0.5;
    return vectors >= 18446744073709551615.0 ? ~quint64(0) : quint64(vectors);
}

// An idle span of n >= 27 vectors as a loop: a body of p vectors repeated
// c + 2 times, framed by its count and its jump back to vector a. written
// is the vector count before the block; returns the lines written.
quint64 writePgvLoop(PgvLineSink &out, quint64 vectors, quint64 written, quint64 value)
{
    const quint64 outside = vectors - 11;
    quint64 body = 8;
    // Longer spans get a longer body, which keeps the pass count at 65000 or less and so within
    // the 16-bit count. 519999 outside vectors make 64999 passes of 8; 520000 make 57777 passes of
    // 9 with 7 left over.
    if (outside >= 520000)
        body = outside / 65000 + 1;
    const quint64 passes = outside / body;
    const quint64 rest = outside % body;
    // Not negative, because the caller sends at least 27 vectors: 27 - 11 = 16, two passes of 8,
    // count 0. For 1000 vectors, 989 remain outside, giving 123 passes, rest 5 and count 121,
    // written as 200h and 479h.
    const qint32 count = qint32(passes - 2);
    const quint64 longer = body > 8 ? body - 8 : 0;

    out.Vectors(kPgvPlain, value, 5);
    out.Vector(kPgvCountHigh | ((count >> 8) & 0xFF), value);
    out.Vector(kPgvCountLow | (count & 0xFF), value);
    out.Vectors(kPgvPlain, value, 5);
    const quint64 jump = written + 24;
    // Five plain lines, the extra ones and the three jump lines together make exactly one body.
    out.Vectors(kPgvPlain, value, 5 + longer);
    out.Vector(kPgvJumpLow | quint32(jump & 0xFF), value);
    out.Vector(kPgvJumpMid | quint32((jump >> 8) & 0xFF), value);
    out.Vector(kPgvJumpHigh | quint32((jump >> 16) & 0xFF), value);
    out.Vectors(kPgvPlain, value, rest);
    // The lines in the file, not the vectors played: the 1000-vector example returns 25.
    return 20 + longer + rest;
}

} // namespace

bool WritePgvFile(const QString &fileName, const WaveformStore &store, const PgvExportParams &params,
                  QString *error)
{
    // Cleared first because an empty message with a false result tells the caller there was
    // nothing to write.
    if (error)
        error->clear();
    const qint64 count = store.RecordCount();
    if (count == 0)
        return false;
    const qint64 first = store.LowerBound(params.rangeStart);
    if (first >= count)
        return false;

    // At 100 MHz and ratio 1 this is 10000 ps. A zero frequency gives infinity in floating point,
    // and the check below turns it away. The !(ratio > 0) form also catches NaN.
    const double periodPs = 1e12 / double(params.workFrequency) / params.convertRatio;
    if (params.workFrequency == 0 || !(params.convertRatio > 0) || !std::isfinite(periodPs) || periodPs < 1 ||
        periodPs >= 18446744073709551615.0 || params.dataBits < 1 || params.dataBits > 64) {
        if (error)
            *error = pgvText("The PGV file cannot be made with these settings: working frequency %1 Hz, "
                             "convert ratio %2, %3 data bits.")
                         .arg(params.workFrequency)
                         .arg(params.convertRatio)
                         .arg(params.dataBits);
        return false;
    }
    // Cut to whole picoseconds; the check above guarantees at least 1, so time always advances
    // with the vectors written.
    const quint64 period = quint64(periodPs);

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = pgvText("The PGV file %1 cannot be created.\n%2")
                         .arg(QDir::toNativeSeparators(fileName), file.errorString());
        return false;
    }
    PgvLineSink out(file);

    // The row before the range holds the value in force at its start. Without such a row, the
    // first row's own value is used.
    const quint64 initial = pgvRowValue(store, first > 0 ? first - 1 : 0);
    char head[256];
    int length = std::snprintf(head, sizeof head, "INPUTS PG_Function DATA;\nASSIGN DATA %d..0\n",
                               params.dataBits - 1);
    out.Text(head, size_t(length));
    const QByteArray frequency = FormatFrequencyText(double(params.workFrequency), 0).toLatin1();
    length = std::snprintf(head, sizeof head, "RADIX AUTO;\nFREQUENCYMODE  ;\nFREQUENCY %s;\nPATTERN\n",
                           frequency.constData());
    out.Text(head, size_t(length));
    out.Vector(kPgvStart, initial);
    out.Vector(kPgvStart2, initial);
    out.Vector(kPgvStart3, initial);
    out.Vectors(kPgvPlain, initial, 4);
    // The three start lines and four plain ones above; loop jumps are computed from this count, so
    // it must match the lines written.
    quint64 written = 7;

    const quint64 limit = quint64(qMax(params.memoryLimit, 0));
    const double cap = 0.95 * double(limit);
    const bool loops = params.idleThreshold >= 0;
    // Microseconds to picoseconds: a threshold of 10 becomes 10000000.
    const quint64 idleGap = quint64(qMax(params.idleThreshold, 0)) * 1000000;
    quint64 current = initial;
    quint64 last = params.rangeStart;
    for (qint64 k = first; k < count && !out.Failed(); ++k) {
        if (limit != 0 && double(written) > cap)
            break;
        const quint64 t = store.TimestampAt(k);
        // Rounding up can carry last past the next row. With a period of 10000 ps, a row at 16000
        // yields two vectors and last = 20000; a row at 19000 then adds no line and only changes
        // the value.
        if (t < last) {
            current = pgvRowValue(store, k);
            continue;
        }
        if (t > params.rangeEnd)
            break;
        const quint64 gap = t - last;
        quint64 vectors = pgvSpanVectors(gap, period);
        if (loops && gap >= idleGap && vectors >= kPgvMinLoopVectors) {
            written += writePgvLoop(out, vectors, written, current);
        } else {
            // A plain run stops at 95 % of the generator's memory.
            if (limit != 0 && double(written) + double(vectors) > cap)
                vectors = quint64(cap - double(written));
            out.Vectors(kPgvPlain, current, vectors);
            written += vectors;
        }
        // From the vectors written, not from t: rounding does not add up.
        last += vectors * period;
        // Taken after the span is written, because the span up to row k still shows the earlier
        // value.
        current = pgvRowValue(store, k);
    }

    out.Vectors(kPgvPlain, current, 5);
    if (params.repeat) {
        out.Vector(kPgvRepeat, current);
        out.Vector(kPgvRepeat2, current);
        out.Vector(kPgvRepeat3, current);
        out.Vectors(kPgvPlain, current, 2);
    }
    out.Text(";", 1);

    // The last partial block is still in the buffer. If flushing fails, the commit is skipped and
    // QSaveFile drops its temporary file.
    if (!out.Flush() || !platform::commitSaveFile(file)) {
        if (error)
            *error = pgvText("The PGV file could not be saved to %1; the file on disk is unchanged.\n%2")
                         .arg(QDir::toNativeSeparators(fileName), file.errorString());
        return false;
    }
    return true;
}
