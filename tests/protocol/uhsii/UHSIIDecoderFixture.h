#pragma once

// A UHS-II module of the program with an in-memory record store, fed lane
// traffic in the record notation (UHSIIRecordNotation.h); rows rendered as
// "host|card|event|information|data|range|frequency|flags", the data as
// "<key hex>/<bytes>" for a packet value and "raw/<bytes>" for the one-array
// value of a framing-error row.

#include "ProtocolBusFixture.h"
#include "UHSIIRecordNotation.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/uhsii/core/cPAUHSII_FWData.h"

#include <QPair>
#include <QVector>

// Settings written into the block before a run: offset and value (the
// sample rate as 64 bits, the length limit as 32, others a byte).
using UHSIISettings = QVector<QPair<int, qint64>>;

inline QString UHSIICell(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

inline QString UHSIIDataCell(const QVariant &value)
{
    if (value.isNull())
        return QString();
    const QByteArray b = value.toByteArray();
    if (b.size() >= 6 && b[0] == 3)
        return QString::fromLatin1(b.mid(1, 4).toHex().toUpper()) + QLatin1Char('/') +
               QString::number(b.size() - 6);
    if (b.size() >= 1 && b[0] == 1)
        return QStringLiteral("raw/") + QString::number(b.size() - 1);
    return QStringLiteral("?");
}

inline QString UHSIIRowText(const PAReportRecord &row)
{
    using namespace UHSIILayout;
    const QVariant &range = row.values[RangeField];
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(UHSIICell(row.values[HostField]), UHSIICell(row.values[CardField]),
             UHSIICell(row.values[EventField]), UHSIICell(row.values[InformationField]),
             UHSIIDataCell(row.values[DataField]), range.isNull() ? QString() : QString(QChar(range.toInt())),
             UHSIICell(row.values[FrequencyField]))
        .arg(row.flags);
}

struct UHSIIDecoderFixture : ProtocolBusFixture
{
    explicit UHSIIDecoderFixture(const UHSIISettings &settings = {})
        : ProtocolBusFixture(UHSIILayout::kReportedId)
    {
        Apply(settings);
    }
    int Decode(const QByteArray &words, int mode)
    {
        return ProtocolModule_Decode(&module, reinterpret_cast<const quint8 *>(words.constData()),
                                     words.size(), mode);
    }
    void Apply(const UHSIISettings &settings)
    {
        quint8 *b = module.Param()->Block();
        for (const auto &s : settings) {
            if (s.first == UHSIILayout::kSampleRateOffset)
                ProtocolConfigBlock::Write<quint64>(b, s.first, quint64(s.second));
            else if (s.first == UHSIILayout::kLogDataLengthLimitOffset)
                ProtocolConfigBlock::Write<quint32>(b, s.first, quint32(s.second));
            else
                b[s.first] = quint8(s.second);
        }
    }
    QStringList Rows(const QString &notation)
    {
        Run(UHSIIRecordNotation::Words(notation));
        return RowTexts(store, UHSIIRowText);
    }
    UHSII::cPAUHSII_FWData *Decoder() { return static_cast<UHSII::cPAUHSII_FWData *>(module.Decoder()); }
    QByteArray DataOf(int row) const
    {
        return store.records.at(size_t(row)).values[UHSIILayout::DataField].toByteArray();
    }
};
