#include "protocol/core/ThresholdScale.h"

#include "device/core/LaThresholdEdit.h"

#include <cstdlib>

namespace {

const QVector<ThresholdScale::Preset> &List1()
{
    static const QVector<ThresholdScale::Preset> list = {
        {QStringLiteral("Vcc 5V (Threshold 1.8V)"), 1800},
        {QStringLiteral("Vcc 3.3V (Threshold 1.5V)"), 1500},
        {QStringLiteral("Vcc 1.8V (Threshold 0.9V)"), 900},
    };
    return list;
}

// Lists 2 and 5 hold the same rows: the quick setup of the LA threshold
// dialog.
const QVector<ThresholdScale::Preset> &List2()
{
    static const QVector<ThresholdScale::Preset> list = [] {
        QVector<ThresholdScale::Preset> rows;
        for (const LaThresholdEdit::Preset &preset : LaThresholdEdit::Presets())
            rows.append({QString::fromLatin1(preset.text), preset.mv});
        return rows;
    }();
    return list;
}

const QVector<ThresholdScale::Preset> &List3()
{
    static const QVector<ThresholdScale::Preset> list = {
        {QStringLiteral("Vcc 3.3V (Threshold 1.5V)"), 1500},
        {QStringLiteral("Vcc 1.8V (Threshold 0.9V)"), 900},
    };
    return list;
}

} // namespace

ThresholdScale::ThresholdScale() : m_presets(&List1()) {}

bool ThresholdScale::SetType(int type)
{
    switch (type) {
    case 1:
    case 2:
        m_presets = &List2();
        m_maximum = 1200;
        m_offset = -6000;
        break;
    case 3:
        m_presets = &List3();
        m_maximum = 600;
        m_offset = 0;
        break;
    case 5:
        m_presets = &List2();
        m_maximum = 600;
        m_offset = 0;
        break;
    default:
        m_type = type;
        return false;
    }
    m_type = type;
    m_minimum = 0;
    m_step = 10;
    return true;
}

bool ThresholdScale::PositionFor(int millivolts, int *position) const
{
    const int p = (millivolts - m_offset) / m_step;
    if (p < m_minimum || p > m_maximum)
        return false;
    if (position)
        *position = p;
    return true;
}

QString ThresholdScale::Text(int position) const
{
    const int d = ThresholdAt(position);
    const int decimals = m_type <= 0 ? 3 : 2;
    const int unit = decimals == 3 ? 1 : 10;
    int whole = std::abs(d) / 1000;
    const int rest = std::abs(d) % 1000;
    // Half away from zero, in steps of the last decimal.
    int fraction = (rest + unit / 2) / unit;
    const int full = decimals == 3 ? 1000 : 100;
    if (fraction >= full) {
        fraction -= full;
        ++whole;
    }
    return QStringLiteral("%1%2.%3V")
        .arg(d < 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg(fraction, decimals, 10, QLatin1Char('0'));
}
