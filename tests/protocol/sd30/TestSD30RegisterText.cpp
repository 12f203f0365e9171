// The SDIO register space as a CMD53 transfer's bytes show it: the rows of
// the common control and function basic registers found by address, the
// tuples of the card information structure, and the bytes no row holds.

#include "TestSuites.h"

#include "protocol/sd30/core/SD30RegisterText.h"

#include <QtTest>

namespace {
// The expected manufacturer row up to its values: cases append each byte as two hex digits, an h
// and a space, then the newline. The end row has no values, so its constant is already a whole
// line.
const char kManfid[] = " CISTPL_MANFID: manufacturer identification= ";
const char kEnd[] = " CISTPL_END: end of the tuple chain\n";

// Passes the array's own size as the count, so every byte given belongs to the transfer that
// starts at address. An empty array still yields a non-null pointer with count 0; the null pointer
// is tried separately in neverPastTheCount.
QString Text(quint32 address, const QByteArray &bytes)
{
    return SD30RegisterText(bytes.constData(), bytes.size(), SD30RegisterTable(), address);
}
} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with _data first,
// once, to fill the table the test then runs through row by row.
class TestSD30RegisterText : public QObject
{
    Q_OBJECT

private slots:
    void text_data()
    {
        // The column types must match both the values streamed into a row and the types named in
        // QFETCH, which is why the addresses carry the u suffix. A plain string literal is
        // accepted for a QString column.
        QTest::addColumn<quint32>("address");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");

        QTest::newRow("the revision byte")
            << 0x00u << QByteArray::fromHex("32") << " [000h] CCCR/SDIO Revision= 32h \n";
        // fromHex skips the spaces, which only group the bytes by register. The 23 bytes cover
        // 000h to 016h, and registers of several bytes are shown in transfer order, not joined
        // into one number: 00 10 00 stays 00h 10h 00h.
        QTest::newRow("function 0's registers, one a row")
            << 0x00u << QByteArray::fromHex("3203020201000004 13 001000 0000 0000 0002 01 07 07 30 02")
            << QString(" [000h] CCCR/SDIO Revision= 32h \n"
                       " [001h] SD Physical Layer Revision= 03h \n"
                       " [002h] I/O Enable= 02h \n"
                       " [003h] I/O Ready= 02h \n"
                       " [004h] Int Enable= 01h \n"
                       " [005h] Int Pending= 00h \n"
                       " [006h] I/O Abort= 00h \n"
                       " [007h] Bus Interface Control= 04h \n"
                       " [008h] Card Capability= 13h \n"
                       " [009h-00Bh] Common CIS Pointer= 00h 10h 00h \n"
                       " [00Ch] Bus Suspend= 00h \n"
                       " [00Dh] Function Select= 00h \n"
                       " [00Eh] Exec Flags= 00h \n"
                       " [00Fh] Ready Flags= 00h \n"
                       " [010h-011h] FN0 Block Size= 00h 02h \n"
                       " [012h] Power Control= 01h \n"
                       " [013h] Bus Speed Select= 07h \n"
                       " [014h] UHS-I Support= 07h \n"
                       " [015h] Driver Strength= 30h \n"
                       " [016h] Interrupt Extension= 02h \n");
        // A transfer may begin in the middle of a register. The label still gives the full range
        // 009h-00Bh, but only the bytes at 00Ah and 00Bh are listed; AB then falls on 00Ch.
        QTest::newRow("starting inside the CIS pointer")
            << 0x0Au << QByteArray::fromHex("1000AB")
            << " [009h-00Bh] Common CIS Pointer= 10h 00h \n [00Ch] Bus Suspend= ABh \n";
        QTest::newRow("the reserved rows of function 0")
            << 0xEFu << QByteArray::fromHex("EEF0F1")
            << " [017h-0EFh] RFU= EEh \n [0F0h-0FFh] Reserved for Vendors= F0h F1h \n";
        // The 18 bytes run from 200h to 211h, and the names carry the function number taken from
        // the address, here FN2.
        QTest::newRow("function 2's basic registers")
            << 0x200u << QByteArray::fromHex("07 00 03 000000000000 002000 000000 00 0002")
            << QString(" [200h] FN2 Standard SDIO Function Interface Code= 07h \n"
                       " [201h] FN2 Extended Standard SDIO Function Interface Code= 00h \n"
                       " [202h] FN2 Power Selection= 03h \n"
                       " [203h-208h] FN2 RFU= 00h 00h 00h 00h 00h 00h \n"
                       " [209h-20Bh] FN2 Pointer to Function CIS= 00h 20h 00h \n"
                       " [20Ch-20Eh] FN2 Pointer to Function CSA= 00h 00h 00h \n"
                       " [20Fh] FN2 Data Access Window to Function CSA= 00h \n"
                       " [210h-211h] FN2 I/O Block Size for Function= 00h 02h \n");
        QTest::newRow("function 7's block size")
            << 0x710u << QByteArray::fromHex("4000")
            << " [710h-711h] FN7 I/O Block Size for Function= 40h 00h \n";
        // 1FFh is the last byte of function 1's 100h bytes, so the second byte must open a new row
        // under FN2.
        QTest::newRow("from function 1 into function 2")
            << 0x1FFu << QByteArray::fromHex("AA07")
            << " [112h-1FFh] FN1 RFU= AAh \n [200h] FN2 Standard SDIO Function Interface Code= 07h \n";
        // 7FFh is the last register address. The bytes at 800h and 801h have no row of their own
        // and share a single Data line.
        QTest::newRow("past the function registers: plain data")
            << 0x7FFu << QByteArray::fromHex("010203") << " [712h-7FFh] FN7 RFU= 01h \n Data= 02h 03h \n";
        QTest::newRow("between the registers and the CIS")
            << 0x900u << QByteArray::fromHex("0102") << " Data= 01h 02h \n";
        // 18000h is the first address after the CIS, so FF is not taken for an end tuple here.
        QTest::newRow("past the CIS") << 0x18000u << QByteArray::fromHex("FF20") << " Data= FFh 20h \n";
        QTest::newRow("the highest address") << 0x1FFFFu << QByteArray::fromHex("00") << " Data= 00h \n";
        QTest::newRow("no bytes") << 0x00u << QByteArray() << QString();

        // The card information structure: tuples.
        const QString manfid = QLatin1String(kManfid);
        const QString end = QLatin1String(kEnd);
        QTest::newRow("a manufacturer tuple, then the end")
            << 0x1000u << QByteArray::fromHex("200496024953FF")
            << manfid + "20h 04h 96h 02h 49h 53h \n" + end;
        // Each tuple is a code, a link counting the body bytes, and the body; the row shows all
        // three. The 00 inside a body, as in 22 01 00, belongs to that tuple, while the 00 after
        // 92 00 stands where a code is expected and is a null tuple.
        QTest::newRow("every known code")
            << 0x1000u << QByteArray::fromHex("1001AA 150100 1600 2000 2102 0C00 2201 00 9100 9200 00 FF")
            << QString(" CISTPL_CHECKSUM: checksum control= 10h 01h AAh \n"
                       " CISTPL_VERS_1: version and product information= 15h 01h 00h \n"
                       " CISTPL_ALTSTR: alternate language string= 16h 00h \n"
                       " CISTPL_MANFID: manufacturer identification= 20h 00h \n"
                       " CISTPL_FUNCID: function identification= 21h 02h 0Ch 00h \n"
                       " CISTPL_FUNCE: function extensions= 22h 01h 00h \n"
                       " CISTPL_SDIO_STD: standard SDIO function information= 91h 00h \n"
                       " CISTPL_SDIO_EXT: SDIO extension= 92h 00h \n"
                       " CISTPL_NULL: null tuple\n") +
                   end;
        // Were the second 00 read as a link, the two bytes would make one tuple and one line would
        // be lost.
        QTest::newRow("null tuples have no link")
            << 0x1000u << QByteArray::fromHex("0000FF")
            << " CISTPL_NULL: null tuple\n CISTPL_NULL: null tuple\n" + end;
        // The link of an unknown code is still followed: 01 takes in 55, so the next code read is
        // 20.
        QTest::newRow("an unknown code: a plain row, then the chain goes on")
            << 0x1000u << QByteArray::fromHex("800155 2000 FF")
            << " Data= 80h 01h 55h \n" + manfid + "20h 00h \n" + end;
        // The link promises 16 body bytes but one is left, so the row stops at the end of the
        // data.
        QTest::newRow("a link past the bytes: what there is")
            << 0x1000u << QByteArray::fromHex("201096") << manfid + "20h 10h 96h \n";
        QTest::newRow("a code without its link")
            << 0x1000u << QByteArray::fromHex("2000 21")
            << manfid + "20h 00h \n CISTPL_FUNCID: function identification= 21h \n";
        // After the end tuple 12 is no longer a code with 34 as its link.
        QTest::newRow("bytes after the end tuple: plain data")
            << 0x1000u << QByteArray::fromHex("FF1234") << end + " Data= 12h 34h \n";
        QTest::newRow("a function's CIS") << 0x2000u << QByteArray::fromHex("2100FF")
                                          << " CISTPL_FUNCID: function identification= 21h 00h \n" + end;
        QTest::newRow("the last CIS byte") << 0x17FFFu << QByteArray::fromHex("FF") << end;
        // The code and link occupy 17FFEh and 17FFFh. The body would start at 18000h, outside the
        // CIS, so its three bytes go to a Data line although the link counts them.
        QTest::newRow("a tuple running out of the CIS")
            << 0x17FFEu << QByteArray::fromHex("2004960249") << manfid + "20h 04h \n Data= 96h 02h 49h \n";
    }
    void text()
    {
        QFETCH(quint32, address);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(Text(address, bytes), expected);
    }

