// The protocol settings dialog on a real X server, TestBus's page measuring
// 115,200 baud live: build/<flavour>/screens/protocol-settings-testbus.png.

#include "FakeProtocolPage.h"
#include "TestBusDevice.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cDetectDataRate.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "protocol/ui/ConnectorView.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cCommonSetDlg.h"
#include "storage/ui/KDN_PAProtocolDlg.h"
#include "tests/support/testbus/ui/TestBusModule.h"

#include <QDir>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QtTest>

// Registers the TestBus protocol modules, connects a TestBus device to a fake page and opens the
// protocol settings dialog on that page. It then waits until the measured data rate reaches the
// channel widget's label, checks which connector items are marked in use and saves a picture. The
// device is connected before the page is bound to it, and detection is stopped last.
class TestProtocolSettingsScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void testBusPageMeasuresLive();

private:
    StandInControl standIn;
};

void TestProtocolSettingsScreenshot::testBusPageMeasuresLive()
{
    QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
    ProtocolModuleTable::RestoreStartUpState();
    QVERIFY(RegisterTestBusModules());
    FakeProtocolPage page(TestBusLayout::kReportedId);
    QVERIFY(TestBusDevice::Connect(standIn, &page.iVMIndex, TestBusDevice::Uart115200()));
    page.BindToDevice();

    KDN_PAProtocolDlg dialog(&page);
    dialog.SettingsPage()->ChannelWidget()->SetChannel(1, 3);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    cChannelWidget *channels = dialog.SettingsPage()->ChannelWidget();
    auto *freq = channels->findChild<QLabel *>("m_Freq");
    // The measurement runs while the event loop turns, so the text is polled for up to 10 s.
    // 115,200 baud gives 57.6 KHz and 115.2 Kbps, both shown with the fraction cut off.
    QTRY_COMPARE_WITH_TIMEOUT(freq->text(), QStringLiteral("57 KHz (115 Kbps)"), 10000);
    // Overlays on RX (0) and TX (3).
    QList<int> inUse;
    for (QGraphicsItem *item : channels->Connector()->Scene()->items()) {
        if (item->data(0).toString() == QLatin1String("in use"))
            inUse << item->data(1).toInt();
    }
    // The scene lists its items in stacking order, not by number, so they are sorted before the
    // comparison.
    std::sort(inUse.begin(), inUse.end());
    QCOMPARE(inUse, (QList<int>{0, 3}));
    QTest::qWait(100);
    const QString folder = QStringLiteral(LUMIDEX_SCREENS_DIR);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(dialog.grab().save(folder + QStringLiteral("/protocol-settings-testbus.png")));
    dialog.SettingsPage()->ChannelWidget()->StopDataRateDetection();
}

LUMIDEX_TEST_MAIN(TestProtocolSettingsScreenshot)
#include "TestProtocolSettingsScreenshot.moc"
