// The UHS-II report vocabulary: name tables by index, register names by
// address, the SD command table (reserved names, response types, how data
// blocks break down), field tables as the shared formatter reads them, and
// the raw-data highlight list each report gets.

#include "TestSuites.h"

#include "protocol/core/RegisterValueText.h"
#include "protocol/uhsii/core/UHSIITexts.h"

#include <QtTest>

using namespace UHSIITexts;

namespace {

// A view of one of the name arrays together with its length; it owns nothing, and null texts mean
// that no table was found.
struct NameTable
{
    const char *const *texts;
    int count;
};

// Test data carries a table by its name, so this turns the name back into the array. A name
// missing from the list gives null texts, which names() checks first. A new table has to be added
// here before a data row can use it.
NameTable NameTableByName(const QByteArray &name)
{
// The argument serves twice, as text to compare with and as the array itself. The count comes from
// sizeof, so it has to be the array and not a pointer to it.
#define UHSII_NAME_TABLE(table)                                                                              \
    if (name == #table)                                                                                      \
        return {table, int(sizeof(table) / sizeof(table[0]))};
    UHSII_NAME_TABLE(UHSIIPacketTypeNames)
    UHSII_NAME_TABLE(ReadWriteNames)
    UHSII_NAME_TABLE(DcmdDuplexNames)
    UHSII_NAME_TABLE(DcmdLengthNames)
    UHSII_NAME_TABLE(DcmdUnitNames)
    UHSII_NAME_TABLE(DcmdAddressNames)
    UHSII_NAME_TABLE(ResErrorCodeNames)
    UHSII_NAME_TABLE(MsgCategoryNames)
    UHSII_NAME_TABLE(MsgIndexNames)
    UHSII_NAME_TABLE(ResponseTypeNames)
    UHSII_NAME_TABLE(ConfigRegisterNames)
    UHSII_NAME_TABLE(IntRegisterNames)
    UHSII_NAME_TABLE(TransAbortRegisterNames)
    UHSII_NAME_TABLE(CommandRegisterNames)
#undef UHSII_NAME_TABLE
    return {nullptr, 0};
}

// A register's name through its last-address list, as the report finds it.
QString RegisterNameAt(int address)
{
    // Entry i of the names belongs to entry i of the last addresses, and count must fit both
    // arrays.
    struct Range
    {
        const char *const *names;
        const quint16 *lasts;
        int count;
    };
    // The lists hold only the upper end of each register, so their order matters: the first list
    // that reaches the address wins. They end at 255, 383, 511 and 767. Address 257 lies past the
    // first list and is found in the second as "INT Status".
    const Range ranges[] = {
        {ConfigRegisterNames, ConfigRegisterLastAddresses, 10},
        {IntRegisterNames, IntRegisterLastAddresses, 3},
        {TransAbortRegisterNames, TransAbortRegisterLastAddresses, 2},
        {CommandRegisterNames, CommandRegisterLastAddresses, 6},
    };
    for (const Range &range : ranges) {
        const int index = LastAddressIndex(range.lasts, range.count, address);
        if (index >= 0)
            return QString::fromLatin1(range.names[index]);
    }
    // Reached for addresses above the last list, such as 768.
    return QStringLiteral("<none>");
}

// Runs the shared formatter without heading, prefix or colour, so that the expected text holds
// nothing but the field lines. The group tells which 64-bit chunk the value is: with group 1 the
// bit numbers shown are 64 higher, so bit 63 prints as 127.
QString Lines(const RegisterFieldText *table, quint64 value, int group = 0)
{
    return FieldTableText(value, table, RegisterNoHeading, QString(), group, QColor());
}

// Every table the report can reach, with where it was reached from.
QVector<QPair<QString, const RegisterFieldText *>> ReachableTables()
{
    // Null entries are collected as well, since some registers have no table; whoever walks the
    // list has to skip them.
    QVector<QPair<QString, const RegisterFieldText *>> tables;
    for (int i = 0; i < kResponseTypes; ++i)
        tables.append({QStringLiteral("ResponseFields[%1]").arg(i), ResponseFields[i]});
    for (int i = 0; i < kSdCommands; ++i) {
        tables.append({QStringLiteral("SdArgumentFields[%1]").arg(i), SdArgumentFields[i]});
        const SdCommandRecord &record = SdCommandTable[i];
        // A command's data is cut into chunks of 64 bits, so 512 bits allow up to 8 tables. A null
        // entry ends the list sooner. The limit is tested before the entry is read, because a full
        // list need not have a null behind it.
        for (int k = 0; record.dataKind == FieldListData && k < record.dataBits / 64 && record.dataTables[k];
             ++k)
            tables.append(
                {QStringLiteral("SdCommandTable[%1] chunk %2").arg(i).arg(k), record.dataTables[k]});
    }
    for (int i = 0; i < 10; ++i)
        tables.append({QStringLiteral("ConfigRegisterFields[%1]").arg(i), ConfigRegisterFields[i]});
    for (int i = 0; i < 6; ++i)
        tables.append({QStringLiteral("CommandRegisterFields[%1]").arg(i), CommandRegisterFields[i]});
    // Tables added by name. One that was already collected above would just be checked a second
    // time.
    const QPair<const char *, const RegisterFieldText *> named[] = {
        {"CidLowerFields", CidLowerFields},
        {"Csd10UpperFields", Csd10UpperFields},
        {"Csd10LowerFields", Csd10LowerFields},
        {"MsgArgumentFields", MsgArgumentFields},
        {"PowerManagementFields", PowerManagementFields},
    };
    for (const auto &table : named)
        tables.append({QString::fromLatin1(table.first), table.second});
    return tables;
}

} // namespace

// Lets QFETCH and addColumn carry a table pointer; like other metatype declarations it has to be
// at global scope.
Q_DECLARE_METATYPE(const RegisterFieldText *)

class TestUHSIITexts : public QObject
{
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void registerNames_data();
    void registerNames();
    void dcmdModes_data();
    void dcmdModes();
    void commands_data();
    void commands();
    void reservedCommands();
    void tableChoices();
    void tableRows();
    void fieldLines_data();
    void fieldLines();
    void rawDataHighlights_data();
    void rawDataHighlights();
    void rawDataHighlightsPerCall();
};

void TestUHSIITexts::names_data()
{
    // The count column pins the size of each table. It follows from the width of the index field,
    // 16 for four bits, 8 for three and 2 for one. The response names are the exception with 9, as
    // they are indexed by response type.
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("packet type first") << QByteArray("UHSIIPacketTypeNames") << 16 << 0 << "CCMD (SD-TRAN)";
    QTest::newRow("packet type SD-TRAN data")
        << QByteArray("UHSIIPacketTypeNames") << 16 << 3 << "DATA (SD-TRAN)";
    QTest::newRow("packet type SD-TRAN reserved")
        << QByteArray("UHSIIPacketTypeNames") << 16 << 7 << "Reserved (SD-TRAN)";
    QTest::newRow("packet type native") << QByteArray("UHSIIPacketTypeNames") << 16 << 8 << "CCMD (Native)";
    QTest::newRow("packet type native reserved")
        << QByteArray("UHSIIPacketTypeNames") << 16 << 14 << "Reserved (Native)";
    QTest::newRow("packet type last") << QByteArray("UHSIIPacketTypeNames") << 16 << 15 << "MSG (Native)";
    QTest::newRow("write") << QByteArray("ReadWriteNames") << 2 << 1 << "Write";
    QTest::newRow("duplex 2L-HD") << QByteArray("DcmdDuplexNames") << 2 << 1 << "2L-HD mode";
    QTest::newRow("length not specified")
        << QByteArray("DcmdLengthNames") << 2 << 0 << "Length is not specified";
    QTest::newRow("byte mode") << QByteArray("DcmdUnitNames") << 2 << 1 << "Byte mode";
    QTest::newRow("fixed address") << QByteArray("DcmdAddressNames") << 2 << 1 << "Fixed address";
    // An error code without a name holds an empty text, not a null pointer, and so passes the
    // check of the slots in names().
    QTest::newRow("no error code") << QByteArray("ResErrorCodeNames") << 8 << 0 << "";
    QTest::newRow("GEN_ERR") << QByteArray("ResErrorCodeNames") << 8 << 3 << "GEN_ERR";
    QTest::newRow("error code last") << QByteArray("ResErrorCodeNames") << 8 << 7 << "";
    QTest::newRow("category AMSG") << QByteArray("MsgCategoryNames") << 8 << 4 << "AMSG";
    QTest::newRow("category last") << QByteArray("MsgCategoryNames") << 8 << 7 << "INT";
    QTest::newRow("index FCREQ") << QByteArray("MsgIndexNames") << 16 << 0 << "FCREQ";
    QTest::newRow("index last") << QByteArray("MsgIndexNames") << 16 << 15 << "Reserved";
    QTest::newRow("response none") << QByteArray("ResponseTypeNames") << 9 << 0 << "--";
    QTest::newRow("response R2 CID") << QByteArray("ResponseTypeNames") << 9 << 3 << "R2 (CID)";
    QTest::newRow("response R2 CSD") << QByteArray("ResponseTypeNames") << 9 << 8 << "R2 (CSD)";
}

void TestUHSIITexts::names()
{
    QFETCH(QByteArray, table);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, text);

