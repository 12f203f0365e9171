#pragma once

// The Hameg and the Rohde & Schwarz scopes, one family each ("hameg",
// "rs"), which speak nearly the same dialect. The model follows the
// identity text (an HMO1002 answers its status as that model does; an
// identity of no table row with UnknownIdentity). The channels below
// FakeScopeState::channels are displayed (the value "displayed", a mask,
// overrides); each answers recordLength samples, twice that with the
// Hameg zoom on (value "zoom" 1). The value "header<n>" (n = channel
// number from 1) makes that channel's header report another length.
// Values in the answers: "position" (time base position, s), "period"
// (s), "yincrement", "yorigin" (V; 2^-10 and 20 x 2^-10 until set), "scale" (V/div), "chposition" (div),
// "offset" (V). Armed by ":SINGle"; the status condition counts the
// status queries until the acquisition completes.

#include "FakeScopeFamily.h"

class HamegRsFamily : public FakeScopeFamily
{
public:
    enum class Kind
    {
        Hameg,
        RohdeSchwarz
    };
    explicit HamegRsFamily(Kind kind) : m_kind(kind) {}

    QByteArray Name() const override;
    QByteArray DefaultIdentity() const override;
    void Register(FakeScopeCommandTable &table) override;

private:
    Kind m_kind;
};
