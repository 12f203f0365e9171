/*
 * Measures each record's channels by walking the sample store from one level change to the next.
 * run goes through the records by way of Calculate; Measure sets up a ChangeWalker for one record,
 * feeds every change inside the time range to the branch for its type and then writes the texts
 * and positions. Times are in picoseconds. The thread owns the record array until Done hands it to
 * the receiver, and a set m_stop ends the walk, leaves the current record without a result and
 * suppresses Done.
 */
#include "decode/core/LaMeasThread.h"

#include "app/core/FormatHelpers.h"
#include "waveform/core/WaveformStore.h"

#include <cstring>

// Rows are read into 16-byte buffers.
static_assert(WaveformStore::MaxBytesPerRow <= 16, "sample rows fit 16 bytes");
#include <limits>

namespace {

// The changes of the masked channels inside one time range.
class ChangeWalker
{
public:
    // Channel c is bit c & 7 of byte c >> 3, so channel 13 is bit 5 of byte 1. A channel of -1 or
    // beyond the row adds nothing to the mask, which lets single-channel types pass -1 for b.
    ChangeWalker(const WaveformStore &store, int a, int b, const std::atomic<bool> &stop)
        : m_store(store), m_bytes(qMin<int>(store.BytesPerRow(), 16)), m_stop(stop)
    {
        std::memset(m_mask, 0, sizeof m_mask);
        for (int c : {a, b}) {
            if (c >= 0 && c < m_bytes * 8)
                m_mask[c >> 3] |= quint8(1u << (c & 7));
        }
    }

    bool HasMask() const
    {
        for (quint8 m : m_mask)
            if (m)
                return true;
        return false;
    }

    // Index of the record at t: equal timestamp, else the first above, else hi.
    qint64 Find(quint64 t) const
    {
        const qint64 n = m_store.RecordCount();
        const qint64 i = m_store.LowerBound(t);
        return i < n ? i : n - 1;
    }

    // Positions on the record in force at start; false outside the store.
    bool SetRange(quint64 start, quint64 end)
    {
        m_end = end;
        if (m_store.RecordCount() == 0)
            return false;
        // With records at 100 and 200 and a start of 150, Find gives 200; the step back to 100
        // yields the levels that hold at 150. A start past the last record is already on the
        // record in force and takes no step.
        m_current = Find(start);
        if (m_store.TimestampAt(m_current) != start && m_current > 0 &&
            m_store.TimestampAt(m_current) > start)
            --m_current;
        m_store.GetSampleRow(m_current, m_row);
        return true;
    }

    int Level(int channel) const
    {
        if (channel < 0 || channel >= m_bytes * 8)
            return 0;
        return (m_row[channel >> 3] >> (channel & 7)) & 1;
    }

    // The next change of the masked channels up to the range end.
    bool Next(quint64 &time)
    {
        quint8 kept[16] = {}, row[16] = {};
        m_store.GetSampleRow(m_current, kept);
        const qint64 n = m_store.RecordCount();
        // Records in which only other channels change are passed over. m_current and m_row move on
        // a hit alone, which loses nothing as the skipped records agree in the masked bits. The
        // stop flag guards no other data, so a relaxed load is enough.
        for (qint64 s = m_current + 1; s < n && !m_stop.load(std::memory_order_relaxed); ++s) {
            const quint64 t = m_store.TimestampAt(s);
            if (t > m_end)
                return false;
            m_store.GetSampleRow(s, row);
            bool differs = false;
            for (int k = 0; k < m_bytes; ++k)
                differs = differs || ((row[k] ^ kept[k]) & m_mask[k]);
            if (differs) {
                m_current = s;
                time = t;
                std::memcpy(m_row, row, sizeof row);
                return true;
            }
        }
        return false;
    }

private:
    const WaveformStore &m_store;
    int m_bytes;
    const std::atomic<bool> &m_stop;
    quint8 m_mask[16];
    quint8 m_row[16] = {};
    qint64 m_current = 0;
    quint64 m_end = 0;
};

QString TimeText(double ps)
{
    return FormatEngineeringValue(ps, 3, false);
}

QString PercentText(double fraction, int digits)
{
    // digits are significant digits: one third gives 33.3333% with 6 and 33.3% with 3.
    return QString::number(fraction * 100.0, 'g', digits) + QLatin1Char('%');
}

} // namespace

LaMeasThread::~LaMeasThread()
{
    delete[] m_records;
}

