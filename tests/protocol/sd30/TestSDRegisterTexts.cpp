// The CSD register's detail lines, version 1.0 and 2.0, and the capitals
// that the hexadecimal "h" brings to the lines of every register and
// response text.

#include "SDRegisterFixtures.h"
#include "TestSuites.h"

#include "protocol/sd30/core/SDRegisterTexts.h"
#include "protocol/sd30/core/SDResponseTexts.h"

#include <QtTest>

using namespace SDRegisterFixtures;

namespace {

// A version 1.0 CSD whose fields all differ from their neighbours; the
// reserved ranges (75:74, 30:29, 20:16, 9:8) are set and must stay unseen.
const std::initializer_list<Field> kV1 = {
    {127, 126, 0},  {119, 112, 0x26}, {111, 104, 0x00}, {103, 96, 0x32}, {95, 84, 0x5B5}, {83, 80, 9},
    {79, 79, 1},    {78, 78, 0},      {77, 77, 0},      {76, 76, 0},     {75, 74, 3},     {73, 62, 3838},
    {61, 59, 7},    {58, 56, 6},      {55, 53, 0},      {52, 50, 7},     {49, 47, 7},     {46, 46, 1},
    {45, 39, 0x7F}, {38, 32, 0},      {31, 31, 0},      {30, 29, 3},     {28, 26, 4},     {25, 22, 9},
    {21, 21, 0},    {20, 16, 0x1F},   {15, 15, 0},      {14, 14, 1},     {13, 13, 0},     {12, 12, 0},
    {11, 10, 0},    {9, 8, 3},        {7, 1, 0x37},     {0, 0, 1},
};

// A version 2.0 CSD, its 22-bit C_SIZE beyond 16 bits; reserved 125:120,
// 75:70 and 47 set.
const std::initializer_list<Field> kV2 = {
    {127, 126, 1},      {125, 120, 0x3F}, {119, 112, 0x0E}, {111, 104, 0},  {103, 96, 0x5A}, {95, 84, 0x5B5},
    {83, 80, 9},        {79, 79, 0},      {78, 78, 0},      {77, 77, 0},    {76, 76, 1},     {75, 70, 0x3F},
    {69, 48, 0x203B37}, {47, 47, 1},      {46, 46, 1},      {45, 39, 0x7F}, {38, 32, 0},     {31, 31, 0},
    {28, 26, 2},        {25, 22, 9},      {21, 21, 0},      {15, 15, 0},    {14, 14, 0},     {13, 13, 0},
    {12, 12, 1},        {11, 10, 0},      {7, 1, 0x0A},     {0, 0, 1},
};

} // namespace

