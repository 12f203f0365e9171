// The USB 1.1 configuration block as the stand-in's firmware reads it. The
// page's capture of USB 1.1 traffic in the main window, with its evidence,
// is TestUSB11Evidence's.

#include "TestSuites.h"

#include "instrument/PaUSB11Frames.h"
#include "protocol/usb11/core/USB11Layout.h"

#include <QtTest>

using namespace USB11Layout;

class TestUSB11Capture : public QObject
{
    Q_OBJECT

private slots:
    void configurationBlockIsJudged()
    {
        // The stand-in reads the kept block as the USB configuration block.
        std::vector<uint8_t> block(kConfigSize, 0);
        block[9] = 1;
        block[137] = 133;
        block[138] = 67;
        block[139] = 3;
        block[140] = 64;
        PaUSB11Frames frames;
        std::string why;
        QVERIFY(frames.JudgeConfigBlock(block, &why));
        block[137] = 0;
        QVERIFY(!frames.JudgeConfigBlock(block, &why));
        QVERIFY2(QString::fromStdString(why).contains(QStringLiteral("bit time 0")), why.c_str());
        block[137] = 133;
        block[139] = 2;
        QVERIFY(!frames.JudgeConfigBlock(block, &why));
    }
};

LUMIDEX_TEST_MAIN(TestUSB11Capture)
#include "TestUSB11Capture.moc"
