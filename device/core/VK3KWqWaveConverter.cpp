#include "device/core/VK3KWqWaveConverter.h"

#include "device/core/CaptureRates.h"
#include "device/core/RawChunkReader.h"
#include "device/core/StoreRowWriter.h"
#include "waveform/core/WaveformStore.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace {
constexpr quint32 kGapTicks = 0xFFFFFF;
constexpr int kNarrowTickShift = 24;
constexpr quint32 kNarrowTickMask = 0x1F;
constexpr quint32 kStatusKindMask = 0xF000;
constexpr quint32 kStatusValueMask = 0xFFF;
constexpr quint32 kHeadTriggerFlag = 0x10000000;
constexpr quint32 kHeadStatusFlag = 0x20000000;
constexpr int kRowBytes = 4;

quint32 Mask(int bits)
{
    return bits >= 32 ? 0xFFFFFFFFu : bits <= 0 ? 0u : (1u << bits) - 1;
}

// Where a conversion stands between chunks.
struct NarrowState
{
    bool first = true;
    quint64 ticks = 0;
    quint32 last = 0;
    quint64 lastRowTime = 0;
    bool triggerSeen = false;
    quint64 triggerTime = 0;
};

// One chunk of the usual narrow form: one sample of 24 channels per word, no
// valid flag. Words that repeat the last row's levels only add their ticks.
void NarrowChunk(const quint8 *data, quint64 length, quint64 period, NarrowState &s, StoreRowWriter &rows)
{
    bool first = s.first;
    quint64 ticks = s.ticks;
    quint32 last = s.last;
    quint64 lastRowTime = s.lastRowTime;
    bool triggerSeen = s.triggerSeen;
    Q_ASSERT(rows.BytesPerRow() == kRowBytes);
    StoreRowWriter::Span span = rows.Open();
    for (quint64 i = 0; i < length; i += 4) {
        constexpr quint32 kSteadyMask = 0xC0FFFFFFu;
        if (!first && (qFromLittleEndian<quint32>(data + i) & kSteadyMask) == last) {
            // A run of words that repeat the last levels (no gap, no trigger
            // flag): eight at a time while they all do, then one by one.
            for (; i + 32 <= length; i += 32) {
                quint32 differ = 0;
                quint32 sum = 0;
                for (int k = 0; k < 8; ++k) {
                    const quint32 w = qFromLittleEndian<quint32>(data + i + 4 * k);
                    differ |= (w & kSteadyMask) ^ last;
                    sum += (w >> kNarrowTickShift) & kNarrowTickMask;
                }
                if (differ)
                    break;
                ticks += sum;
            }
            quint32 w = 0;
            while (i < length && ((w = qFromLittleEndian<quint32>(data + i)) & kSteadyMask) == last) {
                ticks += (w >> kNarrowTickShift) & kNarrowTickMask;
                i += 4;
            }
            if (i >= length)
                break;
        }
        const quint32 w = qFromLittleEndian<quint32>(data + i);
        if (w & VK3KWqWaveConverter::kGapBit) {
            ticks += w & kGapTicks;
        } else {
            ticks += (w >> kNarrowTickShift) & kNarrowTickMask;
            const quint32 v = w & 0xFFFFFF;
            if (v != last || first) {
                lastRowTime = ticks * period;
                rows.Put<kRowBytes>(span, lastRowTime, &v);
                first = false;
                last = v;
            }
        }
        if (!triggerSeen && (w & VK3KWqWaveConverter::kTriggerBit)) {
            triggerSeen = true;
            s.triggerTime = ticks * period;
        }
    }
    rows.Close(span);
    s.first = first;
    s.ticks = ticks;
    s.last = last;
    s.lastRowTime = lastRowTime;
    s.triggerSeen = triggerSeen;
}
} // namespace

