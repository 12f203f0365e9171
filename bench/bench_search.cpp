// Speed of the cursor searches (edge, value, pulse width) over a store of
// 2^28 records (this build's file-backed kind, 32 channels), from the start
// and from the middle of the capture to a hit at seven eighths, next to a
// plain pass that reads and masks the same rows in the same run; the value
// searches as the toolbar's cursor tool drives them ("A5h" typed on an
// 8-channel label, its request into the waveform area's search slot): from
// the start forward to a hit in the last 1/1024 of the records, and from the
// last record back to the hit an eighth before the end; and the pulse
// statistics of a channel that changes on every record. Then the same
// searches ("sparse") over a capture of the same size that is idle 99 % of
// the time: a burst of 2^13 records of traffic on every searched channel
// every 2^20 records, the hit in the burst at seven eighths (for the edge
// search the n-th rising edge of a clock that runs in every burst), searched
// with the activity summary and once without it (its figure, the same hit),
// next to the plain pass; and the pulse statistics of that clock with and
// without the summary.
//
// Usage: bench_search [work folder] [log2 records]   (defaults: the system's
// temporary folder, 28)
#include "BenchWorkFolder.h"
#include "SyntheticWaveform.h"
#include "page/ui/LaCursorMove.h"
#include "platform/LocalDrives.h"
#include "waveform/core/ChInfoCopy.h"
#include "waveform/core/PulseStatistics.h"
#include "waveform/core/SummaryIndex.h"
#include "waveform/core/WaveformSearch.h"
#include "waveform/ui/WaveformArea.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QtEndian>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr quint64 kPeriod = 10000; // ps between records

// Channels 0..7 count the records; channels 8..15 (the value label) hold
// 0xA5 for ten records at the target; channel 16 (the edge channel) rises
// once there; channel 17 (the pulse channel) has a one-record pulse every 32
// records and a five-record pulse at the target; channels 18..25 (the end
// label) hold 0xA5 for ten records at endTarget.
struct Rows
{
    qint64 target;
    qint64 endTarget;
    quint32 operator()(qint64 i) const
    {
        quint32 row = quint32(i & 0xFF);
        if (i >= target && i < target + 10)
            row |= 0xA5u << 8;
        if (i >= endTarget && i < endTarget + 10)
            row |= 0xA5u << 18;
        if (i >= target + 100)
            row |= 1u << 16;
        const bool shortPulse = i % 32 == 5;
        const bool longPulse = i >= target + 200 && i < target + 205;
        if (shortPulse || longPulse)
            row |= 1u << 17;
        return row;
    }
};

// The mostly idle capture: every kBurstPeriod records, from kBurstOffset on,
// kBurstLength records of traffic; all channels 0 in between. In a burst
// (k records into it): channels 0..7 count k; channels 8..15 (the value
// label) take a new value every 8 records, never 0xA5 but for ten records at
// the target; channel 16 (the edge channel) is a clock of 16 records;
// channel 17 (the pulse channel) has a one-record pulse every 32 records and
// a five-record pulse at the target. The target is in the burst at seven
// eighths.
constexpr qint64 kBurstPeriod = qint64(1) << 20;
constexpr qint64 kBurstLength = kBurstPeriod / 128;
constexpr qint64 kBurstOffset = 3000; // the bursts do not start on summary blocks
constexpr qint64 kValueAt = 4000;     // in the target burst
constexpr qint64 kEdgeAt = 4008;      // a rising edge of the clock
constexpr qint64 kPulseAt = 4100;