// Decodes register and response bytes into text and checks the lines that come out. csd_data()
// stores raw bytes, so csd() does the decoding, while capitals_data() stores text that is already
// decoded and capitals() only looks for a line in it. Both end in CheckLines, whose last argument
// tells a complete listing from a single expected line. Most rows start from kV1 or kV2 and
// replace the one or two fields under test, so a change to either table reaches many rows.
class TestSDRegisterTexts : public QObject
{
    Q_OBJECT
private slots:
    void csd_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QStringList>("lines");
        // True where the list is the complete text in its order, false where it names just one
        // line of a longer text.
        QTest::addColumn<bool>("whole");
        // Several values are derived. C_SIZE_MULT 7 prints 2^(7+2) = 512, SECTOR_SIZE 7Fh and
        // WP_GRP_SIZE 0 print the field plus one, and R2W_FACTOR 4 prints 2^4 = 16. CCC 5B5h has
        // bits 0, 2, 4, 5, 7, 8 and 10 set, which are the classes named. Since the list is
        // complete, a line for one of the reserved ranges would fail the row.
        QTest::newRow("1.0") << R2(kV1)
                             << QStringList{
                                    " [127:126] CSD v1.0 (0)\n",
                                    " [119:112] TAAC= 1.5ms (26h)\n",
                                    " [111:104] NSAC= 0 CLOCK CYCLES (00h)\n",
                                    " [103:96] TRAN_SPEED= 25Mbit/s (32h)\n",
                                    " [95:84] CCC= class0 class2 class4 class5 class7 class8 class10  (5B5h)\n",
                                    " [83:80] READ_BL_LEN= 512Bytes (9h)\n",
                                    " [79:79] READ_BL_PARTIAL= 1\n",
                                    " [78:78] WRITE_BLK_MISALIGN= 0\n",
                                    " [77:77] READ_BLK_MISALIGN= 0\n",
                                    " [76:76] DSR_IMP= no DSR implemented (0)\n",
                                    " [73:62] C_SIZE= 3838\n",
                                    " [61:59] VDD_R_CURR_MIN= 100mA (7)\n",
                                    " [58:56] VDD_R_CURR_MAX= 80mA (6)\n",
                                    " [55:53] VDD_W_CURR_MIN= 0.5mA (0)\n",
                                    " [52:50] VDD_W_CURR_MAX= 200mA (7)\n",
                                    " [49:47] C_SIZE_MULT= 512\n",
                                    " [46:46] ERASE_BLK_EN= 1\n",
                                    " [45:39] SECTOR_SIZE= 128\n",
                                    " [38:32] WP_GRP_SIZE= 1\n",
                                    " [31:31] WP_GRP_ENABLE= no group write protection possible (0)\n",
                                    " [28:26] R2W_FACTOR= 16\n",
                                    " [25:22] WRITE_BL_LEN= 512 bytes (9h)\n",
                                    " [21:21] WRITE_BL_PARTIAL= the unit of the block size is 512 (0)\n",
                                    " [15:15] FILE_FORMAT_GRP= 0\n",
                                    " [14:14] COPY= the contents has been copied (1)\n",
                                    " [13:13] PERM_WRITE_PROTECT= disable (0)\n",
                                    " [12:12] TMP_WRITE_PROTECT= disable (0)\n",
                                    " [11:10] FILE_FORMAT= Hard disk-like file system with partition table. (0)\n",
                                    " [7:1] CRC= 37h\n",
                                    " [0:0] End= 1\n",
                                }
                             << true;
        // The two versions differ in form as well as in fields: single bits are labelled [79]
        // instead of [79:79], and SECTOR_SIZE, WP_GRP_SIZE and R2W_FACTOR also show the raw value
        // in brackets. NSAC has no "h" here and so keeps its small letters, while READ_BL_LEN gets
        // capitals, the reverse of 1.0. C_SIZE 203B37h is 2112311; cut to 16 bits it would print
        // 15159.
        QTest::newRow("2.0") << R2(kV2)
                             << QStringList{
                                    " [127:126] CSD v2.0 (1)\n",
                                    " [119:112] TAAC= 1ms (0Eh)\n",
                                    " [111:104] NSAC= 0 clock cycles\n",
                                    " [103:96] TRAN_SPEED= 50Mbit/s (5Ah)\n",
                                    " [95:84] CCC= class0 class2 class4 class5 class7 class8 class10  (5B5h)\n",
                                    " [83:80] READ_BL_LEN= 512BYTES (9h)\n",
                                    " [79] READ_BL_PARTIAL= 0\n",
                                    " [78] WRITE_BLK_MISALIGN= 0\n",
                                    " [77] READ_BLK_MISALIGN= 0\n",
                                    " [76] DSR_IMP= DSR implemented (1)\n",
                                    " [69:48] C_SIZE= 2112311\n",
                                    " [46] ERASE_BLK_EN= 1\n",
                                    " [45:39] SECTOR_SIZE= 128 (7Fh)\n",
                                    " [38:32] WP_GRP_SIZE= 1 (00h)\n",
                                    " [31] WP_GRP_ENABLE= no group write protection possible (0)\n",
                                    " [28:26] R2W_FACTOR= 4 (2)\n",
                                    " [25:22] WRITE_BL_LEN= 512 BYTES (9h)\n",
                                    " [21] WRITE_BL_PARTIAL= the unit of the block size is 512 (0)\n",
                                    " [15] FILE_FORMAT_GRP= 0\n",
                                    " [14] COPY= the contents is original (0)\n",
                                    " [13] PERM_WRITE_PROTECT= disable (0)\n",
                                    " [12] TMP_WRITE_PROTECT= enable (1)\n",
                                    " [11:10] FILE_FORMAT= Hard disk-like file system with partition table. (0)\n",
                                    " [7:1] CRC= 0Ah\n",
                                    " [0] End= 1\n",
                                }
                             << true;
        // An empty list with whole set means no text at all: a structure value other than 0 or 1
        // yields nothing, not even the version line.
        QTest::newRow("version 2") << R2(kV1, {{127, 126, 2}}) << QStringList() << true;
        QTest::newRow("version 3") << R2(kV2, {{127, 126, 3}}) << QStringList() << true;
        // One byte short of a full R2 gives an empty text instead of a partial listing.
        QTest::newRow("16 bytes") << R2(kV1).left(16) << QStringList() << true;
        // A surplus byte at the end does not stop the decoding; the last field is still listed.
        QTest::newRow("18 bytes") << R2(kV1).append('\x7F') << QStringList{" [0:0] End= 1\n"} << false;

