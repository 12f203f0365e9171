// The register lines of the SD data blocks: the switch function status, the
// SD Status, the SCR and the lock card data, over whole blocks, their edge
// values, the capitals before a hexadecimal "h" and damaged or short input.

#include "TestSuites.h"

#include "protocol/sd30/core/SDDataBlockTexts.h"

#include <QRandomGenerator>
#include <QtTest>

#include <vector>

namespace {

enum Decoder
{
    SwitchStatus,
    SdStatus,
    Scr,
    LockData,
};

// The decoders see the block's bytes and nothing more: a heap copy of
// exactly its size, so a read past the end is caught by the address checker.
QString Decode(int decoder, const QByteArray &raw, quint32 word)
{
    const std::vector<char> exact(raw.begin(), raw.end());
    const QByteArray bytes = QByteArray::fromRawData(exact.data(), int(exact.size()));
    switch (decoder) {
    case SwitchStatus:
        return SD30SwitchStatusText(bytes, word);
    case SdStatus:
        return SD30SdStatusText(bytes, word);
    case Scr:
        return SD30ScrText(bytes, word);
    default:
        return SD30LockDataText(bytes, word);
    }
}

// `hex` (blanks allowed), then zero bytes up to `size`.
QByteArray Block(const char *hex, int size)
{
    QByteArray b = QByteArray::fromHex(hex);
    if (b.size() < size)
        b.append(QByteArray(size - b.size(), '\0'));
    return b;
}

// Line `index` of a text, with its "\n"; the whole text for -1.
QString LineOf(const QString &text, int index)
{
    if (index < 0)
        return text;
    const QStringList lines = text.split(QLatin1Char('\n'));
    return index < lines.size() - 1 ? lines[index] + QLatin1Char('\n') : QString();
}

// The CMD6 reading of a typical card: 100 mA, every group's support, group 4
// asked for an impossible function, group 1 switched to SDR25, version 1 and
// group 1's SDR25 busy.
const char kSwitchBlock[] = "0064 8001 8001 800F 800F D017 803F 00 F0 01 01 0000 0000 0000 0000 0000 0002";
// 4-bit bus, class 10, 20 MB/s, 4 MB units, erase 5 units in 5 s, offset 2 s.
const char kSdStatusBlock[] = "80 00 0000 00050000 04 14 90 0005 16";

void AddLineColumns()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint32>("word");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("expected");
}

void CheckLine(int decoder)
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint32, word);
    QFETCH(int, line);
    QFETCH(QString, expected);
    QCOMPARE(LineOf(Decode(decoder, bytes, word), line), expected);
}

QString AllLines(std::initializer_list<const char *> lines)
{
    QString text;
    for (const char *l : lines)
        text += QString::fromUtf8(l);
    return text;
}

} // namespace

