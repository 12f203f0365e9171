/*
 * Turns records of the store into lines of comma-separated text, one column per label, in three
 * modes that differ in when a line is due. The public calls end in WriteText, which makes a Writer
 * for the run, lets one of the three loops drive it and then asks Finish whether the device took
 * the bytes. A loop first loads a record and fetches decode rows, then has Columns build the text
 * from that state, so this order matters. The Save calls wrap the same path in a QSaveFile, which
 * leaves the old file alone until commit.
 */
#include "waveform/core/WaveformTextExporter.h"
#include "platform/SaveFileCommit.h"

#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Buffered bytes (36864) above which the text goes to the device, so memory stays near this size
// plus one line however long the export is.
constexpr int kFlushAt = 0x9000;

// A null flag counts as not stopped, so a job without one runs to its end.
bool stopped(const std::atomic<bool> *flag)
{
    return flag && flag->load(std::memory_order_relaxed);
}

// Picoseconds per sample, rounded down: 3 MHz gives 333333. The result is at least 1, since the
// loops add it to their time and a step of 0 would keep them at the same place.
quint64 samplePeriod(qint64 sampleRate)
{
    if (sampleRate <= 0)
        return 1;
    return std::max<quint64>(1, quint64(1000000000000LL / sampleRate));
}

// Channel c is bit c % 8 of byte c / 8, so channel 10 is bit 2 of byte 1. A channel outside the
// row reads as 0 instead of reaching past the buffer.
bool rowBit(const quint8 *row, int bytesPerRow, qint32 channel)
{
    return channel >= 0 && channel < 8 * bytesPerRow && (row[channel / 8] >> (channel % 8)) & 1;
}

// Indexed directly by character code 0 to 32; BusValueText relies on the order.
const char *const kAsciiNames[33] = {
    "<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>", "<BS>",  "<HT>",  "<LF>",
    "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",  "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>",
    "<SYN>", "<ETB>", "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>",  "<Space>"};

} // namespace

// Output buffer, row access and the per-label columns of one export run.
class WaveformTextExporter::Writer
{
public:
    // Keeps references to the exporter, the device and the job, so all three must outlive it.
    // Creating a Writer rewinds the decoders, which starts their rows over for this run.
    Writer(WaveformTextExporter &e, QIODevice &out, const Job &job)
        : m_e(e), m_out(out), m_job(job), m_bpr(e.m_store.BytesPerRow()), m_row(size_t(m_bpr)),
          m_rows(e.m_labels.size())
    {
        // Printed times count from the trigger when there is one, otherwise from 0.
        m_origin = e.m_triggerValid ? e.m_triggerTime : 0;
        // Decode labels start with an empty row that ends just before the
        // decoder's first result.
        for (int i = 0; i < e.m_labels.size(); ++i) {
            DecodeExportSource *d = e.m_decoders.value(i);
            Decode &state = m_rows[i];
            if (e.m_labels[i].info.iLabelType != LABEL_DECODE || !d)
                continue;
            d->RewindExport();
            state.active = true;
            state.row = DecodeExportRow();
            // A source without results gets 0, so the first fetch asks it at once and can retire
            // it.
            state.row.endPs = d->HasResults() ? d->FirstResultTime() - 1 : 0;
        }
    }

    bool AnyDecodeActive() const
    {
        return std::any_of(m_rows.begin(), m_rows.end(), [](const Decode &d) { return d.active; });
    }

    // Every active decode label whose row has ended takes its next row;
    // true when one got a row. A label without further rows goes inactive.
    bool FetchDecodeRows(quint64 t)
    {
        // A label moves on by at most one row per call, so one that is several rows behind catches
        // up over the following calls. The decoder pointer needs no null check here, because the
        // constructor sets active only for labels that have one.
        bool fetched = false;
        for (int i = 0; i < m_rows.size(); ++i) {
            Decode &state = m_rows[i];
            if (!state.active || state.row.endPs > t)
                continue;
            if (m_e.m_decoders[i]->NextExportRow(state.row))
                fetched = true;
            else
                state.active = false;
        }
        return fetched;
    }

    void LoadRow(qint64 index) { m_e.m_store.GetSampleRow(index, m_row.data()); }
    const std::vector<quint8> &Row() const { return m_row; }

