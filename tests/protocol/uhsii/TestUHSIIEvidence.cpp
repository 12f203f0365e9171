// A protocol-analyzer page set to UHS-II in the main window capturing a
// simulated card on its SD 4.0 probe at 2 GHz: the configuration block the
// device gets, the rows of both lanes that carry what the description
// says (line states and idle symbols, native and SD-TRAN packets with their
// CRC checks, a read with its data (short blocks, so that the CMD9
// response's detail is the longest in view), a merged 2L-HD pair, supply and
// frequency readings), statistics that agree, the page saved and
// reopened; and with LA probes alone the start's probe question. The run's
// evidence is kept in build/<flavour>/screens, with the filter panel open
// and the detail of the CMD9 response.

#include "ModalDriver.h"
#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "device/pa/PACapture.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/ui/cCommonFilterDlg.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QTextEdit>
#include <QtTest>

using namespace UHSIILayout;

namespace {

// The exchange, frame by frame: each packet with the lane that sends it,
// the kind its row shows there and, where the description alone says it,
// the row's Event and Information. While one lane sends, the other repeats
// its idle symbol, which adds no row.
struct Packet
{
    QString frame;
    int lane; // 0 D0, 1 D1
    int kind;
    QString event;
    QString information;
};

QString CidOrCsd()
{
    return QStringLiteral("40 0E 00 32 5B 59 00 00 ED C8 7F 80 0A 40 40 01");
}

QVector<Packet> Exchange()
{
    return {
        {"h:01 00 00 08 00 00 01 AA crc c:LIDLx12", 0, CcmdS, "CMD08 (SEND_IF_COND)", "ARG=000001AA"},
        {"c:20 10 00 08 00 00 01 AA crc h:LIDLx12", 1, ResS, "R7", "RES=000001AA"},
        {"h:01 00 00 09 00 01 00 00 crc c:LIDLx12", 0, CcmdS, "", ""},
        {"c:20 10 00 09 " + CidOrCsd() + " crc h:LIDLx24", 1, ResS, "", ""},
        {"h:81 00 00 00 crc c:LIDLx8", 0, CcmdN, "", ""},
        {"c:A0 10 00 00 00 00 00 01 crc h:LIDLx14", 1, ResN, "", ""},
        {"h:91 00 20 00 00 00 10 00 00 00 02 00 crc c:LIDLx16", 0, DcmdN, "FD, 512, Block mode, Memory=1000",
         ""},
        {"c:F0 10 00 80 crc h:LIDLx8", 1, MsgN, "", ""},
        {"h:11 00 20 12 00 00 00 00 00 00 00 02 crc c:LIDLx16", 0, DcmdS, "", ""},
        {"c:20 10 00 12 00 00 09 00 crc h:LIDLx12", 1, ResS, "", ""},
        {"c:30 10 rnd8 crc h:LIDLx16", 1, DataS, " (FD) Read Data", ""},
        {"c:30 10 rnd8 crc h:LIDLx16", 1, DataS, " (FD) Read Data", ""},
        {"h:11 00 60 12 00 00 00 00 00 00 00 01 crc c:LIDLx16", 0, DcmdS, "", ""},
        {"c:20 10 00 12 00 00 09 00 crc h:LIDLx12", 1, ResS, "", ""},
        // Both lanes carry the halves: one merged row, DATA(S) on both.
        {"hd:30 10 rnd8", 1, DataS, " (2L-HD) Read Data", ""},
        {"analog2=3277 h:01 00 00 0D 00 01 00 00 crc c:LIDLx12", 0, CcmdS, "", ""},
        {"c:20 10 00 0D 00 00 09 00 crc! h:LIDLx12", 1, ResS, "", "CRC Error"},
    };
}

QString Traffic()
{
    QStringList frames{QStringLiteral("analog2=3380 analog1=1844 status=410 h:STBLx4 c:STBLx4"),
                       QStringLiteral("h:SYNx8 c:SYNx8"), QStringLiteral("h:LIDLx8 c:LIDLx8")};
    for (const Packet &p : Exchange())
        frames << p.frame;
    frames << QStringLiteral("h:LIDLx8 c:LIDLx8");
    return QStringLiteral("seed 45\npa-uhs2 CARD rate=156000000 frames=\"%1\"\n")
        .arg(frames.join(QStringLiteral("; ")));
}

int KindOf(const QVariant &value)
{
    return value.toInt() & ~kKindErrorMark;
}

bool IsPacketKind(int kind)
{
    return kind >= CcmdN && kind <= MsgS;
}

using BusCaptureEvidence::FindStatRow;
using BusCaptureEvidence::StatCounts;

QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

class TestUHSIIEvidence : public StandInSuite
{
    Q_OBJECT

private slots:
    void packetsOfBothLanes()
    {
        const QVector<Packet> exchange = Exchange();
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(standIn, &slot, kReportedId, Traffic(), exchange.size(), &error, 320,
                                        {}, QStringLiteral("probes = 1,4\n"));
        QVERIFY2(page, qPrintable(error));

        // The device got the page's 679-byte block with command 1: the
        // default block, nothing to trigger on; at 2 GHz with the high-rate
        // option the run lowers its channel bytes by 32, as for every bus.
        const QByteArray sent = BusCaptureEvidence::SentBlock(standIn, kConfigSize);
        QCOMPARE(sent.size(), kConfigSize);
        QByteArray built;
        QCOMPARE(ProtocolModule_BuildConfigBlock(page->ProtocolModule(), PACapture::kAnalyzerTag, &built),
                 -kConfigSize);
        QCOMPARE(built.mid(8, 10), Hex("10 11 12 13 14 15 16 17 18 19"));
        QCOMPARE(built.mid(18, 30), QByteArray(30, char(0xFF)));
        for (int i = 8; i < 48; ++i)
            QCOMPARE(quint8(sent[i]), quint8(quint8(built[i]) - 32));
        QCOMPARE(sent.mid(48), built.mid(48, kConfigSize - 48));
        // The run's tag 0x12349878 keeps the conditions and sets mode bit 4.
        QCOMPARE(sent.mid(137, 1), Hex("17"));
        QCOMPARE(sent.mid(150, 18), Hex("00 00 FF FF 00 00 00 00 FF FF 00 00 FF 7F 00 00 80 0A"));

        // The packet rows in the order of the description, on the lane
        // that sent them, the other lane idle (the merged pair: both).
        PADataModel *model = page->DataModel();
        QVector<PAReportRecord> packets;
        QStringList events;
        QStringList frequencies;
        for (qint64 i = 0; i < model->RecordCount(); ++i) {
            const PAReportRecord row = model->CopyRecord(i);
            events << row.values[EventField].toString();
            frequencies << row.values[FrequencyField].toString();
            if (IsPacketKind(KindOf(row.values[HostField])) || IsPacketKind(KindOf(row.values[CardField])))
                packets << row;
        }
        QCOMPARE(packets.size(), exchange.size());
        for (int i = 0; i < exchange.size(); ++i) {
            const Packet &p = exchange[i];
            const PAReportRecord &row = packets[i];
            const QString where = QStringLiteral("packet %1 (%2)").arg(i).arg(p.frame.left(24));
            const int sender = KindOf(row.values[p.lane == 0 ? HostField : CardField]);
            const int other = KindOf(row.values[p.lane == 0 ? CardField : HostField]);
            QVERIFY2(sender == p.kind, qPrintable(where + QStringLiteral(": kind %1").arg(sender)));
            QVERIFY2(other == (p.frame.startsWith(QLatin1String("hd:")) ? DataS : Lidl),
                     qPrintable(where + QStringLiteral(": other lane %1").arg(other)));
            if (!p.event.isEmpty())
                QVERIFY2(row.values[EventField].toString() == p.event,
                         qPrintable(where + QStringLiteral(": ") + row.values[EventField].toString()));
            const QString information = row.values[InformationField].toString();
            if (!p.information.isEmpty())
                QVERIFY2(information.contains(p.information),
                         qPrintable(where + QStringLiteral(": ") + information));
            // Only the response whose CRC the description spoils says so.
            QVERIFY2(information.contains(QLatin1String("CRC Error")) ==
                         (p.information == QLatin1String("CRC Error")),
                     qPrintable(where + QStringLiteral(": ") + information));
        }
        // The merged 2L-HD row holds both halves (their headers, the 8
        // bytes, two CRCs).
        QVERIFY(packets[14].values[DataField].toByteArray().size() >= 2 * (2 + 4 + 2));
        // The supply readings and the frequency word (410 at 250 MHz).
        QVERIFY2(events.contains(QStringLiteral("VDD1=3.30 V")), qPrintable(events.join('|').left(300)));
        QVERIFY(events.contains(QStringLiteral("VDD2=1.80 V")));
        QVERIFY(events.contains(QStringLiteral("VDD1=3.20 V")));
        QVERIFY2(frequencies.contains(QStringLiteral("25.02MHz")),
                 qPrintable(frequencies.join('|').left(300)));
        QCOMPARE(page->ProtocolModule()->Decoder()->LostCount(), 0);

        // The statistics count the SD commands of the description.
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        const PTC_STAT *commands = FindStatRow(stats, QStringLiteral(" Command Count"));
        QVERIFY(commands);
        for (const char *command : {"CMD08", "CMD09", "CMD13"})
            QVERIFY2(StatCounts(FindStatRow(commands->children, QLatin1String(command))).startsWith("1/"),
                     command);
        QVERIFY(StatCounts(FindStatRow(commands->children, QStringLiteral("CMD18"))).startsWith("2/"));

        // The screen: the filter panel beside the rows over the detail
        // dock, the statistics; saved and reopened, the page exports the
        // same rows.
        page->on_ShowHiteItems(true);
        QCoreApplication::processEvents();
        cCommonFilterDlg *panel = page->FilterPanel();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->metaObject()->className(), "UHSIIFilterWidget");
        page->removeDockWidget(page->DetailDock());
        page->addDockWidget(Qt::LeftDockWidgetArea, page->DetailDock(), Qt::Vertical);
        page->DetailDock()->show();
        page->resizeDocks({page->HideItemsDock(), page->DetailDock()}, {380, 520}, Qt::Vertical);
        const QList<QByteArray> lines = BusCaptureEvidence::Keep(
            standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR), QStringLiteral("pa-uhs2-packets"), Traffic(),
            &error, BusCaptureEvidence::Reopened);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        // The row in view with the longest detail: the CMD9 response's.
        const QString detail = page->DetailEdit()->toPlainText();
        QVERIFY2(detail.contains(QLatin1String("R2 (CSD)")) &&
                     detail.contains(QLatin1String("CMD_ECHO_BACK=0009")),
                 qPrintable(detail.left(400)));

