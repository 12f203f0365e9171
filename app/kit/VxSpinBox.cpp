#include "app/kit/VxSpinBox.h"

VxSpinBox::VxSpinBox(QWidget *parent) : QSpinBox(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 9));
}

bool VxSpinBox::ReadChannelNumber(const QString &text, int &value)
{
    QString digits = text;
    digits.remove(QLatin1Char(' '));
    bool ok = false;
    const int number = digits.toInt(&ok, 10);
    if (!ok || number < 0 || number > 31)
        return false;
    value = number;
    return true;
}

QValidator::State VxSpinBox::validate(QString &text, int &pos) const
{
    int value = 0;
    return ReadChannelNumber(text, value) ? QValidator::Acceptable : QValidator::Invalid;
}

int VxSpinBox::valueFromText(const QString &text) const
{
    int value = 0;
    return ReadChannelNumber(text, value) ? value : 0;
}

QString VxSpinBox::textFromValue(int value) const
{
    return QString::number(value);
}
