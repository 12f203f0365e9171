/*
 * Builds a complete eSPI decoding module in memory, so a test can feed firmware words and look at
 * the resulting rows and statistics without a device or a window. The constructor wires
 * parameters, statistics, column table and decoder into one module and points the decoder at the
 * record store and its mutex. A test sets trigger enables if it needs them, feeds words through
 * one of the two run methods, then reads the store and the counts, with ESPIRowText turning a row
 * into comparable text.
 */
#pragma once

// The eSPI decoder on a module of its own: a parameter block with the
// module's layout version and trigger enables, statistics that keep their
// counts by id, an in-memory record store; runs fed whole (mode 3, then 0)
// or record by record (modes 3, 2 ..., 1, 0).

#include "ChunkedFeed.h"
#include "ESPINotation.h"
#include "PAReportRecordList.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolFieldTable.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/core/cProtocolStat.h"
#include "protocol/espi/core/ESPILayout.h"
#include "protocol/espi/core/ESPIStatCounter.h"
#include "protocol/espi/core/ESPITables.h"
#include "protocol/espi/core/cPAeSPI_FWData.h"

#include <QMutex>

#include <map>

class ESPIFixtureParam : public cProtocolParam
{
public:
    // The base class gets the address of m_block before that member is initialised; its zeroing
    // comes after the base constructor, so the contents have to be set by a later SetDefaults
    // call.
    ESPIFixtureParam() : cProtocolParam(m_block, ESPILayout::kParamSize) {}
    void SetDefaults() override
    {
        ResetHeader(true);
        SetSampleRate(100000000);
        m_block[ESPILayout::kLayoutVersionOffset] = ESPILayout::kLayoutVersion;
    }
    // Builds nothing and returns 0, as the fixture sends no block to a device.
    qint32 BuildConfigBlock(quint32, QByteArray *) const override { return 0; }

private:
    quint8 m_block[ESPILayout::kParamSize] = {};
};

class ESPIFixtureStat : public cProtocolStat, public ESPIStatCounter
{
public:
    explicit ESPIFixtureStat(cProtocolModule *owner) : cProtocolStat(owner) {}
    void ResetRows() override
    {
        cProtocolStat::ResetRows();
        counts.clear();
    }
    // The map creates a missing id with 0, so the first count needs no special case.
    void CountStatistic(int id, int n) override { counts[id] += n; }
    std::map<int, int> counts;
};

struct ESPIDecoderFixture
{
    // Must match the rate in SetDefaults: 10^12 ps / 100000000 Hz = 10000 ps.
    static constexpr qint64 kPsPerTick = 10000; // 100 MHz

    ESPIDecoderFixture()
    {
        param = new ESPIFixtureParam;
        param->SetDefaults();
        stat = new ESPIFixtureStat(&module);
        decoder = new cPAeSPI_FWData(&module, ESPILayout::kFieldsWithCrc);
        // The column table with CRC goes together with the decoder's kFieldsWithCrc; change both
        // or neither. The plain pointers stay usable for tests, and the fixture itself deletes
        // none of them.
        module.Adopt(new cProtocolFieldTable(ESPITables::ColumnTable(true)), decoder, param, stat, nullptr);
        decoder->SetOutput(&mutex, &store);
    }

    void SetTriggerEnables(quint16 enables)
    {
        ProtocolConfigBlock::Write<quint16>(param->Block(), ESPILayout::kTriggerEnablesOffset, enables);
    }

    void Run(const QByteArray &words)
    {
        // Drops the rows of an earlier run; the counts in stat are not reset here.
        store.records.clear();
        decoder->Decode(reinterpret_cast<const quint8 *>(words.constData()), words.size(), cPAFWData::FirstChunk);
        // The closing call carries no data and just tells the decoder that the run is over.
        decoder->Decode(nullptr, 0, cPAFWData::EndOfRun);
    }
    void RunInChunks(const QByteArray &words, int chunk)
    {
        store.records.clear();
        FeedInChunks(words, chunk, [this](const quint8 *data, int size, int mode) { decoder->Decode(data, size, mode); });
    }

    cProtocolModule module;
    QMutex mutex;
    PAReportRecordList store;
    ESPIFixtureParam *param = nullptr;
    ESPIFixtureStat *stat = nullptr;
    cPAeSPI_FWData *decoder = nullptr;
};

// A row as "value=text ..." for its values 1-9, then "|flags"; the first
// row of a packet starts with its key as "key=opcode/cycle type/response/
// I/O width/address" (hexadecimal).
inline QString ESPIRowText(const PAReportRecord &row)
{
    using namespace ESPILayout;
    QStringList cells;
    const QByteArray key = row.values[KeyField].toByteArray();
    if (key.size() == kKeySize) {
        const uchar *k = reinterpret_cast<const uchar *>(key.constData());
        // Key numbers are stored little-endian. The I/O width is printed in decimal, the others in
        // hexadecimal, and toUpper covers the whole cell, so its prefix reads KEY=.
        cells << QStringLiteral("key=%1/%2/%3/%4/%5")
                     .arg(qFromLittleEndian<quint16>(k + kKeyOpcodeOffset), 0, 16)
                     .arg(qFromLittleEndian<quint16>(k + kKeyCycleTypeOffset), 0, 16)
                     .arg(k[kKeyResponseOffset], 0, 16)
                     .arg(k[kKeyIoWidthOffset])
                     .arg(qFromLittleEndian<quint64>(k + kKeyAddressOffset), 0, 16)
                     .toUpper();
    }
    for (int v = OpcodeField; v <= InformationField; ++v) {
        const QVariant &value = row.values[v];
        if (!value.isValid())
            continue;
        // Strings are kept as they are and other values become upper-case hexadecimal: 37 in value
        // 1 gives 1=25. Invalid values leave no cell.
        const QString text = value.type() == QVariant::String ? value.toString()
                                                              : QString::number(value.toLongLong(), 16).toUpper();
        cells << QStringLiteral("%1=%2").arg(v).arg(text);
    }
    return cells.join(QLatin1Char(' ')) + QStringLiteral("|%1").arg(row.flags, 0, 16);
}
