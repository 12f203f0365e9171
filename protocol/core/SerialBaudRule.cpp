#include "protocol/core/SerialBaudRule.h"

#include <QCoreApplication>

#include <algorithm>

namespace SerialBaudRule {

qint64 Clamp(qint64 rate)
{
    return std::clamp(rate, kLowest, kHighest);
}

QString Notice(qint64 requested)
{
    const qint64 used = Clamp(requested);
    if (used == requested)
        return QString();
    return QCoreApplication::translate("SerialBaudRule", "Baud rate %1 is outside %2 to %3; %4 is used.")
        .arg(requested)
        .arg(kLowest)
        .arg(kHighest)
        .arg(used);
}

qint64 Stored(qint64 rate)
{
    return rate <= 0 ? kDefault : Clamp(rate);
}

} // namespace SerialBaudRule
