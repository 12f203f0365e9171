// The trigger-type table, row by row and column by column, against the
// facts of each type as the dispatch, the menus, the quick environments and
// the capture conversion use them; the support rule over device protocol
// lists; what lies outside the table.

#include "TestSuites.h"

#include "trigger/core/LaTriggerTypes.h"

#include <QSet>
#include <QtTest>

// Compares the table behind LaTriggerTypes with expected values written out by hand, so an edit to
// the table fails here until both agree. Qt Test runs a _data slot first and then calls the slot
// of the same name once per row, so the column list, the streamed values and the QFETCH names have
// to match in name, type and order. The remaining slots check the numbering of the rows, the
// support rule over protocol lists and the answers for type numbers outside the table. The slots
// share no state. Declaring the enum as a metatype lets it travel as a column.
Q_DECLARE_METATYPE(LaTriggerKind)

class TestLaTriggerTypes : public QObject
{
    Q_OBJECT

private slots:
    void everyColumn_data();
    void everyColumn();
    void everyTypeOnce();
    void supportByProtocolList_data();
    void supportByProtocolList();
    void outsideTheTable();
};

void TestLaTriggerTypes::everyColumn_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<LaTriggerKind>("kind");
    QTest::addColumn<int>("laMode");
    QTest::addColumn<int>("quickMode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<bool>("keepsThresholds");
    QTest::addColumn<bool>("storage");
    QTest::addColumn<bool>("laChannels");
    using K = LaTriggerKind;
    // Streams one expected row in the order of the addColumn calls above. The tag joins number and
    // name, as in "16 SDIO/MMC", so a failure names its type. The C strings are wrapped in QString
    // because the columns were declared with that type.
    const auto row = [](int t, K k, int mode, int quick, const char *name, const char *title, int protocol,
                        bool offered, bool dialog, bool keeps, bool storage, bool la) {
        QTest::addRow("%d %s", t, name) << t << k << mode << quick << QString(name) << QString(title)
                                        << protocol << offered << dialog << keeps << storage << la;
    };
    // clang-format off
    row(0,  K::LogicAnalyzer, 300, 0,   "Free Run",        "",                               0,    true,  false, false, false, true);
    // Protocol id 0 marks a type that needs no protocol from the device, so even an empty list
    // supports it. The title prefix ends in a space because it is text to be continued.
    row(1,  K::LogicAnalyzer, 300, 0,   "Single Level",    "Single Level ",                  0,    true,  true,  false, false, true);
    row(2,  K::LogicAnalyzer, 300, 0,   "Multi Level",     "Multi-Level ",                   0,    true,  true,  false, false, true);
    // The one StateMachine row. Its protocol id is -1 rather than 0, yet it is offered, so -1
    // alone does not mean that a type is unavailable.
    row(3,  K::StateMachine,  300, 0,   "Parallel Clause", "Parallel Clause ",               -1,   true,  true,  false, false, true);
    row(4,  K::LogicAnalyzer, 300, 0,   "Width",           "Width ",                         0,    true,  true,  false, false, true);
    row(5,  K::LogicAnalyzer, 300, 0,   "Timeout",         "Timeout ",                       0,    true,  true,  false, false, true);
    // Like Free Run, this type is offered but has neither a dialog nor a title prefix.
    row(6,  K::LogicAnalyzer, 300, 0,   "External",        "",                               0,    true,  false, false, false, true);
    // In the protocol rows the protocol id is usually the mode plus 1000, here 640 and 1640. It
    // cannot be computed that way, as SVI2 and SDIO/MMC Data below depart from it.
    row(7,  K::Protocol,      640, 0,   "CAN",             "CAN ",                           1640, true,  true,  false, false, false);
    row(8,  K::Protocol,      600, 0,   "I2C",             "I2C ",                           1600, true,  true,  false, false, false);
    row(9,  K::I2S,           670, 0,   "I2S",             "I2S ",                           1670, true,  true,  false, false, false);
    row(10, K::Protocol,      680, 0,   "LIN",             "LIN ",                           1680, true,  true,  false, false, false);
    row(11, K::Protocol,      690, 0,   "MDIO",            "MDIO ",                          1690, true,  true,  false, false, false);
    row(12, K::Protocol,      720, 0,   "ProfiBus",        "ProfiBus ",                      1720, true,  true,  false, false, false);
    row(13, K::Protocol,      610, 0,   "SPI",             "SPI ",                           1610, true,  true,  false, false, false);
    row(14, K::Protocol,      620, 0,   "UART",            "UART ",                          1620, true,  true,  false, false, false);
    row(15, K::Protocol,      760, 0,   "USB 1.1",         "USB 1.1 ",                       1760, true,  true,  false, false, false);
    // Name and title differ here, so neither can be derived from the other. Quick mode and
    // analyzer mode are both 340.
    row(16, K::Protocol,      340, 340, "SDIO/MMC",        "SD/eMMC ",                       1340, true,  true,  true,  true,  false);
    row(17, K::Protocol,      320, 320, "NAND Flash",      "NAND Flash ",                    1320, true,  true,  true,  false, false);
    // Type 18 keeps its place as an Unused row, since a row's position is also its type number.
    // Removing it would shift the types after it.
    row(18, K::Unused,        0,   0,   "SD 4.0",          "",                               -1,   false, false, false, false, false);
    // Shares mode 340 and the storage flag with type 16, so the mode alone does not identify a
    // type. It has a dialog but is not offered and has no quick mode.
    row(19, K::Protocol,      340, 0,   "SDIO/MMC Data",   "SD/eMMC Data ",                  -1,   false, true,  true,  true,  false);
    // The quick mode is 320, the one of NAND Flash, and not the type's own mode 500. This is also
    // the one Protocol row that records the analyzer channels.
    row(20, K::Protocol,      500, 320, "Serial Flash",    "Serial Flash / SPI NAND Flash ", 1500, true,  true,  true,  false, true);
    row(21, K::Protocol,      770, 770, "eSPI",            "eSPI ",                          1770, true,  true,  true,  false, false);
    // Keeps its thresholds on reapply without having a quick mode, so the one flag does not follow
    // from the other.
    row(22, K::Protocol,      740, 0,   "LPC",             "LPC ",                           1740, true,  true,  true,  false, false);
    row(23, K::Protocol,      780, 0,   "SVID",            "SVID ",                          1780, true,  true,  true,  false, false);
    row(24, K::Protocol,      790, 0,   "USB PD 3.0",      "USB PD 3.0 ",                    1790, true,  true,  false, false, false);
    // Mode 800 goes with protocol 1780, the id SVID has. A device that lists 1780 therefore
    // supports both types.
    row(25, K::Protocol,      800, 0,   "SVI2",            "SVI2 ",                          1780, true,  true,  false, false, false);
    row(26, K::Protocol,      750, 0,   "SMBus",           "SMBus ",                         1750, true,  true,  false, false, false);
    row(27, K::Protocol,      710, 0,   "PMBus",           "PMBus ",                         1710, true,  true,  false, false, false);
    row(28, K::Protocol,      660, 0,   "HIDoverI2C",      "HIDoverI2C ",                    1660, true,  true,  false, false, false);
    row(29, K::Protocol,      810, 0,   "MIPI SPMI",       "MIPI SPMI ",                     1810, true,  true,  false, false, false);
    // clang-format on
}

