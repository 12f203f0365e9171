/*
 * Holds the state shared by scopes that deliver one byte per sample: the rate and period pair,
 * record length, trigger offset, per-channel scaling and the capture buffer. A derived driver
 * calls ForgetSamples and BeginCapture, fills the area from ChannelBytes, confirms it with
 * TakeChannel and finishes with ComputeChannelExtremes. The getters then answer from memory
 * without asking the scope.
 */
#include "dso/core/VisaByteDso.h"

#include "dso/core/ByteSampleExtremes.h"

#include <cmath>
#include <cstring>

// The period is derived from the rate, so the rate passed in must not be 0.
VisaByteDso::VisaByteDso(qint64 sampleRate, double levelScale)
    : VisaDsoBase(StopFlag()), m_sampleRate(sampleRate), m_samplePeriod(1.0 / static_cast<double>(sampleRate))
{
    for (double &scale : m_levelScale)
        scale = levelScale;
}

bool VisaByteDso::Connect(quint32 packedAddress, int connectionType)
{
    return Open(DottedAddress(packedAddress), connectionType);
}

bool VisaByteDso::OpenDefault()
{
    return Open(QString(), FirstFound);
}

// A rate of 0 or less is refused and the current one returned; otherwise rate and period change
// together.
qint64 VisaByteDso::SetSampleRate(qint64 samplesPerSecond)
{
    if (samplesPerSecond <= 0)
        return m_sampleRate;
    m_sampleRate = samplesPerSecond;
    m_samplePeriod = 1.0 / static_cast<double>(samplesPerSecond);
    return samplesPerSecond;
}

// The lower bound keeps the whole-number rate from becoming 0, the upper one keeps the cast within
// qint64.
bool VisaByteDso::TakeRate(double samplesPerSecond)
{
    if (!CheckScale(samplesPerSecond) || samplesPerSecond < 1.0 || samplesPerSecond > 1e15)
        return false;
    m_sampleRate = static_cast<qint64>(samplesPerSecond);
    m_samplePeriod = 1.0 / samplesPerSecond;
    return true;
}

// A period above one second fails: 2 s is 0.5 samples per second, which truncates to 0.
bool VisaByteDso::TakePeriod(double seconds)
{
    if (!CheckScale(seconds) || seconds <= 0.0 || 1.0 / seconds > 1e15)
        return false;
    m_samplePeriod = seconds;
    m_sampleRate = static_cast<qint64>(1.0 / seconds);
    return m_sampleRate > 0;
}

int VisaByteDso::Coupling(int channel)
{
    return channel >= 0 && channel < MaxChannels ? m_coupling[channel] : 0;
}

int VisaByteDso::BandwidthLimit(int channel)
{
    return channel >= 0 && channel < MaxChannels ? m_bandwidth[channel] : 0;
}

// Gives the offset from the record's middle as a percentage: 10000 samples of 1 ns with an offset
// of -4 us give -40. The negated test also catches a NaN span.
double VisaByteDso::TriggerPosition()
{
    const double span = static_cast<double>(m_recordLength) * m_samplePeriod;
    if (!(span > 0.0) || !std::isfinite(m_triggerOffset))
        return 0.0;
    return 100.0 * m_triggerOffset / span;
}

quint8 VisaByteDso::SetReadState(quint8 state)
{
    m_readState = state;
    return m_readState;
}

bool VisaByteDso::ClearState()
{
    m_readState = 0;
    return true;
}

quint32 VisaByteDso::AllModelChannels() const
{
    const int channels = ModelChannels();
    // Four channels give 0xF. Shifting a 32-bit value by 32 is undefined, hence the separate case.
    return channels >= 32 ? 0xFFFFFFFFu : ((1u << channels) - 1u);
}

qint64 VisaByteDso::StrideLimit() const
{
    // Zoom may double what the model holds; a model of unknown depth is held
    // by the memory budget alone.
    return Model() && Model()->MemoryDepth > 0 ? 2 * qint64(Model()->MemoryDepth) : 0;
}

// The record length is an int, so larger strides are refused. Failure sets it to 0, unlike
// WidenCapture, which keeps the old one.
bool VisaByteDso::BeginCapture(qint64 stride)
{
    if (stride > 0x7FFFFFFF || !m_buffer.Begin(ModelChannels(), stride, StrideLimit())) {
        m_recordLength = 0;
        return false;
    }
    m_recordLength = int(stride);
    return true;
}

bool VisaByteDso::WidenCapture(qint64 stride)
{
    if (stride > 0x7FFFFFFF || !m_buffer.Widen(stride, StrideLimit()))
        return false;
    m_recordLength = int(m_buffer.Stride());
    return true;
}

void VisaByteDso::ForgetSamples()
{
    m_buffer.Forget();
}

quint8 *VisaByteDso::ChannelBytes(int channel)
{
    return m_buffer.Area(channel);
}

void VisaByteDso::TakeChannel(int channel, qint64 samples)
{
    m_buffer.SetLength(channel, samples);
}