    const NameTable names = NameTableByName(table);
    QVERIFY(names.texts);
    // The index comes from a bit field of the table's width: every slot holds a text.
    QCOMPARE(names.count, count);
    for (int i = 0; i < names.count; ++i)
        QVERIFY2(names.texts[i], qPrintable(QString::number(i)));
    QCOMPARE(QString::fromLatin1(names.texts[index]), text);
}

void TestUHSIITexts::registerNames_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("name");

    QTest::newRow("first") << 0 << "Generic Capabilities Register";
    // A register covers the addresses up to and including its last one: 0 and 1 give the same
    // name, and 2 already gives the next.
    QTest::newRow("last address counts") << 1 << "Generic Capabilities Register";
    QTest::newRow("next above it") << 2 << "PHY Capabilities Register";
    QTest::newRow("capabilities reserved") << 7 << "Reserved for Capabilities Register";
    QTest::newRow("link settings") << 13 << "LINK/TRAN Settings Register";
    QTest::newRow("configuration gap") << 14 << "Reserved";
    QTest::newRow("preset") << 64 << "Preset Register";
    // Addresses 255 and 256 test the step from one list to the next, as do 383 and 384, and 511
    // and 512.
    QTest::newRow("configuration end") << 255 << "Reserved";
    QTest::newRow("INT enable") << 256 << "INT Enable";
    QTest::newRow("INT status") << 257 << "INT Status";
    QTest::newRow("INT end") << 383 << "Reserved";
    QTest::newRow("abort status") << 384 << "Status in TRANS_ABORT";
    QTest::newRow("abort end") << 511 << "Reserved";
    QTest::newRow("full reset") << 512 << "FULL_RESET";
    QTest::newRow("device init") << 514 << "DEVICE_INIT";
    QTest::newRow("trans abort") << 516 << "TRANS_ABORT";
    QTest::newRow("command end") << 767 << "Reserved";
    QTest::newRow("past every list") << 768 << "<none>";
}

