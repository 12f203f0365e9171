#include "device/core/KDNConvertWfmThread.h"

#include "device/core/CaptureRates.h"
#include "device/core/LaCaptureSink.h"
#include "device/core/RawChunkReader.h"
#include "device/core/StoreRowWriter.h"
#include "device/core/VK3KWqWaveConverter.h"
#include "waveform/core/CapturedStoreFinish.h"
#include "waveform/core/WaveformStore.h"

#include <QtEndian>

#include <cstring>
#include <vector>

namespace {

inline quint32 Load32(const quint8 *p)
{
    return qFromLittleEndian<quint32>(p);
}
inline quint64 Load64(const quint8 *p)
{
    return qFromLittleEndian<quint64>(p);
}

// Number of leading bytes of [p, p + n) (n a multiple of step) that repeat
// the step-byte pattern; compares 8 bytes at a time.
quint64 SteadyPrefix(const quint8 *p, quint64 n, quint64 pattern64, quint64 step)
{
    quint64 i = 0;
    while (i + 32 <= n && Load64(p + i) == pattern64 && Load64(p + i + 8) == pattern64 &&
           Load64(p + i + 16) == pattern64 && Load64(p + i + 24) == pattern64)
        i += 32;
    while (i + 8 <= n && Load64(p + i) == pattern64)
        i += 8;
    if (step == 4 && i + 4 <= n && Load32(p + i) == quint32(pattern64))
        i += 4;
    return i;
}

int StoreChannels(int channels)
{
    int a = ((channels + 15) / 16) * 16;
    while (a < 32768 && 32768 % a != 0)
        ++a;
    return a < 16 ? 16 : a;
}

} // namespace

KDNConvertWfmThread::KDNConvertWfmThread(const Job &job, LaRawSource *source, LaCaptureSink *sink,
                                         QObject *parent)
    : QThread(parent), m_job(job), m_source(source), m_sink(sink)
{
}

QString KDNConvertWfmThread::DumpFileName(const QDateTime &start)
{
    return QStringLiteral("State_") + start.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
           QStringLiteral(".bin");
}

void KDNConvertWfmThread::onExitStop()
{
    m_exitStop = true;
}

void KDNConvertWfmThread::run()
{
    Convert();
}

void KDNConvertWfmThread::Warn(const QString &text)
{
    m_warning = m_warning.isEmpty() ? text : m_warning + QLatin1Char('\n') + text;
    emit sig_ConversionWarning(text);
}

void KDNConvertWfmThread::Convert()
{
    WaveformStore &store = *m_job.store;
    const int channels = StoreChannels(m_job.channelCount);
    store.SetGeometry(quint16(qMin(channels, 128)));
    m_period = CaptureRates::PeriodPs(m_job.sampleRate);

    if (m_job.transitional) {
        ConvertTransitional();
        return;
    }
    if (m_job.dump && m_job.channelCount >= 8)
        OpenDump();
    if (m_job.channelCount == 128)
        Convert128();
    else if (m_job.channelCount == 64)
        Convert64();
    else
        ConvertPacked();
    m_dumpFile.close();
    if (!FinishStore())
        return;
    ComputeTriggerPosition();
    emit Done();
}

bool KDNConvertWfmThread::FinishStore()
{
    if (m_exitStop)
        return false;
    // The store must be readable before the trigger time is looked up.
    QString notice;
    if (m_sink)
        m_sink->FinishCapturedData(&notice);
    else
        CapturedStoreFinish::Finish(*m_job.store, nullptr, false, &notice);
    if (!notice.isEmpty())
        Warn(notice);
    return true;
}

void KDNConvertWfmThread::OpenDump()
{
    m_dumpFile.setFileName(m_job.dumpFolder + DumpFileName(QDateTime::currentDateTime()));
    m_dumping = m_dumpFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!m_dumping)
        Warn(QStringLiteral(
                 "The state-save file %1 cannot be created (%2); the capture is converted without it.")
                 .arg(m_dumpFile.fileName(), m_dumpFile.errorString()));
}

void KDNConvertWfmThread::WriteDump(const quint8 *data, qint64 bytes)
{
    if (!m_dumping || bytes <= 0)
        return;
    if (m_dumpFile.write(reinterpret_cast<const char *>(data), bytes) != bytes) {
        m_dumping = false;
        Warn(QStringLiteral("Writing the state-save file %1 failed (%2); it is incomplete.")
                 .arg(m_dumpFile.fileName(), m_dumpFile.errorString()));
    }
}

