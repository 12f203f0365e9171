#pragma once

#include <QComboBox>

// A combo box of the sixteen SPMI colour settings, each item drawn as a box
// filled with the setting's background colour.
class CColorPicker : public QComboBox
{
    Q_OBJECT
public:
    explicit CColorPicker(QWidget *parent = nullptr);

    // The QColor of a colour word 0x00BBGGRR.
    static QColor BgrColor(quint32 value);
};
