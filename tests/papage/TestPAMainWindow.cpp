// The protocol-analyzer page inside the main window on the stand-in: a
// capture from "Add Protocol Analyzer" with its packets and waveform dock,
// the end of a capture behind the wait-stop dialog, the export's progress,
// the table let go during the window's load and swap jobs, a ".LOG" replay
// reporting through the window, and the exit with "Load Last Setting".

#include "TestHome.h"
#include "TestSuites.h"
#include "pa/PAMainWindowFixture.h"
#include "tests/device/pa/PARunFixture.h"
#include "tests/device/pa/PARunWait.h"

#include "app/core/EnvSettings.h"
#include "app/core/LastEnvironmentFile.h"
#include "app/core/WorkingFolders.h"
#include "app/kit/VxTableView.h"
#include "app/ui/VXNMainWindow.h"
#include "device/core/cDeviceManager.h"
#include "decode/core/ReportSaveOptions.h"
#include "page/core/FileJobSignals.h"
#include "page/ui/LaToolBar.h"
#include "papage/core/PACaptureSession.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "papage/ui/PASubWindow.h"
#include "papage/ui/PAWaitStopDlg.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "waveform/core/WaveformAreaModel.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTableView>
#include <QTextEdit>
#include <QtEndian>
#include <QtTest>

namespace {

using PAMainWindowFixture::kEndless;
using PAMainWindowFixture::PAPageOf;

// While the window's wait dialog is open, records what the pages' tables
// show: any model there could be read while the job fills or swaps the
// store.
class JobWatch : public QObject
{
public:
    // candidatesOnly: a load job, which fills only the pages made for the
    // file; a swap job touches every page.
    JobWatch(VXNMainWindow *window, bool candidatesOnly) : m_window(window), m_candidatesOnly(candidatesOnly)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Look(); });
        m_timer.start(1);
    }
    int looks = 0;
    int modelsSeen = 0;

private:
    void Look()
    {
        if (!qobject_cast<PAWaitStopDlg *>(QApplication::activeModalWidget()))
            return;
        ++looks;
        QList<QMdiSubWindow *> subs;
        if (!m_candidatesOnly)
            subs = m_window->SubWindows();
        subs << m_window->pPaCandidate.data();
        for (QMdiSubWindow *sub : subs) {
            if (PASubWindow *page = PAPageOf(sub)) {
                // A paint now reads the rows of whatever model is set.
                page->Table()->InnerView()->viewport()->repaint();
                if (page->Table()->SourceModel())
                    ++modelsSeen;
            }
        }
    }
    VXNMainWindow *m_window;
    bool m_candidatesOnly;
    QTimer m_timer;
};

} // namespace

class TestPAMainWindow : public QObject
{
    Q_OBJECT

private:
    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
    qint64 m_partRecords = 0;

    static void Start(VXNMainWindow &window) { PAMainWindowFixture::Start(window); }
    static PASubWindow *AddPage(VXNMainWindow &window) { return PAMainWindowFixture::AddPage(window); }

    // A page's capture through its toolbar, ended by its stop button once
    // the packets are there.
    static bool Capture(PASubWindow *page, qint64 packets)
    {
        emit page->ToolBar()->sig_bnStartCapture_clicked();
        const bool captured = WaitFor([&] { return page->Session()->PacketCount() >= packets; }, 60000);
        emit page->ToolBar()->sig_bnStopCapture_clicked();
        return captured && !page->IsBusy();
    }

    static void FillNotes(PASubWindow *page, int rows)
    {
        for (int i = 0; i < rows; ++i)
            PACaptureSession::AppendNote(page->DataModel(), QStringLiteral("row %1").arg(i));
        page->AttachTableModel();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
        QVERIFY(DecodeSpy::Register());
    }

    void init()
    {
        QVERIFY(PAMainWindowFixture::Prepare(m_home, m_standIn));
        m_partRecords = 0;
        VXNMainWindow::SetPageCreator(VirtualSubWindow::ProtocolAnalyzerPage, [this](VXNMainWindow *main) {
            auto *page = new PASubWindow(main);
            page->iProtocolID = DecodeSpy::kSpyId;
            if (m_partRecords > 0)
                page->SetReplayPartRecords(m_partRecords);
            return page;
        });
    }

