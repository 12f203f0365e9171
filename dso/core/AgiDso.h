#pragma once

#include "dso/core/DsoSampleBuffer.h"
#include "dso/core/StackDso.h"
#include "dso/core/VisaDsoBase.h"

#include <QByteArray>

// The driver of Agilent and Keysight oscilloscopes (brands "Agilent" and
// "Keysight"). It speaks SCPI through our VISA library ("AGVISA32.DLL"),
// identifies the model against AgiDsoModelTable() and picks its command
// variants by the model's family. The scope is triggered from the logic
// analyzer's trigger output on its external (or auxiliary) input; after a
// capture every displayed channel is read as 8-bit samples, 128 = level 0.
//
// Samples: one stride per capture, every channel at channel x stride, each
// with a length of its own (a short or trimmed block shortens only its own
// channel). RecordLength(true) is the shortest of the channels read, so
// every channel holds that many valid samples; ChannelLength gives each.
class AgiDso : public StackDso, public VisaDsoBase
{
public:
    // The command dialects of the model table's Family column.
    enum AgiFamily : int
    {
        Dso5000 = 0,
        Dso6000 = 1,
        Mso6000 = 2,
        Dso7000 = 3,
        Mso7000 = 4,
        DsoX3000 = 5,
        MsoX3000 = 6,
        DsoX2000 = 7,
        MsoX2000 = 8,
        Dso1000 = 9,
        Dso9000 = 10,
        Mso9000 = 11,
        Infiniium90000 = 12,
        DsoX4000 = 13
    };

    // The longest RunState waits after its ":AER?" (the scope's own figure,
    // memory depth x channels / rate seconds, can reach hours).
    static constexpr int MaxArmSettleMs = 2000;

    AgiDso();
    ~AgiDso() override;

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
    bool SelfCheck() override { return true; }
    double LevelOffset(int channel) override;
    double LevelScale(int channel) override;
    double VoltOffset(int) override { return 0.0; }
    bool SetLevelOffset(int channel, double value) override;
    bool SetLevelScale(int channel, double value) override;
    bool SetVoltOffset(int, double) override { return true; }
    int SampleMode() override { return 1; }
    bool SetSampleMode(int mode) override { return mode == 1; }
    int BytesPerSample() override { return 1; }
    int ChannelEnabled(int channel) override;
    bool SetChannelMask(int mask) override;
    int LastError() override { return LastErrorCode(); }
    double ChannelOffset(int) override { return 0.0; }
    bool SetChannelOffset(int channel, double value) override;
    int ProbeFactor(int, bool) override { return 1; }
    int PushSettings() override { return m_pushSettings; }
    void SetPushSettings(int value) override { m_pushSettings = quint8(value); }
    void ComputeChannelExtremes() override;
    double QueryProbeGain(int channel) override;
    bool SetProbeGain(int channel, double gain) override;
    bool QueryChannelLabel(int channel) override;

    // Valid samples of one channel after the last ReadWaveforms (0: not read).
    int ChannelLength(int channel) const;
    // The model's family, -1 before a model is identified.
    int Family() const;

    // A number as the scope takes it: 4 significant digits, shortest form.
    static QByteArray FormatSignificant(double value);
    // How many bytes at the end of data follow the fill pattern a short read
    // leaves (each byte the complement of the one after it, the last 0x00
    // or 0xFF).
    static int FillPatternTail(const quint8 *data, int length);

    // The stop request of StackDso (the link's), not the base's.
    using StackDso::Pause;
    using StackDso::StopRequested;

private:
    bool IdentifyWithChecks();
    bool CheckRate();
    bool InFamilies(std::initializer_list<int> families) const;
    bool ReadChannel(int channel, bool *endLoop);
    // The longest stride of a capture: twice the model's memory depth.
    qint64 StrideLimit() const;

    int m_coupling[DsoMaxChannels] = {};
    int m_bandwidth[DsoMaxChannels] = {};
    int m_channelMask = 0;
    double m_levelOffset[DsoMaxChannels] = {};
    double m_levelScale[DsoMaxChannels] = {};
    double m_channelOffset[DsoMaxChannels] = {};
    double m_probeGain[DsoMaxChannels] = {};

    DsoSampleBuffer m_buffer{1};
    int m_recordLength = 0;
    double m_triggerSeconds = 0.0;
    double m_period = 1e-9;
    qint64 m_rate = 1000000000;
    QByteArray m_timeBase;
    quint8 m_readState = 0;
    quint8 m_pushSettings = 0;
};
