// A protocol-analyzer page set to eMMC in the main window capturing a
// simulated device at 2 GHz: the configuration block the device gets,
// command, response, data, summary and supply rows that carry exactly what
// the description says (the first frame without its command, an EXT_CSD,
// a multiple block read cut by CMD12, a write with a CRC16 error),
// statistics that agree, the page saved and reopened. The run's evidence
// is kept in build/<flavour>/screens, with the page's filter panel open.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/emmc/core/cEMMCParam.h"
#include "protocol/ui/cCommonFilterDlg.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QTextEdit>
#include <QtTest>

using namespace EMMCLayout;

namespace {

// An EXT_CSD as a device of 8 GB answers SEND_EXT_CSD: revision 8, HS200
// and HS400 capable, 4 bits at high speed, boot from the first partition.
QByteArray ExtCsd()
{
    QByteArray b(512, '\0');
    b[179] = char(0x48); // PARTITION_CONFIG
    b[183] = char(0x01); // BUS_WIDTH
    b[185] = char(0x01); // HS_TIMING
    b[192] = char(0x08); // EXT_CSD_REV
    b[196] = char(0x57); // DEVICE_TYPE
    b[212] = char(0x00); // SEC_COUNT, 0x00E90000 sectors
    b[213] = char(0x00);
    b[214] = char(0xE9);
    b[215] = char(0x00);
    b[226] = char(0x20); // BOOT_SIZE_MULT
    b[504] = char(0x01); // S_CMD_SET
    return b;
}

// The exchange: each bus token with the row it shows (its Event, error
// text and Information); a data block's row closes as the block ends, the
// summary of a transfer ("SC=n") comes as the next frame ends, before its
// row; supply readings on A0 as their rows.
struct Token
{
    QString bus;
    QString row;
    QString error;
    QString information;
};

QVector<Token> Exchange()
{
    const QString ext = QStringLiteral("D:") + QString::fromLatin1(ExtCsd().toHex().toUpper());
    const QString read = QStringLiteral("    Read,   512 bytes");
    return {
        {"analog2=3379", "VCC(A0)=3.29 V", "", ""},
        {"R1:00000900", "Resp without CMD", "", ""},
        {"C8:00000000", "CMD08 SEND_EXT_CSD", "", ""},
        {"R1:00000900", " RESP08 R1", "", ""},
        {ext, read, "", "SC=1 WaitTime:40ns"},
        {"", "", "", "SC=1"},
        {"C17:00000000", "CMD17 READ_SINGLE_BLOCK", "", ""},
        {"R1:00000900", " RESP17 R1", "", ""},
        {"D512", read, "", "SC=1 WaitTime:40ns"},
        {"", "", "", "SC=1"},
        {"C18:00000800", "CMD18 READ_MULTIPLE_BLOCK", "", ""},
        {"R1:00000900", " RESP18 R1", "", ""},
        {"D512", read, "", "SC=1 WaitTime:40ns"},
        {"D512", read, "", "SC=2 WaitTime:40ns"},
        {"D512", read, "", "SC=3 WaitTime:40ns"},
        // CMD12 cuts the fourth block: its row, then the summary.
        {"D512/300", "    Read,   300 bytes", "End bit error Block size error", "SC=4 WaitTime:40ns"},
        {"", "", "", "SC=4"},
        {"C12:00000000", "CMD12 STOP_TRANSMISSION", "", ""},
        {"R1b:00000B00", " RESP12 R1B", "", ""},
        {"C24:00000000", "CMD24 WRITE_BLOCK", "", ""},
        {"R1:00000900", " RESP24 R1", "", ""},
        {"D512:e3", "    Write,   512 bytes", "CRC16 error", "SC=1 WaitTime:40ns"},
        // The 21st packet since the first supply row: the next one.
        {"", "VCC(A0)=3.29 V", "", ""},
        {"", "", "", "SC=1"},
        {"C13:00010000", "CMD13 SEND_STATUS", "", ""},
        {"R1:00000900", " RESP13 R1", "", ""},
        // 0.1 s later the supply has fallen to 1 V.
        {"idle=5000000", "", "", ""},
        {"analog2=1024", "VCC(A0)=1 V", "", ""},
    };
}

QString Traffic()
{
    QStringList frames;
    for (const Token &t : Exchange()) {
        if (!t.bus.isEmpty())
            frames << t.bus;
    }
    return QStringLiteral("seed 44\npa-blocks 4-4096\npa-emmc E rate=50000000 frames=\"%1\"\n")
        .arg(frames.join(QLatin1Char(' ')));
}

// The rows the description gives, one a token, block, summary and reading.
QVector<Token> Expected()
{
    QVector<Token> rows;
    for (const Token &t : Exchange()) {
        if (!t.row.isEmpty() || !t.information.isEmpty())
            rows << t;
    }
    return rows;
}

using BusCaptureEvidence::FindStatRow;
using BusCaptureEvidence::StatCounts;

QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
} // namespace