void TestLaTriggerTypes::everyColumn()
{
    QFETCH(int, type);
    QFETCH(LaTriggerKind, kind);
    QFETCH(int, laMode);
    QFETCH(int, quickMode);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(int, protocol);
    QFETCH(bool, offered);
    QFETCH(bool, dialog);
    QFETCH(bool, keepsThresholds);
    QFETCH(bool, storage);
    QFETCH(bool, laChannels);
    const LaTriggerTypeRow &r = LaTriggerTypes::Row(type);
    // The row has to carry the number it was asked for, which ties position and type together.
    QCOMPARE(r.type, type);
    QCOMPARE(r.kind, kind);
    // The casts give both sides the same type, which QCOMPARE requires.
    QCOMPARE(int(r.laModeId), laMode);
    QCOMPARE(int(r.quickModeId), quickMode);
    QCOMPARE(QString(r.name), name);
    // QCOMPARE compares C strings by content, so the two pointers need not be equal.
    QCOMPARE(LaTriggerTypes::SourceName(type), r.name);
    // Without a translator the shown name is the name in either context.
    QCOMPARE(LaTriggerTypes::Text(type, LaTriggerTypes::kNameContext), name);
    QCOMPARE(QString(r.titlePrefix), title);
    QCOMPARE(r.protocolId, protocol);
    QCOMPARE(LaTriggerTypes::ProtocolId(type), protocol);
    QCOMPARE(r.offered, offered);
    QCOMPARE(r.hasDialog, dialog);
    QCOMPARE(r.reapplyKeepsThresholds, keepsThresholds);
    QCOMPARE(r.storage, storage);
    QCOMPARE(r.laChannels, laChannels);
    QCOMPARE(LaTriggerTypes::RecordsLaChannels(type), laChannels);
}

