// The field lines of eMMC command arguments and 48-bit responses: which
// lines a word gives, in table order, their labels, value texts and number
// forms, the packed/non-packed variants of CMD23, and the frames that give
// none.

#include "EMMCRegisterFixtures.h"
#include "TestSuites.h"

#include "protocol/emmc/core/EMMCFieldTexts.h"

#include <QtTest>

using EMMCRegisterFixtures::Frame;

namespace {

// The status lines of the word 0x00000900: bits 12 to 9 hold 4 (Tran) and bit 8 is set (ready).
// Fields such as bits 25, 21, 15 and 13 keep their line when they are 0, while bits 31, 30 and 7
// add one only when set, so the rows below put such a line before this list or spell the whole
// list out.
const QString kTranStatusLines = QStringLiteral(" [25] DEVICE_IS_LOCKED= Device unlocked (0)\n"
                                                " [21] DEVICE_ECC_ FAILED= no error (0)\n"
                                                " [15] WP_ERASE_SKIP= not protected (0)\n"
                                                " [13] ERASE_RESET= cleared (0)\n"
                                                " [12:9] CURRENT_STATE= Tran (4)\n"
                                                " [8] READY_FOR_ DATA= ready (1)\n"
                                                " [6] EXCEPTION_EVENT= no event (0)\n"
                                                " [5] APP_CMD= Disabled (0)\n");
} // namespace

// Three of the tests run on data tables: each _data slot fills the rows and Qt Test calls the slot
// of the same name once per row. The frame tests go through EMMC::FrameFieldText as a whole; the
// last two check what lies under it, the bit extraction and the table lookups.
class TestEMMCFieldTexts : public QObject
{
    Q_OBJECT
private slots:
    void frameLines_data();
    void frameLines();
    void everyStatusResponseSharesTheList_data();
    void everyStatusResponseSharesTheList();
    void framesWithoutLines_data();
    void framesWithoutLines();
    void extractBits_data();
    void extractBits();
    void tablesOutsideTheirRange();
};

