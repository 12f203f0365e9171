// The eMMC field-description tables as the trigger editors read them (the
// lists' conventions are checked with the SD ones): the fixed arguments and
// command indexes reach the trigger pattern, and the fields sit, show and
// explain themselves where the eMMC frames put them.

#include "TestSuites.h"

#include "FieldTableChecks.h"
#include "FieldTableLookups.h"

#include <QtTest>

// These tests look up a table entry by its name, flatten its rows into a walk of fields and
// compare what the walk gives with literal values. A slot ending in _data fills the rows that Qt
// Test feeds one at a time to the slot of the same name. The lookups return null or -1 for a name
// that is not there, so a test checks them before it goes on to the table or the leaf. The entry
// name travels along with the walk, because the command number and the help of the command field
// are taken from it.
Q_DECLARE_METATYPE(const SDFrameTableRef *)

class TestMmcFieldTables : public QObject
{
    Q_OBJECT

private slots:
    // The preset pattern of an entry: its fixed fields and the command
    // number of its name, nothing typed.
    void presetPattern_data()
    {
        // Columns come before the first row, and their names and types must match the QFETCH lines
        // of presetPattern(), or Qt Test stops the run.
        QTest::addColumn<const SDFrameTableRef *>("list");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("mask");

        // The entry name also serves as the row tag, so a failure names the table entry at once.
        const auto row = [](const SDFrameTableRef *list, const char *entry, const char *value,
                            const char *mask) {
            // The texts are wrapped in QByteArray because Qt Test stores a streamed char pointer
            // as a QString, which would not match these columns.
            QTest::newRow(entry) << list << QByteArray(entry) << QByteArray(value) << QByteArray(mask);
        };
        const auto command = [&](const char *entry, const char *value, const char *mask) {
            row(MmcCommandTables, entry, value, mask);
        };
        const auto response = [&](const char *entry, const char *value, const char *mask) {
            row(MmcResponseTables, entry, value, mask);
        };
        // The first byte holds start bit 0, transmission bit 1 and the six-bit index, so command 0
        // gives 40. The four argument bytes are fixed here and matched as well, which makes five
        // bytes.
        command("CMD 0 - GO_IDLE_STATE", "40 00 00 00 00", "FF FF FF FF FF");
        // Three entries share command 0 and differ in the fixed argument alone, so a preset that
        // lost the argument would make them trigger alike.
        command("CMD 0 - GO_PRE_IDLE_STATE", "40 F0 F0 F0 F0", "FF FF FF FF FF");
        command("CMD 0 - BOOT_INITIATION", "40 FF FF FF FA", "FF FF FF FF FF");
        // 17 is 010001, and with 01 in front the byte is 0101 0001, 51. The argument is open, so
        // the pattern ends after this byte.
        command("CMD 17 - READ_SINGLE_BLOCK", "51", "FF");
        // The blank inside "PRO T_TYPE" is part of the name in the table. FindEntry compares whole
        // names, so the row must spell it the same way. 31 is 1F, and 40 + 1F = 5F.
        command("CMD 31 - SEND_WRITE_PRO T_TYPE", "5F", "FF");
        command("CMD 54 - PROTOCOL_WR", "76", "FF");
        // Command 23 gives 57. In the second byte bit 39 is open and bit 38 is matched, hence the
        // mask 40. The value 00 still asks for a 0 in that bit, where the packed entry below asks
        // for a 1.
        command("CMD 23 - SET_BLOCK_COUNT(non-packed)", "57 00", "FF 40");
        command("CMD 23 - SET_BLOCK_COUNT(packed)", "57 40", "FF 40");
        // With no number in the name the six index bits stay open, and start and transmission bit
        // alone are matched: mask 1100 0000.
        command("Any Command", "40", "C0");
        response("MMC R1", "00", "C0");
        // A response has transmission bit 0, and the six check bits are ones: 00 111111 is 3F.
        response("MMC R2(CSD)", "3F", "FF");
        // Check bits on both sides of the OCR; the end bit is never matched.
        response("MMC R3(OCR)", "3F 00 00 00 00 FE", "FF 00 00 00 00 FE");
        // Here the index is fixed by the table and not read from the entry name, whose 4 is no
        // command number: 27 hex is 39. In the R5 row 28 hex is 40.
        response("MMC R4", "27", "FF");
        response("MMC R5", "28", "FF");
    }
    void presetPattern()
    {
        QFETCH(const SDFrameTableRef *, list);
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, mask);

