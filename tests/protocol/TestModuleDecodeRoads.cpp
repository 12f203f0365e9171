// Every bus module of the program on the decoder's two roads: without an LA
// waveform the walk reads the words in place and hands each record's data
// to the module's step; with one, the converter splits the words and the
// base fills its fields. The stand-in's traffic for the bus must give the
// same rows (and, for PWM, the same points) on both, in one chunk and in
// chunks cut inside a word.

#include "PAReportRecordList.h"
#include "TestSuites.h"

#include "instrument/PaFrameRenderer.h"
#include "instrument/PaStream.h"
#include "instrument/TrafficDescription.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/modules/ProgramProtocolModules.h"
#include "protocol/pwm/core/PWMLayout.h"
#include "protocol/pwm/core/cPAPWM_FWData.h"
#include "waveform/core/WaveformStore.h"

#include <QMutex>
#include <QtTest>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr quint64 kRate = 100000000;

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

const std::vector<Bus> &Buses()
{
    static const std::vector<Bus> buses = {
        {"i2c", 1600, "i2c", 14,
         "pa-i2c BUS rate=400000 frames=\"S A0 01 02 03 04 05 06 07 08 P; S A2 11 12 Sr A3 13 P\" repeat=0", {}},
        {"spi", 1610, "spi", 19, "pa-spi S rate=10000000 frames=\"F 41/00 42/01 43/02 44/03; F 45/04\" repeat=0", {}},
        {"bissc", 1630, "bissc", 12,
         "pa-bissc B rate=100000 frames=\"idl=5A R:1:10 11 22 33 44; W:2:11 55 66; CB:5; CA:7:3C; st=3 R:0:12\" "
         "repeat=0",
         {}},
        {"dali", 1650, "dali", 13,
         "pa-dali D rate=1200 frames=\"F 01 90; B 04; F FE FE; F 85 05; F 03 FE 30; B FF\" repeat=0", {}},
        {"can", 1640, "can", 16, "pa-can C rate=1000000 frames=\"DX:100007 11 22 33 44; D:123 55 66\" repeat=0", {}},
        {"uart", 1620, "uart", 22, "pa-uart U rate=115200 frames=\"41 42 43; rx 30 31 32\" gap=20-40 repeat=0",
         {{16, int(kRate)}, {24, 115200}, {404, 115200}, {444, 2}}},
        {"lin", 1680, "lin", 14, "pa-lin L rate=19200 frames=\"17 01 02 03 04; 3C 11 12\" gap=1-13 repeat=0",
         {{16, int(kRate)}, {24, 19200}, {404, 19200}}},
        {"modbus", 1700, "modbus", 22,
         "pa-modbus M mode=rtu rate=115200 frames=\"tx 01 03 00 00 00 0A; rx 01 03 04 00 01 00 02\" gap=40-60 "
         "repeat=0",
         {{16, int(kRate)}, {24, 115200}, {404, 115200}}},
        {"profibus", 1720, "profibus", 14,
         "pa-profibus P rate=1500000 frames=\"SD2 82 81 7D 3C 3E 01 02 03; SD1 02 03 5D; SC\" gap=2-20 repeat=0",
         {{16, int(kRate)}, {24, 1500000}}},
        {"usb11", 1760, "usb11", 14, "pa-usb11 U rate=12000000 frames=\"IN 5 1; DATA0 01 02 03 04; ACK\" repeat=0",
         {}},
        {"i2s", 1670, "i2s", 12, "pa-i2s S rate=3072000 frames=\"123456 ABCDEF 000001 800000\" repeat=0",
         {{16, int(kRate)}, {448, 23}}},
        {"pwm", 1730, "pwm", PWMLayout::kLineBit,
         "pa-pwm P channel=0 freq=1000 duty=25 channel=1 freq=2000 duty=10,90 channel=2 freq=3000 duty=50 "
         "repeat=0",
         {}},
    };
    return buses;
}

struct Run
{
    std::vector<PAReportRecord> records;
    quint64 points = 0;
};

void SetUp(cProtocolModule *module, const Bus &bus)
{
    for (const auto &p : bus.param)
        ProtocolConfigBlock::Write<qint32>(ProtocolModule_ParamData(module), p.first, p.second);
    if (bus.id == 1730) {
        // Channels 0-2 enabled, each on its own pulse input.
        quint8 *b = ProtocolModule_ParamData(module);
        ProtocolConfigBlock::Write<quint64>(b, ProtocolConfigBlock::SampleRateOffset, kRate);
        for (int k = 0; k < 3; ++k) {
            b[PWMLayout::kEnabledOffset + k] = 1;
            b[PWMLayout::kEffectiveOffset + 2 * k] = quint8(k);
            b[PWMLayout::kEffectiveOffset + 2 * k + 1] = PWMLayout::kNoChannel;
        }
        ProtocolConfigBlock::Write<qint32>(b, PWMLayout::kEnabledCountOffset, 3);
    }
}

