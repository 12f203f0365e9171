#pragma once

#include "FakeScopeFamily.h"

// The fake's LeCroy family ("lecroy"), over USB and VICP alike. Each
// channel's waveform descriptor is one reply line whose fields are separated
// by carriage returns; the samples go out as a definite-length block of
// signed bytes. "INR?" answers bit 13 while the scope waits for its trigger
// and bit 0 once the acquisition is complete (counted as a status query).
//
// State keys a test may set: "hidden" (a mask of traces that are off),
// "voltsPerDiv", "verticalGain", "verticalOffset", "interval",
// "horizontalOffset", "trigDelay".
class FakeLeCroyScope : public FakeScopeFamily
{
public:
    QByteArray Name() const override { return QByteArrayLiteral("lecroy"); }
    QByteArray DefaultIdentity() const override;
    void Register(FakeScopeCommandTable &table) override;

    static QByteArray UnknownIdentity();
    // The descriptor the fake answers for a channel (1-based).
    static QByteArray Descriptor(const FakeScopeState &state, qint64 channel);
};
