#include "dso/core/VisaByteDso.h"

#include "dso/core/ByteSampleExtremes.h"

#include <cmath>
#include <cstring>
#include <new>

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

qint64 VisaByteDso::SetSampleRate(qint64 samplesPerSecond)
{
    if (samplesPerSecond <= 0)
        return m_sampleRate;
    m_sampleRate = samplesPerSecond;
    m_samplePeriod = 1.0 / static_cast<double>(samplesPerSecond);
    return samplesPerSecond;
}

bool VisaByteDso::TakeRate(double samplesPerSecond)
{
    if (!CheckScale(samplesPerSecond) || samplesPerSecond < 1.0 || samplesPerSecond > 1e15)
        return false;
    m_sampleRate = static_cast<qint64>(samplesPerSecond);
    m_samplePeriod = 1.0 / samplesPerSecond;
    return true;
}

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
    return channels >= 32 ? 0xFFFFFFFFu : ((1u << channels) - 1u);
}

bool VisaByteDso::EnsureBuffer(qint64 bytes)
{
    if (bytes < 0)
        return false;
    if (static_cast<qint64>(m_samples.size()) >= bytes)
        return true;
    try {
        std::vector<quint8> bigger(static_cast<size_t>(bytes));
        m_samples.swap(bigger);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

void VisaByteDso::ForgetSamples()
{
    for (bool &has : m_hasSamples)
        has = false;
}

quint8 *VisaByteDso::ChannelBytes(int channel)
{
    return m_samples.data() + static_cast<size_t>(channel) * static_cast<size_t>(m_recordLength);
}

void *VisaByteDso::ChannelSamples(int channel)
{
    if (channel < 0 || channel >= MaxChannels || !m_hasSamples[channel] || m_samples.empty())
        return nullptr;
    const size_t width = m_sampleMode == 1 ? 1 : 8;
    const size_t start = static_cast<size_t>(channel) * static_cast<size_t>(m_recordLength) * width;
    if (start + static_cast<size_t>(m_recordLength) * width > m_samples.size())
        return nullptr;
    return m_samples.data() + start;
}

int VisaByteDso::RecordLength(bool current)
{
    if (current)
        return m_recordLength;
    return Model() ? Model()->MemoryDepth : 0;
}

bool VisaByteDso::SetRecordLength(int length)
{
    if (length < 0)
        return false;
    m_recordLength = length;
    return true;
}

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

bool VisaByteDso::ModelNumber(int &number)
{
    if (!Model())
        return false;
    number = 0;
    for (const char *c = Model()->Name; *c >= '0' && *c <= '9' && number < 100000000; ++c)
        number = number * 10 + (*c - '0');
    return true;
}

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

void VisaByteDso::ComputeChannelExtremes()
{
    const int channels = ModelChannels();
    for (int ch = 0; ch < MaxChannels; ++ch) {
        ChannelMax[ch] = 0;
        ChannelMin[ch] = 0;
        const auto *samples = static_cast<const quint8 *>(ch < channels ? ChannelSamples(ch) : nullptr);
        if (samples)
            OffsetByteExtremes(samples, m_recordLength, m_levelOffset[ch], m_levelScale[ch], &ChannelMax[ch],
                               &ChannelMin[ch]);
    }
}
