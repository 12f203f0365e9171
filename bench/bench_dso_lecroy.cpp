// dso transfer lecroy: the LeCroy driver's ReadWaveforms of the four channels
// of a WR44XI (10^7 samples each), against the plain socket reading the same
// WF? blocks.
#include "DsoBench.h"

#include "FakeLeCroyScope.h"
#include "FakeScopeState.h"
#include "VisaSettingsFile.h"
#include "dso/core/LeCroyDso2.h"

#include <cstdio>

static void BenchTransferLeCroy(const DsoBenchOptions &options)
{
    FakeScopeServer scope(std::make_unique<FakeLeCroyScope>());
    if (!scope.Start()) {
        std::printf("dso transfer lecroy: no fake scope: %s\n", qPrintable(scope.errorString()));
        return;
    }
    scope.SetIdentity("*IDN LECROY,WR44XI,LCRY0101N00001,6.5.0");
    scope.SetChannels(options.channels);
    scope.SetRecordLength(options.samples);
    VisaSettingsFile settings;
    settings.SetNetworkPort(scope.Port());
    settings.Apply();
    LeCroyDso2 driver;
    if (!driver.Open(QStringLiteral("127.0.0.1"), VisaDsoBase::ByNetwork)) {
        std::printf("dso transfer lecroy: not connected\n");
        return;
    }
    QList<QByteArray> commands;
    for (int channel = 1; channel <= options.channels; ++channel)
        commands.append("C" + QByteArray::number(channel) + ":WF? DAT1");
    ReportDsoTransfer("lecroy", options, scope, commands, options.samples * options.channels,
                      [&] { return driver.ReadWaveforms(); });
}
LUMIDEX_DSO_BENCH_FAMILY(lecroy, BenchTransferLeCroy)
