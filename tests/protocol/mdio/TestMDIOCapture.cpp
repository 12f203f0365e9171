// A protocol-analyzer page set to MDIO capturing the stand-in's traffic
// with turnaround errors reported: the configuration block the device gets,
// rows that carry the Clause 22 and Clause 45 frames of the description (and
// the two rows of a frame whose turnaround failed), the page's cells after
// the bypass was turned off on the settings page, and statistics per PHY
// that agree with the description. The run's evidence (description,
// exports, statistics, calls, the screen) is kept in build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusCaptureEvidence.h"
#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/core/cProtocolParam.h"
#include "protocol/mdio/core/MDIOLayout.h"
#include "protocol/mdio/ui/cMDIOSetDlg.h"

#include <QCheckBox>
#include <QtTest>

using namespace MDIOLayout;

class TestMDIOCapture : public StandInSuite
{
    Q_OBJECT

private slots:
    void bothClausesAndTheTurnaroundError()
    {
        const QString traffic = QStringLiteral("pa-mdio M rate=2500000 frames=\"R22 01 02 79 6D; A45 03 01 "
                                               "00 00; RI45 03 01 00 00; F 60 8A 79! 6D; R22 01 00 00 00\" "
                                               "gap=30 repeat=0\n");
        QString error;
        std::unique_ptr<PASubWindow> page = BusCaptureEvidence::Capture(
            standIn, &slot, kReportedId, traffic, 8, &error, 320, [&](PASubWindow *p) {
                QVERIFY(BusCaptureEvidence::EditSettingsPage<cMDIOSetDlg>(
                    p, kReportedId, [&](cMDIOSetDlg *dialog) {
                        dialog->findChild<QCheckBox *>(QStringLiteral("m_ckBypassTAErr"))->setChecked(false);
                    }));
            });
        QVERIFY2(page, qPrintable(error));
        const QByteArray config = BusCaptureEvidence::SentBlock(standIn, kConfigSize);
        QCOMPARE(config.size(), kConfigSize);
        QCOMPARE(int(config[8]), 0);
        QCOMPARE(int(config[9]), 1);
        QCOMPARE(int(quint8(config[137])), 0x40);
        PADataModel *model = page->DataModel();
        QStringList rows;
        for (int row = 0; row < 8; ++row) {
            QStringList cells;
            for (int column = 1; column <= 6; ++column)
                cells << model->DisplayText(row, column);
            rows << cells.join(QLatin1Char('|'));
        }
        // After the two capture notes; numbers as the page shows them.
        QCOMPARE(rows.mid(2, 5),
                 (QStringList{"Clause22|Read|01 |2|796D |", "Clause45|Address|03 |DEVTYPE: PMD/PMA|0000 |",
                              "Clause45|Read Inc.|03 |DEVTYPE: PMD/PMA|0000 |", "Clause22|Read||||TA",
                              "||||796D |TA"}));
    }

    void pageRowsCarryTheDescribedBus()
    {
        // A Clause 22 read of PHY 1; a Clause 45 address, read-increment and
        // read of PHY 3's PMD/PMA; a read of PHY 1 whose turnaround fails on
        // the third byte (this seed flags that byte's own record, so the
        // header's two bytes are held when the error comes).
        const QString traffic = QStringLiteral(
            "seed 691\npa-mdio M rate=2500000 frames=\"R22 01 02 79 6D; A45 03 01 00 00; RI45 03 01 00 07; "
            "R45 03 01 00 01; F 60 8A 79! 6D\" gap=20-60\n");
        const auto bypassOff = [](PASubWindow *page) {
            page->ProtocolModule()->Param()->Block()[kBypassOffset] = 0;
        };
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(standIn, &slot, kReportedId, traffic, 6, &error, 320, bypassOff,
                                        QStringLiteral("protocol = 1690, MDIO, 12, 374, mdio\n"));
        QVERIFY2(page, qPrintable(error));

        // MDC 0, MDIO 1, option bit 6 without the bypass bit.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize),
                 BusCaptureEvidence::BlockWith(kConfigSize, {{8, 0}, {9, 1}, {137, 0x40}}));

        struct Row
        {
            const char *st, *op, *phy, *reg, *data, *error;
        };
        const Row rows[] = {
            {"Clause22", "Read", "01", "2", "796D", ""},
            {"Clause45", "Address", "03", "DEVTYPE: PMD/PMA", "0000", ""},
            {"Clause45", "Read Inc.", "03", "DEVTYPE: PMD/PMA", "0007", ""},
            {"Clause45", "Read", "03", "DEVTYPE: PMD/PMA", "0001", ""},
            {"Clause22", "Read", "", "", "", "TA"},
            {"", "", "", "", "796D", "TA"},
        };
        PADataModel *model = page->DataModel();
        QCOMPARE(model->RecordCount(), qint64(std::size(rows) + 2));
        for (int i = 0; i < int(std::size(rows)); ++i) {
            const Row &r = rows[i];
            const qint64 record = i + 1;
            const QString where = QStringLiteral("row %1").arg(i);
            QStringList cells;
            for (int column = 1; column <= 6; ++column)
                cells << model->DisplayText(record, column).trimmed();
            QCOMPARE(cells, (QStringList{r.st, r.op, r.phy, r.reg, r.data, r.error}));
            QCOMPARE(int(model->CopyRecord(record).flags), *r.error ? int(kRowFlagError) : int(kRowFlagDefault));
        }

        // PHY 1: the read and the failed frame, counted once by its header
        // (the data word after the error makes no group); PHY 3: three frames.
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(stats[0].Name(), QStringLiteral("MDIO Bus"));
        const PTC_STAT *phy1 = BusCaptureEvidence::FindStatRow(stats, QStringLiteral("PHYADDR: 01"));
        const PTC_STAT *phy3 = BusCaptureEvidence::FindStatRow(stats, QStringLiteral("PHYADDR: 03"));
        QCOMPARE(BusCaptureEvidence::StatCounts(phy1), QStringLiteral("2/4"));
        QCOMPARE(BusCaptureEvidence::StatCounts(phy3), QStringLiteral("3/6"));

        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-mdio-packets"), traffic, &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        const QByteArray first = lines.value(2);
        QVERIFY2(first.contains("Clause22") && first.contains("796D"), first.constData());
    }
};

LUMIDEX_TEST_MAIN(TestMDIOCapture)
#include "TestMDIOCapture.moc"