    void cleanup() { PAMainWindowFixture::Cleanup(m_standIn); }

    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    // "Add Protocol Analyzer", a capture with the waveform included, its
    // end behind the wait-stop dialog's capture form; the screenshot shows
    // the packets, a row's detail and the waveform dock.
    void captureFromTheMainWindow()
    {
        VXNMainWindow window;
        Start(window);
        window.resize(1500, 950);
        window.show();
        PASubWindow *page = AddPage(window);
        QVERIFY(page);
        QCOMPARE(page->iProtocolID, DecodeSpy::kSpyId);
        QVERIFY(page->iVMIndex < 10);
        const int records = 8000;
        m_standIn.setPaStream(PARunFixture::PacketWords(4 * records, true));
        page->ToolBar()->SetWaveformDisplayMode(1, true, true);
        bool dialogSeen = false;
        QString dialogTitle;
        page->SetWaitDialogHook([&](PAWaitStopDlg *dialog) {
            dialogSeen = dialog->isVisible();
            dialogTitle = dialog->windowTitle();
        });
        QVERIFY(Capture(page, records / 16));
        QVERIFY(dialogSeen);
        QCOMPARE(dialogTitle, QStringLiteral("Processing"));
        PADataModel *model = page->DataModel();
        const int note = model->NoteField() + 1;
        QCOMPARE(model->DisplayText(0, note), QStringLiteral("*** Capture Started"));
        QCOMPARE(model->DisplayText(model->RecordCount() - 1, note), QStringLiteral("*** Capture Stopped"));
        QVERIFY(page->Session()->PacketCount() >= records / 16);
        QCOMPARE(page->Table()->SourceModel(), static_cast<QAbstractItemModel *>(page->PacketTable()));
        QVERIFY(page->Waveform()->store.RecordCount() > 0);
        QVERIFY(page->WaveformDock()->isVisible());
        QVERIFY(!window.fRunning);

        // A packet's detail beside the table.
        page->onGotoRec(5);
        QVERIFY(WaitFor([&] { return !page->DetailEdit()->toPlainText().isEmpty(); }));
        QTest::qWait(300);
        QDir().mkpath(QStringLiteral(LUMIDEX_SCREENS_DIR));
        const QString shot = QStringLiteral(LUMIDEX_SCREENS_DIR "/pa-mainwindow-capture.png");
        QVERIFY(window.grab().save(shot));
    }

