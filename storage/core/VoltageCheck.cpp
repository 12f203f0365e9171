/*
 * Turns limits in 10 mV units into 12-bit codes, left-aligned in 16-bit words, and voltages into
 * labels.
 */
#include "storage/core/VoltageCheck.h"

#include <QLocale>

#include <algorithm>

namespace {
constexpr quint32 kCountsPerFullScale = 40960; // 10 mV units: 4096 counts over 4.0 V
constexpr quint32 kFullScale = 4000;
constexpr quint32 kMaxCode = 4095;
constexpr quint32 kEnabledControl = 10000;

quint16 VoltageCheckCode(quint16 limit)
{
    // 330 gives 330 * 40960 / 4000 = 3379 and so 0xD330; 400 and above clamp to 0xFFF0.
    const quint32 code = std::min<quint32>(quint32(limit) * kCountsPerFullScale / kFullScale, kMaxCode);
    return quint16(code << 4);
}
} // namespace

QString VoltageLabel(int v)
{
    // 330 shows as "3.3 V", 300 as "3 V".
    return QStringLiteral("%1 V").arg(QString::number(v / 100.0, 'g', QLocale::FloatingPointShortest));
}

QString FormatVddLimitText(int v)
{
    return VoltageLabel(v);
}

bool BuildVoltageCheckCodes(quint16 &first, quint16 &second, quint32 &control, quint16 firstLimit,
                            quint16 secondLimit, bool enabled)
{
    // When disabled, control keeps the caller's value.
    if (!enabled) {
        first = 0xFFFF;
        second = 0;
        return true;
    }
    first = VoltageCheckCode(firstLimit);
    second = VoltageCheckCode(secondLimit);
    control = kEnabledControl;
    return true;
}
