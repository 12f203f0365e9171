#include "app/kit/AppResources.h"

#include <QtGlobal>

#include <mutex>

static void registerAppIcons()
{
    Q_INIT_RESOURCE(app_icons);
    Q_INIT_RESOURCE(shell_artwork);
}

void initAppResources()
{
    static std::once_flag once;
    std::call_once(once, registerAppIcons);
}
