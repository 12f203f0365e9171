// The report descriptor vocabulary: the item of a prefix and the text that
// explains an item's data value.

#include "TestSuites.h"

#include "protocol/hidi2c/core/HIDReportItems.h"

#include <QtTest>

using namespace HIDReportItems;

// Looks up report descriptor items by their prefix byte and checks the wording given for their
// data. A prefix goes through ItemInfo, and the explanation of the item found then selects how
// ItemValueText reads the value; ShortItemLength needs the prefix alone. Each test function is fed
// row by row by the function of the same name ending in _data, and nothing is kept between rows.
class TestHIDReportItems : public QObject
{
    Q_OBJECT
private slots:
    void items_data()
    {
        QTest::addColumn<int>("prefix");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("length");
        // The length counts the prefix byte itself: the low two bits of 0x05 are 1, so one data
        // byte plus the prefix makes 2.
        QTest::newRow("usage page, one byte") << 0x05 << "USAGE_PAGE" << 2;
        QTest::newRow("usage page, two bytes") << 0x06 << "USAGE_PAGE" << 3;
        // Size code 3 stands for four data bytes, not three: 0x3B ends in binary 11, hence 4 + 1 =
        // 5.
        QTest::newRow("designator index, four bytes") << 0x3B << "DESIGNATOR_INDEX" << 5;
        QTest::newRow("end collection, no data") << 0xC0 << "END_COLLECTION" << 1;
        QTest::newRow("feature") << 0xB1 << "FEATURE" << 2;
        QTest::newRow("push") << 0xA4 << "PUSH" << 1;
        QTest::newRow("delimiter") << 0xA9 << "DELIMITER" << 2;
        QTest::newRow("unlisted") << 0x13 << "" << 0;
        QTest::newRow("long item prefix is no short item") << 0xFE << "" << 0;
    }
    void items()
    {
        QFETCH(int, prefix);
        QFETCH(QString, name);
        QFETCH(int, length);
        const Item *item = ItemInfo(quint8(prefix));
        QCOMPARE(item ? QString::fromLatin1(item->name) : QString(), name);
        // A null item is mapped to length 0, so a missing entry is compared like any other result
        // and never dereferenced.
        QCOMPARE(item ? item->length : 0, length);
    }

    void valueTexts_data()
    {
        QTest::addColumn<int>("prefix");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("Digitizers page") << 0x05 << 0x0Du << "Digitizers";
        QTest::newRow("vendor page in two bytes") << 0x06 << 0xFF00u << "Vendor Defined Page 1";
        QTest::newRow("unknown page gives no text") << 0x05 << 0x06u << "";
        QTest::newRow("Touch Screen") << 0x09 << 0x04u << "Touch Screen";
        QTest::newRow("Tip Pressure") << 0x09 << 0x30u << "Tip Pressure";
        QTest::newRow("usage outside the table") << 0x09 << 0x7Fu << "Vendor Usage";
        QTest::newRow("usage minimum uses the usages") << 0x19 << 0x42u << "Tip Switch";
        QTest::newRow("Application") << 0xA1 << 0x01u << "Application";
        QTest::newRow("unknown collection") << 0xA1 << 0x07u << "";
        QTest::newRow("input 02") << 0x81 << 0x02u << "Dat,Var,Abs,NWrap,Lin,Prf,NNull,NVol";
        QTest::newRow("feature 02 reads as input 02")
            << 0xB1 << 0x02u << "Dat,Var,Abs,NWrap,Lin,Prf,NNull,NVol";
        QTest::newRow("all bits") << 0x91 << 0xFFu << "Cnst,Var,Rel,Wrap,NLin,NPrf,Null,Vol";
        // Bit 8 lies in the second data byte and adds Buf; the low byte 02 reads as in the
        // one-byte rows.
        QTest::newRow("buffered bytes") << 0x82 << 0x0102u << "Dat,Var,Abs,NWrap,Lin,Prf,NNull,NVol,Buf";
        // The low four bits are a signed number: 0x0F is 15 - 16 = -1, and 0x13 below keeps only
        // its 3.
        QTest::newRow("unit exponent -1") << 0x55 << 0x0Fu << "-1";
        QTest::newRow("unit exponent by the low bits") << 0x55 << 0x13u << "3";
        QTest::newRow("unit") << 0x65 << 0x11u << "SI Lin:Distance";
        QTest::newRow("unit in four bytes") << 0x67 << 0xF0D121u << "SI Lin:Volts";
        QTest::newRow("unknown unit") << 0x65 << 0x99u << "";
        QTest::newRow("report ID 0") << 0x85 << 0x00u << "Reserved";
        QTest::newRow("report ID 3 gives no text") << 0x85 << 0x03u << "";
        QTest::newRow("delimiter open") << 0xA9 << 0x01u << "Open";
        QTest::newRow("delimiter close") << 0xA9 << 0x00u << "Close";
        QTest::newRow("report size has no text") << 0x75 << 0x08u << "";
    }
    void valueTexts()
    {
        QFETCH(int, prefix);
        QFETCH(quint32, value);
        QFETCH(QString, text);
        const Item *item = ItemInfo(quint8(prefix));
        // Leaves the test on a null item, before the next line reads its explanation.
        QVERIFY(item);
        QCOMPARE(ItemValueText(value, item->explanation), text);
    }

    void unlistedSizesFromTheLowBits_data()
    {
        QTest::addColumn<int>("prefix");
        QTest::addColumn<int>("length");
        QTest::newRow("no data") << 0x10 << 1;
        QTest::newRow("one byte") << 0x11 << 2;
        QTest::newRow("two bytes") << 0x12 << 3;
        // ItemInfo has no entry for 0x13, yet its length still follows from the size bits.
        QTest::newRow("four bytes") << 0x13 << 5;
    }
    void unlistedSizesFromTheLowBits()
    {
        QFETCH(int, prefix);
        QFETCH(int, length);
        QCOMPARE(ShortItemLength(quint8(prefix)), length);
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestHIDReportItems)
#include "TestHIDReportItems.moc"
