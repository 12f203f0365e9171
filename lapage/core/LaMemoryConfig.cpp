/*
 * Turns a memory percentage into bytes, texts and a recording time, and works out the steps of the
 * channel slider. The constructor settles the base and the steps once; the other methods calculate
 * from them, and the texts that depend on a percentage go through SelectedBytes, so the 2 MiB
 * minimum applies to them too. The transitional channel counts are a separate list, which must be
 * set before its steps are asked for.
 */
#include "lapage/core/LaMemoryConfig.h"

#include "app/core/FormatHelpers.h"

#include <cmath>

LaMemoryConfig::LaMemoryConfig(quint64 memoryMiB, int trigPosition, int channels, int maxChannels,
                               int minChannels, qint64 deviceMemory, quint64 sampleRate, qint64 budgetKiB)
    : m_memoryMiB(memoryMiB), m_trigPosition(trigPosition), m_channels(channels), m_maxChannels(maxChannels),
      m_minChannels(qMax(1, minChannels)), m_deviceMemory(deviceMemory), m_sampleRate(sampleRate),
      m_baseKiB(deviceMemory != 0 ? deviceMemory / 1024 : qMax<qint64>(0, budgetKiB))
{
    // A negative device memory is not 0, so it is chosen as the base above; here it comes to count
    // as no base.
    if (m_baseKiB < 0)
        m_baseKiB = 0;
    m_steps = 0;
    // Counted in 64 bits, so doubling past a large maximum cannot overflow. A minimum of 4 and a
    // maximum of 32 give the 4 steps 4, 8, 16, 32; with 12 channels set now, the initial step is 2
    // (16 channels).
    for (qint64 count = m_minChannels; count <= m_maxChannels; count *= 2) {
        if (m_initialStep < 0 && count >= m_channels)
            m_initialStep = m_steps;
        ++m_steps;
    }
    // A maximum below the minimum still leaves the minimum to choose.
    if (m_steps == 0) {
        m_steps = 1;
        if (m_minChannels >= m_channels)
            m_initialStep = 0;
    }
}

int LaMemoryConfig::InitialPercent() const
{
    if (m_baseKiB <= 0)
        return 100;
    const double bytes = double(m_memoryMiB) * 1048576.0;
    // Adding 0.5 before the cut rounds to the nearest: 2 MiB of a 3 MiB base is 66.7 and gives 67.
    const int percent = int(bytes * 100.0 / (double(m_baseKiB) * 1024.0) + 0.5);
    return qBound(0, percent, 100);
}

qint64 LaMemoryConfig::SelectedBytes(int percent) const
{
    const int p = percent == 0 ? 1 : percent;
    const double bytes = double(p) / 100.0 * double(m_baseKiB) * 1024.0;
    // 1 % of a 128 MiB base is about 1.3 MiB, so the minimum of 2 MiB is returned.
    return qMax<qint64>(qint64(bytes), MinimumBytes);
}

QList<int> LaMemoryConfig::TriggerPositions()
{
    return {10, 20, 30, 40, 50, 60, 70, 80, 90, 99};
}

int LaMemoryConfig::InitialTrigPosition() const
{
    return qMax(MinimumTrigPosition, m_trigPosition);
}

int LaMemoryConfig::ChannelsAtStep(int step) const
{
    // The step is bounded and the shift done in 64 bits, so a large step ends at the greatest int
    // instead of overflowing.
    return int(qMin<qint64>(qint64(m_minChannels) << qBound(0, step, 30), 0x7FFFFFFF));
}

void LaMemoryConfig::SetTransitionalChannels(const QList<int> &counts)
{
    m_trChannels = counts;
}

int LaMemoryConfig::InitialTransitionalStep() const
{
    for (int i = 0; i < m_trChannels.size(); ++i) {
        if (m_trChannels[i] >= m_channels)
            return i;
    }
    // An empty list gives -1, for which TransitionalChannelsAtStep answers 0.
    return m_trChannels.size() - 1;
}

int LaMemoryConfig::TransitionalChannelsAtStep(int step) const
{
    if (step < 0 || step >= m_trChannels.size())
        return 0;
    return m_trChannels[step];
}

QString LaMemoryConfig::TrimmedNumber(double value)
{
    QString text = QString::number(value, 'f', 2);
    // The fixed two decimals guarantee a point, which stops the loop before the whole part:
    // "100.00" becomes "100." and then "100".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString LaMemoryConfig::MemoryText(int percent) const
{
    if (m_baseKiB <= 0)
        return QStringLiteral("---");
    return TrimmedNumber(double(SelectedBytes(percent)) / 1024.0 * 8.0 / 1024.0) + QStringLiteral(" Mb");
}

QString LaMemoryConfig::InitialMemoryText() const
{
    return TrimmedNumber(double(m_memoryMiB) * 8.0) + QStringLiteral(" Mb");
}

QString LaMemoryConfig::MemoryPerChannelText(int percent, int channels) const
{
    if (m_baseKiB <= 0 || channels <= 0)
        return QStringLiteral("---");
    return TrimmedNumber(double(SelectedBytes(percent)) / 1024.0 * 8.0 / 1024.0 / channels) +
           QStringLiteral(" Mb");
}

QString LaMemoryConfig::RecordableTime(int percent, int channels, bool transitional) const
{
    if (transitional || m_sampleRate == 0 || m_baseKiB <= 0 || channels <= 0)
        return QStringLiteral("---");
    // In picoseconds, one bit per sample, with a MiB counted as 1000000 bytes: 2 MiB over 8
    // channels at 1 MHz give 2e12, which is 2 seconds.
    const double ps = double(SelectedBytes(percent)) / 1024.0 / 1024.0 / channels * 1000000.0 * 1e12 /
                      double(m_sampleRate) * 8.0;
    return FormatEngineeringValueFixed(ps, 3, false);
}
