#include "TestSuites.h"

#include "page/core/TriggerMenuModel.h"

#include <QtTest>

class TestTriggerMenuModel : public QObject
{
    Q_OBJECT

private slots:
    void menuOrderSortsTheBusTriggers();
};

void TestTriggerMenuModel::menuOrderSortsTheBusTriggers()
{
    QList<int> order = TriggerMenuModel::MenuOrder();
    QCOMPARE(order.mid(0, 7), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    // CAN, eSPI, HIDoverI2C, I2C, I2S, LIN, LPC, MDIO, MIPI SPMI, NAND Flash,
    // PMBus, ProfiBus, SD 4.0, SDIO/MMC, SDIO/MMC Data, Serial Flash, SMBus,
    // SPI, SVI2, SVID, UART, USB 1.1, USB PD 3.0.
    QCOMPARE(order.mid(7), (QList<int>{7,  21, 28, 8,  9,  10, 22, 11, 29, 17, 27, 12,
                                       18, 16, 19, 20, 26, 13, 25, 23, 14, 15, 24}));
}

LUMIDEX_TEST_APPLESS_MAIN(TestTriggerMenuModel)
#include "TestTriggerMenuModel.moc"