    // Names A and B with the time column give "Timestamp,A,B", or "Timestamp,A,B," when
    // commaAfterEvery is set.
    void WriteHeader(bool commaAfterEvery)
    {
        if (!(m_job.flags & IncludeHeader))
            return;
        if (m_job.flags & IncludeTime)
            m_buffer += "Timestamp,";
        for (int i = 0; i < m_e.m_labels.size(); ++i) {
            const CHINFO &info = m_e.m_labels[i].info;
            if (i > 0 && !commaAfterEvery)
                m_buffer += ',';
            // strnlen bounds the read for a name that fills its array without a terminating NUL.
            m_buffer += QByteArray(info.szLabelName, int(strnlen(info.szLabelName, sizeof info.szLabelName)));
            if (commaAfterEvery)
                m_buffer += ',';
        }
        m_buffer += "\r\n";
        FlushIfFull();
    }

    // The label columns of the current row.
    QByteArray Columns() const
    {
        QByteArray cols;
        for (int i = 0; i < m_e.m_labels.size(); ++i) {
            if (i > 0)
                cols += ',';
            const WaveformSection::Label &l = m_e.m_labels[i];
            switch (l.info.iLabelType) {
            case LABEL_CHANNEL:
                // A channel label without channels shows 0.
                cols += !l.channels.isEmpty() && rowBit(m_row.data(), m_bpr, l.channels[0]) ? '1' : '0';
                break;
            case LABEL_BUS: {
                quint8 value[32] = {};
                // The label's j-th channel becomes bit j of the value, whatever its place in the
                // row. With channels 5 and 3 and only channel 3 high, j = 1 is set and the value
                // is 2.
                for (int j = 0; j < l.channels.size() && j < 8 * m_bpr; ++j) {
                    if (rowBit(m_row.data(), m_bpr, l.channels[j]))
                        value[j / 8] |= quint8(1u << (j % 8));
                }
                cols += BusValueText(value, m_bpr, l.channels.size(), l.info.iValueType).toLatin1();
                break;
            }
            case LABEL_DECODE:
                cols += m_rows[i].row.text;
                break;
            default:
                break;
            }
        }
        return cols;
    }

    void WriteLine(quint64 t, const QByteArray &columns)
    {
        if (m_job.flags & IncludeTime) {
            // The unsigned difference wraps for times before the trigger and the cast turns it
            // into a negative number: t = 100 with an origin of 300 gives -200.
            const qint64 shown = qint64(t - m_origin);
            char field[64];
            if (m_job.flags & TimeInSeconds)
                FormatSecondsField(field, sizeof field, shown);
            else
                std::snprintf(field, sizeof field, "%lld,", static_cast<long long>(shown));
            m_buffer += field;
        }
        m_buffer += columns;
        m_buffer += "\r\n";
        FlushIfFull();
    }

    // The range includes last, so progress is 0 at the first record and 10000 at the last. A
    // single-record range reports 10000, which also avoids dividing by zero.
    void SetProgress(qint64 index, qint64 first, qint64 last)
    {
        if (m_job.progress)
            *m_job.progress = last > first ? int((index - first) * 10000 / (last - first)) : 10000;
    }

    // Must be called before the result is judged: it sends the rest of the buffer, and that write
    // can be the one that fails.
    bool Finish()
    {
        Flush();
        return !m_failed;
    }

private:
    struct Decode
    {
        bool active = false;
        DecodeExportRow row;
    };

    void FlushIfFull()
    {
        if (m_buffer.size() > kFlushAt)
            Flush();
    }
    // A short write counts as a failure and is remembered. Later text is then dropped, but the
    // buffer is still cleared, so the loop can run on without the memory growing.
    void Flush()
    {
        if (!m_buffer.isEmpty() && !m_failed && m_out.write(m_buffer) != m_buffer.size())
            m_failed = true;
        m_buffer.clear();
    }

    WaveformTextExporter &m_e;
    QIODevice &m_out;
    const Job &m_job;
    const int m_bpr;
    std::vector<quint8> m_row;
    QVector<Decode> m_rows;
    quint64 m_origin = 0;
    QByteArray m_buffer;
    bool m_failed = false;
};

// The store is held by reference and the decoders by plain pointer, so they must outlive the
// exporter; the label list is copied.
WaveformTextExporter::WaveformTextExporter(WaveformStore &store,
                                           const QVector<WaveformSection::Label> &labels,
                                           const QVector<DecodeExportSource *> &decoders, qint64 triggerTime,
                                           bool triggerValid, quint64 waveformEnd)
    : m_store(store), m_labels(labels), m_decoders(decoders), m_triggerTime(triggerTime),
      m_triggerValid(triggerValid), m_waveformEnd(waveformEnd)
{
    // Missing decoders become null and surplus ones are dropped, so a label's index is valid in
    // both lists.
    m_decoders.resize(m_labels.size());
}

