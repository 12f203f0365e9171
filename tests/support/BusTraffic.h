/*
 * Turns a table entry for a bus into the byte stream a decoder test can consume. Find picks the
 * entry by name; Words then parses its traffic, selects the protocol module, lets SetUp write the
 * parameters, builds the configuration block from them and hands everything to a PaStream. The
 * order matters, because the block has to be built from parameters that are already in place.
 */
#pragma once

// Every bus module of the program with a short stand-in traffic of its bus
// (the description's pa- line), the parameter fields its run needs, and
// the firmware words the stand-in's renderer makes of that traffic, as a
// run would read them from the device.

#include "instrument/PaFrameRenderer.h"
#include "instrument/PaStream.h"
#include "instrument/TrafficDescription.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/pwm/core/PWMLayout.h"

#include <QByteArray>
#include <QtGlobal>

#include <string>
#include <utility>
#include <vector>

namespace BusTraffic {

// Samples per second, used both for the stream and for the sample rate fields in the parameters,
// so the two cannot drift apart.
constexpr quint64 kRate = 100000000;

// The id selects the protocol module and the renderer name looks up the frame renderer; the two
// are separate keys and must belong to the same bus.
struct Bus
{
    const char *name;
    int id;
    const char *renderer;
    int lineBit;
    const char *traffic;
    // Parameter fields (offset, 32-bit value) set before the run.
    std::vector<std::pair<int, int>> param;
};

inline const std::vector<Bus> &Buses()
{
    // Built once and never changed, so the pointers Find returns stay valid until the program
    // ends. Where a row sets offset 24, the value repeats the rate in its traffic line, 115200 for
    // uart for example; change both together.
    static const std::vector<Bus> buses = {
        {"i2c",
         1600,
         "i2c",
         14,
         "pa-i2c BUS rate=400000 frames=\"S A0 01 02 03 04 05 06 07 08 P; S A2 11 12 Sr A3 13 P\" repeat=0",
         {}},
        {"spi",
         1610,
         "spi",
         19,
         "pa-spi S rate=10000000 frames=\"F 41/00 42/01 43/02 44/03; F 45/04\" repeat=0",
         {}},
        {"bissc",
         1630,
         "bissc",
         12,
         "pa-bissc B rate=100000 frames=\"idl=5A R:1:10 11 22 33 44; W:2:11 55 66; CB:5; CA:7:3C; st=3 "
         "R:0:12\" "
         "repeat=0",
         {}},
        {"dali",
         1650,
         "dali",
         13,
         "pa-dali D rate=1200 frames=\"F 01 90; B 04; F FE FE; F 85 05; F 03 FE 30; B FF\" repeat=0",
         {}},
        {"can",
         1640,
         "can",
         16,
         "pa-can C rate=1000000 frames=\"DX:100007 11 22 33 44; D:123 55 66\" repeat=0",
         {}},
        {"uart",
         1620,
         "uart",
         22,
         "pa-uart U rate=115200 frames=\"41 42 43; rx 30 31 32\" gap=20-40 repeat=0",
         {{16, int(kRate)}, {24, 115200}, {404, 115200}, {444, 2}}},
        {"lin",
         1680,
         "lin",
         14,
         "pa-lin L rate=19200 frames=\"17 01 02 03 04; 3C 11 12\" gap=1-13 repeat=0",
         {{16, int(kRate)}, {24, 19200}, {404, 19200}}},
        {"modbus",
         1700,
         "modbus",
         22,
         "pa-modbus M mode=rtu rate=115200 frames=\"tx 01 03 00 00 00 0A; rx 01 03 04 00 01 00 02\" "
         "gap=40-60 "
         "repeat=0",
         {{16, int(kRate)}, {24, 115200}, {404, 115200}}},
        {"profibus",
         1720,
         "profibus",
         14,
         "pa-profibus P rate=1500000 frames=\"SD2 82 81 7D 3C 3E 01 02 03; SD1 02 03 5D; SC\" gap=2-20 "
         "repeat=0",
         {{16, int(kRate)}, {24, 1500000}}},
        {"usb11",
         1760,
         "usb11",
         14,
         "pa-usb11 U rate=12000000 frames=\"IN 5 1; DATA0 01 02 03 04; ACK\" repeat=0",
         {}},
        {"i2s",
         1670,
         "i2s",
         12,
         "pa-i2s S rate=3072000 frames=\"123456 ABCDEF 000001 800000\" repeat=0",
         {{16, int(kRate)}, {448, 23}}},
        {"pwm",
         1730,
         "pwm",
         PWMLayout::kLineBit,
         "pa-pwm P channel=0 freq=1000 duty=25 channel=1 freq=2000 duty=10,90 channel=2 freq=3000 duty=50 "
         "repeat=0",
         {}},
    };
    return buses;
}

// Exact, case-sensitive match; null for an unknown name, so check the result before use.
inline const Bus *Find(const char *name)
{
    for (const Bus &bus : Buses()) {
        if (qstrcmp(bus.name, name) == 0)
            return &bus;
    }
    return nullptr;
}

// The bus's parameter fields into a selected module.
inline void SetUp(cProtocolModule *module, const Bus &bus)
{
    for (const auto &p : bus.param)
        ProtocolConfigBlock::Write<qint32>(ProtocolModule_ParamData(module), p.first, p.second);
    // PWM needs single bytes and a 64-bit rate, which the 32-bit pairs of the table cannot
    // express.
    if (bus.id == 1730) {
        // Channels 0-2 enabled, each on its own pulse input.
        quint8 *b = ProtocolModule_ParamData(module);
        ProtocolConfigBlock::Write<quint64>(b, ProtocolConfigBlock::SampleRateOffset, kRate);
        for (int k = 0; k < 3; ++k) {
            b[PWMLayout::kEnabledOffset + k] = 1;
            // Two bytes per channel: channel 2 gets input 2 at offset +4 and kNoChannel at +5.
            b[PWMLayout::kEffectiveOffset + 2 * k] = quint8(k);
            b[PWMLayout::kEffectiveOffset + 2 * k + 1] = PWMLayout::kNoChannel;
        }
        // Must agree with the number of channels enabled in the loop above.
        ProtocolConfigBlock::Write<qint32>(b, PWMLayout::kEnabledCountOffset, 3);
    }
}

// The words of `records` records (time words aside) of the bus's traffic,
// or of `traffic` in its place; empty when the description does not parse.
inline std::vector<uint8_t> Words(const Bus &bus, int records = 20000, const char *traffic = nullptr)
{
    TrafficDescription description;
    std::string error;
    // The seed is fixed, so equal arguments give equal description text. Replacement traffic still
    // runs with this bus's module, renderer and parameters, so it has to be of the same bus.
    const std::string text =
        "seed 7\npa-records " + std::to_string(records) + "\n" + (traffic ? traffic : bus.traffic) + "\n";
    if (!TrafficDescription::Parse(text, &description, &error)) {
        qWarning("%s traffic: %s", bus.name, error.c_str());
        return {};
    }
    cProtocolModule module;
    // An id that cannot be selected also gives an empty result, but without a warning.
    if (!ProtocolModule_Select(&module, bus.id))
        return {};
    SetUp(&module, bus);
    QByteArray config;
    ProtocolModule_BuildConfigBlock(&module, 0x12349878u, &config);
    PaStream stream;
    stream.Setup(description, PaFrameRenderers::Find(bus.renderer), 0, kRate, bus.lineBit,
                 std::vector<uint8_t>(config.begin(), config.end()));
    // Four bytes per word, doubled to leave room for the time words: 20000 records ask for 160000
    // bytes.
    return stream.ReadAll(size_t(records) * 4 * 2);
}

} // namespace BusTraffic
