#pragma once

#include "dso/core/HamegRsDso.h"

// The driver of the Rohde & Schwarz oscilloscopes (brand "Rohde & Schwarz"):
// reached at a network address only, identified by the order number in its
// identity answer (RsIdentityTable).
class RSDso : public HamegRsDso
{
public:
    RSDso() : HamegRsDso(Kind::RohdeSchwarz) {}
};
