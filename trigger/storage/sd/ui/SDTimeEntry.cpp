/*
 * Checks and converts typed times without keeping any state. Fits judges the text strictly, while
 * StoredValue turns the same text into a bounded number whatever was typed.
 */
#include "trigger/storage/sd/ui/SDTimeEntry.h"

#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"

#include <QLineEdit>
#include <QString>

#include <algorithm>
#include <cmath>

namespace SDTimeEntry {

QString UnitText(int unit)
{
    static const char *const texts[5] = {"ps", "ns", "us", "ms", "s"};
    return QLatin1String(unit >= 0 && unit < 5 ? texts[unit] : texts[1]);
}

int NextUnit(int unit)
{
    return unit >= 1 && unit < 4 ? unit + 1 : 1;
}

bool Fits(const QString &text, int unit, quint64 sampleRate, int minus, quint32 maxTicks)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || unit < 1 || unit > 4)
        return false;
    const double ns = value * std::pow(1000.0, unit - 1);
    if (ns < 0 || ns > SDTriggerLayout::kMaxTimeNs)
        return false;
    const quint64 rate = SDTriggerRecord::EffectiveRate(sampleRate);
    if (!rate)
        return true;
    // 2.5 us at 200 MHz is 2500 ns or 500 periods; with minus 1, 499 is compared. Staying in
    // double keeps a large count from wrapping before the comparison.
    const double periods = std::floor(ns * double(rate) / 1e9) - minus;
    return periods <= double(maxTicks);
}

double StoredValue(const QString &text, int unit)
{
    const double value = text.trimmed().toDouble();
    if (!std::isfinite(value) || unit < 1 || unit > 4)
        return 0.0;
    // The limit is scaled to the unit: 10 s caps a value in ms at 10000.
    return std::clamp(value, 0.0, SDTriggerLayout::kMaxTimeNs / std::pow(1000.0, unit - 1));
}

void Mark(QLineEdit *edit, bool fits)
{
    edit->setStyleSheet(fits ? QString() : QStringLiteral("QLineEdit { background: rgb(255, 0, 0); }"));
}

} // namespace SDTimeEntry
