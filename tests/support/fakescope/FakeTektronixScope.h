#pragma once

#include "FakeScopeFamily.h"

// The fake's Tektronix family ("tek"): every command of every series the
// driver speaks, over USB, serial and TCP/IP alike. It sends its samples as
// signed bytes, so that the driver's buffer holds FakeScopeState::SampleBytes
// after the driver's offset conversion.
//
// State keys (FakeScopeState::values) a test may set: "hidden" (a channel
// mask of channels not shown), "rate", "period", "position", "triggerPosition",
// "delayMode" (the text "HORIZONTAL:DELAY:MODE?" and "...:STATE?" answer),
// "delayTime", "scale", "yoff", "ymult", "probe", "probeGain", "curveBytes" (the data bytes
// CURVE? sends instead of the seeded samples). The family
// keeps "source" (the channel of DATA:SOURCE) and "stop" (DATA:STOP).
class FakeTektronixScope : public FakeScopeFamily
{
public:
    QByteArray Name() const override { return QByteArrayLiteral("tek"); }
    QByteArray DefaultIdentity() const override;
    void Register(FakeScopeCommandTable &table) override;

    // What the fake answers "*idn?" with when asked for an identity of no row.
    static QByteArray UnknownIdentity();
};
