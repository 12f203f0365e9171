#include "lapage/core/TriggerTypeSupport.h"

namespace {
// Types that need no protocol of the device.
bool AlwaysSupported(int type)
{
    return (type >= 0 && type <= 2) || (type >= 4 && type <= 6);
}
} // namespace

int TriggerTypeProtocolId(int type)
{
    switch (type) {
    case 7:
        return 1640;
    case 8:
        return 1600;
    case 9:
        return 1670;
    case 10:
        return 1680;
    case 11:
        return 1690;
    case 12:
        return 1720;
    case 13:
        return 1610;
    case 14:
        return 1620;
    case 15:
        return 1760;
    case 16:
        return 1340;
    case 17:
        return 1320;
    case 20:
        return 1500;
    case 21:
        return 1770;
    case 22:
        return 1740;
    case 23:
    case 25:
        return 1780;
    case 24:
        return 1790;
    case 26:
        return 1750;
    case 27:
        return 1710;
    case 28:
        return 1660;
    case 29:
        return 1810;
    default:
        return AlwaysSupported(type) ? 0 : -1;
    }
}

bool IsTriggerTypeSupported(const QList<int> &protocols, int type)
{
    if (AlwaysSupported(type))
        return true;
    const int id = TriggerTypeProtocolId(type);
    // The parallel clause trigger asks for id -1, which no device lists;
    // types 18 and 19 and unknown types are never offered.
    if (id == -1 && type != 3)
        return false;
    return protocols.contains(id);
}
