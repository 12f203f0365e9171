/*
 * Formats one cursor measurement for display and builds the style sheet of a cursor's button.
 */
#include "page/core/CursorMeasText.h"

#include "app/core/FormatHelpers.h"
#include "page/core/CursorMeasBlock.h"
#include "waveform/core/LabelPalette.h"

#include <QColor>
#include <cmath>

QString CursorMeasText(int mode, qint64 deltaPs, quint64 sampleRate)
{
    switch (mode) {
    case CursorMeasBlock::Time:
        return FormatEngineeringValue(double(deltaPs), 6, false);
    case CursorMeasBlock::Frequency:
        if (deltaPs == 0)
            return QStringLiteral("---");
        // 1e12 ps make a second, so 1000000 ps gives 1e6 Hz; fabs drops the sign when B lies
        // before A.
        return FormatFrequencyText(std::fabs(1e12 / double(deltaPs)), 3);
    case CursorMeasBlock::SampleCount:
        // The cast truncates: 2500 ps at 1 GHz is 2.5 periods and shows 2.
        return QString::number(qint64(std::fabs(double(sampleRate) * (double(deltaPs) / 1e12))));
    default:
        return QString();
    }
}

QString CursorButtonStyle(int cursor)
{
    // An out-of-range cursor takes the first or last colour; the resulting palette index also
    // selects the letter colour.
    const int background = CursorColorIndex[size_t(qBound(0, cursor, int(CursorColorIndex.size()) - 1))];
    const QColor back(LabelColor(background));
    const QColor text(LabelColor(CursorTextColorIndex[size_t(background)]));
    return QStringLiteral("background-color: rgb(%1, %2, %3);  color: rgb(%4, %5, %6);")
        .arg(back.red())
        .arg(back.green())
        .arg(back.blue())
        .arg(text.red())
        .arg(text.green())
        .arg(text.blue());
}