bool VK3KWqWaveConverter::Setup(int subSamples, quint32 channelShift, WaveformStore *store, quint64 baseRate,
                                int tickBits)
{
    m_subSamples = std::max(1, subSamples);
    m_baseRate = baseRate;
    m_shift = channelShift;
    m_store = store;
    m_period = CaptureRates::PeriodPs(baseRate);
    m_lastValue = -1;
    m_ticks = 0;
    m_channelBits = 24 - int(std::min<quint32>(channelShift, 24));
    m_channelMask = Mask(m_channelBits);
    m_wide = false;
    m_tickShift = kNarrowTickShift;
    m_tickMask = kNarrowTickMask;
    m_valueMask = 0;
    if (store) {
        store->Clear();
        store->SetGeometry(32);
    }
    if (tickBits != -1 && channelShift == 0) {
        const int d = std::max(0, std::min(tickBits, 29));
        m_wide = true;
        m_tickShift = 29 - d;
        m_tickMask = Mask(d);
        m_valueMask = 0;
        m_channelBits = 29 - d;
        m_channelMask = Mask(m_channelBits);
    } else if (channelShift > 24) {
        // The value is the low S bits of the 29-bit field and the ticks the
        // bits above it; from S = 29 on no tick field is left and the whole
        // field counts as ticks.
        m_wide = true;
        if (channelShift < 29) {
            m_valueMask = Mask(int(channelShift));
            m_tickShift = int(channelShift);
            m_tickMask = Mask(29 - int(channelShift));
        } else {
            m_valueMask = 0;
            m_tickShift = 0;
            m_tickMask = kField29;
        }
    }
    return true;
}

void VK3KWqWaveConverter::Attach(const quint8 *data, quint64 byteCount)
{
    m_data = data;
    m_length = byteCount;
    m_position = 0;
}

bool VK3KWqWaveConverter::NextRecord(quint32 &head, quint64 &value)
{
    if (!m_data || m_length < 4 || m_position > m_length - 4)
        return false;
    const quint32 w = qFromLittleEndian<quint32>(m_data + m_position);
    m_position += 4;
    if (w & kGapBit) {
        head = w & kGapTicks;
        value = 0;
        m_ticks += head;
        return true;
    }
    if (!m_wide) {
        head = (w >> kNarrowTickShift) & kNarrowTickMask;
        value = w & 0xFFFFFF;
        m_ticks += head;
    } else {
        head = ((w & kField29) >> m_tickShift) & m_tickMask;
        value = w & m_valueMask & kField29;
        m_ticks += head;
    }
    if (w & kTriggerBit)
        head |= kHeadTriggerFlag;
    if (w & kStatusBit) {
        head |= ((w & kStatusKindMask) << 12) | kHeadStatusFlag;
        value &= kStatusValueMask;
    } else if (m_store) {
        // The signal bits below the time field are the waveform's channels:
        // in the narrow form the bits from the shift up to 24, in the wide
        // form the record's whole value (the low S bits).
        const quint32 v = m_wide ? quint32(value) : ((w & 0xFFFFFF) >> m_shift) & m_channelMask;
        if (m_lastValue < 0) {
            m_store->AppendRecord(0, reinterpret_cast<const quint8 *>(&v));
            m_ticks = 0;
        } else if (qint64(v) != m_lastValue) {
            const quint64 t = m_ticks * m_period;
            m_store->AppendRecord(t, reinterpret_cast<const quint8 *>(&v));
        }
        m_lastValue = v;
    }
    return true;
}

void VK3KWqWaveConverter::CloseStream()
{
    if (!m_store || m_lastValue < 0)
        return;
    const quint64 t = m_ticks * m_period;
    const qint64 rows = m_store->RecordCount();
    if (rows > 0 && m_store->TimestampAt(rows - 1) >= t)
        return;
    const quint32 v = quint32(m_lastValue);
    m_store->AppendRecord(t, reinterpret_cast<const quint8 *>(&v));
}

