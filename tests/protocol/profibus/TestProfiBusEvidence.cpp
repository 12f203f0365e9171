// A protocol-analyzer page set to PROFIBUS in the main window capturing the
// stand-in's traffic: the configuration block the device gets, a row per
// telegram byte whose cells are what the description says (the FCS and the
// end delimiter the stand-in adds included, error rows where asked) and
// statistics that agree. The run's evidence is kept in build/<flavour>/screens.

#include "ProfiBusTelegrams.h"
#include "TestSuites.h"
#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/profibus/core/ProfiBusLayout.h"
#include "protocol/profibus/ui/cProfiBusSetDlg.h"
#include "protocol/ui/cChannelWidget.h"

#include <QMap>
#include <QtTest>

using namespace ProfiBusLayout;
using namespace ProfiBusTelegrams;

class TestProfiBusEvidence : public StandInSuite
{
    Q_OBJECT

private slots:
    void pageRowsCarryTheDescribedTelegrams()
    {
        QVector<Telegram> reading;
        const QString traffic =
            QStringLiteral("seed 26\npa-blocks 4-4096\npa-profibus P rate=187500 frames=\"%1\" gap=2-40\n")
                .arg(Frames(&reading));
        const int rows = RowCount(reading);
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(
            standIn, &slot, kReportedId, traffic, rows, &error, 320, [](PASubWindow *p) {
                QVERIFY(BusCaptureEvidence::EditSettingsPage<cProfiBusSetDlg>(p, kReportedId, [](cProfiBusSetDlg *dialog) {
                    dialog->ChannelWidget()->SetChannel(0, 2);
                    dialog->ChannelWidget()->SetDataRate(187500);
                }));
            });
        QVERIFY2(page, qPrintable(error));

        // The device got the PROFIBUS block with command 1: channel 2, ten
        // samples a bit at 187500 baud, the start bit high.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize),
                 BusCaptureEvidence::BlockWith(kConfigSize, {{8, 2}, {137, 10}, {139, 5}, {141, 0x40}, {142, 0x80}}));

        // One row per telegram byte, after the page's note; the stop's
        // note after them.
        PADataModel *model = page->DataModel();
        QCOMPARE(model->RecordCount(), qint64(1 + rows + 1));
        qint64 record = 1;
        QMap<QString, QPair<int, int>> perKind; // telegrams, bytes
        QStringList order;
        for (int i = 0; i < reading.size(); ++i) {
            const Telegram &t = reading[i];
            for (const QString &expected : t.rows) {
                const QString row = RowText(model->CopyRecord(record));
                QVERIFY2(row == expected, qPrintable(QStringLiteral("telegram %1, record %2: %3, not %4")
                                                         .arg(i)
                                                         .arg(record)
                                                         .arg(row, expected)));
                ++record;
            }
            if (!perKind.contains(t.kind))
                order << t.kind;
            perKind[t.kind].first += t.delimiter == 0x68 ? 2 : 1;
            perKind[t.kind].second += t.bytes.size();
        }

        // The statistics agree with the description.
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(stats[0].Name(), QStringLiteral("ProfiBus"));
        QCOMPARE(int(stats[0].secondId), order.size());
        QCOMPARE(int(stats.size()), 1 + order.size());
        for (int i = 0; i < order.size(); ++i) {
            const PTC_STAT &row = stats[size_t(i + 1)];
            QCOMPARE(row.Name(), order[i]);
            QCOMPARE(row.transactions, perKind[order[i]].first);
            QCOMPARE(row.bytes, perKind[order[i]].second);
        }

        // Saved and reopened, the page exports the same rows.
        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-profibus-packets"), traffic, &error,
                                     BusCaptureEvidence::Reopened);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        const QByteArray text = lines.join('\r');
        QVERIFY(text.contains("Addr 03->02 (Request)"));
        QVERIFY(text.contains("SRD high (Send and Request Data with acknowledge)"));
        QVERIFY(text.contains("Error SD!!"));
    }
};

LUMIDEX_TEST_MAIN(TestProfiBusEvidence)
#include "TestProfiBusEvidence.moc"