void TestUHSIITexts::registerNames()
{
    QFETCH(int, address);
    QFETCH(QString, name);
    QCOMPARE(RegisterNameAt(address), name);
}

void TestUHSIITexts::dcmdModes_data()
{
    // The code is made of four bits: 8 for 2L-HD, 4 for a given length, 2 for byte mode and 1 for
    // I/O space. Code 12 is 8 + 4 and reads "2L-HD mode, TLEN, Block Mode, Memory Access". A
    // combination that is not allowed gets a message instead. Code 3 has both the I/O bit and byte
    // mode without a length, and the missing length is what gets reported.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0 << "FD mode, No TLEN, Block Mode, Memory Access";
    QTest::newRow("1 I/O") << 1 << "DCMD cannot access I/O space in Version 1.00";
    QTest::newRow("3 no TLEN in byte mode") << 3 << "TLEN shall be specified in Byte Mode";
    QTest::newRow("4") << 4 << "FD mode, TLEN, Block Mode, Memory Access";
    QTest::newRow("6") << 6 << "FD mode, TLEN, Byte Mode, Memory Access";
    QTest::newRow("8") << 8 << "2L-HD mode, No TLEN, Block Mode, Memory Access";
    QTest::newRow("11") << 11 << "TLEN shall be specified in Byte Mode";
    QTest::newRow("12") << 12 << "2L-HD mode, TLEN, Block Mode, Memory Access";
    QTest::newRow("13 I/O") << 13 << "DCMD cannot access I/O space in Version 1.00";
    QTest::newRow("15 last") << 15 << "Byte Mode is not available in 2L-HD mode";
}

