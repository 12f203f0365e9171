#pragma once

// A UHS-II module of the program with an in-memory record store, fed lane
// traffic in the record notation (UHSIIRecordNotation.h); rows rendered as
// "host|card|event|information|data|range|frequency|flags", the data as
// "<key hex>/<bytes>" for a packet value and "raw/<bytes>" for the one-array
// value of a framing-error row.

#include "ProtocolBusFixture.h"
#include "UHSIIRecordNotation.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/core/cProtocolFieldTable.h"
#include "protocol/uhsii/core/cUHSIIFilter.h"
#include "protocol/uhsii/core/cUHSIIStat.h"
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
        return QString::fromLatin1(b.mid(1, 4).toHex().toUpper()) + QLatin1Char('/') + QString::number(b.size() - 6);
    if (b.size() >= 1 && b[0] == 1)
        return QStringLiteral("raw/") + QString::number(b.size() - 1);
    return QStringLiteral("?");
}

inline QString UHSIIRowText(const PAReportRecord &row)
{
    using namespace UHSIILayout;
    const QVariant &range = row.values[RangeField];
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(UHSIICell(row.values[HostField]), UHSIICell(row.values[CardField]), UHSIICell(row.values[EventField]),
             UHSIICell(row.values[InformationField]), UHSIIDataCell(row.values[DataField]),
             range.isNull() ? QString() : QString(QChar(range.toInt())), UHSIICell(row.values[FrequencyField]))
        .arg(row.flags);
}

// The settings block as far as the decoder reads it, for a module whose
// row the table does not have yet.
class UHSIIDecoderParam : public cProtocolParam
{
public:
    UHSIIDecoderParam() : cProtocolParam(m_bytes, sizeof(m_bytes)) { SetDefaults(); }
    void SetDefaults() override
    {
        ResetHeader(true);
        SetSampleRate(UHSIILayout::kDefaultSampleRate);
        m_bytes[UHSIILayout::kModeFlagsOffset] = 7;
        m_bytes[UHSIILayout::kUnchangedOffset] = 1;
        ProtocolConfigBlock::Write<quint32>(m_bytes, UHSIILayout::kLogDataLengthLimitOffset,
                                            UHSIILayout::kDefaultLogDataLengthLimit);
    }
    qint32 BuildConfigBlock(quint32, QByteArray *) const override { return 0; }

private:
    quint8 m_bytes[UHSIILayout::kParamSize] = {};
};

struct UHSIIDecoderFixture : ProtocolBusFixture
{
    explicit UHSIIDecoderFixture(const UHSIISettings &settings = {}) : ProtocolBusFixture(UHSIILayout::kReportedId)
    {
        if (!selected) {
            static const ProtocolFieldInfo kColumns[] = {
                {1, 2, "Timestamp", 280, 0},  {10, 9, "Host(D0)", 110, 0},   {10, 9, "Card(D1)", 110, 0},
                {2, 1, "Event", 230, 0},      {3, 4, "Data", 250, 1},        {2, 1, "Information", 460, 0},
                {13, 3, "Range", 30, 0},      {2, 1, "Freqnency", 200, 0},   {0, 0, "", 0, 0},
            };
            auto *fields = new cProtocolFieldTable(kColumns);
            auto *decoder = new UHSII::cPAUHSII_FWData(&module, fields->Count());
            auto *filter = new cUHSIIFilter(&module);
            filter->ResetBlock();
            module.Adopt(fields, decoder, new UHSIIDecoderParam, new cUHSIIStat(&module), filter);
            decoder->SetOutput(&mutex, &store);
            direct = true;
        }
        Apply(settings);
    }
    int Decode(const QByteArray &words, int mode)
    {
        const auto *w = reinterpret_cast<const quint8 *>(words.constData());
        return direct ? FeedUHSIIRecords(&module, w, words.size(), mode)
                      : ProtocolModule_Decode(&module, w, words.size(), mode);
    }
    int Run(const QByteArray &words)
    {
        store.records.clear();
        const int n = Decode(words, cPAFWData::FirstChunk);
        Decode(QByteArray(), cPAFWData::EndOfRun);
        return n;
    }
    void RunInChunks(const QByteArray &words, int chunk)
    {
        store.records.clear();
        for (int at = 0; at < words.size(); at += chunk) {
            const int n = std::min(chunk, int(words.size()) - at);
            const int mode = at == 0                  ? cPAFWData::FirstChunk
                             : at + n >= words.size() ? cPAFWData::LastChunk
                                                      : cPAFWData::NextChunk;
            Decode(words.mid(at, n), mode);
        }
        Decode(QByteArray(), cPAFWData::EndOfRun);
    }
    StatRowList Stats()
    {
        StatRowList rows;
        module.Stat()->Snapshot(&rows);
        return rows;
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
    bool direct = false;
    QByteArray DataOf(int row) const { return store.records.at(size_t(row)).values[UHSIILayout::DataField].toByteArray(); }
};