    // Only the counted bytes are read: the text of a prefix never shows a
    // byte after it.
    void neverPastTheCount_data()
    {
        QTest::addColumn<quint32>("address");
        QTest::newRow("registers") << 0x00u;
        QTest::newRow("tuples") << 0x1000u;
    }
    void neverPastTheCount()
    {
        QFETCH(quint32, address);
        // The array goes on after the largest count tried, so a read too far finds real bytes that
        // would show up in the text.
        const QByteArray bytes = QByteArray::fromHex("2005960249AB5A5A");
        for (int count = 0; count <= 5; ++count) {
            const QString text = SD30RegisterText(bytes.constData(), count, SD30RegisterTable(), address);
            QVERIFY2(!text.contains(QLatin1String("5Ah")), qPrintable(text));
            // Each value shown ends in "h " while the bracketed addresses end in "h]", so this
            // counts the bytes printed: exactly one for each byte counted, none dropped and none
            // added.
            QCOMPARE(text.count(QLatin1String("h ")), count);
        }
        // A null pointer gives an empty text even with a count that is not zero.
        QCOMPARE(SD30RegisterText(nullptr, 4, SD30RegisterTable(), address), QString());
    }

    // The rows lie in ascending order without overlap, function 0's and
    // each function's registers fill their 0x100 bytes, the CIS holds the
    // tuple texts.
    void tableShape()
    {
        const QVector<SD30RegisterRow> &table = SD30RegisterTable();
        QVERIFY(!table.isEmpty());
        // The first address after the previous row. A later row may not start below it, which
        // rules out overlap and wrong order together.
        quint32 next = 0;
        for (const SD30RegisterRow &row : table) {
            QVERIFY2(row.bytes > 0, qPrintable(row.name));
            QVERIFY2(row.address >= next, qPrintable(row.name));
            // Below 800h each row must start exactly where the last one ended. Above that a gap is
            // allowed, and addresses in it come out as Data.
            if (row.address < 0x800)
                QCOMPARE(row.address, next);
            next = row.address + quint32(row.bytes);
        }
        // After the loop next is the end of the last row, so the CIS row spans 1000h to 17FFFh.
        QCOMPARE(next, 0x18000u);
        QCOMPARE(table.last().address, 0x1000u);
        QVERIFY(table.last().tuples);
        // Only the last row may be read as tuples; the others list their bytes as they are.
        for (int i = 0; i + 1 < table.size(); ++i)
            QVERIFY(!table[i].tuples);
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its meta-object code in the same translation unit.
LUMIDEX_TEST_MAIN(TestSD30RegisterText)
#include "TestSD30RegisterText.moc"
