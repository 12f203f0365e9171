// The address condition of the trigger editors: what the two texts of a
// compare mode store (value, care mask or second bound, negate bit), and
// the labels each mode reads with.

#include "TestSuites.h"

#include "trigger/protocol/core/AddressCondition.h"

#include <QtTest>

class TestAddressCondition : public QObject
{
    Q_OBJECT

private slots:
    void encodes_data();
    void encodes();
    void labelsReadAsTheCompareHolds_data();
    void labelsReadAsTheCompareHolds();
};

void TestAddressCondition::encodes_data()
{
    // Qt Test checks each streamed value against its column's type, hence the u suffixes on the
    // quint32 values.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<quint32>("secondByte");
    QTest::addColumn<bool>("negate");

    // In modes 0 to 3 the second number is the care mask made from the first text, here 0xFF for
    // eight fixed bits; the second text is not used.
    QTest::newRow("= 05h") << 0 << 8 << "05h"
                           << "XXh" << 0x05u << 0xFFu << false;
    QTest::newRow("!= 05h") << 1 << 8 << "05h"
                            << "XXh" << 0x05u << 0xFFu << true;
    // Mode 2 gives the same three fields as mode 0, and mode 3 the same as mode 1, so the stored
    // condition alone does not tell which of the two was chosen.
    QTest::newRow(">= 05h stores as =") << 2 << 8 << "05h"
                                        << "XXh" << 0x05u << 0xFFu << false;
    QTest::newRow("<= 05h stores as !=") << 3 << 8 << "05h"
                                         << "XXh" << 0x05u << 0xFFu << true;
    // In the range modes the second number is the other bound and no longer a mask. Mode 5 stores
    // the same bounds and differs in the negate bit.
    QTest::newRow("In Range 02h-10h") << 4 << 8 << "02h"
                                      << "10h" << 0x02u << 0x10u << false;
    QTest::newRow("Not In Range 02h-10h") << 5 << 8 << "02h"
                                          << "10h" << 0x02u << 0x10u << true;
    // On five bits the text reads 01X01: the value is 01001, or 0x09, and the mask 11011, or 0x1B,
    // with the X bit cleared in both.
    QTest::newRow("= partly cared") << 0 << 5 << "1X01b"
                                    << "" << 0x09u << 0x1Bu << false;
    QTest::newRow("= all don't care") << 0 << 7 << "XXh"
                                      << "XXh" << 0u << 0u << false;
    QTest::newRow("= empty: all don't care") << 0 << 7 << ""
                                             << "" << 0u << 0u << false;
    // An empty second text repeats the first bound, so the range shrinks to one address. A refused
    // second text is treated differently and gives 0, as a row below shows.
    QTest::newRow("range, empty second: the first twice") << 4 << 5 << "0Ah"
                                                          << "" << 0x0Au << 0x0Au << false;
    // A bound is a plain number without a mask, so the X bits of 1Xh count as 0 and the bound is
    // 0x10.
    QTest::newRow("range, second with don't cares") << 4 << 8 << "01h"
                                                    << "1Xh" << 0x01u << 0x10u << false;
    // Z is no binary digit, so nothing of the text is kept. With mask 0 no address bit is
    // compared, the same outcome as for an empty text.
    QTest::newRow("a refused text: all don't care") << 0 << 8 << "1X0Zb"
                                                    << "" << 0u << 0u << false;
    QTest::newRow("range, refused second: 0") << 4 << 8 << "02h"
                                              << "1X0Zb" << 0x02u << 0u << false;
    // A mode outside 0 to 5 falls back to mode 0. The second text 10h shows this: read as a range
    // bound it would give 0x10, but the result is the mask 0xFF.
    QTest::newRow("mode 6 reads as =") << 6 << 8 << "05h"
                                       << "10h" << 0x05u << 0xFFu << false;
    QTest::newRow("mode -1 reads as =") << -1 << 8 << "05h"
                                        << "10h" << 0x05u << 0xFFu << false;
}

// The zero flag has to stay false in each row, including those whose value and mask are both 0.
void TestAddressCondition::encodes()
{
    QFETCH(int, mode);
    QFETCH(int, bits);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(quint32, value);
    QFETCH(quint32, secondByte);
    QFETCH(bool, negate);
    const AddressCondition c = EncodeAddressCondition(mode, bits, first, second);
    QCOMPARE(c.value, value);
    QCOMPARE(c.second, secondByte);
    QCOMPARE(c.negate, negate);
    QVERIFY(!c.zero);
}

// The %1 is the QString::arg place of the address's name. The before text stands ahead of the
// first value and the between text separates the two values, so with A as the name mode 4 reads
// "a1 < A < a2" and mode 5 "A <= a1 OR A >= a2".
void TestAddressCondition::labelsReadAsTheCompareHolds_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("between");
    QTest::addColumn<bool>("two");
    QTest::newRow("=") << 0 << "="
                       << "%1 ="
                       << "" << false;
    QTest::newRow("!=") << 1 << "!="
                        << "%1 !="
                        << "" << false;
    QTest::newRow(">=") << 2 << ">="
                        << "%1 >="
                        << "" << false;
    QTest::newRow("<=") << 3 << "<="
                        << "%1 <="
                        << "" << false;
    QTest::newRow("In Range") << 4 << "In Range"
                              << ""
                              << "< %1 <" << true;
    // The negation of a1 < A < a2.
    QTest::newRow("Not In Range") << 5 << "Not In Range"
                                  << "%1 <="
                                  << "OR  %1 >=" << true;
    // An unknown mode gets the row of mode 0, in line with the fallback of EncodeAddressCondition,
    // so label and stored condition agree.
    QTest::newRow("beyond the modes: =") << 9 << "="
                                         << "%1 ="
                                         << "" << false;
}

// The row's texts and TwoValues are checked for the same mode, because a label written for two
// values must go with a mode that has two.
void TestAddressCondition::labelsReadAsTheCompareHolds()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(QString, between);
    QFETCH(bool, two);
    const AddressCompare::Row &row = AddressCompare::RowOf(mode);
    QCOMPARE(QString::fromLatin1(row.text), text);
    QCOMPARE(QString::fromLatin1(row.before), before);
    QCOMPARE(QString::fromLatin1(row.between), between);
    QCOMPARE(AddressCompare::TwoValues(mode), two);
}

LUMIDEX_TEST_MAIN(TestAddressCondition)
#include "TestAddressCondition.moc"
