/*
 * Decides what a model offers by two fixed code lists, one that excludes and one that admits: a
 * code in neither may stack but not import, and demo mode refuses both.
 */
#include "page/core/ToolbarDeviceRules.h"

namespace {
bool IsSmallModel(int code)
{
    switch (code) {
    case 100:
    case 120:
    case -100:
    case -101:
    case -120:
    case -121:
        return true;
    default:
        return false;
    }
}

bool ImportsCsv(int code)
{
    switch (code) {
    case -200:
    case -281:
    case -291:
    case -303:
    case -304:
    case -323:
        return true;
    default:
        return false;
    }
}
} // namespace

bool ToolbarDeviceRules::StackingAllowed(int modelCode, bool demo)
{
    return !IsSmallModel(modelCode) && !demo;
}

bool ToolbarDeviceRules::ImportAllowed(int modelCode, bool demo)
{
    return ImportsCsv(modelCode) && !demo;
}
