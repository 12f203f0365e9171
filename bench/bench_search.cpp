// Speed of the cursor searches (edge, value, pulse width) over a store of
// 2^28 records (this build's file-backed kind, 32 channels), from the start
// and from the middle of the capture to a hit at seven eighths, next to a
// plain pass that reads and masks the same rows in the same run; the value
// searches as the toolbar's cursor tool drives them ("A5h" typed on an
// 8-channel label, its request into the waveform area's search slot): from
// the start forward to a hit in the last 1/1024 of the records, and from the
// last record back to the hit an eighth before the end; and the pulse
// statistics of a channel that changes on every record.
//
// Usage: bench_search [work folder] [log2 records]   (defaults: the system's
// temporary folder, 28)
#include "BenchWorkFolder.h"
#include "SyntheticWaveform.h"
#include "page/ui/LaCursorMove.h"
#include "platform/LocalDrives.h"
#include "waveform/core/ChInfoCopy.h"
#include "waveform/core/PulseStatistics.h"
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

    const QVector<qint32> valueLabel{8, 9, 10, 11, 12, 13, 14, 15};
    struct Kind
    {
        const char *name;
        qint64 hitRecord;
        quint64 plainMask;
        quint64 plainValue;
    };
    const Kind kinds[] = {{"edge", rows.target + 100, 1u << 16, 1u << 16},
                          {"value", rows.target, 0xFFu << 8, 0xA5u << 8},
                          {"pulse", rows.target + 205, 1u << 17, 1u << 17}};
    for (const Kind &kind : kinds) {
        // Both starts together give the kind's figure.
        qint64 searchTotalNs = 0;
        qint64 plainTotalNs = 0;
        for (const bool fromMiddle : {false, true}) {
            const qint64 first = fromMiddle ? n / 2 : 0;
            CURSOR_INFO cursors = CURSOR_INFO::Initial();
            cursors.i64CursorPos[0] = qint64(first) * qint64(kPeriod);
            WaveformSearch search(store, cursors);
            clock.restart();
            WaveformSearch::Result r;
            if (kind.name[0] == 'e')
                r = search.MoveByEdge(0, 1, 1, true, 16, 1, WaveformSearch::RisingEdge);
            else if (kind.name[0] == 'v')
                r = search.MoveByValue(0, 1, 1, true, valueLabel, 0xA5, 0xFF);
            else
                r = search.MoveByPulseWidth(0, 1, 1, true, {17}, true, WaveformSearch::HighPulse, 0,
                                            qint64(3 * kPeriod), 0);
            const qint64 searchNs = clock.nsecsElapsed();
            const bool found = r.outcome == WaveformSearch::Outcome::Done &&
                               cursors.i64CursorPos[1] == kind.hitRecord * qint64(kPeriod);
            clock.restart();
            const qint64 matches = PlainPass(store, first, kind.hitRecord, kind.plainMask, kind.plainValue);
            const qint64 plainNs = clock.nsecsElapsed();
            const qint64 walked = kind.hitRecord - first + 1;
            const char *from = fromMiddle ? "middle" : "start";
            const double searchRate = RatePerSecond(walked, searchNs);
            const double plainRate = RatePerSecond(walked, plainNs);
            std::printf("search %s from %s: %.1f Mrecords/s%s\n", kind.name, from, searchRate / 1e6,
                        found ? "" : " (target not found!)");
            std::printf("plain pass %s from %s: %.1f Mrecords/s (%lld matches)\n", kind.name, from,
                        plainRate / 1e6, matches);
            std::printf("ratio search %s from %s: %.2f\n", kind.name, from,
                        plainRate > 0 ? searchRate / plainRate : 0);
            searchTotalNs += searchNs;
            plainTotalNs += plainNs;
        }
        std::printf("ratio search %s: %.2f\n", kind.name,
                    searchTotalNs > 0 ? double(plainTotalNs) / double(searchTotalNs) : 0);
    }

    CursorToolFigures(area, rows, n);

    // Channel 0 changes on every record: one width lookup per record.
    clock.restart();
    const QVector<PulseStatistics::Entry> table =
        PulseStatistics::Measure(store, 0, PulseStatistics::AllPulses);
    const qint64 statsNs = clock.nsecsElapsed();
    clock.restart();
    const qint64 matches = PlainPass(store, 0, n - 1, 1, 1);
    const qint64 plainNs = clock.nsecsElapsed();
    std::printf("pulse statistics: %.1f Mrecords/s (%d widths, first %lld x %lld)\n",
                RatePerSecond(n, statsNs) / 1e6, table.size(), table.isEmpty() ? 0 : table[0].width,
                table.isEmpty() ? 0 : table[0].count);
    std::printf("plain pass all records: %.1f Mrecords/s (%lld matches)\n", RatePerSecond(n, plainNs) / 1e6,
                matches);
    std::printf("ratio pulse statistics: %.2f\n", statsNs > 0 ? double(plainNs) / double(statsNs) : 0);
    return 0;
}
