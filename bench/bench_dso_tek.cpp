// dso transfer tek: the Tektronix driver's ReadWaveforms of the four channels
// of a DPO4104 (series 2, the deepest 4-channel rows hold 10^7 samples),
// against the plain socket reading the same CURVE? blocks.
#include "DsoBench.h"

#include "FakeScopeState.h"
#include "FakeTektronixScope.h"
#include "VisaSettingsFile.h"
#include "dso/core/TekDso.h"

#include <cstdio>

static void BenchTransferTek(const DsoBenchOptions &options)
{
    FakeScopeServer scope(std::make_unique<FakeTektronixScope>());
    if (!scope.Start()) {
        std::printf("dso transfer tek: no fake scope: %s\n", qPrintable(scope.errorString()));
        return;
    }
    scope.SetIdentity("TEKTRONIX,DPO4104,C010101,CF:91.1CT FV:v2.16");
    scope.SetChannels(options.channels);
    scope.SetRecordLength(options.samples);
    VisaSettingsFile settings;
    settings.SetNetworkPort(scope.Port());
    settings.Apply();
    TekDso driver;
    if (!driver.Open(QStringLiteral("127.0.0.1"), VisaDsoBase::ByNetwork)) {
        std::printf("dso transfer tek: not connected\n");
        return;
    }
    QList<QByteArray> commands;
    for (int channel = 0; channel < options.channels; ++channel)
        commands.append("CURVE?");
    ReportDsoTransfer("tek", options, scope, commands, options.samples * options.channels,
                      [&] { return driver.ReadWaveforms(); });
}
LUMIDEX_DSO_BENCH_FAMILY(tek, BenchTransferTek)
