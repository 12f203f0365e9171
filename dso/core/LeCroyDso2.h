#pragma once

#include "dso/core/StackDso.h"
#include "dso/core/VisaDsoBase.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The driver of the LeCroy oscilloscopes (WaveRunner, WaveSurfer, WavePro,
// SDA/DDA, HDO, MSO), over USB or the VICP network protocol. Each channel's
// scaling comes from its waveform descriptor; samples are one byte each,
// channel after channel, in offset form (128 = level 0).
class LeCroyDso2 : public StackDso, public VisaDsoBase
{
public:
    LeCroyDso2() = default;
    ~LeCroyDso2() override;

    bool Open(const QString &address, int connectionType) override;
    bool Connect(quint32 packedAddress, int connectionType) override;
    bool OpenDefault() override;
    bool IsConnected() override;
    bool IsDataReady() override;
    int RunState() override;
    qint64 SetSampleRate(qint64 samplesPerSecond) override;
    qint64 SampleRate() override { return m_sampleRate; }
    double SamplePeriod() override { return m_samplePeriod; }
    int SetVoltsPerDiv(int, int) override { return 1000000; }
    int VoltsPerDiv(int) override { return 1000000; }
    bool SetCoupling(int channel, int ac) override;
    int Coupling(int channel) override;
    bool SetBandwidthLimit(int channel, int limited) override;
    int BandwidthLimit(int channel) override;
    bool SetTriggerPosition(double *position) override;
    double TriggerPosition() override;
    bool Arm(DsoArmOptions *options) override;
    bool ReadWaveforms() override;
    quint8 SetReadState(quint8 state) override;
    quint8 ReadState() override { return m_readState; }
    void *AllocSamples(int channelCount, int samplesPerChannel) override;
    void *ChannelSamples(int channel) override;
    int ChannelCount() override { return ModelChannels(); }
    int RecordLength(bool current) override;
    bool SetRecordLength(int length) override;
    qint64 TimeToSample(double secondsFromTrigger) override;
    bool RunStop() override;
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
    bool SetSampleMode(int mode) override { return mode == 1; }
    int BytesPerSample() override { return 1; }
    int ChannelEnabled(int channel) override;
    bool SetChannelMask(int mask) override;
    int LastError() override { return LastErrorCode(); }
    double ChannelOffset(int channel) override;
    bool SetChannelOffset(int channel, double value) override;
    int PushSettings() override { return m_pushSettings; }
    void SetPushSettings(int value) override { m_pushSettings = static_cast<quint8>(value); }
    void ComputeChannelExtremes() override;

    // The trigger offset in seconds from the record centre, as "TRIG_DELAY?"
    // gave it (TriggerPosition answers it in percent of the record).
    double TriggerOffsetSeconds() const { return m_triggerSeconds; }
    // The volts per division read last for a channel.
    double ChannelVoltsPerDiv(int channel) const;

    // The value of a descriptor field: the number after the first ':' that
    // follows the field's first occurrence; false when the field or its
    // number is missing.
    static bool DescriptorValue(const QByteArray &descriptor, const char *field, double *value);

private:
    bool TraceQuery(int channel);
    bool InspectDescriptor(int channel);
    bool PointsPerScreen(int channel, qint64 *points);
    bool FirstReplyNumber(qint64 *value) const;
    bool TransferChannel(int channel);
    bool EnsureBuffer(qint64 bytes);

    qint64 m_sampleRate = 1000000000;
    double m_samplePeriod = 1e-9;
    double m_triggerDelayConstant = 0.0;
    // TriggerPosition's answer in percent: the value set, or the one the
    // last read gave.
    double m_triggerPercent = -0.0;
    double m_triggerSeconds = -0.0;
    quint32 m_channelMask = 0;
    std::vector<quint8> m_samples;
    int m_recordLength = 0;
    int m_coupling[MaxChannels] = {};
    int m_bandwidth[MaxChannels] = {};
    double m_horizontalOffset[MaxChannels] = {};
    double m_horizontalInterval[MaxChannels] = {};
    double m_levelOffset[MaxChannels] = {};
    double m_levelScale[MaxChannels] = {};
    double m_voltsPerDiv[MaxChannels] = {};
    quint8 m_readState = 0;
    quint8 m_pushSettings = 0;
    int m_sampleMode = 1;
    double m_channelOffset[MaxChannels] = {};
    bool m_hasSamples[MaxChannels] = {};
    QByteArray m_descriptor;
};
