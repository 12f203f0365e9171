/*
 * Decides whether the glitch filter acts and formats its width as time.
 */
#include "device/core/GlitchFilterSetting.h"

#include <QCoreApplication>

bool isGlitchFilterEnabled(const GlitchFilterSetting &setting)
{
    if (setting.Width == 0)
        return false;
    for (quint8 byte : setting.Mask) {
        if (byte)
            return true;
    }
    return false;
}

QString glitchWidthText(int width, quint64 sampleRate)
{
    // Samples times the sample period: 3 samples at 250000000 per second give 12 ns. A rate of 0
    // gives 0 instead of a division by zero.
    const double ns = sampleRate ? double(width) * 1e9 / double(sampleRate) : 0.0;
    return QString::number(ns, 'g', 6) + QStringLiteral(" ns");
}

QString glitchFilterText(quint64 sampleRate, const GlitchFilterSetting &setting)
{
    if (!isGlitchFilterEnabled(setting) || sampleRate == 0)
        return QCoreApplication::translate("GlitchFilterDlg", "Disabled");
    return glitchWidthText(setting.Width, sampleRate);
}
