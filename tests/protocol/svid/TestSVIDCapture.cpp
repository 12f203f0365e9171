// A protocol-analyzer page set to SVID in the main window capturing the
// stand-in's traffic: the configuration block the device gets, transaction
// rows and VCC rows exactly as the description reads, and statistics that
// agree with them. The run's evidence (description, exports, statistics,
// calls, the screen with the filter panel) is kept in build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/svid/core/SVIDLayout.h"
#include "protocol/svid/core/cSVIDParam.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <map>
#include <vector>

using namespace SVIDLayout;

namespace {
using BusCaptureEvidence::Hex;

constexpr int kFrames = 60;
constexpr int kVccEvery = 10;

// One transaction of the description, with the VCC readings before it.
struct SvidFrame
{
    int address = 0;
    int command = 0;
    int payload = 0;
    int ack = 2;
    int slave = 0;
    int vcc1 = 0; // 12-bit readings; 0: none
    int vcc2 = 0;
};

// Four VRs in turn: SetVID-fast to a few VIDs, GetReg of the fast slew
// rate (VR 3 refuses it), SetPS; every transaction after a new VCC1
// reading, VCC2 read twice.
std::vector<SvidFrame> Frames()
{
    std::vector<SvidFrame> frames;
    for (int i = 0; i < kFrames; ++i) {
        SvidFrame f;
        f.address = i % 4;
        const int round = i / 4;
        switch (round % 3) {
        case 0:
            f.command = SetVidFastCommand;
            f.payload = 0x61 + (round + f.address) % 4;
            break;
        case 1:
            f.command = GetRegCommand;
            f.payload = 0x24;
            f.slave = 0x0A;
            f.ack = f.address == 3 ? NakAck : AckAck;
            break;
        default:
            f.command = SetPsCommand;
            f.payload = f.address;
            break;
        }
        f.vcc1 = 1000 + 11 * i;
        if (i == 19)
            f.vcc2 = 1844;
        if (i == 39)
            f.vcc2 = 1855;
        frames.push_back(f);
    }
    return frames;
}

QString Traffic(const std::vector<SvidFrame> &frames)
{
    QStringList list;
    for (const SvidFrame &f : frames) {
        QString frame = QStringLiteral("analog1=%1 ").arg(f.vcc1);
        if (f.vcc2)
            frame += QStringLiteral("analog2=%1 ").arg(f.vcc2);
        frame += QStringLiteral("S v%1.%2.%3.%4.%5 P")
                     .arg(f.address, 0, 16)
                     .arg(Hex(quint8(f.command)), Hex(quint8(f.payload)))
                     .arg(f.ack)
                     .arg(Hex(quint8(f.slave)));
        list << frame;
    }
    return QStringLiteral("seed 780\npa-svid VR rate=25000000 frames=\"%1\" gap=20-200\n")
        .arg(list.join(QStringLiteral("; ")));
}

// The description read plainly: VIDs in 5 mV steps from 0.25 V, the fast
// slew-rate register in 1 mV/us, power states of a 5 mV VR.
QString VoltageOf(int vid)
{
    return QString::asprintf("%.03fV", vid ? (vid - 1) * 0.005 + 0.25 : 0.0);
}

// A row's cells after the time: address, command, master and slave
// payload, ACK, error, information.
QStringList ExpectedRows(const std::vector<SvidFrame> &frames)
{
    static const char *const kPowerStates[] = {"Normal mode(0)", "Light load(1)", "Very light load(2)",
                                               "Ultra light load(3)"};
    static const char *const kAcks[] = {"Error(0)", "NAK(1)", "ACK(2)", "Reject(3)"};
    QStringList rows;
    // A new reading is an update; each transaction counts a pending one,
    // and the tenth counted shows just before its transaction.
    int previous[2] = {-1, -1};
    bool pending = false;
    int counted = 0;
    QString vccText;
    for (const SvidFrame &f : frames) {
        const int readings[2] = {f.vcc1, f.vcc2};
        for (int channel = 0; channel < 2; ++channel) {
            const int tenMv = readings[channel] * 125 / 1280;
            if (!readings[channel] || tenMv == previous[channel])
                continue;
            previous[channel] = tenMv;
            vccText = QStringLiteral("VCC(A%1)=%2.%3 V")
                          .arg(channel)
                          .arg(tenMv / 100)
                          .arg(tenMv % 100, 2, 10, QLatin1Char('0'));
            pending = true;
        }
        if (pending && ++counted == kVccEvery) {
            counted = 0;
            rows << QStringLiteral("||||||") + vccText;
        }
        pending = false;
        QString command;
        QString master;
        QString slave = Hex(quint8(f.slave));
        switch (f.command) {
        case SetVidFastCommand:
            command = QStringLiteral("SetVID-fast(01)");
            master = VoltageOf(f.payload) + QStringLiteral(" (%1)").arg(Hex(quint8(f.payload)));
            break;
        case GetRegCommand:
            command = QStringLiteral("GetReg(07)");
            master = QStringLiteral("SR-fast(24)");
            slave = QStringLiteral("%1 mV/us (%2)").arg(f.slave).arg(Hex(quint8(f.slave)));
            break;
        default:
            command = QStringLiteral("SetPS(04)");
            master = QLatin1String(kPowerStates[f.payload]);
            break;
        }
        rows << QStringList{Hex(quint8(f.address)),      command,   master,   slave,
                            QLatin1String(kAcks[f.ack]), QString(), QString()}
                    .join(QLatin1Char('|'));
    }
    return rows;
}
} // namespace

