#include "trigger/storage/sd/ui/SDTriggerPictures.h"

#include <QtGlobal>

// Q_INIT_RESOURCE outside any namespace, as the resource's own function is.
static void InitSDTriggerArtwork()
{
    Q_INIT_RESOURCE(sd_trigger_artwork);
    Q_INIT_RESOURCE(sd_data_trigger_artwork);
}

void LoadSDTriggerPictures()
{
    static const bool loaded = (InitSDTriggerArtwork(), true);
    Q_UNUSED(loaded);
}
