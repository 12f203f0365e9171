#include "trend/core/TrendSeries.h"

#include "app/core/WorkingFolders.h"
#include "waveform/core/WaveformRecordIO.h"
#include "waveform/core/vXDataStream.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr double kNoMax = -std::numeric_limits<double>::infinity();
constexpr double kNoMin = std::numeric_limits<double>::infinity();

QString tr(const char *text)
{
    return QCoreApplication::translate("TrendSeries", text);
}

// Pixel coordinate of a scaled position, truncated like the integer path
// it feeds, and held within the margin around the plot so that far-off
// points keep the direction of their lines without overflowing an int.
int clampedPixel(double position, int low, int high)
{
    const double lo = double(low) - TrendSeries::DrawMargin;
    const double hi = double(high) + TrendSeries::DrawMargin;
    if (!(position >= lo)) // also NaN
        return int(lo);
    if (position > hi)
        return int(hi);
    return int(position);
}

// The column being collected by Draw: time of its first point and the
// first, largest, smallest and last value of its points.
struct Column
{
    quint64 time = 0;
    double first = 0;
    double max = 0;
    double min = 0;
    double last = 0;

    void Start(const TrendPoint &p)
    {
        time = p.time;
        first = max = min = last = p.value;
    }
    void Add(double value)
    {
        last = value;
        if (value > max)
            max = value;
        if (value < min)
            min = value;
    }
    void Merge(const TrendBlockSummary &s)
    {
        if (s.max > max)
            max = s.max;
        if (s.min < min)
            min = s.min;
        last = s.lastValue;
    }
};

// Strokes the polyline through the vertices with the painter's pen colour
// and width. The vertices of one column share their x: they are filled as
// one upright bar over their extent, and so are the steep joints between
// neighbouring columns, bar by bar. The painter's aliased line drawing
// costs far more per pixel than a filled rectangle, and dense data is
// nothing but such bars; the curve is the polyline's to a pixel.
void strokeColumns(QPainter &painter, const QVector<QPoint> &v)
{
    const QPen pen = painter.pen();
    const int w = std::max(1, pen.width());
    const int half = w / 2;
    const QColor colour = pen.color();
    auto bar = [&](int x, int y0, int y1) {
        if (y0 > y1)
            std::swap(y0, y1);
        painter.fillRect(QRect(x - half, y0 - half, w, y1 - y0 + w), colour);
    };
    auto joint = [&](const QPoint &p, const QPoint &q) {
        const int dx = q.x() - p.x();
        const int dy = q.y() - p.y();
        const int steps = std::abs(dx);
        if (steps == 0 || steps > 8 || std::abs(dy) <= steps) {
            painter.drawLine(p, q);
            return;
        }
        // One bar per column the steep line crosses, from where it enters
        // the column to where it leaves it.
        const int sx = dx > 0 ? 1 : -1;
        for (int k = 0; k <= steps; ++k) {
            const double from = std::max(0.0, (k - 0.5) / steps);
            const double to = std::min(1.0, (k + 0.5) / steps);
            bar(p.x() + k * sx, int(std::lround(p.y() + dy * from)), int(std::lround(p.y() + dy * to)));
        }
    };
    const int n = v.size();
    for (int i = 0; i < n;) {
        int j = i;
        int lo = v[i].y(), hi = lo;
        while (j + 1 < n && v[j + 1].x() == v[i].x()) {
            ++j;
            lo = std::min(lo, v[j].y());
            hi = std::max(hi, v[j].y());
        }
        bar(v[i].x(), lo, hi);
        if (j + 1 < n)
            joint(v[j], v[j + 1]);
        i = j + 1;
    }
}

} // namespace

