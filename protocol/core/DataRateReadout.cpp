/*
 * Converts between a rate and the texts of the data-rate row. Factor supplies the number that
 * InputText divides by and ParseInput multiplies by, so both need the same mode and typed flag to
 * agree. FrequencyText works apart from them and picks its units by the size of the rate.
 */
#include "protocol/core/DataRateReadout.h"

#include <cmath>

namespace {

// Rate units per input unit; 1 for a list in bps, 0 for an unknown mode.
int Factor(int mode, bool typed)
{
    switch (mode) {
    case DataRateReadout::BitRate:
        return typed ? 1000 : 1;
    case DataRateReadout::KbpsList:
        return 1000;
    case DataRateReadout::HalfRate:
        return 2000;
    default:
        return 0;
    }
}

} // namespace

namespace DataRateReadout {

QString FrequencyText(int r, bool shown, int mode)
{
    if (r < 1)
        return QStringLiteral("--- KHz");
    // The frequency is half the rate in whole units, so 19200 shows as 9 KHz.
    if (!shown)
        return r >= 2000 ? QStringLiteral("%1 KHz").arg(r / 2000) : QStringLiteral("%1 Hz").arg(r / 2);
    if (r < 2000)
        return QStringLiteral("%1 Hz (%2 bps)").arg(r / 2).arg(r);
    if (r <= 100000)
        return QStringLiteral("%1 KHz (%2 bps)").arg(r / 2000).arg(r);
    // For 250000 this gives "250 KHz (125 Kbps)", where the other modes give "125 KHz (250 Kbps)".
    if (mode == HalfRate)
        return QStringLiteral("%1 KHz (%2 Kbps)").arg(r / 1000).arg(r / 2000);
    return QStringLiteral("%1 KHz (%2 Kbps)").arg(r / 2000).arg(r / 1000);
}

QString InputText(int rate, int mode, bool typed)
{
    const int factor = Factor(mode, typed);
    // Also keeps the factor 0 of an unknown mode out of the division below.
    if (factor <= 1)
        return QString::number(rate);
    QString text = QString::number(double(rate) / factor, 'f', 3);
    // 19200 at factor 1000 goes from "19.200" to "19.2". The point stops the loop, so "10.000"
    // ends as "10".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

int ParseInput(const QString &text, int mode, bool typed)
{
    const int factor = Factor(mode, typed);
    if (factor == 0)
        return 0;
    bool ok = false;
    if (factor == 1) {
        const int value = text.trimmed().toInt(&ok, 10);
        return ok ? value : 0;
    }
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    const double rate = std::round(value * factor);
    // The range is checked while the value is still a double, because converting one that does not
    // fit an int is undefined.
    return rate > 2147483647.0 || rate < -2147483648.0 ? 0 : int(rate);
}

QString UnitText(int mode, bool typed)
{
    return mode == BitRate && !typed ? QStringLiteral("bps") : QStringLiteral("Kbps");
}

} // namespace DataRateReadout
