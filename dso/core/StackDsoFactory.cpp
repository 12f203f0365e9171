#include "dso/core/StackDsoFactory.h"

#include "dso/core/StackDso.h"

#include <atomic>

// the maker's scopes
#include "dso/core/VxDso.h"

// Agilent and Keysight
#include "dso/core/AgiDso.h"

// Hameg
#include "dso/core/HAMEGDso.h"

// LeCroy
#include "dso/core/LeCroyDso2.h"

// Rohde & Schwarz
#include "dso/core/RSDso.h"

// Tektronix
#include "dso/core/TekDso.h"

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
        return new VxDso;

    case DsoBrandAgilent:
    case DsoBrandKeysight:
        return new AgiDso;

    case DsoBrandHameg:
        return new HAMEGDso;

    case DsoBrandLeCroy:
        return new LeCroyDso2;

    case DsoBrandRohdeSchwarz:
        return new RSDso;

    case DsoBrandTektronix:
        return new TekDso;

    default:
        break;
    }
    return nullptr;
}
