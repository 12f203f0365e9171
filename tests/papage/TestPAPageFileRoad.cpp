// Protocol-analyzer pages saved and opened again in the main window on the
// stand-in, as a user does it: a reopened page of each kind runs and its
// Stop ends it, with no object made or used on the load job's thread; Save
// As proposes every row and a file of them all becomes the page's; a damaged
// page file is refused with its reason, the open pages left as they were.

#include "ModalDriver.h"
#include "TestSuites.h"
#include "ThreadWarningWatch.h"
#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"
#include "tests/protocol/pwm/PWMTwoChannels.h"

#include "WitnessFiles.h"

#include "app/core/WorkingFolders.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "app/ui/VXNMainWindow.h"
#include "device/core/cDeviceManager.h"
#include "papage/core/PACaptureSession.h"
#include "papage/ui/VxGraphicContainer.h"
#include "protocol/pwm/core/PWMLayout.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/vXDataStream.h"
#include "waveform/ui/SaveAsSettingDlg.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtEndian>
#include <QtTest>

namespace {

// Paced, so that a run stopped after its first rows keeps a small file.
const char kI2CTraffic[] = "seed 21\npa-pace 4000\npa-i2c BUS rate=100000 frames=\"S A0 00 10 48 65 P; S 90 00 Sr 91 19 80 P; "
                           "S B0! P\" gap=20-200 repeat=0\n";
const char kUARTTraffic[] = "seed 25\npa-pace 4000\npa-uart U rate=9600 frames=\"41 42 43; rx 30 31 32\" gap=40-200 repeat=0\n";

// What a run of the page brought: packet rows, or the graph's points.
qint64 Arrived(PASubWindow *page)
{
    if (!page->GraphMode())
        return page->Session()->PacketCount();
    VxGraphicContainer *graph = page->GraphItem();
    return graph && graph->SeriesCount(0) > 0 ? qint64(graph->Series(0, 0)->TotalCount()) : 0;
}

const char kTestBusTraffic[] = "seed 5\npa-pace 4000\n"
                               "pa-testbus TB rate=115200 frames=\"S 41 42 43 E; S 10 20 30 40 E\" gap=0-3 repeat=0\n";

// A page file in its parts: the header, and the body as the header's
// stream continues it (uncompressed).
struct PageFileParts
{
    PageFileHeader header;
    QByteArray body;

    static PageFileParts Of(QByteArray file)
    {
        PageFileParts parts;
        vXDataStream in(&file, QIODevice::ReadOnly);
        PageFileHeaderReader reader;
        if (!reader.Read(in))
            return parts;
        parts.header = reader.header();
        char chunk[4096];
        for (int n; (n = in.readRawData(chunk, sizeof chunk)) > 0;)
            parts.body.append(chunk, n);
        return parts;
    }
    // The page file without block compression (format word 0x8007): its
    // bytes lie as the page reads them.
    QByteArray Plain() const
    {
        QByteArray file;
        vXDataStream out(&file, QIODevice::WriteOnly);
        WritePageFileHeader(out, header, header.pageKind, false);
        out.writeRawData(body.constData(), body.size());
        out.Finish();
        return file;
    }
    int HeaderSize() const { return Plain().size() - body.size(); }
};

QByteArray LittleEndian32(quint32 v)
{
    const quint32 le = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char *>(&le), 4);
}

} // namespace

class TestPAPageFileRoad : public StandInSuite
{
    Q_OBJECT

private slots:
    void reopenedPageRunsAndStops_data();
    void reopenedPageRunsAndStops();
    void saveAsProposesEveryRow_data();
    void saveAsProposesEveryRow();
    void damagedPageIsRefusedWithItsReason_data();
    void damagedPageIsRefusedWithItsReason();
};

void TestPAPageFileRoad::reopenedPageRunsAndStops_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("traffic");
    QTest::addColumn<bool>("commandLine");
    const struct
    {
        const char *name;
        int protocol;
        const char *traffic;
    } pages[] = {{"I2C", 1600, kI2CTraffic},
                 {"UART", 1620, kUARTTraffic},
                 {"PWM", PWMLayout::kReportedId, PWMTwoChannels::kTraffic}};
    for (const auto &page : pages) {
        QTest::addRow("%s, File > Open", page.name) << page.protocol << QString::fromLatin1(page.traffic) << false;
        QTest::addRow("%s, command line", page.name) << page.protocol << QString::fromLatin1(page.traffic) << true;
    }
}

