/*
 * Registers the pictures compiled into the program, the storage set just once even across threads.
 */
#include "storage/ui/StorageResources.h"

#include "app/kit/AppResources.h"

#include <QtGlobal>

#include <mutex>

// At global scope because Q_INIT_RESOURCE does not work inside a namespace.
static void registerStoragePictures()
{
    Q_INIT_RESOURCE(storage_artwork);
}

void initStorageResources()
{
    initAppResources();
    static std::once_flag once;
    std::call_once(once, registerStoragePictures);
}
