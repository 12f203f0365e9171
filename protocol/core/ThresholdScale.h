#pragma once

#include <QString>
#include <QVector>

// The rules of the protocol threshold widget: the preset lists and slider
// ranges of its types, the mapping of a threshold in millivolts to a bar
// position (threshold = position x step + offset) and the voltage text.
class ThresholdScale
{
public:
    struct Preset
    {
        QString text;
        int millivolts;
    };

    // The state at construction: type 0, list 1, positions 0 to 1200,
    // offset -6000 mV, step 10 mV.
    ThresholdScale();

    // Types 1 and 2 (list 2, -6 V to +6 V), 3 (list 3) and 5 (list 5, 0 to
    // 6 V). Other types keep presets and range; false then.
    bool SetType(int type);
    int Type() const { return m_type; }
    const QVector<Preset> &Presets() const { return *m_presets; }
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    int Offset() const { return m_offset; }
    int Step() const { return m_step; }

    // The bar position of a threshold, truncated toward zero; false when it
    // lies outside the range.
    bool PositionFor(int millivolts, int *position) const;
    int ThresholdAt(int position) const { return position * m_step + m_offset; }
    // "1.800V" (three decimals for type 0, two for the others).
    QString Text(int position) const;

private:
    int m_type = 0;
    const QVector<Preset> *m_presets;
    int m_minimum = 0;
    int m_maximum = 1200;
    int m_offset = -6000;
    int m_step = 10;
};