struct SparseRows
{
    qint64 targetBurst;
    // The burst that holds record i, or -1 between bursts.
    static qint64 BurstOf(qint64 i, qint64 &k)
    {
        if (i < kBurstOffset)
            return -1;
        k = (i - kBurstOffset) % kBurstPeriod;
        return k < kBurstLength ? (i - kBurstOffset) / kBurstPeriod : -1;
    }
    static qint64 BurstStart(qint64 b) { return b * kBurstPeriod + kBurstOffset; }
    quint32 operator()(qint64 i) const
    {
        qint64 k = 0;
        const qint64 b = BurstOf(i, k);
        if (b < 0)
            return 0;
        quint32 value = quint32((k >> 3) * 37) & 0xFF;
        if (value == 0xA5)
            value = 0x5A;
        const bool target = b == targetBurst;
        if (target && k >= kValueAt && k < kValueAt + 10)
            value = 0xA5;
        quint32 row = quint32(k & 0xFF) | value << 8;
        row |= quint32((k >> 3) & 1) << 16;
        if (k % 32 == 5 || (target && k >= kPulseAt && k < kPulseAt + 5))
            row |= 1u << 17;
        return row;
    }
    // Rising edges of the clock from record `from` (exclusive) up to the
    // target's edge (inclusive), with `from` before the first burst it
    // counts: 512 in a burst, the target's the 251st of its own.
    qint64 EdgesUpToTarget(qint64 from) const
    {
        qint64 first = 0;
        while (BurstStart(first) <= from)
            ++first;
        return (targetBurst - first) * (kBurstLength / 16) + (kEdgeAt - 8) / 16 + 1;
    }
};

// The plain reference: every row from first to last read in batches, masked
// and compared; returns the matches so that nothing is optimised away.
qint64 PlainPass(const WaveformStore &store, qint64 first, qint64 last, quint64 mask, quint64 value)
{
    const int bytes = store.BytesPerRow();
    std::vector<quint8> batch(size_t(4096) * size_t(bytes));
    qint64 matches = 0;
    for (qint64 at = first; at <= last; at += 4096) {
        const qint64 n = std::min<qint64>(4096, last - at + 1);
        store.Rows()->CopyOut(at * bytes, batch.data(), n * bytes);
        if (bytes == 4) {
            for (qint64 k = 0; k < n; ++k)
                matches += (qFromLittleEndian<quint32>(batch.data() + k * 4) & mask) == value;
            continue;
        }
        for (qint64 k = 0; k < n; ++k) {
            quint8 word[8] = {};
            std::memcpy(word, batch.data() + k * bytes, size_t(bytes));
            matches += (qFromLittleEndian<quint64>(word) & mask) == value;
        }
    }
    return matches;
}

double RatePerSecond(qint64 records, qint64 ns)
{
    return ns > 0 ? double(records) * 1e9 / double(ns) : 0;
}

int AddLabel(WaveformArea &area, const char *name, int firstChannel)
{
    ChInfoCopy label;
    qstrncpy(label.info.szLabelName, name, sizeof label.info.szLabelName);
    label.info.iLabelType = LABEL_BUS;
    label.info.iHeight = 30;
    label.info.iDecodeIdx = -1;
    std::vector<qint32> channels;
    for (int c = firstChannel; c < firstChannel + 8; ++c)
        channels.push_back(c);
    label.SetChannels(channels);
    area.onAddLabel(&label.info);
    return area.Model().labels.Count() - 1;
}

