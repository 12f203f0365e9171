#pragma once

#include "dso/core/StackDso.h"
#include "dso/core/VisaDsoBase.h"

#include <QByteArray>

#include <memory>

// The one implementation of the Hameg and the Rohde & Schwarz drivers
// (HAMEGDso, RSDso): the same state and most of the same operations over
// the VISA driver base; the dialect (model table and identification, how the
// instrument is reached, the status, coupling, trigger and waveform
// commands) follows the driver's kind. Every command ends with "\n".
//
// Samples: unsigned bytes with 128 as zero, one stride per capture: channel
// c's samples lie at c x RecordLength(true) for every channel; a channel
// holds ChannelLength(c) valid samples (the rest of its stride is 128), and
// ChannelSamples is none for a channel the last ReadWaveforms did not read.
//
// The trigger position is kept in seconds (what the instrument reports and
// TimeToSample uses); TriggerPosition answers it in percent of the record
// from its centre, 100 x offset / (record length x period).
class HamegRsDso : public StackDso, protected VisaDsoBase
{
public:
    enum class Kind
    {
        Hameg,
        RohdeSchwarz
    };

    ~HamegRsDso() override;

    bool Open(const QString &address, int connectionType) override;
    bool Connect(quint32 packedAddress, int connectionType) override;
    bool OpenDefault() override;
    bool IsConnected() override;
    bool IsDataReady() override;
    int RunState() override;
    qint64 SetSampleRate(qint64 samplesPerSecond) override;
    qint64 SampleRate() override;
    double SamplePeriod() override;
    int SetVoltsPerDiv(int channel, int microVolts) override;
    int VoltsPerDiv(int channel) override;
    bool SetCoupling(int channel, int ac) override;
    int Coupling(int channel) override;
    bool SetBandwidthLimit(int channel, int limited) override;
    int BandwidthLimit(int channel) override;
    // In seconds from the record centre, as the instrument takes it.
    bool SetTriggerPosition(double *position) override;
    double TriggerPosition() override;
    bool Arm(DsoArmOptions *options) override;
    bool ReadWaveforms() override;
    quint8 SetReadState(quint8 state) override;
    quint8 ReadState() override;
    void *AllocSamples(int channelCount, int samplesPerChannel) override;
    void *ChannelSamples(int channel) override;
    int ChannelCount() override;
    int RecordLength(bool current) override;
    bool SetRecordLength(int length) override;
    qint64 TimeToSample(double secondsFromTrigger) override;
    bool RunStop() override;
    bool ClearState() override;
    bool ModelName(QString &name) override;
    bool ModelNumber(int &number) override;
    bool ModelRecord(void *record) override;
    bool SelfCheck() override;
    double LevelOffset(int channel) override;
    double LevelScale(int channel) override;
    double VoltOffset(int channel) override;
    bool SetLevelOffset(int channel, double value) override;
    bool SetLevelScale(int channel, double value) override;
    bool SetVoltOffset(int channel, double value) override;
    int SampleMode() override;
    bool SetSampleMode(int mode) override;
    int BytesPerSample() override;
    int ChannelEnabled(int channel) override;
    bool SetChannelMask(int mask) override;
    int LastError() override;
    double ChannelOffset(int channel) override;
    bool SetChannelOffset(int channel, double value) override;
    int PushSettings() override;
    void SetPushSettings(int value) override;
    void ComputeChannelExtremes() override;

    // Valid samples of a channel after the last ReadWaveforms (0: not read).
    qint64 ChannelLength(int channel) const;
    // The VISA status of the last exchange.
    ViStatus LastVisaStatus() const { return LastStatus(); }
    int ModelRow() const { return ModelIndex(); }

    using StackDso::Pause;
    using StackDso::StopRequested;

protected:
    explicit HamegRsDso(Kind kind);

private:
    bool IsHameg() const { return m_kind == Kind::Hameg; }
    const DsoModelRecord *Table() const;
    int MatchIdentity(const QByteArray &reply) const;
    OpenPlan Plan() const;
    bool Command(const QByteArray &text) { return Write(text + '\n'); }
    bool Ask(const QByteArray &text) { return Query(text + '\n', 64); }
    bool AskNumber(const QByteArray &text, double *value) { return QueryNumber(text + '\n', 64, value); }
    bool StatusCondition(int *condition);
    // The channel queries before the data of one channel: false when an
    // exchange fails or an answer is no usable number.
    bool DescribeChannel(int channel, qint64 *length, bool *displayed);
    // Makes the buffer hold stride bytes for every channel, keeping the
    // channels read so far at their place in the new stride.
    bool Restride(qint64 stride);
    bool ReadChannelData(int channel);
    void PadChannel(int channel);

    const Kind m_kind;
    int m_push = 0;
    double m_triggerPosition = 0; // seconds
    int m_coupling[DsoMaxChannels] = {};
    int m_bandwidth[DsoMaxChannels] = {};
    int m_channelMask = 0;
    double m_levelOffset[DsoMaxChannels] = {};
    double m_levelScale[DsoMaxChannels] = {};
    double m_channelOffset[DsoMaxChannels] = {};
    qint64 m_length[DsoMaxChannels] = {}; // valid samples per channel
    bool m_described[DsoMaxChannels] = {};
    qint64 m_headerLength[DsoMaxChannels] = {};
    qint64 m_headerStride = 0; // the record length the headers gave
    std::unique_ptr<quint8[]> m_buffer;
    qint64 m_bufferBytes = 0;
    double m_period = 1e-9;
    qint64 m_rate = 1000000000;
    qint64 m_recordLength = 0; // the stride of the capture
    qint64 m_allocated = 0;    // samples per channel the buffer holds
    bool m_zoom = false;
    quint8 m_readState = 0;
};
