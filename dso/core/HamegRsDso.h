#pragma once

#include "dso/core/VisaByteDso.h"

#include <QByteArray>

// The one implementation of the Hameg and the Rohde & Schwarz drivers
// (HAMEGDso, RSDso): the same state and most of the same operations over
// the VISA driver base; the dialect (model table and identification, how the
// instrument is reached, the status, coupling, trigger and waveform
// commands) follows the driver's kind. Every command ends with "\n".
//
// Samples: the byte buffer of VisaByteDso, one stride per capture: channel
// c's samples lie at c x RecordLength(true) for every channel; a channel
// holds ChannelLength(c) valid samples (the rest of its stride is 128), and
// ChannelSamples is none for a channel the last ReadWaveforms did not read.
//
// The trigger position is kept in seconds (what the instrument reports and
// TimeToSample uses); TriggerPosition answers it in percent of the record
// from its centre, 100 x offset / (record length x period).
class HamegRsDso : public VisaByteDso
{
public:
    enum class Kind
    {
        Hameg,
        RohdeSchwarz
    };

    ~HamegRsDso() override;

    bool Open(const QString &address, int connectionType) override;
    bool IsConnected() override;
    bool IsDataReady() override;
    int RunState() override;
    // 1 / period, rounded.
    qint64 SampleRate() override;
    bool SetCoupling(int channel, int ac) override;
    bool SetBandwidthLimit(int channel, int limited) override;
    // In seconds from the record centre, as the instrument takes it.
    bool SetTriggerPosition(double *position) override;
    bool Arm(DsoArmOptions *options) override;
    bool ReadWaveforms() override;
    bool RunStop() override;
    bool SetSampleMode(int mode) override;
    int BytesPerSample() override;
    void ComputeChannelExtremes() override;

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
    bool ReadChannelData(int channel);

    const Kind m_kind;
    qint64 m_headerLength[DsoMaxChannels] = {};
    qint64 m_headerStride = 0; // the record length the headers gave
    bool m_zoom = false;
};
