// The eMMC register texts over real register bytes: the CSD's selected
// time and speed rows, the CID's characters and revision, the EXT_CSD's
// multi-byte values, bit lists and bit groups; short registers give the
// fields they hold and never read past them; the formatter's kinds and
// selectors over a small table of its own.

#include "EMMCRegisterFixtures.h"
#include "TestSuites.h"

#include "protocol/emmc/core/EMMCRegisterText.h"
#include "protocol/emmc/core/EMMCReportText.h"

#include <QtTest>

#include <memory>

using namespace EMMCRegisterFixtures;

namespace {
// The text of `n` bytes kept in a block of exactly that size, so that a read
// past them is a read past the allocation (the sanitizer build sees it).
QString ExactText(const QByteArray &bytes, int n, const EMMCRegisterTable &table)
{
    // At n = 0 one byte is still allocated, so the formatter gets a real pointer with length 0.
    // The source must hold n bytes, as the copy takes n whatever its size.
    std::unique_ptr<quint8[]> copy(new quint8[size_t(std::max(n, 1))]);
    memcpy(copy.get(), bytes.constData(), size_t(n));
    return EMMCRegisterText(copy.get(), n, table);
}

// The first value, -1, ends a row list, as in the loop over the EXT_CSD rows below. A table
// carries no row count, so each small table here has to close with this row.
constexpr EMMCRegisterRow kEndRow = {-1, -1, 0, 0, 0, 0, nullptr, {}};
} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name plus
// _data, once for each row added there. Renaming a test means renaming its data slot too.
class TestEMMCRegisterText : public QObject
{
    Q_OBJECT
private slots:
    void registerLines_data();
    void registerLines();
    void tablesHoldTheirRows();
    void shortExtCsdGivesTheFieldsItHolds_data();
    void shortExtCsdGivesTheFieldsItHolds();
    void shortR2GivesNoRegister_data();
    void shortR2GivesNoRegister();
    void selectorChoosesItsRow_data();
    void selectorChoosesItsRow();
    void fieldsPastTheDataOrWiderThan64Bits();
};

