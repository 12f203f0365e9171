// A protocol-analyzer page set to HID over I2C in the main window capturing
// the stand-in's traffic: the configuration block the device gets, rows
// that carry the descriptor fields, report descriptor items, reports and
// commands of the description, and statistics that agree with it.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/hidi2c/core/HIDOverI2CLayout.h"

#include <QtTest>

using namespace HIDOverI2CLayout;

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
        PASubWindow *page =
            run.Capture(standIn, &slot, kReportedId, traffic, 15 + 4 + 2 + 1, &error, 320, {},
                        QStringLiteral("protocol = 1660, HID over I2C, 14, 548, hid\n"));
        QVERIFY2(page, qPrintable(error));

        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, 548),
                 BusCaptureEvidence::BlockWith(548, {{8, 0}, {9, 1}, {137, 0x20}}));

        struct Row
        {
            int record;
            const char *status, *address, *rw, *field, *information;
        };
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
        QVERIFY2(BusCaptureEvidence::StatCounts(address).startsWith(QStringLiteral("6/")),
                 qPrintable(BusCaptureEvidence::StatCounts(address)));
    }
};

LUMIDEX_TEST_MAIN(TestHIDOverI2CCapture)
#include "TestHIDOverI2CCapture.moc"
