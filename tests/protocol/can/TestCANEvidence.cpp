// A protocol-analyzer page set to CAN in the main window capturing the
// stand-in's traffic on the instrument's CAN port: the configuration block
// the device gets, rows that carry exactly the frames of the description,
// and statistics that agree with it. The run's evidence (description,
// exports, statistics, calls, the screen) is kept in build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/can/core/CANLayout.h"
#include "protocol/can/ui/cCANSetDlg.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "protocol/ui/cChannelWidget.h"

#include <QMap>
#include <QRandomGenerator>
#include <QtTest>

using namespace CANLayout;

namespace {
using BusCaptureEvidence::Hex;

struct Frame
{
    int type = 0;
    quint32 id = 0;
    QByteArray data;
    int dlc = 0;
};

// Data and remote frames of both formats with every length code 0-8, and
// a few overload and error frames.
QString Frames(QVector<Frame> *reading)
{
    QRandomGenerator random(1640);
    QStringList frames;
    for (int i = 0; i < 240; ++i) {
        const int kind = random.bounded(10);
        Frame f;
        QStringList tokens;
        if (kind == 9) {
            f.type = random.bounded(2) ? OverloadFrame : ErrorFrame;
            tokens << (f.type == OverloadFrame ? QStringLiteral("O") : QStringLiteral("X")) << QStringLiteral("00")
                   << QStringLiteral("00");
        } else {
            const bool extended = kind % 2;
            const bool remote = kind >= 7;
            f.type = (remote ? 2 : 0) + (extended ? 1 : 0);
            f.id = extended ? random.bounded(0x20000000u) : random.bounded(0x800u);
            f.dlc = random.bounded(9);
            tokens << QStringLiteral("%1%2:%3")
                          .arg(remote ? QLatin1Char('R') : QLatin1Char('D'))
                          .arg(extended ? QStringLiteral("X") : QString())
                          .arg(f.id, 0, 16);
            if (remote) {
                tokens << QStringLiteral("dlc=%1").arg(f.dlc);
            } else {
                for (int n = 0; n < f.dlc; ++n) {
                    f.data.append(char(random.bounded(256)));
                    tokens << Hex(quint8(f.data.back()));
                }
            }
        }
        frames << tokens.join(QLatin1Char(' '));
        reading->append(f);
    }
    return frames.join(QStringLiteral("; "));
}
} // namespace

class TestCANEvidence : public StandInSuite
{
    Q_OBJECT

private slots:
    void canPortRowsCarryTheDescribedFrames()
    {
        QVector<Frame> reading;
        const QString traffic = QStringLiteral("seed 40\npa-blocks 4-4096\npa-can C rate=500000 frames=\"%1\" gap=3-30\n")
                                    .arg(Frames(&reading));
        QString error;
        bool offered = false;
        BusWindowRun run;
        PASubWindow *page = run.Capture(
            standIn, &slot, kReportedId, traffic, reading.size(), &error, 322, [&](PASubWindow *p) {
                QVERIFY(BusCaptureEvidence::EditSettingsPage<cCommonSetDlg>(p, kReportedId, [&](cCommonSetDlg *dialog) {
                    offered = dialog->ChannelWidget()->PortKind() == cChannelWidget::CanPort;
                    dialog->ChannelWidget()->SetPortSelection(true);
                }));
            });
        QVERIFY2(page, qPrintable(error));
        QVERIFY(offered);

        // The block on the CAN port, 16 samples a bit at 500 kbit/s.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize),
                 BusCaptureEvidence::BlockWith(
                     kConfigSize, {{8, 0x00}, {9, 0x80}, {137, 0x20}, {138, 0x7F}, {139, 16}, {141, 8}}));

        PADataModel *model = page->DataModel();
        QMap<int, int> perType;
        for (int i = 0; i < reading.size(); ++i) {
            const Frame &f = reading[i];
            const PAReportRecord row = model->CopyRecord(i + 1); // after the page's note
            QCOMPARE(row.values[TypeField].toInt(), f.type);
            if (f.type >= OverloadFrame) {
                QCOMPARE(row.values[IdField].toUInt(), 0u);
                QCOMPARE(int(row.flags), 0);
            } else {
                QCOMPARE(row.values[IdField].toUInt(), f.id);
                QCOMPARE(int(row.flags), 15);
                QCOMPARE(row.values[AckField].toBool(), false);
                QCOMPARE(row.values[ErrorField].toString(), QString());
            }
            if (f.type == DataBase || f.type == DataExtended) {
                QCOMPARE(row.values[DlcField].toInt(), f.dlc);
                QCOMPARE(row.values[DataField].toByteArray().mid(1), f.data);
            }
            perType[f.type] += 1;
        }
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        for (const PTC_STAT &row : stats) {
            if (row.id == 3) // format rows: keyed by frame type
                QCOMPARE(row.transactions, perType.value(row.value));
            if (row.id == 2 && (row.value == OverloadFrame || row.value == ErrorFrame))
                QCOMPARE(row.transactions, perType.value(row.value));
        }

        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-can-packets"), traffic, &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
    }
};

LUMIDEX_TEST_MAIN(TestCANEvidence)
#include "TestCANEvidence.moc"
