#pragma once

// A protocol-analyzer page capturing a bus of the program on the stand-in,
// and the evidence of the run: the traffic description (.traffic), the
// page's own exports (.csv, .txt), the statistics as the page's view shows
// them (.stats: name, transactions and bytes by depth), the device calls
// with their blocks (.calls) and the screen with the page in the main
// window after the run (.png; the run in the window is BusWindowRun's).

#include "DeviceBindingFixture.h"
#include "ScreenShot.h"
#include "StandInControl.h"
#include "tests/device/pa/PARunFixture.h"
#include "tests/device/pa/PARunWait.h"

#include "app/kit/VxTableView.h"
#include "decode/core/ReportJob.h"
#include "decode/core/ReportSaveOptions.h"
#include "page/ui/LaToolBar.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "papage/ui/PASubWindow.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "protocol/modules/ProgramProtocolModules.h"
#include "protocol/ui/cCommonSetDlg.h"
#include "waveform/core/vXDataStream.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <functional>
#include <initializer_list>
#include <utility>
#include <memory>

namespace BusCaptureEvidence {

// A byte as two upper-case hexadecimal digits, as a traffic description writes it.
inline QString Hex(quint8 b)
{
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

// The printable form of bus bytes, read from the description alone.
inline QString Printable(const QByteArray &bytes)
{
    QString text;
    for (char c : bytes)
        text += quint8(c) >= 0x20 && quint8(c) <= 0x7E ? QChar(c) : QChar('.');
    return text;
}

// The last block of `size` bytes the device got with command 1 (empty
// when none came).
inline QByteArray SentBlock(StandInControl &standIn, int size)
{
    QByteArray block;
    for (const StandInControl::Call &call : standIn.calls({QStringLiteral("paSendCmd")})) {
        if (call.block.size() == size)
            block = call.block;
    }
    return block;
}

// `size` zero bytes but for the given offset, value pairs.
inline QByteArray BlockWith(int size, std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray block(size, '\0');
    for (const auto &b : bytes)
        block[b.first] = char(b.second);
    return block;
}

inline void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// The statistics rows as text, one row a line: depth, name, the counters.
inline QString StatsText(const StatRowList &rows, int depth = 0)
{
    QString text;
    for (const PTC_STAT &row : rows) {
        text += QString(2 * depth, QLatin1Char(' ')) + row.Name() + QLatin1Char('\t') +
                (row.transactions < 0 ? QString() : QString::number(row.transactions)) + QLatin1Char('\t') +
                (row.bytes < 0 ? QString() : QString::number(row.bytes)) + QLatin1Char('\n');
        text += StatsText(row.children, depth + 1);
    }
    return text;
}

// The row of `name` among `rows` (one level of the tree), or null.
inline const PTC_STAT *FindStatRow(const StatRowList &rows, const QString &name)
{
    for (const PTC_STAT &row : rows) {
        if (row.Name() == name)
            return &row;
    }
    return nullptr;
}

// A statistics row's counters, "transactions/bytes"; "missing" for none.
inline QString StatCounts(const PTC_STAT *row)
{
    return row ? QStringLiteral("%1/%2").arg(row->transactions).arg(row->bytes) : QStringLiteral("missing");
}

// The program's buses as a stand-in device of `model` offers them (its own
// ports follow from the model), in the stand-in's settings form.
inline QString Offers(int model)
{
    QString offers = QStringLiteral("protocol = 1600, I2C, 14, 548, i2c\nprotocol = 1610, SPI, 19, 798, spi\n");
    offers += QStringLiteral("protocol = 1630, BiSS-C, 12, 638, bissc\n");
    offers += QStringLiteral("protocol = 1650, DALI, 13, 318, dali\n");
    offers += QStringLiteral("protocol = 1640, CAN, 16, 668, can\n");
    offers += QStringLiteral("protocol = 1620, UART, 22, 782, uart\n");
    offers += QStringLiteral("protocol = 1680, LIN, 14, 544, lin\n");
    offers += QStringLiteral("protocol = 1670, I2S, 12, 106, i2s\n");
    offers += QStringLiteral("protocol = 1700, Modbus, 22, 782, modbus\n");
    offers += QStringLiteral("protocol = 1720, PROFIBUS, 14, 748, profibus\n");
    offers += QStringLiteral("protocol = 1760, USB 1.1, 14, 544, usb11\n");
    offers += QStringLiteral("protocol = 1730, PWM, 24, 1180, pwm\n");
    // The SD form judges its two block sizes itself.
    offers += QStringLiteral("protocol = 1340, SD 3.0, 28, 0, sd\n");
    offers += QStringLiteral("protocol = 1310, eMMC, 28, 504, emmc\n");
    offers += QStringLiteral("model = %1\n").arg(model);
    return offers;
}

// `prepare` sees the page before a run and may set the page's module up (a
// settings page's OK, say): what it leaves in the module is then confirmed
// into the page's store, as the protocol settings dialog's OK does, since
// the run reads its block there.
inline void Prepare(PASubWindow *page, int protocolId, const std::function<void(PASubWindow *)> &prepare)
{
    if (!prepare)
        return;
    prepare(page);
    QByteArray block(cProtocolSettingStore::kParamBufferSize, '\0');
    const int size = ProtocolModule_GetParamBlock(page->ProtocolModule(), block.data(), block.size());
    page->ProtocolSettingStore()->SaveParamBlock(protocolId, block.constData(), size);
}

// A run through the page toolbar's Go until `arrived` holds, then its Stop
// (a packet the bus leaves open comes with the stop); false when it did not
// get there or did not end.
inline bool Run(PASubWindow *page, const std::function<bool()> &arrived)
{
    emit page->ToolBar()->sig_bnStartCapture_clicked();
    const bool got = WaitFor(arrived);
    emit page->ToolBar()->sig_bnStopCapture_clicked();
    return WaitFor([&] { return !page->IsBusy(); }) && got;
}

// A run until `rows` packet rows arrived; false with the reason.
inline bool RunRows(StandInControl &standIn, PASubWindow *page, qint64 rows, QString *error)
{
    if (Run(page, [&] { return page->Session()->PacketCount() >= rows; }))
        return true;
    *error = QStringLiteral("%1 rows of %2; %3")
                 .arg(page->Session()->PacketCount())
                 .arg(rows)
                 .arg(standIn.lastError());
    return false;
}

// Connects a stand-in device of `model` offering the program's buses and
// runs the traffic on a page of `protocolId` of its own (no main window)
// until `rows` packet rows arrived (Prepare and RunRows). Null (with the
// reason) when the run does not get there.
inline std::unique_ptr<PASubWindow> Capture(StandInControl &standIn, int *slot, int protocolId,
                                            const QString &traffic, qint64 rows, QString *error,
                                            int model = 320,
                                            const std::function<void(PASubWindow *)> &prepare = {})
{
    RegisterProgramProtocolModules();
    if (!PARunFixture::Connect(standIn, slot, traffic, protocolId, 1, 0, Offers(model))) {
        *error = QStringLiteral("connect: ") + standIn.lastError();
        return nullptr;
    }
    standIn.clearLog();
    std::unique_ptr<PASubWindow> page(new PASubWindow);
    page->iVMIndex = *slot;
    page->iProtocolID = protocolId;
    page->strFilePath = QStringLiteral("C:/data/bus.VKW");
    page->OnDeviceSelected();
    page->resize(1020, 752);
    page->show();
    Prepare(page.get(), protocolId, prepare);
    if (!RunRows(standIn, page.get(), rows, error))
        return nullptr;
    return page;
}

// The settings page of the page's module, opened on the block the page
// stores for `reportedId` as the protocol settings dialog opens it, changed
// by `edit`, then confirmed with OK. False when the module's page is not a
// `Dlg` (nothing is changed then).
template <class Dlg, class Edit>
bool EditSettingsPage(PASubWindow *page, int reportedId, Edit edit)
{
    cProtocolModule *module = page->ProtocolModule();
    const QByteArray stored = page->ProtocolSettingStore()->ParamBlock(reportedId);
    ProtocolModule_LoadParamBlock(module, stored.constData(), stored.size());
    std::unique_ptr<cCommonSetDlg> dialog(ProtocolModule_CreateSettingDlg(module, page->iVMIndex));
    auto *settings = qobject_cast<Dlg *>(dialog.get());
    if (!settings)
        return false;
    edit(settings);
    settings->SettingOK();
    return true;
}

// The device calls one a line, each block the call sent on the next.
inline QByteArray CallsText(StandInControl &standIn)
{
    QByteArray calls;
    for (const StandInControl::Call &call : standIn.calls()) {
        calls += call.line.toUtf8() + '\n';
        if (!call.block.isEmpty())
            calls += "  " + call.block.toHex(' ') + '\n';
    }
    return calls;
}

// The screen (a PNG at `path`) with the page as the main window shows it
// after a run and what a user opens to read one: the packet in view with
// the longest detail selected, its detail beside the table, the navigator's
// first statistics row with rows under it current and those rows in the
// statistics tree. A trend graph shows in place of the table and has no
// rows to select. False with the reason when the page is not shown in the
// main window or shows none of it.
inline bool ShootPage(PASubWindow *page, const QString &path, QString *error)
{
    QWidget *window = page->window();
    if (window == page || !window->inherits("VXNMainWindow") || !page->isVisible()) {
        *error = QStringLiteral("the page is not shown in the main window");
        return false;
    }
    if (!page->GraphMode()) {
        PAPacketTable *table = page->PacketTable();
        const int detail = page->DataModel()->DetailColumn();
        const int shown = qMin(table->RowCount(), page->Table()->VisibleRowCount());
        int row = -1;
        int longest = 0;
        for (int r = 0; r < shown; ++r) {
            const int length =
                table->data(table->index(r, detail), PADataModel::DetailRole).toString().size();
            if (length > longest) {
                row = r;
                longest = length;
            }
        }
        if (row < 0) {
            *error = QStringLiteral("none of the %1 rows in view has a detail").arg(shown);
            return false;
        }
        page->onGotoRec(int(table->RecordOfRow(row)));
        if (page->DetailEdit()->toPlainText().isEmpty()) {
            *error = QStringLiteral("row %1 selected, its detail not shown").arg(row);
            return false;
        }
    }
    page->on_ShowDetail(true);
    page->on_ShowNavigator(true);
    const StatRowList &statistics = page->Statistics();
    QTreeWidget *navigator = page->NavTree();
    if (!statistics.empty() && navigator->topLevelItemCount() != int(statistics.size())) {
        *error = QStringLiteral("the navigator shows %1 of %2 statistics rows")
                     .arg(navigator->topLevelItemCount())
                     .arg(statistics.size());
        return false;
    }
    for (size_t i = 0; i < statistics.size(); ++i) {
        if (statistics[i].children.empty())
            continue;
        navigator->setCurrentItem(navigator->topLevelItem(int(i)));
        if (page->StatTree()->topLevelItemCount() != int(statistics[i].children.size())) {
            *error = QStringLiteral("the statistics tree shows %1 of the %2 rows under \"%3\"")
                         .arg(page->StatTree()->topLevelItemCount())
                         .arg(statistics[i].children.size())
                         .arg(statistics[i].Name());
            return false;
        }
        break;
    }
    // The pointer off the page: over a row it would be drawn hovered and
    // bring up the packet's hint.
    QCursor::setPos(window->geometry().bottomRight());
    // The docks and the table settle before the screen is read.
    QTest::qWait(300);
    if (ShootScreen(path).isNull()) {
        *error = QStringLiteral("screenshot not written");
        return false;
    }
    return true;
}

// Saves the page and opens the saved body on `reopened`, a new page that
// it puts on the same device and protocol; false with the reason.
inline bool Reopen(PASubWindow *page, PASubWindow *reopened, QString *error, QByteArray *saved = nullptr)
{
    QByteArray body;
    {
        vXDataStream out(&body, QIODevice::WriteOnly);
        if (!page->SavePage(out, false, false, -1, -1)) {
            *error = QStringLiteral("the page was not saved");
            return false;
        }
        out.Finish();
    }
    if (saved)
        *saved = body;
    reopened->iVMIndex = page->iVMIndex;
    reopened->iProtocolID = page->iProtocolID;
    reopened->strFilePath = QStringLiteral("C:/data/bus.VKW");
    reopened->OnDeviceSelected();
    vXDataStream in(&body, QIODevice::ReadOnly);
    if (!reopened->LoadPage(in, false) || !reopened->ReloadAfterLoad()) {
        *error = QStringLiteral("reopened: ") + reopened->LoadError();
        return false;
    }
    return true;
}

// Saves the page, opens the saved body on a new page of the same device and
// protocol and exports its rows: true when the export equals the page's
// own (<dir>/<name>.csv, written by Keep), else false with the reason.
inline bool ReopenedExportsTheSame(PASubWindow *page, const QString &dir, const QString &name, QString *error)
{
    PASubWindow reopened;
    QByteArray body;
    if (!Reopen(page, &reopened, error, &body))
        return false;
    // The reopened rows reach its table once its passes are through.
    WaitFor([&] { return !reopened.IsBusy() && reopened.PacketTable()->RowCount() > 0; });
    const QString base = dir + QLatin1Char('/') + name;
    ReportJob job;
    if (!reopened.PacketTable()->SaveAsCsv(base + QStringLiteral(".reopened.csv"), ReportSaveOptions(), &job, error)) {
        *error += QStringLiteral(" (reopened: %1 records, %2 table rows, %3 columns; %4 bytes saved)")
                      .arg(reopened.DataModel()->RecordCount())
                      .arg(reopened.PacketTable()->RowCount())
                      .arg(reopened.PacketTable()->ColumnCount())
                      .arg(body.size());
        return false;
    }
    QFile first(base + QStringLiteral(".csv"));
    QFile second(base + QStringLiteral(".reopened.csv"));
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the exports cannot be read");
        return false;
    }
    const QByteArray a = first.readAll();
    const QByteArray b = second.readAll();
    second.close();
    QFile::remove(base + QStringLiteral(".reopened.csv"));
    if (a != b) {
        *error = QStringLiteral("the reopened page exports other rows (%1 and %2 bytes)").arg(a.size()).arg(b.size());
        return false;
    }
    return true;
}

// Whether Keep checks the page file too: the page saved and opened again on
// a new page of its device exports the same rows (ReopenedExportsTheSame).
enum Reopening
{
    NotReopened,
    Reopened
};

// Writes the evidence files <dir>/<name>.{traffic,csv,txt,stats,calls} and
// the screen as ShootPage shows it as <dir>/<name>.png, then checks the
// page file as `reopening` asks. The lines of the CSV export (its header
// line first); none, with the reason, on a failure.
inline QList<QByteArray> Keep(StandInControl &standIn, PASubWindow *page, const QString &dir,
                              const QString &name, const QString &traffic, QString *error,
                              Reopening reopening = NotReopened)
{
    QDir().mkpath(dir);
    const QString base = dir + QLatin1Char('/') + name;
    Write(base + QStringLiteral(".traffic"), traffic.toUtf8());
    ReportJob job;
    if (!page->PacketTable()->SaveAsCsv(base + QStringLiteral(".csv"), ReportSaveOptions(), &job, error) ||
        !page->PacketTable()->SaveAsTxt(base + QStringLiteral(".txt"), ReportSaveOptions(), &job, error))
        return {};
    StatRowList stats;
    ProtocolModule_StatRows(page->ProtocolModule(), &stats);
    Write(base + QStringLiteral(".stats"), StatsText(stats).toUtf8());
    Write(base + QStringLiteral(".calls"), CallsText(standIn));
    if (!ShootPage(page, base + QStringLiteral(".png"), error))
        return {};
    if (reopening == Reopened && !ReopenedExportsTheSame(page, dir, name, error))
        return {};
    QFile csv(base + QStringLiteral(".csv"));
    if (!csv.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the export cannot be read");
        return {};
    }
    return csv.readAll().split('\r');
}

} // namespace BusCaptureEvidence
