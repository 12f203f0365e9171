/*
 * Makes the tuning event known to Qt's metatype system by name.
 */
#include "storage/core/EventTran.h"

void RegisterEventTranType()
{
    qRegisterMetaType<EventTran>("EventTran");
}
