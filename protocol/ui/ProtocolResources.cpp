/*
 * Registers the protocol pictures once per process, after the application resources, using
 * std::call_once for repeated calls.
 */
#include "protocol/ui/ProtocolResources.h"

#include "app/kit/AppResources.h"

#include <QtGlobal>

#include <mutex>

static void registerProtocolPictures()
{
    Q_INIT_RESOURCE(protocol_artwork);
}

void initProtocolResources()
{
    initAppResources();
    static std::once_flag once;
    std::call_once(once, registerProtocolPictures);
}
