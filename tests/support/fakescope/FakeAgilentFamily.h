#pragma once

// The fake scope's Agilent and Keysight dialect: every command AgiDso sends,
// in each of its families' spellings. The model comes from the identity
// text (its second field, "AGILENT TECHNOLOGIES,DSO-X 3034A,..."): its
// channel count is the digit before the name's last letter, and a DSO1000
// model ("DSO10..") answers its probe query with the "X" of that series.
//
// State keys in FakeScopeState::values a test may set (numbers as double or
// int, texts as QByteArray):
//   "rate"        the sample rate (default 2e9)
//   "delay"       the time-base delay in seconds (default -1e-7)
//   "timebase"    the time-base text (default "1.000E-04")
//   "display"     the mask of displayed channels (default: all)
//   "yincrement"  volts per level (default 0.01), "yorigin" (default 0.25),
//   "vdiv"        volts per division of every channel (default 1.0)
//   "probe"       the probe attenuation (default 10)
// and the family records what the driver set: "source" (the channel
// number of :WAVeform:SOURce), "timebase set", "delay set", "stopped".
//
// Data: ":WAVeform:DATA?" answers a block of recordLength bytes of the
// source channel (FakeScopeState::SampleBytes); "data <n>" (QByteArray) in
// values replaces channel n's bytes.

#include "FakeScopeFamily.h"

class FakeAgilentFamily : public FakeScopeFamily
{
public:
    QByteArray Name() const override { return QByteArrayLiteral("agilent"); }
    QByteArray DefaultIdentity() const override;
    void Register(FakeScopeCommandTable &table) override;

    // The identity text of a model name, as the scope answers "*IDN?".
    static QByteArray IdentityOf(const QByteArray &model);
    // The channel count the fake gives the model named in an identity.
    static int ChannelsOf(const QByteArray &identity);
};