bool WaveformTextExporter::SaveTransText(const QString &fileName, const Job &job)
{
    return SaveText(Kind::Trans, fileName, job);
}
bool WaveformTextExporter::SaveSampleText(const QString &fileName, const Job &job)
{
    return SaveText(Kind::Sample, fileName, job);
}
bool WaveformTextExporter::SaveStateText(const QString &fileName, const Job &job)
{
    return SaveText(Kind::State, fileName, job);
}
bool WaveformTextExporter::WriteTransText(QIODevice &out, const Job &job)
{
    return WriteText(Kind::Trans, out, job);
}
bool WaveformTextExporter::WriteSampleText(QIODevice &out, const Job &job)
{
    return WriteText(Kind::Sample, out, job);
}
bool WaveformTextExporter::WriteStateText(QIODevice &out, const Job &job)
{
    return WriteText(Kind::State, out, job);
}

// False means that an error text is set. An export that was stopped and discarded returns true,
// because a stop is no write error.
bool WaveformTextExporter::SaveText(Kind kind, const QString &fileName, const Job &job)
{
    m_error.clear();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = tr("Cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    // WriteText has set the error text already; cancelling makes sure a partial file cannot be
    // committed.
    if (!WriteText(kind, file, job)) {
        file.cancelWriting();
        return false;
    }
    // A stopped export replaces the old file only when the user keeps it.
    if (stopped(job.stop) && !stopped(job.keepUnfinished)) {
        file.cancelWriting();
        return true;
    }
    if (!platform::commitSaveFile(file)) {
        m_error = tr("Cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

// The loops report nothing themselves; a device failure surfaces at Finish. A stop simply ends the
// loop early and counts as success here.
bool WaveformTextExporter::WriteText(Kind kind, QIODevice &out, const Job &job)
{
    m_error.clear();
    Writer w(*this, out, job);
    switch (kind) {
    case Kind::Trans:
        WriteTrans(w, job);
        break;
    case Kind::Sample:
        WriteSample(w, job);
        break;
    case Kind::State:
        WriteState(w, job);
        break;
    }
    if (!w.Finish()) {
        m_error = tr("Cannot write the text export: %1").arg(out.errorString());
        return false;
    }
    return true;
}

// Writes the first record, then a line when the shown levels differ from those last written or a
// decoder delivers a new row.
void WaveformTextExporter::WriteTrans(Writer &w, const Job &job)
{
    w.WriteHeader(false);
    const WaveformStore::Range range = m_store.RangeOf(job.start, job.end);
    if (range.count() == 0)
        return;
    const int bpr = m_store.BytesPerRow();

    // Rows are compared and shown only in the channels that labels show.
    std::vector<quint8> mask(static_cast<size_t>(bpr));
    // Builds a bit mask of the shown channels: 0 and 9 give the bytes 01 and 02. Without it, a
    // change in a channel that no label shows would produce a line that looks the same as the one
    // before.
    for (const WaveformSection::Label &l : m_labels) {
        if (l.info.iLabelType != LABEL_CHANNEL && l.info.iLabelType != LABEL_BUS)
            continue;
        for (qint32 c : l.channels) {
            if (c >= 0 && c < 8 * bpr)
                mask[size_t(c / 8)] |= quint8(1u << (c % 8));
        }
    }
    std::vector<quint8> current(static_cast<size_t>(bpr));
    // Only the copy used for comparing is masked; Columns reads the full row in the Writer.
    auto loadMasked = [&](qint64 index) {
        w.LoadRow(index);
        for (int b = 0; b < bpr; ++b)
            current[size_t(b)] = w.Row()[size_t(b)] & mask[size_t(b)];
    };

    qint64 index = range.first;
    quint64 t = m_store.TimestampAt(index);
    bool hasNext = index < range.last;
    quint64 next = hasNext ? m_store.TimestampAt(index + 1) : 0;
    loadMasked(index);
    std::vector<quint8> written = current;
    // Written without a comparison, so the text begins with the starting levels.
    w.WriteLine(t, w.Columns());
    const quint64 p = samplePeriod(job.sampleRate);

    while (t < job.end && !stopped(job.stop)) {
        bool forced = false;
        // Decode rows can change between two records. While a decoder is active, time therefore
        // advances by one sample period per turn and the record moves on once t reaches its
        // successor's time. With no active decoder the loop goes from record to record.
        if (w.AnyDecodeActive()) {
            forced = w.FetchDecodeRows(t);
            if (!hasNext || t >= next) {
                if (++index > range.last)
                    break;
                loadMasked(index);
                hasNext = index < range.last;
                next = hasNext ? m_store.TimestampAt(index + 1) : 0;
                w.SetProgress(index, range.first, range.last);
            }
        } else {
            if (++index > range.last)
                break;
            loadMasked(index);
            if (index < range.last)
                t = m_store.TimestampAt(index);
            w.SetProgress(index, range.first, range.last);
        }
        // The reference is the last written row, not the last loaded one. A new decode row forces
        // a line even at unchanged levels.
        if (current != written || forced) {
            w.WriteLine(t, w.Columns());
            written = current;
        }
        t += p;
    }
}

void WaveformTextExporter::WriteSample(Writer &w, const Job &job)
{
    w.WriteHeader(false);
    const WaveformStore::Range range = m_store.RangeOf(job.start, job.end);
    if (range.count() == 0)
        return;
    const quint64 allOnes = ~quint64(0);
    quint64 t = job.start == allOnes ? 0 : job.start;
    const quint64 stopTime = job.end == allOnes ? m_waveformEnd : job.end;
    const quint64 p = samplePeriod(job.sampleRate);

    qint64 index = range.first;
    // All-ones as the next time means that no record follows, so the last record stays in force up
    // to the stop time.
    quint64 next = index < range.last ? m_store.TimestampAt(index + 1) : allOnes;
    w.LoadRow(index);
    QByteArray columns;
    // The column text is reused until a record or a decode row changes; many lines can fall
    // between two records.
    bool rebuild = true;
    while (!stopped(job.stop)) {
        if (w.FetchDecodeRows(t))
            rebuild = true;
        // Every record that started by t moves the export on, so a line shows
        // the levels in force at its time even when records are closer than
        // one sample period.
        bool ended = false;
        while (t >= next) {
            if (++index > range.last) {
                ended = true;
                break;
            }
            w.LoadRow(index);
            next = index < range.last ? m_store.TimestampAt(index + 1) : allOnes;
            w.SetProgress(index, range.first, range.last);
            rebuild = true;
        }
        if (ended)
            break;
        if (rebuild) {
            columns = w.Columns();
            rebuild = false;
        }
        w.WriteLine(t, columns);
        t += p;
        // Checked after the write, so the end itself gets no line, while the line at the start is
        // written even for an empty span.
        if (t >= stopTime)
            break;
    }
}

// Takes line times straight from the records and does not compare rows, so repeated levels give
// repeated lines.
void WaveformTextExporter::WriteState(Writer &w, const Job &job)
{
    w.WriteHeader(true);
    const WaveformStore::Range range = m_store.RangeOf(job.start, job.end);
    for (qint64 index = range.first; index < range.last && !stopped(job.stop); ++index) {
        const quint64 t = m_store.TimestampAt(index);
        w.FetchDecodeRows(t);
        w.LoadRow(index);
        w.WriteLine(t, w.Columns());
        w.SetProgress(index, range.first, range.last);
    }
}

// Starts from 13 and adds one hexadecimal digit per four channels, rounded up, plus a comma: an
// 8-channel bus adds 3. The length of decode texts is not considered.
quint64 WaveformTextExporter::CharactersPerLine() const
{
    quint64 n = 13;
    for (const WaveformSection::Label &l : m_labels)
        n += quint64((l.channels.size() + 3) / 4 + 1);
    return n;
}

// Counts a line for each record in the range, although the transitional export skips records whose
// shown levels did not change.
quint64 WaveformTextExporter::EstimateTransFileSize(quint64 start, quint64 end) const
{
    return CharactersPerLine() * quint64(m_store.RangeOf(start, end).count());
}

quint64 WaveformTextExporter::EstimateStateFileSize(quint64 start, quint64 end) const
{
    return EstimateTransFileSize(start, end);
}

// Computed in double, so a long range cannot overflow and a reversed one gives 0. One millisecond
// at 100 MHz is 100000 lines; with one 8-channel bus at 16 characters a line that makes 1600000.
quint64 WaveformTextExporter::EstimateSampleFileSize(quint64 start, quint64 end, qint64 sampleRate) const
{
    const quint64 allOnes = ~quint64(0);
    const double from = start == allOnes ? 0.0 : double(start);
    const double to = end == allOnes ? double(m_waveformEnd) : double(end);
    const double estimate = (to - from) / double(samplePeriod(sampleRate)) * double(CharactersPerLine());
    return estimate > 0 ? quint64(estimate) : 0;
}

// Formats 1, 2, 3, 4 and 8 are decimal, octal, binary, ASCII and signed decimal; any other value
// gives hexadecimal. Values too wide for the 64-bit v are shown in hexadecimal too, which works
// byte by byte.
QString WaveformTextExporter::BusValueText(const quint8 *value, int byteCount, int bitWidth, int format)
{
    if (bitWidth > 64 || byteCount > 8)
        format = 0;
    const int n = bitWidth < 0 ? 8 * byteCount : bitWidth;
    quint64 v = 0;
    for (int b = 0; b < std::min(byteCount, 8); ++b)
        v |= quint64(value[b]) << (8 * b);
    // A shift by 64 is undefined in C++, so full width is passed through unmasked.
    auto lowBits = [](quint64 x, int bits) { return bits >= 64 ? x : x & ((quint64(1) << bits) - 1); };

    switch (format) {
    case 1:
        return QString::number(lowBits(v, 8 * byteCount));
    case 2: {
        // Padded to the digits the width needs: 8 bits take three, so 5 shows as 005.
        const QString digits = QString::number(lowBits(v, byteCount == 8 ? 64 : n), 8);
        return digits.rightJustified((n + 2) / 3, QLatin1Char('0'));
    }
    case 3: {
        QString s;
        for (int i = n - 1; i >= 0; --i)
            s += (i < 64 && (v >> i) & 1) ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    case 4: {
        // A character is shown only when the higher bytes are zero and the code is below 128: 0x41
        // gives 'A' in quotes and 0x0A gives <LF>. Other values leave the switch and appear in
        // hexadecimal.
        const bool single = std::all_of(value + 1, value + byteCount, [](quint8 b) { return b == 0; });
        if (byteCount > 0 && single && value[0] < 128) {
            const int c = value[0];
            if (c <= 32)
                return QString::fromLatin1(kAsciiNames[c]);
            if (c == 127)
                return QStringLiteral("<DEL>");
            return QStringLiteral("'%1'").arg(QLatin1Char(char(c)));
        }
        break;
    }
    case 8: {
        if (n <= 0)
            return QStringLiteral("0");
        // Copies the sign bit into the upper bits: 4 bits holding 1110 become -2. At 64 bits the
        // value is already complete and the shift would be undefined.
        quint64 x = lowBits(v, n);
        if (n < 64 && (x >> (n - 1)) & 1)
            x |= ~quint64(0) << n;
        return QString::number(qint64(x));
    }
    default:
        break;
    }
    // Hexadecimal, most significant byte first; an odd digit count gives the
    // top byte one digit.
    const int digits = bitWidth < 0 ? 2 * byteCount : (bitWidth + 3) / 4;
    const int bytes = (digits + 1) / 2;
    QString s;
    char text[4];
    for (int b = bytes - 1; b >= 0; --b) {
        const quint8 byte = b < byteCount ? value[b] : 0;
        std::snprintf(text, sizeof text, (b == bytes - 1 && digits % 2) ? "%01X" : "%02X", byte);
        s += QLatin1String(text);
    }
    return s;
}

// Works on decimal digits instead of floating point, so no picosecond is lost: 1500000000000 gives
// "1.5," and -2500 gives "-0.0000000025,".
int WaveformTextExporter::FormatSecondsField(char *buffer, int capacity, qint64 ps)
{
    QByteArray out;
    quint64 magnitude = quint64(ps);
    if (ps < 0) {
        out += '-';
        // Negates in unsigned arithmetic, which also holds for the lowest qint64, whose positive
        // value does not fit the signed type.
        magnitude = ~magnitude + 1;
    }
    const QByteArray s = QByteArray::number(magnitude);
    if (magnitude >= 1000000000000ull)
        out += s.left(s.size() - 12) + '.' + s.right(12);
    else
        out += "0." + QByteArray(12 - s.size(), '0') + s;
    // The decimal point stops the trimming, so zeros of the whole part survive: ten seconds give
    // "10.,".
    while (out.endsWith('0'))
        out.chop(1);
    out += ',';
    // With a capacity of 0 or less the buffer is not touched and 0 is returned.
    const int n = std::min(out.size(), capacity - 1);
    if (capacity > 0) {
        std::memcpy(buffer, out.constData(), size_t(n));
        buffer[n] = 0;
    }
    return std::max(0, n);
}