// A page captured, saved and closed, then opened from its file, through
// File > Open (the load job, on the wait dialog's thread) or as the program
// starts with it: the load binds the file's device and builds the page's
// views, which belong to the GUI thread; the page shows the file unchanged;
// its Go brings data again and its Stop ends the run.
void TestPAPageFileRoad::reopenedPageRunsAndStops()
{
    QFETCH(int, protocol);
    QFETCH(QString, traffic);
    QFETCH(bool, commandLine);
    const bool pwm = protocol == PWMLayout::kReportedId;
    BusWindowRun run;
    QString error;
    PASubWindow *page = run.Open(standIn, protocol, traffic, &error, 320,
                                 pwm ? [](PASubWindow *p) { QVERIFY(PWMTwoChannels::SetUp(p)); }
                                     : std::function<void(PASubWindow *)>());
    QVERIFY2(page, qPrintable(error));
    QVERIFY(BusCaptureEvidence::Run(page, [&] { return Arrived(page) >= 20; }));
    VXNMainWindow *window = run.Window();
    const QString path = QDir(GetWorkingDirectory()).filePath(QStringLiteral("reopened.VKW"));
    QVERIFY(window->SavePageFile(page, path));
    page->SetDataChanged(false);
    window->SubWindows().first()->close();
    QTRY_COMPARE(window->PageCount(), 0);

    ThreadWarningWatch watch;
    std::unique_ptr<VXNMainWindow> started;
    if (commandLine) {
        started.reset(new VXNMainWindow);
        window = started.get();
        window->strStartupFile = path;
        window->fFirstStart = false;
        window->DeviceManager()->queryDevices();
        window->OnStartupBuild();
    } else {
        window->onOpenFile(path);
    }
    QCOMPARE(window->PageCount(), 1);
    PASubWindow *opened = PAMainWindowFixture::PAPageOf(window->SubWindows().first());
    QVERIFY(opened);
    QVERIFY(opened->iVMIndex < 10);
    QCOMPARE(opened->iProtocolID, protocol);
    // As the file is: not changed.
    QVERIFY(!opened->fDataChanged);
    QCOMPARE(window->SubWindows().first()->windowTitle(), QStringLiteral("Protocol Analyzer-reopened.VKW "));
    QCOMPARE(opened->Session()->thread(), opened->thread());
    if (pwm) {
        // The trend graph stands in the page, not in a window of its own.
        QVERIFY(opened->GraphMode());
        QVERIFY(opened->GraphItem());
        QVERIFY(!opened->GraphItem()->isWindow());
        QCOMPARE(opened->GraphItem()->thread(), opened->thread());
        QVERIFY(opened->GraphItem()->isVisible());
    }
    const qint64 before = Arrived(opened);
    QVERIFY2(BusCaptureEvidence::Run(opened, [&] { return Arrived(opened) >= 20 && Arrived(opened) != before; }),
             qPrintable(QStringLiteral("%1 arrived, %2 before").arg(Arrived(opened)).arg(before)));
    QVERIFY(!opened->Session()->IsRunning());
    QVERIFY(!window->fRunning);
    QVERIFY2(watch.Seen().isEmpty(), qPrintable(watch.Text()));
}

void TestPAPageFileRoad::saveAsProposesEveryRow_data()
{
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("notesHidden");
    QTest::newRow("every row") << true << false;
    QTest::newRow("every row, the last packet hidden") << true << true;
    QTest::newRow("rows 2 to 11") << false << false;
}

