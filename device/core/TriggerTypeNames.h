#pragma once

#include <QString>

// Names of the 30 logic-analyzer trigger types (0 "Free Run" to 29
// "MIPI SPMI"), as the toolbar's trigger menu and the quick-setting dialog
// show them. Types 0 to 6 are translated in the caller's context; the bus
// names of types 7 to 29 are shown as they stand.
constexpr int kTriggerTypeCount = 30;
constexpr int kFirstBusTriggerType = 7;

// The untranslated name; null outside 0 to 29.
const char *TriggerTypeSourceName(int type);
// The name as shown: translated in `context` for types 0 to 6; empty outside
// 0 to 29.
QString TriggerTypeText(int type, const char *context);
