#include "device/core/SwFilterSetting.h"

bool SwFilterSetting::AnyEnabled() const
{
    for (quint8 enable : Enables) {
        if (enable)
            return true;
    }
    return false;
}

bool SwFilterSetting::IsActive() const
{
    return !(Width == 0.0) && AnyEnabled();
}

double SwFilterSetting::WidthPs(quint64 sampleRate) const
{
    if (Apply == 0)
        return 0.0;
    switch (WidthUnit) {
    case Samples:
        return sampleRate ? Width * 1e12 / double(sampleRate) : 0.0;
    case Milliseconds:
        return Width * 1e9;
    case Microseconds:
        return Width * 1e6;
    default:
        return Width * 1000.0;
    }
}

QString SwFilterSetting::UnitName(int unit)
{
    switch (unit) {
    case Samples:
        return QStringLiteral("sample");
    case Milliseconds:
        return QStringLiteral("ms");
    case Microseconds:
        return QStringLiteral("us");
    case Nanoseconds:
        return QStringLiteral("ns");
    default:
        return QString();
    }
}

QString SwFilterSetting::DisplayText() const
{
    return QStringLiteral("%1 %2").arg(QString::number(Width, 'g', 6), UnitName(WidthUnit));
}
