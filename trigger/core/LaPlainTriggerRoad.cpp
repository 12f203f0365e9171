/*
 * Handles triggers that need no dialog: Apply clears the stored setting for the no-trigger type
 * and otherwise leaves it alone, and Edit merely applies.
 */
#include "trigger/core/LaPlainTriggerRoad.h"

#include "trigger/core/LaTriggerDevice.h"
#include "trigger/core/LaTriggerTypes.h"

LaTriggerRoadResult LaPlainTriggerRoad::Apply(LaTriggerDevice &device, int type, bool)
{
    if (type == LaTriggerTypes::kNoTrigger)
        ResetTrigSettingBlock(&device.TriggerRecord().LaSetting);
    return LaTriggerRoadResult();
}

LaTriggerRoadResult LaPlainTriggerRoad::Edit(LaTriggerDevice &device, int type, int, QWidget *)
{
    return Apply(device, type, false);
}
