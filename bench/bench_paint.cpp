// Frame times of the waveform area: a full-width view of 32 rows rendered
// offscreen into an image, over stores of 2^20 and 2^28 records (this
// build's file-backed kind), zoomed fully out and zoomed to a window in the
// last tenth of the capture, with busy buses (changing on every record) and
// idle ones (changing 64 times over the capture while a clock keeps every
// record a change). Each figure is compared with the small store's in the
// same run (the stores show the same picture, only their record counts
// differ), and the large store's window at its end with the same window at
// its start (a cursor move repaints exactly such a frame), as is the hover
// read-out under the pointer.
//
// Usage: bench_paint [work folder]   (default: the system's temporary folder)
#include "BenchWorkFolder.h"
#include "SyntheticWaveform.h"
#include "platform/LocalDrives.h"
#include "waveform/core/PulseMeasure.h"
#include "waveform/ui/WaveformArea.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr quint64 kPeriod = 10000; // ps between records
constexpr int kFrames = 5;

quint32 BusyRow(qint64 i)
{
    const quint64 u = quint64(i);
    quint32 row = quint32(u & 0xFF);
    row |= quint32((u >> 1) & 0xFF) << 8;
    row |= quint32((u >> 3) & 0xFF) << 16;
    row |= quint32((u >> 5) & 0xFF) << 24;
    return row;
}

// Idle rows over n = 2^log2 records: the clock on channel 0 keeps every
// record a change; channel k (1..7) toggles 2^(8 - k) times and the buses
// change 64 times over the capture, so that stores of every size show the
// same picture.
quint32 IdleRow(qint64 i, int log2)
{
    const quint64 u = quint64(i);
    quint32 row = quint32(u & 1);
    for (int k = 1; k < 8; ++k)
        row |= quint32((u >> (log2 - 8 + k)) & 1) << k;
    const quint32 slow = quint32((u >> (log2 - 6)) & 0xFF);
    return row | slow << 8 | (slow ^ 0x5A) << 16 | (slow ^ 0xC3) << 24;
}

// 8 channel rows and 24 bus rows over the 32 channels, in a page-sized area.
void AddRows(WaveformArea &area)
{
    for (int c = 0; c < 8; ++c) {
        QVector<qint32> channels{c};
        CHINFO r{};
        qsnprintf(r.szLabelName, sizeof r.szLabelName, "CH-%02d", c);
        r.iLabelType = LABEL_CHANNEL;
        r.iChCount = 1;
        r.piChList = channels.data();
        r.iColorIdx = WaveformLabels::DefaultChannelColor(c);
        r.iHeight = 28;
        area.onAddLabel(&r);
    }
    for (int b = 0; b < 24; ++b) {
        QVector<qint32> channels;
        for (int k = 0; k < 8; ++k)
            channels << 8 + (b % 3) * 8 + k;
        CHINFO r{};
        qsnprintf(r.szLabelName, sizeof r.szLabelName, "BUS%d", b);
        r.iLabelType = LABEL_BUS;
        r.iChCount = channels.size();
        r.piChList = channels.data();
        r.iColorIdx = 10;
        r.iHeight = 28;
        area.onAddLabel(&r);
    }
}

