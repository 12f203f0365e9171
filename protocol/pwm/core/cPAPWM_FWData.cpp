#include "protocol/pwm/core/cPAPWM_FWData.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/pwm/core/cPWMParam.h"

using namespace PWMLayout;

cPAPWM_FWData::cPAPWM_FWData(cProtocolModule *owner, int value) : cPAFWData(owner, value), m_value(value)
{
    const FirmwareFieldSpec fields[] = {
        {&m_level, kLevelHighBit, kLevelWidth},
        {&m_extra, kExtraHighBit, kExtraWidth},
        {},
    };
    SetFieldLayout(fields);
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
    const auto *param = static_cast<const cPWMParam *>(Param());
    m_activeCount = 0;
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
    }
    m_graph = param->GraphKind();
    m_enabledCount = param->EnabledCount();
    m_feedWaveform = param->Block()[ProtocolConfigBlock::IncludeWaveformOffset] != 0 && WaveformOutput();
}

void cPAPWM_FWData::ResetMeasurement()
{
    m_started = false;
    m_level = 0;
    m_extra = 0;
    for (Channel &c : m_channels) {
        c.previous = 0;
        c.current = 0;
        c.edges[0] = c.edges[1] = c.edges[2] = 0;
        c.edgeCount = 0;
        c.windowLength = 0;
        c.windowCount = 0;
    }
    for (Slot &s : m_slots)
        s = Slot();
    m_lastSlot = -1;
    m_points = 0;
    m_emptyPeriods = 0;
}

void cPAPWM_FWData::ConsumeChunk()
{
    for (int result = NextRecord(); result != kEnd; result = NextRecord()) {
        if (result == kDataRecord) {
            ProcessRecord();
        } else if (result == kEmptyRecord && !TimeWordRead()) {
            // Every channel low and no extra ticks.
            m_level = 0;
            m_extra = 0;
            ProcessRecord();
        }
    }
}

void cPAPWM_FWData::ProcessRecord()
{
    if (m_extra)
        AdvanceTicks(m_extra);
    if (m_feedWaveform) {
        SetSampleBytes(m_level);
        AppendWaveformRow();
    }
    const quint64 now = Time();
    for (int i = 0; i < m_activeCount; ++i) {
        const int k = m_active[i];
        Channel &c = m_channels[size_t(k)];
        const quint8 level = c.pulseBit >= 0 ? quint8((m_level >> c.pulseBit) & 1u) : 0;
        c.current = level;
        if (m_started && level != c.previous) {
            c.edges[c.edgeCount++] = now;
            if (c.edgeCount == 3) {
                ClosePeriod(k);
                c.edgeCount = 1;
                c.edges[0] = c.edges[2];
            }
        }
        c.previous = level;
    }
    m_started = true;
}

void cPAPWM_FWData::ClosePeriod(int k)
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
    const int series = SeriesIndex(k);
    auto *param = static_cast<cPWMParam *>(Param());
    if (m_graph == cPWMParam::RateGraph) {
        c.windowLength += t2 - t0;
        ++c.windowCount;
        if (c.windowLength < kRateWindowPs)
            return;
        const double value = ApplyDirection(k, double(c.windowCount));
        c.windowLength = 0;
        c.windowCount = 0;
        ++m_points;
        if (param)
            param->TrendLinks().Append(series, {Time(), value});
        return;
    }
    const double value = m_graph == cPWMParam::FrequencyGraph ? FrequencyKHz(k) : DutyPercent(k);
    ++m_points;
    if (param)
        param->TrendLinks().Append(series, {t0 + (t2 - t0) / 2, value});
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
    const int d = c.directionBit >= 0 ? int((m_level >> c.directionBit) & 1u) : 0;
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
