// dso transfer agilent: AgiDso's ReadWaveforms of the 4 channels of its
// deepest 4-channel model (an Infiniium 90000 of 20,000,000 points, read at
// the benchmark's samples per channel), against a plain socket reading the
// same four blocks from the same fake scope.
#include "DsoBench.h"

#include "FakeAgilentFamily.h"
#include "FakeScopeServer.h"
#include "VisaSettingsFile.h"
#include "dso/core/AgiDso.h"
#include "dso/core/AgiDsoModels.h"

#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

void BenchTransferAgilent(const DsoBenchOptions &options)
{
    // The deepest model with four channels, the first of them in table order.
    const DsoModelRecord *table = AgiDsoModelTable();
    int deepest = -1;
    for (int row = 0; table[row].Channels != 0; ++row) {
        if (table[row].Channels == 4 && (deepest < 0 || table[row].MemoryDepth > table[deepest].MemoryDepth))
            deepest = row;
    }
    const qint64 samples = std::min<qint64>(options.samples, table[deepest].MemoryDepth);

    FakeScopeServer scope(std::make_unique<FakeAgilentFamily>());
    if (!scope.Start()) {
        std::printf("dso transfer agilent: no fake scope: %s\n", qPrintable(scope.errorString()));
        return;
    }
    scope.SetIdentity(FakeAgilentFamily::IdentityOf(table[deepest].Name));
    scope.SetRecordLength(samples);
    QByteArray record;
    scope.WithState([&](FakeScopeState &s) {
        record = s.SampleBytes(0, samples);
        // Every channel sends the same bytes, so that the plain reads (which
        // choose no source) move exactly what the driver moves.
        for (int channel = 1; channel <= 4; ++channel)
            s.values.insert("data " + QByteArray::number(channel), record);
    });
    VisaSettingsFile settings;
    settings.SetNetworkPort(scope.Port());
    settings.Apply();

    AgiDso dso;
    if (!dso.Open(QStringLiteral("127.0.0.1"), DsoConnectionTcpIp) || dso.ChannelCount() != 4) {
        std::printf("dso transfer agilent: not connected (LastError %d)\n", dso.LastError());
        return;
    }
    const QList<QByteArray> plain{":WAVeform:DATA?", ":WAVeform:DATA?", ":WAVeform:DATA?", ":WAVeform:DATA?"};
    ReportDsoTransfer("agilent", DsoBenchOptions{samples, 4}, scope, plain, samples * 4, [&] {
        return dso.ReadWaveforms() && dso.RecordLength(true) == samples && dso.ChannelSamples(3);
    });
}

} // namespace

LUMIDEX_DSO_BENCH_FAMILY(agilent, BenchTransferAgilent)
