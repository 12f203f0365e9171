#include "device/core/SwFilterWidthInput.h"

namespace {
constexpr int kMaxDecimals = 4;
constexpr double kLimit = 1000.0;
} // namespace

QString SanitizeSwFilterWidth(const QString &input)
{
    QString text = input;
    if (text.count(QLatin1Char('.')) > 1 && text.endsWith(QLatin1Char('.')))
        text.chop(1);
    QString kept;
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            kept += c;
    }
    const int point = kept.indexOf(QLatin1Char('.'));
    if (point < 0)
        return kept.toDouble() >= kLimit ? QStringLiteral("999") : kept;
    const QString fraction = kept.mid(point + 1);
    QString result =
        fraction.size() <= kMaxDecimals ? kept : kept.left(point + 1) + fraction.left(kMaxDecimals);
    if (result.toDouble() >= kLimit)
        result = QStringLiteral("999.9999");
    return result;
}
