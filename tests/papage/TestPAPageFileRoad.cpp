// Protocol-analyzer pages saved and opened again in the main window on the
// stand-in, as a user does it: a reopened page of each kind runs and its
// Stop ends it, with no object made or used on the load job's thread; Save
// As proposes every row and a file of them all becomes the page's.

#include "ModalDriver.h"
#include "TestSuites.h"
#include "ThreadWarningWatch.h"
#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"
#include "tests/protocol/pwm/PWMTwoChannels.h"

#include "app/core/WorkingFolders.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "app/ui/VXNMainWindow.h"
#include "papage/core/PACaptureSession.h"
#include "papage/ui/VxGraphicContainer.h"
#include "protocol/pwm/core/PWMLayout.h"
#include "waveform/ui/SaveAsSettingDlg.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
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

} // namespace

class TestPAPageFileRoad : public StandInSuite
{
    Q_OBJECT

private slots:
    void reopenedPageRunsAndStops_data();
    void reopenedPageRunsAndStops();
    void saveAsProposesEveryRow_data();
    void saveAsProposesEveryRow();
};

void TestPAPageFileRoad::reopenedPageRunsAndStops_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("traffic");
    QTest::newRow("I2C") << 1600 << QString::fromLatin1(kI2CTraffic);
    QTest::newRow("UART") << 1620 << QString::fromLatin1(kUARTTraffic);
    QTest::newRow("PWM") << PWMLayout::kReportedId << QString::fromLatin1(PWMTwoChannels::kTraffic);
}

// A page captured, saved and closed, then opened from its file: the load
// job binds the file's device and builds the page's views, which belong to
// the GUI thread; the reopened page's Go brings data again and its Stop
// ends the run.
void TestPAPageFileRoad::reopenedPageRunsAndStops()
{
    QFETCH(int, protocol);
    QFETCH(QString, traffic);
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
    window->onOpenFile(path);
    QCOMPARE(window->PageCount(), 1);
    PASubWindow *opened = PAMainWindowFixture::PAPageOf(window->SubWindows().first());
    QVERIFY(opened);
    QVERIFY(opened->iVMIndex < 10);
    QCOMPARE(opened->iProtocolID, protocol);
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
    QTest::newRow("every row, the last note hidden") << true << true;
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
        // The first record always stays: the capture's last note is hidden.
        page->PacketTable()->StartHidePass([](const PAReportRecord &record) { return record.time >= 0; });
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

LUMIDEX_TEST_MAIN(TestPAPageFileRoad)
#include "TestPAPageFileRoad.moc"
