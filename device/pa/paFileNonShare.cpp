#include "device/pa/paFileNonShare.h"

paFileNonShare::paFileNonShare(const QString &path, bool exclusive, QObject *parent)
    : paFileShareCommon(path, exclusive, parent)
{
}