void KDNConvertWfmThread::ConvertTransitional()
{
    const quint64 base = ClampConverterRate(m_job.sampleRate);
    const quint64 factor = CaptureRateFactor(m_job.sampleRate);
    VK3KWqWaveConverter converter;
    converter.Setup(int(factor), 0, m_job.store, base ? m_job.sampleRate / factor : 0,
                    m_job.protocolWordMode);
    if (!converter.Convert(m_job.buffer, m_job.bufferSize, *m_source, m_job.store, m_job.stateMode))
        Warn(converter.ErrorString());
    if (!FinishStore())
        return;
    quint64 time = 0;
    if (converter.GetTriggerTime(&time))
        emit UpdateTrigPos(time, true);
    emit Done();
}

template <typename PerChunk>
void KDNConvertWfmThread::ForEachChunk(StoreRowWriter &rows, int wordBytes, int dumpBytesPerWord,
                                       PerChunk convert)
{
    RawChunkReader reader(*m_source, m_job.buffer, m_job.bufferSize, wordBytes);
    std::vector<quint8> dump;
    const quint8 *data = nullptr;
    quint64 length = 0;
    quint64 delivered = 0;
    while (!m_exitStop && reader.Next(data, length, delivered)) {
        if (m_dumping)
            dump.resize(size_t(length / quint64(wordBytes) * quint64(dumpBytesPerWord)));
        const quint8 *end = convert(data, length, delivered, dump.data());
        WriteDump(dump.data(), qint64(end - dump.data()));
        if (rows.Failed())
            break;
    }
}

void KDNConvertWfmThread::FinishRows(StoreRowWriter &rows)
{
    if (!rows.Flush()) {
        Warn(QStringLiteral("The waveform store cannot take the capture: %1").arg(rows.ErrorString()));
        m_job.store->Clear();
    }
}

void KDNConvertWfmThread::ConvertPacked()
{
    WaveformStore &store = *m_job.store;
    store.Clear();
    store.SetGeometry(32);
    const int c = qMax(1, qMin(m_job.channelCount, 32));
    const int k = 32 / c;
    const quint32 mask = c == 32 ? 0xFFFFFFFFu : ((1u << c) - 1) << (32 - c);
    const int dumpBytes = c / 8;
    const bool fastPath = !m_job.stateMode && !m_dumping && k * c == 32;
    const quint64 wordTime = quint64(k) * m_period;

    StoreRowWriter rows(store);
    quint64 t = 0;
    quint64 total = 0;
    bool first = true;
    quint32 lastValue = 0;
    quint32 lastRaw = 0;
    quint32 lastSample = 0;
    bool lastProduced = false;
    bool any = false;
    ForEachChunk(
        rows, 4, k * dumpBytes, [&](const quint8 *data, quint64 length, quint64 delivered, quint8 *out) {
            total += delivered;
            const bool skipped = m_job.stateMode && total > kStateModeLimit;
            quint64 i = 0;
            while (i < length) {
                if (fastPath && !first) {
                    quint32 steady = 0;
                    for (int j = 0; j < k; ++j)
                        steady = c == 32 ? lastRaw : (steady << c) | lastRaw;
                    const quint64 run =
                        SteadyPrefix(data + i, length - i, quint64(steady) | (quint64(steady) << 32), 4);
                    if (run) {
                        i += run;
                        t += (run / 4) * wordTime;
                        lastSample = lastValue;
                        lastProduced = false;
                        continue;
                    }
                }
                quint32 w = Load32(data + i);
                i += 4;
                for (int j = 0; j < k; ++j) {
                    const quint32 raw = (w & mask) >> (32 - c);
                    const quint32 v = m_job.highRate ? raw << 4 : raw;
                    if (m_dumping) {
                        std::memcpy(out, &v, size_t(dumpBytes));
                        out += dumpBytes;
                    }
                    any = true;
                    lastSample = v;
                    if (!skipped) {
                        if (first || v != lastValue || m_job.stateMode) {
                            rows.Append(t, &v, 4);
                            first = false;
                            lastValue = v;
                            lastRaw = raw;
                            lastProduced = true;
                        } else {
                            lastProduced = false;
                        }
                        t += m_period;
                    } else {
                        lastProduced = false;
                    }
                    w = c == 32 ? 0 : w << c;
                }
            }
            return out;
        });
    if (any && !lastProduced)
        rows.Append(t, &lastSample, 4);
    FinishRows(rows);
}

