/*
 * Runs a loop that programs a capture device, reads it and estimates a rate, and draws the latest
 * samples on request. The worker loop has the queued words decoded into the sample store,
 * publishes the estimate as the rate to show and copies the rows into a trace. DrawView takes its
 * own copy of that trace under the trace lock and scales it by the rate passed in. Stop raises the
 * stop flag, waits out any programming, stops the device and closes the read queue only after the
 * thread has ended.
 */
#include "protocol/core/cDetectDataRate.h"

#include "device/core/DeviceLib.h"
#include "protocol/core/DataRateEstimate.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "waveform/core/WaveformStore.h"

#include <QFontMetrics>
#include <QMutexLocker>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cstring>

namespace {
constexpr int kQueueBlocks = 2;
constexpr int kQueueBlockSize = 16;
constexpr int kStopPollMs = 5;
constexpr int kHighY = 10;
constexpr int kMinLabelledPiece = 11;
const char kQuestionIcon[] = ":/icon/res/RVO_Question.png";
} // namespace

cDetectDataRate::cDetectDataRate(QSize viewSize, int blinkStart, int captureChannelBits)
    : m_device(ProtocolModuleTable::CurrentDevice()), m_captureChannelBits(captureChannelBits),
      m_viewSize(viewSize), m_store(new WaveformStore), m_blink(blinkStart)
{
    m_store->ResetToRam();
}

cDetectDataRate::~cDetectDataRate()
{
    // The thread must be over before its store goes.
    if (isRunning())
        Stop();
}

void cDetectDataRate::ProgramCapture()
{
    // Held for the whole sequence, so Stop can send its own device stop only before or after it.
    QMutexLocker lock(&m_programLock);
    const int slot = m_device;
    m_estimate = -2;
    DeviceLib::paSetSampleRate(slot, kSampleRate);
    DeviceLib::paSetLAThresholdEx(slot, m_threshold, 0);
    DeviceLib::paSendCmd(slot, 6, nullptr, 0);
    DeviceLib::paSetDDRParam(slot, 0, 1);
    DeviceLib::paSetDDRParam(slot, 2, 4);
    DeviceLib::paSetDDRParam(slot, 3, 0);
    DeviceLib::paEnablePureLAMode(slot, 1);
    DeviceLib::paEnableLAMode(slot, 0);
    DeviceLib::paSetStateMode(slot, 1, 3);
    DeviceLib::paSetStateMode(slot, 0, 2);
    // One bit selects the channel: channel 3 gives mask 8. SetChannel keeps the number within 0 to
    // 31, so the shift stays in range.
    DeviceLib::paSetChMaskLo(slot, quint64(1) << m_channel);
    DeviceLib::paSetChMaskHi(slot, 0);
    DeviceLib::paEnableExtPin(slot, 0);
    DeviceLib::paSetBlockSize(slot, 2);
    DeviceLib::paSetTimeOutValue(slot, 500);
    DeviceLib::paSetPassCnt(slot, 0);
    quint8 block[kCaptureBlockSize] = {};
    block[kChannelByte] = quint8(m_channel & 0xFF);
    DeviceLib::paSendCmd(slot, 1, block, kCaptureBlockSize);
    DeviceLib::paInitReadQueue(slot, kQueueBlocks, kQueueBlockSize);
}