// A frame's first byte selects its list of lines: a command has 64 plus its index (81 is CMD17), a
// response to a command the bare index (13 is the answer to CMD13), and 63 is R3. The 32-bit word
// follows it.
void TestEMMCFieldTexts::frameLines_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("expected");

    QTest::newRow("CMD13 status: Tran, ready, no error line") << Frame(13, 0x00000900) << kTranStatusLines;
    QTest::newRow("status with OUT_OF_RANGE first")
        << Frame(13, 0x80000900)
        << QStringLiteral(" [31] ADDRESS_ OUT_OF_RANGE= error (1)\n") + kTranStatusLines;
    QTest::newRow("MISALIGN runs into its value text")
        << Frame(13, 0x40000900) << QStringLiteral(" [30] ADDRESS_ MISALIGNerror (1)\n") + kTranStatusLines;
    // Bit 7 is set here, and its line belongs between those of bits 8 and 6, so the shared list
    // can't be reused and is written out.
    QTest::newRow("SWITCH_ERROR's own text") << Frame(6, 0x00000980)
                                             << QStringLiteral(" [25] DEVICE_IS_LOCKED= Device unlocked (0)\n"
                                                               " [21] DEVICE_ECC_ FAILED= no error (0)\n"
                                                               " [15] WP_ERASE_SKIP= not protected (0)\n"
                                                               " [13] ERASE_RESET= cleared (0)\n"
                                                               " [12:9] CURRENT_STATE= Tran (4)\n"
                                                               " [8] READY_FOR_ DATA= ready (1)\n"
                                                               " [7] SWITCH_ERROR= switch error (1)\n"
                                                               " [6] EXCEPTION_EVENT= no event (0)\n"
                                                               " [5] APP_CMD= Disabled (0)\n");
    // 0x1A00 has bits 12, 11 and 9 set: shifted right by 9 it gives 13, and bit 8 is clear, hence
    // "not ready".
    QTest::newRow("reserved state 13") << Frame(17, 0x00001A00)
                                       << QStringLiteral(" [25] DEVICE_IS_LOCKED= Device unlocked (0)\n"
                                                         " [21] DEVICE_ECC_ FAILED= no error (0)\n"
                                                         " [15] WP_ERASE_SKIP= not protected (0)\n"
                                                         " [13] ERASE_RESET= cleared (0)\n"
                                                         " [12:9] CURRENT_STATE= reserved (13)\n"
                                                         " [8] READY_FOR_ DATA= not ready (0)\n"
                                                         " [6] EXCEPTION_EVENT= no event (0)\n"
                                                         " [5] APP_CMD= Disabled (0)\n");
    // The field takes the whole word, so its value would be negative as a signed 32-bit number;
    // the line must still appear, with all eight digits.
    QTest::newRow("CMD17 address: the top bit keeps the line")
        << Frame(81, 0x80000000) << QStringLiteral(" [31:0] data address= 0x80000000 h\n");
    QTest::newRow("CMD25 address, zero-filled")
        << Frame(89, 0x00000A00) << QStringLiteral(" [31:0] data address= 0x00000A00 h\n");
    // 0x8001 in the upper half must print as the unsigned 32769, not as a negative 16-bit number.
    QTest::newRow("CMD7 RCA 32769") << Frame(71, 0x80010000) << QStringLiteral(" [31:16] RCA= 32769\n");
    // Bit 30 of the argument picks the list: set, as in 0x40000010, it gives the short packed one;
    // clear, as in the next row, the longer one with the reliable write, tag and context fields.
    QTest::newRow("CMD23 packed (variant 1)")
        << Frame(87, 0x40000010) << QStringLiteral(" [30] '1' packed= 1\n [15:0] number of blocks= 16\n");
    QTest::newRow("CMD23 non-packed (variant 0)")
        << Frame(87, 0x80000008)
        << QStringLiteral(
               " [31] Reliable Write Request= 1\n [30] '0' non-packed= 0\n [29] tag request= 0\n"
               " [28:25] context ID= 0\n [24] forced programming= 0\n [15:0] number of blocks= 8\n");
    // Bits 30 and 29 are 10b, sector mode. 0xFF8 in the middle of the word sets bits 23 to 15, so
    // nine ones are printed; binary values keep the full width of their field, as the seven zeros
    // of bits 14 to 8 show.
    QTest::newRow("R3 OCR: decimal, binary in brackets, binary")
        << Frame(63, 0xC0FF8080)
        << QStringLiteral(" [31] Card power up status bit= 1\n [30:29] Access Mode= sector mode (10b)\n"
                          " [23:15] 2.7-3.6V= 111111111b\n [14:8] 2.0-2.6V= 0000000b\n [7] 1.70-1.95V= 1b\n");
    // A value without a text leaves its place empty: two spaces stand before the bracket, and the
    // number is still shown.
    QTest::newRow("R3 access mode 1 has no text")
        << Frame(63, 0x20000000)
        << QStringLiteral(" [31] Card power up status bit= 0\n [30:29] Access Mode=  (01b)\n"
                          " [23:15] 2.7-3.6V= 000000000b\n [14:8] 2.0-2.6V= 0000000b\n [7] 1.70-1.95V= 0b\n");
    // 0x8F splits into bit 15 (1) and the address 0x0F, printed without leading zeros, unlike the
    // data address of CMD17. 0x5A is 90.
    QTest::newRow("R4 register address in hexadecimal")
        << Frame(39, 0x00018F5A)
        << QStringLiteral(" [31:16] RCA= 1\n [15] Status= 1\n [14:8] Register address= 0xF h\n"
                          " [7:0] Read register contents= 90\n");
    QTest::newRow("R5") << Frame(40, 0x00020003)
                        << QStringLiteral(
                               " [31:16] RCA of winning Device or of the host= 2\n [15:0] IRQ data= 3\n");
    // Task ID 31 prints as a bare number. A value's text sits one place after its number, since
    // place 0 is the label, so 31 would need place 32, which is outside the table. The lone "0"
    // line comes from a field that has no label.
    QTest::newRow("CMD44: a nameless line, no text above 30")
        << Frame(108, 0x001F0000)
        << QStringLiteral(" [31] Reliable Write Request= 0\n [30] DD= 0\n [29] Tag request= 0\n"
                          " [28:25] Context ID= 0\n [24]: Forced Programming= 0\n0\n [20:16] Task ID= 31\n"
                          " [15:0] Number of Blocks= 0\n");
    QTest::newRow("CMD4 DSR without label") << Frame(68, 0x12340000) << QStringLiteral("4660\n");
    QTest::newRow("CMD5 Awake runs into its number")
        << Frame(69, 0x00038000) << QStringLiteral(" [31:16] RCA= 3\n [15] Sleep/Awake= Awake1\n");
    QTest::newRow("CMD39 register data 200")
        << Frame(103, 0x000000C8)
        << QStringLiteral(" [31:16] RCA= 0\n [15] register write flag= 0\n [14:8] register address= 0\n"
                          " [7:0] register data= 200\n");
    QTest::newRow("CMD48 task and op-code")
        << Frame(112, 0x00050002) << QStringLiteral(" [20:16] Task ID= 5\n [3:0] TM op-code= 2\n");
    // The label gives the bits as 16:31, yet the value is the ordinary upper half, 0xABCD = 43981:
    // the order of the two bounds must not change the number.
    QTest::newRow("CMD53 label written low bit first")
        << Frame(117, 0xABCD1200)
        << QStringLiteral(" [16:31] Security Protocol Specific= 43981\n [15:8] Security Protocol= 18\n");
    QTest::newRow("CMD16 block length") << Frame(80, 512) << QStringLiteral(" [31:0] block length= 512\n");
    // 0x03B70201 splits into 3, 0xB7 = 183, 2 and 1.
    QTest::newRow("CMD6 switch") << Frame(70, 0x03B70201)
                                 << QStringLiteral(
                                        " [25:24] Access= 3\n [23:16] Index= 183\n [15:8] Value= 2\n"
                                        " [2:0] Cmd Set= 1\n");
    QTest::newRow("R2 after CMD2: its top bit when set") << Frame(2, 0x80000000) << QStringLiteral(" (1)\n");
    // With every bit but the top one set the text is still empty, so bit 31 alone decides whether
    // the line of the row above appears.
    QTest::newRow("R2 after CMD9: nothing when clear") << Frame(9, 0x7FFFFFFF) << QString();
    QTest::newRow("bytes after the word are not read")
        << Frame(71, 0x00010000) + QByteArray(20, '\xFF') << QStringLiteral(" [31:16] RCA= 1\n");
}