std::vector<uint8_t> Words(const Bus &bus)
{
    TrafficDescription description;
    std::string error;
    const std::string text = std::string("seed 7\npa-records 20000\n") + bus.traffic + "\n";
    if (!TrafficDescription::Parse(text, &description, &error)) {
        qWarning("%s traffic: %s", bus.name, error.c_str());
        return {};
    }
    cProtocolModule module;
    if (!ProtocolModule_Select(&module, bus.id))
        return {};
    SetUp(&module, bus);
    QByteArray config;
    ProtocolModule_BuildConfigBlock(&module, 0x12349878u, &config);
    PaStream stream;
    stream.Setup(description, PaFrameRenderers::Find(bus.renderer), 0, kRate, bus.lineBit,
                 std::vector<uint8_t>(config.begin(), config.end()));
    return stream.ReadAll(20000 * 4 * 2);
}

Run Decode(const Bus &bus, const std::vector<uint8_t> &words, bool waveform, qint64 chunk)
{
    Run run;
    cProtocolModule module;
    if (!ProtocolModule_Select(&module, bus.id))
        return run;
    SetUp(&module, bus);
    ProtocolModule_ParamData(&module)[ProtocolConfigBlock::IncludeWaveformOffset] = waveform ? 1 : 0;
    QMutex mutex;
    PAReportRecordList store;
    WaveformStore levels;
    ProtocolModule_Decoder(&module)->SetOutput(&mutex, &store);
    ProtocolModule_SetOutputs(&module, nullptr, waveform ? &levels : nullptr, 0);
    const qint64 size = qint64(words.size());
    for (qint64 at = 0; at < size; at += chunk) {
        const int mode = at == 0 ? 3 : at + chunk >= size ? 1 : 2;
        ProtocolModule_Decode(&module, words.data() + at, qMin(chunk, size - at), mode);
    }
    ProtocolModule_Decode(&module, nullptr, 0, 0);
    run.records = store.records;
    if (auto *pwm = dynamic_cast<cPAPWM_FWData *>(ProtocolModule_Decoder(&module)))
        run.points = pwm->PointCount();
    return run;
}

} // namespace

class TestModuleDecodeRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameResultOnBothRoads_data();
    void sameResultOnBothRoads();
};

void TestModuleDecodeRoads::initTestCase()
{
    ProtocolModuleTable::RestoreStartUpState();
    RegisterProgramProtocolModules();
}

void TestModuleDecodeRoads::sameResultOnBothRoads_data()
{
    QTest::addColumn<int>("bus");
    for (size_t i = 0; i < Buses().size(); ++i)
        QTest::newRow(Buses()[i].name) << int(i);
}

void TestModuleDecodeRoads::sameResultOnBothRoads()
{
    QFETCH(int, bus);
    const Bus &b = Buses()[size_t(bus)];
    const std::vector<uint8_t> words = Words(b);
    QVERIFY(words.size() > 4000);
    const Run inPlace = Decode(b, words, false, qint64(words.size()));
    // Something to compare: rows, or PWM's points.
    QVERIFY(!inPlace.records.empty() || inPlace.points > 0);
    const struct
    {
        bool waveform;
        qint64 chunk;
        const char *how;
    } roads[] = {
        {true, qint64(words.size()), "converter, one chunk"},
        {false, 4093, "in place, chunks cut inside a word"},
        {true, 4093, "converter, chunks cut inside a word"},
    };
    for (const auto &road : roads) {
        const Run other = Decode(b, words, road.waveform, road.chunk);
        QVERIFY2(other.records.size() == inPlace.records.size(),
                 qPrintable(QStringLiteral("%1: %2 rows, %3 in place")
                                .arg(QLatin1String(road.how))
                                .arg(other.records.size())
                                .arg(inPlace.records.size())));
        for (size_t i = 0; i < inPlace.records.size(); ++i)
            QVERIFY2(other.records[i] == inPlace.records[i],
                     qPrintable(QStringLiteral("%1: row %2 differs").arg(QLatin1String(road.how)).arg(i)));
        QCOMPARE(other.points, inPlace.points);
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestModuleDecodeRoads)
#include "TestModuleDecodeRoads.moc"
