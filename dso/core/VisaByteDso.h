#pragma once

#include "dso/core/DsoSampleBuffer.h"
#include "dso/core/StackDso.h"
#include "dso/core/VisaDsoBase.h"

#include <QString>

// What the VISA drivers keep alike (their samples are one byte each): the
// sample buffer in offset form (128 = level 0), one stride per capture with
// a valid length per channel (DsoSampleBuffer), the record length, rate and
// period, the trigger offset in seconds from the record centre, and the
// per-channel values the road reads back.
class VisaByteDso : public StackDso, public VisaDsoBase
{
public:
    bool Connect(quint32 packedAddress, int connectionType) override;
    bool OpenDefault() override;
    qint64 SetSampleRate(qint64 samplesPerSecond) override;
    qint64 SampleRate() override { return m_sampleRate; }
    double SamplePeriod() override { return m_samplePeriod; }
    int SetVoltsPerDiv(int, int) override { return 1000000; }
    int VoltsPerDiv(int) override { return 1000000; }
    int Coupling(int channel) override;
    int BandwidthLimit(int channel) override;
    // Percent of the record from its centre: 100 x offset / (n x period).
    double TriggerPosition() override;
    quint8 SetReadState(quint8 state) override;
    quint8 ReadState() override { return m_readState; }
    // Every channel of the model holds samplesPerChannel samples (the zero
    // level); the count is the model's.
    void *AllocSamples(int channelCount, int samplesPerChannel) override;
    // None for a channel that holds no samples of the last read.
    void *ChannelSamples(int channel) override;
    int ChannelCount() override { return ModelChannels(); }
    int RecordLength(bool current) override;
    // Never a length beyond the stride the buffer holds.
    bool SetRecordLength(int length) override;
    qint64 TimeToSample(double secondsFromTrigger) override;
    bool ClearState() override;
    bool ModelName(QString &name) override;
    bool ModelNumber(int &number) override;
    bool ModelRecord(void *record) override;
    bool SelfCheck() override { return true; }
    double LevelOffset(int channel) override;
    double LevelScale(int channel) override;
    double VoltOffset(int) override { return 0.0; }
    bool SetLevelOffset(int channel, double value) override;
    bool SetLevelScale(int channel, double value) override;
    bool SetVoltOffset(int, double) override { return true; }
    int SampleMode() override { return m_sampleMode; }
    int ChannelEnabled(int channel) override;
    bool SetChannelMask(int mask) override;
    int LastError() override { return LastErrorCode(); }
    double ChannelOffset(int channel) override;
    bool SetChannelOffset(int channel, double value) override;
    int PushSettings() override { return m_pushSettings; }
    void SetPushSettings(int value) override { m_pushSettings = static_cast<quint8>(value); }
    // The byte extremes of every channel that holds samples.
    void ComputeChannelExtremes() override;

    // Valid samples of a channel after the last read (0: not read).
    qint64 ChannelLength(int channel) const;
    // The trigger offset in seconds from the record centre, as the scope
    // gave it.
    double TriggerOffsetSeconds() const { return m_triggerOffset; }

protected:
    VisaByteDso(qint64 sampleRate, double levelScale);

    // Every channel of the model, as a mask.
    quint32 AllModelChannels() const;
    // A new capture of stride samples per model channel: no channel holds
    // samples, the record length is the stride. False (record length 0)
    // when the stride is above twice the model's memory depth, beyond the
    // memory budget or cannot be had.
    bool BeginCapture(qint64 stride);
    // A longer stride within the capture (a block longer than the record);
    // the channels read so far keep their place. False as BeginCapture.
    bool WidenCapture(qint64 stride);
    // No channel holds samples (before a read).
    void ForgetSamples();
    // A channel's part of the buffer (the stride), for the read that fills it.
    quint8 *ChannelBytes(int channel);
    // The channel holds samples valid samples of this read; the rest of its
    // stride is the zero level.
    void TakeChannel(int channel, qint64 samples);
    qint64 Stride() const { return m_buffer.Stride(); }
    // The rate and period of a rate or period the scope reported; false
    // (nothing changed) for one that cannot scale a time axis.
    bool TakeRate(double samplesPerSecond);
    bool TakePeriod(double seconds);
    // The longest stride of a capture: twice the model's memory depth.
    qint64 StrideLimit() const;

    DsoSampleBuffer m_buffer{1};
    int m_recordLength = 0; // what RecordLength(true) answers
    qint64 m_sampleRate;
    double m_samplePeriod;
    double m_triggerOffset = 0.0;
    quint8 m_readState = 0;
    quint8 m_pushSettings = 0;
    int m_sampleMode = 1;
    quint32 m_channelMask = 0;
    int m_coupling[MaxChannels] = {};
    int m_bandwidth[MaxChannels] = {};
    double m_levelOffset[MaxChannels] = {};
    double m_levelScale[MaxChannels];
    double m_channelOffset[MaxChannels] = {};
};
