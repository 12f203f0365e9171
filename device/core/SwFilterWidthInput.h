#pragma once

#include <QString>

// The input rule of the software filter's width field, applied on every
// change: only digits and one ".", at most four decimals, below 1000
// ("999" or "999.9999" stand in for larger values).
QString SanitizeSwFilterWidth(const QString &text);
