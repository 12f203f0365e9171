// Every bus module of the program on the decoder's two roads: without an LA
// waveform the walk reads the words in place and hands each record's data
// to the module's step; with one, the converter splits the words and the
// base fills its fields. The stand-in's traffic for the bus must give the
// same rows (and, for PWM, the same points) on both, in one chunk and in
// chunks cut inside a word.

#include "BusTraffic.h"
#include "PAReportRecordList.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/modules/ProgramProtocolModules.h"
#include "protocol/pwm/core/cPAPWM_FWData.h"
#include "waveform/core/WaveformStore.h"

#include <QMutex>
#include <QtTest>

#include <vector>

namespace {

using BusTraffic::Bus;
using BusTraffic::Buses;
using BusTraffic::SetUp;

struct Run
{
    std::vector<PAReportRecord> records;
    quint64 points = 0;
};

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
    const std::vector<uint8_t> words = BusTraffic::Words(b);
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
