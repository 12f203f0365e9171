// Trend series: appending next to a plain write of the same points in 64 KiB
// blocks, and repainting a 1000 x 400 view in each mode. ViewAll and the
// newest 10,000,000 points go next to a plain pass that reads the blocks a
// decimated drawing cannot skip (the one under each column boundary) and
// takes their extremes; the newest 500 points and the newest period go next
// to the same view over a series of 10,000 points. RssAnon: what it grows by
// per 4096 points while the series fills, and at the end.
//
// Usage: bench_trend [work folder] [points]   (default: the system's temporary
// folder, 100,000,000 points)
#include "BenchWorkFolder.h"
#include "papage/core/TrendViewScale.h"
#include "platform/LocalDrives.h"
#include "platform/MemoryStatus.h"
#include "trend/core/TrendSeries.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 400;
constexpr int kRepeats = 7;
constexpr quint64 kSpacing = 1000; // ps between points

// The same cheap, irregular values for both writers.
TrendPoint pointAt(quint64 i)
{
    const quint32 h = quint32(i * 2654435761u);
    return {i * kSpacing, double((h >> 12) % 1000) / 10.0};
}

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double anonMB()
{
    platform::trimProcessMemory();
    const platform::ProcessMemory m = platform::queryProcessMemory();
    return m.valid ? m.anonResidentBytes / 1e6 : 0;
}

// One repaint as the view does it: the mode's window and range, a black
// plot and the curve.
double repaintMs(TrendSeries &series, const TrendViewSettings &settings, int *vertices = nullptr)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::vector<double> times;
    for (int r = 0; r < kRepeats + 1; ++r) {
        QElapsedTimer t;
        t.start();
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::black);
        p.setPen(QPen(Qt::green, 1));
        TrendViewScale::Input in;
        in.series = {&series};
        in.shown = {true};
        in.settings = settings;
        const TrendViewScale::Result s = TrendViewScale::Compute(in);
        if (series.SetWindow(s.t0, s.t1, s.vmin, s.vmax)) {
            series.Draw(p, 0, 0, kWidth, kHeight);
            if (vertices && r == 0)
                *vertices = series.DrawVertices(0, 0, kWidth, kHeight).size();
        }
        p.end();
        if (r > 0) // the first one warms the caches
            times.push_back(ms(t));
    }
    return median(times);
}

// Reads, for points first .. last drawn into kWidth columns, the block
// under each column boundary once and takes its extremes.
double plainColumnPassMs(const QString &path, quint64 first, quint64 last, quint64 fileBlocks)
{
    std::vector<double> times;
    std::vector<TrendPoint> block(TrendSeries::BlockPoints);
    double sink = 0;
    for (int r = 0; r < kRepeats + 1; ++r) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return -1;
        QElapsedTimer t;
        t.start();
        quint64 previous = ~0ull;
        for (int k = 0; k <= kWidth; ++k) {
            const quint64 index = first + (last - first) * quint64(k) / kWidth;
            const quint64 b = index / TrendSeries::BlockPoints;
            if (b == previous || b >= fileBlocks)
                continue;
            previous = b;
            file.seek(qint64(b) * TrendSeries::BlockBytes);
            file.read(reinterpret_cast<char *>(block.data()), TrendSeries::BlockBytes);
            double max = -1e300, min = 1e300;
            for (const TrendPoint &p : block) {
                max = std::max(max, p.value);
                min = std::min(min, p.value);
            }
            sink += max - min;
        }
        if (r > 0)
            times.push_back(ms(t));
    }
    if (sink < 0)
        std::printf("%f\n", sink);
    return median(times);
}

