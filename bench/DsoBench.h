#pragma once

// What the oscilloscope benchmarks share (bench_dso.cpp and one
// bench_dso_<family>.cpp per driver family): the fake scope in this process,
// a plain socket reading the same blocks from the same server as the
// reference, best-of-three timing, and the registration of a family's
// transfer function, which main calls for every family in name order.
//
// A family's file:
//
//   static void BenchTransferTek(const DsoBenchOptions &options)
//   {
//       FakeScopeServer scope(...);  ...  connect the driver ...
//       ReportDsoTransfer("tek", options, scope, plainCommands, bytes,
//                         [&] { return driver.ReadWaveforms(); });
//   }
//   LUMIDEX_DSO_BENCH_FAMILY(tek, BenchTransferTek)

#include "FakeScopeServer.h"

#include <QByteArray>
#include <QList>

#include <functional>

struct DsoBenchOptions
{
    // Samples per channel (at most the deepest 4-channel model's record).
    qint64 samples = 10000000;
    int channels = 4;
};

// Sends each command to the server on a plain socket and reads its reply,
// a definite-length block, in pieces as large as the socket gives; the data
// bytes read in all, -1 on a failure.
qint64 PlainBlockTransfer(quint16 port, const QList<QByteArray> &commands);

// The best of three runs of work, in seconds; -1 when a run fails.
double BestOfThree(const std::function<bool()> &work);

// Times ours (a driver's ReadWaveforms of options.channels channels) against
// the plain transfer of the same blocks (plainCommands, bytes data bytes in
// all) and prints "dso transfer <family>: MB/s" and
// "ratio dso transfer <family>: plain time / our time".
void ReportDsoTransfer(const char *family, const DsoBenchOptions &options, FakeScopeServer &scope,
                       const QList<QByteArray> &plainCommands, qint64 bytes, const std::function<bool()> &ours);

// Times dso.ComputeChannelExtremes() over the samples the driver holds
// (offset bytes) against a plain min/max loop over the same bytes that
// scales the two it finds, and prints "dso extremes: MB/s" and
// "ratio dso extremes: plain time / our time".
class StackDso;
void ReportDsoExtremes(StackDso &dso, int channels, qint64 samples);

using DsoBenchFamilyFn = void (*)(const DsoBenchOptions &);
struct DsoBenchFamilyRegistration
{
    DsoBenchFamilyRegistration(const char *name, DsoBenchFamilyFn run);
};

#define LUMIDEX_DSO_BENCH_FAMILY(name, function)                                                             \
    static const DsoBenchFamilyRegistration lumidexDsoBench_##name(#name, &function);
