#pragma once

#include <QComboBox>
#include <QVector>

// The editable bit-rate box of the serial trigger families: items and a
// stored rate shown as FormatFrequencyText with two decimals less its "Hz"
// ("33.30K", "1.50M"); a typed text read by ParseKiloValue. A text whose
// rate is negative, above 2^32 − 1 or not a number reads 0; such a rate, and
// one whose bit-time counts do not fit the family's field at the sample
// rate, is painted red (OK is not refused; the family stores what Rate
// gives).
class ProtocolRateCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit ProtocolRateCombo(QWidget *parent = nullptr);

    static QString RateText(quint64 bitRate);
    // The bit rate of a text, 0 for a text out of range.
    static quint32 ReadRate(const QString &text);

    void SetRateItems(const QVector<quint32> &rates);
    void ShowRate(quint64 bitRate);
    quint32 Rate() const;
    // The sample rate and the count field the rate is checked against; a
    // sample rate of 0 checks the text alone.
    void SetBitTimeField(quint64 sampleRate, int fieldBits);
    // Whether the text is shown red.
    bool IsRed() const { return m_red; }

private:
    void Recheck();

    quint64 m_sampleRate = 0;
    int m_fieldBits = 32;
    bool m_red = false;
};
