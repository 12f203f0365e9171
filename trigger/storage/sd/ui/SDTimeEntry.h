#pragma once

#include <QtGlobal>

class QLineEdit;
class QString;

// The typed times of the SD trigger (the command gap, the two DATA0 idle
// times): a number in a unit (1 ns, 2 us, 3 ms, 4 s) that the record turns
// into sample periods at its rate.
namespace SDTimeEntry {

// "ns", "us", "ms", "s" for units 1-4 ("ps" for 0).
QString UnitText(int unit);
// The unit after `unit`, 4 going back to 1.
int NextUnit(int unit);
// True when the text reads as a number whose time lies within 0 to 10 s
// and whose period count (less `minus`) fits `maxTicks` at the rate; a
// time the record would have to cut is not.
bool Fits(const QString &text, int unit, quint64 sampleRate, int minus, quint32 maxTicks);
// The number of the text (0 when it is none) kept within 0 to 10 s in
// its unit: what the record stores.
double StoredValue(const QString &text, int unit);
// Paints the edit's background red while it does not fit.
void Mark(QLineEdit *edit, bool fits);

} // namespace SDTimeEntry