// Each row gives a register and a piece of its text. Several pieces span neighbouring lines, so
// they fix the order of those lines as well as blanks and digits; the rest of the text may change
// without failing the row.
void TestEMMCRegisterText::registerLines_data()
{
    QTest::addColumn<QString>("reg");
    QTest::addColumn<QString>("line");

    const QString csd = QStringLiteral("CSD");
    QTest::newRow("CSD structure")
        << csd
        << " [127:126] CSD_STRUCTURE= Version coded in the CSD_STRUCTURE byte of the "
           "EXT_CSD (3h)\n";
    QTest::newRow("CSD spec version")
        << csd
        << " [125:122] SPEC_VERS= Version 4.1 - 4.2 - 4.3 - 4.41 - 4.5 - 4.51 - 5.0 - 5.01 - 5.1 (4h)\n";
    // The unit comes first although its bits are lower, because it chooses the row for the value:
    // unit 7h is 10 ms and code 4h stands for 1.5, which gives 15 ms.
    QTest::newRow("CSD TAAC unit, then its row") << csd
                                                 << " [114:112] TAAC Time unit= 10ms (7h)\n [118:115] TAAC= "
                                                    "15ms (4h)\n [111:104] NSAC= 100 clock cycles\n";
    QTest::newRow("CSD TRAN_SPEED 26 MHz")
        << csd << " [98:96] TRAN_SPEED Frequency unit= 10MHz (2h)\n [102:99] TRAN_SPEED= 26MHz (6h)\n";
    // The twelve class bits from 95 down read 0000 1111 0101, one line for each. The READ_BL_LEN
    // line shows that the list ends at bit 84; its 9h is a power of two, 2^9 = 512.
    QTest::newRow("CSD command classes from the top")
        << csd
        << " [95:84]= CCC\n    [95]= support class 11 (0)\n    [94]= support class 10 (0)\n"
           "    [93]= support class 9 (0)\n    [92]= support class 8 (0)\n    [91]= support class 7 (1)\n"
           "    [90]= support class 6 (1)\n    [89]= support class 5 (1)\n    [88]= support class 4 (1)\n"
           "    [87]= support class 3 (0)\n    [86]= support class 2 (1)\n    [85]= support class 1 (0)\n"
           "    [84]= support class 0 (1)\n [83:80] READ_BL_LEN= 512 Bytes (9h)\n";
    QTest::newRow("CSD last field") << csd << " [76] DSR_IMP= DSR not implemented (0h)\n";

    const QString cid = QStringLiteral("CID");
    QTest::newRow("CID manufacturer and package")
        << cid
        << " [127:120] MID= (15h)\n [113:112] CBX= BGA (Discrete embedded) (1h)\n [111:104] OID= (00h)\n";
    QTest::newRow("CID product name") << cid << " [103:56] PNM= 8GTF4R\n";
    QTest::newRow("CID revision by its major digit") << cid << " [51:48] PRV= 0.7 (7h)\n";
    // Four bits can't tell years 16 apart: 5h is 1997 + 5 = 2002 or 2013 + 5 = 2018, and the CID
    // alone doesn't decide, so both are printed.
    QTest::newRow("CID serial and date") << cid
                                         << " [47:16] PSN= (12345678h)\n [15:12] MDT Month= October (Ah)\n "
                                            "[11:8] MDT Year= 2002 or 2018 (5h)\n";
    QTest::newRow("CID check bits") << cid << " [7:1] CRC= (65h)\n";

    const QString ext = QStringLiteral("EXT_CSD");
    QTest::newRow("EXT_CSD first field") << ext << " [505] EXT_SECURITY_ERR= (00h)\n";
    QTest::newRow("EXT_CSD command set bit") << ext << " [504]= S_CMD_SET\n";
    QTest::newRow("EXT_CSD standard MMC bit") << ext << "    [0]= Standard MMC (1)\n";
    QTest::newRow("EXT_CSD firmware version, high byte first")
        << ext << " [261:254] FIRMWARE_VERSION= (08h) (07h) (06h) (05h) (04h) (03h) (02h) (01h)\n";
    QTest::newRow("EXT_CSD pre-EOL") << ext << " [267] PRE_EOL_INFO= Normal (01h)\n";
    // The hex digits follow the width of the field: this part of a byte gives one digit, 0h, where
    // a whole byte gives two, as in 00h.
    QTest::newRow("EXT_CSD a field of some bits of its byte")
        << ext << " [246] BKOPS_STATUS= No operations required (0h)\n";
    // Bytes 212 to 215 hold 00h A0h D5h 01h. With byte 212 least significant they make 01D5A000h,
    // which is 30777344.
    QTest::newRow("EXT_CSD sector count, least significant byte first")
        << ext << " [215:212] SEC_COUNT= 30777344 sectors (01D5A000h)\n";
    QTest::newRow("EXT_CSD device type bits")
        << ext
        << " [196]= DEVICE_TYPE\n    [7]= HS400 Dual Data Rate 1.2V (0)\n    [6]= HS400 Dual Data Rate 1.8V "
           "(1)\n"
           "    [5]= HS200 Single Data Rate 1.2V (0)\n    [4]= HS200 Single Data Rate 1.8V (1)\n"
           "    [3]= High-Speed Dual Data Rate 1.2V (0)\n    [2]= High-Speed Dual Data Rate 1.8V or 3V (1)\n"
           "    [1]= High-Speed 52MHz (1)\n    [0]= High-Speed 26MHz (1)\n";
    QTest::newRow("EXT_CSD revision") << ext << " [192] EXT_CSD_REV= Revision 1.8 (for MMC v5.1) (08h)\n";
    QTest::newRow("EXT_CSD timing") << ext
                                    << " [185] HS_TIMING= (03h)\n [3:0] Timing Interface= HS400 (3h)\n";
    QTest::newRow("EXT_CSD bus width")
        << ext << " [183] BUS_WIDTH= (02h)\n [3:0] Bus Mode Selection= 8 bit data bus (2h)\n";
    // 48h is 0100 1000: bit 6 is 1, bits 5 to 3 are 001, bits 2 to 0 are 000. Each group is
    // shifted down to bit 0 before printing, so the boot partition reads 1h and not 8h.
    QTest::newRow("EXT_CSD partition config groups")
        << ext
        << " [179] PARTITION_CONFIG= (48h)\n [6] BOOT_ACK= Boot acknowledge sent (1h)\n"
           " [5:3] BOOT_PARTITION_ENABLE= Boot partition 1 enabled for boot (1h)\n"
           " [2:0] PARTITION_ACCESS= No access to boot partition (0h)\n";
    QTest::newRow("EXT_CSD a value without text")
        << ext << " [34] POWER_OFF_NOTIFICATION= NO_POWER_NOTIFICATION (00h)\n";
    QTest::newRow("EXT_CSD last field") << ext << " [15] CMDQ_MODE_EN= Command queuing disabled (0h)\n";
}

