// A protocol-analyzer page set to SMBus in the main window capturing the
// stand-in's traffic with PEC on: the configuration block the device gets,
// rows that carry the Smart Battery values, the SPD byte, the pieces of a
// battery status and the packet error codes of the description, and
// statistics that agree with it. The run's evidence (description, exports,
// statistics, calls, the screen) is kept in build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/smbus/core/SMBusLayout.h"
#include "protocol/smbus/core/cSMBusParam.h"

#include <QtTest>

using namespace SMBusLayout;

class TestSMBusCapture : public StandInSuite
{
    Q_OBJECT

private slots:
    void pageRowsCarryTheDescribedBus()
    {
        // The battery's voltage (a write, a repeated start, the read), its
        // status with two alarms (one row a piece), an SPD EEPROM's memory
        // type and the voltage again with a wrong PEC.
        const QString traffic =
            QStringLiteral("seed 750\npa-smbus BUS rate=100000 frames=\"S 16 09 Sr 17 10 2E PEC P; S 16 16 "
                           "Sr 17 00 90 PEC P; "
                           "S A0 02 Sr A1 0B PEC P; S 16 09 Sr 17 10 2E F7 P\" gap=2-40\n");
        const auto pecOn = [](PASubWindow *page) {
            static_cast<cSMBusParam *>(page->ProtocolModule()->Param())->SetPecEnabled(true);
        };
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(standIn, &slot, kSMBusReportedId, traffic, 10, &error, 320, pecOn,
                                        QStringLiteral("protocol = 1750, SMBus, 14, 548, smbus\n"));
        QVERIFY2(page, qPrintable(error));

        // The I2C family's block on the module's default channels 0 and 1.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize),
                 BusCaptureEvidence::BlockWith(kConfigSize, {{8, 0}, {9, 1}, {137, 0x20}}));

        struct Row
        {
            const char *status, *address, *rw, *command;
            QByteArray data;
            const char *ascii, *pec, *error, *information;
            int flags;
        };
        const Row rows[] = {
            {"Start", "0B", "Wr", "Voltage (09)", QByteArray(), "", "", "", "", kRowFlagWrite},
            {"Repeat Start", "0B", "Rd", "", QByteArray("\x10\x2E", 2), "..", "F6", "", "11792 mV",
             kRowFlagRead},
            {"Start", "0B", "Wr", "BatteryStatus (16)", QByteArray(), "", "", "", "", kRowFlagWrite},
            {"Repeat Start", "0B", "Rd", "", QByteArray("\x00\x90", 2), "..", "27", "",
             "Alarms{OVER_CHARGED_ALARM", kRowFlagRead},
            {"", "", "Rd", "", QByteArray(), "", "", "", "OVER_TEMP_ALARM", kRowFlagRead},
            {"", "", "Rd", "", QByteArray(), "", "", "", "}Error{None}(Unit:bitflags)", kRowFlagRead},
            {"Start", "50", "Wr", "Key Byte/DRAM Device Type (02)", QByteArray(), "", "", "", "",
             kRowFlagWrite},
            {"Repeat Start", "50", "Rd", "", QByteArray("\x0B", 1), ".", "15", "", "DDR3 SDRAM",
             kRowFlagRead},
            {"Start", "0B", "Wr", "Voltage (09)", QByteArray(), "", "", "", "", kRowFlagWrite},
            {"Repeat Start", "0B", "Rd", "", QByteArray("\x10\x2E", 2), "..", "F7 (Error)", "PEC", "11792 mV",
             kRowFlagError},
        };
        PADataModel *model = page->DataModel();
        QCOMPARE(model->RecordCount(), qint64(std::size(rows) + 2));
        for (int i = 0; i < int(std::size(rows)); ++i) {
            const Row &r = rows[i];
            const qint64 record = i + 1;
            const QString where = QStringLiteral("row %1").arg(i);
            QCOMPARE(model->DisplayText(record, 1), QString::fromLatin1(r.status));
            QCOMPARE(model->DisplayText(record, 2).trimmed(), QString::fromLatin1(r.address));
            QCOMPARE(model->DisplayText(record, 3), QString::fromLatin1(r.rw));
            QCOMPARE(model->DisplayText(record, 4), QString::fromLatin1(r.command));
            QCOMPARE(model->DisplayText(record, 7), QString::fromLatin1(r.ascii));
            QCOMPARE(model->DisplayText(record, 8), QString::fromLatin1(r.pec));
            QCOMPARE(model->DisplayText(record, 9), QString::fromLatin1(r.error));
            QCOMPARE(model->DisplayText(record, 10).trimmed(), QString::fromLatin1(r.information));
            const PAReportRecord row = model->CopyRecord(record);
            const QByteArray pair = row.values[DataField].toByteArray();
            QVERIFY2((pair.size() - 1) / 2 == r.data.size() || (pair.isEmpty() && r.data.isEmpty()),
                     qPrintable(where));
            QCOMPARE(pair.mid(1, r.data.size()), r.data);
            QCOMPARE(int(row.flags), r.flags);
        }

        // Two addresses: the battery's six packets with twelve bytes after
        // their address bytes (the PEC bytes among them), the EEPROM's two
        // with three.
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(stats[0].Name(), QStringLiteral("SMBus Bus"));
        QCOMPARE(int(stats[0].secondId), 2);
        const PTC_STAT *battery = BusCaptureEvidence::FindStatRow(stats, QStringLiteral("7 bit Address: 0B"));
        const PTC_STAT *spd = BusCaptureEvidence::FindStatRow(stats, QStringLiteral("7 bit Address: 50"));
        QVERIFY(battery && spd);
        QCOMPARE(BusCaptureEvidence::StatCounts(battery), QStringLiteral("6/12"));
        QCOMPARE(BusCaptureEvidence::StatCounts(spd), QStringLiteral("2/3"));

        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-smbus-packets"), traffic, &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        const QByteArray reading = lines.value(3);
        QVERIFY2(reading.contains("F6") && reading.contains("11792 mV"), reading.constData());
    }
};

LUMIDEX_TEST_MAIN(TestSMBusCapture)
#include "TestSMBusCapture.moc"
