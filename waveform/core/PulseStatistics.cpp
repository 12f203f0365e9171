#include "waveform/core/PulseStatistics.h"

#include "waveform/core/StoreRowBatch.h"
#include "waveform/core/WaveformStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// Counts widths in order of first occurrence: a width below DirectWidths by
// its own slot (grown as wider ones come), a longer one through a hash.
class WidthCounter
{
public:
    explicit WidthCounter(QVector<PulseStatistics::Entry> &table) : m_table(table) {}

    // n more pulses of that width.
    Q_NEVER_INLINE void Add(qint64 width, qint64 n)
    {
        if (quint64(width) >= m_counts.size() && width >= 0 && width < PulseStatistics::DirectWidths)
            m_counts.resize(std::min(size_t(PulseStatistics::DirectWidths),
                                     std::max(size_t(width) + 1, 2 * m_counts.size())));
        if (quint64(width) < m_counts.size()) {
            qint64 &count = m_counts[size_t(width)];
            if (count == 0)
                m_table.append(PulseStatistics::Entry{width, 0});
            count += n;
            return;
        }
        auto it = m_where.find(width);
        if (it == m_where.end()) {
            m_where.insert(width, m_table.size());
            m_table.append(PulseStatistics::Entry{width, n});
        } else {
            m_table[*it].count += n;
        }
    }

    // Writes the direct counts into the table.
    void Finish()
    {
        for (PulseStatistics::Entry &e : m_table) {
            if (quint64(e.width) < m_counts.size())
                e.count = m_counts[size_t(e.width)];
        }
    }

private:
    QVector<PulseStatistics::Entry> &m_table;
    std::vector<qint64> m_counts; // by width; 0: not seen yet
    QHash<qint64, int> m_where;   // longer widths: their entry
};

} // namespace

QVector<PulseStatistics::Entry> PulseStatistics::Measure(const WaveformStore &store, int channel, Mode mode,
                                                         const SummaryIndex *summary)
{
    QVector<Entry> table;
    const qint64 n = store.RecordCount();
    if (n < 2 || channel < 0 || channel >= 8 * store.BytesPerRow())
        return table;
    WidthCounter widths(table);
    const int bytes = store.BytesPerRow();
    const int byte = channel / 8;
    const quint8 bitOfByte = quint8(1u << (channel % 8));
    RowBits bit;
    bit.SetBit(channel);
    // Bit 1: rising edges (the end of a low pulse) count, bit 0: falling
    // ones (the end of a high pulse).
    const unsigned counted = mode == AllPulses ? 3u : mode == LowPulses ? 2u : 1u;
    StoreRowBatch rows(store, false, summary);
    int level = (rows.At(0) & bit).IsZero() ? 0 : 1;
    bool edge = false;
    quint64 last = 0;
    // Widths come in runs of equal ones (a clock, a steady bus): a run is
    // counted when it ends, which keeps the order of first occurrence. The
    // runs of a stretch are counted after its scan, which then makes no call
    // and keeps its state in registers.
    qint64 width = 0, run = 0;
    std::vector<PulseStatistics::Entry> runs(size_t(StoreRowBatch::Batch));
    auto scan = [&](qint64, qint64 count, const quint8 *row, const quint64 *times, RowBits &value) {
        const ptrdiff_t n = ptrdiff_t(count); // at most a batch
        const int stride = bytes;
        const quint8 m = bitOfByte;
        const unsigned wanted = counted;
        int v = level;
        quint64 lastTime = last;
        qint64 w0 = width, same = run;
        PulseStatistics::Entry *ended = runs.data();
        ptrdiff_t k = 0;
        row += byte;
        // Up to the first edge of the channel only the edge's time counts.
        for (; !edge && k < n; ++k, row += stride) {
            const int x = (*row & m) ? 1 : 0;
            if (x != v) {
                v = x;
                lastTime = times[k];
                edge = true;
            }
        }
        for (; k < n; ++k, row += stride) {
            const int x = (*row & m) ? 1 : 0;
            if (x == v)
                continue;
            v = x;
            const quint64 t = times[k];
            if ((wanted >> x) & 1) {
                const qint64 w = qint64(t - lastTime);
                if (w != w0) {
                    if (same > 0)
                        *ended++ = PulseStatistics::Entry{w0, same};
                    w0 = w;
                    same = 0;
                }
                ++same;
            }
            lastTime = t;
        }
        for (const PulseStatistics::Entry *e = runs.data(); e != ended; ++e)
            widths.Add(e->width, e->count);
        level = v;
        last = lastTime;
        width = w0;
        run = same;
        value = v ? bit : RowBits();
        return true;
    };
    rows.ForEachStretch(1, bit, level ? bit : RowBits(), scan);
    if (run > 0)
        widths.Add(width, run);
    widths.Finish();
    return table;
}

QByteArray PulseStatistics::FormatTable(const QVector<Entry> &table)
{
    QByteArray out("Time(ps),Count\n");
    for (const Entry &e : table)
        out += QByteArray::number(e.width) + ',' + QByteArray::number(e.count) + '\n';
    return out;
}

QString PulseStatistics::FileName(int channel, Mode mode)
{
    return QStringLiteral("Ch%1_Calculate_%2.csv").arg(channel).arg(QChar::fromLatin1(char(mode)));
}

QString PulseStatistics::WriteTable(const QString &folder, int channel, Mode mode,
                                    const QVector<Entry> &table, QString *error)
{
    const QDir dir(folder);
    const QString name = FileName(channel, mode);
    const QString stem = name.left(name.size() - 4);
    for (int k = 1; k <= 1000; ++k) {
        const QString path = dir.filePath(k == 1 ? name : QStringLiteral("%1-%2.csv").arg(stem).arg(k));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const QByteArray text = FormatTable(table);
            if (file.write(text) != text.size() || !file.flush()) {
                if (error)
                    *error = file.errorString();
                file.close();
                file.remove();
                return QString();
            }
            return path;
        }
        const QFileInfo taken(path);
        if (!taken.exists() && !taken.isSymLink()) {
            if (error)
                *error = file.errorString();
            return QString();
        }
    }
    if (error)
        *error = tr("no free file name for %1").arg(name);
    return QString();
}