void TestUHSIITexts::dcmdModes()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    // The table is indexed by the code directly, so each record must stand at the position of its
    // own code.
    for (int i = 0; i < 16; ++i)
        QCOMPARE(DcmdModeTexts[i].code, i);
    QCOMPARE(QString::fromLatin1(DcmdModeTexts[code].text), text);
}

void TestUHSIITexts::commands_data()
{
    // Application commands follow the plain ones in the same table, 64 higher: code 105 is ACMD41
    // and code 77 is ACMD13.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("response");
    QTest::addColumn<int>("dataKind");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("chunks"); // tables before the list ends

    QTest::newRow("first") << 0 << "CMD00 (GO_IDLE_STATE)" << int(ResponseNone) << int(NoData) << 0 << 0;
    QTest::newRow("reserved CMD") << 1 << "CMD01 (Reserved)" << int(ResponseNone) << int(NoData) << 0 << 0;
    QTest::newRow("R2") << 9 << "CMD09 (SEND_CSD)" << int(ResponseR2) << int(NoData) << 0 << 0;
    QTest::newRow("R7") << 8 << "CMD08 (SEND_IF_COND)" << int(ResponseR7) << int(NoData) << 0 << 0;
    QTest::newRow("R1b") << 12 << "CMD12 (STOP_TRANSMISSION)" << int(ResponseR1b) << int(NoData) << 0 << 0;
    // 512 bits leave room for 8 chunks, but the fourth entry is null, so 3 are counted.
    QTest::newRow("switch status stops at the fourth chunk")
        << 6 << "CMD06 (SWITCH_FUNC)" << int(ResponseR1) << int(FieldListData) << 512 << 3;
    QTest::newRow("WRITR_ as users know it")
        << 25 << "CMD25 (WRITR_MULTIPLE_BLOCK)" << int(ResponseR1) << int(NoData) << 0 << 0;
    // 128 bits give exactly 2 chunks, so here the size ends the count and not a null entry.
    QTest::newRow("program CSD") << 27 << "CMD27 (PROGRAM_CSD)" << int(ResponseR1) << int(FieldListData)
                                 << 128 << 2;
    QTest::newRow("Q_TASK_INFO_A left open")
        << 44 << "CMD44 (Q_TASK_INFO_A" << int(ResponseR1) << int(NoData) << 0 << 0;
    // This kind of data is not broken down through the record's tables, so both its size and its
    // chunk count are 0.
    QTest::newRow("extension register") << 48 << "CMD48 (READ_EXTENSION_REGISTER_SINGLE_BLOCK)"
                                        << int(ResponseR1) << int(ExtensionRegisterData) << 0 << 0;
    QTest::newRow("extension register multi") << 59 << "CMD59 (WRITE_EXTENSION_REGISTER_MULTI-BLOCK)"
                                              << int(ResponseR1) << int(ExtensionRegisterData) << 0 << 0;
    QTest::newRow("last CMD") << 63 << "CMD63 (Reserved)" << int(ResponseNone) << int(NoData) << 0 << 0;
    QTest::newRow("first ACMD") << 64 << "ACMD00 (Reserved)" << int(ResponseNone) << int(NoData) << 0 << 0;
    QTest::newRow("ACMD06") << 70 << "ACMD06 (SET_BUS_WIDTH)" << int(ResponseR1) << int(NoData) << 0 << 0;
    QTest::newRow("SD status") << 77 << "ACMD13 (SD_STATUS)" << int(ResponseR1) << int(FieldListData) << 512
                               << 4;
    QTest::newRow("ACMD41 R3") << 105 << "ACMD41 (SD_APP_OP_COND)" << int(ResponseR3) << int(NoData) << 0
                               << 0;
    QTest::newRow("SCR") << 115 << "ACMD51 (SEND_SCR)" << int(ResponseR1) << int(FieldListData) << 64 << 1;
    QTest::newRow("last") << 127 << "ACMD63 (Reserved)" << int(ResponseNone) << int(NoData) << 0 << 0;
}