TrendSeries::TrendSeries(const QString &name)
    : m_buffer(new TrendPoint[BlockPoints]), m_bufferMax(kNoMax), m_bufferMin(kNoMin)
{
    m_name = name;
    // The template file is created exclusively; its name is then reopened
    // through two handles of our own, one per side of the lock.
    QTemporaryFile temp(GetTempDirectory() + QStringLiteral("GraphicStore.tmp"));
    if (!temp.open()) {
        FailStorageLocked(tr("The temporary file of trend series \"%1\" cannot be created in \"%2\": %3")
                              .arg(name, QDir::toNativeSeparators(GetTempDirectory()), temp.errorString()));
        return;
    }
    temp.setAutoRemove(false);
    m_path = temp.fileName();
    temp.close();
    m_writeFile.setFileName(m_path);
    m_readFile.setFileName(m_path);
    if (!m_writeFile.open(QIODevice::ReadWrite | QIODevice::Unbuffered) ||
        !m_readFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const QString reason = m_writeFile.isOpen() ? m_readFile.errorString() : m_writeFile.errorString();
        m_writeFile.close();
        m_readFile.close();
        QFile::remove(m_path);
        FailStorageLocked(tr("The temporary file \"%1\" of trend series \"%2\" cannot be opened: %3")
                              .arg(QDir::toNativeSeparators(m_path), name, reason));
        return;
    }
    m_fileOpen = true;
}

TrendSeries::~TrendSeries()
{
    m_writeFile.close();
    m_readFile.close();
    if (!m_path.isEmpty() && QFile::exists(m_path))
        QFile::remove(m_path);
}

QString TrendSeries::Name() const
{
    QMutexLocker lock(&m_mutex);
    return m_name;
}

bool TrendSeries::Append(const TrendPoint &point)
{
    return Append(&point, 1) == 1;
}

int TrendSeries::Append(const TrendPoint *points, int count)
{
    int taken = 0;
    m_mutex.lock();
    // The buffer's state lives in locals while points are copied: a point
    // stored into the buffer could otherwise stand for any of these members
    // to the compiler, which would reload them for every point. They go
    // back before a full buffer is written.
    TrendPoint *const buffer = m_buffer.get();
    int buffered = m_buffered;
    double bufferMax = m_bufferMax;
    double bufferMin = m_bufferMin;
    quint64 last = m_last;
    quint64 first = m_first;
    const quint64 before = m_total;
    for (int i = 0; i < count; ++i) {
        const TrendPoint point = points[i];
        // No time lies before 0, so the empty series (last time 0) takes any.
        if (point.time < last) {
            ++m_dropped;
            continue;
        }
        if (Q_UNLIKELY(before + quint64(taken) == 0))
            first = point.time;
        buffer[buffered] = point;
        const double v = point.value;
        bufferMax = v > bufferMax ? v : bufferMax;
        bufferMin = v < bufferMin ? v : bufferMin;
        last = point.time;
        ++taken;
        if (++buffered == BlockPoints) {
            m_buffered = buffered;
            m_bufferMax = bufferMax;
            m_bufferMin = bufferMin;
            FlushLocked();
            buffered = m_buffered;
            bufferMax = m_bufferMax;
            bufferMin = m_bufferMin;
        }
    }
    if (taken) {
        m_first = first;
        m_buffered = buffered;
        m_bufferMax = bufferMax;
        m_bufferMin = bufferMin;
        m_last = last;
        m_total = before + quint64(taken);
        m_changed.store(true, std::memory_order_relaxed);
    }
    m_mutex.unlock();
    return taken;
}