// Takes ownership of an array made with new[]; to be called before start().
void LaMeasThread::SetRecords(LA_RUNTIME_MEAS_VAR *records, int count, const WaveformStore *store)
{
    delete[] m_records;
    m_records = records;
    m_count = count;
    m_store = store;
}

void LaMeasThread::run()
{
    m_stop = false;
    Calculate();
    if (m_stop)
        return; // the destructor frees the records
    LA_RUNTIME_MEAS_VAR *records = m_records;
    // Letting go of the array before the signal keeps the destructor from freeing what the
    // receiver now owns.
    m_records = nullptr;
    emit Done(records, m_count);
}

void LaMeasThread::Calculate()
{
    for (int i = 0; i < m_count && !m_stop; ++i) {
        // Skips type 0, which marks both unused rows and rows whose earlier result was copied in.
        if (m_store && m_records[i].iType >= 1 && m_records[i].iType <= 15)
            Measure(m_records[i]);
    }
}

void LaMeasThread::Measure(LA_RUNTIME_MEAS_VAR &r)
{
    const int type = r.iType;
    const bool twoChannels = type >= 11;
    ChangeWalker walk(*m_store, r.iChannelA, twoChannels ? r.iChannelB : -1, m_stop);
    if (!walk.HasMask() || !walk.SetRange(r.u64StartTime, r.u64EndTime))
        return;
    const quint64 start = r.u64StartTime, end = r.u64EndTime;
    const double rangeLength = double(end - start);
    int levelA = walk.Level(r.iChannelA), levelB = walk.Level(r.iChannelB);

    qint64 count = 0;
    // The whole range is longer than any interval between two changes inside it, so the first
    // value taken replaces minV.
    double sum = 0, maxV = 0, minV = rangeLength;
    qint64 maxPos = qint64(start), minPos = qint64(start);
    const auto take = [&](double v, qint64 pos) {
        ++count;
        sum += v;
        // Strict comparisons keep the position of the first of several equal extremes.
        if (v > maxV) {
            maxV = v;
            maxPos = pos;
        }
        if (v < minV) {
            minV = v;
            minPos = pos;
        }
    };

    // State shared by the single-channel measurements.
    int reference = -1;
    quint64 last1 = start, last2 = start; // the last two change times
    qint64 changes = 0;
    quint64 pulseStart = start;
    bool pulseStarted = false;
    quint64 e = start, h = start;
    if (type == 7 || type == 8) {
        maxV = 0;
        // Duty cycles are fractions up to 1, so the range length does not fit as a starting
        // minimum and a far larger value is used.
        minV = 1e12;
    }
    // Two-channel delays.
    bool pending = false;
    quint64 pendingStart = 0;
    qint64 referenceEdges = 0;
    quint64 firstEdge = 0, lastEdge = 0;
    qint64 delaySum = 0;

    quint64 t = 0;
    while (walk.Next(t)) {
        // Changes exactly at either end of the range are not measured, but one at the start still
        // updates the levels the next change is compared with.
        if (t >= end)
            break;
        const int a = walk.Level(r.iChannelA), b = walk.Level(r.iChannelB);
        const int dA = a - levelA, dB = b - levelB;
        levelA = a;
        levelB = b;
        if (t <= start)
            continue;
        switch (type) {
        case 3:
            ++count;
            break;
        case 4:
            // The first change sets the level that closes a cycle; five changes starting with a
            // rise make two cycles.
            if (changes == 0)
                reference = a;
            else if (a == reference)
                ++count;
            break;
        case 5:
            // A pulse counts at its closing edge, so one already running at the range start is
            // included.
            count += a == 0 ? 1 : 0;
            break;
        case 6:
            count += a == 1 ? 1 : 0;
            break;
        case 1:
        case 2:
            // Two changes back is the same kind of edge, so each change from the third on closes a
            // period. Changes at 10, 30, 50 and 80 give 50 - 10 = 40 and 80 - 30 = 50, average 45.
            if (changes >= 2)
                take(double(t - last2), qint64(last2));
            last2 = last1;
            last1 = t;
            break;
        case 9:
        case 10: {
            const int pulseLevel = type == 9 ? 1 : 0;
            if (a == pulseLevel) {
                pulseStart = t;
                // A width needs both edges inside the range: a pulse already running at the start
                // or still open at the end is left out.
                pulseStarted = true;
            } else if (pulseStarted) {
                take(double(t - pulseStart), qint64(pulseStart));
                pulseStarted = false;
            }
            break;
        }
        case 7:
        case 8: {
            const int measured = type == 7 ? 1 : 0;
            // e and h are the last two changes, with e at the start of the measured level. For
            // type 7, a rise at 10, a fall at 30 and a rise at 50 give (30 - 10) / (50 - 10) =
            // 50%. While e still equals start there is no full cycle yet.
            if (e != start && a == measured && t > e)
                take(double(h - e) / double(t - e), qint64(e));
            e = h;
            h = t;
            break;
        }
        default: { // 11 to 15
            const bool aRise = dA > 0, aFall = dA<0, bRise = dB> 0, bFall = dB < 0;
            // Types 11 and 15 run from rise to rise, 12 from fall to fall, 13 from A's rise to B's
            // fall and 14 from A's fall to B's rise.
            const bool aStart = (type == 11 || type == 13 || type == 15) ? aRise : aFall;
            const bool bEnd = (type == 11 || type == 14 || type == 15) ? bRise : bFall;
            // Both edges in one record are a delay of 0: it counts and lowers the minimum, but
            // adds nothing to the sum.
            if (aStart && bEnd) {
                ++count;
                if (minV != 0) {
                    minV = 0;
                    minPos = qint64(t);
                }
                pending = false;
                break;
            }
            if (type == 15 && aRise) {
                if (referenceEdges++ == 0)
                    firstEdge = t;
                lastEdge = t;
            }
            // A newer A edge replaces the waiting one, so the delay runs from the latest: A at 100
            // and 140 with B at 150 gives 10. Further B edges are ignored until A starts again.
            if (aStart) {
                pending = true;
                pendingStart = t;
            }
            if (bEnd && pending) {
                const quint64 d = t - pendingStart;
                ++count;
                delaySum += qint64(d);
                if (double(d) > maxV) {
                    maxV = double(d);
                    maxPos = qint64(t);
                }
                if (double(d) < minV) {
                    minV = double(d);
                    minPos = qint64(t);
                }
                pending = false;
            }
            break;
        }
        }
        ++changes;
    }
    // A stopped walk has seen part of the range, so its numbers are dropped.
    if (m_stop || count == 0)
        return;

    r.fValid = 1;
    r.i64MaxPos = maxPos;
    r.i64MinPos = minPos;
    const QString none = QStringLiteral("---");
    switch (type) {
    case 3:
    case 4:
    case 5:
    case 6:
        // Counts have no extremes, and both positions stay at the range start.
        r.strMin = r.strMax = none;
        r.strAvg = QString::number(count);
        break;
    case 1:
        r.strAvg = TimeText(sum / double(count));
        r.strMax = TimeText(maxV);
        r.strMin = TimeText(minV);
        break;
    case 2:
        // 1e12 divided by picoseconds is hertz: a period of 1e6 ps gives 1 MHz. The shortest
        // period is the highest frequency, so the positions change places along with the values.
        r.strAvg = FormatFrequencyText(1e12 / (sum / double(count)), 3);
        r.strMax = FormatFrequencyText(1e12 / minV, 3);
        r.strMin = FormatFrequencyText(1e12 / maxV, 3);
        r.i64MaxPos = minPos;
        r.i64MinPos = maxPos;
        break;
    case 9:
    case 10:
        r.strAvg = TimeText(sum / double(count));
        r.strMax = TimeText(maxV);
        r.strMin = TimeText(minV);
        break;
    case 7:
    case 8:
        r.strAvg = PercentText(sum / double(count), 6);
        r.strMax = PercentText(maxV, 6);
        r.strMin = PercentText(minV, 6);
        break;
    case 15: {
        const double period = referenceEdges > 0 ? double(lastEdge - firstEdge) / double(referenceEdges) : 0;
        // Without a period there is nothing to relate the delay to, as when A has a single
        // reference edge and first and last coincide, so the result is withdrawn.
        if (period <= 0) {
            r.fValid = 0;
            return;
        }
        r.strAvg = PercentText(double(delaySum) / double(count) / period, 3);
        r.strMax = PercentText(maxV / period, 3);
        r.strMin = PercentText(minV / period, 3);
        break;
    }
    default:
        // Whole-number division: the average delay drops fractions of a picosecond.
        r.strAvg = TimeText(double(delaySum / count));
        r.strMax = TimeText(maxV);
        r.strMin = TimeText(minV);
        break;
    }
}
