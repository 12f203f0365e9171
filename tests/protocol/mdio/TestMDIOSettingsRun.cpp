// A protocol-analyzer page set to MDIO whose settings page turns the
// turnaround bypass off, capturing the stand-in's traffic: the configuration
// block the device gets, and the page's cells of both clauses and of a frame
// whose turnaround the instrument flags. The capture in the main window, with
// its evidence, is TestMDIOCapture's.

#include "TestSuites.h"

#include "pa/BusCaptureEvidence.h"
#include "pa/StandInSuite.h"

#include "protocol/mdio/core/MDIOLayout.h"
#include "protocol/mdio/ui/cMDIOSetDlg.h"

#include <QCheckBox>
#include <QtTest>

using namespace MDIOLayout;

class TestMDIOSettingsRun : public StandInSuite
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
};

LUMIDEX_TEST_MAIN(TestMDIOSettingsRun)
#include "TestMDIOSettingsRun.moc"