// The Save As dialog of a captured page, as a user meets it: it asks
// nothing before it shows, proposes rows 1 to the last; the file holds the
// rows saved (counted by opening it). A file of every row becomes the
// page's own, unmarked; a part is a copy, and the page keeps its name and
// its unsaved mark. Every row is every record, those hidden after the last
// shown row too.
void TestPAPageFileRoad::saveAsProposesEveryRow()
{
    QFETCH(bool, whole);
    QFETCH(bool, notesHidden);
    BusWindowRun run;
    QString error;
    PASubWindow *page = run.Open(standIn, 1600, QString::fromLatin1(kI2CTraffic), &error);
    QVERIFY2(page, qPrintable(error));
    QVERIFY(BusCaptureEvidence::Run(page, [&] { return page->Session()->PacketCount() >= 20; }));
    VXNMainWindow *window = run.Window();
    QMdiSubWindow *sub = window->SubWindows().first();
    const qint64 records = page->DataModel()->RecordCount();
    if (notesHidden) {
        // Note rows always stay: the capture's last packet is hidden.
        qint64 last = records - 1;
        while (last > 0 && page->DataModel()->CopyRecord(last).time < 0)
            --last;
        const qint64 lastTime = page->DataModel()->CopyRecord(last).time;
        QVERIFY(lastTime >= 0);
        page->PacketTable()->StartHidePass(
            [lastTime](const PAReportRecord &record) { return record.time != lastTime; });
        PAPacketTable *table = page->PacketTable();
        QTRY_COMPARE((table->Refresh(), qint64(table->RowCount())), records - 1);
    }
    const int rows = page->PacketTable()->RowCount();
    QCOMPARE(qint64(rows), records - (notesHidden ? 1 : 0));
    const QString name = page->GetFilePath();
    const QString title = sub->windowTitle();
    QVERIFY(page->fDataChanged);

    const QString copy = QDir(GetWorkingDirectory()).filePath(QStringLiteral("copy.VKW"));
    QStringList asked;
    onNextModalOf<QMessageBox>([&](QMessageBox *box) {
        asked << box->windowTitle() + QLatin1String(": ") + box->text();
        box->close();
    });
    QString from, to;
    onNextModalOf<SaveAsSettingDlg>([&](SaveAsSettingDlg *dialog) {
        auto *start = dialog->findChild<QLineEdit *>(QStringLiteral("edRangeStart"));
        auto *end = dialog->findChild<QLineEdit *>(QStringLiteral("edRangeEnd"));
        from = start->text();
        to = end->text();
        if (!whole) {
            start->setText(QStringLiteral("2"));
            end->setText(QStringLiteral("11"));
        }
        dialog->findChild<QComboBox *>(QStringLiteral("cbFileDir"))->setEditText(copy);
        dialog->findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
    });
    window->onSaveAs_triggered();
    QVERIFY2(asked.isEmpty(), qPrintable(asked.join(QLatin1Char('\n'))));
    QCOMPARE(from, QStringLiteral("1"));
    QCOMPARE(to, QString::number(rows));
    QTRY_VERIFY(QFileInfo(copy).size() > 0);
    QCOMPARE(page->GetFilePath(), whole ? copy : name);
    QCOMPARE(page->fDataChanged, !whole);
    if (whole)
        QVERIFY2(sub->windowTitle().contains(QStringLiteral("copy.VKW")), qPrintable(sub->windowTitle()));
    else
        QCOMPARE(sub->windowTitle(), title);

    window->onOpenFile(copy);
    QCOMPARE(window->PageCount(), 2);
    PASubWindow *opened = PAMainWindowFixture::PAPageOf(window->SubWindows().last());
    QVERIFY(opened);
    QCOMPARE(opened->DataModel()->RecordCount(), whole ? records : qint64(10));
}

