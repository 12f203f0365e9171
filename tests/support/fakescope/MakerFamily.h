#pragma once

// The maker's own scopes ("maker"), reached through the maker's library
// stand-in. The model follows the identity text ("Zelto " and the model
// code up to the first comma; UnknownIdentity answers a code of no table
// entry); "*NUMCHS?" answers FakeScopeState::channels. The scope is stopped
// (status 4) until "RUNSTOP" starts it (status 1, armed; NeverArmed keeps it
// stopped); once armed, every "*STB?" counts as a status query, and when the
// acquisition is complete (after FakeScopeState::completeAfter queries, and
// no sooner than the third, so that Arm's own query and the stacking road's
// RunState still see it armed) the status is 2 (triggered) with bit 7 (data
// ready). "WAVEFORM?" answers recordLength signed 16-bit
// samples (little-endian) of the current source. Values: "method", "mode",
// "source" (the trigger set-up, "EDGE FALLING", "0" and "CH1" until set),
// "xincrement" (ps per sample), "ymul" (uV per level), "yofsa", "yofsb", "volts" (mV per
// division), "position" (divisions), "probe", "trigger" (percent).

#include "FakeScopeFamily.h"

class MakerFamily : public FakeScopeFamily
{
public:
    QByteArray Name() const override { return QByteArrayLiteral("maker"); }
    QByteArray DefaultIdentity() const override
    {
        return QByteArrayLiteral("Zelto KV-9H41-B,H/W Ver:1.02,F/W Ver:1.10,HID:9411");
    }
    void Register(FakeScopeCommandTable &table) override;
};
