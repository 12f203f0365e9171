/*
 * Returns a null string whatever the module and value are.
 */
#include "protocol/core/EmptyCodeName.h"

QString EmptyCodeName(cProtocolModule *, qint64)
{
    return QString();
}
