/*
 * Holds the values of a threshold editor while they are edited: millivolts come in through the
 * constructor, are kept as clamped slider steps that presets, sliders and typed volts change, and
 * leave as millivolts in WriteBack. Optional second thresholds also keep their incoming value and
 * a moved flag.
 */
#include "device/core/LaThresholdEdit.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

const std::array<LaThresholdEdit::Preset, 6> &LaThresholdEdit::Presets()
{
    static const std::array<Preset, 6> presets = {{
        {"Vcc 5V   (Threshold 1.8V)", 1800},
        {"Vcc 3.3V (Threshold 1.6V)", 1600},
        {"Vcc 3V   (Threshold 1.5V)", 1500},
        {"Vcc 1.8V (Threshold 0.9V)", 900},
        {"Vcc 1.6V (Threshold 0.8V)", 800},
        {"Vcc 1.2V (Threshold 0.6V)", 600},
    }};
    return presets;
}

LaThresholdEdit::LaThresholdEdit(int groups, const QStringList &names, const qint32 *thresholds,
                                 const qint32 *second, bool schmitt)
    : m_groups(std::clamp(groups, 1, kMaxGroups)), m_hasSecond(second != nullptr), m_schmitt(schmitt)
{
    for (int i = 0; i < m_groups; ++i) {
        // value() gives an empty string past the end of the list, so a short list also falls back
        // to "Pod A", "Pod B" and so on.
        const QString name = names.value(i);
        m_names << (name.isEmpty() ? QStringLiteral("Pod %1").arg(QChar('A' + i)) : name);
        m_slider[size_t(i)] = thresholds ? SliderFor(thresholds[i]) : 0;
        if (second) {
            m_secondIn[size_t(i)] = second[i];
            m_secondSlider[size_t(i)] = SliderFor(second[i]);
        }
    }
}

int LaThresholdEdit::SliderFor(int mv)
{
    // The division drops the remainder, so a value between two steps moves to the one nearer zero.
    return std::clamp(mv / kStepMv, kSliderMin, kSliderMax);
}

QString LaThresholdEdit::BarText(int slider)
{
    return QString::number(SliderToVolts(slider), 'g', 3) + QStringLiteral(" V");
}

int LaThresholdEdit::VoltsToMv(double volts)
{
    if (!std::isfinite(volts))
        return 0;
    // The clamp comes before the scaling so that the result, at most 1e9 in size, fits an int.
    return int(std::lround(std::clamp(volts, -1.0e6, 1.0e6) * 1000.0));
}

void LaThresholdEdit::SetSlider(int group, int value)
{
    if (group >= 0 && group < m_groups)
        m_slider[size_t(group)] = std::clamp(value, kSliderMin, kSliderMax);
}

void LaThresholdEdit::SetSecondSlider(int group, int value)
{
    if (group < 0 || group >= m_groups || !m_hasSecond)
        return;
    m_secondSlider[size_t(group)] = std::clamp(value, kSliderMin, kSliderMax);
    // Set even when the value stays the same; from here on WriteBack takes the slider instead of
    // the incoming value.
    m_secondMoved[size_t(group)] = true;
}

QString LaThresholdEdit::PicturePath() const
{
    return m_schmitt ? QStringLiteral(":/image/res/KDN/Threshold_Schmitt.png")
                     : QStringLiteral(":/image/res/Threshold.png");
}

void LaThresholdEdit::ApplyPreset(int item)
{
    // Items count from 1; 0 or a number past the list changes nothing.
    if (item < 1 || item > int(Presets().size()))
        return;
    const double c = Presets()[size_t(item - 1)].mv;
    for (int i = 0; i < m_groups; ++i) {
        double v = c;
        // In Schmitt mode the first three groups get 20 % less and the others 20 % more: preset
        // 1600 gives 1280 and 1920 mV, before the cut to a slider step.
        if (m_schmitt)
            v = i < 3 ? c - 0.2 * c : c + 0.2 * c;
        m_slider[size_t(i)] = SliderFor(int(v));
    }
}

void LaThresholdEdit::ApplyManual(int group, double first, double second)
{
    if (group < 0 || group >= m_groups)
        return;
    SetSlider(group, SliderFor(VoltsToMv(first)));
    if (SecondShown(group))
        SetSecondSlider(group, SliderFor(VoltsToMv(second)));
}

void LaThresholdEdit::WriteBack(qint32 *thresholds, qint32 *second) const
{
    for (int i = 0; i < m_groups; ++i) {
        if (thresholds)
            thresholds[i] = m_slider[size_t(i)] * kStepMv;
        // An unmoved second threshold goes back exactly as it came, even if it lies between steps
        // or outside the slider range; the first thresholds are always rewritten from their
        // sliders.
        if (second && m_hasSecond)
            second[i] = m_secondMoved[size_t(i)] ? m_secondSlider[size_t(i)] * kStepMv : m_secondIn[size_t(i)];
    }
}
