#pragma once

#include "dso/core/HamegRsDso.h"

// The driver of the Hameg oscilloscopes (brand "HAMEG"): found on a serial
// port, on USB or at a network address, identified by its model name.
class HAMEGDso : public HamegRsDso
{
public:
    HAMEGDso() : HamegRsDso(Kind::Hameg) {}
};
