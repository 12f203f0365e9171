// A protocol-analyzer page set to DALI capturing the stand-in's traffic on
// an LA channel of a model without an RS-485 port: the configuration block
// the device gets and the rows. The capture on the RS-485 port in the main
// window, with its evidence, is TestDALIEvidence's.

#include "TestSuites.h"

#include "pa/BusCaptureEvidence.h"
#include "pa/StandInSuite.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "protocol/dali/core/DALILayout.h"
#include "protocol/dali/ui/cDALISetDlg.h"
#include "protocol/ui/cChannelWidget.h"

#include <QComboBox>
#include <QtTest>

using namespace DALILayout;
namespace Block = ProtocolConfigBlock;

class TestDALICapture : public StandInSuite
{
    Q_OBJECT

private slots:
    void laChannelAboveFifteenKeepsItsMaskBit()
    {
        const QString traffic = QStringLiteral("pa-dali D rate=1200 frames=\"F FE FE; F 01 90; B 04\" gap=30\n");
        QString error;
        bool portOffered = true;
        std::unique_ptr<PASubWindow> page = BusCaptureEvidence::Capture(
            standIn, &slot, kReportedId, traffic, 3, &error, 322, [&](PASubWindow *p) {
                QVERIFY(BusCaptureEvidence::EditSettingsPage<cDALISetDlg>(p, kReportedId, [&](cDALISetDlg *dialog) {
                    portOffered = dialog->ChannelWidget()->PortKind() == cChannelWidget::Rs485TxPort;
                    dialog->ChannelWidget()->SetChannel(0, 17);
                    dialog->PolarityBox()->setCurrentIndex(1);
                }));
                const quint8 *b = ProtocolModule_ParamData(p->ProtocolModule());
                QCOMPARE(Block::Read<quint64>(b, Block::AllOnes1Offset), quint64(1) << 17);
                QCOMPARE(Block::Read<quint64>(b, Block::AllOnes2Offset), quint64(0));
            });
        QVERIFY2(page, qPrintable(error));
        // Model 322 has a CAN port but no RS-485 port.
        QVERIFY(!portOffered);
        const QByteArray config = BusCaptureEvidence::SentBlock(standIn, kConfigSize);
        QCOMPARE(config.size(), kConfigSize);
        QCOMPARE(int(config[8]), 17);
        QCOMPARE(int(quint8(config[143])), 0x48);
        QCOMPARE(page->DataModel()->DisplayText(2, 3), QStringLiteral("all"));
        QCOMPARE(page->DataModel()->DisplayText(4, 4), QStringLiteral("0\n0\n1\n0\n0\n0\n0\n0\n(0x04h)"));
    }
};

LUMIDEX_TEST_MAIN(TestDALICapture)
#include "TestDALICapture.moc"