        // The export's rows of the CMD8 pair read as the description.
        int ccmd = -1;
        for (int i = 0; i < lines.size() && ccmd < 0; ++i) {
            if (lines[i].contains("CMD08 (SEND_IF_COND)"))
                ccmd = i;
        }
        QVERIFY(ccmd > 0);
        for (const char *text : {"CCMD(S)", "CMD08 (SEND_IF_COND)", "ARG=000001AA"})
            QVERIFY2(lines[ccmd].contains(text), lines[ccmd].constData());
        int res = ccmd + 1;
        while (res < lines.size() && !lines[res].contains("RES(S)"))
            ++res;
        QVERIFY(res < lines.size());
        for (const char *text : {"RES(S)", "R7", "RES=000001AA"})
            QVERIFY2(lines[res].contains(text), lines[res].constData());
    }

    // With LA probes alone the start asks first: the UHS-II page wants the
    // SD 4.0 probe on slot B. Refused, nothing runs.
    void laProbesAloneAreQuestioned()
    {
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Open(standIn, kReportedId,
                                     QStringLiteral("pa-uhs2 CARD rate=156000000 frames=\"h:LIDL c:LIDL\"\n"),
                                     &error, 320, {}, QStringLiteral("probes = 1,1\n"));
        QVERIFY2(page, qPrintable(error));
        QString asked;
        answerNextBox(QStringLiteral("No"), &asked);
        page->onCaptureStart();
        QCOMPARE(asked, QStringLiteral("Selected Probe type not detected.\n\n    Select: SD4.0 Probe\n"
                                       "    Detect: LA Probe\n\nDo you wish to continue?"));
        QVERIFY(!page->IsBusy());
        QCOMPARE(page->DataModel()->RecordCount(), qint64(0));
    }
};

LUMIDEX_TEST_MAIN(TestUHSIIEvidence)
#include "TestUHSIIEvidence.moc"
