#include "TestSuites.h"

#include "trend/core/TrendSeries.h"
#include "waveform/core/vXDataStream.h"

#include "StoreFileFaults.h"
#include "TestHome.h"

#include <QBuffer>
#include <QDir>
#include <QSet>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <limits>
#include <thread>

#include <sys/resource.h>
#include <vector>

using Points = std::vector<TrendPoint>;
Q_DECLARE_METATYPE(Points)

namespace {

constexpr int B = TrendSeries::BlockPoints;

// Non-decreasing times with repeats, values with the odd outlier.
Points randomPoints(int count, quint32 seed)
{
    QRandomGenerator gen(seed);
    Points p;
    p.reserve(size_t(count));
    quint64 t = 1000 + gen.bounded(100);
    for (int i = 0; i < count; ++i) {
        t += gen.bounded(4) == 0 ? 0 : gen.bounded(1, 50);
        double v = gen.bounded(200.0) - 100;
        if (gen.bounded(500) == 0)
            v *= 50;
        p.push_back({t, v});
    }
    return p;
}

void appendAll(TrendSeries &s, const Points &points)
{
    for (const TrendPoint &p : points)
        QVERIFY(s.Append(p));
}

struct Range
{
    quint64 first = 0;
    quint64 last = 0;
    double max = 0;
    double min = 0;
};

// The newest n points, counted on the flat list.
Range lastPointsReference(const Points &p, quint64 n)
{
    Range r;
    r.last = p.back().time;
    const size_t from = n >= p.size() ? 0 : p.size() - size_t(n);
    r.first = p[from].time;
    r.max = -std::numeric_limits<double>::infinity();
    r.min = std::numeric_limits<double>::infinity();
    for (size_t i = from; i < p.size(); ++i) {
        r.max = std::max(r.max, p[i].value);
        r.min = std::min(r.min, p[i].value);
    }
    return r;
}

// The period rule walked point by point over the flat list, blocks taken
// from the list's positions: the buffered points back to the first at or
// before the start, then block by block from the newest, the first block
// starting at or before the start walked back to the first such point,
// even when the buffer already got there.
Range periodReference(const Points &p, quint64 period)
{
    Range r;
    double gmax = -1e300, gmin = 1e300;
    for (const TrendPoint &x : p) {
        gmax = std::max(gmax, x.value);
        gmin = std::min(gmin, x.value);
    }
    if (p.back().time - p.front().time < period) {
        r.max = gmax;
        r.min = gmin;
        return r;
    }
    const quint64 start = p.back().time - period;
    r.max = gmin;
    r.min = gmax;
    auto visit = [&r](double v) {
        r.max = std::max(r.max, v);
        r.min = std::min(r.min, v);
    };
    const size_t blocks = p.size() / B;
    for (size_t i = p.size(); i-- > blocks * B;) {
        visit(p[i].value);
        if (p[i].time <= start)
            break;
    }
    for (size_t k = blocks; k-- > 0;) {
        if (p[k * B].time > start) {
            for (size_t i = k * B; i < (k + 1) * B; ++i)
                visit(p[i].value);
            continue;
        }
        for (size_t i = (k + 1) * B; i-- > k * B;) {
            visit(p[i].value);
            if (p[i].time <= start)
                break;
        }
        break;
    }
    return r;
}

QByteArray savedRecord(TrendSeries &s)
{
    QByteArray bytes;
    QBuffer dev(&bytes);
    dev.open(QIODevice::WriteOnly);
    vXDataStream out(&dev);
    if (!s.Serialize(out, true) || !out.Finish())
        return QByteArray();
    return bytes;
}

} // namespace

