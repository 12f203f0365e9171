/*
 * Composes the button captions, mostly from a translated word, a line break and a value.
 */
#include "page/core/ToolbarCaptions.h"

#include <QCoreApplication>

namespace {
QString Tr(const char *text)
{
    return QCoreApplication::translate("LaToolBar", text);
}
} // namespace

QString ToolbarCaptions::Volts(double volts)
{
    return QString::number(volts, 'g', 6);
}

QString ToolbarCaptions::Threshold(int podCount, double volts)
{
    if (podCount == 1)
        return QStringLiteral("%1\n%2 V").arg(Tr("Threshold"), Volts(volts));
    return Tr("Threshold");
}

QString ToolbarCaptions::Memory(int mib)
{
    // Widened to 64 bits before the multiplication, so a large record length cannot overflow int;
    // 250 becomes 2000.
    return QStringLiteral("%1\n%2 Mb").arg(Tr("Memory")).arg(qint64(mib) * 8);
}

QString ToolbarCaptions::MemoryWithChannels(int mib, int channelMode)
{
    return QStringLiteral("%1\n%2 Mb - %3CH").arg(Tr("Memory")).arg(qint64(mib) * 8).arg(channelMode);
}

QString ToolbarCaptions::GlitchFilter(const QString &text, bool off)
{
    return Tr("Glitch Filter") + QLatin1Char('\n') + (off ? QString() : QStringLiteral("< ")) + text;
}

QString ToolbarCaptions::SoftwareFilter(const QString &text)
{
    QString digits;
    // Digits and dots are collected from the whole text: "10 ns" gives 10. Text without digits, or
    // with two dots as in "1.2.3", fails to convert and reads as OFF, like a width of 0.
    for (QChar c : text) {
        if (c.isDigit() || c == QLatin1Char('.'))
            digits += c;
    }
    bool ok = false;
    const double width = digits.toDouble(&ok);
    if (ok && width != 0.0)
        return QStringLiteral("%1 < %2").arg(QStringLiteral("SWFilter\n"), text);
    return QStringLiteral("%1 OFF").arg(QStringLiteral("SWFilter\n"));
}

QString ToolbarCaptions::PhaseDelay(qint64 delayPs)
{
    return QStringLiteral("%1 ps").arg(delayPs);
}