void TestEMMCRegisterText::registerLines()
{
    QFETCH(QString, reg);
    QFETCH(QString, line);
    QString text;
    if (reg == QLatin1String("CSD"))
        text = EMMC::CsdText(CsdResponse());
    else if (reg == QLatin1String("CID"))
        text = EMMC::CidText(CidResponse());
    else
        text = EMMC::ExtCsdText(ExtCsd());
    QVERIFY2(text.contains(line), qPrintable(text));
}

void TestEMMCRegisterText::tablesHoldTheirRows()
{
    QCOMPARE(EMMCRegisterRowCount(EMMCCsdTable()), 23);
    QCOMPARE(EMMCRegisterRowCount(EMMCCidTable()), 25);
    QCOMPARE(EMMCRegisterRowCount(EMMCExtCsdTable()), 216);
    // The EXT_CSD rows go down the register; every row's byte lies in it.
    qint64 last = 512;
    // In EXT_CSD rows the upper 32 bits of count hold the byte index. Starting last at 512 lets
    // the first row pass with any valid index, and equal indexes are allowed because the bit
    // groups of one byte can have rows of their own.
    for (const EMMCRegisterRow *row = EMMCExtCsdTable().rows; row->first != -1; ++row) {
        const qint64 index = row->count >> 32;
        QVERIFY2(index >= 0 && index < 512, row->name);
        // RegisterValueByte rows need not keep the order and don't move last, so the next ordinary
        // row is compared with the ordinary one before it.
        if (row->kind != RegisterValueByte) {
            QVERIFY2(index <= last, row->name);
            last = index;
        }
    }
}

// A length of n holds bytes 0 to n - 1. So 193 bytes reach EXT_CSD_REV at 192 but not DEVICE_TYPE
// at 196, and 214 bytes end inside SEC_COUNT at 212 to 215, which must then vanish whole instead
// of showing a partial count.
void TestEMMCRegisterText::shortExtCsdGivesTheFieldsItHolds_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("absent");
    QTest::newRow("193 bytes: up to the revision") << 193 << "[192] EXT_CSD_REV"
                                                   << "DEVICE_TYPE";
    QTest::newRow("214 bytes: the sector count cut") << 214 << "[196]= DEVICE_TYPE"
                                                     << "SEC_COUNT";
    QTest::newRow("216 bytes: the sector count whole") << 216 << "[215:212] SEC_COUNT"
                                                       << "SLEEP_NOTIFICATION";
    QTest::newRow("16 bytes: the last field alone") << 16 << "[15] CMDQ_MODE_EN"
                                                    << "SECURE_REMOVAL";
    // Every text contains the empty string, so only the second check counts here: without a
    // bracket no field line was printed.
    QTest::newRow("15 bytes: none") << 15 << ""
                                    << "[";
    QTest::newRow("600 bytes: the first 512") << 600 << "[505] EXT_SECURITY_ERR"
                                              << "[600]";
}

void TestEMMCRegisterText::shortExtCsdGivesTheFieldsItHolds()
{
    QFETCH(int, bytes);
    QFETCH(QString, present);
    QFETCH(QString, absent);
    // The 88 bytes of FFh lengthen the 512-byte register to 600, so the longest row has real bytes
    // past the register for ExtCsdText to leave out.
    QByteArray data = ExtCsd();
    data.append(QByteArray(88, '\xFF'));
    const QString text = ExactText(data, bytes, EMMCExtCsdTable());
    QCOMPARE(EMMC::ExtCsdText(data.left(bytes)),
             bytes > 512 ? ExactText(data, 512, EMMCExtCsdTable()) : text);
    QVERIFY2(text.contains(present), qPrintable(text));
    QVERIFY2(!text.contains(absent), qPrintable(text));
}

void TestEMMCRegisterText::shortR2GivesNoRegister_data()
{
    QTest::addColumn<int>("bytes");
    // An R2 frame has 17 bytes, so 16 is the longest length still too short; its text must be
    // empty, not a register with its end missing.
    for (int n : {0, 1, 5, 16})
        QTest::newRow(qPrintable(QStringLiteral("%1 bytes").arg(n))) << n;
}