class TestTrendSeries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void blocksAndBuffer_data();
    void blocksAndBuffer();
    void outOfOrderPointIsDropped();
    void batchesEqualSinglePoints_data();
    void batchesEqualSinglePoints();
    void saveAndLoad_data();
    void saveAndLoad();
    void recordBytes();
    void loadTakesWhatTheStreamHolds_data();
    void loadTakesWhatTheStreamHolds();
    void lastPointsMatchTheFlatList_data();
    void lastPointsMatchTheFlatList();
    void periodRangeMatchesTheFlatList_data();
    void periodRangeMatchesTheFlatList();
    void newestBlockLastPointCounts();
    void setWindow_data();
    void setWindow();
    void smallSeriesVertices_data();
    void smallSeriesVertices();
    void denseSeriesColumns();
    void drawnPixels();
    void readersWhileAppending();
    void temporaryFileCannotBeCreated();
    void reopenFailsLikeACreateFailure();
    void fileFullKeepsSummaries();
    void fileGoesWithTheSeries();

private:
    QScopedPointer<TestHome> m_home;
};

void TestTrendSeries::initTestCase()
{
    m_home.reset(new TestHome);
    QVERIFY(m_home->isValid());
}

void TestTrendSeries::blocksAndBuffer_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("fileBytes");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("buffered");
    QTest::newRow("one short of a block") << 4095 << qint64(0) << 0 << 4095;
    QTest::newRow("the 4096th point flushes") << 4096 << qint64(65536) << 1 << 0;
    QTest::newRow("one more") << 4097 << qint64(65536) << 1 << 1;
    QTest::newRow("10,000 points") << 10000 << qint64(131072) << 2 << 1808;
}

void TestTrendSeries::blocksAndBuffer()
{
    QFETCH(int, count);
    QFETCH(qint64, fileBytes);
    QFETCH(int, blocks);
    QFETCH(int, buffered);
    TrendSeries s(QStringLiteral("PWM #1"));
    QVERIFY(s.IsFileOpen());
    QVERIFY(QFileInfo(s.FilePath()).fileName().startsWith(QStringLiteral("GraphicStore.tmp")));
    QVERIFY(!s.Changed());
    const Points points = randomPoints(count, 7);
    appendAll(s, points);
    QCOMPARE(QFileInfo(s.FilePath()).size(), fileBytes);
    QCOMPARE(s.BlockCount(), quint64(blocks));
    QCOMPARE(s.BufferedCount(), buffered);
    QCOMPARE(s.TotalCount(), quint64(count));
    QCOMPARE(s.FirstTime(), points.front().time);
    QCOMPARE(s.LastTime(), points.back().time);
    QVERIFY(s.Changed());
    double max = -1e300, min = 1e300;
    for (const TrendPoint &p : points) {
        max = std::max(max, p.value);
        min = std::min(min, p.value);
    }
    QCOMPARE(s.ValueMax(), max);
    QCOMPARE(s.ValueMin(), min);
}

void TestTrendSeries::outOfOrderPointIsDropped()
{
    TrendSeries s(QStringLiteral("s"));
    QVERIFY(s.Append({100, 1}));
    QVERIFY(s.Append({100, 2}));
    QVERIFY(!s.Append({99, 50}));
    QVERIFY(s.Append({101, 3}));
    QCOMPARE(s.TotalCount(), quint64(3));
    QCOMPARE(s.DroppedCount(), quint64(1));
    QCOMPARE(s.ValueMax(), 3.0);
    QCOMPARE(s.LastTime(), quint64(101));
}

void TestTrendSeries::batchesEqualSinglePoints_data()
{
    // Batches hand the points over under one lock; the series must end as
    // it does taking them one by one: counts, first and last times, value
    // range, blocks and the stored record.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("batch");
    QTest::addColumn<int>("backwards"); // a point set before its neighbour; -1 none
    QTest::newRow("batches of 256") << 10000 << 256 << -1;
    QTest::newRow("a first batch past a block") << B + 904 << B + 904 << -1;
    QTest::newRow("a batch that ends a block exactly") << 2 * B << B << -1;
    QTest::newRow("a point out of order inside a batch") << 3000 << 1000 << 1500;
    QTest::newRow("the first point out of order") << 600 << 256 << 256;
    QTest::newRow("out of order right after a block") << B + 10 << B + 10 << B;
}

