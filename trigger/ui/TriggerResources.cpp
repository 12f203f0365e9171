#include "trigger/ui/TriggerResources.h"

#include "app/kit/AppResources.h"

#include <QtGlobal>

static void InitOnce()
{
    Q_INIT_RESOURCE(trigger_artwork);
    Q_INIT_RESOURCE(trigger_icons);
}

void InitTriggerResources()
{
    static const bool done = (InitOnce(), true);
    Q_UNUSED(done);
    // The dialog buttons' and the shared tool icons come with the kit.
    initAppResources();
}