namespace {
// The statistics the description gives: per VR in order of its first
// transaction its acknowledge counts, the SetVID-fast voltages in order of
// first appearance, the GetReg count; "name=transactions", details indented.
QStringList ExpectedStats(const std::vector<SvidFrame> &frames)
{
    struct Vr
    {
        std::vector<std::pair<QString, int>> voltages;
        int getRegs = 0;
        int naks = 0;
    };
    std::vector<int> order;
    std::map<int, Vr> vrs;
    for (const SvidFrame &f : frames) {
        if (!vrs.count(f.address))
            order.push_back(f.address);
        Vr &vr = vrs[f.address];
        if (f.ack == NakAck)
            ++vr.naks;
        if (f.command == GetRegCommand)
            ++vr.getRegs;
        if (f.command != SetVidFastCommand)
            continue;
        const QString name = VoltageOf(f.payload);
        auto it = std::find_if(vr.voltages.begin(), vr.voltages.end(),
                               [&](const std::pair<QString, int> &v) { return v.first == name; });
        if (it == vr.voltages.end())
            vr.voltages.emplace_back(name, 1);
        else
            ++it->second;
    }
    QStringList lines{QStringLiteral("SVID Bus=-1")};
    for (int address : order) {
        const Vr &vr = vrs[address];
        lines << QStringLiteral("Address(%1)=-1").arg(Hex(quint8(address)))
              << QStringLiteral(" Error / NACK=%1").arg(vr.naks) << QStringLiteral(" Error=0")
              << QStringLiteral(" NAK=%1").arg(vr.naks) << QStringLiteral("SetVID-fast(01)=-1");
        for (const auto &v : vr.voltages)
            lines << QStringLiteral("%1=%2").arg(v.first).arg(v.second);
        lines << QStringLiteral("SetVID-slow(02)=-1") << QStringLiteral("SetVID-Decay(03)=-1")
              << QStringLiteral("SetRegADR(05)=0") << QStringLiteral("SetRegDAT(06)=0")
              << QStringLiteral("GetReg(07)=%1").arg(vr.getRegs);
    }
    return lines;
}

QStringList StatLines(const StatRowList &rows, const QString &indent = {})
{
    QStringList lines;
    for (const PTC_STAT &row : rows) {
        lines << indent + row.Name() + QLatin1Char('=') + QString::number(row.transactions);
        lines += StatLines(row.children, indent + QLatin1Char(' '));
    }
    return lines;
}

// The cells of an exported row after its time, as ExpectedRows writes them.
QString ExportedCells(const QByteArray &line)
{
    QStringList cells;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("=\"([^\"]*)\"")).globalMatch(QString::fromUtf8(line));
    while (it.hasNext())
        cells << it.next().captured(1).trimmed();
    return cells.mid(1).join(QLatin1Char('|'));
}
} // namespace

