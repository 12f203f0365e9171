// A protocol-analyzer page set to eSPI in the main window capturing the
// stand-in's traffic: the configuration block the device gets, command and
// response rows with the status word's bit rows exactly as the description
// reads, and statistics that agree with them. The run's evidence
// (description, exports, statistics, calls, the screen) is kept in
// build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/espi/core/ESPILayout.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using namespace ESPILayout;

namespace {
using BusCaptureEvidence::Hex;

// The status bits' names as the eSPI status register names them; bits 10,
// 11, 14 and 15 have none.
const char *const kStatusBits[16] = {"PC_FREE",
                                     "NP_FREE",
                                     "VWIRE_FREE",
                                     "OOB_FREE",
                                     "PC_AVAIL",
                                     "NP_AVAIL",
                                     "VWIRE_AVAIL",
                                     "OOB_AVAIL",
                                     "FLASH_C_FREE",
                                     "FLASH_NP_FREE",
                                     "",
                                     "",
                                     "FLASH_C_AVAIL",
                                     "FLASH_NP_AVAIL",
                                     "",
                                     ""};

// Status reads, each accepted with a status word: the description's own
// example first, then words of a few bits each.
QString Frames(QVector<quint16> *statuses)
{
    QRandomGenerator random(1770);
    statuses->append(0x030F);
    for (int i = 0; i < 40; ++i) {
        quint16 status = 0;
        for (int bits = random.bounded(5); bits > 0; --bits)
            status |= quint16(1u << random.bounded(16));
        statuses->append(status);
    }
    QStringList frames;
    for (quint16 status : *statuses)
        frames
            << QStringLiteral("S 25 C FF | 08 %1 %2 C P").arg(Hex(quint8(status)), Hex(quint8(status >> 8)));
    return frames.join(QStringLiteral("; "));
}

// The rows the page shows for one status read: the command, the response
// with the word, one row per set bit from the highest down.
int RowsOf(quint16 status)
{
    return 2 + qPopulationCount(status);
}

// The page's text of row value `field`.
QString Cell(PADataModel *model, qint64 record, int field)
{
    return model->DisplayText(record, field + 1).trimmed();
}
} // namespace

