// A protocol-analyzer page set to HID over I2C in the main window capturing
// the stand-in's traffic: the configuration block the device gets, rows
// that carry the descriptor fields, report descriptor items, reports and
// commands of the description, and statistics that agree with it. One run's
// evidence (description, exports, statistics, calls, the screen) is kept in
// build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/hidi2c/core/HIDOverI2CLayout.h"

#include <QtTest>

using namespace HIDOverI2CLayout;

// Both tests run a capture in a real window and compare the model's cells with the traffic text
// they sent. The first picks out rows by record number; the second compares the complete list, the
// exact statistics and the kept evidence. The traffic is given as raw bus bytes, so 54 is a write
// to address 2A and 55 a read from it.
class TestHIDOverI2CCapture : public StandInSuite
{
    Q_OBJECT

private slots:
    void pageRowsCarryTheDescribedBus()
    {
        // A HID descriptor read, a report descriptor read, SET_POWER and an
        // input report.
        const QString traffic = QStringLiteral(
            "seed 660\npa-hid TOUCH rate=400000 frames=\"S 54 01 00 Sr 55 1E 00 00 01 36 02 02 00 03 00 20 00 "
            "04 00 10 00 05 00 06 00 34 12 78 56 05 01 00 00 00 00 P; S 54 02 00 Sr 55 05 0D 09 04 A1 01 P; "
            "S 54 05 00 00 08 P; S 55 06 00 01 02 03 04 P\" gap=2-40\n");
        QString error;
        BusWindowRun run;
        // The sum is the number of rows to expect, one term per transfer: an address row and 14
        // descriptor fields, an address row and 3 report descriptor items, 2 rows for SET_POWER, 1
        // for the input report. Changing the traffic means changing this sum and the record
        // numbers below.
        PASubWindow *page =
            run.Capture(standIn, &slot, kReportedId, traffic, 15 + 4 + 2 + 1, &error, 320, {},
                        QStringLiteral("protocol = 1660, HID over I2C, 14, 548, hid\n"));
        QVERIFY2(page, qPrintable(error));

        // The block is zero apart from the listed bytes: 8 and 9 hold channels 0 and 1, and 137
        // has bit 5 set (20h).
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, 548),
                 BusCaptureEvidence::BlockWith(548, {{8, 0}, {9, 1}, {137, 0x20}}));

        struct Row
        {
            int record;
            const char *status, *address, *rw, *field, *information;
        };
        // Register and field values go over the bus low byte first, so 34 12 reads as 1234.
        // Status, address and direction stand on the row that opens a transfer or follows a
        // repeated start; the other rows of the transfer leave them empty.
        const Row rows[] = {
            {1, "Start", "2A", "Wr", "HID Descriptor Address (0001)", "HID Descriptor"},
            {2, "Repeat Start", "2A", "Rd", "wHIDDescLength(001E)", "30 bytes HID Descriptor"},
            {12, "", "", "", "wVendorID(1234)", "Vendor ID 0x1234"},
            {14, "", "", "", "wVersionID(0105)", "Version 1.05"},
            {15, "", "", "", "RESERVED(00000000)", "RESERVED"},
            {16, "Start", "2A", "Wr", "Report Descriptor Address (0002)", "Report Descriptor"},
            {17, "Repeat Start", "2A", "Rd", "(05 0D)  USAGE_PAGE(Digitizers)", "Report Descriptor"},
            {18, "", "", "", "(09 04)  USAGE(Touch Screen)", "Report Descriptor"},
            {19, "", "", "", "(A1 01)  COLLECTION(Application)", "Report Descriptor"},
            {20, "Start", "2A", "Wr", "Command Register(0005)", "Request"},
            {21, "", "", "", "Command(0800)", "Op Code(SET_POWER);Report Type(RESERVED);Report ID(0h)"},
            {22, "Start", "2A", "Rd", "0006 0201 0403 ", "Input Report"},
        };
        PADataModel *model = page->DataModel();
        // Record 0 comes before the bus rows, so the 22 expected rows are records 1 to 22 and at
        // least 23 records are needed before record 22 is read.
        QVERIFY(model->RecordCount() >= 23);
        for (const Row &r : rows) {
            QCOMPARE(model->DisplayText(r.record, 1), QString::fromLatin1(r.status));
            QCOMPARE(model->DisplayText(r.record, 2).trimmed(), QString::fromLatin1(r.address));
            QCOMPARE(model->DisplayText(r.record, 3), QString::fromLatin1(r.rw));
            QCOMPARE(model->DisplayText(r.record, 4), QString::fromLatin1(r.field));
            QCOMPARE(model->DisplayText(r.record, 5), QString::fromLatin1(r.information));
        }

        // One address: six address bytes (two per register read), the
        // data bytes after them.
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(stats[0].Name(), QStringLiteral("HIDOverI2C Bus"));
        QCOMPARE(int(stats[0].secondId), 1);
        const PTC_STAT *address = BusCaptureEvidence::FindStatRow(stats, QStringLiteral("7 bit Address: 2A"));
        QVERIFY(address);
        // The two register reads give two address bytes each, the command and the input report one
        // each: 2 + 2 + 1 + 1 = 6. The number after the slash, the data bytes, is left open here
        // and checked in the other test.
        QVERIFY2(BusCaptureEvidence::StatCounts(address).startsWith(QStringLiteral("6/")),
                 qPrintable(BusCaptureEvidence::StatCounts(address)));
    }

    void everyRowAndTheEvidence()
    {
        // Device 2Ah: its HID descriptor (register 0001, 30 bytes, version
        // 1.00, vendor 1234), its report descriptor (register 0002), an input
        // report of ten bytes and a SET_POWER command to register 0005.
        const QString traffic = QStringLiteral(
            "seed 660\npa-hid BUS rate=400000 frames=\""
            "S 54 01 00 Sr 55 1E 00 00 01 07 00 02 00 03 00 0A 00 04 00 0A 00 05 00 06 00 34 12 78 56 01 00 "
            "00 00 00 00 P; "
            "S 54 02 00 Sr 55 05 0D 09 04 A1 01 C0 P; "
            "S 55 0A 00 01 02 03 04 05 06 07 08 P; "
            "S 54 05 00 00 08 P\" gap=2-40\n");
        QString error;
        BusWindowRun run;
        // 23 rows are expected: 1 + 14 for the HID descriptor, 1 + 4 for the report descriptor
        // with its closing C0, 1 for the input report and 2 for SET_POWER.
        PASubWindow *page = run.Capture(standIn, &slot, kReportedId, traffic, 23, &error, 320, {},
                                        QStringLiteral("protocol = 1660, HID over I2C, 14, 548, hid\n"));
        QVERIFY2(page, qPrintable(error));

        // I2C's block on channels 0 and 1, option bit 5.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, I2CLayout::kConfigSize),
                 BusCaptureEvidence::BlockWith(I2CLayout::kConfigSize, {{8, 0}, {9, 1}, {137, 0x20}}));

        struct Row
        {
            const char *status, *address, *rw, *field, *information;
        };
        const Row rows[] = {
            {"Start", "2A", "Wr", "HID Descriptor Address (0001)", "HID Descriptor"},
            {"Repeat Start", "2A", "Rd", "wHIDDescLength(001E)", "30 bytes HID Descriptor"},
            {"", "", "", "bcdVersion(0100)", "Compliant with Version 1.00"},
            {"", "", "", "wReportDescLength(0007)", "7 bytes Report Descriptor"},
            {"", "", "", "wReportDescRegister(0002)", "Identifier to read Report Descriptor"},
            {"", "", "", "wInputRegister(0003)", "Identifier to read Input Report"},
            {"", "", "", "wMaxInputLength(000A)", "10 bytes length field of Input Report"},
            {"", "", "", "wOutputRegister(0004)", "Identifier to read Output Report"},
            {"", "", "", "wMaxOutputLength(000A)", "10 bytes length field of Output Report"},
            {"", "", "", "wCommandRegister(0005)", "Identifier for Command Register"},
            {"", "", "", "wDataRegister(0006)", "Identifier for Data Register"},
            {"", "", "", "wVendorID(1234)", "Vendor ID 0x1234"},
            {"", "", "", "wProductID(5678)", "Device ID 5678"},
            {"", "", "", "wVersionID(0001)", "Version 1.01"},
            {"", "", "", "RESERVED(00000000)", "RESERVED"},
            {"Start", "2A", "Wr", "Report Descriptor Address (0002)", "Report Descriptor"},
            {"Repeat Start", "2A", "Rd", "(05 0D)  USAGE_PAGE(Digitizers)", "Report Descriptor"},
            {"", "", "", "(09 04)  USAGE(Touch Screen)", "Report Descriptor"},
            {"", "", "", "(A1 01)  COLLECTION(Application)", "Report Descriptor"},
            {"", "", "", "(C0)  END_COLLECTION", "Report Descriptor"},
            {"Start", "2A", "Rd", "000A 0201 0403 0605 0807", "Input Report"},
            {"Start", "2A", "Wr", "Command Register(0005)", "Request"},
            {"", "", "", "Command(0800)", "Op Code(SET_POWER);Report Type(RESERVED);Report ID(0h)"},
        };
        PADataModel *model = page->DataModel();
        // Two records more than the bus rows, 25 in all: one stands before them and one after. An
        // exact count also catches a row the decoder should not have written.
        QCOMPARE(model->RecordCount(), qint64(std::size(rows) + 2));
        for (int i = 0; i < int(std::size(rows)); ++i) {
            const Row &r = rows[i];
            const qint64 record = i + 1;
            QStringList cells;
            // Trimming drops the blank that report text carries after its last word, so the table
            // can give "000A 0201 0403 0605 0807" without it.
            for (int column = 1; column <= 5; ++column)
                cells << model->DisplayText(record, column).trimmed();
            QCOMPARE(cells, (QStringList{r.status, r.address, r.rw, r.field, r.information}));
        }

        // One address; the repeated starts' address bytes count as
        // transactions of their own.
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(stats[0].Name(), QStringLiteral("HIDOverI2C Bus"));
        const PTC_STAT *address = BusCaptureEvidence::FindStatRow(stats, QStringLiteral("7 bit Address: 2A"));
        QVERIFY(address);
        // Six address bytes as in the rows above, then the data: 2 + 30 for the HID descriptor, 2
        // + 7 for the report descriptor, 10 for the input report and 4 for the command, together
        // 55. Register bytes count as data.
        QCOMPARE(BusCaptureEvidence::StatCounts(address), QStringLiteral("6/55"));

        // A failed comparison returns from the test at once, so evidence is kept just for a run
        // whose rows and statistics agreed with the traffic. An empty list means failure, with the
        // reason in `error`.
        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-hid-packets"), traffic, &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        // Two lines precede the first bus row in this list. value() gives an empty array when the
        // list is shorter, so the check below fails with a message instead of reading past the
        // end.
        const QByteArray first = lines.value(2);
        QVERIFY2(first.contains("HID Descriptor Address (0001)"), first.constData());
    }
};

LUMIDEX_TEST_MAIN(TestHIDOverI2CCapture)
#include "TestHIDOverI2CCapture.moc"
