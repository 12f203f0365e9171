// dso transfer maker: VxDso's ReadWaveforms of the 4 channels of the maker's
// deepest 4-channel model (the RQ-520A, 32,000,000 points with 4 channels,
// read at the benchmark's samples per channel) through the maker's library
// stand-in, against a plain socket reading the same four blocks of 16-bit
// samples from the same fake scope.
#include "DsoBench.h"

#include "FakeScopeServer.h"
#include "MakerFamily.h"
#include "VisaSettingsFile.h"
#include "dso/core/VxDso.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

void BenchTransferMaker(const DsoBenchOptions &options)
{
    const qint64 samples = std::min<qint64>(options.samples, 32000000);
    FakeScopeServer scope(std::make_unique<MakerFamily>());
    if (!scope.Start()) {
        std::printf("dso transfer maker: no fake scope: %s\n", qPrintable(scope.errorString()));
        return;
    }
    scope.SetChannels(4);
    scope.SetRecordLength(samples);
    scope.SetCompleteAfter(3);
    VisaSettingsFile settings;
    settings.SetMakerScope(scope.Port());
    settings.Apply();
    VxDso dso;
    DsoArmOptions arm;
    if (!dso.OpenDefault() || dso.ChannelCount() != 4 || !dso.Arm(&arm) || dso.RunState() == 0 ||
        !dso.IsDataReady()) {
        std::printf("dso transfer maker: not connected (LastError %d)\n", dso.LastError());
        return;
    }
    // The plain reads take the last source the driver chose: the same sizes.
    const QList<QByteArray> plain{"WAVEFORM?", "WAVEFORM?", "WAVEFORM?", "WAVEFORM?"};
    ReportDsoTransfer("maker", DsoBenchOptions{samples, 4}, scope, plain, samples * 2 * 4, [&] {
        return dso.ReadWaveforms() && dso.RecordLength(true) == samples && dso.ChannelSamples(3);
    });
}

} // namespace

LUMIDEX_DSO_BENCH_FAMILY(maker, BenchTransferMaker)
