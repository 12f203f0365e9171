#pragma once

#include "dso/core/StackDso.h"

#include <QByteArray>

// The driver of the maker's own USB oscilloscopes (brand "KELVARIS"), over
// the maker's instrument library ("VxVisa64.dll", "VxVisa.DLL" in the 32-bit
// build) instead of VISA. The library serves one scope for the whole
// process, so the driver keeps its instrument state process-wide: two VxDso
// objects must never be used at the same time (the stacking dialog and the
// link keep one at most). Every command with the read of its reply runs
// under one process-wide exchange lock.
//
// Samples are signed 16-bit in a DsoSampleBuffer, channel after channel at
// one stride per capture (the record length the scope announced); a
// channel whose waveform did not arrive whole holds the zero level and
// ChannelSamples is none for it. A query whose reply does not arrive fails the operation: the
// previous reply is never taken for it.
class VxDso : public StackDso
{
public:
    VxDso();
    ~VxDso() override;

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
    // In percent of the record from its start, within the model's range.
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
    void SelectHorizontalTable(int index) override;
    int ProbeFactor(int channel, bool tenfold) override;
    void SetProbeFactor(int channel, int factor) override;
    int PushSettings() override;
    void SetPushSettings(int value) override;
    int Measure(int channel, int item) override;
    int ChannelPosition(int channel, int value) override;
    void ComputeChannelExtremes() override;

    // The identity information of the open scope: type 1 the model text, 3
    // the hardware and 4 the firmware version, 5 the product code.
    bool IdentityInformation(int type, QByteArray *text, int *number);

    // The RUNSTOP rounds Arm makes at most while the scope stays stopped.
    static constexpr int MaxRunStopRounds = 25;
    // The fixed delay between the trigger input and the trigger point.
    static constexpr double TriggerLatency = 4.5e-8;

private:
    bool ProbeQuery(int channel);
    bool ReadChannelSettings(int channel, qint64 *xofs);
    bool ReadLevels();
    bool PushChannelSettings();

    double m_triggerOffset = 0; // seconds
    int m_coupling[DsoMaxChannels] = {};
    int m_bandwidth[DsoMaxChannels] = {};
    quint8 m_readState = 0;
    double m_levelOffset[DsoMaxChannels] = {};
    double m_levelScale[DsoMaxChannels] = {};
    double m_voltOffset[DsoMaxChannels] = {};
    int m_sampleMode = 2;
    quint32 m_channelMask = 0;
    int m_lastError = 0;
    double m_channelOffset[DsoMaxChannels] = {};
    double m_probeReading[DsoMaxChannels] = {};
};