class TestEMMCEvidence : public StandInSuite
{
    Q_OBJECT

private slots:
    void packetsAtTwoGigahertz()
    {
        const QVector<Token> expected = Expected();
        // As the program does at start: the trigger framework encodes the
        // block's embedded trigger.
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(
            standIn, &slot, kReportedId, Traffic(), expected.size(), &error, 320,
            [](PASubWindow *p) {
                auto *param = static_cast<cEMMCParam *>(p->ProtocolModule()->Param());
                param->SetSampleRate(2000000000ull);
                param->SetByte(kVccDetectOnOffset, 1);
                param->SetVccChannel(1);
            },
            // The eMMC probe in slot B, as the protocol expects.
            QStringLiteral("probes = 1,5\n"));
        QVERIFY2(page, qPrintable(error));

        // The device got the 504-byte block with command 1: no trigger
        // armed, 4 bits, the default options.
        const QByteArray sent = BusCaptureEvidence::SentBlock(standIn, kConfigSize);
        QCOMPARE(sent.size(), kConfigSize);
        QCOMPARE(sent.mid(137, 1), Hex("51"));
        QCOMPARE(sent.mid(140, 8), Hex("20 4E 00 40 FF FF FF 0F"));
        QCOMPARE(sent.mid(148, 2), Hex("20 20"));
        QCOMPARE(sent.mid(150, 8), Hex("13 31 FF FF 0D 0E 08 15"));
        QCOMPARE(sent.mid(158, 4), Hex("00 00 00 40"));
        QCOMPARE(sent.mid(200, 14), Hex("00 00 FF FF 00 00 00 00 FF FF 00 00 FF 7F"));

        // Row 0 is the page's note; then the rows of the description, and
        // the stop's note.
        PADataModel *model = page->DataModel();
        QCOMPARE(model->RecordCount(), qint64(expected.size() + 2));
        QVERIFY(model->CopyRecord(expected.size() + 1).values[EventField].toString().isEmpty());
        for (int i = 0; i < expected.size(); ++i) {
            const PAReportRecord row = model->CopyRecord(i + 1);
            const Token &t = expected[i];
            const QString where = QStringLiteral("row %1 (%2)").arg(i + 1).arg(t.bus.left(16));
            QVERIFY2(row.values[EventField].toString() == t.row,
                     qPrintable(where + QStringLiteral(": ") + row.values[EventField].toString()));
            QVERIFY2(row.values[ErrorField].toString() == t.error,
                     qPrintable(where + QStringLiteral(": ") + row.values[ErrorField].toString()));
            QVERIFY2(row.values[InformationField].toString() == t.information,
                     qPrintable(where + QStringLiteral(": ") + row.values[InformationField].toString()));
            // Flags: 2 command, 3 response, 4 data, 15 summary and supply.
            const int kind = t.bus.startsWith(QLatin1Char('C'))   ? 2
                             : t.bus.startsWith(QLatin1Char('R')) ? 3
                             : t.bus.startsWith(QLatin1Char('D')) ? 4
                                                                  : 15;
            QVERIFY2((row.flags & 0x0F) == kind, qPrintable(where));
            QVERIFY2((row.flags & 0x80) == 0, qPrintable(where));
        }
        // The clock shown once, on the first command; the data blocks' bus
        // on the first block of each transfer; the card's state in R1.
        QCOMPARE(model->CopyRecord(3).values[BusField].toString(), QStringLiteral("50 MHz"));
        QCOMPARE(model->CopyRecord(7).values[BusField].toString(), QString());
        QCOMPARE(model->CopyRecord(5).values[BusField].toString(), QStringLiteral("4bit"));
        QCOMPARE(model->CopyRecord(8).values[StateField].toInt(), 4);  // Tran
        QCOMPARE(model->CopyRecord(19).values[StateField].toInt(), 5); // Data, R1b after CMD12
        // Bus timing in clocks: 2 between the frames and blocks.
        QCOMPARE(model->CopyRecord(4).values[ClockField].toString(), QStringLiteral("Ncr: 2"));
        QCOMPARE(model->CopyRecord(9).values[ClockField].toString(), QStringLiteral("Nac: 2"));
        QCOMPARE(model->CopyRecord(20).values[ClockField].toString(), QStringLiteral("Nrc: 2"));
        QCOMPARE(model->CopyRecord(22).values[ClockField].toString(), QStringLiteral("Nwr: 2"));
        // The EXT_CSD block: its 512 bytes, and its detail names its fields.
        const QByteArray ext = model->CopyRecord(5).values[DataField].toByteArray();
        QVERIFY(ext.endsWith(ExtCsd()));

        // The statistics agree with the description.
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(int(stats.size()), 7);
        QCOMPARE(StatCounts(&stats[0]), QStringLiteral("6/0"));
        for (const char *command : {"CMD08", "CMD17", "CMD18", "CMD12", "CMD24", "CMD13"})
            QCOMPARE(StatCounts(FindStatRow(stats[0].children, QLatin1String(command))),
                     QStringLiteral("1/0"));
        QCOMPARE(StatCounts(&stats[1]), QStringLiteral("7/3372"));
        QCOMPARE(StatCounts(FindStatRow(stats[1].children, QStringLiteral("Read"))),
                 QStringLiteral("6/2860"));
        QCOMPARE(StatCounts(FindStatRow(stats[1].children, QStringLiteral("Write"))),
                 QStringLiteral("1/512"));
        QCOMPARE(StatCounts(FindStatRow(stats, QStringLiteral("Write SC of CMD24"))),
                 QStringLiteral("1/512"));
        QCOMPARE(StatCounts(FindStatRow(stats, QStringLiteral("Write SC of CMD25"))), QStringLiteral("0/0"));
        QCOMPARE(StatCounts(FindStatRow(stats, QStringLiteral("Read SC of CMD17"))), QStringLiteral("1/512"));
        const PTC_STAT *multiRead = FindStatRow(stats, QStringLiteral("Read SC of CMD18"));
        QCOMPARE(StatCounts(multiRead), QStringLiteral("1/1536"));
        QCOMPARE(StatCounts(FindStatRow(multiRead->children, QStringLiteral("4 Sectors"))),
                 QStringLiteral("1/1536"));
        const PTC_STAT *errors = FindStatRow(stats, QStringLiteral("ERROR"));
        QCOMPARE(StatCounts(errors), QStringLiteral("1/0"));
        QCOMPARE(StatCounts(FindStatRow(errors->children, QStringLiteral("CRC16"))), QStringLiteral("1/0"));
        QCOMPARE(StatCounts(FindStatRow(errors->children, QStringLiteral("Write CRC16"))),
                 QStringLiteral("1/0"));
        QCOMPARE(StatCounts(FindStatRow(errors->children, QStringLiteral("CRC7"))), QStringLiteral("0/0"));

        // The screen shows the Hide Items panel beside the rows, the
        // EXT_CSD row's detail and the statistics; saved and reopened, the
        // page exports the same rows.
        page->on_ShowHiteItems(true);
        QCoreApplication::processEvents();
        cCommonFilterDlg *panel = page->FilterPanel();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->metaObject()->className(), "EMMCFilterWidget");
        // The two docks share one place as tabs: the panel over the detail
        // instead, as a user drags the Detail tab down.
        page->removeDockWidget(page->DetailDock());
        page->addDockWidget(Qt::LeftDockWidgetArea, page->DetailDock(), Qt::Vertical);
        page->DetailDock()->show();
        page->resizeDocks({page->HideItemsDock(), page->DetailDock()}, {380, 520}, Qt::Vertical);
        const QList<QByteArray> lines = BusCaptureEvidence::Keep(
            standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR), QStringLiteral("pa-emmc-packets"), Traffic(),
            &error, BusCaptureEvidence::Reopened);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        const QString detail = page->DetailEdit()->toPlainText();
        QVERIFY2(detail.contains(QLatin1String("EXT_CSD_REV")) && detail.contains(QLatin1String("SEC_COUNT")),
                 qPrintable(detail.left(400)));
    }

    // The device's trigger flag on a frame's last word tags that frame's
    // row where a trigger that takes it is armed (the CRC7 trigger: commands
    // and responses), and is no data lost.
    void deviceTriggerFlagTagsItsRow()
    {
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        const QString traffic = QStringLiteral(
            "pa-emmc E rate=50000000 frames=\"R1:00000900 C17:00000000:t R1:00000900 D512 C13:00010000:t "
            "R1:00000900:t\"\n");
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(
            standIn, &slot, kReportedId, traffic, 7, &error, 320,
            [](PASubWindow *p) {
                auto *param = static_cast<cEMMCParam *>(p->ProtocolModule()->Param());
                param->SetByte(kTriggerOnOffset, 1);
                param->SetByte(kCrc7TriggerOffset, 1);
            },
            QStringLiteral("probes = 1,5\n"));
        QVERIFY2(page, qPrintable(error));
        // The block asks the device for it: the CRC7 trigger's bit.
        QCOMPARE(int(quint8(BusCaptureEvidence::SentBlock(standIn, kConfigSize)[148])), 0x21);
        PADataModel *model = page->DataModel();
        QCOMPARE(model->RecordCount(), qint64(7 + 2));
        const QVector<QPair<QString, int>> rows = {
            {"Resp without CMD", 0x03},
            {"CMD17 READ_SINGLE_BLOCK", 0x82},
            {" RESP17 R1", 0x03},
            {"    Read,   512 bytes", 0x04},
            {"", 0x0F},
            {"CMD13 SEND_STATUS", 0x82},
            {" RESP13 R1", 0x83},
        };
        for (int i = 0; i < rows.size(); ++i) {
            const PAReportRecord row = model->CopyRecord(i + 1);
            QCOMPARE(row.values[EventField].toString(), rows[i].first);
            QVERIFY2(row.flags == rows[i].second,
                     qPrintable(QStringLiteral("row %1: flags %2").arg(i + 1).arg(row.flags)));
        }
        QCOMPARE(page->ProtocolModule()->Decoder()->LostCount(), 0);
    }
};

LUMIDEX_TEST_MAIN(TestEMMCEvidence)
#include "TestEMMCEvidence.moc"