// One press of the cursor tool's single move, from cursor B at `from` to
// the `hit` record, timed with the plain pass over the same rows.
void CursorToolPress(LaCursorMove &tool, WaveformArea &area, int label, bool forward, qint64 fromRecord,
                     qint64 hitRecord, int firstChannel, const char *figure)
{
    QComboBox *labels = tool.Control<QComboBox>("cbLabel");
    labels->setCurrentIndex(labels->findData(label));
    CURSOR_INFO &cursors = area.Model().cursors.info;
    cursors.fCursorValid[1] = 1;
    cursors.i64CursorPos[1] = fromRecord * qint64(kPeriod);
    QPushButton *button = tool.Control<QPushButton>(forward ? "bnRight" : "bnLeft");
    QElapsedTimer clock;
    clock.start();
    button->click();
    const qint64 searchNs = clock.nsecsElapsed();
    const bool found = cursors.i64CursorPos[1] == hitRecord * qint64(kPeriod);
    const qint64 first = std::min(fromRecord, hitRecord);
    const qint64 last = std::max(fromRecord, hitRecord);
    clock.restart();
    const qint64 matches =
        PlainPass(*area.Store(), first, last, quint64(0xFF) << firstChannel, quint64(0xA5) << firstChannel);
    const qint64 plainNs = clock.nsecsElapsed();
    const qint64 walked = last - first + 1;
    const double searchRate = RatePerSecond(walked, searchNs);
    const double plainRate = RatePerSecond(walked, plainNs);
    std::printf("cursor move value %s: %.1f Mrecords/s%s\n", figure, searchRate / 1e6,
                found ? "" : " (target not found!)");
    std::printf("plain pass cursor move value %s: %.1f Mrecords/s (%lld matches)\n", figure, plainRate / 1e6,
                matches);
    std::printf("ratio cursor move value %s: %.2f\n", figure, searchNs > 0 ? double(plainNs) / double(searchNs) : 0);
}

void CursorToolFigures(WaveformArea &area, const Rows &rows, qint64 n)
{
    const int valueLabel = AddLabel(area, "VALUE", 8);
    const int endLabel = AddLabel(area, "END", 18);
    LaCursorMove tool;
    tool.SetWaveformArea(&area);
    tool.Control<QComboBox>("cbMoveType")->setCurrentIndex(2);
    tool.Control<QLineEdit>("edValueMatch")->setText(QStringLiteral("A5h"));
    // Forward from the start: the end label's hit in the last 1/1024.
    CursorToolPress(tool, area, endLabel, true, 0, rows.endTarget, 18, "end");
    // Back from the last record: the value label's run ends an eighth
    // before the end.
    CursorToolPress(tool, area, valueLabel, false, n - 1, rows.target + 9, 8, "back");
}

// One kind of search: the record it hits and the plain pass's mask and
// value over the same rows.
struct Kind
{
    const char *name;
    qint64 hitRecord;
    quint64 plainMask;
    quint64 plainValue;
};

// The kind's search from record `first` (the edge search for the edgeCount-th
// rising edge), with the summary index or without it: its time, and whether
// it placed its cursor on the hit.
qint64 TimedSearch(const WaveformStore &store, const SummaryIndex *index, const Kind &kind, qint64 first,
                   int edgeCount, bool &found)
{
    static const QVector<qint32> valueLabel{8, 9, 10, 11, 12, 13, 14, 15};
    CURSOR_INFO cursors = CURSOR_INFO::Initial();
    cursors.i64CursorPos[0] = qint64(first) * qint64(kPeriod);
    WaveformSearch search(store, cursors, index);
    QElapsedTimer clock;
    clock.start();
    WaveformSearch::Result r;
    if (kind.name[0] == 'e')
        r = search.MoveByEdge(0, 1, 1, true, 16, edgeCount, WaveformSearch::RisingEdge);
    else if (kind.name[0] == 'v')
        r = search.MoveByValue(0, 1, 1, true, valueLabel, 0xA5, 0xFF);
    else
        r = search.MoveByPulseWidth(0, 1, 1, true, {17}, true, WaveformSearch::HighPulse, 0,
                                    qint64(3 * kPeriod), 0);
    const qint64 ns = clock.nsecsElapsed();
    found = r.outcome == WaveformSearch::Outcome::Done &&
            cursors.i64CursorPos[1] == kind.hitRecord * qint64(kPeriod);
    return ns;
}

