#include "trigger/ui/TriggerResources.h"

#include <QtGlobal>

static void InitOnce()
{
    Q_INIT_RESOURCE(trigger_artwork);
}

void InitTriggerResources()
{
    static const bool done = (InitOnce(), true);
    Q_UNUSED(done);
}
