#pragma once

#include <QColor>
#include <QString>

// The fixed words and colours of the tuning log lines, one entry per event
// code 0-31 (EventTran::Code). Kinds 0-15 are written in the dialog's own
// green, the others in their table colour; kinds 27-31 have no text and an
// invalid colour, and kind 31 writes no line.
extern const QString TuningResultTexts[32];
extern const QColor TuningResultColours[32];

// The dialog's green of the line-window kinds 0-15.
QColor TuningWindowGreen();

// The colour of a log line of a kind, and whether the kind writes a line at
// all: false for 31 and for codes beyond the tables (a damaged or newer
// event never indexes them).
bool TuningLineColour(int kind, QColor *colour);
// The table text of a kind; empty beyond the tables.
QString TuningResultText(int kind);