void TestUHSIITexts::commands()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(int, response);
    QFETCH(int, dataKind);
    QFETCH(int, dataBits);
    QFETCH(int, chunks);

    const SdCommandRecord &record = SdCommandTable[code];
    QCOMPARE(QString::fromLatin1(record.name), name);
    QCOMPARE(int(record.responseType), response);
    QCOMPARE(int(record.dataKind), dataKind);
    QCOMPARE(record.dataBits, dataBits);
    int found = 0;
    // Stops at the same three conditions as ReachableTables: another kind of data, the size used
    // up, or a null entry. The last test must come last to stay inside the list.
    while (record.dataKind == FieldListData && found < record.dataBits / 64 && record.dataTables[found])
        ++found;
    QCOMPARE(found, chunks);
}

void TestUHSIITexts::reservedCommands()
{
    // Every record is named after its code; the reserved ones have nothing else.
    int named = 0;
    for (int code = 0; code < kSdCommands; ++code) {
        const SdCommandRecord &record = SdCommandTable[code];
        // The number has two digits with a leading zero, and application commands count from 0
        // again: code 70 gives "ACMD06 (".
        const QString prefix = code < 64 ? QStringLiteral("CMD%1 (").arg(code, 2, 10, QLatin1Char('0'))
                                         : QStringLiteral("ACMD%1 (").arg(code - 64, 2, 10, QLatin1Char('0'));
        const QString text = QString::fromLatin1(record.name);
        QVERIFY2(text.startsWith(prefix), qPrintable(text));
        // The response type is used as an index into ResponseFields, so it must stay below the
        // size of that array.
        QVERIFY2(record.responseType < kResponseTypes, qPrintable(text));
        if (text == prefix + QStringLiteral("Reserved)")) {
            QCOMPARE(int(record.responseType), int(ResponseNone));
            QCOMPARE(int(record.dataKind), int(NoData));
        } else {
            ++named;
        }
    }
    // Naming a reserved command, or turning a named one into a reserved one, changes this number
    // as well as the table.
    QCOMPARE(named, 50);
}

void TestUHSIITexts::tableChoices()
{
    // Empty tables still give the formatter something to walk; no table is a null entry.
    QCOMPARE(ResponseFields[ResponseNone][0].lowBit, -1);
    QCOMPARE(ResponseFields[ResponseR1b][0].lowBit, -1);
    // Compares the pointers: R2 has to use this very table, not a copy with the same rows.
    QCOMPARE(ResponseFields[ResponseR2], CidUpperFields);
    QCOMPARE(SdArgumentFields[0][0].lowBit, -1);
    QCOMPARE(SdArgumentFields[127][0].lowBit, -1);
    // These registers have no field table, so code that reads ConfigRegisterFields must expect
    // null.
    for (int i : {3, 7, 9})
        QVERIFY2(!ConfigRegisterFields[i], qPrintable(QString::number(i)));
    // Of the six command registers, numbers 2 and 3 have a table and the other four must be null.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(bool(CommandRegisterFields[i]), i == 2 || i == 3);
    // A PROGRAM_CSD block is read as CSD 2.0 whatever its structure says.
    QCOMPARE(SdCommandTable[27].dataTables[0], Csd20UpperFields);
    QCOMPARE(SdCommandTable[27].dataTables[1], Csd20LowerFields);
}

void TestUHSIITexts::tableRows()
{
    // A bit range the formatter cannot read, or texts past the count it
    // shows, is a slip in a table.
    for (const auto &entry : ReachableTables()) {
        const RegisterFieldText *table = entry.second;
        if (!table)
            continue;
        // The walk depends on the closing row with lowBit -1; a table without it would be read
        // past its end.
        for (int r = 0; table[r].lowBit != -1; ++r) {
            const RegisterFieldText &row = table[r];
            const QString where = QStringLiteral("%1 row %2").arg(entry.first).arg(r);
            // The formatter gets a 64-bit value, so bits run from 0 to 63. A single bit has the
            // same number at both ends.
            QVERIFY2(row.lowBit >= 0 && row.lowBit <= row.highBit && row.highBit < 64, qPrintable(where));
            // Rows of these kinds may fill the first text at most, so the second one has to be
            // null.
            if (row.kind == RegisterFieldText::Numeric || row.kind > RegisterFieldText::NumericModeBase)
                QVERIFY2(!row.valueTexts[1], qPrintable(where));
        }
    }
}

