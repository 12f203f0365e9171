#pragma once

#include "dso/core/StackDso.h"
#include "dso/core/VisaDsoBase.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The driver of the Tektronix oscilloscopes (TDS, TPS, DPO, MSO, MDO, DSA).
// The model's series (its row's Family) chooses the commands of the trigger,
// the time base and the transfer. Samples are one byte each, channel after
// channel, in offset form (128 = level 0).
class TekDso : public StackDso, public VisaDsoBase
{
public:
    TekDso();
    ~TekDso() override;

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
    bool RunStop() override { return true; }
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
    bool SetSampleMode(int mode) override;
    int BytesPerSample() override;
    int ChannelEnabled(int channel) override;
    bool SetChannelMask(int mask) override;
    int LastError() override { return LastErrorCode(); }
    double ChannelOffset(int channel) override;
    bool SetChannelOffset(int channel, double value) override;
    int ProbeFactor(int, bool) override { return 1; }
    int PushSettings() override { return m_pushSettings; }
    void SetPushSettings(int value) override { m_pushSettings = static_cast<quint8>(value); }
    void ComputeChannelExtremes() override;
    double QueryProbeGain(int channel) override;
    bool SetProbeGain(int channel, double gain) override;
    bool QueryChannelLabel(int channel) override;

    // The trigger offset in seconds from the record centre, as the scope's
    // time base gave it (TriggerPosition answers it in percent of the record).
    double TriggerOffsetSeconds() const { return m_triggerOffset; }
    // The series of the identified model, -1 before.
    int Series() const;

    // The fixed delay between the trigger input and the scope's trigger point.
    static constexpr double TriggerLatency = 7.4e-8;

private:
    bool Command(const QByteArray &text);
    bool QueryValue(const QByteArray &text, int maxBytes, double *value);
    bool ReplyStartsWith(const char *prefix, bool anyCase) const;
    bool ChannelSelected(int channel, const char *form, bool twice, bool *selected);
    bool ReadTimeBase(int series);
    bool TransferChannel(int channel, int series, bool firstTransfer);
    bool EnsureBuffer(qint64 bytes);
    void LimitRateToModel();

    double m_triggerOffset = -TriggerLatency;
    std::vector<quint8> m_samples;
    qint64 m_sampleRate = 100000000;
    double m_samplePeriod = 1e-8;
    int m_recordLength = 0;
    quint8 m_readState = 0;
    quint8 m_pushSettings = 0;
    int m_coupling[MaxChannels] = {};
    int m_bandwidth[MaxChannels] = {};
    double m_levelOffset[MaxChannels] = {};
    double m_levelScale[MaxChannels];
    int m_sampleMode = 1;
    quint32 m_channelMask = 0;
    double m_channelOffset[MaxChannels] = {};
    double m_probeGain[MaxChannels];
    // Which channels hold samples of the last read (or of AllocSamples).
    bool m_hasSamples[MaxChannels] = {};
};