void TestEMMCFieldTexts::frameLines()
{
    QFETCH(QByteArray, frame);
    QFETCH(QString, expected);
    QCOMPARE(EMMC::FrameFieldText(frame), expected);
}

void TestEMMCFieldTexts::everyStatusResponseSharesTheList_data()
{
    QTest::addColumn<int>("firstByte");
    // First bytes of responses that carry the status word. Those with a form of their own, such as
    // 2, 9, 39, 40 and 63, are left out, and so is 4, which has no lines.
    for (int b : {3,  5,  6,  7,  8,  12, 13, 14, 16, 17, 18, 19, 21, 23, 24, 25, 26, 27,
                  28, 29, 30, 31, 35, 36, 38, 42, 44, 45, 46, 47, 48, 49, 53, 54, 55, 56})
        QTest::newRow(qPrintable(QStringLiteral("RESP%1").arg(b))) << b;
}

void TestEMMCFieldTexts::everyStatusResponseSharesTheList()
{
    QFETCH(int, firstByte);
    QCOMPARE(EMMC::FrameFieldText(Frame(firstByte, 0x00000900)), kTranStatusLines);
}

void TestEMMCFieldTexts::framesWithoutLines_data()
{
    QTest::addColumn<QByteArray>("frame");
    // CMD17 does give a line when complete, so the empty text here comes from the length alone:
    // the first byte and three of the word's four bytes.
    QTest::newRow("4 bytes") << Frame(81, 0xFFFFFFFF).left(4);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("first byte 0") << Frame(0, 0xFFFFFFFF);
    // The tables cover first bytes 0 to 127. From 128 up a byte is negative when read as a signed
    // char, and 255 would become -1, so these rows also catch a lookup that forgets to convert to
    // unsigned.
    QTest::newRow("first byte 128") << Frame(128, 0xFFFFFFFF);
    QTest::newRow("first byte 200") << Frame(200, 0xFFFFFFFF);
    QTest::newRow("first byte 255") << Frame(255, 0xFFFFFFFF);
    // The word is all ones here and below, so a field that wrongly applied would show up in the
    // text.
    QTest::newRow("a response without rows (R1 of 4)") << Frame(4, 0xFFFFFFFF);
    QTest::newRow("a command without rows (CMD0)") << Frame(64, 0xFFFFFFFF);
    QTest::newRow("reserved CMD11") << Frame(75, 0xFFFFFFFF);
}

