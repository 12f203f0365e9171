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
    m_feedWaveform = param->Block()[ProtocolConfigBlock::IncludeWaveformOffset] != 0 && WaveformOutput();
}

void cPAPWM_FWData::ResetMeasurement()
{
    m_started = false;
    m_previousWord = 0;
    for (Channel &c : m_channels) {
        c.previous = 0;
        c.current = 0;
        c.edges[0] = c.edges[1] = c.edges[2] = 0;
        c.edgeCount = 0;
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
    FlushPoints();
}

inline void cPAPWM_FWData::AddPoint(int k, const TrendPoint &point)
{
    ++m_points;
    Channel &c = m_channels[size_t(k)];
    m_pending[size_t(k)][size_t(c.pendingCount++)] = point;
    if (c.pendingCount == kPendingPoints)
        FlushPoints(k);
}

inline void cPAPWM_FWData::ClosePeriod(int k)
{
    Channel &c = m_channels[size_t(k)];
    const quint64 t0 = c.edges[0];
    const quint64 t2 = c.edges[2];
    // Three edges at one time: a period of no length has no duty cycle and
    // no frequency (the quotients would divide by zero), nor is it a pulse.
    if (t2 <= t0) {
        ++m_emptyPeriods;
        return;
    }
    // The slot table only grows, so a channel's series stays its first.
    if (c.series == kNoSeries)
        c.series = SeriesIndex(k);
    if (m_graph == cPWMParam::RateGraph) {
        c.windowLength += t2 - t0;
        ++c.windowCount;
        if (c.windowLength < kRateWindowPs)
            return;
        const double value = ApplyDirection(k, double(c.windowCount));
        c.windowLength = 0;
        c.windowCount = 0;
        AddPoint(k, {Time(), value});
        return;
    }
    const double value = m_graph == cPWMParam::FrequencyGraph ? FrequencyKHz(k) : DutyPercent(k);
    AddPoint(k, {t0 + (t2 - t0) / 2, value});
}

// The decoder's step for every record, inlined into the chunk's walk.
Q_ALWAYS_INLINE void cPAPWM_FWData::ProcessRecord(quint64 data)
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
        const quint8 value = quint8((level >> bit) & 1u);
        for (quint32 channels = m_bitChannels[bit]; channels; channels &= channels - 1) {
            const int k = qCountTrailingZeroBits(channels);
            Channel &c = m_channels[size_t(k)];
            c.current = value;
            c.previous = value;
            c.edges[c.edgeCount++] = now;
            if (c.edgeCount == 3) {
                ClosePeriod(k);
                c.edgeCount = 1;
                c.edges[0] = c.edges[2];
            }
        }
    }
}

void cPAPWM_FWData::ConsumeRecord()
{
    ProcessRecord(Data());
}

void cPAPWM_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { ProcessRecord(data); },
              // Every channel low and no extra ticks.
              [this] { ProcessRecord(0); });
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

double cPAPWM_FWData::ApplyDirection(int channel, double value) const
{
    if (channel < 0 || channel >= kChannels)
        return value;
    const Channel &c = m_channels[size_t(channel)];
    if (!c.direction)
        return value;
    // The direction is read from the levels of the record being processed.
    const int d = c.directionBit >= 0 ? int((m_previousWord >> c.directionBit) & 1u) : 0;
    const bool positive = c.polarity == 0 ? d == 1 : d == 0;
    return positive ? value : -value;
}

double cPAPWM_FWData::DutyPercent(int channel) const
{
    const Channel &c = m_channels[size_t(channel)];
    const quint64 period = c.edges[2] - c.edges[0];
    if (period == 0)
        return 0;
    // Ending on a rising edge, t0 rose and t1 fell.
    const quint64 high = c.current ? c.edges[1] - c.edges[0] : c.edges[2] - c.edges[1];
    return ApplyDirection(channel, double(high) / double(period) * 100.0);
}

double cPAPWM_FWData::FrequencyKHz(int channel) const
{
    const Channel &c = m_channels[size_t(channel)];
    const quint64 period = c.edges[2] - c.edges[0];
    if (period == 0)
        return 0;
    return ApplyDirection(channel, 1e9 / double(period));
}
