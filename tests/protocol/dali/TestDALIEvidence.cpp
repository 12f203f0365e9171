// A protocol-analyzer page set to DALI in the main window capturing the
// stand-in's traffic on the instrument's RS-485 port: the configuration
// block the device gets, rows that carry exactly the frames of the
// description, and statistics that agree with it. The run's evidence
// (description, exports, statistics, calls, the screen) is kept in
// build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/dali/core/DALILayout.h"
#include "protocol/dali/ui/cDALISetDlg.h"
#include "protocol/ui/cChannelWidget.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace DALILayout;

namespace {
using BusCaptureEvidence::Hex;

// One frame as the description says it: its bytes, its kind ("F" forward,
// "B" backward) and the statistics row a forward frame counts under (-1:
// none).
struct Frame
{
    QByteArray bytes;
    int position = -1;
};

// Queries to short addresses with their answers, group and broadcast
// commands, special commands and 24-bit device commands.
QString Frames(QVector<Frame> *reading)
{
    QRandomGenerator random(1650);
    QStringList frames;
    const auto add = [&](const QString &kind, const QByteArray &bytes, int position) {
        QStringList tokens{kind};
        for (char c : bytes)
            tokens << Hex(quint8(c));
        frames << tokens.join(QLatin1Char(' '));
        reading->append({bytes, position});
    };
    add(QStringLiteral("F"), QByteArray("\x01\x90", 2), ShortPosition);
    add(QStringLiteral("B"), QByteArray("\x04", 1), ResponsePosition);
    for (int i = 0; i < 200; ++i) {
        const int kind = random.bounded(5);
        const char data = char(random.bounded(256));
        if (kind == 0) {
            add(QStringLiteral("F"), QByteArray(1, char((random.bounded(64) << 1) | 1)) + data, ShortPosition);
            add(QStringLiteral("B"), QByteArray(1, char(random.bounded(256))), ResponsePosition);
        } else if (kind == 1) {
            add(QStringLiteral("F"), QByteArray(1, char(0x80 | (random.bounded(16) << 1) | 1)) + data, GroupPosition);
        } else if (kind == 2) {
            add(QStringLiteral("F"), QByteArray(1, char(0xFE)) + data, BroadcastPosition);
        } else if (kind == 3) {
            add(QStringLiteral("F"), QByteArray(1, char(0xA1 + 2 * random.bounded(32))) + data, SpecialPosition);
        } else {
            add(QStringLiteral("F"), QByteArray(1, char(random.bounded(64) << 1)) + '\xFE' + data, -1);
        }
    }
    return frames.join(QStringLiteral("; "));
}
} // namespace

class TestDALIEvidence : public StandInSuite
{
    Q_OBJECT

private slots:
    void rs485PortRowsCarryTheDescribedFrames()
    {
        QVector<Frame> reading;
        const QString traffic =
            QStringLiteral("seed 24\npa-blocks 4-4096\npa-dali D rate=1200 frames=\"%1\" gap=20-60\n").arg(Frames(&reading));
        QString error;
        bool offered = false;
        BusWindowRun run;
        PASubWindow *page = run.Capture(
            standIn, &slot, kReportedId, traffic, reading.size(), &error, 321, [&](PASubWindow *p) {
                QVERIFY(BusCaptureEvidence::EditSettingsPage<cDALISetDlg>(p, kReportedId, [&](cDALISetDlg *dialog) {
                    offered = dialog->ChannelWidget()->PortKind() == cChannelWidget::Rs485TxPort;
                    dialog->ChannelWidget()->SetPortSelection(true);
                }));
            });
        QVERIFY2(page, qPrintable(error));
        QVERIFY(offered);

        // The block on the RS-485 port at the page's 1 MHz and 1200 bit/s.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize),
                 BusCaptureEvidence::BlockWith(
                     kConfigSize, {{8, 14}, {137, 416 & 0xFF}, {138, 416 >> 8}, {140, 208}, {143, 0x40}}));

        // Row 0 is the page's note; then one row per frame.
        PADataModel *model = page->DataModel();
        int counted[PositionCount] = {};
        for (int i = 0; i < reading.size(); ++i) {
            const Frame &f = reading[i];
            const qint64 record = i + 1;
            QCOMPARE(model->DisplayText(record, 1), QString::fromLatin1(f.bytes.toHex().toUpper()));
            const quint8 a = quint8(f.bytes[0]);
            const QString type = model->DisplayText(record, 2);
            if (f.bytes.size() == 1)
                QCOMPARE(type, QString());
            else if (a < 0x80)
                QCOMPARE(type, QStringLiteral("Short Address"));
            else if (a == 0xFE)
                QCOMPARE(type, QStringLiteral("Broadcast"));
            else if (a < 0xA0)
                QCOMPARE(type, QStringLiteral("Group (%1)").arg(a));
            else
                QCOMPARE(type, QStringLiteral("Special CMD"));
            if (f.position >= 0)
                ++counted[f.position];
        }
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(int(stats.size()), int(PositionCount));
        for (int p = 0; p < ErrorPosition; ++p)
            QCOMPARE(stats[size_t(p)].transactions, counted[p]);
        QCOMPARE(stats[ErrorPosition].transactions, 0);

        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-dali-packets"), traffic, &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        const QByteArray first = lines.value(2);
        QVERIFY2(first.contains("=\"0190\",=\"Short Address\",=\"0\",=\"144_QUERY STATUS\""), first.constData());
    }
};

LUMIDEX_TEST_MAIN(TestDALIEvidence)
#include "TestDALIEvidence.moc"
