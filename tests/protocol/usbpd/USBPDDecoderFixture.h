#pragma once

// The USB PD decoder on a module of its own: a parameter block with the
// header defaults at 10 MHz, statistics whose names are the codes (16 and
// 30 "Reserved"), an in-memory record store; runs fed whole or in chunks
// (modes 3, 2 ..., 1, 0), their rows as "value=text ...|flags".

#include "ChunkedFeed.h"
#include "PAReportRecordList.h"

#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/usbpd/core/USBPDLayout.h"
#include "protocol/usbpd/core/cPAUSBPD_FWData.h"
#include "protocol/usbpd/core/cUSBPDStat.h"

#include <QMutex>
#include <QStringList>

#include <algorithm>

class USBPDFixtureParam : public cProtocolParam
{
public:
    USBPDFixtureParam() : cProtocolParam(m_block, USBPDLayout::kParamSize) {}
    void SetDefaults() override
    {
        ResetHeader(true);
        SetSampleRate(USBPDLayout::kDefaultSampleRate);
    }
    qint32 BuildConfigBlock(quint32, QByteArray *) const override { return 0; }

private:
    quint8 m_block[USBPDLayout::kParamSize] = {};
};

struct USBPDDecoderFixture
{
    USBPDDecoderFixture()
    {
        auto *param = new USBPDFixtureParam;
        param->SetDefaults();
        decoder = new cPAUSBPD_FWData(&module, USBPDLayout::kFieldCount);
        stat = new cUSBPDStat(&module, [](int code) {
            return code == 16 || code == 30 ? QStringLiteral("Reserved") : QString::number(code);
        });
        module.Adopt(nullptr, decoder, param, stat, nullptr);
        decoder->SetOutput(&mutex, &store);
    }

    // The run's rows; chunk 0 hands the words over whole.
    QStringList Run(const QByteArray &words, int chunk)
    {
        store.records.clear();
        FeedInChunks(words, chunk, [this](const quint8 *data, int size, int mode) { decoder->Decode(data, size, mode); });
        QStringList rows;
        for (const PAReportRecord &row : store.records)
            rows << RowText(row);
        return rows;
    }

    // "value=text ..." for the values set, then "|flags" in hexadecimal.
    static QString RowText(const PAReportRecord &row)
    {
        QStringList cells;
        for (int v = 0; v < USBPDLayout::kFieldCount; ++v) {
            const QVariant &value = row.values[v];
            if (!value.isValid())
                continue;
            cells << QStringLiteral("%1=%2").arg(v).arg(value.toString());
        }
        return cells.join(QLatin1Char(' ')) + QStringLiteral("|%1").arg(row.flags, 0, 16);
    }

    cProtocolModule module;
    QMutex mutex;
    PAReportRecordList store;
    cPAUSBPD_FWData *decoder = nullptr;
    cUSBPDStat *stat = nullptr;
};
