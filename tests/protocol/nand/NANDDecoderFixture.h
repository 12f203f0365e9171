/*
 * Turns a line of record notation into decoded rows of text that a test can compare as strings.
 * Rows builds the words, Run clears the store and passes them to the decoder in four calls, and
 * RowText renders each stored record. The constructor wires module, decoder, statistics and
 * parameters together first. The decoder gets its settings through a callback into the fixture, so
 * a test may still change the settings member after construction.
 */
#pragma once

// A NAND decoder in a module holder of its own with an in-memory record
// store and statistics, fed bus cycles in the record notation
// (NANDRecordNotation.h) in chunks through the decode modes 3, 2, 1 and 0;
// rows rendered as "time ns|CE|command|row|column|data|frequency|information|flags".

#include "NANDRecordNotation.h"
#include "PAReportRecordList.h"

#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/nand/core/NANDTexts.h"
#include "protocol/nand/core/cNANDStat.h"
#include "protocol/nand/core/cPANAND_FWData.h"

#include <QMutex>
#include <cstring>

// The part every decoder test names its commands from.
inline NandCommandRecord NandTestCommand(const char *name, std::initializer_list<int> bytes,
                                         bool flag3 = false)
{
    NandCommandRecord c;
    qstrncpy(c.name, name, sizeof(c.name));
    qstrncpy(c.shortName, name, sizeof(c.shortName));
    c.byteCount = int(bytes.size());
    int k = 0;
    for (int b : bytes)
        c.bytes[k++] = quint8(b);
    c.cmdFlag3 = flag3 ? 1 : 0;
    return c;
}

inline NandDecoderSettings NandTestSettings()
{
    NandDecoderSettings s;
    s.commands = {NandTestCommand("RESET", {0xFF}),
                  NandTestCommand("READ STATUS", {0x70}, true),
                  NandTestCommand("READ ID", {0x90}),
                  NandTestCommand("SET FEATURES", {0xEF}),
                  NandTestCommand("PAGE READ", {0x00, 0x30}),
                  NandTestCommand("PAGE PROGRAM", {0x80, 0x10}),
                  NandTestCommand("BLOCK ERASE", {0x60, 0xD0})};
    // Each option is keyed by the last byte of its command: 0x30 closes PAGE READ, 0x10 PAGE
    // PROGRAM and 0xD0 BLOCK ERASE.
    s.busyOptions = {{0xFF, QStringLiteral("tRST"), 0},
                     {0x30, QStringLiteral("tR"), 25},
                     {0x10, QStringLiteral("tPROG"), 1},
                     {0xD0, QStringLiteral("tBERS"), 2}};
    return s;
}

class NandTestParam : public cProtocolParam
{
public:
    // The base gets the address of m_block before the member's own initialiser zeroes it, so the
    // defaults are written in the constructor body, after the zeroing.
    NandTestParam() : cProtocolParam(m_block, sizeof(m_block)) { SetDefaults(); }
    void SetDefaults() override
    {
        ResetHeader(true);
        SetSampleRate(NANDRecordNotation::kNandTickRate);
    }
    qint32 BuildConfigBlock(quint32, QByteArray *) const override { return 0; }

private:
    quint8 m_block[400] = {};
};

struct NANDDecoderFixture
{
    explicit NANDDecoderFixture(const NandDecoderSettings &settings = NandTestSettings())
    {
        decoder = new cPANAND_FWData(&module, 7);
        stat = new cNANDStat(&module);
        module.Adopt(nullptr, decoder, new NandTestParam, stat, nullptr);
        decoder->SetOutput(&mutex, &store);
        this->settings = settings;
        decoder->SetSettingsSource([this] { return this->settings; });
    }
    // The words in up to four chunks: mode 3, 2, 1, then 0.
    void Run(const QByteArray &words)
    {
        store.Clear();
        // A third of the words, rounded down and counted in bytes, so no word is split between
        // calls. Ten words are 40 bytes: 40 / 4 / 3 is 3, times 4 is 12, and the parts are 12, 12
        // and 16 bytes. Below three words the last part carries everything.
        const int quarter = (words.size() / 4 / 3) * 4;
        const QByteArray parts[3] = {words.left(quarter), words.mid(quarter, quarter),
                                     words.mid(2 * quarter)};
        const int modes[3] = {3, 2, 1};
        for (int i = 0; i < 3; ++i)
            decoder->Decode(reinterpret_cast<const quint8 *>(parts[i].constData()), parts[i].size(),
                            modes[i]);
        decoder->Decode(nullptr, 0, 0);
    }
    static QString Number(const QVariant &v)
    {
        const QByteArray b = v.toByteArray();
        return b.isEmpty() ? QString() : QString::fromLatin1(b.mid(1).toHex().toUpper());
    }
    static QString Data(const QVariant &v)
    {
        const QByteArray b = v.toByteArray();
        if (b.isEmpty())
            return QString();
        // With a leading 3, bytes 1 to 4 go before the slash, byte 5 is left out and the rest
        // follows: 03 00 00 10 00 01 2C 00 gives 00001000/2C00.
        if (quint8(b.at(0)) == 3 && b.size() >= 6)
            return QString::fromLatin1(b.mid(1, 4).toHex().toUpper()) + QLatin1Char('/') +
                   QString::fromLatin1(b.mid(6).toHex().toUpper());
        return QString::fromLatin1(b.mid(1).toHex().toUpper());
    }
    QString RowText(const PAReportRecord &r) const
    {
        const QStringList texts = decoder->CodeTexts();
        // An unset value must give an empty field, not the name that belongs to code 0.
        const auto name = [&texts](const QVariant &v) {
            return v.isValid() ? NANDFieldName(texts, 33, v.toUInt()) : QString();
        };
        QString data = Data(r.values[cPANAND_FWData::DataValue]);
        // More than 24 hex digits are cut to the first 8 plus the size of the whole value, leading
        // byte included: 2048 data bytes after that byte end in "..2049".
        if (data.size() > 24)
            data = data.left(8) +
                   QStringLiteral("..%1").arg(r.values[cPANAND_FWData::DataValue].toByteArray().size());
        // The seven texts go in with one arg call that fills %2 to %8; the flags then take %9 as
        // two hex digits.
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
            .arg(r.time / 1000)
            .arg(name(r.values[cPANAND_FWData::CeValue]), name(r.values[cPANAND_FWData::CommandValue]),
                 Number(r.values[cPANAND_FWData::RowValue]), Number(r.values[cPANAND_FWData::ColumnValue]),
                 data, r.values[cPANAND_FWData::FrequencyValue].toString(),
                 r.values[cPANAND_FWData::InformationValue].toString())
            .arg(r.flags, 2, 16, QLatin1Char('0'));
    }
    QStringList Rows(const QString &notation)
    {
        Run(NANDRecordNotation::Words(notation));
        QStringList out;
        for (const PAReportRecord &r : store.records)
            out << RowText(r);
        return out;
    }

    cProtocolModule module;
    cPANAND_FWData *decoder = nullptr;
    cNANDStat *stat = nullptr;
    NandDecoderSettings settings;
    QMutex mutex;
    PAReportRecordList store;
};