int cDetectDataRate::ReadAndEstimate()
{
    const int slot = m_device;
    m_store->Clear();
    void *address = nullptr;
    int32_t length = 0;
    DeviceLib::paReadQueueData(slot, &address, &length);
    // With nothing read, the last trace and m_estimate stay as they were; only the returned 0
    // tells the caller.
    if (!address || length <= 0 || !Going())
        return 0;
    const auto *words = static_cast<const quint8 *>(address);
    qint64 bytes = length;
    // A block of 4096 bytes leaves 3072 to decode; one shorter than the lead-in is used whole.
    if (bytes >= kLeadInBytes) {
        words += kLeadInBytes;
        bytes -= kLeadInBytes;
    }
    // The block lives until the next call on the slot: it is used up here.
    m_estimate = EstimateDataRate(m_captureChannelBits, m_store.get(), words, bytes, m_channel, kSampleRate);
    Trace trace;
    const qint64 count = m_store->RecordCount();
    trace.times.resize(int(count));
    trace.rows.resize(int(count));
    quint8 row[WaveformStore::MaxBytesPerRow] = {};
    for (qint64 i = 0; i < count; ++i) {
        trace.times[int(i)] = m_store->TimestampAt(i);
        m_store->GetSampleRow(i, row);
        quint32 value = 0;
        // Rows shorter than four bytes leave the upper bytes 0. DrawView later tests the channel's
        // bit in this value.
        std::memcpy(&value, row, std::min<size_t>(sizeof(value), m_store->BytesPerRow()));
        trace.rows[int(i)] = value;
    }
    {
        // The trace is built outside the lock and only moved in under it, so a drawing waits very
        // briefly.
        QMutexLocker lock(&m_traceLock);
        m_trace = std::move(trace);
    }
    DeviceLib::paStop(slot);
    DeviceLib::paInitReadQueue(slot, kQueueBlocks, kQueueBlockSize);
    return m_estimate;
}

bool cDetectDataRate::Going() const
{
    // Both flags count: run() may set m_running just after Stop cleared it, and the stop request
    // still ends the loop.
    return m_running && !m_stopRequested;
}

bool cDetectDataRate::Pause(int steps)
{
    // The flag is tested before each short sleep, so a stop need not wait out the half second
    // between passes (50 x 10 ms).
    for (int i = 0; i < steps && Going(); ++i)
        QThread::msleep(kSleepMs);
    return Going();
}

void cDetectDataRate::run()
{
    // A stop that came before the thread got going holds.
    m_running = !m_stopRequested;
    if (!Going())
        return;
    emit sig_UpdateWaveformUI();
    Pause(1);
    bool programmingDue = false;
    if (Going()) {
        ProgramCapture();
        // The first pass programs the device once more.
        programmingDue = true;
    }
    while (Going()) {
        // A lost device shows as -1 and makes programming due, so its settings are sent again
        // before the first read after it returns.
        if (DeviceLib::paIsConnectDev(m_device) < 0) {
            m_shownRate = -1;
            programmingDue = true;
        } else if (Going()) {
            if (programmingDue) {
                ProgramCapture();
                programmingDue = false;
            }
            if (Going())
                m_shownRate = ReadAndEstimate();
        }
        if (Going())
            emit sig_UpdateWaveformUI();
        Pause(kPassSleeps);
    }
    m_running = false;
}

void cDetectDataRate::Stop()
{
    m_stopRequested = true;
    m_running = false;
    // Never stop the device in the middle of its programming.
    while (!m_programLock.tryLock())
        QThread::msleep(kStopPollMs);
    m_programLock.unlock();
    DeviceLib::paStop(m_device);
    // wait() gives false on each 10 ms timeout, so this loops until the thread has ended. Closing
    // the queue earlier could pull it from under a read.
    while (!wait(kSleepMs)) {
    }
    DeviceLib::paCloseReadQueue(m_device);
}

QString cDetectDataRate::FormatPulseTime(quint64 ps)
{
    struct Unit
    {
        quint64 scale;
        const char *name;
    };
    static const Unit units[] = {
        {1000000000000ull, "S"}, {1000000000ull, "ms"}, {1000000ull, "us"}, {1000ull, "ns"}};
    // The largest unit that fits wins, so the order of the table matters: 20,000 ps skips S, ms
    // and us and becomes "20 ns".
    for (const Unit &unit : units) {
        if (ps >= unit.scale) {
            QString number = QString::number(double(ps) / double(unit.scale), 'f', 3);
            // Three decimals are always printed, so the trimming stops at the point at the latest:
            // "500.000" becomes "500." and then "500", never "5".
            while (number.endsWith(QLatin1Char('0')))
                number.chop(1);
            if (number.endsWith(QLatin1Char('.')))
                number.chop(1);
            return number + QLatin1Char(' ') + QLatin1String(unit.name);
        }
    }
    return QStringLiteral("%1 ps").arg(ps);
}