void TestUHSIITexts::fieldLines_data()
{
    QTest::addColumn<const RegisterFieldText *>("table");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("lines");

    // In 0x1AA bits 11 to 8 hold 1, which has a text, and the low byte is the echo AAh.
    QTest::newRow("R7 echo") << ResponseFields[ResponseR7] << quint64(0x000001AA) << 0
                             << "\n [11:8] Voltage accepted=2.7-3.6V (1)\n [7:0] Echo back=AAh\n";
    // Bits 11 to 8 hold 15 here, for which the table has no text. The whole line is left out, and
    // the echo still follows.
    QTest::newRow("R7 value past its texts")
        << ResponseFields[ResponseR7] << quint64(0x00000F55) << 0 << "\n [7:0] Echo back=55h\n";
    QTest::newRow("R6") << ResponseFields[ResponseR6] << quint64(0x12340500) << 0
                        << "\n [31:16] RCA=1234h\n [15:0] Status=0500h\n";
    QTest::newRow("CMD17 address as spelled")
        << SdArgumentFields[17] << quint64(0x00001000) << 0 << "\n [31:0] Data dddress=00001000h\n";
    QTest::newRow("CMD24 address") << SdArgumentFields[24] << quint64(0x00001000) << 0
                                   << "\n [31:0] Data address=00001000h\n";
    // The table is found through the command record, as for a real response. 0xC1008080 has bits
    // 31, 30, 24, 15 and 7 set. Bits 23 to 16 are clear and still get a line each, with an empty
    // text and (0).
    QTest::newRow("ACMD41 OCR")
        << ResponseFields[SdCommandTable[105].responseType] << quint64(0xC1008080) << 0
        << "\n [31] Card power up status bit=(busy) (1)\n [30] Card Capacity Status=(CCS) (1)\n"
           " [24] Switching to 1.8V Accepted=(S18A) (1)\n [23]= (0)\n [22]= (0)\n [21]= (0)\n"
           " [20]= (0)\n [19]= (0)\n [18]= (0)\n [17]= (0)\n [16]= (0)\n"
           " [15] VDD Voltage Window=(2.7-2.8) (1)\n [7]=Reserved for Low Voltage Range (1)\n";
    // The value has bit 62 set, so the two top bits read as 1. Group 1 shows them as bits 127 and
    // 126.
    QTest::newRow("program CSD read as 2.0 whatever its structure")
        << SdCommandTable[27].dataTables[0] << quint64(0x4000000000000000) << 1
        << "\n [127:126] CSD_STRUCTURE (2.0)=1\n [119:112] TAAC=00h\n [111:104] NSAC=00h\n"
           " [103:96] TRAN_SPEED=00h\n [95:84] CCC\n [83:80] READ_BL_LEN= (0)\n [79:79] READ_BL_PARTIAL=0\n"
           " [78:78] WRITE_BLK_MISALIGN=0\n [77:77] READ_BLK_MISALIGN=0\n [76:76] DSR_IMP=0\n [73:64] "
           "C_SIZE=000h\n";
    // The bytes are 01, 00000001, then 017B01. In the last three, bits 19 to 12 hold 17h, which is
    // 23 and prints as 2023. Bits 11 to 8 hold Bh for November, and bits 7 to 1 are 0 for the CRC.
    // The cast turns the array into the pointer type of the column.
    QTest::newRow("CID lower in the second chunk")
        << static_cast<const RegisterFieldText *>(CidLowerFields) << quint64(0x0100000001017B01) << 1
        << "\n [127:120] PRV=01h\n [119:88] PSN=00000001h\n [83:76] MDT(Year)=2023\n"
           " [75:72] MDT(Month)=November (Bh)\n [71:65] CRC=00h\n";
}

void TestUHSIITexts::fieldLines()
{
    QFETCH(const RegisterFieldText *, table);
    QFETCH(quint64, value);
    QFETCH(int, group);
    QFETCH(QString, lines);
    QCOMPARE(Lines(table, value, group), lines);
}

