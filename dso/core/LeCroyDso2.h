#pragma once

#include "dso/core/VisaByteDso.h"

#include <QByteArray>
#include <QString>

// The driver of the LeCroy oscilloscopes (WaveRunner, WaveSurfer, WavePro,
// SDA/DDA, HDO, MSO), over USB or the VICP network protocol. Each channel's
// scaling comes from its waveform descriptor.
class LeCroyDso2 : public VisaByteDso
{
public:
    LeCroyDso2();
    ~LeCroyDso2() override;

    bool Open(const QString &address, int connectionType) override;
    bool IsConnected() override;
    bool IsDataReady() override;
    int RunState() override;
    bool SetCoupling(int channel, int ac) override;
    bool SetBandwidthLimit(int channel, int limited) override;
    bool SetTriggerPosition(double *position) override;
    // The position set last, or the one the last read gave (percent).
    double TriggerPosition() override { return m_triggerPercent; }
    bool Arm(DsoArmOptions *options) override;
    bool ReadWaveforms() override;
    bool RunStop() override;
    bool SetSampleMode(int mode) override { return mode == 1; }
    int BytesPerSample() override { return 1; }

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

    double m_triggerDelayConstant = 0.0;
    double m_triggerPercent = -0.0;
    double m_horizontalOffset[MaxChannels] = {};
    double m_horizontalInterval[MaxChannels] = {};
    double m_voltsPerDiv[MaxChannels] = {};
    QByteArray m_descriptor;
};