class TestSVIDCapture : public StandInSuite
{
    Q_OBJECT

private slots:
    void pageRowsCarryTheDescribedBus()
    {
        const std::vector<SvidFrame> frames = Frames();
        const QString traffic = Traffic(frames);
        const QStringList rows = ExpectedRows(frames);
        // As the program does at start: the trigger framework encodes the
        // block's trigger program.
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        // The VCC2 drop trigger on, over its default window 1.70 V - 1.95 V.
        const auto prepare = [](PASubWindow *page) {
            static_cast<cSVIDParam *>(page->ProtocolModule()->Param())
                ->SetTriggers(cSVIDParam::Vcc2DropTrigger);
        };
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(standIn, &slot, kReportedId, traffic, rows.size(), &error, 320,
                                        prepare, QStringLiteral("protocol = 1780, SVID, 16, 216, svid\n"));
        QVERIFY2(page, qPrintable(error));

        // The block: SClk, SData, Alert on channels 0-2 and the unused
        // entry; VCC1 unchecked (low code 0, high FFFFh); the VCC2 window
        // 170-195 as codes 6CC0h and 7CC0h with the drop switch 10000; the
        // one object of a trigger that is on, an empty packet entry.
        const QByteArray sent = BusCaptureEvidence::SentBlock(standIn, kConfigSize);
        QCOMPARE(sent.size(), kConfigSize);
        QByteArray expected = BusCaptureEvidence::BlockWith(kConfigSize, {{8, 0},
                                                                          {9, 1},
                                                                          {10, 2},
                                                                          {11, 255},
                                                                          {140, 0xFF},
                                                                          {141, 0xFF},
                                                                          {144, 0xC0},
                                                                          {145, 0x6C},
                                                                          {146, 0xC0},
                                                                          {147, 0x7C},
                                                                          {148, 0x10},
                                                                          {149, 0x27}});
        const QByteArray program =
            BuildProtocolTrigBlock(kTrigBlockKind, nullptr, 0, nullptr, nullptr, 1, false);
        constexpr int kProgram = ProtocolTrigBlock::kProgramOffset;
        constexpr int kProgramBytes = ProtocolTrigBlock::kBodyOffset - kProgram;
        expected.replace(kProgram, kProgramBytes, program.mid(kProgram, kProgramBytes));
        QCOMPARE(sent.toHex(' '), expected.toHex(' '));
        bool sentWithItsSize = false;
        for (const StandInControl::Call &call : standIn.calls({QStringLiteral("paSendCmd")}))
            sentWithItsSize |= call.line == QStringLiteral("paSendCmd(%1, 1, [216 bytes], 216)").arg(slot);
        QVERIFY(sentWithItsSize);

        // Row 0 is the page's note; then the rows as the description reads.
        PADataModel *model = page->DataModel();
        QVERIFY2(model->RecordCount() >= qint64(rows.size() + 1),
                 qPrintable(QString::number(model->RecordCount())));
        for (int r = 0; r < rows.size(); ++r) {
            QStringList cells;
            for (int field = 0; field < kFieldCount; ++field)
                cells << model->DisplayText(r + 1, field + 1).trimmed();
            QCOMPARE(cells.join(QLatin1Char('|')), rows[r]);
        }

        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(StatLines(stats), ExpectedStats(frames));

        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-svid-packets"), traffic, &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        // The export: the header, the note, then the rows.
        QVERIFY2(lines.size() >= rows.size() + 2, qPrintable(QString::number(lines.size())));
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(ExportedCells(lines[r + 2]), rows[r]);

        // The screen again as a user turns to the rest: the filter panel in
        // front, the table scrolled to the acknowledges and the VCC rows'
        // texts.
        page->on_ShowHiteItems(true);
        QCoreApplication::processEvents();
        QVERIFY(page->FilterPanel() && page->FilterPanel()->isVisible());
        QCOMPARE(page->FilterPanel()->metaObject()->className(), "SVIDFilterWidget");
        QScrollBar *across = page->Table()->InnerView()->horizontalScrollBar();
        across->setValue(across->maximum());
        QTest::qWait(300);
        QVERIFY(!ShootScreen(QStringLiteral(LUMIDEX_SCREENS_DIR "/pa-svid-packets.png")).isNull());
    }
};

LUMIDEX_TEST_MAIN(TestSVIDCapture)
#include "TestSVIDCapture.moc"
