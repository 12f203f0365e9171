// A protocol-analyzer page set to SD 3.0 / SDIO in the main window
// capturing a simulated card: the configuration block the device gets,
// command, response, data-block and supply rows that carry exactly what the
// description says (a CRC16 error among them), statistics that agree, the
// page saved and reopened; and at 2 GHz, where the instrument records no
// data blocks, the same exchange without them. The runs' evidence is kept
// in build/<flavour>/screens, with the page's filter panel hiding rows.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/sd30/core/SD30Layout.h"
#include "protocol/sd30/core/cSD30Param.h"
#include "protocol/ui/cCommonFilterDlg.h"
#include "protocol/ui/cCommonSetDlg.h"
#include "storage/ui/KDN_PAProtocolDlg.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QListWidget>
#include <QtTest>

using namespace SD30Layout;

namespace {
// The exchange: each bus token with the row it shows (its name, its error
// text), data blocks as their direction; supply readings as their rows.
struct Token
{
    const char *bus;
    const char *row;
    const char *error;
};

const Token kExchange[] = {
    {"analog2=3379", "VCC(A0)=3.29 V", ""},
    {"C0:00000000", "CMD00 GO_IDLE_STATE", ""},
    {"C8:000001AA", "CMD08 SEND_IF_COND", ""},
    {"R7:000001AA", "  R7", ""},
    {"C55:00000000", "CMD55 APP_CMD", ""},
    {"R1:00000120", "  R1", ""},
    {"C41:40FF8000", "ACMD41 SD_SEND_OP_COND", ""},
    {"R3:C0FF8000", "  R3", ""},
    {"C2:00000000", "CMD02 ALL_SEND_CID", ""},
    {"R2:035344534433324780123456780142", "  R2", ""},
    {"C3:00000000", "CMD03 SEND_RELATIVE_ADDR", ""},
    {"R6:AAAA0500", "  R6", ""},
    {"C7:AAAA0000", "CMD07 SELECT/DESELECT_CARD", ""},
    {"R1b:00000700", "  R1b", ""},
    {"C55:AAAA0000", "CMD55 APP_CMD", ""},
    {"R1:00000920", "  R1", ""},
    {"C6:00000002", "ACMD06 SET_BUS_WIDTH", ""},
    {"R1:00000920", "  R1", ""},
    {"C17:00000000", "CMD17 READ_SINGLE_BLOCK", ""},
    {"R1:00000900", "  R1", ""},
    {"D512", "    Read, 520 bytes", ""},
    {"C18:00000008", "CMD18 READ_MULTIPLE_BLOCK", ""},
    {"R1:00000900", "  R1", ""},
    {"D512", "    Read, 520 bytes", ""},
    {"D512", "    Read, 520 bytes", ""},
    {"D512", "    Read, 520 bytes", ""},
    {"C12:00000000", "CMD12 STOP_TRANSMISSION", ""},
    {"R1b:00000B00", "  R1b", ""},
    {"C24:00000010", "CMD24 WRITE_BLOCK", ""},
    {"R1:00000900", "  R1", ""},
    {"D512:e3", "    Write, 520 bytes", "CRC16 error"},
    {"C13:AAAA0000:e2", "CMD13 SEND_STATUS", "CRC7 error"},
    {"R1:00000900", "  R1", ""},
    {"idle=5000000", nullptr, nullptr},
    {"analog2=1024", "VCC(A0)=1 V", ""},
};

QString Traffic()
{
    QStringList frames;
    for (const Token &t : kExchange)
        frames << QString::fromLatin1(t.bus);
    return QStringLiteral("seed 41\npa-blocks 4-4096\npa-sd CARD rate=50000000 frames=\"%1\"\n")
        .arg(frames.join(QLatin1Char(' ')));
}

// The rows the description gives at a sample rate; at 2 GHz no data rows.
QVector<const Token *> Expected(bool dataRows)
{
    QVector<const Token *> rows;
    for (const Token &t : kExchange) {
        if (t.row && (dataRows || t.bus[0] != 'D'))
            rows << &t;
    }
    return rows;
}

using BusCaptureEvidence::FindStatRow;
using BusCaptureEvidence::StatCounts;
} // namespace

