/*
 * Turns raw capture chunks into timestamped rows of a waveform store on a worker thread. The
 * thread body picks a converter by capture kind and channel count; the packed, 64-channel and
 * 128-channel ones share one chunk loop and, outside state mode, write a row only where the sample
 * changes, plus a closing row at the end. Position, last row and last sample are carried from
 * chunk to chunk, so a run may cross a chunk border. The store is finished before the trigger time
 * is looked up in it, and Done comes last. A stop request ends the loop between chunks and
 * suppresses both signals.
 */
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

// Reads through qFromLittleEndian, so p needs no alignment and the result is the same on any host
// byte order.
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
    // pattern64 must hold the step-byte pattern repeated to fill 8 bytes. With step 4 and 44
    // matching bytes the first loop takes 32, the second 8 and the final test 4.
    quint64 i = 0;
    while (i + 32 <= n && Load64(p + i) == pattern64 && Load64(p + i + 8) == pattern64 &&
           Load64(p + i + 16) == pattern64 && Load64(p + i + 24) == pattern64)
        i += 32;
    while (i + 8 <= n && Load64(p + i) == pattern64)
        i += 8;
    // A 4-byte pattern can end in the middle of an 8-byte group, which the loops above reject as a
    // whole. With step 8 there is no such half to look for.
    if (step == 4 && i + 4 <= n && Load32(p + i) == quint32(pattern64))
        i += 4;
    return i;
}

// Where a packed conversion stands between chunks.
struct PackedState
{
    // Timestamp of the next sample, not of the last one.
    quint64 t = 0;
    bool first = true;
    // The value as stored, which at the high rate is the raw sample shifted left by 4; lastRaw
    // keeps the unshifted bits, because whole raw words are compared with it.
    quint32 lastValue = 0; // of the last row
    quint32 lastRaw = 0;   // its raw sample bits
    // The last sample seen, whether or not it made a row. When lastProduced is false, the closing
    // row is written from it.
    quint32 lastSample = 0;
    bool lastProduced = false;
    bool any = false;
};

// The packed conversion of one chunk of C-channel words (C = 8, 16 or 32)
// when every sample is only compared with the last row: no dump, no state
// mode. Words that repeat the last row's sample K times are skipped in runs.
template <int C, bool HighRate>
void PackedTimingChunk(const quint8 *data, quint64 length, quint64 period, PackedState &s,
                       StoreRowWriter &rows)
{
    // Samples per word, the earliest in the top bits. For C = 8 there are 4 samples, kShift is 8,
    // kMask is 0xFF000000 and kSampleMask is 0xFF. Taking the shift modulo 32 keeps the constant
    // expressions free of a shift by 32, which C++ leaves undefined.
    constexpr int K = 32 / C;
    constexpr int kShift = C % 32; // 0 for C = 32, where a word holds one sample
    constexpr quint32 kMask = C == 32 ? 0xFFFFFFFFu : ((1u << kShift) - 1) << (32 - C);
    constexpr quint32 kSampleMask = C == 32 ? 0xFFFFFFFFu : (1u << kShift) - 1;
    // A word of K copies of one sample.
    constexpr quint32 kReplicate = C == 32 ? 1u : C == 16 ? 0x00010001u : 0x01010101u;
    // Without a whole word the state stays untouched, so the next chunk still counts as the first.
    if (length < 4)
        return;
    const quint64 wordTime = quint64(K) * period;
    quint64 t = s.t;
    quint32 last = s.lastValue;
    quint32 lastRaw = s.lastRaw;
    quint32 lastSample = s.lastSample;
    bool produced = s.lastProduced;
    if (s.first) {
        // The first sample always makes a row: let the last row differ from it.
        const quint32 raw = (Load32(data) & kMask) >> (32 - C);
        // The complement differs from the sample in every bit. For C = 8 and a raw sample 0x12,
        // lastRaw becomes 0xED and the steady word 0xEDEDEDED, so the first word cannot be taken
        // for a run and its first sample is written.
        last = ~(HighRate ? raw << 4 : raw);
        lastRaw = ~raw & kSampleMask;
        s.first = false;
    }
    // The word that would mean no change at all: a last raw sample 0xA5 with C = 8 gives
    // 0xA5A5A5A5.
    quint32 steady = lastRaw * kReplicate;
    Q_ASSERT(rows.BytesPerRow() == 4);
    StoreRowWriter::Span span = rows.Open();
    for (quint64 i = 0; i + 4 <= length;) {
        quint32 w = Load32(data + i);
        if (w == steady) {
            // The word just compared matches, so the run is at least 4 bytes and the loop moves
            // on. For C = 8 a run of 12 bytes is 3 words or 12 samples, and t advances by 12
            // periods without a row.
            const quint64 run =
                SteadyPrefix(data + i, length - i, quint64(steady) | (quint64(steady) << 32), 4);
            i += run;
            t += (run / 4) * wordTime;
            // The skipped samples all equal the last row, and clearing produced asks for a closing
            // row should the capture end here.
            lastSample = last;
            produced = false;
            continue;
        }
        i += 4;
        quint32 v = 0;
        // Takes the samples from the top down by shifting the word left: for C = 16 the word
        // 0x00010002 yields 1 and then 2. After the loop, produced tells about the word's last
        // sample only, which is what the closing row depends on.
        for (int j = 0; j < K; ++j) {
            const quint32 raw = (w & kMask) >> (32 - C);
            v = HighRate ? raw << 4 : raw;
            produced = v != last;
            if (produced) {
                rows.Put<4>(span, t, &v);
                last = v;
                lastRaw = raw;
            }
            t += period;
            w = C == 32 ? 0 : w << kShift;
        }
        lastSample = v;
        // The last row may have changed within the word, so the pattern for the next comparison is
        // rebuilt from it.
        steady = lastRaw * kReplicate;
    }
    rows.Close(span);
    s.any = true;
    // Written back only here; the loop works on locals, and the next chunk resumes from these
    // values.
    s.t = t;
    s.lastValue = last;
    s.lastRaw = lastRaw;
    s.lastSample = lastSample;
    s.lastProduced = produced;
}

