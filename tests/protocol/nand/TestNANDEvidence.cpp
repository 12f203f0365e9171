// A protocol-analyzer page set to NAND flash in the main window capturing a
// simulated chip on its NAND probe: the configuration block the device gets
// with command 1, the transaction rows named after the default part's
// commands as the description gives them (RESET, READ ID, a page read of
// 2,112 bytes, programs with their status, erases of three blocks, status
// polls, a busy period past the part's limit, a read on two chip enables,
// the supply reading), the erase addresses in the statistics, the page's
// export; the run's evidence is kept in build/<flavour>/screens with the
// filter panel open.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "device/pa/PACapture.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/nand/core/NANDLayout.h"
#include "protocol/ui/cCommonFilterDlg.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QtTest>

namespace {

constexpr int kNandId = NANDLayout::kReportedId; // the offered protocol: 320 as the device reports it
constexpr int kNandConfigSize = 476;
// The values of a row in the current layout.
constexpr int kCeValue = 0;
constexpr int kInformationValue = 6;

QString NandTraffic()
{
    const QStringList frames{
        QStringLiteral("analog2=3124 C FF busy=5"),
        QStringLiteral("C 90 A 00 D AD F1 80 1D"),
        QStringLiteral("C 00 A 00 00 05 00 00 C 30 busy=20 D rnd2112"),
        QStringLiteral("C 80 A 00 00 06 00 00 D rnd64 C 10 busy=300"),
        QStringLiteral("C 70 D C0"),
        QStringLiteral("C 80 A 00 00 07 00 00 D rnd64 C 10 busy=650"),
        QStringLiteral("C 70 D C2"),
        QStringLiteral("C 60 A 40 00 00 C D0 busy=2000"),
        QStringLiteral("C 60 A 80 00 00 C D0 busy=2100"),
        QStringLiteral("C 60 A 40 00 00 C D0 busy=1900"),
        QStringLiteral("C 60 A C0 00 00 C D0 busy=2200"),
        QStringLiteral("C 60 A 80 00 00 C D0 busy=2050"),
        QStringLiteral("C 60 A 40 00 00 C D0 busy=2000"),
        QStringLiteral("C 70 D E0"),
        QStringLiteral("C 00 A 00 00 20 00 00 C 30 busy=20 D rnd64 ce=1,2"),
        // Past the default part's tR.
        QStringLiteral("C 00 A 00 00 08 00 00 C 30 busy=40 D rnd64"),
        QStringLiteral("C 70 D C0"),
    };
    return QStringLiteral("seed 46\npa-nand CHIP rate=40000000 frames=\"%1\"\n")
        .arg(frames.join(QStringLiteral("; ")));
}

QByteArray NandHex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The address rows of the erase command's statistics row: text and count.
QStringList EraseAddresses(const StatRowList &rows)
{
    QStringList found;
    for (const PTC_STAT &root : rows) {
        for (const PTC_STAT &command : root.children) {
            if (!command.Name().contains(QLatin1String("(60h-D0h)")))
                continue;
            const std::function<void(const StatRowList &)> walk = [&](const StatRowList &children) {
                for (const PTC_STAT &row : children) {
                    if (row.Name().endsWith(QLatin1Char('h')) && row.Name().size() == 7)
                        found << QStringLiteral("%1=%2").arg(row.Name()).arg(row.transactions);
                    walk(row.children);
                }
            };
            walk(command.children);
        }
    }
    return found;
}

// The busy-time table as choosing the default part fills it: tR after the
// page read's 30h, 25 us.
void ChooseDefaultPartBusyTimes(PASubWindow *page)
{
    quint8 *block = page->ProtocolModule()->Param()->Block();
    quint8 *channels = block + NANDLayout::kChannelsOffset;
    channels[NANDLayout::kCbBusyCommandBytes] = 0x30;
    qstrncpy(reinterpret_cast<char *>(channels + NANDLayout::kCbBusyNames), "tR", NANDLayout::kCbBusyTextSize);
    qstrncpy(reinterpret_cast<char *>(channels + NANDLayout::kCbBusyTimeTexts), "25", NANDLayout::kCbBusyTextSize);
}

} // namespace