qint64 VisaByteDso::ChannelLength(int channel) const
{
    return ValidChannel(channel) ? m_buffer.Length(channel) : 0;
}

// The first argument is ignored; the channel count comes from the model. The result points at
// channel 0's area.
void *VisaByteDso::AllocSamples(int, int samplesPerChannel)
{
    if (samplesPerChannel <= 0 || !m_buffer.Fill(ModelChannels(), samplesPerChannel, StrideLimit())) {
        m_recordLength = 0;
        return nullptr;
    }
    m_recordLength = samplesPerChannel;
    return m_buffer.Area(0);
}

void *VisaByteDso::ChannelSamples(int channel)
{
    return ValidChannel(channel) ? m_buffer.Samples(channel) : nullptr;
}

int VisaByteDso::RecordLength(bool current)
{
    if (current)
        return m_recordLength;
    return Model() ? Model()->MemoryDepth : 0;
}

// The stride is the upper limit, so the record cannot outgrow a channel's area.
bool VisaByteDso::SetRecordLength(int length)
{
    if (length < 0 || length > m_buffer.Stride())
        return false;
    m_recordLength = length;
    return true;
}

// Time 0 with a trigger offset of 0 falls on the record's middle: 1000 samples give 500.5, cut to
// 500. The bounds keep the cast within qint64, but the index can still lie outside the record, so
// callers must check it.
qint64 VisaByteDso::TimeToSample(double secondsFromTrigger)
{
    if (!(m_samplePeriod > 0.0))
        return 0;
    const double index =
        (m_recordLength * m_samplePeriod * 0.5 + m_triggerOffset + secondsFromTrigger) / m_samplePeriod + 0.5;
    if (!std::isfinite(index))
        return 0;
    return static_cast<qint64>(qBound(-9.0e18, index, 9.0e18));
}

bool VisaByteDso::ModelName(QString &name)
{
    if (!Model())
        return false;
    name = QString::fromLatin1(Model()->Name);
    return true;
}

// Reads leading digits only: "54622A" gives 54622, a name starting with a letter gives 0. The
// limit stops after nine digits, which still fit an int.
bool VisaByteDso::ModelNumber(int &number)
{
    if (!Model())
        return false;
    number = 0;
    for (const char *c = Model()->Name; *c >= '0' && *c <= '9' && number < 100000000; ++c)
        number = number * 10 + (*c - '0');
    return true;
}

// The caller's memory must hold a whole DsoModelRecord.
bool VisaByteDso::ModelRecord(void *record)
{
    if (!record || !Model())
        return false;
    std::memcpy(record, Model(), sizeof(DsoModelRecord));
    return true;
}

double VisaByteDso::LevelOffset(int channel)
{
    return channel >= 0 && channel < MaxChannels ? m_levelOffset[channel] : 0.0;
}

double VisaByteDso::LevelScale(int channel)
{
    return channel >= 0 && channel < MaxChannels ? m_levelScale[channel] : 0.0;
}

bool VisaByteDso::SetLevelOffset(int channel, double value)
{
    if (!ValidChannel(channel))
        return false;
    m_levelOffset[channel] = value;
    return true;
}

bool VisaByteDso::SetLevelScale(int channel, double value)
{
    if (!ValidChannel(channel))
        return false;
    m_levelScale[channel] = value;
    return true;
}

// Channel -1 asks for the whole mask, where an empty mask reads as all model channels. A single
// channel gets its own bit: with mask 5, channel 2 gives 1 and channel 1 gives 0.
int VisaByteDso::ChannelEnabled(int channel)
{
    if (channel == -1)
        return static_cast<int>(m_channelMask != 0 ? m_channelMask : AllModelChannels());
    if (!ValidChannel(channel))
        return 0;
    return (m_channelMask >> channel) & 1u;
}

bool VisaByteDso::SetChannelMask(int mask)
{
    m_channelMask = static_cast<quint32>(mask);
    return true;
}

double VisaByteDso::ChannelOffset(int channel)
{
    return channel >= 0 && channel < MaxChannels ? m_channelOffset[channel] : 0.0;
}

bool VisaByteDso::SetChannelOffset(int channel, double value)
{
    if (!ValidChannel(channel))
        return false;
    m_channelOffset[channel] = value;
    return true;
}

// Clears the extremes up to MaxChannels, so entries beyond the model's channels hold 0 and not old
// values.
void VisaByteDso::ComputeChannelExtremes()
{
    const int channels = ModelChannels();
    for (int ch = 0; ch < MaxChannels; ++ch) {
        ChannelMax[ch] = 0;
        ChannelMin[ch] = 0;
        if (ch < channels)
            SampleExtremes(ChannelSamples(ch), ChannelLength(ch), DsoSampleKind::Offset8, m_levelOffset[ch],
                           m_levelScale[ch], &ChannelMax[ch], &ChannelMin[ch]);
    }
}