        // Fields in more replace those in base: "TAAC 00h" could not print 00h if the bits were
        // merged with the 26h of kV1. The braced lists live only until the call returns, which is
        // enough because the row stores the finished QByteArray.
        const auto row = [](const char *name, std::initializer_list<Field> base,
                            std::initializer_list<Field> more, const char *line) {
            QTest::newRow(name) << R2(base, more) << QStringList{QString::fromLatin1(line)} << false;
        };
        // TAAC holds its unit in bits 2:0 and its factor in bits 6:3. A factor of 0 is reserved,
        // whatever the unit.
        row("TAAC 00h", kV1, {{119, 112, 0x00}}, " [119:112] TAAC= Reserved  (00h)\n");
        row("TAAC in ns", kV1, {{119, 112, 0x0A}}, " [119:112] TAAC= 100ns (0Ah)\n");
        // 15h is factor code 2 (1.2) and unit code 5 (100 us), so 120us. The result is printed as
        // a plain number in the unit's own scale.
        row("TAAC 1.2 x 100 us", kV1, {{119, 112, 0x15}}, " [119:112] TAAC= 120us (15h)\n");
        row("TAAC 8.0 x 10 ms", kV2, {{119, 112, 0x7F}}, " [119:112] TAAC= 80ms (7Fh)\n");
        // TRAN_SPEED is split the same way: 48h is factor code 9 (4.0) and unit code 0 (100
        // Kbit/s), giving 400Kbit/s.
        row("TRAN_SPEED in Kbit/s", kV1, {{103, 96, 0x48}}, " [103:96] TRAN_SPEED= 400Kbit/s (48h)\n");
        // 34h has factor code 6 (2.5) with unit code 4, which has no rate assigned. The bare
        // factor is printed, not "reserved".
        row("TRAN_SPEED unit 4 has no unit", kV1, {{103, 96, 0x34}}, " [103:96] TRAN_SPEED= 2.5 (34h)\n");
        row("TRAN_SPEED unit 7 has no unit", kV2, {{103, 96, 0x7F}}, " [103:96] TRAN_SPEED= 8 (7Fh)\n");
        // The same reserved value reads differently by version: 1.0 writes a capital R and two
        // spaces before the bracket, 2.0 a small r and one space. The texts must match to the
        // character.
        row("TRAN_SPEED reserved 1.0", kV1, {{103, 96, 0x03}}, " [103:96] TRAN_SPEED= Reserved  (03h)\n");
        row("TRAN_SPEED reserved 2.0", kV2, {{103, 96, 0x03}}, " [103:96] TRAN_SPEED= reserved (03h)\n");
        // Class names carry their own trailing space and the bracket brings another, so two spaces
        // remain even when no class is set.
        row("CCC none", kV1, {{95, 84, 0}}, " [95:84] CCC=  (000h)\n");
        row("CCC all", kV2, {{95, 84, 0xFFF}},
            " [95:84] CCC= class0 class1 class2 class3 class4 class5 class6 class7 class8 class9 class10 "
            "class11 "
            " (FFFh)\n");
        // The length is two to the power of the field: 9 gives 512, 10 gives 1024 and 11 gives
        // 2048. The raw value in brackets is hexadecimal, hence Ah for 10.
        row("READ_BL_LEN 10", kV1, {{83, 80, 10}}, " [83:80] READ_BL_LEN= 1024Bytes (Ah)\n");
        row("READ_BL_LEN 11", kV1, {{83, 80, 11}}, " [83:80] READ_BL_LEN= 2048Bytes (Bh)\n");
        row("READ_BL_LEN reserved 1.0", kV1, {{83, 80, 8}}, " [83:80] READ_BL_LEN= Reserved  (8h)\n");
        row("WRITE_BL_LEN 10 1.0", kV1, {{25, 22, 10}}, " [25:22] WRITE_BL_LEN= 1024 bytes (Ah)\n");
        row("WRITE_BL_LEN 11 1.0", kV1, {{25, 22, 11}}, " [25:22] WRITE_BL_LEN= 2048 bytes (Bh)\n");
        row("WRITE_BL_LEN reserved 1.0", kV1, {{25, 22, 15}}, " [25:22] WRITE_BL_LEN= reserved (Fh)\n");
        // 19h prints as 25 in version 2.0. Version 1.0 counts in hundreds of clock cycles, as the
        // NSAC row in capitals_data() shows with FFh.
        row("NSAC 2.0 not multiplied", kV2, {{111, 104, 0x19}}, " [111:104] NSAC= 25 clock cycles\n");
        // The lowest multiplier, 2^(0+2) = 4.
        row("C_SIZE_MULT 0", kV1, {{49, 47, 0}}, " [49:47] C_SIZE_MULT= 4\n");
        row("SECTOR_SIZE 2.0", kV2, {{45, 39, 0x20}}, " [45:39] SECTOR_SIZE= 33 (20h)\n");
        row("WP_GRP_ENABLE", kV1, {{31, 31, 1}}, " [31:31] WP_GRP_ENABLE= enable (1)\n");
        // 5 is the highest factor decoded as a power of two, 2^5 = 32; 6 and 7 are reserved in the
        // rows that follow.
        row("R2W_FACTOR 5 1.0", kV1, {{28, 26, 5}}, " [28:26] R2W_FACTOR= 32\n");
        row("R2W_FACTOR 6 1.0", kV1, {{28, 26, 6}}, " [28:26] R2W_FACTOR= reserved (6)\n");
        row("R2W_FACTOR 7 2.0", kV2, {{28, 26, 7}}, " [28:26] R2W_FACTOR= reserved (7)\n");
        row("WRITE_BL_PARTIAL", kV2, {{21, 21, 1}},
            " [21] WRITE_BL_PARTIAL= the min block size is one bytes (1)\n");
        row("FILE_FORMAT 3", kV1, {{11, 10, 3}}, " [11:10] FILE_FORMAT= Others/Unknown (3)\n");
        // Two fields are replaced together, because FILE_FORMAT is to be read with
        // FILE_FORMAT_GRP, bit 15, set.
        row("FILE_FORMAT under group 1", kV1, {{15, 15, 1}, {11, 10, 2}},
            " [11:10] FILE_FORMAT= reserved (2)\n");
        row("End 0", kV1, {{0, 0, 0}}, " [0:0] End= 0, error\n");
    }
    void csd()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QStringList, lines);
        QFETCH(bool, whole);
        // Decoding happens here, once per row, so a failure is reported under that row's name.
        CheckLines(SD30CsdText(raw), lines, whole);
    }

    // The whole line is upper-cased just before a hexadecimal value's "h":
    // labels, value texts and units written before it come out in capitals,
    // except where the line writes its value before the "h" part apart.
    void capitals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        // Takes finished text rather than raw bytes, so that the CSD, CID and response decoders
        // can share one table.
        const auto row = [](const char *name, const QString &text, const char *line) {
            QTest::newRow(name) << text << QString::fromLatin1(line);
        };
        // 255 times 100 is 25500. The unit turns to capitals because it is written before the "h".
        row("CSD 1.0 NSAC", SD30CsdText(R2(kV1, {{111, 104, 0xFF}})),
            " [111:104] NSAC= 25500 CLOCK CYCLES (FFh)\n");
        row("CSD 2.0 READ_BL_LEN", SD30CsdText(R2(kV2, {{83, 80, 11}})),
            " [83:80] READ_BL_LEN= 2048BYTES (Bh)\n");
        row("CSD 2.0 READ_BL_LEN reserved", SD30CsdText(R2(kV2, {{83, 80, 12}})),
            " [83:80] READ_BL_LEN= RESERVED (Ch)\n");
        row("CSD 2.0 WRITE_BL_LEN", SD30CsdText(R2(kV2, {{25, 22, 10}})),
            " [25:22] WRITE_BL_LEN= 1024 BYTES (Ah)\n");
        row("CSD 2.0 WRITE_BL_LEN reserved", SD30CsdText(R2(kV2, {{25, 22, 0}})),
            " [25:22] WRITE_BL_LEN= RESERVED (0h)\n");
        // The bytes 73h 6Dh are the letters "sm". Only the printed text is raised to "SM"; the
        // hexadecimal value still shows the bytes as they came.
        row("CID OID", SD30CidText(Cid(2, "736D")), " [119:104] OID= SM (736Dh)\n");
        row("CID PNM", SD30CidText(Cid(4, "7364313667")), " [103:64] PNM= SD16G (7364313667h)\n");
        // In 151h the upper two digits are the year counted from 2000, 15h = 21, and the last
        // digit is the month, 1 for January.
        row("CID MDT", SD30CidText(Cid(14, "0151")), " [19:8] MDT= 2021 JANUARY (151h)\n");
        row("R5 data", SD30IoRwResponseText(R48(0x0000005A)), " [7:0] READ OR WRITE DATA= 5Ah\n");
        // The state sits in bits 12:9, so 800h shifted right by nine is 4, "tran"; 1400h in the
        // next row gives 10, a reserved state.
        row("R6 state", SD30RcaResponseText(R48(0x00000800)), " [12:9] CURRENT_STATE= TRAN (4h)\n");
        row("R6 reserved state", SD30RcaResponseText(R48(0x00001400)),
            " [12:9] CURRENT_STATE= RESERVED (Ah)\n");
        // 1AAh carries the voltage code 1 in bits 11:8 and the check pattern AAh in bits 7:0. The
        // next rows vary just the voltage code.
        row("R7 voltage", SD30IfCondText(R48(0x000001AA)), " [11:8] VOLT. ACCEPTED= 2.7-3.6V (1h)\n");
        row("R7 low voltage", SD30IfCondText(R48(0x000002AA)),
            " [11:8] VOLT. ACCEPTED= RESERVED FOR LOW VOLT. (2h)\n");
        row("R7 undefined", SD30IfCondText(R48(0x000000AA)), " [11:8] VOLT. ACCEPTED= NOT DEFINED (0h)\n");
        // The lines that keep their case beside an "h".
        row("CSD TAAC keeps ms", SD30CsdText(R2(kV1)), " [119:112] TAAC= 1.5ms (26h)\n");
        row("CSD TRAN_SPEED keeps Mbit/s", SD30CsdText(R2(kV1)), " [103:96] TRAN_SPEED= 25Mbit/s (32h)\n");
        row("CSD 1.0 READ_BL_LEN keeps Bytes", SD30CsdText(R2(kV1)), " [83:80] READ_BL_LEN= 512Bytes (9h)\n");
        row("CSD 1.0 WRITE_BL_LEN keeps reserved", SD30CsdText(R2(kV1, {{25, 22, 3}})),
            " [25:22] WRITE_BL_LEN= reserved (3h)\n");
        // The same response as in the "R7 voltage" row, but this line prints its value without an
        // "h", so the label keeps its small letters.
        row("R7 check pattern has no h", SD30IfCondText(R48(0x000001AA)), " [7:0] Echo-back of chk= AA\n");
    }
    void capitals()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        // A single line is looked for, so the rest of the text does not matter here; complete
        // listings are compared in csd().
        CheckLines(text, {line}, false);
    }
};

// Q_OBJECT stands in a .cpp file, so the moc output has to be included below, after the class it
// describes; without it the meta-object that lists the test slots would be undefined.
LUMIDEX_TEST_MAIN(TestSDRegisterTexts)
#include "TestSDRegisterTexts.moc"