void TestLaTriggerTypes::everyTypeOnce()
{
    // The set drops duplicates: if two rows carried the same number, it would end up one short of
    // kCount.
    QSet<int> seen;
    for (int type = 0; type < LaTriggerTypes::kCount; ++type)
        seen.insert(LaTriggerTypes::Row(type).type);
    QCOMPARE(seen.size(), LaTriggerTypes::kCount);
}

void TestLaTriggerTypes::supportByProtocolList_data()
{
    QTest::addColumn<QList<int>>("protocols");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("supported");

    const QList<int> none;
    const QList<int> i2cSpi{1600, 1610};
    QTest::newRow("free run needs nothing") << none << 0 << true;
    QTest::newRow("multi level needs nothing") << none << 2 << true;
    QTest::newRow("external needs nothing") << none << 6 << true;
    // The id -1 is looked up like any other: a list that holds -1 supports type 3, while the list
    // of real ids in the next row does not.
    QTest::newRow("parallel clause asks for id -1") << QList<int>{-1} << 3 << true;
    QTest::newRow("parallel clause on a real list") << i2cSpi << 3 << false;
    QTest::newRow("I2C with 1600") << i2cSpi << 8 << true;
    QTest::newRow("SPI with 1610") << i2cSpi << 13 << true;
    QTest::newRow("CAN without 1640") << i2cSpi << 7 << false;
    QTest::newRow("SVID and SVI2 share 1780") << QList<int>{1780} << 25 << true;
    // The list holds 1340 and also -1, the protocol id of type 18. The answer is still no, so a
    // match in the list is not enough for a type that is not offered.
    QTest::newRow("SD 4.0 never") << QList<int>{1340, -1} << 18 << false;
    QTest::newRow("SDIO/MMC Data never") << QList<int>{1340, -1} << 19 << false;
    // ProtocolId gives -1 for type 30 and the list holds -1, so a plain lookup would say yes. An
    // unknown type has to be refused before the lookup.
    QTest::newRow("unknown type") << QList<int>{-1} << 30 << false;
    QTest::newRow("negative type") << QList<int>{-1, 0} << -1 << false;
    QTest::newRow("MIPI SPMI with 1810") << QList<int>{1810} << 29 << true;
}

void TestLaTriggerTypes::supportByProtocolList()
{
    QFETCH(QList<int>, protocols);
    QFETCH(int, type);
    QFETCH(bool, supported);
    QCOMPARE(LaTriggerTypes::IsSupported(protocols, type), supported);
}

void TestLaTriggerTypes::outsideTheTable()
{
    // One number below the table, the first one past it and one far past it. The 30 has to move up
    // when a row is appended.
    for (int type : {-1, 30, 99}) {
        QVERIFY(!LaTriggerTypes::IsValid(type));
        // A bad number still yields a row that can be read, of kind Unused. Type 18 is Unused too
        // but answers false to RecordsLaChannels, whereas these numbers answer true, so the kind
        // alone does not decide it.
        QCOMPARE(LaTriggerTypes::Row(type).kind, LaTriggerKind::Unused);
        // The cast selects the C string comparison. A null pointer and an empty string count as
        // different there, so the name has to be null.
        QCOMPARE(LaTriggerTypes::SourceName(type), static_cast<const char *>(nullptr));
        QVERIFY(LaTriggerTypes::Text(type, LaTriggerTypes::kNameContext).isEmpty());
        QCOMPARE(LaTriggerTypes::ProtocolId(type), -1);
        // A damaged record's type runs as no trigger, recorded as type 0 is.
        QVERIFY(LaTriggerTypes::RecordsLaChannels(type));
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestLaTriggerTypes)
#include "TestLaTriggerTypes.moc"