void TestUHSIITexts::rawDataHighlights_data()
{
    // The CRC is taken as the last two bytes, from bytes - 2 to bytes - 1: a packet of 12 bytes
    // has it at 10 and 11. With a single byte the start is held at 0. With none, or a negative
    // count, the range is 0 to -1 and thus empty.
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("crcFirst");
    QTest::addColumn<int>("crcLast");

    QTest::newRow("command packet") << 12 << 10 << 11;
    QTest::newRow("data packet") << 516 << 514 << 515;
    QTest::newRow("header alone") << 4 << 2 << 3;
    QTest::newRow("one byte") << 1 << 0 << 0;
    QTest::newRow("none") << 0 << 0 << -1;
    QTest::newRow("negative") << -5 << 0 << -1;
}

void TestUHSIITexts::rawDataHighlights()
{
    QFETCH(int, bytes);
    QFETCH(int, crcFirst);
    QFETCH(int, crcLast);

    const QVector<DumpRange> ranges = RawDataHighlights(bytes);
    // Three ranges and the entry that ends the list.
    QCOMPARE(ranges.size(), 4);
    QCOMPARE(ranges[0].first, 0);
    QCOMPARE(ranges[0].last, 1);
    QCOMPARE(ranges[0].background, QColor(0xE0, 0xFF, 0xFF));
    QCOMPARE(ranges[1].first, 2);
    QCOMPARE(ranges[1].last, 3);
    QCOMPARE(ranges[1].background, QColor(0xC8, 0xFF, 0xFF));
    QCOMPARE(ranges[2].first, crcFirst);
    QCOMPARE(ranges[2].last, crcLast);
    QCOMPARE(ranges[2].background, QColor(0xE0, 0xFF, 0xE0));
    // An invalid text colour means that the range sets a background and no text colour of its own.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!ranges[i].text.isValid());
    // The CRC range never ends the list early.
    QVERIFY(ranges[2].first >= 0);
    // A negative start marks the end of the list, which is why the start of the CRC range is never
    // allowed below 0.
    QVERIFY(ranges[3].first < 0);
}

void TestUHSIITexts::rawDataHighlightsPerCall()
{
    // Reports are built on several page threads at once: a list handed out
    // keeps its packet's CRC whatever other reports ask for, and what one
    // caller does to its list reaches nobody else.
    const auto &first = RawDataHighlights(516);
    QVector<DumpRange> second = RawDataHighlights(12);
    second[0].background = Qt::red;
    second[2].first = 99;
    QCOMPARE(first[2].first, 514);
    QCOMPARE(first[2].last, 515);
    // Asks for the same size as the changed list, so a change that had leaked into shared data
    // would show here.
    const QVector<DumpRange> third = RawDataHighlights(12);
    QCOMPARE(third[0].background, QColor(0xE0, 0xFF, 0xFF));
    QCOMPARE(third[2].first, 10);

    // Sized before the first thread starts, so the vector does not grow while the threads write;
    // each one writes only the element with its own number.
    QVector<QVector<DumpRange>> results(8);
    QVector<QThread *> threads;
    for (int t = 0; t < results.size(); ++t) {
        // The number is captured by value because the loop goes on counting while the thread runs.
        threads.append(QThread::create([&results, t] {
            for (int i = 0; i < 2000; ++i) {
                // Each thread asks for another size, so a mixed-up list is noticed: thread 3 uses
                // 23 bytes and expects the CRC at 21 and 22. On a mismatch it returns early and
                // leaves its result empty for the main thread to find.
                const auto &ranges = RawDataHighlights(20 + t);
                if (ranges[2].first != 18 + t || ranges[2].last != 19 + t)
                    return;
            }
            results[t] = RawDataHighlights(20 + t);
        }));
        threads.last()->start();
    }
    for (int t = 0; t < threads.size(); ++t) {
        // Waiting comes first for two reasons: a QThread must not be deleted while it runs, and
        // the result is complete only once the thread has ended. The caller owns what
        // QThread::create returns, hence the delete.
        threads[t]->wait();
        delete threads[t];
        // value(2) gives a default range when the list is empty, so a thread that gave up can be
        // checked without reading outside its list.
        QCOMPARE(results[t].value(2).last, 19 + t);
    }
}

LUMIDEX_TEST_MAIN(TestUHSIITexts)
#include "TestUHSIITexts.moc"
