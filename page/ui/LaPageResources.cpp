/*
 * Gets the shell's icons registered first, then registers lapage_artwork once per process, even
 * with concurrent callers.
 */
#include "page/ui/LaPageResources.h"

#include "app/kit/AppResources.h"

#include <QtGlobal>

#include <mutex>

static void registerLaPageIcons()
{
    Q_INIT_RESOURCE(lapage_artwork);
}

void initLaPageResources()
{
    initAppResources();
    static std::once_flag once;
    std::call_once(once, registerLaPageIcons);
}