    // The export behind job 4 through the window: the file written, the
    // window's progress at its end, the file-work start reported.
    void exportThroughTheWindow()
    {
        VXNMainWindow window;
        Start(window);
        PASubWindow *page = AddPage(window);
        QVERIFY(page);
        QVERIFY(Capture(page, 200));
        QSignalSpy started(window.FileJobEvents(), &FileJobSignals::sig_OnFileProcStart);
        ReportSaveOptions options = page->ReportOptions();
        options.fileName = QDir(m_home->path()).filePath(QStringLiteral("packets.CSV"));
        options.csv = true;
        options.from = 0;
        options.to = page->PacketTable()->RowCount() - 1;
        QString error;
        QVERIFY2(page->RunExportJob(options, &error), qPrintable(error));
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.at(0).at(1).toString(), options.fileName);
        QCOMPARE(window.GetProgress(), 10000);
        // The same bytes as the export without the dialog.
        ReportSaveOptions direct = options;
        direct.fileName = QDir(m_home->path()).filePath(QStringLiteral("direct.CSV"));
        QVERIFY2(page->ExportReport(direct, &error), qPrintable(error));
        QFile file(options.fileName);
        QFile plain(direct.fileName);
        QVERIFY(file.open(QIODevice::ReadOnly) && plain.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.size() > 1000);
        QCOMPARE(bytes, plain.readAll());
    }

    // No view holds the table's model while the window's load or swap job
    // fills or swaps a store; afterwards the tables show their rows again.
    void tablesLetGoDuringLoadAndSwap()
    {
        VXNMainWindow window;
        Start(window);
        window.show();
        PASubWindow *first = AddPage(window);
        QVERIFY(first);
        FillNotes(first, 60000);
        const qint64 rows = first->DataModel()->RecordCount();
        const QString path = QDir(m_home->path()).filePath(QStringLiteral("notes.VKW"));
        QVERIFY(window.SavePageFile(first, path));

        {
            // The second page swaps the first out, activating the first
            // swaps it back in.
            JobWatch watch(&window, false);
            PASubWindow *second = AddPage(window);
            QVERIFY(second);
            QVERIFY(!first->fActive);
            QVERIFY(first->HasSwapFile());
            window.MdiArea()->setActiveSubWindow(window.SubWindows().first());
            QTRY_VERIFY(first->fActive);
            QCOMPARE(first->DataModel()->RecordCount(), rows);
            QVERIFY(watch.looks > 0);
            QCOMPARE(watch.modelsSeen, 0);
            QCOMPARE(first->Table()->SourceModel(), static_cast<QAbstractItemModel *>(first->PacketTable()));
            QCOMPARE(second->Table()->SourceModel(), static_cast<QAbstractItemModel *>(second->PacketTable()));
            QCOMPARE(first->Table()->SourceModel()->rowCount(), int(rows));
        }
        {
            JobWatch watch(&window, true);
            window.onOpenFile(path);
            QTRY_COMPARE(window.PageCount(), 3);
            PASubWindow *opened = PAPageOf(window.SubWindows().last());
            QVERIFY(opened);
            QCOMPARE(opened->DataModel()->RecordCount(), rows);
            QVERIFY(watch.looks > 0);
            QCOMPARE(watch.modelsSeen, 0);
            QCOMPARE(opened->Table()->SourceModel()->rowCount(), int(rows));
        }
    }

    // A logger run, then its ".LOG" opened through the window past a
    // lowered part size: the wait dialog's second line tells the records
    // so far, and each saved part's file is reported.
    void replayReportsThroughTheWindow()
    {
        const QByteArray words = PARunFixture::PacketWords(9 * 1024 * 1024);
        m_standIn.setPaStream(words);
        const QString folder = GetWorkingDirectory();
        {
            VXNMainWindow window;
            Start(window);
            PASubWindow *logging = AddPage(window);
            QVERIFY(logging);
            QByteArray block = logging->ProtocolSettingStore()->ParamBlock(logging->iProtocolID);
            ProtocolConfigBlock::Write<qint32>(block.data(), ProtocolConfigBlock::OperationModeOffset, 1);
            logging->ProtocolSettingStore()->SaveParamBlock(logging->iProtocolID, block.constData(),
                                                            block.size());
            emit logging->ToolBar()->sig_bnStartCapture_clicked();
            const int slot = logging->iVMIndex;
            QVERIFY(WaitFor([&] { return m_standIn.paDelivered(slot) >= words.size(); }, 60000));
            emit logging->ToolBar()->sig_bnStopCapture_clicked();
            QVERIFY(WaitFor([&] { return !logging->IsBusy(); }, 60000));
            logging->SetDataChanged(false);
        }
        m_standIn.setPaStream(QByteArray());
        const QStringList logs = QDir(folder).entryList({QStringLiteral("*.LOG")}, QDir::Files);
        QCOMPARE(logs.size(), 1);
        const QString log = QDir(folder).filePath(logs.first());

        m_partRecords = 2000;
        VXNMainWindow window;
        Start(window);
        QSignalSpy messages(window.FileJobEvents(), &FileJobSignals::sig_OnSetMsg2);
        QSignalSpy names(window.FileJobEvents(), &FileJobSignals::sig_OnFileNameChange);
        window.onOpenFile(log);
        QTRY_COMPARE(window.PageCount(), 1);
        QVERIFY(names.count() >= 1);
        for (const QList<QVariant> &name : qAsConst(names)) {
            QCOMPARE(name.at(0).toBool(), false);
            QVERIFY2(QFileInfo::exists(name.at(1).toString()), qPrintable(name.at(1).toString()));
        }
        QVERIFY(messages.count() >= names.count());
        const QString last = messages.last().at(0).toString();
        QVERIFY2(last.startsWith(QStringLiteral("Process ")) && last.contains(QStringLiteral(" lines\n  Save to ")),
                 qPrintable(last));
        const qint64 lines = last.section(QLatin1Char(' '), 1, 1).toLongLong();
        QVERIFY(lines > 2000);
    }

    // The exit keeps the page's settings; "Load Last Setting" brings back
    // a page of the same protocol and settings, without the records.
    void exitAndLoadLastSetting()
    {
        QByteArray block;
        int protocol = 0;
        {
            VXNMainWindow window;
            Start(window);
            window.show();
            PASubWindow *page = AddPage(window);
            QVERIFY(page);
            // A setting of the user's: the line limit's second choice.
            block = page->ProtocolSettingStore()->ParamBlock(page->iProtocolID);
            ProtocolConfigBlock::Write<quint8>(block.data(), ProtocolConfigBlock::LineLimitEnabledOffset, 1);
            ProtocolConfigBlock::Write<qint32>(block.data(), ProtocolConfigBlock::LineLimitChoiceOffset, 2);
            page->ProtocolSettingStore()->SaveParamBlock(page->iProtocolID, block.constData(), block.size());
            QVERIFY(Capture(page, 100));
            protocol = page->iProtocolID;
            page->SetDataChanged(false); // nothing to ask at exit
            QVERIFY(window.close());
        }
        LastEnvironmentFile last;
        QVERIFY(last.Open());
        QCOMPARE(last.PageCount(), 1);

        VXNMainWindow window;
        Start(window);
        window.onResumeLast_triggered();
        QTRY_COMPARE(window.PageCount(), 1);
        PASubWindow *page = PAPageOf(window.SubWindows().first());
        QVERIFY(page);
        QCOMPARE(page->iProtocolID, protocol);
        QCOMPARE(page->ProtocolSettingStore()->ParamBlock(protocol), block);
        QCOMPARE(page->DataModel()->RecordCount(), qint64(0));
    }
};

LUMIDEX_TEST_MAIN(TestPAMainWindow)
#include "TestPAMainWindow.moc"
