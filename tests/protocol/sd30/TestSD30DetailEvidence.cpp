// The detail pane of an SD 3.0 / SDIO page in the main window after a run
// on the stand-in's card: the R2 row that answers CMD9 selected, its CSD
// lines and dump beside the table; and the detail texts of a command, a
// card status, both R2 registers, an OCR, a switch status and an SCR block
// of the run, kept beside the screen in pa-sd-detail.html.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/core/PacketDetailText.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/sd30/core/SD30Layout.h"
#include "protocol/sd30/core/SDRegisterTexts.h"
#include "protocol/sd30/core/cSD30Param.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QDockWidget>
#include <QTextEdit>
#include <QtTest>

using namespace SD30Layout;

namespace {
const char kTraffic[] =
    "seed 42\npa-blocks 4-4096\n"
    "pa-sd CARD rate=50000000 frames=\"C0:00000000 C8:000001AA R7:000001AA C55:00000000 R1:00000120 "
    "C41:40FF8000 R3:C0FF8000 C2:00000000 R2:035344534433324780123456780142 C3:00000000 R6:AAAA0500 "
    "C9:AAAA0000 R2:005E00325B5A83AEFEFBCFFF928040 C7:AAAA0000 R1b:00000700 C6:80FFFFF1 R1:00000900 "
    "D:0064800180018001800180018001000F00000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000 C55:AAAA0000 R1:00000920 C51:00000000 R1:00000920 D:0235800300000000 "
    "C17:00000000 R1:00000900 D512\"\n";

// The rows kept in the html file, by name and the one before.
struct Kept
{
    const char *name;
    const char *after;
};
const Kept kKept[] = {
    {"CMD17 READ_SINGLE_BLOCK", nullptr}, {"  R1", "CMD17 READ_SINGLE_BLOCK"}, {"  R2", "CMD09 SEND_CSD"},
    {"  R2", "CMD02 ALL_SEND_CID"},       {"  R3", nullptr},                   {"    Read, 72 bytes", "  R1"},
    {"    Read, 16 bytes", "  R1"},
};
} // namespace

class TestSD30DetailEvidence : public StandInSuite
{
    Q_OBJECT

private slots:
    void detailOfTheCsdRow()
    {
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(
            standIn, &slot, kReportedId, QString::fromLatin1(kTraffic), 26, &error, 320,
            [](PASubWindow *p) {
                static_cast<cSD30Param *>(p->ProtocolModule()->Param())->SetSampleRate(1000000000ull);
            },
            QStringLiteral("probes = 1,3\n"));
        QVERIFY2(page, qPrintable(error));
        PADataModel *model = page->DataModel();
        const int detailColumn = model->DetailColumn();
        // The records by name and the name before.
        auto find = [&](const QString &name, const QString &after) -> qint64 {
            for (qint64 i = 1; i < model->RecordCount(); ++i) {
                if (model->CopyRecord(i).values[EventField].toString() == name &&
                    (after.isEmpty() || model->CopyRecord(i - 1).values[EventField].toString() == after))
                    return i;
            }
            return -1;
        };
        QString html = QStringLiteral("<html><body>\n");
        for (const Kept &k : kKept) {
            const qint64 record = find(QLatin1String(k.name), k.after ? QLatin1String(k.after) : QString());
            QVERIFY2(record > 0, k.name);
            const QString detail = model->Cell(record, detailColumn, PADataModel::DetailRole, -1, false).toString();
            QVERIFY2(detail.startsWith(QLatin1String("<pre>")), k.name);
            html += QStringLiteral("<h3>%1</h3>\n%2\n").arg(QString::fromLatin1(k.name).toHtmlEscaped(), detail);
        }
        html += QStringLiteral("</body></html>\n");
        const QString dir = QStringLiteral(LUMIDEX_SCREENS_DIR);
        QDir().mkpath(dir);
        BusCaptureEvidence::Write(dir + QStringLiteral("/pa-sd-detail.html"), html.toUtf8());

        // The R2 after CMD9 selected: its CSD lines in the detail pane.
        const qint64 csd = find(QStringLiteral("  R2"), QStringLiteral("CMD09 SEND_CSD"));
        const QByteArray bytes = model->CopyRecord(csd).values[DataField].toByteArray().mid(6);
        page->on_ShowDetail(true);
        // Wide enough for the register's lines.
        page->resizeDocks({page->DetailDock()}, {560}, Qt::Horizontal);
        page->onGotoRec(int(csd));
        QTRY_VERIFY(!page->DetailEdit()->toPlainText().isEmpty());
        const QString shown = page->DetailEdit()->toPlainText();
        const QString csdLines = SD30CsdText(bytes);
        QVERIFY(!csdLines.isEmpty());
        QVERIFY2(shown.contains(csdLines.section(QLatin1Char('\n'), 1, 1)), qPrintable(shown));
        QVERIFY(shown.contains(QLatin1String("[Raw Data]")));
        QTest::qWait(300);
        QVERIFY(!ShootScreen(dir + QStringLiteral("/pa-sd-detail.png")).isNull());
    }
};

LUMIDEX_TEST_MAIN(TestSD30DetailEvidence)
#include "TestSD30DetailEvidence.moc"