// Rounds up to a multiple of 16 and then on to the next divisor of 32768, which is a power of two.
// 20 channels give 32; 33 give 48, which does not divide 32768, and so end at 64.
int StoreChannels(int channels)
{
    int a = ((channels + 15) / 16) * 16;
    while (a < 32768 && 32768 % a != 0)
        ++a;
    return a < 16 ? 16 : a;
}

} // namespace

// The source is dereferenced while converting and must stay alive until the thread has ended. The
// sink may be null; the store is then finished directly.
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

// Only sets the flag. The chunk in progress is still converted to its end, and the thread then
// leaves without finishing the store or emitting Done.
void KDNConvertWfmThread::onExitStop()
{
    m_exitStop = true;
}

void KDNConvertWfmThread::run()
{
    Convert();
}

// Collects the texts line by line in m_warning, while the signal carries just the new one.
void KDNConvertWfmThread::Warn(const QString &text)
{
    m_warning = m_warning.isEmpty() ? text : m_warning + QLatin1Char('\n') + text;
    emit sig_ConversionWarning(text);
}

void KDNConvertWfmThread::Convert()
{
    WaveformStore &store = *m_job.store;
    const int channels = StoreChannels(m_job.channelCount);
    // The packed, 64-channel and 128-channel converters clear the store and set their own geometry
    // again; the transitional path sets none here and works with this one.
    store.SetGeometry(quint16(qMin(channels, 128)));
    // Must precede the converters and the trigger computation, which both multiply by it.
    m_period = CaptureRates::PeriodPs(m_job.sampleRate);

    if (m_job.transitional) {
        ConvertTransitional();
        return;
    }
    // Below 8 channels a sample would take channelCount / 8 = 0 bytes in the dump, so no file is
    // opened.
    if (m_job.dump && m_job.channelCount >= 8)
        OpenDump();
    if (m_job.channelCount == 128)
        Convert128();
    else if (m_job.channelCount == 64)
        Convert64();
    else
        ConvertPacked();
    // Closed before Done is emitted, so a receiver finds the dump written out. Closing a QFile
    // that was never opened does nothing.
    m_dumpFile.close();
    if (!FinishStore())
        return;
    ComputeTriggerPosition();
    emit Done();
}

// False only after a stop request; the caller then returns without emitting anything more.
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
    // A notice is passed on as a warning and does not count as failure, so Done still follows.
    if (!notice.isEmpty())
        Warn(notice);
    return true;
}

void KDNConvertWfmThread::OpenDump()
{
    // The folder and the name are joined as they are, so dumpFolder has to end with a separator.
    m_dumpFile.setFileName(m_job.dumpFolder + DumpFileName(QDateTime::currentDateTime()));
    // If this fails, m_dumping stays false and the converters, which read it afterwards, can use
    // their faster paths again.
    m_dumping = m_dumpFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!m_dumping)
        Warn(QStringLiteral(
                 "The state-save file %1 cannot be created (%2); the capture is converted without it.")
                 .arg(m_dumpFile.fileName(), m_dumpFile.errorString()));
}

