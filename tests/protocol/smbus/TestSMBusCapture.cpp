// A protocol-analyzer page set to SMBus in the main window capturing the
// stand-in's traffic with PEC checking on: the configuration block the
// device gets, rows that carry the Smart Battery and SPD texts, the split
// rows of a battery status and the verdict of a wrong packet error code,
// and statistics that agree with them. The run's evidence (description,
// exports, statistics, calls, the screen) is kept in build/<flavour>/screens.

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
        // The battery's voltage, an SPD key byte, a battery status with two
        // status bits (three rows) and a current read whose code is wrong.
        const QString traffic = QStringLiteral(
            "seed 750\npa-smbus BAT rate=100000 frames=\"S 16 09 Sr 17 10 2E PEC P; S A0 02 Sr A1 0B PEC P; "
            "S 16 16 Sr 17 C0 00 PEC P; S 16 0A Sr 17 9C FF 00 P\" gap=2-40\n");
        const auto pecOn = [](PASubWindow *page) {
            static_cast<cSMBusParam *>(page->ProtocolModule()->Param())->SetPecEnabled(true);
        };
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(standIn, &slot, kSMBusReportedId, traffic, 10, &error, 320, pecOn,
                                        QStringLiteral("protocol = 1750, SMBus, 14, 548, smbus\n"));
        QVERIFY2(page, qPrintable(error));

        // The I2C family's block on channels 0 and 1.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize),
                 BusCaptureEvidence::BlockWith(kConfigSize, {{8, 0}, {9, 1}, {137, 0x20}}));

        struct Row
        {
            const char *status, *address, *rw, *command, *data, *ascii, *pec, *error, *information;
            int flags;
        };
        const Row rows[] = {
            {"Start", "0B", "Wr", "Voltage (09)", "", "", "", "", " ", kRowFlagWrite},
            {"Repeat Start", "0B", "Rd", "", "10 2E", "..", "F6", "", "11792 mV", kRowFlagRead},
            {"Start", "50", "Wr", "Key Byte/DRAM Device Type (02)", "", "", "", "", " ", kRowFlagWrite},
            {"Repeat Start", "50", "Rd", "", "0B", ".", "15", "", "DDR3 SDRAM", kRowFlagRead},
            {"Start", "0B", "Wr", "BatteryStatus (16)", "", "", "", "", " ", kRowFlagWrite},
            {"Repeat Start", "0B", "Rd", "", "C0 00", "..", "33", "", "Status{INITIALIZED", kRowFlagRead},
            {"", "", "Rd", "", "", "", "", "", "DISCHARGING", kRowFlagRead},
            {"", "", "Rd", "", "", "", "", "", "}Error{None}(Unit:bitflags)", kRowFlagRead},
            {"Start", "0B", "Wr", "Current (0A)", "", "", "", "", " ", kRowFlagWrite},
            {"Repeat Start", "0B", "Rd", "", "9C FF", "..", "00 (Error)", "PEC", "-100 mA", kRowFlagError},
        };
        PADataModel *model = page->DataModel();
        QCOMPARE(model->RecordCount(), qint64(std::size(rows) + 2));
        for (int i = 0; i < int(std::size(rows)); ++i) {
            const Row &r = rows[i];
            const qint64 record = i + 1;
            QStringList cells;
            for (int column = 1; column <= 10; ++column)
                cells << model->DisplayText(record, column).trimmed();
            // Cells compared without the blanks the page writes around them.
            const QStringList expected{
                r.status, r.address, r.rw,  r.command, QString(),
                r.data,   r.ascii,   r.pec, r.error,   QString::fromLatin1(r.information).trimmed()};
            QCOMPARE(cells, expected);
            QCOMPARE(int(model->CopyRecord(record).flags), r.flags);
        }

        // Two addresses: the battery's six packets with twelve bytes after
        // their address bytes, the SPD EEPROM's two with three.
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
        const QByteArray voltage = lines.value(3);
        QVERIFY2(voltage.contains("11792 mV") && voltage.contains("F6"), voltage.constData());
    }
};

LUMIDEX_TEST_MAIN(TestSMBusCapture)
#include "TestSMBusCapture.moc"
