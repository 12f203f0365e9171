#include "dso/core/StackDsoFactory.h"

#include "dso/core/StackDso.h"

#include <atomic>

// the maker's scopes

// Agilent and Keysight
#include "dso/core/AgiDso.h"

// Hameg

// LeCroy

// Rohde & Schwarz

// Tektronix

// One driver per brand. A driver family registers itself with its include and
// its case below, each on lines of its own.

namespace dsofactory {
std::atomic<StackDsoFactoryFn> g_override{nullptr};
}

StackDsoFactoryFn SetStackDsoFactory(StackDsoFactoryFn factory)
{
    return dsofactory::g_override.exchange(factory);
}

StackDso *CreateStackDso(int brand)
{
    if (StackDsoFactoryFn factory = dsofactory::g_override.load()) {
        if (StackDso *driver = factory(brand))
            return driver;
    }
    switch (brand) {
    case DsoBrandKelvaris:
        break;

    case DsoBrandAgilent:
    case DsoBrandKeysight:
        return new AgiDso;

    case DsoBrandHameg:
        break;

    case DsoBrandLeCroy:
        break;

    case DsoBrandRohdeSchwarz:
        break;

    case DsoBrandTektronix:
        break;

    default:
        break;
    }
    return nullptr;
}