void TestEMMCFieldTexts::framesWithoutLines()
{
    QFETCH(QByteArray, frame);
    QCOMPARE(EMMC::FrameFieldText(frame), QString());
}

void TestEMMCFieldTexts::extractBits_data()
{
    QTest::addColumn<quint32>("word");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::addColumn<quint32>("expected");
    // A width of 32 is the edge case: a mask made by shifting a 32-bit 1 by 32 places is undefined
    // in C++.
    QTest::newRow("whole word") << 0xDEADBEEFu << 31 << 0 << 0xDEADBEEFu;
    QTest::newRow("whole word, low first") << 0xDEADBEEFu << 0 << 31 << 0xDEADBEEFu;
    QTest::newRow("top bit") << 0x80000000u << 31 << 31 << 1u;
    // 0x900 shifted right by 9 is 4; bit 8 falls away.
    QTest::newRow("state nibble") << 0x00000900u << 12 << 9 << 4u;
    QTest::newRow("state nibble, reversed") << 0x00000900u << 9 << 12 << 4u;
    QTest::newRow("bit 0") << 0x00000001u << 0 << 0 << 1u;
}

void TestEMMCFieldTexts::extractBits()
{
    QFETCH(quint32, word);
    QFETCH(int, high);
    QFETCH(int, low);
    QFETCH(quint32, expected);
    QCOMPARE(EMMC::ExtractBits(word, high, low), expected);
}

// Checks the tables directly, since FrameFieldText can't show how they end. A list of fields ends
// at a negative highBit and a list of selectors at -1, so a lookup outside the range has to return
// a list that starts with its end mark for callers to stop at once.
void TestEMMCFieldTexts::tablesOutsideTheirRange()
{
    // The only selector is CMD23's bit 30; every other first byte has none.
    const qint32 *cmd23 = EMMCFieldVariantSelectors(87);
    // The selector is a pair of bounds, both 30 for a single bit, followed by the end mark.
    QCOMPARE(cmd23[0], 30);
    QCOMPARE(cmd23[1], 30);
    QCOMPARE(cmd23[2], -1);
    QCOMPARE(EMMCFieldVariantSelectors(81)[0], -1);
    QCOMPARE(EMMCFieldVariantSelectors(-1)[0], -1);
    QCOMPARE(EMMCFieldVariantSelectors(128)[0], -1);
    // Lists outside the table are empty; texts outside it the empty text.
    for (const auto &at : {std::make_pair(-1, 0), std::make_pair(128, 0), std::make_pair(81, 1),
                           std::make_pair(81, 8), std::make_pair(81, -1)})
        QVERIFY(EMMCFieldLayout(at.first, at.second)[0].highBit < 0);
    // The arguments are first byte, variant, field and text. Text 0 is the label, which brings its
    // own "= ", and value v has text v + 1, so Tran (4) is text 5.
    QCOMPARE(EMMCFieldText(13, 0, 16, 0), QStringLiteral(" [12:9] CURRENT_STATE= "));
    QCOMPARE(EMMCFieldText(13, 0, 16, 5), QStringLiteral("Tran"));
    // Four bits hold 0 to 15, which use texts 1 to 16; 17 is the first one past them.
    QVERIFY(EMMCFieldText(13, 0, 16, 17).isEmpty());
    QVERIFY(EMMCFieldText(13, 0, 21, 0).isEmpty());
    QVERIFY(EMMCFieldText(13, 0, 0, 32).isEmpty());
    QVERIFY(EMMCFieldText(13, 0, -1, 0).isEmpty());
    QVERIFY(EMMCFieldText(200, 0, 0, 0).isEmpty());
}

LUMIDEX_TEST_GUILESS_MAIN(TestEMMCFieldTexts)
#include "TestEMMCFieldTexts.moc"