class TestSD30Evidence : public StandInSuite
{
    Q_OBJECT

private:
    void Capture(quint64 rate, const QString &shot, bool dataRows)
    {
        const QVector<const Token *> expected = Expected(dataRows);
        // As the program does at start: the trigger framework encodes the
        // block's embedded trigger.
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(
            standIn, &slot, kReportedId, Traffic(), expected.size(), &error, 320,
            [rate](PASubWindow *p) {
                auto *param = static_cast<cSD30Param *>(p->ProtocolModule()->Param());
                param->SetSampleRate(rate);
                param->SetVccIndex(1);
                param->SetByte(kTriggerOnOffset, 1);
                param->SetByte(kCrc16TriggerOffset, 1);
            },
            // The SD probe in slot B, as the protocol expects.
            QStringLiteral("probes = 1,3\n"));
        QVERIFY2(page, qPrintable(error));

        // The device got the plain SD block, 494 bytes, with command 1.
        const QByteArray sent = BusCaptureEvidence::SentBlock(standIn, kPlainConfigSize);
        QCOMPARE(sent.size(), kPlainConfigSize);
        QCOMPARE(quint8(sent[kConfigPartOffset]) & 3, 1);          // 4 bits
        QCOMPARE(quint8(sent[kConfigPartOffset + 11]), quint8(2)); // the CRC16 trigger

        // Row 0 is the page's note; then one row per token, block and
        // supply report of the description, and the stop's note.
        PADataModel *model = page->DataModel();
        QCOMPARE(model->RecordCount(), qint64(expected.size() + 2));
        QVERIFY(model->CopyRecord(expected.size() + 1).values[EventField].toString().isEmpty());
        for (int i = 0; i < expected.size(); ++i) {
            const PAReportRecord row = model->CopyRecord(i + 1);
            const QString where =
                QStringLiteral("row %1 (%2)").arg(i + 1).arg(QLatin1String(expected[i]->bus));
            QVERIFY2(row.values[EventField].toString() == QLatin1String(expected[i]->row),
                     qPrintable(where + QStringLiteral(": ") + row.values[EventField].toString()));
            QVERIFY2(row.values[ErrorField].toString() == QLatin1String(expected[i]->error),
                     qPrintable(where));
            if (expected[i]->bus[0] == 'D') {
                // 512 bytes and the four lines' CRC16s.
                QCOMPARE(row.values[DataField].toByteArray().size(), 6 + 520);
                QVERIFY2((row.flags & 0x80) == (expected[i]->error[0] ? 0x80 : 0), qPrintable(where));
            }
        }
        QCOMPARE(model->CopyRecord(1).values[EventField].toString(), QStringLiteral("VCC(A0)=3.29 V"));
        QCOMPARE(model->CopyRecord(2).values[BusField].toString(), QStringLiteral("50 MHz"));

        // The statistics agree with the description.
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(int(stats.size()), 5);
        QCOMPARE(StatCounts(&stats[0]), QStringLiteral("14/0"));
        QCOMPARE(StatCounts(FindStatRow(stats[0].children, QStringLiteral("CMD55"))), QStringLiteral("2/0"));
        QCOMPARE(StatCounts(FindStatRow(stats[0].children, QStringLiteral("ACMD06"))), QStringLiteral("1/0"));
        const QString reads = dataRows ? QStringLiteral("4/2048") : QStringLiteral("0/0");
        QCOMPARE(StatCounts(FindStatRow(stats[1].children, QStringLiteral("Read"))), reads);
        QCOMPARE(StatCounts(FindStatRow(stats[1].children, QStringLiteral("Write"))),
                 dataRows ? QStringLiteral("1/512") : QStringLiteral("0/0"));
        QCOMPARE(StatCounts(FindStatRow(stats[3].children, QStringLiteral("3 Sectors"))),
                 dataRows ? QStringLiteral("1/1536") : QStringLiteral("missing"));
        QCOMPARE(StatCounts(&stats[4]), dataRows ? QStringLiteral("2/0") : QStringLiteral("1/0"));
        QCOMPARE(StatCounts(FindStatRow(stats[4].children, QStringLiteral("Write CRC16"))),
                 dataRows ? QStringLiteral("1/0") : QStringLiteral("0/0"));

        // Saved and reopened, the page exports the same rows.
        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR), shot, Traffic(),
                                     &error, BusCaptureEvidence::Reopened);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
    }

    // The traffic's rows the filter panel's choice below leaves: CMD55,
    // every whole "R1" and the read blocks go.
    static QVector<const Token *> LeftByTheFilter()
    {
        QVector<const Token *> rows;
        for (const Token *t : Expected(true)) {
            const QString row = QString::fromLatin1(t->row);
            if (row != QLatin1String("CMD55 APP_CMD") && row.trimmed() != QLatin1String("R1") &&
                !row.contains(QLatin1String("Read")))
                rows << t;
        }
        return rows;
    }

    // The Events of the rows a page's table shows, note rows left out.
    static QStringList ShownEvents(PASubWindow *page)
    {
        PAPacketTable *table = page->PacketTable();
        QStringList events;
        for (int r = 0; r < table->RowCount(); ++r) {
            const PAReportRecord row = page->DataModel()->CopyRecord(table->RecordOfRow(r));
            const QString event = row.values[EventField].toString();
            if (!event.isEmpty())
                events << event;
        }
        return events;
    }

    static bool HidePassDone(PASubWindow *page)
    {
        PAPacketTable *table = page->PacketTable();
        return WaitFor([&] {
            return table->HidePassExamined() >= page->DataModel()->RecordCount() &&
                   table->RowCount() == table->HidePassShown();
        });
    }