void TrendSeries::FlushLocked()
{
    TrendBlockSummary s;
    s.firstTime = m_buffer[0].time;
    s.lastTime = m_buffer[BlockPoints - 1].time;
    s.lastValue = m_buffer[BlockPoints - 1].value;
    // A block of nothing but NaN keeps -inf and +inf, which every merge
    // passes over.
    s.max = m_bufferMax;
    s.min = m_bufferMin;
    m_blocksMax = std::max(m_blocksMax, s.max);
    m_blocksMin = std::min(m_blocksMin, s.min);
    m_bufferMax = kNoMax;
    m_bufferMin = kNoMin;
    // Blocks go to the file only while every earlier one did, so the file
    // always holds blocks 0 .. m_fileBlocks-1 and nothing else.
    if (m_fileOpen && m_fileBlocks == m_blocks) {
        if (m_writeFile.write(reinterpret_cast<const char *>(m_buffer.get()), BlockBytes) == BlockBytes)
            ++m_fileBlocks;
        else
            FailStorageLocked(tr("Trend series \"%1\" cannot write its temporary file \"%2\": %3")
                                  .arg(m_name, QDir::toNativeSeparators(m_path), m_writeFile.errorString()));
    }
    const quint64 chunk = m_blocks / ChunkEntries;
    if (chunk == m_chunks.size())
        m_chunks.emplace_back(new TrendBlockSummary[ChunkEntries]);
    m_chunks[size_t(chunk)][m_blocks % ChunkEntries] = s;
    ++m_blocks;
    m_buffered = 0;
}

void TrendSeries::FailStorageLocked(const QString &text)
{
    if (!m_storageError.isEmpty())
        return;
    m_storageError = text;
    m_warningPending = true;
}

TrendSeries::Stats TrendSeries::StatsLocked() const
{
    Stats s;
    s.total = m_total;
    s.firstTime = m_first;
    s.lastTime = m_last;
    s.valueMin = std::min(m_blocksMin, m_bufferMin);
    s.valueMax = std::max(m_blocksMax, m_bufferMax);
    return s;
}

TrendSeries::Stats TrendSeries::GetStats() const
{
    QMutexLocker lock(&m_mutex);
    return StatsLocked();
}

int TrendSeries::BufferedCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_buffered;
}

quint64 TrendSeries::BlockCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_blocks;
}

quint64 TrendSeries::DroppedCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_dropped;
}

bool TrendSeries::IsFileOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_fileOpen && m_storageError.isEmpty();
}

QString TrendSeries::StorageError() const
{
    QMutexLocker lock(&m_mutex);
    return m_storageError;
}

bool TrendSeries::TakeStorageWarning(QString *text)
{
    QMutexLocker lock(&m_mutex);
    if (!m_warningPending)
        return false;
    m_warningPending = false;
    if (text)
        *text = m_storageError;
    return true;
}

TrendSeries::View TrendSeries::TakeView(bool withTail) const
{
    View v;
    QMutexLocker lock(&m_mutex);
    v.stats = StatsLocked();
    v.blocks = m_blocks;
    v.fileBlocks = m_fileBlocks;
    v.chunks.reserve(m_chunks.size());
    for (const auto &c : m_chunks)
        v.chunks.push_back(c.get());
    if (withTail)
        v.tail.assign(m_buffer.get(), m_buffer.get() + m_buffered);
    return v;
}

bool TrendSeries::ReadBlock(quint64 k, TrendPoint *out) const
{
    QMutexLocker lock(&m_readMutex);
    if (!m_readFile.isOpen() || !m_readFile.seek(qint64(k) * BlockBytes))
        return false;
    return m_readFile.read(reinterpret_cast<char *>(out), BlockBytes) == BlockBytes;
}

int TrendSeries::PointsOfBlock(const View &view, quint64 k, TrendPoint *out) const
{
    if (k < view.fileBlocks && ReadBlock(k, out))
        return BlockPoints;
    const TrendBlockSummary &s = view.Summary(k);
    if (!(s.max >= s.min)) { // no value to compare: NaN throughout
        out[0] = {s.lastTime, s.lastValue};
        return 1;
    }
    out[0] = {s.firstTime, s.max};
    out[1] = {s.firstTime, s.min};
    out[2] = {s.lastTime, s.lastValue};
    return 3;
}

bool TrendSeries::SetWindow(quint64 firstTime, quint64 lastTime, double valueMin, double valueMax)
{
    m_t0 = firstTime;
    m_t1 = lastTime;
    m_vmin = valueMin;
    m_vmax = valueMax;
    if (valueMin == valueMax) {
        m_vmin = valueMin - 1;
        m_vmax = valueMax + 1;
    }
    return firstTime < lastTime;
}