// A kind's figures from the start and from the middle, and both together;
// `capture` names the capture in them ("" or " sparse"). With an index the
// search also runs without it, for its figure.
template <typename EdgeCount>
void KindFigures(const WaveformStore &store, const SummaryIndex *index, const Kind &kind, const char *capture,
                 qint64 n, EdgeCount edgeCountFrom)
{
    qint64 searchTotalNs = 0;
    qint64 plainTotalNs = 0;
    for (const bool fromMiddle : {false, true}) {
        const qint64 first = fromMiddle ? n / 2 : 0;
        const int edgeCount = int(edgeCountFrom(first));
        bool found = false;
        const qint64 searchNs = TimedSearch(store, index, kind, first, edgeCount, found);
        const char *from = fromMiddle ? "middle" : "start";
        const qint64 walked = kind.hitRecord - first + 1;
        std::printf("search %s%s from %s: %.1f Mrecords/s%s\n", kind.name, capture, from,
                    RatePerSecond(walked, searchNs) / 1e6, found ? "" : " (target not found!)");
        if (index) {
            bool plainFound = false;
            const qint64 ns = TimedSearch(store, nullptr, kind, first, edgeCount, plainFound);
            std::printf("search %s%s from %s without the summary: %.1f Mrecords/s%s\n", kind.name, capture,
                        from, RatePerSecond(walked, ns) / 1e6, plainFound ? "" : " (target not found!)");
        }
        QElapsedTimer clock;
        clock.start();
        const qint64 matches = PlainPass(store, first, kind.hitRecord, kind.plainMask, kind.plainValue);
        const qint64 plainNs = clock.nsecsElapsed();
        std::printf("plain pass %s%s from %s: %.1f Mrecords/s (%lld matches)\n", kind.name, capture, from,
                    RatePerSecond(walked, plainNs) / 1e6, matches);
        std::printf("ratio search %s%s from %s: %.2f\n", kind.name, capture, from,
                    searchNs > 0 ? double(plainNs) / double(searchNs) : 0);
        searchTotalNs += searchNs;
        plainTotalNs += plainNs;
    }
    std::printf("ratio search %s%s: %.2f\n", kind.name, capture,
                searchTotalNs > 0 ? double(plainTotalNs) / double(searchTotalNs) : 0);
}

// The pulse statistics of a channel over every record, next to the plain
// pass; with an index also without it (the same table).
void StatisticsFigures(const WaveformStore &store, const SummaryIndex *index, int channel,
                       const char *capture)
{
    const qint64 n = store.RecordCount();
    QElapsedTimer clock;
    clock.start();
    const QVector<PulseStatistics::Entry> table =
        PulseStatistics::Measure(store, channel, PulseStatistics::AllPulses, index);
    const qint64 statsNs = clock.nsecsElapsed();
    std::printf("pulse statistics%s: %.1f Mrecords/s (%d widths, first %lld x %lld)\n", capture,
                RatePerSecond(n, statsNs) / 1e6, table.size(), table.isEmpty() ? 0 : table[0].width,
                table.isEmpty() ? 0 : table[0].count);
    if (index) {
        clock.restart();
        const bool same = PulseStatistics::Measure(store, channel, PulseStatistics::AllPulses) == table;
        std::printf("pulse statistics%s without the summary: %.1f Mrecords/s%s\n", capture,
                    RatePerSecond(n, clock.nsecsElapsed()) / 1e6, same ? "" : " (tables differ!)");
    }
    clock.restart();
    const qint64 matches = PlainPass(store, 0, n - 1, quint64(1) << channel, quint64(1) << channel);
    const qint64 plainNs = clock.nsecsElapsed();
    std::printf("plain pass%s all records: %.1f Mrecords/s (%lld matches)\n", capture,
                RatePerSecond(n, plainNs) / 1e6, matches);
    std::printf("ratio pulse statistics%s: %.2f\n", capture,
                statsNs > 0 ? double(plainNs) / double(statsNs) : 0);
}

