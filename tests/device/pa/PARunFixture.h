#pragma once

// What the run engine's suites share: a stand-in device offering TestBus
// and its spies, connected with a protocol selected, and the records a run
// must yield, made by decoding the stand-in's stream for the same traffic
// directly.

#include "DecodeSpy.h"
#include "DeviceBindingFixture.h"
#include "PAReportRecordList.h"
#include "StandInControl.h"

#include "device/core/DeviceLib.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/PaStream.h"
#include "instrument/TrafficDescription.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "tests/support/testbus/core/TestBusLayout.h"

#include <QByteArray>
#include <QMutex>
#include <QtEndian>

#include <vector>

namespace PARunFixture {

// Loads the binding on a stand-in of `devices` TestBus devices with the
// traffic, connects device `device` into *slot and selects `protocolId`.
inline bool Connect(StandInControl &standIn, int *slot, const QString &traffic, int protocolId = DecodeSpy::kSpyId,
                    int devices = 1, int device = 0, const QString &extra = QString())
{
    DeviceBindingFixture::Restore(standIn);
    if (!DecodeSpy::Register() || !standIn.configure(DecodeSpy::DeviceSettings(devices, extra)) ||
        !standIn.setTraffic(traffic) || !DeviceLib::Load())
        return false;
    *slot = DeviceLib::kNoSlot;
    return DeviceLib::ConnectDevice(slot, device, 320, DeviceLib::ProductLine()) &&
           DeviceLib::SelectProtocol(*slot, quint32(protocolId));
}

// The words the stand-in's PA runs of device `device` carry for the
// traffic, up to maxBytes.
inline std::vector<uint8_t> Stream(const QString &traffic, int device = 0,
                                   quint64 rate = TestBusLayout::kDefaultRate, size_t maxBytes = 64 << 20)
{
    TrafficDescription description;
    std::string error;
    if (!TrafficDescription::Parse(traffic.toStdString(), &description, &error))
        return {};
    PaStream stream;
    stream.Setup(description, PaFrameRenderers::Find("testbus"), device, rate, TestBusLayout::kLineBit);
    return stream.ReadAll(maxBytes);
}

// TestBus decoding the words directly: one chunk in mode 3, the rest in
// 4 MiB chunks in mode 2, then the flush.
inline std::vector<PAReportRecord> Decode(const std::vector<uint8_t> &words, int protocolId = DecodeSpy::kSpyId)
{
    cProtocolModule module;
    if (!ProtocolModule_Select(&module, protocolId))
        return {};
    PAReportRecordList store;
    QMutex mutex;
    ProtocolModule_Decoder(&module)->SetOutput(&mutex, &store);
    const qint64 chunk = 4 * 1024 * 1024;
    const qint64 size = qint64(words.size());
    ProtocolModule_Decode(&module, nullptr, 0, 3);
    for (qint64 at = 0; at < size; at += chunk)
        ProtocolModule_Decode(&module, words.data() + at, qMin(chunk, size - at), 2);
    ProtocolModule_Decode(&module, nullptr, 0, 0);
    return store.records;
}

// TestBus words without time words, one byte each, in packets of 16: a
// stream for the stand-in whose every window of whole packets decodes to
// whole packets. lineLevels: the RX and TX levels change every third word,
// for the waveform a capture includes.
inline QByteArray PacketWords(qint64 bytes, bool lineLevels = false)
{
    QByteArray words(int(bytes), '\0');
    for (qint64 i = 0; i < bytes / 4; ++i) {
        quint32 w = (1u << 24) | quint32((i * 7 + 1) & 0xFF);
        if (lineLevels)
            w |= quint32((i / 3) % 4) << TestBusLayout::kLineBit;
        if (i % 16 == 0)
            w |= TestBusLayout::kStartBit;
        if (i % 16 == 15)
            w |= TestBusLayout::kEndBit;
        qToLittleEndian<quint32>(w, words.data() + 4 * i);
    }
    return words;
}

// The module's parameter block, changed in place.
inline quint8 *Block(cProtocolModule &module)
{
    return ProtocolModule_ParamData(&module);
}

} // namespace PARunFixture
