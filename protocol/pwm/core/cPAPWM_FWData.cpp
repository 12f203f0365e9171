#include "protocol/pwm/core/cPAPWM_FWData.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/pwm/core/cPWMParam.h"

#include <QtAlgorithms>

#include <algorithm>
#include <iterator>

using namespace PWMLayout;

cPAPWM_FWData::cPAPWM_FWData(cProtocolModule *owner, int value) : cPAFWData(owner, value), m_value(value)
{
    // The step reads the level word and the extra ticks from the record's
    // data (ProcessRecord).
}

void cPAPWM_FWData::ResetDecoder()
{
    // The levels go to the LA waveform as this decoder reads them (its own
    // rows, the level word per record), not through the framework's
    // converter, which would read levels above the line bit: the capture
    // starts again without it.
    BeginCapture(RecordBufferEntries() * 4, false, LineBit());
    TakeSettings();
    ResetMeasurement();
}

void cPAPWM_FWData::TakeSettings()
{
    auto *param = static_cast<cPWMParam *>(Param());
    m_param = param;
    m_activeCount = 0;
    m_pulseMask = 0;
    std::fill(std::begin(m_bitChannels), std::end(m_bitChannels), 0u);
    m_graph = cPWMParam::DutyGraph;
    m_enabledCount = 0;
    m_feedWaveform = false;
    for (Channel &c : m_channels)
        c = Channel();
    if (!param)
        return;
    const auto bit = [](quint8 channel) { return channel < kLevelChannels ? int(channel) : -1; };
    for (int k = 0; k < kChannels; ++k) {
        Channel &c = m_channels[size_t(k)];
        c.enabled = param->ChannelEnabled(k);
        c.pulseBit = bit(param->EffectivePulse(k));
        c.direction = param->DirectionEnabled(k);
        c.directionBit = bit(param->EffectiveDirection(k));
        c.polarity = param->Polarity(k) == 1 ? 1 : 0;
        if (c.enabled)
            m_active[m_activeCount++] = k;
        if (c.enabled && c.pulseBit >= 0) {
            m_pulseMask |= 1u << c.pulseBit;
            m_bitChannels[c.pulseBit] |= 1u << k;
        }
    }
    m_graph = param->GraphKind();
    m_enabledCount = param->EnabledCount();
    // A channel below the enabled count keeps its own number as its series
    // (SeriesIndex), so with every channel that makes points below it no
    // two share one.
    m_batchEdges = true;
    m_anyDirection = false;
    for (int i = 0; i < m_activeCount; ++i) {
        const Channel &c = m_channels[size_t(m_active[i])];
        if (c.pulseBit >= 0 && m_active[i] >= m_enabledCount)
            m_batchEdges = false;
        m_anyDirection = m_anyDirection || c.direction;
    }
    m_feedWaveform = param->Block()[ProtocolConfigBlock::IncludeWaveformOffset] != 0 && WaveformOutput();
}

void cPAPWM_FWData::ResetMeasurement()
{
    m_started = false;
    m_previousWord = 0;
    for (EdgeBatch &e : m_edges) {
        e.count = 0;
        e.limit = 3;
    }
    for (Channel &c : m_channels) {
        c.windowLength = 0;
        c.windowCount = 0;
        c.pendingCount = 0;
        c.series = kNoSeries;
    }
    for (Slot &s : m_slots)
        s = Slot();
    m_lastSlot = -1;
    m_points = 0;
    m_emptyPeriods = 0;
}

void cPAPWM_FWData::FlushPoints(int k)
{
    Channel &c = m_channels[size_t(k)];
    if (c.pendingCount == 0)
        return;
    if (m_param)
        m_param->TrendLinks().Append(c.series, m_pending[size_t(k)].data(), c.pendingCount);
    c.pendingCount = 0;
}

void cPAPWM_FWData::FlushPoints()
{
    for (int i = 0; i < m_activeCount; ++i)
        FlushPoints(m_active[i]);
}

void cPAPWM_FWData::ClosePacket()
{
    CloseEdges();
    FlushPoints();
}

inline double cPAPWM_FWData::ApplyDirection(const Channel &c, quint32 levels, double value) const
{
    if (!c.direction)
        return value;
    const int d = c.directionBit >= 0 ? int((levels >> c.directionBit) & 1u) : 0;
    const bool positive = c.polarity == 0 ? d == 1 : d == 0;
    return positive ? value : -value;
}

// Periods 0 .. periods-1 of the channel's waiting edges, period i from edge
// 2i to edge 2i+2, with the graph kind and the direction test hoisted out of
// the loop.
template <int kGraph, bool kDirection> void cPAPWM_FWData::ClosePeriods(int k, int periods)
{
    Channel &c = m_channels[size_t(k)];
    const quint64 *const times = m_edges[size_t(k)].times;
    const quint32 *const levels = m_edges[size_t(k)].levels;
    // The waiting points' count in a register: the points' stores could
    // otherwise stand for it to the compiler. It goes back before a flush.
    TrendPoint *const pending = m_pending[size_t(k)].data();
    int count = c.pendingCount;
    const bool closingHigh = c.closingHigh;
    quint64 made = 0;
    for (int i = 0; i < periods; ++i) {
        const quint64 t0 = times[2 * i];
        const quint64 t1 = times[2 * i + 1];
        const quint64 t2 = times[2 * i + 2];
        // Three edges at one time: a period of no length has no duty cycle
        // and no frequency (the quotients would divide by zero), nor is it a
        // pulse.
        if (Q_UNLIKELY(t2 <= t0)) {
            ++m_emptyPeriods;
            continue;
        }
        // The slot table only grows, so a channel's series stays its first.
        if (Q_UNLIKELY(c.series == kNoSeries)) {
            c.series = SeriesIndex(k);
            if (m_batchEdges)
                m_edges[size_t(k)].limit = kEdgeBatch;
        }
        const quint64 period = t2 - t0;
        double value;
        if constexpr (kGraph == cPWMParam::RateGraph) {
            c.windowLength += period;
            ++c.windowCount;
            if (c.windowLength < kRateWindowPs)
                continue;
            value = double(c.windowCount);
            c.windowLength = 0;
            c.windowCount = 0;
        } else if constexpr (kGraph == cPWMParam::FrequencyGraph) {
            value = 1e9 / double(period);
        } else {
            // Ending on a rising edge, t0 rose and t1 fell.
            value = double(closingHigh ? t1 - t0 : t2 - t1) / double(period) * 100.0;
        }
        if (kDirection)
            value = ApplyDirection(c, levels[2 * i + 2], value);
        // A pulse count stands at the edge that closes its window.
        pending[count] = {kGraph == cPWMParam::RateGraph ? t2 : t0 + period / 2, value};
        ++made;
        if (++count == kPendingPoints) {
            c.pendingCount = count;
            FlushPoints(k);
            count = 0;
        }
    }
    c.pendingCount = count;
    m_points += made;
}

