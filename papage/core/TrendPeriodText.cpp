/*
 * Converts periods held in picoseconds to and from the number and unit of a settings field. UnitOf
 * picks the unit, FieldText prints the period in it, and ParsePeriod scales the typed number back
 * through UnitPicoseconds. Both field parsers rest on ParseInteger, which takes digits and no sign
 * or decimal point.
 */
#include "papage/core/TrendPeriodText.h"

#include "app/core/FormatHelpers.h"

#include <limits>

int TrendPeriodText::UnitOf(quint64 period)
{
    quint64 n = period / 1000;
    // Zero counts as a multiple of 1000, so without this a period below 1000 ps would climb to
    // seconds.
    if (n == 0)
        n = 1;
    int unit = FirstUnit;
    // 2000000 ps gives n = 2000, then 2 in us; 1500000 ps gives 1500 and stays in ns.
    while (unit < LastUnit && n % 1000 == 0) {
        n /= 1000;
        ++unit;
    }
    return unit;
}

int TrendPeriodText::NextUnit(int unit)
{
    return unit >= LastUnit || unit < FirstUnit ? FirstUnit : unit + 1;
}

QString TrendPeriodText::UnitName(int unit)
{
    return TimeUnitName(unit);
}

quint64 TrendPeriodText::UnitPicoseconds(int unit)
{
    if (unit < FirstUnit || unit > LastUnit)
        return 0;
    quint64 ps = 1;
    for (int i = 0; i < unit; ++i)
        ps *= 1000;
    return ps;
}

QString TrendPeriodText::FieldText(quint64 period, int unit)
{
    if (period < 1000)
        return QStringLiteral("100");
    const quint64 ps = UnitPicoseconds(unit);
    return QString::number(double(period) / double(ps ? ps : 1000), 'g', 6);
}

bool TrendPeriodText::ParseInteger(const QString &text, quint64 *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    quint64 v = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        const quint64 digit = quint64(c.unicode() - '0');
        // Tested before multiplying, since unsigned overflow would wrap silently to a small value.
        if (v > (std::numeric_limits<quint64>::max() - digit) / 10)
            return false;
        v = v * 10 + digit;
    }
    *value = v;
    return true;
}

bool TrendPeriodText::ParsePeriod(const QString &text, int unit, quint64 *period)
{
    quint64 v = 0;
    const quint64 ps = UnitPicoseconds(unit);
    // The test for ps == 0 must precede the division, which it guards against an unknown unit.
    if (!ParseInteger(text, &v) || v == 0 || ps == 0 || v > std::numeric_limits<quint64>::max() / ps)
        return false;
    *period = v * ps;
    return true;
}

bool TrendPeriodText::ParsePointCount(const QString &text, quint64 *count)
{
    quint64 v = 0;
    if (!ParseInteger(text, &v) || v == 0)
        return false;
    *count = v;
    return true;
}
