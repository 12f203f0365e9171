#pragma once

#include "trigger/core/LaTriggerRoad.h"

// Types 0 and 6, the logic-analyzer kind without a dialog: type 0 always
// sends the no-trigger setting, whatever was stored for it; type 6 sends the
// stored setting (the controller turns the device's trigger input on).
class LaPlainTriggerRoad : public LaTriggerRoad
{
public:
    LaTriggerRoadResult Apply(LaTriggerDevice &device, int type, bool noThreshold) override;
    LaTriggerRoadResult Edit(LaTriggerDevice &device, int type, int oldType, QWidget *parent) override;
};