class TestSDDataBlockTexts : public QObject
{
    Q_OBJECT
private slots:
    void switchStatus_data()
    {
        AddLineColumns();
        const QByteArray block = Block(kSwitchBlock, 64);
        const QString selections[2][6] = {
            {" [399:396] Group6= Default,function can be switched (0h)\n",
             " [395:392] Group5= Default,function can be switched (0h)\n",
             " [391:388] Group4= No influence,[0xF],function set error with the argument (fh)\n",
             " [387:384] Group3= Type_B,function can be switched (0h)\n",
             " [383:380] Group2= Default,function can be switched (0h)\n",
             " [379:376] Group1= SDR25,function can be switched (1h)\n"},
            {" [399:396] Group6= Default,function which is result of the switch command (0h)\n",
             " [395:392] Group5= Default,function which is result of the switch command (0h)\n",
             " [391:388] Group4= No influence,[0xF],function set error with the argument (fh)\n",
             " [387:384] Group3= Type_B,function which is result of the switch command (0h)\n",
             " [383:380] Group2= Default,function which is result of the switch command (0h)\n",
             " [379:376] Group1= SDR25,function which is result of the switch command (1h)\n"}};
        for (int mode = 0; mode < 2; ++mode) {
            QString text = AllLines({
                " [511:496] MAX. CURRENT CONSUMPTION= 100MA (0064h)\n",
                " [495:480] Group6 support function= Default No influence  (8001h)\n",
                " [479:464] Group5 support function= Default No influence  (8001h)\n",
                " [463:448] Group4 support function= 200mA 400mA 600mA 800mA No influence  (800Fh)\n",
                " [447:432] Group3 support function= Type_B Type_A Type_C Type_D No influence  (800Fh)\n",
                " [431:416] Group2 support function= Default For eC ASSD (eSD) Vendor Specific No influence  "
                "(D017h)\n",
                " [415:400] Group1 support function= SDR12 SDR25 SDR50 SDR104 DDR50 No influence  (803Fh)\n",
            });
            for (const QString &s : selections[mode])
                text += s;
            text += AllLines({
                " [375:368] DATA STRUCTURE VERSION= 01H - BITS 511:272 ARE DEFINED (01h)\n",
                " [367:352] Group6 BUSY function= Not support. (0000h)\n",
                " [351:336] Group5 BUSY function= Not support. (0000h)\n",
                " [335:320] Group4 BUSY function= Not support. (0000h)\n",
                " [319:304] Group3 BUSY function= Not support. (0000h)\n",
                " [303:288] Group2 BUSY function= Not support. (0000h)\n",
                " [287:272] Group1 BUSY function= SDR25  (0002h)\n",
            });
            // The row's word: CMD6 in the top byte, its mode in bit 15.
            QTest::addRow("a card's status, mode %d", mode)
                << block << (0x06000000u | (quint32(mode) << 15)) << -1 << text;
        }
        QTest::newRow("the CRC after the block is not read")
            << block + QByteArray::fromHex("A1B2C3D4E5F60718") << 0x06008000u << 6
            << " [415:400] Group1 support function= SDR12 SDR25 SDR50 SDR104 DDR50 No influence  (803Fh)\n";
        QTest::newRow("only reserved functions supported")
            << Block("0000 0000 0000 0000 0000 2FA4 7FE0", 64) << 0u << 5
            << " [431:416] Group2 support function= Not support. (2FA4h)\n";
        QTest::newRow("group 1 reserved functions left out")
            << Block("0000 0000 0000 0000 0000 0000 7FE1", 64) << 0u << 6
            << " [415:400] Group1 support function= SDR12  (7FE1h)\n";
        QTest::newRow("a reserved function selected")
            << Block("0000 0000 0000 0000 0000 0000 0000 00 00 07", 64) << 0x8000u << 12
            << " [379:376] Group1= Reserved,function which is result of the switch command (7h)\n";
        QTest::newRow("bit 15 alone picks the reading")
            << Block("0000 0000 0000 0000 0000 0000 0000 00 00 03", 64) << 0xFFFF7FFFu << 12
            << " [379:376] Group1= SDR104,function can be switched (3h)\n";
        QTest::newRow("group 6 function 15")
            << Block("0000 0000 0000 0000 0000 0000 0000 F0", 64) << 0x8000u << 7
            << " [399:396] Group6= No influence,[0xF],function set error with the argument (fh)\n";
        QTest::newRow("group 2 busy")
            << Block("0000 0000 0000 0000 0000 0000 0000 00 00 00 00 0000 0000 0000 0000 5002", 64) << 0u
            << 18 << " [303:288] Group2 BUSY function= For eC (eSD) Vendor Specific  (5002h)\n";
        QTest::newRow("the largest current")
            << Block("FFFF", 64) << 0u << 0 << " [511:496] MAX. CURRENT CONSUMPTION= 65535MA (FFFFh)\n";
    }
    void switchStatus() { CheckLine(SwitchStatus); }

