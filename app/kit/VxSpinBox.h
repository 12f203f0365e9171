#pragma once

#include <QSpinBox>

// The channel-number spin box of the widget kit. In text mode 1 (the only
// mode any dialog uses) it accepts decimal channel numbers typed with or
// without blanks that lie in the box's own range. A number below the minimum
// that further digits can bring into the range is left standing while the
// user types (the box keeps its old value until it reads); an emptied field,
// other text or a number no digits can bring into the range is refused.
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
    // integer; false for anything else.
    static bool ReadChannelNumber(const QString &text, int &value);
};
