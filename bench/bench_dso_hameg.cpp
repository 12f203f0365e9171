// dso transfer hameg, dso transfer rs: the ReadWaveforms of HAMEGDso and
// RSDso (one implementation) of the 4 channels of their deepest 4-channel
// model (HMO3034: 4,000,000 points; RTO1004: 20,000,000 points, read at the
// benchmark's samples per channel), against a plain socket reading the same
// four blocks from the same fake scope.
#include "DsoBench.h"

#include "FakeScopeServer.h"
#include "HamegRsFamily.h"
#include "VisaSettingsFile.h"
#include "dso/core/HAMEGDso.h"
#include "dso/core/HamegRsModels.h"
#include "dso/core/RSDso.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The first row of the table with four channels and the deepest memory.
int deepestFourChannelRow(const DsoModelRecord *table)
{
    int deepest = -1;
    for (int row = 0; table[row].Channels != 0; ++row) {
        if (table[row].Channels == 4 && (deepest < 0 || table[row].MemoryDepth > table[deepest].MemoryDepth))
            deepest = row;
    }
    return deepest;
}

void benchTransferHamegRs(const char *family, HamegRsFamily::Kind kind, HamegRsDso &dso,
                          const QByteArray &identity, qint64 depth, const DsoBenchOptions &options)
{
    const qint64 samples = std::min<qint64>(options.samples, depth);
    FakeScopeServer scope(std::make_unique<HamegRsFamily>(kind));
    if (!scope.Start()) {
        std::printf("dso transfer %s: no fake scope: %s\n", family, qPrintable(scope.errorString()));
        return;
    }
    scope.SetIdentity(identity);
    scope.SetRecordLength(samples);
    VisaSettingsFile settings;
    settings.SetNetworkPort(scope.Port());
    settings.Apply();
    if (!dso.Open(QStringLiteral("127.0.0.1"), DsoConnectionTcpIp) || dso.ChannelCount() != 4) {
        std::printf("dso transfer %s: not connected (LastError %d)\n", family, dso.LastError());
        return;
    }
    const QList<QByteArray> plain{":CHANnel1:DATA?", ":CHANnel2:DATA?", ":CHANnel3:DATA?", ":CHANnel4:DATA?"};
    ReportDsoTransfer(family, DsoBenchOptions{samples, 4}, scope, plain, samples * 4, [&] {
        return dso.ReadWaveforms() && dso.RecordLength(true) == samples && dso.ChannelSamples(3);
    });
    if (kind == HamegRsFamily::Kind::Hameg)
        ReportDsoExtremes(dso, 4, samples);
}

void BenchTransferHameg(const DsoBenchOptions &options)
{
    const int row = deepestFourChannelRow(HamegModelTable);
    HAMEGDso dso;
    benchTransferHamegRs("hameg", HamegRsFamily::Kind::Hameg, dso,
                         QByteArray("HAMEG,") + HamegModelTable[row].Name + ",012345678,05.886",
                         HamegModelTable[row].MemoryDepth, options);
}

void BenchTransferRs(const DsoBenchOptions &options)
{
    const int row = deepestFourChannelRow(RsModelTable);
    QByteArray match;
    for (const RsIdentityRow *entry = RsIdentityTable; entry->ModelIndex >= 0 && match.isEmpty(); ++entry) {
        if (entry->ModelIndex == row)
            match = entry->Match;
    }
    RSDso dso;
    benchTransferHamegRs("rs", HamegRsFamily::Kind::RohdeSchwarz, dso,
                         "Rohde&Schwarz,RTO,1316." + match + "/100123,2.45.1.1",
                         RsModelTable[row].MemoryDepth, options);
}

} // namespace

LUMIDEX_DSO_BENCH_FAMILY(hameg, BenchTransferHameg)
LUMIDEX_DSO_BENCH_FAMILY(rs, BenchTransferRs)
