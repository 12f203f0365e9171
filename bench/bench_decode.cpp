// End-to-end SPMI decode (host + plug-in) of a capture of 50 million signal
// changes against a bare pass over the same changes, and the build of the
// decode report text for one million results, measured in the same run.
#include "app/core/WorkingFolders.h"
#include "decode/core/DecoderPluginScan.h"
#include "decode/core/LaDecodeHandler.h"
#include "decode/core/LaDecodeReport.h"
#include "instrument/SpmiTrafficBuilder.h"
#include "platform/NamedSharedMemory.h"
#include "plugins/spmi/core/SpmiReportWriter.h"
#include "plugins/spmi/core/SpmiSettings.h"
#include "waveform/core/WaveformStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kChanges = 50 * 1000 * 1000;
constexpr quint64 kPeriodPs = 10000; // 100 MHz
constexpr int kReportResults = 1000 * 1000;

// One register-write sequence, repeated with a shift until the store holds
// kChanges changes.
bool FillCapture(WaveformStore &store)
{
    SpmiTrafficBuilder b(0, 1, 5, 0);
    b.SlaveArbitrationAndSsc();
    b.CommandFrame(0x3, 0x4A);
    b.Frame(0x5C);
    b.BusPark();
    b.Hold(20);
    const auto &pattern = b.Changes();
    const quint64 span = b.Now();
    if (!store.SetListKind(WaveformStore::FileBackedKind()))
        std::fprintf(stderr, "file-backed store unavailable: %s\n", qPrintable(store.ErrorString()));
    store.SetGeometry(16);
    std::vector<quint64> times;
    std::vector<quint8> rows;
    const size_t batch = 1 << 20;
    times.reserve(batch);
    rows.reserve(batch * 2);
    qint64 written = 0;
    for (quint64 shift = 0; written < kChanges; shift += span) {
        for (const auto &c : pattern) {
            if (written == kChanges)
                break;
            times.push_back((shift + c.sample) * kPeriodPs);
            rows.push_back(quint8(c.levels));
            rows.push_back(0);
            ++written;
            if (times.size() == batch) {
                if (!store.AppendRecords(times.data(), rows.data(), qint64(times.size())))
                    return false;
                times.clear();
                rows.clear();
            }
        }
    }
    if (!times.empty() && !store.AppendRecords(times.data(), rows.data(), qint64(times.size())))
        return false;
    return store.MapForReading();
}

// The same walk without decoding: every change read once, its SCLK and SDAT
// levels folded into a checksum.
quint64 BarePass(const WaveformStore &store)
{
    quint64 sum = 0;
    quint8 row[16] = {};
    quint8 previous = 0;
    const qint64 n = store.RecordCount();
    for (qint64 i = 0; i < n; ++i) {
        store.GetSampleRow(i, row);
        const quint8 levels = row[0] & 3;
        if (levels != previous)
            sum += store.TimestampAt(i) / kPeriodPs ^ levels;
        previous = levels;
    }
    return sum;
}

QByteArray g_report;
bool CollectRow(const char *bytes, int32_t length)
{
    if (bytes)
        g_report.append(bytes, length);
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    WaveformStore store;
    if (!FillCapture(store)) {
        std::fprintf(stderr, "cannot build the capture: %s\n", qPrintable(store.ErrorString()));
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    const quint64 checksum = BarePass(store);
    const double bareSeconds = timer.nsecsElapsed() / 1e9;

    LaDecodeHandler handler;
    handler.SetChannelCount(16);
    handler.SetWaveformData(&store, nullptr, 0, 1000000000000ULL / kPeriodPs, 0);
    if (!handler.LoadPlugin(QStringLiteral(LUMIDEX_PLUGIN_DIR "VxMipiSpmi.so"))) {
        std::fprintf(stderr, "%s\n", qPrintable(handler.ErrorString()));
        return 1;
    }
    handler.ResetToDefaults();
    QEventLoop loop;
    QObject::connect(&handler, &LaDecodeHandler::sig_resultReady, &handler,
                     &LaDecodeHandler::onThreadFinished);
    QObject::connect(&handler, &LaDecodeHandler::sig_DecodeProgress, &loop, [&loop](int, int state) {
        if (state == LaDecodeHandler::StateFinished)
            loop.quit();
    });
    QObject::connect(&handler, &LaDecodeHandler::sig_Exception,
                     [](const QString &text) { std::fprintf(stderr, "decoder: %s\n", qPrintable(text)); });
    timer.restart();
    if (!handler.StartDecode())
        return 1;
    loop.exec();
    const double decodeSeconds = timer.nsecsElapsed() / 1e9;

    std::printf("changes: %lld count\n", static_cast<long long>(store.RecordCount()));
    std::printf("results: %lld count\n", static_cast<long long>(handler.ResultCount()));
    std::printf("report rows: %d count\n", handler.Report() ? handler.Report()->rowCount() : 0);
    std::printf("bare pass: %.0f changes/s\n", double(store.RecordCount()) / bareSeconds);
    std::printf("decode spmi: %.0f changes/s\n", double(store.RecordCount()) / decodeSeconds);
    std::printf("ratio decode spmi: %.3f\n", bareSeconds / decodeSeconds);

    // The report text of one million results: sequences of fifteen results
    // as the walk gives them, written through the row callback.
    std::vector<int32_t> codes;
    std::vector<int64_t> positions;
    const int pattern[][2] = {{0, 0},  {10, 0},   {1, 0}, {2, 1},    {5, 0}, {18, 0}, {6, 0}, {18, 0},
                              {17, 3}, {7, 0x4A}, {9, 5}, {8, 0x5C}, {9, 5}, {10, 0}, {18, 0}};
    for (int i = 0; int(codes.size()) < kReportResults; ++i) {
        for (const auto &p : pattern) {
            if (int(codes.size()) == kReportResults)
                break;
            codes.push_back(LaResultCode(p[0], p[1]));
            positions.push_back(int64_t(codes.size()) * 10);
        }
    }
    std::unique_ptr<LA_DECODE_PARAM> param(new LA_DECODE_PARAM);
    std::memset(param.get(), 0, sizeof(LA_DECODE_PARAM));
    SpmiSettings::ApplyDefaults(param.get());
    param->pfnRowCallback = &CollectRow;
    timer.restart();
    std::unique_ptr<platform::NamedSharedMemory> none;
    SpmiReportWriter writer(param.get());
    writer.Write(codes.data(), positions.data(), kReportResults, none, nullptr);
    const double textSeconds = timer.nsecsElapsed() / 1e9;
    g_report.append('\0');
    LaDecodeReport report;
    timer.restart();
    report.SetSource(g_report.constData(), true, 1000, 0, true);
    const double parseSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("report text build: %.1f ms\n", textSeconds * 1000);
    std::printf("report text build: %.0f results/s\n", kReportResults / textSeconds);
    std::printf("report parse: %.1f ms\n", parseSeconds * 1000);
    std::printf("report parse: %.0f rows/s\n", report.rowCount() / parseSeconds);
    if (checksum == 0)
        std::printf("checksum: 0\n");
    return 0;
}
