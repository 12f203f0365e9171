#include "protocol/core/SerialBaudRule.h"

#include <QCoreApplication>

#include <algorithm>

namespace SerialBaudRule {

qint64 Clamp(qint64 rate, qint64 highest)
{
    return Clamp(rate, Limits{kLowest, highest});
}

QString Notice(qint64 requested, qint64 highest, qint64 used)
{
    return Notice(requested, Limits{kLowest, highest}, used);
}

qint64 Stored(qint64 rate, qint64 highest)
{
    return Stored(rate, Limits{kLowest, highest});
}

qint64 Confirmed(qint64 typed, qint64 stored, qint64 highest, QString *notice)
{
    return Confirmed(typed, stored, Limits{kLowest, highest}, notice);
}

namespace {
// Never past what the samples-per-bit quotient takes, never below 1.
qint64 Highest(const Limits &limits)
{
    return std::max<qint64>(1, std::min(limits.highest, kHighest));
}
qint64 Lowest(const Limits &limits)
{
    return std::clamp<qint64>(limits.lowest, 1, Highest(limits));
}
} // namespace

qint64 Clamp(qint64 rate, const Limits &limits)
{
    return std::clamp(rate, Lowest(limits), Highest(limits));
}

QString Notice(qint64 requested, const Limits &limits, qint64 used)
{
    if (used < 0)
        used = Clamp(requested, limits);
    if (used == requested)
        return QString();
    return QCoreApplication::translate("SerialBaudRule", "Baud rate %1 is outside %2 to %3; %4 is used.")
        .arg(requested)
        .arg(Lowest(limits))
        .arg(Highest(limits))
        .arg(used);
}

qint64 Stored(qint64 rate, const Limits &limits)
{
    return rate <= 0 ? Clamp(kDefault, limits) : Clamp(rate, limits);
}

qint64 Confirmed(qint64 typed, qint64 stored, const Limits &limits, QString *notice)
{
    // A text that is no rate keeps the stored one.
    const qint64 used = typed <= 0 ? Stored(stored, limits) : Clamp(typed, limits);
    if (notice)
        *notice = Notice(typed, limits, used);
    return used;
}

} // namespace SerialBaudRule
