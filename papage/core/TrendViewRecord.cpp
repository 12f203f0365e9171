/*
 * Converts the fixed-size unit fields of a view record to and from text. Both directions stop one
 * byte short of the field, so a written text keeps its closing zero and reading stays inside the
 * array.
 */
#include "papage/core/TrendViewRecord.h"

#include <QByteArray>

#include <cstring>

namespace {

QString textOf(const char *field)
{
    return QString::fromLatin1(field, int(qstrnlen(field, TrendViewRecord::UnitBytes - 1)));
}

void setText(char *field, const QString &text)
{
    // Clearing first supplies that zero and removes the tail of a longer earlier text.
    std::memset(field, 0, TrendViewRecord::UnitBytes);
    const QByteArray bytes = text.left(TrendViewRecord::UnitBytes - 1).toLatin1();
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
}

} // namespace

TrendViewRecord TrendViewRecord::Empty()
{
    TrendViewRecord r;
    std::memset(&r, 0, sizeof r);
    return r;
}

QString TrendViewRecord::TimeUnit() const
{
    return textOf(timeUnit);
}

QString TrendViewRecord::ValueUnit() const
{
    return textOf(valueUnit);
}

void TrendViewRecord::SetUnits(const QString &valueUnitText, const QString &timeUnitText)
{
    setText(valueUnit, valueUnitText);
    setText(timeUnit, timeUnitText);
}