void TestTrendSeries::batchesEqualSinglePoints()
{
    QFETCH(int, count);
    QFETCH(int, batch);
    QFETCH(int, backwards);
    Points points = randomPoints(count, 11);
    if (backwards >= 1)
        points[size_t(backwards)].time = points[size_t(backwards) - 1].time - 1;
    TrendSeries single(QStringLiteral("s"));
    for (const TrendPoint &p : points)
        single.Append(p);
    TrendSeries batched(QStringLiteral("s"));
    int taken = 0;
    for (int at = 0; at < count; at += batch)
        taken += batched.Append(points.data() + at, std::min(batch, count - at));
    QCOMPARE(quint64(taken), single.TotalCount());
    QCOMPARE(batched.TotalCount(), single.TotalCount());
    QCOMPARE(batched.DroppedCount(), single.DroppedCount());
    QCOMPARE(batched.DroppedCount(), quint64(backwards >= 1 ? 1 : 0));
    QCOMPARE(batched.FirstTime(), points.front().time);
    QCOMPARE(batched.LastTime(), single.LastTime());
    QCOMPARE(batched.ValueMax(), single.ValueMax());
    QCOMPARE(batched.ValueMin(), single.ValueMin());
    QCOMPARE(batched.BlockCount(), single.BlockCount());
    QCOMPARE(batched.BufferedCount(), single.BufferedCount());
    QCOMPARE(savedRecord(batched).toHex(), savedRecord(single).toHex());
}

void TestTrendSeries::saveAndLoad_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("compressed");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("10,000 points") << 10000 << false;
    QTest::newRow("10,000 points, compressed stream") << 10000 << true;
    QTest::newRow("three whole blocks") << 3 * B << true;
}

void TestTrendSeries::saveAndLoad()
{
    QFETCH(int, count);
    QFETCH(bool, compressed);
    TrendSeries s(QStringLiteral("Duty cycle"));
    const Points points = randomPoints(count, 11);
    appendAll(s, points);

    QByteArray bytes;
    {
        QBuffer dev(&bytes);
        dev.open(QIODevice::WriteOnly);
        vXDataStream out(&dev);
        out.SetCompressed(compressed);
        QVERIFY(s.Serialize(out, true));
        QVERIFY(out.Finish());
    }
    QBuffer dev(&bytes);
    dev.open(QIODevice::ReadOnly);
    vXDataStream in(&dev);
    in.SetCompressed(compressed);
    TrendSeries loaded(QStringLiteral("TMP"));
    QVERIFY2(loaded.Serialize(in, false), qPrintable(loaded.ErrorString()));
    QCOMPARE(loaded.Name(), QStringLiteral("Duty cycle"));
    QCOMPARE(loaded.TotalCount(), quint64(count));
    QCOMPARE(loaded.BlockCount(), quint64(count / B));
    QCOMPARE(loaded.BufferedCount(), count % B);
    QCOMPARE(loaded.FirstTime(), s.FirstTime());
    QCOMPARE(loaded.LastTime(), s.LastTime());
    QCOMPARE(loaded.ValueMax(), s.ValueMax());
    QCOMPARE(loaded.ValueMin(), s.ValueMin());
    QCOMPARE(QFileInfo(loaded.FilePath()).size(), qint64(count / B) * 65536);
    QCOMPARE(savedRecord(loaded), savedRecord(s));
}

void TestTrendSeries::recordBytes()
{
    TrendSeries s(QString(70, QLatin1Char('n')));
    QVERIFY(s.Append({0x0102030405060708ull, 1.5}));
    const QByteArray bytes = savedRecord(s);
    QCOMPARE(bytes.size(), 72 + 16);
    QCOMPARE(bytes.left(63), QByteArray(63, 'n'));
    QCOMPARE(bytes.mid(63, 1), QByteArray(1, '\0'));
    QCOMPARE(bytes.mid(64, 8).toHex(), QByteArray("0100000000000000"));
    QCOMPARE(bytes.mid(72, 16).toHex(), QByteArray("0807060504030201000000000000f83f"));
}