// The searches and the statistics over the mostly idle capture, in the same
// store, with its activity summary.
bool SparseFigures(WaveformStore &store, ActivitySummaryStore &summary, qint64 n)
{
    if (n < 2 * kBurstPeriod) {
        std::printf("sparse: skipped, needs at least %lld records\n", 2 * kBurstPeriod);
        return true;
    }
    const SparseRows rows{(n / 8 * 7 - kBurstOffset) / kBurstPeriod};
    QElapsedTimer clock;
    clock.start();
    if (!SyntheticWaveform::Fill(store, &summary, n, kPeriod, rows)) {
        std::printf("cannot fill the sparse store: %s\n", qPrintable(store.ErrorString()));
        return false;
    }
    SummaryIndex index;
    index.Rebuild(&summary, store.RecordCount(), store.BytesPerRow());
    std::printf("sparse records: %lld in bursts of %lld every %lld\nsparse fill and summary: %.1f s\n", n,
                kBurstLength, kBurstPeriod, clock.nsecsElapsed() / 1e9);
    PlainPass(store, 0, n - 1, 1, 1);
    const qint64 burst = SparseRows::BurstStart(rows.targetBurst);
    const Kind kinds[] = {{"edge", burst + kEdgeAt, 1u << 16, 1u << 16},
                          {"value", burst + kValueAt, 0xFFu << 8, 0xA5u << 8},
                          {"pulse", burst + kPulseAt + 5, 1u << 17, 1u << 17}};
    for (const Kind &kind : kinds)
        KindFigures(store, &index, kind, " sparse", n,
                    [&rows](qint64 first) { return rows.EdgesUpToTarget(first); });
    // The clock: 511 high and 512 low pulses of 8 records in every burst.
    StatisticsFigures(store, &index, 16, " sparse");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const int log2 = argc > 2 ? std::max(16, std::min(30, atoi(argv[2]))) : 28;
    BenchWorkFolder home(base, QStringLiteral("bench_search"));
    if (!home.isValid())
        return 1;
    // The cursor tool and the waveform area are widgets, drawn nowhere.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("work folder: %s, %.1f GB free\n", qPrintable(home.path()),
                platform::freeBytesAt(home.path()) / 1e9);

    const qint64 n = qint64(1) << log2;
    // Four bytes of rows and eight of timestamps per record, and room to spare.
    const qint64 needed = n * 12 + (qint64(1) << 30);
    const qint64 free = platform::freeBytesAt(home.path());
    if (free < needed) {
        std::printf("search: skipped, needs %.1f GB free in %s, %.1f GB are\n", needed / 1e9,
                    qPrintable(home.path()), free / 1e9);
        return 1;
    }
    const Rows rows{n / 8 * 7, n - n / 2048};
    // The store is the waveform area's, which the cursor tool searches.
    WaveformArea area(false, 32, 1);
    WaveformStore &store = *area.Store();
    store.SetFileBackedStore(true);
    QElapsedTimer clock;
    clock.start();
    if (!SyntheticWaveform::Fill(store, nullptr, n, kPeriod, rows)) {
        std::printf("cannot fill the store: %s\n", qPrintable(store.ErrorString()));
        return 1;
    }
    std::printf("records: %lld\nfill: %.1f s\n", n, clock.nsecsElapsed() / 1e9);
    // One pass over the rows and the timestamps first, so that neither side
    // of a comparison pays for mapping the store's pages.
    PlainPass(store, 0, n - 1, 1, 1);
    {
        std::vector<quint64> times(4096);
        quint64 sum = 0;
        for (qint64 at = 0; at < n; at += 4096) {
            store.Timestamps()->CopyOut(at, times.data(), std::min<qint64>(4096, n - at));
            sum += times[0];
        }
        std::printf("timestamps read: %llu\n", static_cast<unsigned long long>(sum != 0));
    }

    const Kind kinds[] = {{"edge", rows.target + 100, 1u << 16, 1u << 16},
                          {"value", rows.target, 0xFFu << 8, 0xA5u << 8},
                          {"pulse", rows.target + 205, 1u << 17, 1u << 17}};
    for (const Kind &kind : kinds)
        KindFigures(store, nullptr, kind, "", n, [](qint64) { return 1; });

    CursorToolFigures(area, rows, n);

    // Channel 0 changes on every record: one width per record.
    StatisticsFigures(store, nullptr, 0, "");

    return SparseFigures(store, *area.Summary(), n) ? 0 : 1;
}
