// Speed of the LA page's report area over a decode report of many rows (the
// SPMI report's text form) shown in a VxTableView as the page shows it:
// following the cursor to a time near the last row (row search, scroll,
// painting) next to the same near the first rows; a LaSearchThread search
// from row 0 for a text only in the last row next to a plain byte scan of
// the same text; a CSV save through LaRptSaveThread next to a plain write of
// the same number of bytes.
//
// Usage: bench_report [work folder] [million rows=10]
#include "BenchWorkFolder.h"
#include "app/core/cMemManager.h"
#include "app/kit/VxTableView.h"
#include "decode/core/LaDecodeReport.h"
#include "lapage/core/LaReportRules.h"
#include "lapage/core/LaRptSaveThread.h"
#include "lapage/core/LaSearchThread.h"
#include "platform/LocalDrives.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>

#include <cstdio>
#include <cstring>

namespace {

constexpr qint64 kPeriodPs = 5000; // 200 MHz
constexpr int kSteps = 200;

QByteArray ReportText(qint64 rows)
{
    QByteArray text("Sample,C,A,SR,Device Address(Hex),Command(Hex),Data(Hex),Parity\r\n");
    text.reserve(int(qMin<qint64>(rows * 64 + 128, 0x7FFFFFF0)));
    static const char *const commands[] = {"4A (Register Write: Ah)", "62 (Register Read: 2h)",
                                           "1A (Transfer Bus Ownership)"};
    for (qint64 r = 0; r < rows; ++r) {
        text += QByteArray::number(r * 40);
        text += ",,SA=00,,SA=0";
        text += char('0' + r % 8);
        text += ',';
        text += r == rows - 1 ? "FF (Only At The End)" : commands[r % 3];
        text += ',';
        text += QByteArray::number(int(r & 0xFF), 16).toUpper();
        text += ",OK\r\n";
    }
    return text;
}

// Follows the cursor to kSteps times around row `around`: the page's row
// search, the scroll and a paint of the view each.
double FollowMs(VxTableView &view, const QAbstractItemModel *model, int around)
{
    QElapsedTimer clock;
    clock.start();
    for (int k = 0; k < kSteps; ++k) {
        quint64 t = 0;
        LaReportRules::CellTime(model, qBound(0, around + (k % 20) - 10, model->rowCount() - 1), 0, t);
        const int row = LaReportRules::FindRowByTime(model, 0, model->rowCount() - 1, t + 1);
        view.ScrollBar()->setValue(row);
        view.repaint();
    }
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const qint64 rows = (argc > 2 ? QByteArray(argv[2]).toLongLong() : 10) * 1000000;
    BenchWorkFolder home(base, QStringLiteral("bench_report"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!home.isValid() || rows <= 0)
        return 1;
    // The text, the row table and the saved file: about 64 + 8 bytes a row
    // in memory and 64 on disk, twice (the save and the plain write).
    const qint64 memoryNeeded = rows * 80;
    const qint64 diskNeeded = rows * 64 * 2;
    cMemManager memory;
    const qint64 freeMemory = qint64(memory.RefreshMemoryInfo()) * 1024;
    const qint64 freeDisk = platform::freeBytesAt(home.path());
    std::printf("work folder: %s, %.1f GB free disk, %.1f GB memory budget\n", qPrintable(home.path()),
                freeDisk / 1e9, freeMemory / 1e9);
    if (freeMemory > 0 && freeMemory < memoryNeeded) {
        std::printf("report: skipped, needs %.1f GB of memory\n", memoryNeeded / 1e9);
        return 0;
    }
    if (freeDisk < diskNeeded) {
        std::printf("report: skipped, needs %.1f GB free in %s\n", diskNeeded / 1e9, qPrintable(home.path()));
        return 0;
    }

    QByteArray text = ReportText(rows);
    LaDecodeReport report;
    QElapsedTimer clock;
    clock.start();
    report.SetSource(text.data(), false, kPeriodPs, 0, false);
    std::printf("rows: %d\n", report.RowCount());
    std::printf("report load: %.1f ms\n", clock.nsecsElapsed() / 1e6);

    VxTableView view;
    view.resize(1200, 400);
    view.setModel(&report);
    view.show();
    QCoreApplication::processEvents();
    const double startMs = FollowMs(view, &report, 10);
    const double endMs = FollowMs(view, &report, report.RowCount() - 11);
    std::printf("report scroll start: %.3f ms per step\n", startMs / kSteps);
    std::printf("report scroll end: %.3f ms per step\n", endMs / kSteps);
    std::printf("ratio report scroll end: %.2f\n", startMs / endMs);

    const QByteArray needle("Only At The End");
    {
        LaSearchThread search(nullptr, 2, &report, 0, QString::fromLatin1(needle), false, -1, 0);
        int hit = -1;
        QObject::connect(&search, &LaSearchThread::sigFinished, [&hit](int row, int) { hit = row; });
        clock.restart();
        search.start();
        search.wait();
        const double searchMs = clock.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
        clock.restart();
        const char *found = static_cast<const char *>(memmem(text.constData(), size_t(text.size()),
                                                             needle.constData(), size_t(needle.size())));
        const double plainMs = qMax(0.001, clock.nsecsElapsed() / 1e6);
        std::printf("report search: %.1f ms (row %d)\n", searchMs, hit);
        std::printf("plain scan: %.1f ms (%s)\n", plainMs, found ? "found" : "missing");
        std::printf("ratio report search: %.2f\n", plainMs / searchMs);
    }

    {
        ReportSaveOptions options;
        options.Reset();
        options.fileName = home.path() + QStringLiteral("/report.csv");
        const QByteArray chunk(1 << 20, 'x');
        // Both writes below get their page cache from pages a file of the
        // same size just gave back: the first file a run writes would
        // otherwise pay alone for memory the system had not used yet.
        {
            QFile warm(home.path() + QStringLiteral("/warm.csv"));
            warm.open(QIODevice::WriteOnly);
            for (qint64 done = 0; done < qint64(text.size()) * 4 / 3; done += chunk.size())
                warm.write(chunk);
        }
        QFile::remove(home.path() + QStringLiteral("/warm.csv"));
        LaRptSaveThread save(nullptr, 2, &report, options);
        clock.restart();
        save.start();
        save.wait();
        const double saveMs = clock.nsecsElapsed() / 1e6;
        const qint64 bytes = QFileInfo(options.fileName).size();
        QFile::remove(options.fileName);
        clock.restart();
        {
            QFile plain(home.path() + QStringLiteral("/plain.csv"));
            plain.open(QIODevice::WriteOnly);
            for (qint64 done = 0; done < bytes; done += chunk.size())
                plain.write(chunk.constData(), qMin<qint64>(chunk.size(), bytes - done));
            plain.flush();
        }
        const double plainMs = clock.nsecsElapsed() / 1e6;
        QFile::remove(home.path() + QStringLiteral("/plain.csv"));
        std::printf("report save: %.1f ms (%.1f MB)\n", saveMs, bytes / 1e6);
        std::printf("plain write: %.1f ms\n", plainMs);
        std::printf("ratio report save: %.2f\n", plainMs / saveMs);
    }
    return 0;
}
