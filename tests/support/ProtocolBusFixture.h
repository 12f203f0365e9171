#pragma once

// A protocol module of the program selected by its reported id, with an
// in-memory record store, fed firmware records the way a run feeds them.
// Records are written as tokens: "HHHHHH" a data record (hex data bits,
// one tick after the previous record), joined with "+" for flags a test
// builds itself; the bus suites turn their own bus notation into words.

#include "ChunkedFeed.h"
#include "PAReportRecordList.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/modules/ProgramProtocolModules.h"

#include <QByteArray>
#include <QMutex>
#include <QRandomGenerator>
#include <QStringList>
#include <QVector>
#include <QtEndian>

#include <limits>

// The stored rows in order, each as the suite's `text(row)` renders it.
template <typename RowText>
QStringList RowTexts(const PAReportRecordList &store, RowText text)
{
    QStringList rows;
    for (const PAReportRecord &row : store.records)
        rows << text(row);
    return rows;
}

// The statistics as "name:frames/bytes", one line a row, children indented
// by one blank.
inline QStringList StatTreeText(const StatRowList &rows)
{
    QStringList out;
    for (const PTC_STAT &row : rows) {
        out << row.Name() + QLatin1Char(':') + QString::number(row.transactions) + QLatin1Char('/') +
                   QString::number(row.bytes);
        for (const PTC_STAT &child : row.children)
            out << QStringLiteral(" ") + child.Name() + QLatin1Char(':') + QString::number(child.transactions) +
                       QLatin1Char('/') + QString::number(child.bytes);
    }
    return out;
}

class ProtocolBusFixture
{
public:
    static constexpr quint32 kOneTick = 1u << 24;

    // Registers the program's modules once per process.
    static void RegisterOnce()
    {
        static const bool done = (RegisterProgramProtocolModules(), true);
        (void)done;
    }

    explicit ProtocolBusFixture(int reportedId)
    {
        RegisterOnce();
        selected = ProtocolModule_Select(&module, reportedId);
        if (selected)
            ProtocolModule_Decoder(&module)->SetOutput(&mutex, &store);
    }

    // Data records, one tick apart.
    static QByteArray Words(const QVector<quint32> &data)
    {
        QByteArray bytes;
        for (quint32 d : data) {
            const quint32 word = qToLittleEndian(kOneTick | (d & 0xFFFFFF));
            bytes.append(reinterpret_cast<const char *>(&word), 4);
        }
        return bytes;
    }

    // A whole run: the words as the first chunk, then the run's end.
    int Run(const QByteArray &words)
    {
        store.records.clear();
        const int n = ProtocolModule_Decode(&module, reinterpret_cast<const quint8 *>(words.constData()),
                                            words.size(), cPAFWData::FirstChunk);
        ProtocolModule_Decode(&module, nullptr, 0, cPAFWData::EndOfRun);
        return n;
    }

    // The same run cut into chunks of `chunk` bytes (modes 3, 2 ..., 1, 0).
    void RunInChunks(const QByteArray &words, int chunk)
    {
        store.records.clear();
        FeedInChunks(words, chunk,
                     [this](const quint8 *data, int size, int mode) { ProtocolModule_Decode(&module, data, size, mode); });
    }

    // Stores `stored` (`width` 4 or 8 bytes) at `offset` of the module's own
    // parameter block, loads that block back through the module and reads
    // the field at `readOffset` as loaded: how a stored block's repair reads.
    qint64 LoadedField(int offset, int width, qint64 stored, int readOffset)
    {
        cProtocolParam *param = module.Param();
        QByteArray block(param->BlockSize(), '\0');
        param->GetBlock(block.data(), block.size());
        if (width == 8)
            ProtocolConfigBlock::Write<qint64>(block.data(), offset, stored);
        else
            ProtocolConfigBlock::Write<qint32>(block.data(), offset, qint32(stored));
        if (!ProtocolModule_LoadParamBlock(&module, block.constData(), block.size()))
            return std::numeric_limits<qint64>::min();
        const quint8 *b = param->Block();
        return width == 8 ? ProtocolConfigBlock::Read<qint64>(b, readOffset)
                          : qint64(ProtocolConfigBlock::Read<qint32>(b, readOffset));
    }

    // The filter's verdict on every stored row after a Prepare: "y" shown,
    // "n" hidden, one letter a row.
    QString Shown()
    {
        ProtocolModule_PrepareFilter(&module);
        QString result;
        for (const PAReportRecord &row : store.records)
            result += ProtocolModule_RecordPassesFilter(&module, row) ? QLatin1Char('y') : QLatin1Char('n');
        return result;
    }

    // Values as upper-case hexadecimal, separated by blanks.
    static QString HexList(const std::vector<quint32> &values)
    {
        QStringList texts;
        for (quint32 v : values)
            texts << QString::number(v, 16).toUpper();
        return texts.join(QLatin1Char(' '));
    }

    // Seeded random bytes: hostile firmware words.
    static QByteArray Noise(QRandomGenerator &random, int words)
    {
        QByteArray noise(4 * words, '\0');
        for (char &c : noise)
            c = char(random.bounded(256));
        return noise;
    }

    StatRowList Stats()
    {
        StatRowList rows;
        ProtocolModule_StatRows(&module, &rows);
        return rows;
    }

    cProtocolModule module;
    QMutex mutex;
    PAReportRecordList store;
    bool selected = false;
};
