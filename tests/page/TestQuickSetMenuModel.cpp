/*
 * Compares the quick-set menu with a one-line text form of it, and checks which entries can be
 * chosen. Describe turns the item tree that Build returns into that text, so a single string
 * covers order, headings, nesting and data values. The data values link the two tests: those that
 * Build puts on the entries are what IsEntryEnabled takes apart again.
 */
#include "TestSuites.h"

#include "page/core/QuickSetMenuModel.h"

#include <QtTest>

namespace {
// "text=data" per entry, "[title: ...]" per submenu, "-title-" per heading.
QString Describe(const QList<QuickSetMenuItem> &items)
{
    QStringList parts;
    for (const QuickSetMenuItem &item : items) {
        switch (item.kind) {
        case QuickSetMenuItem::Entry:
            parts << QStringLiteral("%1=%2").arg(item.text).arg(item.data);
            break;
        case QuickSetMenuItem::Heading:
            parts << QStringLiteral("-%1-").arg(item.text);
            break;
        case QuickSetMenuItem::Submenu:
            // Describe calls itself for the children. The two-string form of arg() fills both
            // places in one pass, so a percent sign in a title is not taken for a place marker.
            parts << QStringLiteral("[%1: %2]").arg(item.text, Describe(item.children));
            break;
        }
    }
    return parts.join(QStringLiteral(", "));
}
} // namespace

class TestQuickSetMenuModel : public QObject
{
    Q_OBJECT

private slots:
    void menuByProductLine_data();
    void menuByProductLine();
    void entryEnabling_data();
    void entryEnabling();
};

void TestQuickSetMenuModel::menuByProductLine_data()
{
    QTest::addColumn<int>("productLine");
    QTest::addColumn<QStringList>("decoders");
    QTest::addColumn<QString>("menu");

    // Decoders are numbered from 512 in list order. "I2C" and "i2s" share one heading, so the
    // initial is compared without regard to case.
    QTest::newRow("decoder list, headings by initial")
        << 3 << QStringList{"I2C", "i2s", "SPI"} << "Default (LA)=0, -I-, I2C=512, i2s=513, -S-, SPI=514";
    QTest::newRow("product line 2, no decoders") << 2 << QStringList{} << "Default (LA)=0";
    // An entry's data is its row id plus 65536 times its place in the submenu: LA Probe, third
    // under NAND Flash, is 2 * 65536 + 23 = 131095. The decoder passed in does not appear for this
    // product line.
    QTest::newRow("probe table") << 1 << QStringList{"I2C"}
                                 << "Default (LA)=0, [MMC: MMC Probe=22, LA Probe=65558], "
                                    "[NAND Flash: NAND Probe (HS400)=23, NAND Probe=65559, LA Probe=131095], "
                                    "[SDIO: SD 4.0 Probe=24, MMC Probe + SD Adapter=65560, LA Probe=131096]";
}

void TestQuickSetMenuModel::menuByProductLine()
{
    QFETCH(int, productLine);
    QFETCH(QStringList, decoders);
    QFETCH(QString, menu);
    QCOMPARE(Describe(QuickSetMenuModel::Build(productLine, decoders)), menu);
}

void TestQuickSetMenuModel::entryEnabling_data()
{
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("capabilities");
    QTest::addColumn<QList<int>>("protocols");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("default entry: single level") << 0 << 0 << QList<int>{} << true;
    QTest::newRow("MMC without SD/MMC protocol") << 22 << 0 << QList<int>{1600} << false;
    QTest::newRow("MMC probe with 1340") << 22 << 0 << QList<int>{1340} << true;
    // The id is taken from the low part of the value, 23, so a later entry of a submenu follows
    // the same protocol rule as the first.
    QTest::newRow("NAND LA probe with 1320") << 2 * 65536 + 23 << 0 << QList<int>{1320} << true;
    // Capabilities do not stand in for the missing protocol.
    QTest::newRow("NAND without 1320") << 23 << 7 << QList<int>{1340} << false;
    // An id outside the table stays disabled, even with both protocols present.
    QTest::newRow("unknown row id") << 99 << 7 << QList<int>{1340, 1320} << false;
}

void TestQuickSetMenuModel::entryEnabling()
{
    QFETCH(int, data);
    QFETCH(int, capabilities);
    QFETCH(QList<int>, protocols);
    QFETCH(bool, enabled);
    QCOMPARE(QuickSetMenuModel::IsEntryEnabled(data, capabilities, protocols), enabled);
}

LUMIDEX_TEST_APPLESS_MAIN(TestQuickSetMenuModel)
#include "TestQuickSetMenuModel.moc"