QPixmap cDetectDataRate::DrawView(int rate, int window)
{
    const int w = std::max(1, m_viewSize.width());
    const int h = std::max(1, m_viewSize.height()) - 1;
    QPixmap pixmap(m_viewSize.isValid() && !m_viewSize.isEmpty() ? m_viewSize : QSize(1, 1));
    pixmap.fill(Qt::black);
    Trace trace;
    {
        QMutexLocker lock(&m_traceLock);
        trace = m_trace;
    }
    QPainter p(&pixmap);
    p.setPen(Qt::white);
    if (trace.times.isEmpty() || rate < 1) {
        p.drawLine(0, (h - 1) / 2, w, (h - 1) / 2);
        // The icon shows on odd negative counts, and each drawing without a trace counts down by
        // one. After a trace has set the counter to 2, the fourth such drawing is the first with
        // the icon.
        if (m_blink < 0 && (-m_blink) % 2 == 1) {
            const QPixmap icon(QString::fromLatin1(kQuestionIcon));
            if (!icon.isNull())
                p.drawPixmap(w / 2 - icon.width() / 2, (h - 21) / 2 - icon.height() / 4, icon);
        }
        --m_blink;
        return pixmap;
    }
    m_blink = 2;
    p.setPen(Qt::yellow);
    // Read once, so a channel change during the drawing cannot mix two channels' bits in one
    // picture.
    const int channel = m_channel;
    const int lowY = h - 11;
    const quint64 start = trace.times[0];
    // At rate 1,000,000 and window 1 the span is 3 x 1,000,000 ps; a view 300 pixels wide then has
    // 10,000 ps per pixel.
    const quint64 span = quint64(1e12 / double(rate)) * quint64(3 * std::max(1, window));
    const double psPerPixel = std::max(1.0, double(span) / double(w));
    const auto xOf = [&](quint64 t) { return int(std::min<double>(w, double(t - start) / psPerPixel)); };
    const auto yOf = [&](int i) { return (trace.rows[i] >> channel) & 1 ? kHighY : lowY; };
    const QFontMetrics metrics(p.font());

    QPolygon points;
    points.reserve(2 * w + 2);
    int y = yOf(0);
    points << QPoint(0, y);
    int lastX = 0;
    quint64 lastT = start;
    for (int i = 1; i < trace.times.size() && trace.times[i] <= start + span; ++i) {
        // Rows that leave this channel's level unchanged add no points, so a piece runs from one
        // edge to the next.
        const int newY = yOf(i);
        if (newY == y)
            continue;
        const quint64 t = trace.times[i];
        const int x = xOf(t);
        // The label gives the length of the piece that ends at this edge, and is left out when the
        // text would not fit between the edges.
        if (x - lastX >= kMinLabelledPiece) {
            const QString text = FormatPulseTime(t - lastT);
            if (metrics.horizontalAdvance(text) < x - lastX - 1)
                p.drawText(QRect(QPoint(lastX, kHighY), QPoint(x - 1, h - 12)), Qt::AlignCenter, text);
        }
        points << QPoint(x, y) << QPoint(x, newY);
        // Points grow by two per edge from one, so at width 300 the line is drawn at 601 points.
        // The last point starts the next stretch, which keeps the trace joined.
        if (points.size() > 2 * w - 1) {
            p.drawPolyline(points);
            const QPoint last = points.last();
            points.clear();
            points << last;
        }
        y = newY;
        lastX = x;
        lastT = t;
    }
    // Carries the last level to the end of the span; the extra 2 ps keep rounding down from ending
    // it a pixel short.
    points << QPoint(std::min(w, xOf(start + span + 2)), y);
    p.drawPolyline(points);
    return pixmap;
}
