/*
 * Parses typed text as a channel number and judges it against the box's range. validate and
 * valueFromText both read through ReadChannelNumber, so they agree on what counts as a number.
 */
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
    // Fails for empty text and for numbers too large for int; value is then left untouched.
    const int number = digits.toInt(&ok, 10);
    if (!ok)
        return false;
    value = number;
    return true;
}

namespace vxspinbox {

// Whether appending digits to the non-negative number can reach [low, high]:
// with k more digits it spans number * 10^k to number * 10^k + 10^k - 1.
bool DigitsCanReach(qint64 number, qint64 low, qint64 high)
{
    if (number < 0)
        return false;
    // For the range 100 to 200, 1 passes because two more digits span 100 to 199; 3 fails, as 30
    // to 39 is too low and 300 too high.
    for (qint64 span = 10; number * span <= high; span *= 10) {
        if (number * span + span - 1 >= low)
            return true;
    }
    return false;
}

} // namespace vxspinbox

QValidator::State VxSpinBox::validate(QString &text, int &pos) const
{
    Q_UNUSED(pos);
    int value = 0;
    if (!ReadChannelNumber(text, value))
        return QValidator::Invalid;
    if (value >= minimum() && value <= maximum())
        return QValidator::Acceptable;
    // Further digits only make a number larger, so one above the maximum is refused at once.
    if (value < minimum() && vxspinbox::DigitsCanReach(value, minimum(), maximum()))
        return QValidator::Intermediate;
    return QValidator::Invalid;
}

int VxSpinBox::valueFromText(const QString &text) const
{
    int value = 0;
    if (!ReadChannelNumber(text, value) || value < minimum() || value > maximum())
        return 0;
    return value;
}

QString VxSpinBox::textFromValue(int value) const
{
    return QString::number(value);
}
