// The line forms of the SD register and argument texts: one-pass filling,
// the upper-casing before a hexadecimal value's "h", bit fields of the
// big-endian registers.

#include "TestSuites.h"

#include "protocol/sd30/core/SDRegisterLines.h"

#include <QtTest>

using namespace SDRegisterLines;

// Builds finished lines and extracts bit fields, then compares them with fixed results. Qt Test
// runs a _data slot before the slot it is named after, so the line builders already run while the
// table is filled and forms() only compares strings. bits() calls Bits() itself, once per row. The
// two pairs share no state.
class TestSDRegisterLines : public QObject
{
    Q_OBJECT
private slots:
    void forms_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("V") << LineV(QStringLiteral(" [11:8] supply voltage(VHS)= "), Dec(1))
                           << " [11:8] supply voltage(VHS)= 1\n";
        // LineT puts a space before the bracketed number, LineTn in the next row does not.
        QTest::newRow("T") << LineT(QStringLiteral(" [31] Mode= "), QStringLiteral("Switch function"), 1)
                           << " [31] Mode= Switch function (1)\n";
        QTest::newRow("Tn") << LineTn(QStringLiteral(" [12:9] CURRENT_STATE= "), QStringLiteral("tran"), 4)
                            << " [12:9] CURRENT_STATE= tran(4)\n";
        // The last argument is the digit count. Everything written before the "h" turns to
        // capitals, the "h" itself stays small.
        QTest::newRow("H upper-cases the label")
            << LineH(QStringLiteral(" [31:0] Data address= "), 0xABCDEF12u, 8)
            << " [31:0] DATA ADDRESS= ABCDEF12h\n";
        QTest::newRow("G upper-cases the text")
            << LineG(QStringLiteral(" [3:0] group 1 Access mode= "), QStringLiteral("SDR104"), 3, 1)
            << " [3:0] GROUP 1 ACCESS MODE= SDR104 (3h)\n";
        QTest::newRow("binary, zero-filled") << LineV(QStringLiteral(" [127:120] MID= "), Bin(3, 8))
                                             << " [127:120] MID= 00000011\n";
        QTest::newRow("L") << LineL(QStringLiteral(" [0] Busy"), 1) << " [0] Busy (1)\n";
        QTest::newRow("S") << LineS(QStringLiteral(" [31:28] SCC= Start Recording"), 0, 1)
                           << " [31:28] SCC= START RECORDING (0h)\n";
        // The second value looks like place markers. Filling place by place, as chained
        // QString::arg calls do, would replace the markers inside it; here they must come out
        // unchanged.
        QTest::newRow("a %1 among the values stays")
            << Fill("%1%2 (%3%4)\n", {QStringLiteral(" PNM= "), QStringLiteral("%1%2"), Hex(0x2531, 4), kH})
            << " PNM= %1%2 (2531h)\n";
        QTest::newRow("a value text h is no marker")
            << Fill("%1%2\n", {QStringLiteral(" X= "), QString(QLatin1Char('h'))}) << " X= h\n";
        QTest::newRow("a place without a value stays") << Fill("%1 %3\n", {QStringLiteral("a")}) << "a %3\n";
    }
    void forms()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(line, expected);
    }

    void bits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        // A row's values must have exactly the column's type, hence the qulonglong casts below.
        QTest::addColumn<qulonglong>("value");
        // An R2: byte 0 the check bits, bytes 1-16 bits 127..0.
        const QByteArray csd = QByteArray::fromHex("3F00260032135B5A83AEFEFBCFFF928040");
        QTest::newRow("CSD_STRUCTURE") << csd << 127 << 126 << qulonglong(0);
        QTest::newRow("TAAC") << csd << 119 << 112 << qulonglong(0x26);
        // Bits 95:88 are byte 5 (13h) and 87:80 byte 6 (5Bh); the upper twelve of these sixteen
        // bits give 135h.
        QTest::newRow("CCC across bytes") << csd << 95 << 84 << qulonglong(0x135);
        QTest::newRow("one bit") << csd << 6 << 6 << qulonglong(1);
        // Five bytes end at bit 96, so the field lies wholly past the end and reads as 0.
        QTest::newRow("beyond the array") << csd.left(5) << 95 << 84 << qulonglong(0);
        QTest::newRow("a range upside down") << csd << 84 << 95 << qulonglong(0);
    }
    void bits()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, high);
        QFETCH(int, low);
        QFETCH(qulonglong, value);
        QCOMPARE(qulonglong(Bits(bytes, 1, 128, high, low)), value);
    }
};

LUMIDEX_TEST_MAIN(TestSDRegisterLines)
#include "TestSDRegisterLines.moc"