void run(const QString &folder, quint64 points)
{
    const qint64 needed = qint64(points) * 16 * 2 + (qint64(1) << 30);
    const qint64 free = platform::freeBytesAt(folder);
    if (free < needed) {
        std::printf("trend: skipped, needs %.1f GB free in %s, %.1f GB are\n", needed / 1e9, qPrintable(folder),
                    free / 1e9);
        return;
    }
    std::printf("points: %llu\n", static_cast<unsigned long long>(points));

    // The plain write of the same points in 64 KiB blocks and the series'
    // appends take turns in ten legs, so that both meet the same state of
    // the disk cache. Resident memory is taken after the first leg and
    // after the last: what it grows by in between is what the points cost.
    QFile plain(folder + QStringLiteral("/plain-points.bin"));
    if (!plain.open(QIODevice::WriteOnly)) {
        std::printf("trend: cannot write %s\n", qPrintable(plain.fileName()));
        return;
    }
    std::vector<TrendPoint> buffer(TrendSeries::BlockPoints);
    int buffered = 0;
    TrendSeries series(QStringLiteral("bench"));
    double plainS = 0, appendS = 0, anonFirstLeg = 0;
    quint64 blocksFirstLeg = 0;
    QElapsedTimer t;
    for (int leg = 0; leg < 10; ++leg) {
        const quint64 from = points * quint64(leg) / 10, to = points * quint64(leg + 1) / 10;
        t.start();
        for (quint64 i = from; i < to; ++i) {
            buffer[size_t(buffered)] = pointAt(i);
            if (++buffered == TrendSeries::BlockPoints) {
                plain.write(reinterpret_cast<const char *>(buffer.data()), TrendSeries::BlockBytes);
                buffered = 0;
            }
        }
        plainS += ms(t) / 1e3;
        t.start();
        for (quint64 i = from; i < to; ++i)
            series.Append(pointAt(i));
        appendS += ms(t) / 1e3;
        if (leg == 0) {
            anonFirstLeg = anonMB();
            blocksFirstLeg = series.BlockCount();
        }
    }
    const double anonAppended = anonMB();
    plain.close();
    plain.remove();
    std::printf("plain block write: %.1f Mpoints/s\n", points / plainS / 1e6);
    std::printf("trend append: %.1f Mpoints/s\n", points / appendS / 1e6);
    std::printf("ratio trend append: %.3f\n", plainS / appendS);

    const quint64 blocks = series.BlockCount();
    std::printf("rss anon growth per 4096 points: %.1f bytes\n",
                (anonAppended - anonFirstLeg) * 1e6 / double(blocks - blocksFirstLeg));
    TrendViewSettings all;
    all.mode = ViewAll;
    int vertices = 0;
    const double allMs = repaintMs(series, all, &vertices);
    const double allPlainMs = plainColumnPassMs(series.FilePath(), 0, points - 1, blocks);
    std::printf("trend repaint all: %.2f ms\n", allMs);
    std::printf("trend repaint all vertices: %d\n", vertices);
    std::printf("plain column pass all: %.2f ms\n", allPlainMs);
    std::printf("ratio trend repaint all: %.3f\n", allPlainMs / allMs);

    TrendViewSettings many;
    many.mode = ViewLastPoints;
    many.pointCount = std::min<quint64>(10000000, points);
    const double manyMs = repaintMs(series, many);
    const double manyPlainMs = plainColumnPassMs(series.FilePath(), points - many.pointCount, points - 1, blocks);
    std::printf("trend repaint many points: %.2f ms\n", manyMs);
    std::printf("plain column pass many points: %.2f ms\n", manyPlainMs);
    std::printf("ratio trend repaint many points: %.3f\n", manyPlainMs / manyMs);

    TrendSeries small(QStringLiteral("small"));
    for (quint64 i = 0; i < 10000; ++i)
        small.Append(pointAt(points - 10000 + i));
    TrendViewSettings last;
    last.mode = ViewLastPoints;
    last.pointCount = 500;
    const double lastMs = repaintMs(series, last);
    const double lastSmallMs = repaintMs(small, last);
    std::printf("trend repaint last points: %.3f ms\n", lastMs);
    std::printf("trend repaint last points over 10,000 points: %.3f ms\n", lastSmallMs);
    std::printf("ratio trend repaint last points: %.3f\n", lastSmallMs / lastMs);

    TrendViewSettings period;
    period.mode = ViewLastPeriod;
    period.period = 500 * kSpacing;
    const double periodMs = repaintMs(series, period);
    const double periodSmallMs = repaintMs(small, period);
    std::printf("trend repaint last period: %.3f ms\n", periodMs);
    std::printf("trend repaint last period over 10,000 points: %.3f ms\n", periodSmallMs);
    std::printf("ratio trend repaint last period: %.3f\n", periodSmallMs / periodMs);

    std::printf("rss anon at end: %.1f MB\n", anonMB());
}

} // namespace

int main(int argc, char *argv[])
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const quint64 points = argc > 2 ? QByteArray(argv[2]).toULongLong() : 100000000ull;
    if (points < 20000) {
        std::printf("points: at least 20,000\n");
        return 2;
    }
    const BenchWorkFolder home(base, QStringLiteral("bench_trend"));
    if (!home.isValid())
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::printf("work folder: %s, %.1f GB free\n", qPrintable(home.path()), platform::freeBytesAt(home.path()) / 1e9);
    run(home.path(), points);
    return 0;
}