void KDNConvertWfmThread::WriteDump(const quint8 *data, qint64 bytes)
{
    // The chunk loop calls this for each chunk, with 0 bytes when the converter wrote no dump.
    if (!m_dumping || bytes <= 0)
        return;
    if (m_dumpFile.write(reinterpret_cast<const char *>(data), bytes) != bytes) {
        m_dumping = false;
        Warn(tr("Writing the state-save file %1 failed (%2); it is incomplete.")
                 .arg(m_dumpFile.fileName(), m_dumpFile.errorString()));
    }
}

void KDNConvertWfmThread::ConvertTransitional()
{
    const quint64 base = ClampConverterRate(m_job.sampleRate);
    const quint64 factor = CaptureRateFactor(m_job.sampleRate);
    VK3KWqWaveConverter converter;
    // base serves only as a test: when it is 0 the division is skipped and Setup receives a rate
    // of 0.
    converter.Setup(int(factor), 0, m_job.store, base ? m_job.sampleRate / factor : 0,
                    m_job.protocolWordMode);
    // A failed conversion only warns; the store is still finished and Done still emitted.
    if (!converter.Convert(m_job.buffer, m_job.bufferSize, *m_source, m_job.store, m_job.stateMode))
        Warn(converter.ErrorString());
    if (!FinishStore())
        return;
    quint64 time = 0;
    // Without a trigger time no position is sent at all, whereas ComputeTriggerPosition reports a
    // failed lookup as 0 with false.
    if (converter.GetTriggerTime(&time))
        emit UpdateTrigPos(time, true);
    emit Done();
}

// convert receives the chunk and a write position in the dump buffer, and returns the position
// after its last dumped byte, or the same position when it dumps nothing. The converters read
// whole words until length is used up, so chunk lengths must be multiples of wordBytes.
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
        // Further chunks would be wasted once the writer has failed; FinishRows reports the error.
        if (rows.Failed())
            break;
    }
}

// A store that could not take all rows is emptied instead of keeping part of the capture.
// ComputeTriggerPosition then sends no position for it, but Done is still emitted.
void KDNConvertWfmThread::FinishRows(StoreRowWriter &rows)
{
    if (!rows.Flush()) {
        Warn(tr("The waveform store cannot take the capture: %1").arg(rows.ErrorString()));
        m_job.store->Clear();
    }
}

void KDNConvertWfmThread::ConvertPacked()
{
    WaveformStore &store = *m_job.store;
    store.Clear();
    store.SetGeometry(32);
    const int c = qMax(1, qMin(m_job.channelCount, 32));
    // Channel counts that do not divide 32 leave the low bits of a word unused: c = 12 gives k = 2
    // samples and the mask 0xFFF00000, with 8 bits left over.
    const int k = 32 / c;
    const quint32 mask = c == 32 ? 0xFFFFFFFFu : ((1u << c) - 1) << (32 - c);
    const int dumpBytes = c / 8;
    // State mode needs a row for each sample and the dump needs each sample's bytes, so neither
    // can skip runs.
    const bool timing = !m_job.stateMode && !m_dumping;
    const bool highRate = m_job.highRate;
    const bool stateMode = m_job.stateMode;
    const bool dumping = m_dumping;
    const quint64 period = m_period;

    StoreRowWriter rows(store);
    PackedState s;
    quint64 total = 0;
    ForEachChunk(
        rows, 4, k * dumpBytes, [&](const quint8 *data, quint64 length, quint64 delivered, quint8 *out) {
            total += delivered;
            if (timing && (c == 8 || c == 16 || c == 32)) {
                const auto chunk =
                    c == 8    ? (highRate ? PackedTimingChunk<8, true> : PackedTimingChunk<8, false>)
                    : c == 16 ? (highRate ? PackedTimingChunk<16, true> : PackedTimingChunk<16, false>)
                              : (highRate ? PackedTimingChunk<32, true> : PackedTimingChunk<32, false>);
                chunk(data, length, period, s, rows);
                return out;
            }
            // total already includes this chunk, so the chunk that passes the limit is skipped
            // whole. From then on time stands still and no rows are added, but lastSample keeps
            // following the data and ends up in the closing row.
            const bool skipped = stateMode && total > kStateModeLimit;
            for (quint64 i = 0; i < length; i += 4) {
                quint32 w = Load32(data + i);
                for (int j = 0; j < k; ++j) {
                    const quint32 raw = (w & mask) >> (32 - c);
                    const quint32 v = highRate ? raw << 4 : raw;
                    // Comes before the comparison and the limit, so the dump also holds repeated
                    // samples and those past the state-mode limit.
                    if (dumping) {
                        std::memcpy(out, &v, size_t(dumpBytes));
                        out += dumpBytes;
                    }
                    s.any = true;
                    s.lastSample = v;
                    if (!skipped) {
                        // State mode stores equal neighbours too, since each sample counts as a
                        // state of its own.
                        if (s.first || v != s.lastValue || stateMode) {
                            rows.AppendExact<4>(s.t, &v);
                            s.first = false;
                            s.lastValue = v;
                            s.lastRaw = raw;
                            s.lastProduced = true;
                        } else {
                            s.lastProduced = false;
                        }
                        s.t += period;
                    } else {
                        s.lastProduced = false;
                    }
                    w = c == 32 ? 0 : w << c;
                }
            }
            return out;
        });
    // Marks the end of the capture, since otherwise the store would end at the last change. The
    // samples 1, 1, 2, 2 make rows at 0 and 2 periods, and this one adds the value 2 at 4 periods.
    if (s.any && !s.lastProduced)
        rows.AppendExact<4>(s.t, &s.lastSample);
    FinishRows(rows);
}

