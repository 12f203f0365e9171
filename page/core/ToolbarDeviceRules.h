#pragma once

// Which toolbar functions a device model offers, by the model code the page
// derives from the model name (codes below 0 and from 200 up for demo
// models and newer lines; -200 when no name matched).
namespace ToolbarDeviceRules {
// Stacking an oscilloscope: never on the small models 100, 120, -100, -101,
// -120, -121; never in demo mode.
bool StackingAllowed(int modelCode, bool demo);
// Importing CSV: only the codes -200, -281, -291, -303, -304, -323, and not
// in demo mode.
bool ImportAllowed(int modelCode, bool demo);
} // namespace ToolbarDeviceRules
