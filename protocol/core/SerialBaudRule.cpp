#include "protocol/core/SerialBaudRule.h"

#include <QCoreApplication>

#include <algorithm>

namespace SerialBaudRule {

qint64 Clamp(qint64 rate, qint64 highest)
{
    return std::clamp(rate, kLowest, std::min(highest, kHighest));
}

QString Notice(qint64 requested, qint64 highest, qint64 used)
{
    if (used < 0)
        used = Clamp(requested, highest);
    if (used == requested)
        return QString();
    return QCoreApplication::translate("SerialBaudRule", "Baud rate %1 is outside %2 to %3; %4 is used.")
        .arg(requested)
        .arg(kLowest)
        .arg(std::min(highest, kHighest))
        .arg(used);
}

qint64 Stored(qint64 rate, qint64 highest)
{
    return rate <= 0 ? kDefault : Clamp(rate, highest);
}

qint64 Confirmed(qint64 typed, qint64 stored, qint64 highest, QString *notice)
{
    // A text that is no rate keeps the stored one.
    const qint64 used = typed <= 0 ? Stored(stored, highest) : Clamp(typed, highest);
    if (notice)
        *notice = Notice(typed, highest, used);
    return used;
}

} // namespace SerialBaudRule