private slots:
    // The Hide Items panel of an SD page in the main window: rows and boxes
    // checked and applied hide their packets; the page saved and opened
    // again shows the same choice and hides the same rows.
    void filterPanelHidesRowsAndComesBackWithThePage()
    {
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(
            standIn, &slot, kReportedId, Traffic(), Expected(true).size(), &error, 320,
            [](PASubWindow *p) {
                auto *param = static_cast<cSD30Param *>(p->ProtocolModule()->Param());
                param->SetSampleRate(1000000000ull);
                param->SetVccIndex(1);
            },
            QStringLiteral("probes = 1,3\n"));
        QVERIFY2(page, qPrintable(error));

        page->on_ShowHiteItems(true);
        QCoreApplication::processEvents();
        cCommonFilterDlg *panel = page->FilterPanel();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->metaObject()->className(), "SD30FilterWidget");
        QListWidget *list = panel->findChild<QListWidget *>(QStringLiteral("listWidget"));
        QVERIFY(list);
        const QList<QListWidgetItem *> rows = list->findItems(QStringLiteral("CMD55 APP_CMD"), Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        rows.first()->setCheckState(Qt::Checked);
        list->scrollToItem(rows.first());
        for (const char *name : {"cbResp1", "cbRd"})
            panel->findChild<QCheckBox *>(QLatin1String(name))->click();
        QVERIFY(WaitFor([&] { return page->FilterApplyButton()->isEnabled(); }));
        page->FilterApplyButton()->click();
        QVERIFY2(HidePassDone(page), "the hide pass does not end");

        QStringList left;
        for (const Token *t : LeftByTheFilter())
            left << QString::fromLatin1(t->row);
        QCOMPARE(ShownEvents(page), left);

        QDir().mkpath(QStringLiteral(LUMIDEX_SCREENS_DIR));
        page->on_ShowDetail(false);
        page->on_ShowNavigator(false);
        page->HideItemsDock()->raise();
        QCursor::setPos(run.Window()->geometry().bottomRight());
        QTest::qWait(300);
        QVERIFY(!ShootScreen(QStringLiteral(LUMIDEX_SCREENS_DIR "/pa-sd-filter.png")).isNull());

        // The page file keeps the block; a page opened on it shows it.
        PASubWindow reopened;
        QVERIFY2(BusCaptureEvidence::Reopen(page, &reopened, &error), qPrintable(error));
        QVERIFY2(HidePassDone(&reopened), "the reopened page's hide pass does not end");
        QCOMPARE(ShownEvents(&reopened), left);
        cCommonFilterDlg *shown = reopened.FilterPanel();
        QVERIFY(shown);
        QStringList checked;
        QListWidget *shownList = shown->findChild<QListWidget *>(QStringLiteral("listWidget"));
        for (int i = 0; i < shownList->count(); ++i) {
            if (shownList->item(i)->checkState() == Qt::Checked)
                checked << shownList->item(i)->text();
        }
        for (QCheckBox *box : shown->findChildren<QCheckBox *>()) {
            if (box->isChecked())
                checked << box->objectName();
        }
        QCOMPARE(checked, (QStringList{"CMD55 APP_CMD", "cbRd", "cbResp1"}));
    }

    // The protocol settings dialog of an SD page in the main window, as a
    // user fills it: 1 GHz, the trigger on a CRC16 error and a supply drop,
    // the supply read on A0. OK stores it, and the run's configuration
    // block carries it: the CRC16 trigger bit, A0's window at 0.6 V and
    // 3.5 V; the rows show data blocks (1 GHz) and the A0 readings.
    void settingsChosenInTheDialogReachTheDevice()
    {
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        QString error;
        BusWindowRun run;
        PASubWindow *page =
            run.Open(standIn, kReportedId, Traffic(), &error, 320, {}, QStringLiteral("probes = 1,3\n"));
        QVERIFY2(page, qPrintable(error));
        {
            KDN_PAProtocolDlg dialog(page, page);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            cCommonSetDlg *settings = dialog.SettingsPage();
            QVERIFY(settings);
            QCOMPARE(settings->metaObject()->className(), "cSD30SetDlg");
            auto *rate = settings->findChild<QComboBox *>(QStringLiteral("m_cbSampleRate"));
            auto *trigOn = settings->findChild<QGroupBox *>(QStringLiteral("m_TrigOn"));
            auto *crc16 = settings->findChild<QCheckBox *>(QStringLiteral("m_Trig_Err_CRC16"));
            auto *vccDrop = settings->findChild<QCheckBox *>(QStringLiteral("m_Trig_VccDrop"));
            auto *detect = settings->findChild<QGroupBox *>(QStringLiteral("m_gpV"));
            auto *a0 = settings->findChild<QRadioButton *>(QStringLiteral("m_rbV0"));
            auto *range = settings->findChild<QPushButton *>(QStringLiteral("m_btnTrig_VccDrop"));
            QVERIFY(rate && trigOn && crc16 && vccDrop && detect && a0 && range);
            rate->setCurrentIndex(0);
            trigOn->setChecked(true);
            crc16->click();
            vccDrop->click();
            detect->setChecked(true);
            a0->click();
            QCOMPARE(range->text(), QStringLiteral("0.6 V - 3.5 V"));
            QTest::qWait(100);
            QDir().mkpath(QStringLiteral(LUMIDEX_SCREENS_DIR));
            QVERIFY(settings->grab().save(QStringLiteral(LUMIDEX_SCREENS_DIR "/pa-sd-settings.png")));
            dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
            QCOMPARE(dialog.State(), int(KDN_PAProtocolDlg::Confirmed));
        }
        QVERIFY2(BusCaptureEvidence::RunRows(standIn, page, Expected(true).size(), &error), qPrintable(error));

        const QByteArray sent = BusCaptureEvidence::SentBlock(standIn, kPlainConfigSize);
        QCOMPARE(sent.size(), kPlainConfigSize);
        const auto *part = reinterpret_cast<const quint8 *>(sent.constData()) + kConfigPartOffset;
        QCOMPARE(int(part[kPartErrorTriggers]), 2);
        // Window 1 is A0's: {low, high, on}, 4.00 V full scale.
        QCOMPARE(ProtocolConfigBlock::Read<quint16>(part, kPartVccWindows + 6), quint16(9830));
        QCOMPARE(ProtocolConfigBlock::Read<quint16>(part, kPartVccWindows + 8), quint16(57343));
        QCOMPARE(ProtocolConfigBlock::Read<quint16>(part, kPartVccWindows + 10), quint16(0xFFFF));
        PADataModel *model = page->DataModel();
        QCOMPARE(model->CopyRecord(1).values[EventField].toString(), QStringLiteral("VCC(A0)=3.29 V"));
        bool dataRow = false;
        for (qint64 i = 1; i < model->RecordCount() && !dataRow; ++i)
            dataRow = model->CopyRecord(i).values[EventField].toString().contains(QLatin1String("Read, 520 bytes"));
        QVERIFY(dataRow);
    }

    void packetsAtOneGigahertz() { Capture(1000000000ull, QStringLiteral("pa-sd-packets"), true); }
    void noDataRowsAtTwoGigahertz() { Capture(2000000000ull, QStringLiteral("pa-sd-2ghz"), false); }
};

LUMIDEX_TEST_MAIN(TestSD30Evidence)
#include "TestSD30Evidence.moc"