void KDNConvertWfmThread::Convert64()
{
    WaveformStore &store = *m_job.store;
    store.Clear();
    store.SetGeometry(64);
    const bool logicKind = m_job.triggerKind == TriggerKind::LogicAnalyzer;
    // Both forms move the high word to the bottom. The logic-analyzer form turns
    // 0x1111111122222222 into 0x2222222211111111; the other turns it into 0x2222222011111111,
    // leaving bits 32 to 35 zero and dropping the low word's top 4 bits.
    const auto transform = [logicKind](quint64 w) {
        return logicKind ? (w << 32) | (w >> 32) : (w << 36) | (w >> 32);
    };
    const bool stateMode = m_job.stateMode;
    const bool dumping = m_dumping;
    const bool fastPath = !stateMode && !dumping;
    const quint64 period = m_period;
    StoreRowWriter rows(store);
    quint64 t = 0;
    bool first = true;
    quint64 lastRaw = 0;
    quint64 lastSample = 0;
    bool lastProduced = false;
    Q_ASSERT(rows.BytesPerRow() == 8);
    ForEachChunk(rows, 8, 8, [&](const quint8 *data, quint64 length, quint64, quint8 *out) {
        // Locals, so that the row stores need not reload them.
        StoreRowWriter::Span span = rows.Open();
        quint64 ct = t;
        bool cFirst = first;
        quint64 cLastRaw = lastRaw;
        quint64 cLastSample = lastSample;
        bool cProduced = lastProduced;
        quint64 i = 0;
        while (i < length) {
            const quint64 w = Load64(data + i);
            // Compares raw words, so repeated samples need no transform. cFirst is tested because
            // cLastRaw starts as 0, and a capture beginning with zeros would otherwise lose its
            // first row.
            if (fastPath && !cFirst && w == cLastRaw) {
                const quint64 run = SteadyPrefix(data + i, length - i, cLastRaw, 8);
                i += run;
                ct += (run / 8) * period;
                cLastSample = transform(cLastRaw);
                cProduced = false;
                continue;
            }
            i += 8;
            const quint64 r = transform(w);
            if (dumping) {
                std::memcpy(out, &r, 8);
                out += 8;
            }
            cLastSample = r;
            // cLastRaw changes only along with a row, so this compares with the last stored row.
            cProduced = cFirst || w != cLastRaw || stateMode;
            if (cProduced) {
                rows.Put<8>(span, ct, &r);
                cFirst = false;
                cLastRaw = w;
            }
            ct += period;
        }
        // The span is closed in the same chunk that opened it, so the closing row after the loop
        // is appended with no span open.
        rows.Close(span);
        t = ct;
        first = cFirst;
        lastRaw = cLastRaw;
        lastSample = cLastSample;
        lastProduced = cProduced;
        return out;
    });
    // first is still true when no sample arrived, and the store then stays empty.
    if (!first && !lastProduced)
        rows.Append64(t, lastSample);
    FinishRows(rows);
}