        const SDFrameTableRef *ref = FindEntry(list, entry);
        // A failed QVERIFY leaves the slot, so the null of an unknown name does not reach
        // ref->table.
        QVERIFY(ref);
        const StorageFieldWalk walk = WalkFields(ref->table);
        StorageTriggerPattern pattern;
        QString error;
        QVERIFY2(BuildFieldPattern(walk, FieldPresetTexts(walk, ref->name), &pattern, &error),
                 qPrintable(error));
        // The text is as long as the pattern, so this comparison also checks the length: a pattern
        // with one byte too many gives a longer text and fails.
        QCOMPARE(HexBytes(pattern.value, pattern.length), value);
        QCOMPARE(HexBytes(pattern.mask, pattern.length), mask);
        QVERIFY(!pattern.filterTable);
    }

    // Where a field sits in its frame, whether it is fixed, its base and its
    // menu (size and last text).
    void fields_data()
    {
        // "nth" chooses between fields of the same label, counted from 0. "bits" is in frame
        // numbering, the start bit highest and the end bit 0. A "menuSize" of 0 means no menu, and
        // "menuLast" is then not looked at.
        QTest::addColumn<const SDFrameTableRef *>("list");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<int>("nth");
        QTest::addColumn<QByteArray>("bits");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("menuSize");
        QTest::addColumn<QByteArray>("menuLast");

        const SDFrameTableRef *cmd = MmcCommandTables;
        const SDFrameTableRef *rsp = MmcResponseTables;
        QTest::newRow("R3 check bits head") << rsp << QByteArray("MMC R3(OCR)") << QByteArray("Check bits")
                                            << 0 << QByteArray("[45:40]") << true << 2 << 0 << QByteArray();
        // The second field of that label, reached with nth = 1. Its seven ones at [7:1] are the FE
        // that closes the R3 pattern in presetPattern_data().
        QTest::newRow("R3 check bits tail") << rsp << QByteArray("MMC R3(OCR)") << QByteArray("Check bits")
                                            << 1 << QByteArray("[7:1]") << true << 2 << 0 << QByteArray();
        // One bit offers three choices: don't care, 0h and 1h.
        QTest::newRow("R3 low voltage bit")
            << rsp << QByteArray("MMC R3(OCR)") << QByteArray("1.7-1.95V") << 0 << QByteArray("[15]") << false
            << 16 << 3 << QByteArray("1h");
        // Two bits have four values, but the menu holds three texts with don't care among them, so
        // it comes from the table's own texts and not from counting.
        QTest::newRow("CMD1 access mode")
            << cmd << QByteArray("CMD 1 - SEND_OP_COND") << QByteArray("Access mode") << 0
            << QByteArray("[38:37]") << false << 16 << 3 << QByteArray("2h (sector mode)");
        // The label counts in the argument and the expected bits in the frame. CRC and end bit
        // take the lowest eight places, so argument bit 15 is frame bit 23.
        QTest::newRow("CMD13 stuff high")
            << cmd << QByteArray("CMD 13 - SEND_STATUS") << QByteArray("Stuff Bits[15:8]") << 0
            << QByteArray("[23:16]") << false << 16 << 0 << QByteArray();
        // The place comes from the row's high bit and width, not from the numbers in its label:
        // [15:9] is seven bits.
        QTest::newRow("CMD13 stuff low")
            << cmd << QByteArray("CMD 13 - SEND_STATUS") << QByteArray("Stuff Bits[7:0]") << 0
            << QByteArray("[15:9]") << false << 16 << 0 << QByteArray();
        // A one-bit field that can be edited and still has no menu, unlike the low voltage bit
        // above.
        QTest::newRow("CMD12 HPI") << cmd << QByteArray("CMD 12 - STOP_TRANSMISSION") << QByteArray("HPI")
                                   << 0 << QByteArray("[8]") << false << 16 << 0 << QByteArray();
        // Fixed without NoValueMenu: being fixed is what closes the menu.
        QTest::newRow("CMD23 non-packed")
            << cmd << QByteArray("CMD 23 - SET_BLOCK_COUNT(non-packed)") << QByteArray("Non-packed") << 0
            << QByteArray("[38]") << true << 16 << 0 << QByteArray();
        QTest::newRow("CMD23 packed")
            << cmd << QByteArray("CMD 23 - SET_BLOCK_COUNT(packed)") << QByteArray("Packed") << 0
            << QByteArray("[38]") << true << 16 << 0 << QByteArray();
        QTest::newRow("CMD44 direction")
            << cmd << QByteArray("CMD 44 - QUEUED_TASK_PARAMS") << QByteArray("DD") << 0 << QByteArray("[38]")
            << false << 16 << 3 << QByteArray("1 (Read)");
        // Don't care and the states 0h to Ah make 1 + 11 = 12 texts.
        QTest::newRow("R1 state") << rsp << QByteArray("MMC R1") << QByteArray("CURRENT_STATE") << 0
                                  << QByteArray("[20:17]") << false << 16 << 12 << QByteArray("Ah (Slp)");
        QTest::newRow("R1 exception")
            << rsp << QByteArray("MMC R1") << QByteArray("EXCEPTION_EVENT") << 0 << QByteArray("[14]")
            << false << 16 << 3 << QByteArray("1h (An exception event has occurred)");
        // A full four-bit list: don't care and sixteen values make 17.
        QTest::newRow("CSD block length")
            << rsp << QByteArray("MMC R2(CSD)") << QByteArray("READ_BL_LEN") << 0 << QByteArray("[83:80]")
            << false << 16 << 17 << QByteArray("Fh (Extension)");
        // The erase group multiplier is split at the byte line of the frame.
        QTest::newRow("CSD erase multiplier low")
            << rsp << QByteArray("MMC R2(CSD)") << QByteArray("ERASE_GRP_MULT") << 1 << QByteArray("[39:37]")
            << false << 16 << 0 << QByteArray();
        QTest::newRow("CSD ECC") << rsp << QByteArray("MMC R2(CSD)") << QByteArray("ECC") << 0
                                 << QByteArray("[9:8]") << false << 16 << 3 << QByteArray("1h (BCH)");
        QTest::newRow("CSD end bit") << rsp << QByteArray("MMC R2(CSD)") << QByteArray("End Bit") << 0
                                     << QByteArray("[0]") << true << 16 << 0 << QByteArray();
        // Two bits with three named values: 1 + 3 = 4 texts, the last for 2h.
        QTest::newRow("CID device type")
            << rsp << QByteArray("MMC R2(CID)") << QByteArray("CBX") << 0 << QByteArray("[113:112]") << false
            << 16 << 4 << QByteArray("2h (POP)");
        QTest::newRow("CID year") << rsp << QByteArray("MMC R2(CID)") << QByteArray("Manufacturing Year Code")
                                  << 0 << QByteArray("[11:8]") << false << 16 << 17
                                  << QByteArray("Fh (2012 only)");
        // The label itself reads like a command name, but it belongs to the fixed index field
        // whose value 39 gives the byte 27 in presetPattern_data().
        QTest::newRow("R4 command") << rsp << QByteArray("MMC R4") << QByteArray("CMD 39") << 0
                                    << QByteArray("[45:40]") << true << 16 << 0 << QByteArray();
    }
    void fields()
    {
        QFETCH(const SDFrameTableRef *, list);
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, label);
        QFETCH(int, nth);
        QFETCH(QByteArray, bits);
        QFETCH(bool, fixed);
        QFETCH(int, base);
        QFETCH(int, menuSize);
        QFETCH(QByteArray, menuLast);

        const SDFrameTableRef *ref = FindEntry(list, entry);
        QVERIFY(ref);
        const StorageFieldWalk walk = WalkFields(ref->table);
        const int i = LeafIndex(walk, label, nth);
        // LeafIndex gives -1 when the label occurs fewer than nth + 1 times; stopping here keeps
        // that from being used as an index.
        QVERIFY(i >= 0);
        // A reference into the walk, so the walk has to stay alive as long as the leaf is used.
        const StorageFieldLeaf &leaf = walk.leaves[i];
        QCOMPARE(LeafBitsText(walk, leaf), bits);
        QCOMPARE(FieldIsFixed(*leaf.row), fixed);
        QCOMPARE(FieldBase(leaf), base);
        const QList<QByteArray> menu = FieldMenuTexts(leaf);
        QCOMPARE(menu.size(), menuSize);
        // last() may not be called on an empty list, and fields without a menu have nothing to
        // compare.
        if (menuSize)
            QCOMPARE(menu.last(), menuLast);
    }

    void help_data()
    {
        QTest::addColumn<const SDFrameTableRef *>("list");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QByteArray>("help");

        const SDFrameTableRef *cmd = MmcCommandTables;
        const SDFrameTableRef *rsp = MmcResponseTables;

        // The command field has the entry name as its explanation, set off from the label by an
        // empty line.
        QTest::newRow("command from the entry")
            << cmd << QByteArray("CMD 0 - BOOT_INITIATION") << QByteArray("Command")
            << QByteArray("Command\n\nCMD 0 - BOOT_INITIATION");
        // A row with nothing to explain gives its label alone, without the empty line behind it.
        QTest::newRow("label alone") << rsp << QByteArray("MMC R4") << QByteArray("CMD 39")
                                     << QByteArray("CMD 39");
        QTest::newRow("description") << cmd << QByteArray("CMD 44 - QUEUED_TASK_PARAMS") << QByteArray("DD")
                                     << QByteArray("DD\n\n\"1\" read / \"0\" write");
        QTest::newRow("device status") << rsp << QByteArray("MMC R1") << QByteArray("COM_CRC_ERROR")
                                       << QByteArray("COM_CRC_ERROR\n\nThe CRC check of the command failed.");
    }
    void help()
    {
        QFETCH(const SDFrameTableRef *, list);
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, label);
        QFETCH(QByteArray, help);

        const SDFrameTableRef *ref = FindEntry(list, entry);
        QVERIFY(ref);
        const StorageFieldWalk walk = WalkFields(ref->table);
        const int i = LeafIndex(walk, label);
        QVERIFY(i >= 0);
        // The entry name is passed for each field, though it shows up in the help of the command
        // field and not in that of the others tried here.
        QCOMPARE(FieldHelpText(*walk.leaves[i].row, ref->name), help);
    }

    // The power-up status bit explains itself, not the bits that depend on it.
    void ocrPowerUpBitHelp()
    {
        const SDFrameTableRef *ref = FindEntry(MmcResponseTables, "MMC R3(OCR)");
        QVERIFY(ref);
        const StorageFieldWalk walk = WalkFields(ref->table);
        const int i = LeafIndex(walk, "Card power up status bit");
        QVERIFY(i >= 0);
        // The top bit of the 32-bit register, 31, plus the eight places of check bits and end bit
        // below it: 39.
        QCOMPARE(LeafBitsText(walk, walk.leaves[i]), QByteArray("[39]"));
        const QByteArray help = FieldHelpText(*walk.leaves[i].row, ref->name);
        // Looking for parts of the sentence leaves its wording free while still telling the two
        // explanations apart.
        QVERIFY2(!help.contains("valid only when"), help.constData());
        QVERIFY2(help.contains("not finished the power up routine"), help.constData());
    }
};

// The class has Q_OBJECT and stands in a .cpp file, so the moc file has to be included after it,
// or the meta-object functions are not defined at link time.
LUMIDEX_TEST_GUILESS_MAIN(TestMmcFieldTables)
#include "TestMmcFieldTables.moc"