bool TrendSeries::GetLastPoints(quint64 n, quint64 &lastTime, quint64 &firstTime, double &max, double &min) const
{
    n = std::max<quint64>(n, 1);
    const View v = TakeView(true);
    lastTime = v.stats.lastTime;
    if (v.stats.total < n) {
        firstTime = v.stats.firstTime;
        max = v.stats.valueMax;
        min = v.stats.valueMin;
        return true;
    }
    // The newest n points, newest first: the buffer, whole blocks by their
    // summaries, then the tail of one more block.
    max = kNoMax;
    min = kNoMin;
    const quint64 buffered = v.tail.size();
    const quint64 fromBuffer = std::min(n, buffered);
    for (quint64 i = buffered - fromBuffer; i < buffered; ++i) {
        max = std::max(max, v.tail[i].value);
        min = std::min(min, v.tail[i].value);
    }
    if (fromBuffer > 0)
        firstTime = v.tail[buffered - fromBuffer].time;
    quint64 rest = n - fromBuffer;
    for (quint64 k = v.blocks; rest > 0 && k-- > 0;) {
        const TrendBlockSummary &s = v.Summary(k);
        if (rest >= quint64(BlockPoints)) {
            max = std::max(max, s.max);
            min = std::min(min, s.min);
            firstTime = s.firstTime;
            rest -= BlockPoints;
            continue;
        }
        std::unique_ptr<TrendPoint[]> points(new TrendPoint[BlockPoints]);
        const int count = PointsOfBlock(v, k, points.get());
        if (count == BlockPoints) {
            for (int i = BlockPoints - int(rest); i < BlockPoints; ++i) {
                max = std::max(max, points[i].value);
                min = std::min(min, points[i].value);
            }
            firstTime = points[BlockPoints - int(rest)].time;
        } else {
            // Without the block's detail the whole block stands in.
            max = std::max(max, s.max);
            min = std::min(min, s.min);
            firstTime = s.firstTime;
        }
        rest = 0;
    }
    return true;
}

bool TrendSeries::GetPeriodRange(quint64 period, double &max, double &min) const
{
    const View v = TakeView(true);
    if (v.stats.lastTime - v.stats.firstTime < period) {
        max = v.stats.valueMax;
        min = v.stats.valueMin;
        return true;
    }
    const quint64 start = v.stats.lastTime - period;
    max = v.stats.valueMin;
    min = v.stats.valueMax;
    auto visit = [&](double value) {
        if (value > max)
            max = value;
        if (value < min)
            min = value;
    };
    auto visitSummary = [&](const TrendBlockSummary &s) {
        if (s.max > max)
            max = s.max;
        if (s.min < min)
            min = s.min;
    };
    for (size_t i = v.tail.size(); i-- > 0;) {
        visit(v.tail[i].value);
        if (v.tail[i].time <= start)
            break;
    }
    for (quint64 k = v.blocks; k-- > 0;) {
        const TrendBlockSummary &s = v.Summary(k);
        if (s.firstTime > start) {
            visitSummary(s);
            continue;
        }
        if (s.lastTime <= start) {
            // Walking back from the block's end stops at its last point.
            visit(s.lastValue);
            break;
        }
        std::unique_ptr<TrendPoint[]> points(new TrendPoint[BlockPoints]);
        const int count = PointsOfBlock(v, k, points.get());
        if (count == BlockPoints) {
            for (int i = BlockPoints; i-- > 0;) {
                visit(points[i].value);
                if (points[i].time <= start)
                    break;
            }
        } else {
            visitSummary(s);
        }
        break;
    }
    return true;
}

