#pragma once

#include <QString>
#include <QtGlobal>

// The period and point-count fields of the trend-graph settings dialog.
// Unit indices: 1 "ns", 2 "us", 3 "ms", 4 "s" (0 "ps" is never offered).
class TrendPeriodText
{
public:
    static constexpr int FirstUnit = 1;
    static constexpr int LastUnit = 4;

    // The largest unit that shows the period in whole thousands' steps:
    // period / 1000 (1 when below) stepped up while it is a multiple of 1000.
    static int UnitOf(quint64 period);
    // ns -> us -> ms -> s -> ns.
    static int NextUnit(int unit);
    static QString UnitName(int unit);
    // Picoseconds in one of the unit; 0 for an index outside 1..4.
    static quint64 UnitPicoseconds(int unit);

    // The field's text: "100" below 1000 ps, else the period in the unit
    // with 6 significant digits, shortest form.
    static QString FieldText(quint64 period, int unit);

    // A plain decimal integer (blanks around it allowed) that fits 64 bits.
    static bool ParseInteger(const QString &text, quint64 *value);
    // A period of at least 1 ps typed in the unit; false, leaving *period,
    // for anything else or a product beyond 64 bits.
    static bool ParsePeriod(const QString &text, int unit, quint64 *period);
    // A point count of at least 1; false, leaving *count, for anything else.
    static bool ParsePointCount(const QString &text, quint64 *count);
};