void KDNConvertWfmThread::Convert64()
{
    WaveformStore &store = *m_job.store;
    store.Clear();
    store.SetGeometry(64);
    const bool logicKind = m_job.triggerKind == 0;
    const auto transform = [logicKind](quint64 w) {
        return logicKind ? (w << 32) | (w >> 32) : (w << 36) | (w >> 32);
    };
    const bool fastPath = !m_job.stateMode && !m_dumping;
    StoreRowWriter rows(store);
    quint64 t = 0;
    bool first = true;
    quint64 lastRaw = 0;
    quint64 lastSample = 0;
    bool lastProduced = false;
    ForEachChunk(rows, 8, 8, [&](const quint8 *data, quint64 length, quint64, quint8 *out) {
        quint64 i = 0;
        while (i < length) {
            if (fastPath && !first) {
                const quint64 run = SteadyPrefix(data + i, length - i, lastRaw, 8);
                if (run) {
                    i += run;
                    t += (run / 8) * m_period;
                    lastSample = transform(lastRaw);
                    lastProduced = false;
                    continue;
                }
            }
            const quint64 w = Load64(data + i);
            i += 8;
            const quint64 r = transform(w);
            if (m_dumping) {
                std::memcpy(out, &r, 8);
                out += 8;
            }
            lastSample = r;
            if (first || w != lastRaw || m_job.stateMode) {
                rows.Append64(t, r);
                first = false;
                lastRaw = w;
                lastProduced = true;
            } else {
                lastProduced = false;
            }
            t += m_period;
        }
        return out;
    });
    if (!first && !lastProduced)
        rows.Append64(t, lastSample);
    FinishRows(rows);
}

void KDNConvertWfmThread::Convert128()
{
    WaveformStore &store = *m_job.store;
    store.Clear();
    store.SetGeometry(128);
    const bool fastPath = !m_job.stateMode && !m_dumping;
    StoreRowWriter rows(store);
    quint64 t = 0;
    bool first = true;
    quint8 lastRaw[16] = {};
    quint8 lastSample[16] = {};
    bool lastProduced = false;
    const auto toRow = [](const quint8 *raw, quint8 *row) {
        for (int q = 0; q < 4; ++q)
            std::memcpy(row + 4 * q, raw + 4 * (3 - q), 4);
    };
    ForEachChunk(rows, 16, 16, [&](const quint8 *data, quint64 length, quint64, quint8 *out) {
        quint64 i = 0;
        while (i < length) {
            if (fastPath && !first) {
                const quint64 a = Load64(lastRaw);
                const quint64 b = Load64(lastRaw + 8);
                quint64 run = 0;
                while (i + run + 16 <= length && Load64(data + i + run) == a &&
                       Load64(data + i + run + 8) == b)
                    run += 16;
                if (run) {
                    i += run;
                    t += (run / 16) * m_period;
                    toRow(lastRaw, lastSample);
                    lastProduced = false;
                    continue;
                }
            }
            quint8 row[16];
            toRow(data + i, row);
            if (m_dumping) {
                std::memcpy(out, row, 16);
                out += 16;
            }
            std::memcpy(lastSample, row, 16);
            if (first || std::memcmp(data + i, lastRaw, 16) != 0 || m_job.stateMode) {
                rows.Append(t, row, 16);
                first = false;
                std::memcpy(lastRaw, data + i, 16);
                lastProduced = true;
            } else {
                lastProduced = false;
            }
            i += 16;
            t += m_period;
        }
        return out;
    });
    if (!first && !lastProduced)
        rows.Append(t, lastSample, 16);
    FinishRows(rows);
}

bool KDNConvertWfmThread::TriggerTime(WaveformStore &store, quint64 period, qint64 offsetA, qint64 offsetB,
                                      quint64 *time)
{
    if (store.IsEmpty())
        return false;
    const qint64 samples = offsetA + offsetB;
    if (offsetA < 0 || offsetB < 0 || samples < 0)
        return false;
    quint64 offset = 0;
    quint64 t = 0;
    if (__builtin_mul_overflow(quint64(samples), period, &offset) ||
        __builtin_add_overflow(store.TimestampAt(0), offset, &t))
        return false;
    if (store.TimestampAt(store.RecordCount() - 1) < t)
        return false;
    *time = t;
    return true;
}

void KDNConvertWfmThread::ComputeTriggerPosition()
{
    WaveformStore &store = *m_job.store;
    if (store.IsEmpty())
        return;
    quint64 time = 0;
    if (TriggerTime(store, m_period, m_job.triggerOffsetA, m_job.triggerOffsetB, &time))
        emit UpdateTrigPos(time, true);
    else
        emit UpdateTrigPos(0, false);
}
