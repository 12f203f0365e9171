#pragma once

#include <QString>
#include <QtGlobal>

// The value of one cursor measurement row between cursors A and B, where
// delta = position of B - position of A in ps: mode 1 the time difference
// (6 decimals), mode 0 the frequency of that period ("---" for 0), mode 2 the
// number of sample periods at sampleRate. Any other mode gives no text.
QString CursorMeasText(int mode, qint64 deltaPs, quint64 sampleRate);

// The style sheet of a cursor's letter button: its tag colour as background
// and the matching letter colour.
QString CursorButtonStyle(int cursor);