void TestTrendSeries::loadTakesWhatTheStreamHolds_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("name");

    auto header = [](const QByteArray &name, quint64 n) {
        char h[72] = {};
        std::memcpy(h, name.constData(), size_t(qMin(name.size(), 64)));
        qToLittleEndian<quint64>(n, h + 64);
        return QByteArray(h, 72);
    };
    auto point = [](quint64 t, double v) {
        const TrendPoint p{t, v};
        return QByteArray(reinterpret_cast<const char *>(&p), 16);
    };
    const QByteArray three = point(1, 1) + point(2, 2) + point(3, 3);
    QTest::newRow("whole") << header("abc", 3) + three << true << 3 << "abc";
    QTest::newRow("name without its zero") << header(QByteArray(64, 'x'), 3) + three << true << 3
                                          << QString(63, QLatin1Char('x'));
    QTest::newRow("count far beyond the stream") << header("big", ~0ull) + three << true << 3 << "big";
    QTest::newRow("cut inside a point") << header("cut", 3) + three.left(40) << true << 2 << "cut";
    QTest::newRow("header cut short") << header("h", 3).left(70) << false << 0 << "TMP";
    QTest::newRow("point earlier than the one before")
        << header("o", 3) + point(5, 1) + point(4, 2) + point(6, 3) << false << 1 << "o";
}

void TestTrendSeries::loadTakesWhatTheStreamHolds()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, loads);
    QFETCH(int, points);
    QFETCH(QString, name);
    QBuffer dev(&record);
    dev.open(QIODevice::ReadOnly);
    vXDataStream in(&dev);
    TrendSeries s(QStringLiteral("TMP"));
    QCOMPARE(s.Serialize(in, false), loads);
    QCOMPARE(s.TotalCount(), quint64(points));
    QCOMPARE(s.Name(), name);
    if (!loads)
        QVERIFY(!s.ErrorString().isEmpty());
}

void TestTrendSeries::lastPointsMatchTheFlatList_data()
{
    QTest::addColumn<int>("count");
    for (int count : {1, 2, 4095, 4096, 4097, 8192, 10000, 3 * B + 5})
        QTest::newRow(qPrintable(QString::number(count))) << count;
}

void TestTrendSeries::lastPointsMatchTheFlatList()
{
    QFETCH(int, count);
    const Points points = randomPoints(count, quint32(count));
    TrendSeries s(QStringLiteral("s"));
    appendAll(s, points);
    const quint64 buffered = quint64(count % B);
    std::vector<quint64> ns = {0, 1, 2, buffered, buffered + 1, buffered + B - 1, buffered + B, buffered + B + 1,
                               quint64(count) - 1, quint64(count), quint64(count) + 1,
                               std::numeric_limits<quint64>::max()};
    QRandomGenerator gen(3);
    for (int i = 0; i < 20; ++i)
        ns.push_back(gen.bounded(quint32(count)) + 1);
    for (quint64 n : ns) {
        if (n == 0)
            continue; // counted as 1 below
        quint64 last = 0, first = 0;
        double max = 0, min = 0;
        QVERIFY(s.GetLastPoints(n, last, first, max, min));
        const Range r = lastPointsReference(points, n);
        const QByteArray at = QByteArray("n = ") + QByteArray::number(n);
        QVERIFY2(last == r.last && first == r.first, at.constData());
        QVERIFY2(max == r.max && min == r.min, at.constData());
    }
    quint64 last = 0, first = 0;
    double max = 0, min = 0;
    s.GetLastPoints(0, last, first, max, min);
    QCOMPARE(first, lastPointsReference(points, 1).first);
}

void TestTrendSeries::periodRangeMatchesTheFlatList_data()
{
    QTest::addColumn<int>("count");
    for (int count : {1, 2, 4095, 4096, 4097, 8192, 10000, 3 * B + 5})
        QTest::newRow(qPrintable(QString::number(count))) << count;
}