QVector<QPoint> TrendSeries::DrawVertices(int left, int top, int width, int height) const
{
    QVector<QPoint> out;
    if (width <= 0 || height <= 0 || !(m_t0 < m_t1) || !(m_vmax != m_vmin))
        return out;
    const View v = TakeView(true);
    if (v.stats.total == 0)
        return out;

    const quint64 t0 = m_t0;
    const double span = double(m_t1 - m_t0);
    const double xs = width / span;
    const double step = span / width;
    const double ys = height / (m_vmax - m_vmin);
    const double base = m_vmin * ys + top + height;
    // Offsets from t0 are signed: the point before the window lies left of it.
    auto offset = [t0](quint64 t) { return t >= t0 ? double(t - t0) : -double(t0 - t); };
    auto X = [&](quint64 t) { return clampedPixel(offset(t) * xs + left, left, left + width); };
    auto Y = [&](double value) { return clampedPixel(base - value * ys + 0.5, top, top + height); };

    // Start block: the first whose last time reaches t0 (the last block when
    // none does), block 0 when t0 lies before the first block.
    quint64 startBlock = 0;
    if (v.blocks > 0 && !(t0 < v.Summary(0).firstTime)) {
        quint64 lo = 0, hi = v.blocks;
        while (lo < hi) {
            const quint64 mid = lo + (hi - lo) / 2;
            if (v.Summary(mid).lastTime < t0)
                lo = mid + 1;
            else
                hi = mid;
        }
        startBlock = std::min(lo, v.blocks - 1);
    }

    // The first point: the first at or after t0, or the one just before it
    // when that one lies inside the window.
    auto firstAtOrAfter = [t0](const TrendPoint *p, int count, TrendPoint *found) {
        const TrendPoint *at =
            std::lower_bound(p, p + count, t0, [](const TrendPoint &a, quint64 t) { return a.time < t; });
        if (at == p + count)
            return false;
        if (at->time > t0 && at != p)
            --at;
        *found = *at;
        return true;
    };
    std::unique_ptr<TrendPoint[]> block(new TrendPoint[BlockPoints]);
    TrendPoint first{};
    bool found = false;
    int blockCount = 0;
    if (v.blocks > 0) {
        blockCount = PointsOfBlock(v, startBlock, block.get());
        found = firstAtOrAfter(block.get(), blockCount, &first);
    }
    if (!found)
        found = firstAtOrAfter(v.tail.data(), int(v.tail.size()), &first);
    if (!found)
        return out;

    Column column;
    column.Start(first);
    out.reserve(4 * width + 8);
    out.append(QPoint(X(first.time), Y(first.value)));
    // The column boundary b, an offset from t0 that grows by one pixel's
    // picoseconds per column; a point joins the column when b lies after
    // it, that is when its time is below bt = t0 + ceil(b).
    double b = 0;
    quint64 bt = t0;
    auto advance = [&] {
        b += step;
        const double c = std::ceil(b);
        const double room = double(std::numeric_limits<quint64>::max() - t0);
        bt = c >= room ? std::numeric_limits<quint64>::max() : t0 + quint64(c);
    };
    bool pastWindow = false;
    auto emitColumn = [&] {
        const int x = X(column.time);
        out.append(QPoint(x, Y(column.first)));
        out.append(QPoint(x, Y(column.max)));
        out.append(QPoint(x, Y(column.min)));
        out.append(QPoint(x, Y(column.last)));
    };
    // The column step over points in time order: the points below the
    // boundary join the column as one run; the next one closes it and
    // starts the next column. Once a column starts right of the window,
    // what follows lies beyond the clip: the walk ends there.
    auto columnSteps = [&](const TrendPoint *p, int n) {
        int i = 0;
        while (i < n && !pastWindow) {
            if (p[i].time < bt) {
                const TrendPoint *runEnd =
                    std::lower_bound(p + i, p + n, bt, [](const TrendPoint &a, quint64 t) { return a.time < t; });
                const int j = int(runEnd - p);
                double max = column.max, min = column.min;
                for (int k = i; k < j; ++k) {
                    const double value = p[k].value;
                    max = value > max ? value : max;
                    min = value < min ? value : min;
                }
                column.max = max;
                column.min = min;
                column.last = p[j - 1].value;
                i = j;
            } else {
                emitColumn();
                advance();
                column.Start(p[i]);
                pastWindow = p[i].time > m_t1;
                ++i;
            }
        }
    };

    for (quint64 k = startBlock; k < v.blocks && !pastWindow; ++k) {
        const TrendBlockSummary &s = v.Summary(k);
        if (s.lastTime < bt) {
            column.Merge(s);
            continue;
        }
        if (k != startBlock)
            blockCount = PointsOfBlock(v, k, block.get());
        columnSteps(block.get(), blockCount);
    }
    if (!pastWindow)
        columnSteps(v.tail.data(), int(v.tail.size()));
    emitColumn();
    return out;
}

