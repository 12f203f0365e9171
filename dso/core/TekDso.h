#pragma once

#include "dso/core/VisaByteDso.h"

#include <QByteArray>
#include <QString>

// The driver of the Tektronix oscilloscopes (TDS, TPS, DPO, MSO, MDO, DSA).
// The model's series (its row's Family) chooses the commands of the trigger,
// the time base and the transfer.
class TekDso : public VisaByteDso
{
public:
    TekDso();
    ~TekDso() override;

    bool Open(const QString &address, int connectionType) override;
    bool IsConnected() override;
    bool IsDataReady() override;
    int RunState() override;
    bool SetCoupling(int channel, int ac) override;
    bool SetBandwidthLimit(int channel, int limited) override;
    bool SetTriggerPosition(double *position) override;
    bool Arm(DsoArmOptions *options) override;
    bool ReadWaveforms() override;
    bool RunStop() override { return true; }
    bool ModelName(QString &name) override;
    bool SetSampleMode(int mode) override;
    int BytesPerSample() override;
    int ProbeFactor(int, bool) override { return 1; }
    // The byte extremes, then each channel's probe gain asked.
    void ComputeChannelExtremes() override;
    double QueryProbeGain(int channel) override;
    bool SetProbeGain(int channel, double gain) override;
    bool QueryChannelLabel(int channel) override;

    // The series of the identified model, -1 before.
    int Series() const;

    // The fixed delay between the trigger input and the scope's trigger point.
    static constexpr double TriggerLatency = 7.4e-8;

private:
    bool QueryValue(const QByteArray &text, int maxBytes, double *value);
    bool ReplyStartsWith(const char *prefix, bool anyCase) const;
    bool ChannelSelected(int channel, const char *form, bool twice, bool *selected);
    bool ReadTimeBase(int series);
    bool TransferChannel(int channel, int series, bool firstTransfer);
    void LimitRateToModel();

    double m_probeGain[MaxChannels];
};
