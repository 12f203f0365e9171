/*
 * Maps a trigger type to the road that handles it, through one table created on first use, so a
 * registration made during static initialisation also finds it ready.
 */
#include "trigger/core/LaTriggerRoad.h"

#include "trigger/core/LaPlainTriggerRoad.h"
#include "trigger/core/LaTriggerTypes.h"

#include <array>

namespace {

std::array<LaTriggerRoad *, LaTriggerTypes::kCount> &Roads()
{
    static LaPlainTriggerRoad plain;
    static std::array<LaTriggerRoad *, LaTriggerTypes::kCount> roads = [] {
        // Value-initialised, so a type without a registered road yields null.
        std::array<LaTriggerRoad *, LaTriggerTypes::kCount> table{};
        table[LaTriggerTypes::kNoTrigger] = &plain;
        table[LaTriggerTypes::kTriggerInput] = &plain;
        return table;
    }();
    return roads;
}

} // namespace

void RegisterTriggerRoad(int type, LaTriggerRoad *road)
{
    // Replaces any earlier road; the table stores the pointer without owning it.
    if (LaTriggerTypes::IsValid(type))
        Roads()[size_t(type)] = road;
}

LaTriggerRoad *TriggerRoad(int type)
{
    return LaTriggerTypes::IsValid(type) ? Roads()[size_t(type)] : nullptr;
}