void KDNConvertWfmThread::Convert128()
{
    WaveformStore &store = *m_job.store;
    store.Clear();
    store.SetGeometry(128);
    const bool stateMode = m_job.stateMode;
    const bool dumping = m_dumping;
    const bool fastPath = !stateMode && !dumping;
    const quint64 period = m_period;
    StoreRowWriter rows(store);
    quint64 t = 0;
    bool first = true;
    // The raw words of the last row, while lastSample is in row order. Comparing raw words spares
    // the reordering during a run.
    quint64 lastRaw[2] = {};
    quint8 lastSample[16] = {};
    bool lastProduced = false;
    // Row bytes 0-3 are raw bytes 12-15, and so on down.
    const auto toRow = [](const quint8 *raw, quint8 *row) {
        for (int q = 0; q < 4; ++q)
            std::memcpy(row + 4 * q, raw + 4 * (3 - q), 4);
    };
    Q_ASSERT(rows.BytesPerRow() == 16);
    ForEachChunk(rows, 16, 16, [&](const quint8 *data, quint64 length, quint64, quint8 *out) {
        StoreRowWriter::Span span = rows.Open();
        quint64 ct = t;
        bool cFirst = first;
        quint64 a = lastRaw[0];
        quint64 b = lastRaw[1];
        bool cProduced = lastProduced;
        bool steadyTail = false; // the chunk ended in a run of the last row
        quint64 i = 0;
        while (i < length) {
            const quint64 w0 = Load64(data + i);
            const quint64 w1 = Load64(data + i + 8);
            if (fastPath && !cFirst && w0 == a && w1 == b) {
                // The word at i is already known to match, so the count starts at its 16 bytes.
                quint64 run = 16;
                while (i + run + 16 <= length && Load64(data + i + run) == a &&
                       Load64(data + i + run + 8) == b)
                    run += 16;
                i += run;
                ct += (run / 16) * period;
                cProduced = false;
                steadyTail = true;
                continue;
            }
            steadyTail = false;
            quint8 row[16];
            toRow(data + i, row);
            if (dumping) {
                std::memcpy(out, row, 16);
                out += 16;
            }
            std::memcpy(lastSample, row, 16);
            cProduced = cFirst || w0 != a || w1 != b || stateMode;
            if (cProduced) {
                rows.Put<16>(span, ct, row);
                cFirst = false;
                a = w0;
                b = w1;
            }
            i += 16;
            ct += period;
        }
        // The run loop leaves lastSample alone, so it is rebuilt once per chunk, and only if the
        // chunk ended in a run. Storing a and b as little-endian restores the raw byte order they
        // were loaded from, which toRow expects.
        if (steadyTail) {
            quint8 raw[16];
            qToLittleEndian<quint64>(a, raw);
            qToLittleEndian<quint64>(b, raw + 8);
            toRow(raw, lastSample);
        }
        rows.Close(span);
        t = ct;
        first = cFirst;
        lastRaw[0] = a;
        lastRaw[1] = b;
        lastProduced = cProduced;
        return out;
    });
    // toRow has already been applied to lastSample, so the closing row has the same layout as the
    // others.
    if (!first && !lastProduced)
        rows.AppendExact<16>(t, lastSample);
    FinishRows(rows);
}

// Adds offsetA + offsetB sample periods to the first timestamp. With a first row at 0, a period of
// 1000 and offsets 5 and 3, the result is 8000. On false, time is left unchanged.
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
    // An unsigned product or sum that wraps would pass as a small, plausible time, so an overflow
    // is refused.
    if (__builtin_mul_overflow(quint64(samples), period, &offset) ||
        __builtin_add_overflow(store.TimestampAt(0), offset, &t))
        return false;
    // A trigger exactly on the last row is accepted: with the time 8000, a last row at 8000 passes
    // and one at 7000 does not.
    if (store.TimestampAt(store.RecordCount() - 1) < t)
        return false;
    *time = t;
    return true;
}

void KDNConvertWfmThread::ComputeTriggerPosition()
{
    WaveformStore &store = *m_job.store;
    // An empty store sends no position; the false signal below is for a capture with rows whose
    // trigger time cannot be placed.
    if (store.IsEmpty())
        return;
    quint64 time = 0;
    if (TriggerTime(store, m_period, m_job.triggerOffsetA, m_job.triggerOffsetB, &time))
        emit UpdateTrigPos(time, true);
    else
        emit UpdateTrigPos(0, false);
}