    void sdStatus_data()
    {
        AddLineColumns();
        QTest::newRow("a card's status") << Block(kSdStatusBlock, 64) << 0x4D000000u << -1
                                         << AllLines({
                                                " [511:510] DAT_BUS_WIDTH= 4bits width (2)\n",
                                                " [509] SECURED_MODE= Not in the mode (0)\n",
                                                " [495:480] SD_CARD_TYPE= Regular SD RD/WR Card  (0000h)\n",
                                                " [479:448] SIZE_OF_PROTECTED_AERA= 327680\n",
                                                " [447:440] SPEED_CLASS= CLASS 10 (04h)\n",
                                                " [439:432] PERFORMANCE_MOVE= 20[MB/SEC] (14h)\n",
                                                " [431:428] AU_SIZE= 4MB\n",
                                                " [423:408] ERASE_SIZE= 5AU (0005h)\n",
                                                " [407:402] ERASE_TIMEOUT= 5[SEC] (05h)\n",
                                                " [401:400] ERASE_OFFSET= 2[sec] (2)\n",
                                            });
        QTest::newRow("1-bit bus, secured")
            << Block("20", 64) << 0u << 0 << " [511:510] DAT_BUS_WIDTH= 1bit width (0)\n";
        QTest::newRow("secured mode")
            << Block("20", 64) << 0u << 1 << " [509] SECURED_MODE= In secured Mode (1)\n";
        QTest::newRow("bus width 1") << Block("40", 64) << 0u << 0
                                     << " [511:510] DAT_BUS_WIDTH= reserved (1)\n";
        QTest::newRow("bus width 3") << Block("C0", 64) << 0u << 0
                                     << " [511:510] DAT_BUS_WIDTH= reserved (3)\n";
        QTest::newRow("ROM card") << Block("00 00 0001", 64) << 0u << 2
                                  << " [495:480] SD_CARD_TYPE= SD ROM Card  (0001h)\n";
        QTest::newRow("OTP card") << Block("00 00 0002", 64) << 0u << 2
                                  << " [495:480] SD_CARD_TYPE= OTP  (0002h)\n";
        QTest::newRow("card type 3") << Block("00 00 0003", 64) << 0u << 2
                                     << " [495:480] SD_CARD_TYPE= Not defined (0003h)\n";
        QTest::newRow("the largest protected area") << Block("00 00 0000 FFFFFFFF", 64) << 0u << 3
                                                    << " [479:448] SIZE_OF_PROTECTED_AERA= 4294967295\n";
        QTest::newRow("class 0") << Block("", 64) << 0u << 4 << " [447:440] SPEED_CLASS= CLASS 0 (00h)\n";
        QTest::newRow("AU size 0") << Block("", 64) << 0u << 6 << " [431:428] AU_SIZE= Not Defined\n";
        QTest::newRow("AU size 15") << Block("00 00 0000 00000000 00 00 F0", 64) << 0u << 6
                                    << " [431:428] AU_SIZE= 64MB\n";
        QTest::newRow("the largest erase") << Block("00 00 0000 00000000 00 00 00 FFFF", 64) << 0u << 7
                                           << " [423:408] ERASE_SIZE= 65535AU (FFFFh)\n";
        QTest::newRow("the longest timeout") << Block("00 00 0000 00000000 00 00 00 0000 FF", 64) << 0u << 8
                                             << " [407:402] ERASE_TIMEOUT= 63[SEC] (3Fh)\n";
        QTest::newRow("offset 3") << Block("00 00 0000 00000000 00 00 00 0000 FF", 64) << 0u << 9
                                  << " [401:400] ERASE_OFFSET= 3[sec] (3)\n";
        QTest::newRow("offset 0") << Block("", 64) << 0u << 9 << " [401:400] ERASE_OFFSET= 0[sec] (0)\n";
    }
    void sdStatus() { CheckLine(SdStatus); }