void TestPAPageFileRoad::damagedPageIsRefusedWithItsReason_data()
{
    // The witness page (TestBus): its file as saved (block-compressed), or
    // its plain form, cut at a point or with bytes replaced.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason");
    const QByteArray witness = WitnessFiles::Read(QStringLiteral(LUMIDEX_TEST_DATA_DIR "/papage/witness.VKW"));
    const PageFileParts parts = PageFileParts::Of(witness);
    QVERIFY(!parts.body.isEmpty());
    const QByteArray plain = parts.Plain();
    const int header = parts.HeaderSize();
    const QString refused = QStringLiteral("The file is not validated.");
    const QString damaged = QStringLiteral("The page in the file is damaged and cannot be opened.");
    auto replaced = [](QByteArray bytes, int at, const QByteArray &with) { return bytes.replace(at, with.size(), with); };

    QTest::newRow("saved file cut after its format word") << witness.left(4) << refused << "ends before its magic";
    QTest::newRow("saved file cut in its compressed block") << witness.left(witness.size() / 2) << refused
                                                            << "ends before its file type";
    QTest::newRow("saved file's magic flipped") << replaced(witness, 5, "\x01") << refused << "Not a page file";
    QTest::newRow("saved file's compressed bytes flipped")
        << replaced(witness, 300, QByteArray(8, '\x55')) << refused << "ends before its file type";

    // Ten cuts: two in the header, eight through the body.
    QTest::newRow("cut in the file type") << plain.left(12) << refused << "ends before its file type";
    QTest::newRow("cut before the protocol id") << plain.left(header - 8) << refused << "protocol id";
    const int cuts[] = {0, 1, 5, 12, 30, 50, 75, 99};
    for (int percent : cuts) {
        const int at = header + std::max(2, int(qint64(parts.body.size()) * percent / 100));
        QTest::addRow("body cut at %d %%", percent) << plain.left(at) << damaged << "";
    }

    const int body = header;
    const int columns = plain.indexOf(LittleEndian32(0x99331234));
    const int records = plain.indexOf(LittleEndian32(0x99331238));
    const int statistics = plain.indexOf(LittleEndian32(0x99331236));
    QVERIFY(columns > body && records > columns && statistics > records);
    QTest::newRow("body version flipped") << replaced(plain, body, LittleEndian32(0x0400065)) << damaged
                                          << "version";
    QTest::newRow("column piece's tag flipped") << replaced(plain, columns, LittleEndian32(0x99331634)) << damaged
                                                << "column piece";
    QTest::newRow("absurd record count") << replaced(plain, records + 8, QByteArray("\x7f")) << damaged
                                         << "packet records";
    QTest::newRow("statistics row size flipped")
        << replaced(plain, statistics + 8, LittleEndian32(0x7000005C)) << damaged << "statistic";
    QTest::newRow("end mark flipped") << replaced(plain, plain.size() - 4, LittleEndian32(0x1001)) << damaged
                                      << "unknown tag";

    // The header names I2C, the body holds TestBus's columns and records.
    PageFileParts other = parts;
    other.header.protocolId = 1600;
    QTest::newRow("protocol id of another bus") << other.Plain() << damaged << "packet columns are not";
}

// A damaged page file opened in the window: refused with the message of
// its kind and, below it, the reason (said once); the page open before
// stays as it was, the active one, its records and title unchanged.
void TestPAPageFileRoad::damagedPageIsRefusedWithItsReason()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    QVERIFY(DecodeSpy::Register());
    BusWindowRun run;
    QString error;
    PASubWindow *page = run.Open(standIn, DecodeSpy::kSpyId, QString::fromLatin1(kTestBusTraffic), &error);
    QVERIFY2(page, qPrintable(error));
    QVERIFY(BusCaptureEvidence::Run(page, [&] { return page->Session()->PacketCount() >= 20; }));
    VXNMainWindow *window = run.Window();
    QMdiSubWindow *sub = window->SubWindows().first();
    const qint64 records = page->DataModel()->RecordCount();
    const QString title = sub->windowTitle();

    const QString path = QDir(GetWorkingDirectory()).filePath(QStringLiteral("damaged.VKW"));
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(file), qint64(file.size()));
    }
    QString text, informative;
    answerNextBox(QStringLiteral("OK"), &text, &informative);
    window->onOpenFile(path);
    QCOMPARE(text, message);
    QVERIFY2(!informative.isEmpty(), "no reason given");
    QVERIFY2(informative.contains(reason), qPrintable(informative));
    QVERIFY2(!informative.contains(message), qPrintable(informative));
    QCOMPARE(window->PageCount(), 1);
    QCOMPARE(window->MdiArea()->currentSubWindow(), sub);
    QVERIFY(page->fActive);
    QCOMPARE(page->DataModel()->RecordCount(), records);
    QCOMPARE(sub->windowTitle(), title);
}

LUMIDEX_TEST_MAIN(TestPAPageFileRoad)
#include "TestPAPageFileRoad.moc"