bool TrendSeries::Draw(QPainter &painter, int left, int top, int width, int height) const
{
    strokeColumns(painter, DrawVertices(left, top, width, height));
    return true;
}

bool TrendSeries::Serialize(vXDataStream &stream, bool save)
{
    m_error.clear();
    m_cutShort = false;
    return save ? SaveRecord(stream) : LoadRecord(stream);
}

bool TrendSeries::SaveRecord(vXDataStream &stream)
{
    const View v = TakeView(true);
    char header[RecordHeaderBytes] = {};
    const QByteArray name = Name().left(NameBytes - 1).toLatin1();
    std::memcpy(header, name.constData(), size_t(name.size()));
    const quint64 count = v.fileBlocks * BlockPoints + v.tail.size();
    qToLittleEndian<quint64>(count, header + NameBytes);
    stream.writeRawData(header, RecordHeaderBytes);
    std::unique_ptr<TrendPoint[]> block(new TrendPoint[BlockPoints]);
    for (quint64 k = 0; k < v.fileBlocks; ++k) {
        if (!ReadBlock(k, block.get())) {
            m_error = tr("Trend series \"%1\" cannot read back its temporary file \"%2\".")
                          .arg(Name(), QDir::toNativeSeparators(m_path));
            return false;
        }
        stream.writeRawData(reinterpret_cast<const char *>(block.get()), int(BlockBytes));
    }
    if (!v.tail.empty())
        stream.writeRawData(reinterpret_cast<const char *>(v.tail.data()), int(v.tail.size() * sizeof(TrendPoint)));
    if (stream.status() != QDataStream::Ok) {
        m_error = stream.errorString();
        return false;
    }
    return true;
}

bool TrendSeries::LoadRecord(vXDataStream &stream)
{
    char header[RecordHeaderBytes];
    if (WaveformRecordIO::ReadFully(stream, header, RecordHeaderBytes) != RecordHeaderBytes) {
        m_error = tr("The trend series record is cut short.");
        m_cutShort = !stream.hasError() || stream.status() == QDataStream::ReadPastEnd;
        return false;
    }
    // The name's terminator is forced: a full field gives 63 characters.
    const QString name = QString::fromLatin1(header, int(qstrnlen(header, NameBytes - 1)));
    {
        QMutexLocker lock(&m_mutex);
        m_name = name;
    }
    quint64 remaining = qFromLittleEndian<quint64>(header + NameBytes);
    std::unique_ptr<TrendPoint[]> chunk(new TrendPoint[BlockPoints]);
    while (remaining > 0) {
        const qint64 want = qint64(std::min<quint64>(remaining, BlockPoints)) * qint64(sizeof(TrendPoint));
        const qint64 got = WaveformRecordIO::ReadFully(stream, reinterpret_cast<char *>(chunk.get()), want);
        const qint64 whole = got / qint64(sizeof(TrendPoint));
        for (qint64 i = 0; i < whole; ++i) {
            if (!Append(chunk[i])) {
                m_error = tr("Trend series \"%1\" holds a point earlier than the one before it.").arg(name);
                return false;
            }
        }
        if (got < want)
            break; // the stream ended: keep what it held
        remaining -= quint64(whole);
    }
    if (stream.hasError() && stream.status() != QDataStream::ReadPastEnd) {
        m_error = stream.errorString();
        return false;
    }
    return true;
}