void TestEMMCRegisterText::shortR2GivesNoRegister()
{
    QFETCH(int, bytes);
    QCOMPARE(EMMC::CsdText(CsdResponse().left(bytes)), QString());
    QCOMPARE(EMMC::CidText(CidResponse().left(bytes)), QString());
    QCOMPARE(EMMC::ExtCsdText(QByteArray()), QString());
    QCOMPARE(EMMCRegisterText(nullptr, 16, EMMCCsdTable()), QString());
}

void TestEMMCRegisterText::selectorChoosesItsRow_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("expected");
    // Bits 7..4 choose, bits 3..0 are shown by the chosen row.
    QTest::newRow("major 0") << 0x05 << " [3:0] minor= 0.5 (5h)\n";
    QTest::newRow("major 1") << 0x1A << " [3:0] minor= 1.10 (Ah)\n";
    // 2 matches neither the 0 nor the 1 that the two minor rows answer to, so neither prints.
    QTest::newRow("no row for major 2") << 0x23 << "";
    // The row for major 0 has 15 texts, 0.0 to 0.14, so Fh = 15 has none and reads Reserved. The
    // row for major 1 does have a sixteenth.
    QTest::newRow("a value past its texts") << 0x0F << " [3:0] minor= Reserved (Fh)\n";
}

void TestEMMCRegisterText::selectorChoosesItsRow()
{
    QFETCH(int, byte);
    QFETCH(QString, expected);
    // The choosing row stands before those that depend on it. In these, the number after
    // SelectorApplies is the chosen value they answer to, and the next one is the count of texts
    // plus one: 16 for 15 texts, 17 for 16.
    static const EMMCRegisterRow rows[] = {
        {4, 7, RegisterLabel, SelectorSets, 0, 0, nullptr, {}},
        {0,
         3,
         RegisterEnumerated,
         SelectorApplies,
         0,
         16,
         "minor",
         {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "0.10", "0.11", "0.12",
          "0.13", "0.14"}},
        {0,
         3,
         RegisterEnumerated,
         SelectorApplies,
         1,
         17,
         "minor",
         {"1.0", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "1.10", "1.11", "1.12",
          "1.13", "1.14", "1.15"}},
        kEndRow,
    };
    const EMMCRegisterTable table = {rows, EMMCRegisterAddressing::RegisterBits};
    const quint8 value = quint8(byte);
    QCOMPARE(EMMCRegisterText(&value, 1, table), expected);
}

void TestEMMCRegisterText::fieldsPastTheDataOrWiderThan64Bits()
{
    // The 80-bit field is wider than 64 bits and also longer than the bytes given, so it must be
    // left out while the rows after it still print.
    static const EMMCRegisterRow rows[] = {
        {0, 79, RegisterHex, SelectorNone, 0, 1, "wide", {}},
        {8, 15, RegisterDecimal, SelectorNone, 0, 1, "second", {}},
        {0, 7, RegisterBinary, SelectorNone, 0, 1, "first", {}},
        {0, 7, RegisterLabel, SelectorNone, 0, 2, nullptr, {"zero"}},
        kEndRow,
    };
    const EMMCRegisterTable table = {rows, EMMCRegisterAddressing::RegisterBits};
    const quint8 two[] = {0x12, 0x05};
    // Bit 0 is the lowest bit of the last byte, so 05h is [7:0] and 12h = 18 is [15:8]. The label
    // row has a text for 0 only; 5 falls back to its hex value, not to Reserved as in an
    // enumerated row.
    QCOMPARE(ExactText(QByteArray(reinterpret_cast<const char *>(two), 2), 2, table),
             QStringLiteral(" [15:8] second= 18\n [7:0] first= 00000101b\n [7:0]= 05h\n"));
    // One byte: the second byte's field lies outside.
    QCOMPARE(ExactText(QByteArray("\0", 1), 1, table),
             QStringLiteral(" [7:0] first= 00000000b\n [7:0]= zero\n"));
    QCOMPARE(EMMCRegisterText(two, 0, table), QString());
    QCOMPARE(EMMCRegisterText(two, 2, EMMCRegisterTable{nullptr, EMMCRegisterAddressing::RegisterBits}),
             QString());
}

LUMIDEX_TEST_GUILESS_MAIN(TestEMMCRegisterText)
#include "TestEMMCRegisterText.moc"