void TestTrendSeries::periodRangeMatchesTheFlatList()
{
    QFETCH(int, count);
    const Points points = randomPoints(count, quint32(count) * 31);
    TrendSeries s(QStringLiteral("s"));
    appendAll(s, points);
    const quint64 last = points.back().time;
    const quint64 span = last - points.front().time;
    std::vector<quint64> periods = {0, 1, span, span + 1, span - 1};
    // Starts on block edges and on buffered points, and just beside them.
    for (size_t k = 0; k * B < points.size(); ++k) {
        for (size_t i : {k * B, k * B + B - 1}) {
            if (i >= points.size())
                continue;
            const quint64 d = last - points[i].time;
            periods.insert(periods.end(), {d, d + 1, d ? d - 1 : 0});
        }
    }
    QRandomGenerator gen(5);
    for (int i = 0; i < 30; ++i)
        periods.push_back(gen.bounded(quint32(span + 2)));
    for (quint64 period : periods) {
        double max = 0, min = 0;
        QVERIFY(s.GetPeriodRange(period, max, min));
        const Range r = periodReference(points, period);
        const QByteArray at = QByteArray("period = ") + QByteArray::number(period);
        QVERIFY2(max == r.max && min == r.min, at.constData());
    }
}

// When the buffered points already reach the period's start, the walk of
// the blocks still visits the newest block's last point.
void TestTrendSeries::newestBlockLastPointCounts()
{
    TrendSeries s(QStringLiteral("s"));
    for (int i = 0; i < B; ++i)
        QVERIFY(s.Append({quint64(i), i == B - 1 ? 1000.0 : 0.0}));
    for (int i = 0; i < 10; ++i)
        QVERIFY(s.Append({quint64(B + i), 5.0 + i}));
    double max = 0, min = 0;
    QVERIFY(s.GetPeriodRange(5, max, min)); // start = the time of buffered point 4
    QCOMPARE(max, 1000.0);
    QCOMPARE(min, 5.0 + 4);
}

void TestTrendSeries::setWindow_data()
{
    QTest::addColumn<quint64>("t0");
    QTest::addColumn<quint64>("t1");
    QTest::addColumn<double>("vmin");
    QTest::addColumn<double>("vmax");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVector<QPoint>>("vertices");
    // A point (10, 5) and (20, 5) in a 10 x 10 plot: equal limits become 4
    // and 6, so the value 5 lands in the middle row.
    QVector<QPoint> flat(9, QPoint(0, 5));
    flat += QVector<QPoint>(4, QPoint(10, 5));
    QTest::newRow("equal limits widened") << quint64(10) << quint64(20) << 5.0 << 5.0 << true << flat;
    QTest::newRow("empty window") << quint64(20) << quint64(20) << 0.0 << 1.0 << false << QVector<QPoint>();
    QTest::newRow("reversed window") << quint64(30) << quint64(20) << 0.0 << 1.0 << false << QVector<QPoint>();
}

void TestTrendSeries::setWindow()
{
    QFETCH(quint64, t0);
    QFETCH(quint64, t1);
    QFETCH(double, vmin);
    QFETCH(double, vmax);
    QFETCH(bool, ok);
    QFETCH(QVector<QPoint>, vertices);
    TrendSeries s(QStringLiteral("s"));
    s.Append({10, 5});
    s.Append({20, 5});
    QCOMPARE(s.SetWindow(t0, t1, vmin, vmax), ok);
    QCOMPARE(s.DrawVertices(0, 0, 10, 10), vertices);
}

void TestTrendSeries::smallSeriesVertices_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<quint64>("t0");
    QTest::addColumn<quint64>("t1");
    QTest::addColumn<QVector<QPoint>>("vertices");
    // Plot 100 x 100 at (0, 0), values 0 to 10: X(t) = t - t0, Y(v) = 100 - 10v.
    // Each point is its own column: the four vertices at its x repeat it.
    auto col = [](int x, int y) { return QVector<QPoint>{{x, y}, {x, y}, {x, y}, {x, y}}; };
    const Points three = {{10, 2}, {20, 5}, {30, 3}};
    QTest::newRow("window over all") << three << quint64(0) << quint64(100)
                                     << QVector<QPoint>{{10, 80}} + col(10, 80) + col(10, 80) + col(20, 50) +
                                            col(30, 70);
    // The first point inside the window is 20; the line starts at the one
    // before it, left of the plot (x = 10 - 15), and the points before that
    // join its column.
    QTest::newRow("window starting between points")
        << three << quint64(15) << quint64(115)
        << QVector<QPoint>{{-5, 80}} + col(-5, 80) + col(5, 50) + col(15, 70);
    QTest::newRow("window after the last point") << three << quint64(40) << quint64(140) << QVector<QPoint>();
    Points sawtooth;
    for (quint64 t = 0; t < 4; ++t)
        sawtooth.push_back({t * 50, t % 2 ? 10.0 : 0.0});
    // The line starts at (50, 10), left of the plot; the point at 0 before
    // it joins its column, which so reaches down to 0.
    QTest::newRow("points wider apart than the plot")
        << sawtooth << quint64(60) << quint64(160)
        << QVector<QPoint>{{-10, 0}, {-10, 0}, {-10, 0}, {-10, 100}, {-10, 0}} + col(40, 100) + col(90, 0);
}