bool VK3KWqWaveConverter::ConvertBlock(const quint8 *data, quint64 byteCount, WaveformStore *store,
                                       quint64 rate)
{
    Q_UNUSED(rate);
    if (byteCount < 4 || !store)
        return false;
    store->Clear();
    store->SetGeometry(32);
    StoreRowWriter rows(*store);
    quint64 ticks = 0;
    qint64 last = -1;
    for (quint64 i = 0; i + 4 <= byteCount; i += 4) {
        const quint32 w = qFromLittleEndian<quint32>(data + i);
        if (w & kGapBit) {
            ticks += w & kGapTicks;
            continue;
        }
        ticks += (w >> kNarrowTickShift) & kNarrowTickMask;
        if (w & kStatusBit)
            continue;
        // From a shift of 24 on no level bits are left (and a shift of 32
        // must not reach the word).
        const quint32 v = m_shift < 24 ? ((w & 0xFFFFFF) >> m_shift) & m_channelMask : 0;
        if (last < 0) {
            ticks = 0;
            rows.Append(0, &v, kRowBytes);
        } else if (qint64(v) != last) {
            rows.Append(ticks * m_period, &v, kRowBytes);
        }
        last = v;
    }
    if (!rows.Flush()) {
        m_error = rows.ErrorString();
        store->Clear();
        return false;
    }
    return true;
}

bool VK3KWqWaveConverter::Convert(quint8 *buffer, quint64 size, LaRawSource &source, WaveformStore *store,
                                  bool validFlag)
{
    m_error.clear();
    m_triggerSeen = false;
    m_triggerTime = 0;
    if (!store)
        return false;
    const bool valid = validFlag && !m_wide;
    bool first = true;
    quint64 ticks = 0;
    quint32 last = 0;
    bool accept = !valid;
    const int f = m_subSamples;
    const quint64 period = m_period;
    const std::vector<quint64> offsets = CaptureRates::SubSampleOffsets(f, double(f) * double(m_baseRate));
    const int width = m_channelBits / f;
    const quint32 fieldMask = Mask(width);
    const quint32 gapMask = m_wide ? kField29 : kGapTicks;
    const int topShift = m_wide ? f * width - width : m_channelBits - width;
    quint64 lastRowTime = 0;
    const bool fastPath = !valid && !m_wide && f == 1 && m_shift == 0;

    store->Clear();
    store->SetGeometry(32);
    StoreRowWriter rows(*store);
    RawChunkReader reader(source, buffer, size, 4);
    const quint8 *data = nullptr;
    quint64 length = 0;
    quint64 delivered = 0;
    if (fastPath) {
        NarrowState state;
        while (reader.Next(data, length, delivered)) {
            NarrowChunk(data, length, period, state, rows);
            if (rows.Failed())
                break;
        }
        first = state.first;
        ticks = state.ticks;
        last = state.last;
        lastRowTime = state.lastRowTime;
        m_triggerSeen = state.triggerSeen;
        m_triggerTime = state.triggerTime;
    }
    while (!fastPath && reader.Next(data, length, delivered)) {
        for (quint64 i = 0; i < length; i += 4) {
            const quint32 w = qFromLittleEndian<quint32>(data + i);
            if (valid)
                accept = w & kStatusBit;
            if (w & kGapBit) {
                ticks += w & gapMask;
            } else if (accept || first) {
                quint32 bits;
                if (m_wide) {
                    ticks += ((w & kField29) >> m_tickShift) & m_tickMask;
                    bits = w & kField29;
                } else {
                    ticks += (w >> kNarrowTickShift) & kNarrowTickMask;
                    bits = w & 0xFFFFFF;
                }
                int shift = topShift;
                const quint64 base = ticks * period;
                for (int s = 0; s < f; ++s, shift -= width) {
                    const quint32 v = (bits >> shift) & fieldMask;
                    if (v != last || first) {
                        lastRowTime = base + offsets[size_t(s)];
                        rows.AppendExact<kRowBytes>(lastRowTime, &v);
                        first = false;
                        last = v;
                    }
                }
            }
            if (!m_triggerSeen && (w & kTriggerBit)) {
                m_triggerSeen = true;
                m_triggerTime = ticks * period;
            }
        }
        if (rows.Failed())
            break;
    }
    // The closing row marks the end of the capture; it never goes before the
    // last sub-sample row of the final word.
    if (!first)
        rows.Append(std::max(ticks * period, lastRowTime), &last, kRowBytes);
    if (!rows.Flush()) {
        m_error = tr("The waveform store cannot take the capture: %1").arg(rows.ErrorString());
        store->Clear();
        return false;
    }
    return true;
}

bool VK3KWqWaveConverter::GetTriggerTime(quint64 *ps) const
{
    if (!m_triggerSeen)
        return false;
    if (ps)
        *ps = m_triggerTime;
    return true;
}
