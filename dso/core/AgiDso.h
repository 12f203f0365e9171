#pragma once

#include "dso/core/VisaByteDso.h"

#include <QByteArray>

// The driver of Agilent and Keysight oscilloscopes (brands "Agilent" and
// "Keysight"). It speaks SCPI through our VISA library ("AGVISA32.DLL"),
// identifies the model against AgiDsoModelTable() and picks its command
// variants by the model's family. The scope is triggered from the logic
// analyzer's trigger output on its external (or auxiliary) input; after a
// capture every displayed channel is read as 8-bit samples, 128 = level 0.
//
// Samples: the byte buffer of VisaByteDso, one stride per capture, every
// channel at channel x stride, each with a length of its own (a short or
// trimmed block shortens only its own channel). RecordLength(true) is the
// shortest of the channels read, so every channel holds that many valid
// samples; ChannelLength gives each.
class AgiDso : public VisaByteDso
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
    bool IsConnected() override;
    bool IsDataReady() override;
    int RunState() override;
    // Stores any rate; only a positive one sets the period.
    qint64 SetSampleRate(qint64 samplesPerSecond) override;
    // Asks the scope.
    qint64 SampleRate() override;
    bool SetCoupling(int channel, int ac) override;
    bool SetBandwidthLimit(int channel, int limited) override;
    bool SetTriggerPosition(double *position) override;
    bool Arm(DsoArmOptions *options) override;
    bool ReadWaveforms() override;
    bool RunStop() override;
    bool SetSampleMode(int mode) override { return mode == 1; }
    int BytesPerSample() override { return 1; }
    // Nothing reads the value a caller sets.
    double ChannelOffset(int) override { return 0.0; }
    bool SetChannelOffset(int channel, double value) override;
    int ProbeFactor(int, bool) override { return 1; }
    // The byte extremes, then each channel's probe gain.
    void ComputeChannelExtremes() override;
    double QueryProbeGain(int channel) override;
    bool SetProbeGain(int channel, double gain) override;
    bool QueryChannelLabel(int channel) override;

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

    double m_probeGain[DsoMaxChannels] = {};
    QByteArray m_timeBase;
};