void TestTrendSeries::smallSeriesVertices()
{
    QFETCH(Points, points);
    QFETCH(quint64, t0);
    QFETCH(quint64, t1);
    QFETCH(QVector<QPoint>, vertices);
    TrendSeries s(QStringLiteral("s"));
    appendAll(s, points);
    QVERIFY(s.SetWindow(t0, t1, 0, 10));
    QCOMPARE(s.DrawVertices(0, 0, 100, 100), vertices);
}

// Many points per pixel: at most four vertices per column, each column's
// extent is the range of its points, and far-off values stay near the plot.
void TestTrendSeries::denseSeriesColumns()
{
    TrendSeries s(QStringLiteral("s"));
    Points points;
    QRandomGenerator gen(9);
    for (int i = 0; i < 25 * B + 100; ++i)
        points.push_back({quint64(i) * 10, gen.bounded(10.0)});
    points[60000].value = 1e300; // far above any plot
    appendAll(s, points);
    const int width = 200;
    const quint64 t0 = 100000, t1 = 900000;
    QVERIFY(s.SetWindow(t0, t1, 0, 10));
    const QVector<QPoint> v = s.DrawVertices(0, 0, width, 100);
    QVERIFY(!v.isEmpty());
    // The columns of the window, the one the line comes from and the one it
    // leaves to.
    QVERIFY(v.size() <= 1 + 4 * (width + 3));
    QCOMPARE((v.size() - 1) % 4, 0);
    int top = 0;
    for (int c = 1; c + 3 < v.size(); c += 4) {
        QVERIFY(v[c].x() == v[c + 3].x() && v[c].x() == v[c + 1].x());
        if (c > 1)
            QVERIFY(v[c].x() >= v[c - 1].x());
        QVERIFY(v[c + 1].y() <= v[c + 2].y()); // max above min
        QVERIFY(v[c + 1].y() >= -TrendSeries::DrawMargin);
        top = std::min(top, v[c + 1].y());
    }
    QCOMPARE(top, -TrendSeries::DrawMargin); // the outlier, held to the margin
    // Column 100 holds the points from 500,000 ps to 504,000 ps: its
    // extent is theirs.
    const quint64 colFirst = t0 + 100 * (t1 - t0) / width;
    double max = -1, min = 11;
    for (const TrendPoint &p : points) {
        if (p.time >= colFirst && p.time < colFirst + (t1 - t0) / width) {
            max = std::max(max, p.value);
            min = std::min(min, p.value);
        }
    }
    bool seen = false;
    for (int c = 1; c + 3 < v.size(); c += 4) {
        if (v[c].x() == 100) {
            QCOMPARE(v[c + 1].y(), int(100 - max * 10 + 0.5));
            QCOMPARE(v[c + 2].y(), int(100 - min * 10 + 0.5));
            seen = true;
        }
    }
    QVERIFY(seen);
}

