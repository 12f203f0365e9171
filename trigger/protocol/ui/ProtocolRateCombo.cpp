/*
 * Turns bit rates into short texts and back, and colours the text by whether the rate is usable.
 * The text is the only store of the rate, so digits beyond the two shown decimals do not survive
 * ShowRate followed by Rate.
 */
#include "trigger/protocol/ui/ProtocolRateCombo.h"

#include "app/core/FormatHelpers.h"
#include "trigger/protocol/core/BitTimeCounts.h"

#include <QLineEdit>

ProtocolRateCombo::ProtocolRateCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::editTextChanged, this, [this] { Recheck(); });
}

QString ProtocolRateCombo::RateText(quint64 bitRate)
{
    QString text = FormatFrequencyText(double(bitRate), 2);
    text.chop(2);
    return text;
}

quint32 ProtocolRateCombo::ReadRate(const QString &text)
{
    // The range is checked in 64 bits, before the narrowing: 4294967297 would otherwise wrap to 1.
    const qint64 rate = ParseKiloValue(text);
    if (rate < 0 || rate > qint64(0xFFFFFFFFu))
        return 0;
    return quint32(rate);
}

void ProtocolRateCombo::SetRateItems(const QVector<quint32> &rates)
{
    // Clearing also empties the edit text, and the first item added becomes current, so the wanted
    // rate has to be shown after the list is filled.
    clear();
    setMaxCount(rates.size());
    for (quint32 rate : rates)
        addItem(RateText(rate));
}

void ProtocolRateCombo::ShowRate(quint64 bitRate)
{
    setEditText(RateText(bitRate));
    // Setting a text equal to the present one emits no change signal, hence the direct call.
    Recheck();
}

quint32 ProtocolRateCombo::Rate() const
{
    return ReadRate(currentText());
}

void ProtocolRateCombo::SetBitTimeField(quint64 sampleRate, int fieldBits)
{
    m_sampleRate = sampleRate;
    m_fieldBits = fieldBits;
    Recheck();
}

void ProtocolRateCombo::Recheck()
{
    const quint32 rate = Rate();
    // A rate of 0 is red at once and never reaches the bit-time calculation.
    m_red = rate == 0 || (m_sampleRate != 0 && !BitTimeCounts(m_sampleRate, rate, m_fieldBits).fits);
    if (QLineEdit *edit = lineEdit()) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, m_red ? QColor(255, 0, 0) : QColor(0, 0, 0));
        edit->setPalette(palette);
    }
}