    void scr_data()
    {
        AddLineColumns();
        QTest::newRow("a card's SCR")
            << QByteArray::fromHex("0235800300000000") << 0x73000000u << -1
            << AllLines({
                   " [63:60] SCR_STRUCTURE= SCR VERSION 1.0 (0h)\n",
                   " [59:56] SD_SPEC= VERSION 2.00 OR VERSION 3.00 (REFER TO SD_SPEC3) (2h)\n",
                   " [55] DATA_STAT_AFTER_ERASE= 0\n",
                   " [54:52] SD_SECURITY= Version 2.00 (3)\n",
                   " [51:48] SD_BUS_WIDTHS= 1bit width 4bits width  (5h)\n",
                   " [47] SD_SPEC3= Version 3.00 (1)\n",
                   " [33:32] CMD_SUPPORT= CMD20 SPEED_CLASS_CONTROL CMD23 SET_BLOCK_COUNT  (3)\n",
               });
        QTest::newRow("the CRC after the block is not read")
            << QByteArray::fromHex("02358003000000001FE2") << 0u << 6
            << " [33:32] CMD_SUPPORT= CMD20 SPEED_CLASS_CONTROL CMD23 SET_BLOCK_COUNT  (3)\n";
        QTest::newRow("version 1.0") << Block("00", 8) << 0u << 1
                                     << " [59:56] SD_SPEC= VERSION 1.0 AND 1.01 (0h)\n";
        QTest::newRow("spec 3 reserved") << Block("03", 8) << 0u << 1 << " [59:56] SD_SPEC= RESERVED (3h)\n";
        QTest::newRow("structure 1") << Block("12", 8) << 0u << 0
                                     << " [63:60] SCR_STRUCTURE= RESERVED (1h)\n";
        QTest::newRow("erase leaves ones")
            << Block("02 80", 8) << 0u << 2 << " [55] DATA_STAT_AFTER_ERASE= 1\n";
        QTest::newRow("no security") << Block("02 00", 8) << 0u << 3
                                     << " [54:52] SD_SECURITY= no security (0)\n";
        QTest::newRow("security 4") << Block("02 40", 8) << 0u << 3
                                    << " [54:52] SD_SECURITY= Version 3.00 (4)\n";
        QTest::newRow("security 7") << Block("02 70", 8) << 0u << 3 << " [54:52] SD_SECURITY= reserved (7)\n";
        QTest::newRow("1-bit only") << Block("02 01", 8) << 0u << 4
                                    << " [51:48] SD_BUS_WIDTHS= 1bit width  (1h)\n";
        QTest::newRow("no width") << Block("02 00", 8) << 0u << 4
                                  << " [51:48] SD_BUS_WIDTHS= no support (0h)\n";
        QTest::newRow("SD_SPEC3 clear under 2")
            << Block("02 00 00", 8) << 0u << 5 << " [47] SD_SPEC3= Version 2.00 (0)\n";
        QTest::newRow("SD_SPEC3 under 1")
            << Block("01 00 80", 8) << 0u << 5 << " [47] SD_SPEC3= Not defined (1)\n";
        QTest::newRow("CMD20 only") << Block("02 00 00 01", 8) << 0u << 6
                                    << " [33:32] CMD_SUPPORT= CMD20 SPEED_CLASS_CONTROL  (1)\n";
        QTest::newRow("CMD23 only") << Block("02 00 00 FE", 8) << 0u << 6
                                    << " [33:32] CMD_SUPPORT= CMD23 SET_BLOCK_COUNT  (2)\n";
        QTest::newRow("no extra command")
            << Block("02 00 00 FC", 8) << 0u << 6 << " [33:32] CMD_SUPPORT= no support extra CMD (0)\n";
    }
    void scr() { CheckLine(Scr); }