// The curve on a picture: a flat run draws one row, a column of noise its
// full extent, and nothing lands beside the data.
void TestTrendSeries::drawnPixels()
{
    TrendSeries s(QStringLiteral("s"));
    for (int i = 0; i <= 100; ++i)
        s.Append({quint64(i) * 100, 5.0});
    for (int i = 0; i < 3 * B; ++i)
        s.Append({10100 + quint64(i), i % 2 ? 9.0 : 1.0});
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        p.setPen(QPen(Qt::green, 1));
        QVERIFY(s.SetWindow(0, 40000, 0, 10));
        QVERIFY(s.Draw(p, 0, 0, 200, 100));
    }
    const QRgb green = qRgb(0, 255, 0);
    const QRgb black = qRgb(0, 0, 0);
    // The flat run at value 5: row 50, from x = 0 to x = 50.
    QCOMPARE(image.pixel(10, 50), green);
    QCOMPARE(image.pixel(40, 50), green);
    QCOMPARE(image.pixel(20, 40), black);
    // The noise from 10,100 ps to 22,387 ps spans rows 10 to 90 in every
    // column it covers (x = 50 to 111).
    QCOMPARE(image.pixel(80, 12), green);
    QCOMPARE(image.pixel(80, 88), green);
    QCOMPARE(image.pixel(80, 5), black);
    QCOMPARE(image.pixel(80, 95), black);
    // After the last point nothing is drawn.
    QCOMPARE(image.pixel(150, 50), black);
    QCOMPARE(image.pixel(150, 12), black);
}

// A reader thread appends while this thread asks and draws: every answer is
// one the series has held (sanitizer builds check the locking).
void TestTrendSeries::readersWhileAppending()
{
    TrendSeries s(QStringLiteral("s"));
    const int total = 40 * B + 17;
    std::thread feeder([&s] {
        for (int i = 0; i < total; ++i)
            s.Append({quint64(i) * 10, double(i % 1000)});
    });
    int rounds = 0;
    while (s.TotalCount() < quint64(total) || rounds < 5) {
        const TrendSeries::Stats st = s.GetStats();
        if (st.total > 0) {
            QCOMPARE(st.lastTime, (st.total - 1) * 10);
            quint64 last = 0, first = 0;
            double max = 0, min = 0;
            s.GetLastPoints(5000, last, first, max, min);
            QVERIFY(last >= st.lastTime && first <= last);
            QVERIFY(max <= 999 && min >= 0);
            s.GetPeriodRange(20000, max, min);
            QVERIFY(max <= 999 && min >= 0);
            if (s.SetWindow(0, last + 1, 0, 1000))
                QVERIFY(s.DrawVertices(0, 0, 300, 100).size() <= 1 + 4 * 302);
        }
        ++rounds;
    }
    feeder.join();
    QCOMPARE(s.TotalCount(), quint64(total));
    QCOMPARE(s.BlockCount(), quint64(40));
}

void TestTrendSeries::temporaryFileCannotBeCreated()
{
    TempRootBlocked blocked;
    QVERIFY(blocked.IsSet());
    TrendSeries s(QStringLiteral("PWM #2"));
    QVERIFY(!s.IsFileOpen());
    QVERIFY(s.StorageError().contains(QStringLiteral("PWM #2")));
    QString text;
    QVERIFY(s.TakeStorageWarning(&text));
    QCOMPARE(text, s.StorageError());
    QVERIFY(!s.TakeStorageWarning(&text));

    // Ranges and a coarse curve go on from the summaries and the buffer.
    const Points points = randomPoints(3 * B + 100, 21);
    appendAll(s, points);
    QCOMPARE(s.TotalCount(), quint64(points.size()));
    QCOMPARE(s.BlockCount(), quint64(3));
    quint64 last = 0, first = 0;
    double max = 0, min = 0;
    s.GetLastPoints(50, last, first, max, min);
    const Range r = lastPointsReference(points, 50);
    QVERIFY(first == r.first && max == r.max && min == r.min);
    s.GetLastPoints(B + 150, last, first, max, min);
    QCOMPARE(first, points[B].time); // the unreadable partial block counts whole
    QVERIFY(s.SetWindow(points.front().time, points.back().time, -100, 100));
    QVERIFY(s.DrawVertices(0, 0, 100, 100).size() > 4);

    // Its record holds the points it kept, with the count to match.
    const QByteArray record = savedRecord(s);
    QCOMPARE(record.size(), 72 + 100 * 16);
    QCOMPARE(qFromLittleEndian<quint64>(record.constData() + 64), quint64(100));
}

