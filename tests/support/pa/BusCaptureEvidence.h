#pragma once

// A protocol-analyzer page capturing a bus of the program on the stand-in,
// and the evidence of the run kept beside its screenshot: the traffic
// description (.traffic), the page's own exports (.csv, .txt), the
// statistics as the page's view shows them (.stats: name, transactions and
// bytes by depth) and the device calls with their blocks (.calls).

#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "tests/device/pa/PARunFixture.h"
#include "tests/device/pa/PARunWait.h"

#include "decode/core/ReportJob.h"
#include "decode/core/ReportSaveOptions.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "papage/ui/PASubWindow.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "protocol/modules/ProgramProtocolModules.h"
#include "protocol/ui/cCommonFilterDlg.h"
#include "waveform/core/vXDataStream.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QTreeWidget>
#include <QWidget>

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

inline void FillTree(QTreeWidget *tree, QTreeWidgetItem *parent, const StatRowList &rows)
{
    for (const PTC_STAT &row : rows) {
        const QStringList cells{row.Name(), row.transactions < 0 ? QString() : QString::number(row.transactions),
                                row.bytes < 0 ? QString() : QString::number(row.bytes)};
        auto *item = parent ? new QTreeWidgetItem(parent, cells) : new QTreeWidgetItem(tree, cells);
        FillTree(tree, item, row.children);
    }
}

// Connects a stand-in device offering the program's buses, runs the
// traffic on a page of `protocolId` until `rows` packet rows arrived, and
// stops (a packet the bus leaves open comes with the stop). The device is of
// `model` (its own ports follow from it); `prepare` sees the page before the
// run and may set the page's module up (a settings page's OK, say): what it
// leaves in the module is then confirmed into the page's store, as the
// protocol settings dialog's OK does, since the run reads its block there.
// Null (with the reason) when the run does not get there.
inline std::unique_ptr<PASubWindow> Capture(StandInControl &standIn, int *slot, int protocolId,
                                            const QString &traffic, qint64 rows, QString *error, int model = 320,
                                            const std::function<void(PASubWindow *)> &prepare = {})
{
    RegisterProgramProtocolModules();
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
    offers += QStringLiteral("model = %1\n").arg(model);
    if (!PARunFixture::Connect(standIn, slot, traffic, protocolId, 1, 0, offers)) {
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
    if (prepare) {
        prepare(page.get());
        QByteArray block(cProtocolSettingStore::kParamBufferSize, '\0');
        const int size = ProtocolModule_GetParamBlock(page->ProtocolModule(), block.data(), block.size());
        page->ProtocolSettingStore()->SaveParamBlock(protocolId, block.constData(), size);
    }
    page->onCaptureStart();
    const bool arrived = WaitFor([&] { return page->Session()->PacketCount() >= rows; });
    page->onCaptureStopCheck();
    if (!WaitFor([&] { return !page->IsBusy(); }) || !arrived) {
        *error = QStringLiteral("%1 rows of %2; %3").arg(page->Session()->PacketCount()).arg(rows).arg(standIn.lastError());
        return nullptr;
    }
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

// Writes the evidence files <dir>/<name>.{traffic,csv,txt,stats,calls,png}.
inline bool Keep(StandInControl &standIn, PASubWindow *page, int slot, const QString &dir, const QString &name,
                 const QString &traffic, QString *error)
{
    QDir().mkpath(dir);
    const QString base = dir + QLatin1Char('/') + name;
    Write(base + QStringLiteral(".traffic"), traffic.toUtf8());
    ReportJob job;
    if (!page->PacketTable()->SaveAsCsv(base + QStringLiteral(".csv"), ReportSaveOptions(), &job, error) ||
        !page->PacketTable()->SaveAsTxt(base + QStringLiteral(".txt"), ReportSaveOptions(), &job, error))
        return false;
    StatRowList stats;
    ProtocolModule_StatRows(page->ProtocolModule(), &stats);
    Write(base + QStringLiteral(".stats"), StatsText(stats).toUtf8());
    QByteArray calls;
    for (const StandInControl::Call &call : standIn.calls()) {
        calls += call.line.toUtf8() + '\n';
        if (!call.block.isEmpty())
            calls += "  " + call.block.toHex(' ') + '\n';
    }
    Write(base + QStringLiteral(".calls"), calls);

    // The page beside the module's filter panel and its statistics tree.
    QWidget shot;
    auto *layout = new QHBoxLayout(&shot);
    page->setParent(&shot);
    layout->addWidget(page, 3);
    cCommonFilterDlg *panel = ProtocolModule_CreateFilterWidget(page->ProtocolModule(), slot);
    if (panel) {
        panel->setParent(&shot);
        layout->addWidget(panel, 1);
    }
    auto *tree = new QTreeWidget(&shot);
    tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Txns"), QStringLiteral("Bytes")});
    FillTree(tree, nullptr, stats);
    tree->expandAll();
    layout->addWidget(tree, 2);
    shot.resize(1600, 760);
    shot.show();
    QCoreApplication::processEvents();
    const bool saved = shot.grab().save(base + QStringLiteral(".png"));
    page->setParent(nullptr);
    if (!saved)
        *error = QStringLiteral("screenshot not written");
    return saved;
}

// Saves the page, opens the saved body on a new page of the same device and
// protocol and exports its rows: true when the export equals the page's
// own (<dir>/<name>.csv, written by Keep), else false with the reason.
inline bool ReopenedExportsTheSame(PASubWindow *page, int slot, int protocolId, const QString &dir,
                                   const QString &name, QString *error)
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
    PASubWindow reopened;
    reopened.iVMIndex = slot;
    reopened.iProtocolID = protocolId;
    reopened.strFilePath = QStringLiteral("C:/data/bus.VKW");
    reopened.OnDeviceSelected();
    vXDataStream in(&body, QIODevice::ReadOnly);
    if (!reopened.LoadPage(in, false) || !reopened.ReloadAfterLoad()) {
        *error = QStringLiteral("reopened: ") + reopened.LoadError();
        return false;
    }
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

} // namespace BusCaptureEvidence