    void lockData_data()
    {
        AddLineColumns();
        const QString unlocked = AllLines({
            "BYE0,[3] ERASE= no Erase Operation (0)\n",
            "BYE0,[2] LOCK_UNLOCK= Locks the card. (1)\n",
            "BYE0,[1] CLR_PWD= No clear PWD (0)\n",
            "BYE0,[0] SET_PWD= Set new password to PWD. (1)\n",
        });
        const QByteArray crc = QByteArray::fromHex("1234");
        QTest::newRow("forced erase") << QByteArray::fromHex("08") + crc << 0x2A000000u << -1
                                      << "BYE0,[3] ERASE= Forced Erase Operation. (1)\n";
        QTest::newRow("forced erase hides the rest") << Block("0F 04 61626364", 512) + crc << 0u << -1
                                                     << "BYE0,[3] ERASE= Forced Erase Operation. (1)\n";
        QTest::newRow("lock with a new password")
            << Block("05 04 61626364", 512) + crc << 0x2A000000u << -1
            << unlocked + "BYE1,[8:0] PWDS_LEN= 4\nPassword data= abcd\n";
        QTest::newRow("clear and unlock") << Block("02 00", 512) << 0u << -1
                                          << AllLines({"BYE0,[3] ERASE= no Erase Operation (0)\n",
                                                       "BYE0,[2] LOCK_UNLOCK= Unlocks the card. (0)\n",
                                                       "BYE0,[1] CLR_PWD= Clears PWD. (1)\n",
                                                       "BYE0,[0] SET_PWD= No set new password to PWD (0)\n",
                                                       "BYE1,[8:0] PWDS_LEN= 0\n", "Password data= \n"});
        // The password is bus data: no place holder, no markup, filled once.
        QTest::newRow("place holders in the password")
            << QByteArray("\x05\x09%1%2<b>%3", 11) << 0u << 5 << "Password data= %1%2<b>%3\n";
        QTest::newRow("an h in the password")
            << QByteArray("\x05\x02h%", 4) << 0u << 5 << "Password data= h%\n";
        QTest::newRow("a short password right-aligned")
            << Block("05 08 616263", 512) << 0u << 5 << "Password data=      abc\n";
        QTest::newRow("a longer password is not cut")
            << QByteArray("\x05\x02secret\0\0", 10) << 0u << 5 << "Password data= secret\n";
        QTest::newRow("the password ends at the block") << QByteArray("\x05\x06"
                                                                      "abcdef",
                                                                      8)
                                                        << 0u << 5 << "Password data= abcdef\n";
        QTest::newRow("PWDS_LEN past the block")
            << QByteArray("\x05\xFF"
                          "abc",
                          5)
            << 0u << -1 << unlocked + "BYE1,[8:0] PWDS_LEN= 255\nPassword data= abc\n";
        QTest::newRow("PWDS_LEN past the block, padded to the block") << QByteArray("\x05\xFF"
                                                                                    "ab\0\0\0",
                                                                                    7)
                                                                      << 0u << 5 << "Password data=    ab\n";
        QTest::newRow("flags and length only") << QByteArray("\x05\x10", 2) << 0u << 5 << "Password data= \n";
        QTest::newRow("UTF-8 password") << QByteArray("\x05\x04\xC3\xA9t\xC3\xA9", 7) << 0u << 5
                                        << QString::fromUtf8("Password data=  \xC3\xA9t\xC3\xA9\n");
        QTest::newRow("invalid UTF-8") << QByteArray("\x05\x02\xFF\xFE", 4) << 0u << 5
                                       << QStringLiteral("Password data= ") +
                                              QString(2, QChar::ReplacementCharacter) + QLatin1Char('\n');
    }
    void lockData()
    {
        // The password never reaches a log or the debug output.
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &m) { messages.append(m); });
        CheckLine(LockData);
        qInstallMessageHandler(previous);
        QCOMPARE(messages, QStringList());
    }

    // Where a hexadecimal value's "h" follows, the line before it is in
    // capitals; the support, busy and card-type lines only write their
    // digits in upper case, and two lines keep a lower-case digit.
    void capitals_data()
    {
        QTest::addColumn<int>("decoder");
        AddLineColumns();
        const auto row = [](const char *name, Decoder d, const QByteArray &b, quint32 w, int line,
                            const char *e) {
            QTest::newRow(name) << int(d) << b << w << line << QString::fromLatin1(e);
        };
        row("current", SwitchStatus, Block("00C8", 64), 0, 0,
            " [511:496] MAX. CURRENT CONSUMPTION= 200MA (00C8h)\n");
        row("current 0", SwitchStatus, Block("", 64), 0, 0,
            " [511:496] MAX. CURRENT CONSUMPTION= 0 ERROR (0000h)\n");
        row("version 0", SwitchStatus, Block("", 64), 0, 13,
            " [375:368] DATA STRUCTURE VERSION= 00H - BITS 511:376 ARE DEFINED (00h)\n");
        row("version 2", SwitchStatus, Block("0000 0000 0000 0000 0000 0000 0000 00 00 00 02", 64), 0, 13,
            " [375:368] DATA STRUCTURE VERSION= RESERVED (02h)\n");
        row("speed class 5", SdStatus, Block("00 00 0000 00000000 05", 64), 0, 4,
            " [447:440] SPEED_CLASS= RESERVED (05h)\n");
        row("speed class FF", SdStatus, Block("00 00 0000 00000000 FF", 64), 0, 4,
            " [447:440] SPEED_CLASS= RESERVED (FFh)\n");
        row("sequential write", SdStatus, Block("", 64), 0, 5,
            " [439:432] PERFORMANCE_MOVE= SEQUENTIAL WRITE (00h)\n");
        row("infinity", SdStatus, Block("00 00 0000 00000000 00 FF", 64), 0, 5,
            " [439:432] PERFORMANCE_MOVE= INFINITY (FFh)\n");
        row("MB/sec", SdStatus, Block("00 00 0000 00000000 00 FE", 64), 0, 5,
            " [439:432] PERFORMANCE_MOVE= 254[MB/SEC] (FEh)\n");
        row("no erase size", SdStatus, Block("", 64), 0, 7,
            " [423:408] ERASE_SIZE= ERASE TIME-OUT CALCULATION IS NOT SUPPORTED. (0000h)\n");
        row("erase size", SdStatus, Block("00 00 0000 00000000 00 00 00 00AB", 64), 0, 7,
            " [423:408] ERASE_SIZE= 171AU (00ABh)\n");
        row("no erase timeout", SdStatus, Block("", 64), 0, 8,
            " [407:402] ERASE_TIMEOUT= ERASE TIME-OUT CALCULATION IS NOT SUPPORTED. (00h)\n");
        row("erase timeout", SdStatus, Block("00 00 0000 00000000 00 00 00 0000 2B", 64), 0, 8,
            " [407:402] ERASE_TIMEOUT= 10[SEC] (0Ah)\n");
        row("SCR version", Scr, Block("", 8), 0, 0, " [63:60] SCR_STRUCTURE= SCR VERSION 1.0 (0h)\n");
        row("SD_SPEC", Scr, Block("01", 8), 0, 1, " [59:56] SD_SPEC= VERSION 1.10 (1h)\n");
        row("SD_SPEC F", Scr, Block("AF", 8), 0, 1, " [59:56] SD_SPEC= RESERVED (Fh)\n");

        row("support digits only", SwitchStatus, Block("0000 0000 0000 0000 0000 0000 800B", 64), 0, 6,
            " [415:400] Group1 support function= SDR12 SDR25 SDR104 No influence  (800Bh)\n");
        row("busy digits only", SwitchStatus,
            Block("0000 0000 0000 0000 0000 0000 0000 00 00 00 00 000E", 64), 0, 14,
            " [367:352] Group6 BUSY function= Not support. (000Eh)\n");
        row("card type digits only", SdStatus, Block("00 00 000A", 64), 0, 2,
            " [495:480] SD_CARD_TYPE= Not defined (000Ah)\n");
        row("selection keeps lower case", SwitchStatus,
            Block("0000 0000 0000 0000 0000 0000 0000 00 00 C0", 64), 0, 11,
            " [383:380] Group2= (eSD),function can be switched (ch)\n");
        row("selection e", SwitchStatus, Block("0000 0000 0000 0000 0000 0000 0000 00 00 0E", 64), 0x8000, 12,
            " [379:376] Group1= Reserved,function which is result of the switch command (eh)\n");
        row("bus widths keep lower case", Scr, Block("02 0A", 8), 0, 4,
            " [51:48] SD_BUS_WIDTHS= no support (ah)\n");
        row("bus widths f", Scr, Block("02 0F", 8), 0, 4,
            " [51:48] SD_BUS_WIDTHS= 1bit width 4bits width  (fh)\n");
    }
    void capitals()
    {
        QFETCH(int, decoder);
        CheckLine(decoder);
    }

    // Short, damaged or oversized blocks: the empty text below a structure's
    // size, its whole set of lines from there on, never a read past the end.
    void badInput_data()
    {
        QTest::addColumn<int>("decoder");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("lines");
        QTest::newRow("switch status") << int(SwitchStatus) << 64 << " [511:496] MAX. CURRENT" << 20;
        QTest::newRow("SD Status") << int(SdStatus) << 64 << " [511:510] DAT_BUS_WIDTH= " << 10;
        QTest::newRow("SCR") << int(Scr) << 8 << " [63:60] SCR_STRUCTURE= " << 7;
        // The password is bus data: any byte, a line break too.
        QTest::newRow("lock data") << int(LockData) << 2 << "BYE0,[3] ERASE= " << -1;
    }
    void badInput()
    {
        QFETCH(int, decoder);
        QFETCH(int, minimum);
        QFETCH(QString, first);
        QFETCH(int, lines);
        QRandomGenerator random(4217);
        const auto noise = [&random](int size) {
            QByteArray b(size, '\0');
            for (char &c : b)
                c = char(random.bounded(256));
            return b;
        };
        QList<QByteArray> blocks;
        for (int size = 0; size <= 17; ++size)
            blocks << QByteArray(size, '\0') << QByteArray(size, '\xFF') << noise(size);
        for (int size : {8, 64, 600}) {
            for (int n = 0; n < 20; ++n)
                blocks << noise(size);
        }
        for (const QByteArray &b : blocks) {
            for (quint32 word : {0u, 0xFFFFFFFFu}) {
                const QString text = Decode(decoder, b, word);
                const QByteArray shown = b.toHex();
                if (b.size() < minimum) {
                    QVERIFY2(text.isEmpty(), shown.constData());
                    continue;
                }
                QVERIFY2(text.startsWith(first) && text.endsWith(QLatin1Char('\n')), shown.constData());
                QVERIFY2(lines < 0 || text.count(QLatin1Char('\n')) == lines, shown.constData());
            }
        }
    }
};

LUMIDEX_TEST_MAIN(TestSDDataBlockTexts)
#include "TestSDDataBlockTexts.moc"
