#pragma once

#include <QComboBox>

// A combo box of the sixteen SPMI colour settings, each item drawn as a box
// filled with the setting's background colour; the closed box shows the
// chosen colour the same way (the items' texts are never shown), and opens
// the list to pick another.
class CColorPicker : public QComboBox
{
    Q_OBJECT
public:
    explicit CColorPicker(QWidget *parent = nullptr);

    // The QColor of a colour word 0x00BBGGRR.
    static QColor BgrColor(quint32 value);
    // The colour of a setting 0 to 15; invalid for any other.
    static QColor SettingColor(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
};
