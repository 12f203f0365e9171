#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <array>

// The rules of the threshold settings dialog without its widgets: up to four
// channel groups, each with a threshold slider (one step is 50 mV, -100 to
// 100 steps) and a second (Schmitt) slider, the Schmitt choice, the quick
// setup by supply voltage and the manual entry. The dialog shows this state
// and forwards the user's moves; nothing reaches the caller's arrays before
// WriteBack.
class LaThresholdEdit
{
public:
    static constexpr int kMaxGroups = 4;
    static constexpr int kStepMv = 50;
    static constexpr int kSliderMin = -100;
    static constexpr int kSliderMax = 100;

    // One quick setup preset: its combo text and threshold.
    struct Preset
    {
        const char *text;
        int mv;
    };
    // The presets by supply voltage, in combo order after "Quick Setup";
    // the protocol threshold widget offers the same list.
    static const std::array<Preset, 6> &Presets();

    // groups is clamped to 1..4 (the dialog has four columns); the arrays
    // hold `groups` entries as passed; second may be null. Empty names become
    // "Pod A" .. "Pod D".
    LaThresholdEdit(int groups, const QStringList &names, const qint32 *thresholds, const qint32 *second,
                    bool schmitt);

    int Groups() const { return m_groups; }
    QString Name(int group) const { return m_names.value(group); }
    bool HasSecond() const { return m_hasSecond; }

    int Slider(int group) const { return m_slider[size_t(group)]; }
    void SetSlider(int group, int value);
    int SecondSlider(int group) const { return m_secondSlider[size_t(group)]; }
    // A second slider the user moved is written back from its position.
    void SetSecondSlider(int group, int value);

    bool Schmitt() const { return m_schmitt; }
    void SetSchmitt(bool on) { m_schmitt = on; }
    // Only group 0's second slider is offered, and only while the Schmitt
    // circuit is chosen and the caller gave second thresholds.
    bool SecondShown(int group) const { return group == 0 && m_schmitt && m_hasSecond; }
    QString PicturePath() const;

    // Quick setup item k of the combo (0 is "Quick Setup" and changes
    // nothing): every threshold slider from the preset, with the Schmitt
    // circuit 20 % lower for groups 0 to 2 and 20 % higher for group 3.
    void ApplyPreset(int item);

    // The manual entry of a group: the values it shows, in volts, and the
    // values typed (volts, two decimals). The second value takes part only
    // where the second slider is shown.
    double SliderVolts(int group) const { return SliderToVolts(Slider(group)); }
    double SecondVolts(int group) const { return SliderToVolts(SecondSlider(group)); }
    void ApplyManual(int group, double first, double second);

    // OK: the thresholds (slider x 50 mV) and, when the caller gave them, the
    // second thresholds: a moved second slider's position, else the value
    // that came in, unrounded.
    void WriteBack(qint32 *thresholds, qint32 *second) const;

    // A threshold's slider position: mV / 50, truncated toward zero, inside
    // the slider range.
    static int SliderFor(int mv);
    static double SliderToVolts(int slider) { return slider * kStepMv / 1000.0; }
    // The bar text: the voltage with at most three significant digits and
    // " V" ("1.65 V", "-0.45 V", "5 V").
    static QString BarText(int slider);
    // A typed voltage in whole millivolts; the spin box's two decimals are
    // exact there, where volts x 1000 / 50 in floating point is not (1.45).
    static int VoltsToMv(double volts);

private:
    int m_groups;
    QStringList m_names;
    bool m_hasSecond;
    bool m_schmitt;
    std::array<int, kMaxGroups> m_slider{};
    std::array<int, kMaxGroups> m_secondSlider{};
    std::array<qint32, kMaxGroups> m_secondIn{};
    std::array<bool, kMaxGroups> m_secondMoved{};
};