class TestESPICapture : public StandInSuite
{
    Q_OBJECT

private slots:
    void pageRowsCarryTheDescribedBus()
    {
        QVector<quint16> statuses;
        const QString traffic =
            QStringLiteral("seed 770\npa-espi EC rate=33000000 frames=\"%1\" gap=20-200\n")
                .arg(Frames(&statuses));
        int rows = 0;
        for (quint16 status : statuses)
            rows += RowsOf(status);
        // As the program does at start: the trigger framework encodes the
        // block's trigger program.
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(standIn, &slot, kReportedId, traffic, rows, &error, 320, {},
                                        QStringLiteral("protocol = 1770, eSPI, 16, 584, espi\n"));
        QVERIFY2(page, qPrintable(error));

        // The default block: channel bytes SCK, CS#, I/O 0-3, Alert#, the
        // unused entry and the rest; bus 1 alone; Single I/O, Alert from
        // I/O[1]; tCLQV 25 ns at 250 MHz (6 samples and 2 eighths) and no
        // auto timing; no trigger, so no object.
        const QByteArray sent = BusCaptureEvidence::SentBlock(standIn, kConfigSize);
        QCOMPARE(sent.size(), kConfigSize);
        QByteArray expected = BusCaptureEvidence::BlockWith(kConfigSize, {{8, 1},
                                                                          {9, 0},
                                                                          {10, 2},
                                                                          {11, 3},
                                                                          {12, 4},
                                                                          {13, 5},
                                                                          {14, 6},
                                                                          {15, 0},
                                                                          {137, 0x26},
                                                                          {138, 0x10},
                                                                          {140, 0x10},
                                                                          {141, 255},
                                                                          {142, 0x26}});
        for (int entry = 8; entry < 18; ++entry)
            expected[kConfigChannelOffset + entry] = char(entry - 1);
        // The clause program is the trigger framework's.
        expected.replace(kConfigClauseOffset, kConfigTimingAOffset - kConfigClauseOffset,
                         sent.mid(kConfigClauseOffset, kConfigTimingAOffset - kConfigClauseOffset));
        QCOMPARE(sent.toHex(' '), expected.toHex(' '));

        // Row 0 is the page's note; then the rows of each status read.
        PADataModel *model = page->DataModel();
        QCOMPARE(model->RecordCount(), qint64(rows + 2));
        qint64 record = 1;
        for (quint16 status : statuses) {
            const QString where = QStringLiteral("status %1 at row %2").arg(status, 4, 16).arg(record);
            QVERIFY2(Cell(model, record, OpcodeField) == QLatin1String("GET_STATUS(25)"), qPrintable(where));
            QVERIFY2(!(model->CopyRecord(record).flags & kRowDetail), qPrintable(where));
            ++record;
            QVERIFY2(Cell(model, record, OpcodeField) == QLatin1String("ACCEPT(08)"), qPrintable(where));
            QCOMPARE(Cell(model, record, StatusField),
                     QStringLiteral("%1").arg(status, 4, 16, QLatin1Char('0')).toUpper());
            ++record;
            for (int bit = 15; bit >= 0; --bit) {
                if (!(status & (1u << bit)))
                    continue;
                QCOMPARE(
                    Cell(model, record, InformationField),
                    QStringLiteral("(Bit %1) %2").arg(bit).arg(QLatin1String(kStatusBits[bit])).trimmed());
                QVERIFY2(model->CopyRecord(record).flags & kRowDetail, qPrintable(where));
                ++record;
            }
        }

        // Every read a GET_STATUS of the independent channel, every answer
        // an ACCEPT; no error.
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(stats[0].Name(), QStringLiteral("eSPI Bus"));
        const StatRowList &tree = stats[0].children;
        const auto countOf = [&](const char *parent, const char *name) {
            const PTC_STAT *row = BusCaptureEvidence::FindStatRow(tree, QLatin1String(parent));
            row = row ? BusCaptureEvidence::FindStatRow(row->children, QLatin1String(name)) : nullptr;
            return row ? row->transactions : -1;
        };
        QCOMPARE(countOf("Channel Independent", "GET_STATUS"), statuses.size());
        QCOMPARE(countOf("Response", "ACCEPT"), statuses.size());
        const PTC_STAT *errors = BusCaptureEvidence::FindStatRow(tree, QStringLiteral("Error Count"));
        QVERIFY(errors);
        QCOMPARE(errors->transactions, 0);

        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-espi-packets"), traffic, &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        // The export of the description's example, as the page writes it.
        QVERIFY2(lines.value(2).contains("GET_STATUS(25)"), lines.value(2).constData());
        QVERIFY2(lines.value(3).contains("ACCEPT(08)") && lines.value(3).contains("030F"),
                 lines.value(3).constData());
        QVERIFY2(lines.value(4).contains("(Bit 9) FLASH_NP_FREE"), lines.value(4).constData());
        QVERIFY2(lines.value(9).contains("(Bit 0) PC_FREE"), lines.value(9).constData());

        // The screen again as a user turns to the rest: the filter panel
        // in front, the table scrolled to the status words and the detail
        // rows' texts.
        page->on_ShowHiteItems(true);
        QCoreApplication::processEvents();
        QVERIFY(page->FilterPanel() && page->FilterPanel()->isVisible());
        QCOMPARE(page->FilterPanel()->metaObject()->className(), "ESPIFilterWidget");
        QScrollBar *across = page->Table()->InnerView()->horizontalScrollBar();
        across->setValue(across->maximum());
        QTest::qWait(300);
        QVERIFY(!ShootScreen(QStringLiteral(LUMIDEX_SCREENS_DIR "/pa-espi-packets.png")).isNull());
    }
};

LUMIDEX_TEST_MAIN(TestESPICapture)
#include "TestESPICapture.moc"
