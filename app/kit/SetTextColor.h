#pragma once

#include <QColor>

class QWidget;

// The widget's text colour in every colour group of its palette (the value
// fields of the trigger dialogs show their validity by it).
void SetTextColor(QWidget *widget, const QColor &color);
