/*
 * Checks which trigger types are available for a given list of protocol ids, and the order in
 * which the trigger menu lists the types. The support check is driven by a data table of protocol
 * list, type number and expected answer, while the order is compared as one complete list. Both
 * work on plain numbers, so no application object is needed.
 */
#include "lapage/core/TriggerMenuModel.h"
#include "lapage/core/TriggerTypeSupport.h"

#include <QtTest>

class TestTriggerTypeSupport : public QObject
{
    Q_OBJECT

private slots:
    void supportByProtocolList_data();
    void supportByProtocolList();
    void menuOrderSortsTheBusTriggers();
};

void TestTriggerTypeSupport::supportByProtocolList_data()
{
    QTest::addColumn<QList<int>>("protocols");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("supported");

    const QList<int> none;
    // With these two ids the bus triggers I2C (1600) and SPI (1610) are supported, and CAN, which
    // needs 1640, is not.
    const QList<int> i2cSpi{1600, 1610};
    QTest::newRow("free run needs nothing") << none << 0 << true;
    QTest::newRow("multi level needs nothing") << none << 2 << true;
    QTest::newRow("external needs nothing") << none << 6 << true;
    // The parallel clause is looked up like a protocol, under the id -1, which the list of real
    // protocols below does not contain.
    QTest::newRow("parallel clause asks for id -1") << QList<int>{-1} << 3 << true;
    QTest::newRow("parallel clause on a real list") << i2cSpi << 3 << false;
    QTest::newRow("I2C with 1600") << i2cSpi << 8 << true;
    QTest::newRow("SPI with 1610") << i2cSpi << 13 << true;
    QTest::newRow("CAN without 1640") << i2cSpi << 7 << false;
    QTest::newRow("SVID and SVI2 share 1780") << QList<int>{1780} << 25 << true;
    // Types 18 and 19 stay unsupported whatever the list holds here, even with -1 in it.
    QTest::newRow("SD 4.0 never") << QList<int>{1340, -1} << 18 << false;
    QTest::newRow("SDIO/MMC Data never") << QList<int>{1340, -1} << 19 << false;
    // The menu's types end at 29, so 30 is unknown and gets false.
    QTest::newRow("unknown type") << QList<int>{-1} << 30 << false;
    QTest::newRow("MIPI SPMI with 1810") << QList<int>{1810} << 29 << true;
}

void TestTriggerTypeSupport::supportByProtocolList()
{
    QFETCH(QList<int>, protocols);
    QFETCH(int, type);
    QFETCH(bool, supported);
    QCOMPARE(IsTriggerTypeSupported(protocols, type), supported);
}

void TestTriggerTypeSupport::menuOrderSortsTheBusTriggers()
{
    QList<int> order = TriggerMenuModel::MenuOrder();
    // The first seven types keep their numeric order; sorting by name starts at type 7.
    QCOMPARE(order.mid(0, 7), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    // CAN, eSPI, HIDoverI2C, I2C, I2S, LIN, LPC, MDIO, MIPI SPMI, NAND Flash,
    // PMBus, ProfiBus, SD 4.0, SDIO/MMC, SDIO/MMC Data, Serial Flash, SMBus,
    // SPI, SVI2, SVID, UART, USB 1.1, USB PD 3.0.
    QCOMPARE(order.mid(7), (QList<int>{7,  21, 28, 8,  9,  10, 22, 11, 29, 17, 27, 12,
                                       18, 16, 19, 20, 26, 13, 25, 23, 14, 15, 24}));
}

QTEST_APPLESS_MAIN(TestTriggerTypeSupport)
#include "TestTriggerTypeSupport.moc"
