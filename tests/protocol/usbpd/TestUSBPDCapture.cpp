// A protocol-analyzer page set to USB PD in the main window capturing the
// stand-in's CC-line traffic: the configuration block the device gets,
// message rows (a row per data object, extended data, the instrument's CRC
// error, Hard Reset) exactly as the description reads, and statistics that
// agree with them. The run's evidence (description, exports, statistics,
// calls, the screen) is kept in build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/usbpd/core/USBPDLayout.h"

#include <QDockWidget>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using namespace USBPDLayout;

namespace {

// One negotiation of the description, with what its rows must show.
struct USBPDRound
{
    quint32 pdos[3];
    int position; // 1-3, the PDO the Request names
    QByteArray security;
    QString frames;
};

QString USBPDHex(quint32 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// A source offers 5 V and two more fixed supplies, the sink asks for one
// of them (its GoodCRC's CRC wrong), the source accepts; the sink sends a
// Security_Request of 26 seeded bytes; a Hard Reset ends the round.
QVector<USBPDRound> USBPDRounds(int count)
{
    QRandomGenerator random(1790);
    static const int kVolts[] = {9, 12, 15, 20};
    static const int kCentiAmps[] = {150, 200, 225, 300, 500};
    QVector<USBPDRound> rounds;
    for (int r = 0; r < count; ++r) {
        USBPDRound round;
        for (int p = 0; p < 3; ++p) {
            const int volts = p == 0 ? 5 : kVolts[random.bounded(4)];
            const int centiAmps = kCentiAmps[random.bounded(5)];
            round.pdos[p] = quint32(volts * 20) << 10 | quint32(centiAmps);
        }
        round.position = 1 + random.bounded(3);
        const quint32 current = round.pdos[round.position - 1] & 0x3FF;
        const quint32 request = quint32(round.position) << 28 | current << 10 | current;
        for (int i = 0; i < 26; ++i)
            round.security.append(char(random.bounded(256)));
        const int id = r % 8;
        // Source messages: DFP/SRC, revision 3.0; sink messages UFP/SNK.
        const auto source = [id](int type, int objects, int extra = 0) {
            return QStringLiteral("h") +
                   USBPDHex(quint32(0x1A0 | type | objects << 12 | (id + extra) % 8 << 9), 4);
        };
        const auto sink = [id](int type, int objects, int extra = 0) {
            return QStringLiteral("h") +
                   USBPDHex(quint32(0x080 | type | objects << 12 | (id + extra) % 8 << 9), 4);
        };
        QStringList frames;
        frames << QStringLiteral("SOP %1 d%2 d%3 d%4")
                      .arg(source(1, 3), USBPDHex(round.pdos[0], 8), USBPDHex(round.pdos[1], 8),
                           USBPDHex(round.pdos[2], 8));
        frames << QStringLiteral("SOP ") + sink(1, 0);
        frames << QStringLiteral("SOP %1 d%2").arg(sink(2, 1), USBPDHex(request, 8));
        frames << QStringLiteral("SOP %1 BADCRC").arg(source(1, 0));
        frames << QStringLiteral("SOP ") + source(3, 0, 1);
        frames << QStringLiteral("SOP ") + sink(1, 0, 1);
        QStringList bytes;
        for (char b : round.security)
            bytes << BusCaptureEvidence::Hex(quint8(b));
        frames << QStringLiteral("SOP h%1 x801A %2")
                      .arg(USBPDHex(quint32(0x8000 | 0x080 | 8 | 7 << 12 | (id + 1) % 8 << 9), 4),
                           bytes.join(QLatin1Char(' ')));
        frames << QStringLiteral("SOP ") + source(1, 0, 1);
        frames << QStringLiteral("HardReset");
        round.frames = frames.join(QStringLiteral("; "));
        rounds << round;
    }
    return rounds;
}

QString USBPDFixedText(quint32 pdo)
{
    return QString::asprintf("Fixed supply;Voltage(%.2f V);Maximum Current(%.2f A)",
                             ((pdo >> 10) & 0x3FF) * 0.05, (pdo & 0x3FF) * 0.01);
}

// The Security_Request's rows: bytes 0-20, then 21-25 (each byte followed
// by a blank, which the export's trimmed cells leave out at the end).
QStringList USBPDSecurityTexts(const QByteArray &bytes)
{
    QString first = QStringLiteral("SRQDB:");
    QString second = QStringLiteral("SRQDB:");
    for (int i = 0; i < bytes.size(); ++i)
        (i <= 20 ? first : second) += QString::asprintf("%x ", quint8(bytes[i]));
    return {first.trimmed(), second.trimmed()};
}

// The rows of a round as the page exports them, from the description
// alone: the cells from "SOP_Sequence" to "Error", one row a line joined
// by "|".
QStringList USBPDExpectedRows(const USBPDRound &round, int id)
{
    const auto message = [](const char *type, const char *role, int messageId, int objects, bool extended,
                            const QString &text, const char *error = "") {
        return QStringList{QStringLiteral("SOP"),
                           QLatin1String(type),
                           QLatin1String(role),
                           QString(),
                           QStringLiteral("3.0"),
                           QString::number(messageId % 8),
                           QString::number(objects),
                           QLatin1String(extended ? "Y" : "N"),
                           text,
                           QLatin1String(error)}
            .join(QLatin1Char('|'));
    };
    const auto more = [](const QString &text) { return QStringLiteral("||||||||%1|").arg(text); };
    const quint32 chosen = round.pdos[round.position - 1] & 0x3FF;
    const QString request =
        QString::asprintf("Fixed and Variable Request;GiveBackFlag(0);Operating Current(%.2f A);"
                          "Maximum/Minimum Operating Current(%.2f A)",
                          chosen * 0.01, chosen * 0.01);
    const QStringList security = USBPDSecurityTexts(round.security);
    return {message("Source_Capabilities", "DFP/SRC", id, 3, false, USBPDFixedText(round.pdos[0])),
            more(USBPDFixedText(round.pdos[1])),
            more(USBPDFixedText(round.pdos[2])),
            message("GoodCRC", "UFP/SNK", id, 0, false, QString()),
            message("Request", "UFP/SNK", id, 1, false, request),
            message("GoodCRC", "DFP/SRC", id, 0, false, QString(), "CRC-32"),
            message("Accept", "DFP/SRC", id + 1, 0, false, QString()),
            message("GoodCRC", "UFP/SNK", id + 1, 0, false, QString()),
            message("Security_Request", "UFP/SNK", id + 1, 7, true, security[0]),
            more(security[1]),
            message("GoodCRC", "DFP/SRC", id + 1, 0, false, QString()),
            QStringLiteral("Hard Reset|||||||||")};
}

// The statistics of the rounds, from the description alone, as the page's
// view shows them (StatsText). The extended message counts once under its
// data-message code (type 8 of the data messages is reserved) and once
// under its own, which gets its bytes.
QString USBPDExpectedStats(const QVector<USBPDRound> &rounds)
{
    const int n = rounds.size();
    int securityBytes = 0;
    for (const USBPDRound &round : rounds)
        securityBytes += round.security.size();
    const auto row = [](const char *name, int count, int objects, int bytes) {
        return QStringLiteral("%1\t%2\t\n  Data\t%3\t%4\n")
            .arg(QLatin1String(name))
            .arg(count)
            .arg(objects)
            .arg(bytes);
    };
    return QStringLiteral("USB PD\t\t\n") + row("Source_Capabilities", n, 3 * n, 12 * n) +
           row("GoodCRC", 4 * n, 0, 0) + row("Request", n, n, 4 * n) + row("Accept", n, 0, 0) +
           row("Reserved", n, 0, 0) + row("Security_Request", n, securityBytes, securityBytes);
}

// The cells of an exported line from "SOP_Sequence" to "Error", trimmed
// and joined by "|" (the timestamp and "Information" left out).
QString USBPDExportedRow(const QByteArray &line)
{
    static const QRegularExpression cell(QStringLiteral("=\"([^\"]*)\""));
    QStringList cells;
    QRegularExpressionMatchIterator it = cell.globalMatch(QString::fromUtf8(line));
    while (it.hasNext())
        cells << it.next().captured(1).trimmed();
    return cells.mid(1, 10).join(QLatin1Char('|'));
}
} // namespace

class TestUSBPDCapture : public StandInSuite
{
    Q_OBJECT

private slots:
    void pageRowsCarryTheDescribedBus();
};

void TestUSBPDCapture::pageRowsCarryTheDescribedBus()
{
    const QVector<USBPDRound> rounds = USBPDRounds(12);
    QStringList frames;
    for (const USBPDRound &round : rounds)
        frames << round.frames;
    const QString traffic = QStringLiteral("seed 790\npa-usbpd CC rate=300000 frames=\"%1\" gap=200-2000\n")
                                .arg(frames.join(QStringLiteral("; ")));
    // Per round: three capability rows, GoodCRC, Request, GoodCRC, Accept,
    // GoodCRC, two Security_Request rows, GoodCRC, Hard Reset.
    const int perRound = 12;
    const int rows = perRound * rounds.size();
    QString error;
    BusWindowRun run;
    PASubWindow *page = run.Capture(standIn, &slot, kReportedId, traffic, rows, &error, 320, {},
                                    QStringLiteral("protocol = 1790, USB PD, 11, 590, usbpd\n"));
    QVERIFY2(page, qPrintable(error));

    // The default block: CC on channel 0, 10 MHz over 600,000 (16 samples,
    // half 8, 31), bit 6 and the tail.
    const QByteArray sent = BusCaptureEvidence::SentBlock(standIn, kConfigSize);
    QCOMPARE(sent.toHex(' '), BusCaptureEvidence::BlockWith(
                                  kConfigSize, {{137, 16}, {139, 8}, {141, 31}, {142, 0x42}, {143, 0xC0}})
                                  .toHex(' '));

    // The call that sent it, as the device saw it.
    bool sentOnce = false;
    for (const StandInControl::Call &call : standIn.calls({QStringLiteral("paSendCmd")}))
        sentOnce |= call.line == QStringLiteral("paSendCmd(%1, 1, [590 bytes], 590)").arg(slot);
    QVERIFY(sentOnce);

    // Row 0 is the page's note of the start, the last one of the stop; the
    // wrong CRC's row in the error colour.
    PADataModel *model = page->DataModel();
    QCOMPARE(model->RecordCount(), qint64(rows + 2));
    for (int r = 0; r < rounds.size(); ++r) {
        QCOMPARE(model->CopyRecord(1 + perRound * r + 5).flags & 0x0F, int(kColourError));
        QCOMPARE(model->CopyRecord(1 + perRound * r + 4).flags & 0x0F, int(kColourDefault));
    }

    StatRowList stats;
    ProtocolModule_StatRows(page->ProtocolModule(), &stats);
    QCOMPARE(BusCaptureEvidence::StatsText(stats), USBPDExpectedStats(rounds));

    const QList<QByteArray> lines =
        BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                 QStringLiteral("pa-usbpd-packets"), traffic, &error);
    QVERIFY2(!lines.isEmpty(), qPrintable(error));
    // The header line, the start note, the rows, the stop note.
    QVERIFY2(lines.value(0).contains("SOP_Sequence,Message Type"), lines.value(0).constData());
    QVERIFY(lines.size() >= rows + 3);
    QStringList exported;
    for (int i = 2; i < rows + 2; ++i)
        exported << USBPDExportedRow(lines[i]);
    QStringList expected;
    for (int r = 0; r < rounds.size(); ++r)
        expected += USBPDExpectedRows(rounds[r], r % 8);
    QCOMPARE(exported, expected);

