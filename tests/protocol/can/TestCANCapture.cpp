// The CAN configuration block as the stand-in's firmware reads it. The
// page's capture of CAN traffic in the main window is TestCANEvidence's.

#include "TestSuites.h"

#include "instrument/PaFrameRenderer.h"
#include "protocol/can/core/CANLayout.h"

#include <QtTest>

using namespace CANLayout;

class TestCANCapture : public QObject
{
    Q_OBJECT

private slots:
    void blockTheFirmwareCannotReadIsRefused()
    {
        // The stand-in's firmware reads the block it keeps; one it cannot
        // read fails the run with the reason.
        std::vector<uint8_t> block(kConfigSize, 0);
        block[138] = 0x7F;
        block[139] = 16;
        block[137] = 0x20;
        std::string why;
        QVERIFY(PaFrameRenderers::Find("can")->JudgeConfigBlock(block, &why));
        block[138] = 0;
        QVERIFY(!PaFrameRenderers::Find("can")->JudgeConfigBlock(block, &why));
        QVERIFY(QString::fromStdString(why).contains(QStringLiteral("0x7F")));
    }
};

LUMIDEX_TEST_MAIN(TestCANCapture)
#include "TestCANCapture.moc"