void cPAPWM_FWData::CloseEdges(int k)
{
    EdgeBatch &e = m_edges[size_t(k)];
    const int n = e.count;
    if (n < 3)
        return;
    const int periods = (n - 1) / 2;
    const bool direction = m_channels[size_t(k)].direction;
    switch (m_graph) {
    case cPWMParam::RateGraph:
        direction ? ClosePeriods<cPWMParam::RateGraph, true>(k, periods)
                  : ClosePeriods<cPWMParam::RateGraph, false>(k, periods);
        break;
    case cPWMParam::FrequencyGraph:
        direction ? ClosePeriods<cPWMParam::FrequencyGraph, true>(k, periods)
                  : ClosePeriods<cPWMParam::FrequencyGraph, false>(k, periods);
        break;
    default:
        direction ? ClosePeriods<cPWMParam::DutyGraph, true>(k, periods)
                  : ClosePeriods<cPWMParam::DutyGraph, false>(k, periods);
        break;
    }
    // The last closing edge opens the next period; an edge after it stays
    // with it. Their levels are not read again: a period reads those of
    // the edge that closes it.
    const int first = 2 * periods;
    for (int i = first; i < n; ++i)
        e.times[i - first] = e.times[i];
    e.count = n - first;
}

void cPAPWM_FWData::CloseEdges()
{
    for (int i = 0; i < m_activeCount; ++i)
        CloseEdges(m_active[i]);
}

// The decoder's step for every record, inlined into the chunk's walk.
template <bool kKeepLevels> Q_ALWAYS_INLINE void cPAPWM_FWData::ProcessRecord(quint64 data)
{
    const quint32 level = RecordBits<kLevelHighBit, kLevelWidth>(data);
    if (const quint32 extra = RecordBits<kExtraHighBit, kExtraWidth>(data))
        AdvanceTicks(extra);
    if (m_feedWaveform) {
        SetSampleBytes(level);
        AppendWaveformRow();
    }
    if (!m_started) {
        // The first record gives the levels the edges are found against.
        m_previousWord = level;
        m_started = true;
        for (Channel &c : m_channels)
            c.closingHigh = c.pulseBit >= 0 && ((level >> c.pulseBit) & 1u) == 0;
        return;
    }
    // Only the pulse bits that changed make edges; a bit may serve several
    // channels.
    quint32 changed = (level ^ m_previousWord) & m_pulseMask;
    m_previousWord = level;
    if (!changed)
        return;
    const quint64 now = Time();
    while (changed) {
        const int bit = qCountTrailingZeroBits(changed);
        changed &= changed - 1;
        for (quint32 channels = m_bitChannels[bit]; channels; channels &= channels - 1) {
            const int k = qCountTrailingZeroBits(channels);
            EdgeBatch &e = m_edges[size_t(k)];
            const int n = e.count;
            e.times[n] = now;
            if (kKeepLevels)
                e.levels[n] = level;
            e.count = n + 1;
            if (Q_UNLIKELY(n + 1 == e.limit))
                CloseEdges(k);
        }
    }
}

void cPAPWM_FWData::ConsumeRecord()
{
    // A record taken alone is measured at once.
    ProcessRecord<true>(Data());
    CloseEdges();
}

void cPAPWM_FWData::ConsumeChunk()
{
    // Every channel low and no extra ticks is the record 0.
    if (m_anyDirection)
        WalkChunk([this](quint64 data) { ProcessRecord<true>(data); }, [this] { ProcessRecord<true>(0); });
    else
        WalkChunk([this](quint64 data) { ProcessRecord<false>(data); }, [this] { ProcessRecord<false>(0); });
    CloseEdges();
    FlushPoints();
}

int cPAPWM_FWData::SeriesSlot(int channel)
{
    for (const Slot &s : m_slots) {
        if (s.channel == channel)
            return s.series;
    }
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].channel != -1)
            continue;
        m_slots[i].channel = channel;
        m_slots[i].series = m_lastSlot < 0 ? 0 : m_slots[size_t(m_lastSlot)].series + 1;
        m_lastSlot = int(i);
        return m_slots[i].series;
    }
    return -1;
}

int cPAPWM_FWData::SeriesIndex(int channel)
{
    const int number = SeriesSlot(channel);
    if (number == channel)
        return number;
    // The series are made one per enabled channel: with the enabled channels
    // a prefix, the channel's own number is its series.
    if (m_enabledCount > channel)
        return channel;
    if (m_enabledCount == channel)
        return channel - 1;
    return number;
}
