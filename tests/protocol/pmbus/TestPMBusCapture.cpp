// A protocol-analyzer page set to PMBus in the main window capturing the
// stand-in's traffic with PEC on: the configuration block the device gets,
// rows that carry the commands, extended commands and packet error codes of
// the description, and statistics that agree with it. The run's evidence
// (description, exports, statistics, calls, the screen) is kept in
// build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/smbus/core/SMBusLayout.h"
#include "protocol/smbus/core/cPMBusParam.h"

#include <QtTest>

using namespace SMBusLayout;

class TestPMBusCapture : public StandInSuite
{
    Q_OBJECT

private slots:
    void pageRowsCarryTheDescribedBus()
    {
        // An extended command, Write Word, Read Word (a write, a repeated
        // start, the read) and a Write Word whose PEC is wrong.
        const QString traffic = QStringLiteral(
            "seed 710\npa-pmbus BUS rate=100000 frames=\"S B4 FF 21 00 10 PEC P; S B4 21 34 12 PEC P; "
            "S B4 8B Sr B5 00 19 PEC P; S B4 21 34 12 00 P\" gap=2-40\n");
        const auto pecOn = [](PASubWindow *page) {
            static_cast<cPMBusParam *>(page->ProtocolModule()->Param())->SetPecEnabled(true);
        };
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(standIn, &slot, kPMBusReportedId, traffic, 5, &error, 320, pecOn,
                                        QStringLiteral("protocol = 1710, PMBus, 14, 548, pmbus\n"));
        QVERIFY2(page, qPrintable(error));

        // The I2C family's block on the Extended Port's pair.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize),
                 BusCaptureEvidence::BlockWith(kConfigSize, {{8, 14}, {9, 15}, {137, 0x20}}));

        struct Row
        {
            const char *status, *rw, *extended, *command;
            QByteArray data;
            const char *ascii, *pec, *error;
        };
        const Row rows[] = {
            {"Start", "Wr", "21", "PMBUS_COMMAND_EXT (FF)", QByteArray("\x00\x10", 2), ".!..", "C7", ""},
            {"Start", "Wr", "", "VOUT_COMMAND (21)", QByteArray("\x34\x12", 2), "!4.", "3B", ""},
            {"Start", "Wr", "", "READ_VOUT (8B)", QByteArray(), "", "", ""},
            {"Repeat Start", "Rd", "", "", QByteArray("\x00\x19", 2), "..", "90", ""},
            {"Start", "Wr", "", "VOUT_COMMAND (21)", QByteArray("\x34\x12", 2), "!4.", "00 (Error)", "PEC"},
        };
        PADataModel *model = page->DataModel();
        QCOMPARE(model->RecordCount(), qint64(std::size(rows) + 2));
        for (int i = 0; i < int(std::size(rows)); ++i) {
            const Row &r = rows[i];
            const qint64 record = i + 1;
            const QString where = QStringLiteral("row %1").arg(i);
            QCOMPARE(model->DisplayText(record, 1), QString::fromLatin1(r.status));
            QCOMPARE(model->DisplayText(record, 2).trimmed(), QStringLiteral("5A"));
            QCOMPARE(model->DisplayText(record, 3), QString::fromLatin1(r.rw));
            QCOMPARE(model->DisplayText(record, 4).trimmed(), QString::fromLatin1(r.extended));
            QCOMPARE(model->DisplayText(record, 5), QString::fromLatin1(r.command));
            QCOMPARE(model->DisplayText(record, 7), QString::fromLatin1(r.ascii));
            QCOMPARE(model->DisplayText(record, 8), QString::fromLatin1(r.pec));
            QCOMPARE(model->DisplayText(record, 9), QString::fromLatin1(r.error));
            const PAReportRecord row = model->CopyRecord(record);
            const QByteArray pair = row.values[DataField].toByteArray();
            QVERIFY2((pair.size() - 1) / 2 == r.data.size() || (pair.isEmpty() && r.data.isEmpty()),
                     qPrintable(where));
            QCOMPARE(pair.mid(1, r.data.size()), r.data);
            QCOMPARE(int(row.flags),
                     *r.error ? kRowFlagError : (*r.rw == 'R' ? kRowFlagRead : kRowFlagWrite));
        }

        // One address: five packets, seventeen bytes after their address bytes.
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(stats[0].Name(), QStringLiteral("PMBus Bus"));
        QCOMPARE(int(stats[0].secondId), 1);
        const PTC_STAT *address = BusCaptureEvidence::FindStatRow(stats, QStringLiteral("7 bit Address: 5A"));
        QVERIFY(address);
        QCOMPARE(BusCaptureEvidence::StatCounts(address), QStringLiteral("5/17"));

        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-pmbus-packets"), traffic, &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        const QByteArray first = lines.value(2);
        QVERIFY2(first.contains("PMBUS_COMMAND_EXT (FF)") && first.contains("C7"), first.constData());
    }
};

LUMIDEX_TEST_MAIN(TestPMBusCapture)
#include "TestPMBusCapture.moc"
