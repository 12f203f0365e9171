#pragma once

#include "protocol/core/cProtocolParam.h"
#include "protocol/pwm/core/PWMLayout.h"
#include "protocol/pwm/core/PWMTrendLinks.h"

#include <QString>
#include <QStringList>

// The PWM module's parameters: the 680-byte block (up to six channels, each
// a pulse input and an optional direction input, the graph kind, the sample
// rate choice and the RS-485 options), the free-running configuration block
// and the decode labels of the LA page. It also keeps the trend-graph links
// the decoder appends to.
class cPWMParam : public cProtocolParam
{
public:
    enum Graph
    {
        DutyGraph,
        FrequencyGraph,
        RateGraph,
    };

    cPWMParam();

    void SetDefaults() override;
    // The LA setting without a trigger condition, 1,180 bytes.
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // The base's load, then every protocol field outside its range takes
    // its default (the rate choice also brings its rate when the stored
    // one is unusable); the layout is kept.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    // The decode labels of the enabled channels (WriteDecodeLabels) with the
    // bus name "PWM" in `name`; the number of labels, 0 when the
    // destination cannot take the eight records.
    int WriteBusDescriptor(cProtocolModule *module, void *destination, int length, char *name, int spare) override;
    // On the page's trend graph (GUI thread): one view with the graph
    // kind's units and range and one series per enabled channel ("PWM #n",
    // the channel palette), which the decoder then appends to. The old
    // graph is detached before it is cleared, and the graph's own clears (a
    // page restore, its end) detach it too, so no point reaches a destroyed
    // series; points are dropped until the next attach. False when the
    // object is no trend graph.
    bool AttachGraph(QObject *container) override;

    // Up to eight 274-byte label records into `destination` (nothing, and
    // 0, below 2,192 bytes); returns the enabled-channel count of the block.
    // `tags` and `names` are caller-owned buffers of `bytes` bytes each, one
    // pair per label, `count` of them (either may be null): "PWM" and
    // "Decode-PWM #n" for the enabled channels, cut to the buffer.
    int WriteDecodeLabels(void *destination, int length, char *const *tags, char *const *names, int count,
                          int bytes) const;
    // The label names of the enabled channels ("Decode-PWM #n").
    QStringList LabelNames() const;

    // Fields.
    bool ChannelEnabled(int k) const;
    bool DirectionEnabled(int k) const;
    bool AnyDirection() const;
    int PulseChannel(int k) const;
    int DirectionChannel(int k) const;
    // The channels the decoder reads (0xFF: none).
    quint8 EffectivePulse(int k) const;
    quint8 EffectiveDirection(int k) const;
    int Polarity(int k) const;
    Graph GraphKind() const;
    int EnabledCount() const;
    int RateChoice() const;
    bool Rs485Tx() const;
    bool Rs485Rx() const;

    // The trend graph's value unit, time unit and value range.
    QString ValueUnit() const;
    QString TimeUnit() const;
    double RangeTop() const;

    PWMTrendLinks &TrendLinks() { return m_links; }
    const PWMTrendLinks &TrendLinks() const { return m_links; }

private:
    quint8 m_block[PWMLayout::kParamSize] = {};
    PWMTrendLinks m_links;
};
