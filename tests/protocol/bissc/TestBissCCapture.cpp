// A protocol-analyzer page set to BiSS-C on the stand-in: the malformed
// frames the stand-in sends on request, as rows, and the configuration block
// its firmware refuses. The capture of plain traffic in the main window,
// with its evidence, is TestBissCEvidence's.

#include "TestSuites.h"

#include "pa/BusCaptureEvidence.h"
#include "pa/StandInSuite.h"

#include "instrument/PaFrameRenderer.h"
#include "protocol/bissc/core/BissCLayout.h"

#include <QtTest>

using namespace BissCLayout;

class TestBissCCapture : public StandInSuite
{
    Q_OBJECT

private slots:
    void malformedFramesOnRequest()
    {
        // The forms a test asks for: pairs before the start, status 0, an
        // error code, a command with no end pattern, an access over 1024
        // items (no row), then a plain read.
        const QString traffic = QStringLiteral(
            "seed 31\npa-bissc B rate=100000 frames=\"pre=5 R:1:20 st=0; R:2:21 33 err=3; CB:5 noend; "
            "R:0:22 55x1100; R:3:23 44\" gap=2-6\n");
        QString error;
        std::unique_ptr<PASubWindow> page =
            BusCaptureEvidence::Capture(standIn, &slot, kReportedId, traffic, 4, &error);
        QVERIFY2(page, qPrintable(error));
        PADataModel *model = page->DataModel();
        QCOMPARE(model->CopyRecord(2).values[StatusField].toInt(), 0);
        QCOMPARE(model->CopyRecord(2).values[AddressField].toInt(), 0x20);
        QCOMPARE(model->CopyRecord(3).values[ErrorField].toString(), QStringLiteral("CRC-6"));
        QCOMPARE(int(model->CopyRecord(3).flags), 0);
        QCOMPARE(model->CopyRecord(4).values[ErrorField].toString(), QStringLiteral("No end pattern"));
        QCOMPARE(model->CopyRecord(4).values[IdField].toInt(), 5);
        QCOMPARE(model->CopyRecord(5).values[AddressField].toInt(), 0x23);
        QCOMPARE(model->CopyRecord(5).values[DataField].toByteArray().mid(1, 1), QByteArray("\x44"));
        QCOMPARE(page->Session()->PacketCount(), qint64(4));
    }

    void blockTheFirmwareCannotReadIsRefused()
    {
        std::vector<uint8_t> block(kConfigSize, 0);
        block[9] = 1;
        block[141] = 12;
        block[142] = 0x40;
        block[143] = 0x80;
        std::string why;
        const PaFrameRenderer *bus = PaFrameRenderers::Find("bissc");
        QVERIFY(bus);
        QVERIFY2(bus->JudgeConfigBlock(block, &why), why.c_str());
        block[143] = 0;
        QVERIFY(!bus->JudgeConfigBlock(block, &why));
        QVERIFY(QString::fromStdString(why).contains(QStringLiteral("0x80")));
        block[143] = 0x80;
        block[9] = 0;
        QVERIFY(!bus->JudgeConfigBlock(block, &why));
        QVERIFY(QString::fromStdString(why).contains(QStringLiteral("share")));
    }
};

LUMIDEX_TEST_MAIN(TestBissCCapture)
#include "TestBissCCapture.moc"