    // The screen again as a user turns to the rest: the filter panel in
    // front, the detail tab dragged under it (the selected row's data
    // object text stays in view), the table scrolled to the data objects'
    // texts.
    page->on_ShowHiteItems(true);
    QCoreApplication::processEvents();
    QVERIFY(page->FilterPanel() && page->FilterPanel()->isVisible());
    QCOMPARE(page->FilterPanel()->metaObject()->className(), "USBPDFilterWidget");
    const auto dockOf = [](QWidget *w) {
        while (w && !qobject_cast<QDockWidget *>(w))
            w = w->parentWidget();
        return qobject_cast<QDockWidget *>(w);
    };
    QDockWidget *filterDock = dockOf(page->FilterPanel());
    QDockWidget *detailDock = dockOf(page->DetailEdit());
    QVERIFY(filterDock && detailDock);
    page->removeDockWidget(detailDock);
    page->addDockWidget(Qt::LeftDockWidgetArea, detailDock, Qt::Vertical);
    detailDock->show();
    QVERIFY(page->tabifiedDockWidgets(filterDock).isEmpty());
    page->resizeDocks({filterDock, detailDock}, {640, 160}, Qt::Vertical);
    QCoreApplication::processEvents();
    QVERIFY(page->DetailEdit()->isVisible() && page->FilterPanel()->isVisible());
    QVERIFY2(page->DetailEdit()->toPlainText().contains(QLatin1String("Operating Current")),
             qPrintable(page->DetailEdit()->toPlainText()));
    QScrollBar *across = page->Table()->InnerView()->horizontalScrollBar();
    across->setValue(across->maximum());
    QTest::qWait(300);
    QVERIFY(!ShootScreen(QStringLiteral(LUMIDEX_SCREENS_DIR "/pa-usbpd-packets.png")).isNull());
}
LUMIDEX_TEST_MAIN(TestUSBPDCapture)
#include "TestUSBPDCapture.moc"