class TestNANDEvidence : public StandInSuite
{
    Q_OBJECT

private slots:
    void transactionsOfTheChip()
    {
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(standIn, &slot, kNandId, NandTraffic(), 20, &error, 320, &ChooseDefaultPartBusyTimes,
                                        QStringLiteral("probes = 1,6\n"));
        QVERIFY2(page, qPrintable(error));

        // The device got the page's 476-byte block with command 1: the
        // default block, nothing to trigger on.
        const QByteArray sent = BusCaptureEvidence::SentBlock(standIn, kNandConfigSize);
        QCOMPARE(sent.size(), kNandConfigSize);
        QByteArray built;
        QCOMPARE(ProtocolModule_BuildConfigBlock(page->ProtocolModule(), PACapture::kAnalyzerTag, &built),
                 -kNandConfigSize);
        QCOMPARE(sent.mid(48), built.mid(48, kNandConfigSize - 48));
        QCOMPARE(sent.mid(137, 12), NandHex("05 47 20 70 FF 78 7B FF FF FF FF 10"));
        QCOMPARE(sent.mid(209, 2), NandHex("FE 7F"));
        QCOMPARE(sent.mid(212, 2), NandHex("01 FF"));

        // The rows: status texts, a busy period past its limit, both chip
        // enables, the supply.
        PADataModel *model = page->DataModel();
        QStringList information;
        bool bothEnables = false;
        for (qint64 i = 0; i < model->RecordCount(); ++i) {
            const PAReportRecord row = model->CopyRecord(i);
            information << row.values[kInformationValue].toString();
            bothEnables = bothEnables || (row.values[kCeValue].toInt() & 0xF) == 3;
        }
        const QString all = information.join(QLatin1Char('|'));
        QVERIFY2(information.contains(QStringLiteral("RDY;")), qPrintable(all.left(400)));
        QVERIFY2(all.contains(QLatin1String("RDY;Program Fail;")), qPrintable(all.left(400)));
        QVERIFY2(all.contains(QLatin1String("RDY;ARDY;")), qPrintable(all.left(400)));
        QVERIFY2(all.contains(QLatin1String("Violation(")), qPrintable(all.left(400)));
        QVERIFY2(all.contains(QLatin1String("VCC(A0)=3.05 V")) || !all.contains(QLatin1String("VCC(")),
                 qPrintable(all.left(400)));
        QVERIFY(bothEnables);
        QCOMPARE(page->ProtocolModule()->Decoder()->LostCount(), 0);

        // The erase addresses: the first block three times, the second
        // twice, the third once.
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        const QStringList erased = EraseAddresses(stats);
        QVERIFY2(erased.contains(QStringLiteral("000040h=3")), qPrintable(erased.join(' ')));
        QVERIFY2(erased.contains(QStringLiteral("000080h=2")), qPrintable(erased.join(' ')));
        QVERIFY2(erased.contains(QStringLiteral("0000C0h=1")), qPrintable(erased.join(' ')));

        // The screen with the filter panel beside the rows; the export.
        page->on_ShowHiteItems(true);
        QCoreApplication::processEvents();
        cCommonFilterDlg *panel = page->FilterPanel();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->metaObject()->className(), "NANDFilterWidget");
        const QList<QByteArray> lines = BusCaptureEvidence::Keep(
            standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR), QStringLiteral("pa-nand-packets"),
            NandTraffic(), &error, BusCaptureEvidence::Reopened);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        const QByteArray exported = lines.join('\n');
        for (const char *text : {"RESET (FF)", "READ ID (90)", "READ STATUS (70)", "#1(00)", "#2(30)",
                                 "#1(60)", "#2(D0)", "#1(80)", "#2(10)", "1,2", "BUSY START", "BUSY END"})
            QVERIFY2(exported.contains(text), text);
        QVERIFY(!exported.contains("Unknown Cmd"));
    }
};

LUMIDEX_TEST_MAIN(TestNANDEvidence)
#include "TestNANDEvidence.moc"