// The temporary file is created, but opening it again runs out of file
// descriptors: the series goes on without it, as when it cannot be created.
void TestTrendSeries::reopenFailsLikeACreateFailure()
{
    GetTempDirectory();
    // The lowest limit that leaves exactly one descriptor free: the template
    // file takes it and gives it back, the first reopen takes it again and
    // the second one finds none.
    QSet<int> open;
    const QString fds = QStringLiteral("/proc/self/fd/");
    for (const QString &name : QDir(fds).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (QFileInfo(fds + name).isSymLink()) // not the listing's own, closed by now
            open.insert(name.toInt());
    }
    rlim_t limit = 0;
    for (int free = 0; free < 1 || open.contains(int(limit)); ++limit)
        free += open.contains(int(limit)) ? 0 : 1;
    rlimit old{};
    QVERIFY(getrlimit(RLIMIT_NOFILE, &old) == 0);
    rlimit tight = old;
    tight.rlim_cur = limit;
    QVERIFY(setrlimit(RLIMIT_NOFILE, &tight) == 0);
    std::unique_ptr<TrendSeries> s(new TrendSeries(QStringLiteral("PWM #3")));
    setrlimit(RLIMIT_NOFILE, &old);
    QVERIFY(!s->IsFileOpen());
    QVERIFY2(s->StorageError().contains(QStringLiteral("cannot be opened")), qPrintable(s->StorageError()));
    QVERIFY(s->TakeStorageWarning(nullptr));
    QVERIFY(!QFileInfo::exists(s->FilePath())); // no file is left behind
    appendAll(*s, randomPoints(B + 10, 3));
    QCOMPARE(s->TotalCount(), quint64(B + 10));
    QCOMPARE(qFromLittleEndian<quint64>(savedRecord(*s).constData() + 64), quint64(10));
}

void TestTrendSeries::fileFullKeepsSummaries()
{
    TrendSeries s(QStringLiteral("s"));
    const Points points = randomPoints(5 * B + 7, 23);
    {
        DiskFull full(2 * 65536);
        QVERIFY(full.IsSet());
        appendAll(s, points);
    }
    QVERIFY(!s.IsFileOpen());
    QVERIFY(s.TakeStorageWarning(nullptr));
    QCOMPARE(s.TotalCount(), quint64(points.size()));
    QCOMPARE(s.BlockCount(), quint64(5));
    // Blocks 0 and 1 are still read in detail; a period starting in a later
    // block takes that block's whole range.
    double max = 0, min = 0;
    quint64 period = points.back().time - points[B + 5].time;
    QVERIFY(s.GetPeriodRange(period, max, min));
    Range r = periodReference(points, period);
    QVERIFY(max == r.max && min == r.min);
    period = points.back().time - points[3 * B + 5].time;
    QVERIFY(s.GetPeriodRange(period, max, min));
    r = periodReference(points, period);
    QVERIFY(max >= r.max && min <= r.min);
    const QByteArray record = savedRecord(s);
    QCOMPARE(qFromLittleEndian<quint64>(record.constData() + 64), quint64(2 * B + 7));
    QCOMPARE(record.size(), 72 + (2 * B + 7) * 16);
    QCOMPARE(record.mid(72 + 2 * B * 16 - 16, 16),
             QByteArray(reinterpret_cast<const char *>(&points[2 * B - 1]), 16));
    QCOMPARE(record.right(16), QByteArray(reinterpret_cast<const char *>(&points.back()), 16));
}

void TestTrendSeries::fileGoesWithTheSeries()
{
    QString path;
    {
        TrendSeries s(QStringLiteral("s"));
        appendAll(s, randomPoints(B, 1));
        path = s.FilePath();
        QVERIFY(QFileInfo::exists(path));
    }
    QVERIFY(!QFileInfo::exists(path));
}

LUMIDEX_TEST_MAIN(TestTrendSeries)
#include "TestTrendSeries.moc"
