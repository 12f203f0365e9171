#pragma once

#include <QSpinBox>

// The channel-number spin box of the widget kit. In text mode 1 (the only
// mode any dialog uses) it accepts decimal channel numbers 0 to 31 typed with
// or without blanks; an emptied field or a number outside 0..31 is refused
// while typing, and the caller's range bounds the value afterwards.
class VxSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit VxSpinBox(QWidget *parent = nullptr);

    // Set by some channel dialogs; the decimal text mode does not use it.
    bool m_SkipFirstPod = false;
    int m_TextMode = 1;

    QValidator::State validate(QString &text, int &pos) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;

    // The decimal reading of the text mode: blanks removed, then a decimal
    // integer in 0..31; false for anything else.
    static bool ReadChannelNumber(const QString &text, int &value);
};