// The median time of a frame showing width ps from start; every frame
// rebuilds the pixel table as after a move.
double FrameMs(WaveformArea &area, QImage &image, quint64 start, quint64 width)
{
    std::vector<double> times;
    for (int k = 0; k < kFrames; ++k) {
        area.Model().axis.displayStart = start;
        area.Model().axis.displayWidth = width;
        area.Model().axis.rangeChanged = true;
        QElapsedTimer timer;
        timer.start();
        area.render(&image);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The hover read-out of an idle channel: the pulse around a time.
double HoverUs(const WaveformAreaModel &model, quint64 t)
{
    PulseMeasure measure(model.store, model.CurrentSummaryIndex());
    QElapsedTimer timer;
    timer.start();
    int found = 0;
    for (int k = 0; k < 20; ++k) {
        PulseMeasure::Pulse pulse;
        found += measure.FindPulseAround(t, 5, pulse);
    }
    Q_UNUSED(found);
    return timer.nsecsElapsed() / 1e3 / 20;
}

std::map<std::string, double> g_results;

void Print(const std::string &name, double value, const char *unit)
{
    g_results[name] = value;
    std::printf("%s: %.3f %s\n", name.c_str(), value, unit);
}

bool Run(const QString &folder, int log2Records, bool busy)
{
    const qint64 records = qint64(1) << log2Records;
    const std::string tag = "2^" + std::to_string(log2Records) + (busy ? " busy" : " idle");
    const qint64 needed = records * 12 + (qint64(1) << 30);
    const qint64 free = platform::freeBytesAt(folder);
    if (free < needed) {
        std::printf("paint %s: skipped, needs %.1f GB free in %s, %.1f GB are\n", tag.c_str(), needed / 1e9,
                    qPrintable(folder), free / 1e9);
        return false;
    }
    QWidget host;
    host.resize(1920, 1040);
    WaveformArea area(false, 64, 2, &host);
    area.SetFileBackedStore(true);
    QElapsedTimer fill;
    fill.start();
    auto idle = [log2Records](qint64 i) { return IdleRow(i, log2Records); };
    const bool filled =
        busy ? SyntheticWaveform::Fill(area.Model().store, &area.Model().summary, records, kPeriod, BusyRow)
             : SyntheticWaveform::Fill(area.Model().store, &area.Model().summary, records, kPeriod, idle);
    if (!filled) {
        std::printf("paint %s: the store could not be filled: %s\n", tag.c_str(),
                    qPrintable(area.Model().store.ErrorString()));
        return false;
    }
    std::printf("store %s: %.1f s to fill and summarise\n", tag.c_str(), fill.elapsed() / 1e3);
    AddRows(area);
    area.UpdateLayout(true);
    area.onStopCapture();
    QImage image(area.size(), QImage::Format_RGB32);
    const quint64 last = quint64(records - 1) * kPeriod;
    Print("paint " + tag + " out", FrameMs(area, image, 0, last + 1), "ms");
    Print("paint " + tag + " end window", FrameMs(area, image, last / 10 * 9, last / 20), "ms");
    Print("paint " + tag + " start window", FrameMs(area, image, last / 20, last / 20), "ms");
    Print("hover " + tag + " start", HoverUs(area.Model(), last / 20), "us");
    Print("hover " + tag + " end", HoverUs(area.Model(), last / 20 * 19), "us");
    return true;
}

void Ratio(const std::string &name, const std::string &numerator, const std::string &denominator)
{
    if (g_results.count(numerator) && g_results.count(denominator) && g_results[denominator] > 0)
        std::printf("ratio %s: %.3f\n", name.c_str(), g_results[numerator] / g_results[denominator]);
}

} // namespace

int main(int argc, char *argv[])
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const BenchWorkFolder home(base, QStringLiteral("bench_paint"));
    if (!home.isValid())
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("work folder: %s, %.1f GB free\n", qPrintable(home.path()),
                platform::freeBytesAt(home.path()) / 1e9);
    for (bool busy : {true, false}) {
        for (int log2Records : {20, 28})
            Run(home.path(), log2Records, busy);
    }
    for (const char *activity : {" busy", " idle"}) {
        const std::string a = activity;
        Ratio("paint" + a + " out", "paint 2^20" + a + " out", "paint 2^28" + a + " out");
        Ratio("paint" + a + " end window", "paint 2^20" + a + " end window",
              "paint 2^28" + a + " end window");
        Ratio("paint" + a + " cursor at end vs start", "paint 2^28" + a + " start window",
              "paint 2^28" + a + " end window");
        Ratio("hover" + a + " end vs start", "hover 2^28" + a + " start", "hover 2^28" + a + " end");
    }
    return 0;
}
