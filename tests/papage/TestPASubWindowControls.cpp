// The protocol-analyzer page's toolbar commands that the main window
// carries out, its device watchdog's tick and library reload, and the pause
// of the packet list's refresh, on the stand-in.

#include "PAMainWindowSuite.h"
#include "TestSuites.h"

#include "pa/PAMainWindowFixture.h"
#include "tests/device/pa/PARunWait.h"

#include "app/core/EnvSettings.h"
#include "app/ui/ProgramEntry.h"
#include "app/ui/VXNMainWindow.h"
#include "storage/ui/KDN_TunningDlg.h"
#include "ModalDriver.h"
#include "device/core/DeviceLib.h"
#include "device/core/cDeviceManager.h"
#include "page/ui/LaToolBar.h"
#include "papage/core/PACaptureSession.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "papage/ui/PASubWindow.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "papage/core/PASearch.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "waveform/core/vXDataStream.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QTabWidget>
#include <QScreen>
#include <QGuiApplication>
#include <QMessageBox>
#include <QtTest>

#include <memory>

namespace
{
using PAMainWindowFixture::AddPage;
using PAMainWindowFixture::kEndless;
using PAMainWindowFixture::Start;

// A page whose status timer a test can fire once, soon.
class TickedPage : public PASubWindow
{
public:
    using PASubWindow::PASubWindow;
    void TickSoon() { tmStatus.start(1); }
};
} // namespace

class TestPASubWindowControls : public PAMainWindowSuite
{
    Q_OBJECT

private:
    // A page on a stand-in slot of its own, its protocols taken.
    std::unique_ptr<PASubWindow> BoundPage()
    {
        int slot = DeviceLib::kNoSlot;
        if (!PARunFixture::Connect(m_standIn, &slot, kEndless))
            return nullptr;
        std::unique_ptr<PASubWindow> page(new PASubWindow);
        page->iVMIndex = slot;
        page->iProtocolID = DecodeSpy::kSpyId;
        page->OnDeviceSelected();
        return page;
    }

private slots:
    // Each "Add Protocol Analyzer" takes the first instrument no page holds
    // (the first page took the last one, a second page none while the
    // first stayed free), and the page's status bar names it at once.
    void pagesTakeTheFreeInstruments()
    {
        QVERIFY(PAMainWindowFixture::Prepare(m_home, m_standIn, DecodeSpy::DeviceSettings(2, QString()),
                                             QString::fromLatin1(kEndless)));
        VXNMainWindow window;
        Start(window);
        window.resize(1200, 800);
        window.show();
        for (int i = 1; i <= 2; ++i) {
            PASubWindow *page = AddPage(window);
            QVERIFY(page);
            const QString serial = QStringLiteral("TB-%1").arg(i);
            QCOMPARE(page->strDeviceSN, serial);
            QVERIFY(page->iVMIndex < 10);
            QVERIFY(DeviceLib::SlotHoldsDevice(page->iVMIndex, window.DeviceManager()->Record(i - 1)));
            QCOMPARE(page->DeviceLabel()->text(), QStringLiteral("SN:%1 (USB 3.0)").arg(serial));
            QCOMPARE(page->ConnectionLabel()->text(), QStringLiteral("Connected"));
        }
    }

    // On a common screen the ribbon's captions are whole on every tab of
    // a PA page: it spans the page above the docks.
    void ribbonCaptionsAreWhole()
    {
        VXNMainWindow window;
        Start(window);
        window.resize(QGuiApplication::primaryScreen()->availableGeometry().size());
        window.show();
        PASubWindow *page = AddPage(window);
        QVERIFY(page);
        QVERIFY(QTest::qWaitForWindowExposed(page));
        auto *tabs = page->ToolBar()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QVERIFY(tabs);
        int captions = 0;
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            QCoreApplication::processEvents();
            for (QToolButton *button : tabs->widget(t)->findChildren<QToolButton *>()) {
                if (!button->isVisible() || button->text().isEmpty() || button->text() == QLatin1String("..."))
                    continue;
                const QFontMetrics metrics(button->font());
                const QString text = button->text();
                // The room the button's style leaves its caption.
                const int room = button->width() - (button->sizeHint().width() - metrics.horizontalAdvance(text));
                QVERIFY2(metrics.horizontalAdvance(text) <= room,
                         qPrintable(QStringLiteral("%1 on %2: %3 of %4 pixels")
                                        .arg(text, tabs->tabText(t))
                                        .arg(room)
                                        .arg(metrics.horizontalAdvance(text))));
                ++captions;
            }
        }
        QVERIFY(captions > 15);
    }

    // The page's toolbar buttons that belong to the main window reach it:
    // the page's Save writes its file, a new page is added, Run and Stop
    // mark the window's run state; the hide button hides the toolbar.
    void toolbarCommandsReachTheMainWindow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Save") << "save";
        QTest::newRow("Add Protocol Analyzer") << "add pa";
        QTest::newRow("Run and Stop") << "run";
        QTest::newRow("a run that ends at its line limit") << "limit";
        QTest::newRow("a start the page refuses") << "refused";
        QTest::newRow("Add Protocol Analyzer during a capture") << "add during a capture";
        QTest::newRow("hide the toolbar") << "hide";
    }
    void toolbarCommandsReachTheMainWindow()
    {
        QFETCH(QString, command);
        VXNMainWindow window;
        Start(window);
        window.resize(1200, 800);
        window.show();
        PASubWindow *page = AddPage(window);
        QVERIFY(page);
        LaToolBar *bar = page->ToolBar();
        if (command == QLatin1String("save")) {
            const QString path = QDir(m_home->documents()).filePath(QStringLiteral("saved.VKW"));
            page->strFilePath = path;
            page->fUntitled = false;
            page->SetDataChanged(true);
            window.findChild<QMdiArea *>()->setActiveSubWindow(window.SubWindows().last());
            emit bar->sig_bnSaveFile_clicked();
            QVERIFY(QFile::exists(path));
            QVERIFY(!page->fDataChanged);
        } else if (command == QLatin1String("add pa")) {
            const int pages = window.SubWindows().size();
            emit bar->sig_bnAddPA_clicked();
            QCOMPARE(window.SubWindows().size(), pages + 1);
        } else if (command == QLatin1String("run")) {
            emit bar->sig_bnStartCapture_clicked();
            QVERIFY(page->IsBusy());
            QVERIFY(window.fRunning);
            emit bar->sig_bnStopCapture_clicked();
            QVERIFY(!window.fRunning);
        } else if (command == QLatin1String("limit")) {
            // Line limit 10,000, no repetition: the run ends by itself.
            cProtocolSettingStore *store = page->ProtocolSettingStore();
            QByteArray block = store->ParamBlock(page->iProtocolID);
            QVERIFY(block.size() >= ProtocolConfigBlock::kHeaderSize);
            ProtocolConfigBlock::Write<quint8>(block.data(), ProtocolConfigBlock::LineLimitEnabledOffset, 1);
            ProtocolConfigBlock::Write<qint32>(block.data(), ProtocolConfigBlock::LineLimitChoiceOffset, 2);
            QVERIFY(store->SaveParamBlock(page->iProtocolID, block.constData(), block.size()));
            emit bar->sig_bnStartCapture_clicked();
            QVERIFY(window.fRunning);
            QVERIFY(WaitFor([&] { return !page->Session()->IsRunning(); }, 60000));
            QVERIFY(page->DataModel()->RecordCount() >= 10000);
            QVERIFY(!window.fRunning);
            // Not as if the user had stopped it: the page says why.
            QVERIFY(page->CaptureEndBox() && page->CaptureEndBox()->isVisible());
            QVERIFY2(page->CaptureEndBox()->text().contains(QLocale().toString(10000)),
                     qPrintable(page->CaptureEndBox()->text()));
            page->CaptureEndBox()->close();
        } else if (command == QLatin1String("add during a capture")) {
            // The capturing page stays in memory: no swap frees its records
            // under the run.
            emit bar->sig_bnStartCapture_clicked();
            QVERIFY(WaitFor([&] { return page->Session()->PacketCount() > 100; }));
            emit bar->sig_bnAddPA_clicked();
            QCOMPARE(window.SubWindows().size(), 2);
            PADataModel *model = page->DataModel();
            const qint64 before = model->RecordCount();
            QVERIFY(WaitFor([&] { return model->RecordCount() > before + 100; }));
            emit bar->sig_bnStopCapture_clicked();
            QVERIFY(WaitFor([&] { return !page->Session()->IsRunning(); }));
            // Back on the page: what it shows is the whole run, not an image
            // of it taken when the other page was added.
            window.findChild<QMdiArea *>()->setActiveSubWindow(window.SubWindows().first());
            QTest::qWait(200);
            const int note = model->NoteField() + 1;
            QCOMPARE(model->DisplayText(0, note), QStringLiteral("*** Capture Started"));
            QCOMPARE(model->DisplayText(model->RecordCount() - 1, note), QStringLiteral("*** Capture Stopped"));
            QVERIFY(model->RecordCount() > before + 100);
        } else if (command == QLatin1String("refused")) {
            DeviceLib::paDisConnectDev(page->iVMIndex, 0);
            page->iVMIndex = 10;
            emit bar->sig_bnStartCapture_clicked();
            QVERIFY(!page->IsBusy());
            QVERIFY(!window.fRunning);
        } else {
            QVERIFY(!bar->isHidden());
            emit bar->sig_bnHideToolBar();
            QVERIFY(bar->isHidden());
        }
    }

    // One status tick is one watchdog check: the reconnection's countdown
    // of a page that lost its device goes down by one per tick.
    void oneWatchdogCheckPerTick()
    {
        TickedPage page;
        page.iVMIndex = 10;
        page.SetDeviceSerial(QStringLiteral("NO-SUCH-SERIAL"));
        page.iReconnectCountdown = 2;
        page.TickSoon();
        QTest::qWait(300);
        QCOMPARE(page.iReconnectCountdown, 1);
        page.StopStatusTimer();
    }

    // A page whose lost device is not found again loads the device library
    // afresh; while another page captures through the library that waits
    // (a later tick tries again), and the other capture goes on.
    void libraryReloadWaitsForAnotherPagesCapture_data()
    {
        QTest::addColumn<bool>("otherCaptures");
        QTest::newRow("another page captures") << true;
        QTest::newRow("no page captures") << false;
    }
    void libraryReloadWaitsForAnotherPagesCapture()
    {
        QFETCH(bool, otherCaptures);
        VXNMainWindow window;
        Start(window);
        window.show();
        PASubWindow *capturing = AddPage(window);
        QVERIFY(capturing);
        QVERIFY(capturing->iVMIndex < 10);
        const int slot = capturing->iVMIndex;
        PASubWindow *lost = AddPage(window);
        QVERIFY(lost);
        if (otherCaptures) {
            emit capturing->ToolBar()->sig_bnStartCapture_clicked();
            QVERIFY(WaitFor([&] { return capturing->Session()->PacketCount() > 50; }));
        }
        if (lost->iVMIndex < 10 && lost->iVMIndex != slot)
            DeviceLib::paDisConnectDev(lost->iVMIndex, 0);
        lost->iVMIndex = 10;
        lost->SetDeviceSerial(QStringLiteral("NO-SUCH-SERIAL"));
        lost->iReconnectCountdown = 0;
        m_standIn.clearLog();
        lost->on_ChechVMConnect();
        lost->StopStatusTimer();
        QCOMPARE(m_standIn.log({QStringLiteral("paClose")}).size(), otherCaptures ? 0 : 1);
        QVERIFY(DeviceLib::IsLoaded());
        if (!otherCaptures)
            return;
        // No call on the capturing slot here: any call ends the life of the
        // queue block its run is copying.
        const qint64 before = capturing->Session()->PacketCount();
        QVERIFY(WaitFor([&] { return capturing->Session()->PacketCount() > before + 50; }));
        QVERIFY(capturing->IsBusy());
        QCOMPARE(capturing->iVMIndex, slot);
        emit capturing->ToolBar()->sig_bnStopCapture_clicked();
        QVERIFY(WaitFor([&] { return !capturing->Session()->IsRunning(); }));
        QVERIFY(DeviceLib::paIsConnectDev(slot) >= 0);
        PADataModel *model = capturing->DataModel();
        QCOMPARE(model->DisplayText(model->RecordCount() - 1, model->NoteField() + 1),
                 QStringLiteral("*** Capture Stopped"));
    }

    // A language change gives the page its texts again and the window its
    // title from the page file.
    void languageChangeSetsTheTitle_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("title");
        QTest::newRow("saved") << false << "Protocol Analyzer-run1.VKW ";
        QTest::newRow("changed") << true << "Protocol Analyzer-run1.VKW*";
    }
    void languageChangeSetsTheTitle()
    {
        QFETCH(bool, changed);
        QFETCH(QString, title);
        PASubWindow page;
        page.strFilePath = QStringLiteral("C:/data/run1.VKW");
        page.SetDataChanged(changed);
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(&page, &change);
        QCOMPARE(page.windowTitle(), title);
        QCOMPARE(page.DetailDock()->windowTitle(), QStringLiteral("Detail"));
        QCOMPARE(page.FilterApplyButton()->text(), QStringLiteral("Apply"));
    }

    // The device's protocols taken again: the current protocol's stored
    // block starts from the module's with the waveform left out and the
    // memory limit on at 50 %, whatever the module held.
    void rebuildingTheStoreResetsTheDefaults()
    {
        namespace Block = ProtocolConfigBlock;
        std::unique_ptr<PASubWindow> page = BoundPage();
        QVERIFY2(page, qPrintable(m_standIn.lastError()));
        QByteArray block(cProtocolSettingStore::kParamBufferSize, 0);
        const int size = ProtocolModule_GetParamBlock(page->ProtocolModule(), block.data(), block.size());
        QVERIFY(size >= Block::kHeaderSize);
        block.truncate(size);
        Block::Write<quint8>(block.data(), Block::IncludeWaveformOffset, 2);
        Block::Write<quint8>(block.data(), Block::MemoryLimitEnabledOffset, 0);
        Block::Write<qint32>(block.data(), Block::MemoryPercentOffset, 30);
        QVERIFY(ProtocolModule_LoadParamBlock(page->ProtocolModule(), block.constData(), block.size()));
        page->OnDeviceSelected();
        const QByteArray stored = page->ProtocolSettingStore()->ParamBlock(page->iProtocolID);
        QVERIFY(stored.size() >= Block::kHeaderSize);
        QCOMPARE(Block::Read<quint8>(stored.constData(), Block::IncludeWaveformOffset), quint8(0));
        QCOMPARE(Block::Read<quint8>(stored.constData(), Block::MemoryLimitEnabledOffset), quint8(1));
        QCOMPARE(Block::Read<qint32>(stored.constData(), Block::MemoryPercentOffset), 50);
    }

    // The toolbar's configuration button names the operation mode: an
    // analyzer on a new page, the stored mode on a page reopened from its
    // settings.
    void runModeTextFollowsTheStoredMode_data()
    {
        QTest::addColumn<qint32>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("analyzer") << 0 << " Protocol Analyzer ";
        QTest::newRow("logger") << 1 << " Protocol Logger ";
        QTest::newRow("monitor") << 2 << " Protocol Monitor ";
    }
    void runModeTextFollowsTheStoredMode()
    {
        QFETCH(qint32, mode);
        QFETCH(QString, text);
        namespace Block = ProtocolConfigBlock;
        std::unique_ptr<PASubWindow> page = BoundPage();
        QVERIFY2(page, qPrintable(m_standIn.lastError()));
        auto *button = page->ToolBar()->findChild<QAbstractButton *>(QStringLiteral("bnPaMemory"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral(" Protocol Analyzer "));
        cProtocolSettingStore *store = page->ProtocolSettingStore();
        QByteArray block = store->ParamBlock(page->iProtocolID);
        QVERIFY(block.size() >= Block::kHeaderSize);
        Block::Write<qint32>(block.data(), Block::OperationModeOffset, mode);
        QVERIFY(store->SaveParamBlock(page->iProtocolID, block.constData(), block.size()));
        QByteArray body;
        {
            vXDataStream stream(&body, QIODevice::WriteOnly);
            QVERIFY(page->SaveEnvironment(stream));
            QVERIFY(stream.Finish());
        }
        PASubWindow reopened;
        reopened.iProtocolID = page->iProtocolID;
        {
            vXDataStream in(&body, QIODevice::ReadOnly);
            QVERIFY2(reopened.LoadPage(in, false), qPrintable(reopened.LoadError()));
        }
        button = reopened.ToolBar()->findChild<QAbstractButton *>(QStringLiteral("bnPaMemory"));
        QVERIFY(button);
        QCOMPARE(button->text(), text);
    }

    // Refilling the toolbar's field list clears its search box; that change
    // starts no search: the running one keeps its text and hits.
    void refillingTheSearchFieldsStartsNoSearch()
    {
        std::unique_ptr<PASubWindow> page = BoundPage();
        QVERIFY2(page, qPrintable(m_standIn.lastError()));
        page->onCaptureStart();
        QVERIFY(WaitFor([&] { return page->Session()->PacketCount() > 200; }));
        page->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }));
        page->on_SearchChange(QStringLiteral("41"), nullptr, 0);
        page->Search()->WaitIdle();
        const int hits = page->Search()->HitCount();
        QVERIFY(hits > 50);
        page->FillSearchFieldList();
        page->Search()->WaitIdle();
        QCOMPARE(page->Search()->Text(), QStringLiteral("41"));
        QCOMPARE(page->Search()->HitCount(), hits);
    }

    // A page the main window does not show stops its hide-items pass and
    // its search on the status tick; shown again, both start over.
    void backgroundPageHoldsItsPasses()
    {
        VXNMainWindow window;
        Start(window);
        window.show();
        PASubWindow *page = AddPage(window);
        QVERIFY(page);
        QVERIFY(page->fActive);
        PADataModel *model = page->DataModel();
        for (int i = 0; i < 300000; ++i)
            PACaptureSession::AppendNote(model, QStringLiteral("row %1").arg(i));
        page->AttachTableModel();
        const qint64 records = model->RecordCount();
        PAPacketTable *table = page->PacketTable();
        page->fActive = false;
        page->OnFilterApply();
        page->UpdateStatusBar();
        QVERIFY(!table->IsHidePassRunning());
        QVERIFY(table->HidePassExamined() < records);
        page->fActive = true;
        page->UpdateStatusBar();
        QVERIFY(WaitFor([&] { return table->HidePassExamined() == records; }));
    }

    // The pause of the view: the capture goes on, the packet list stops
    // following it; a second call lets it follow again.
    // The program's PA pages open the stand-alone tuning dialog on their
    // device behind the tuning button, which stays hidden.
    void tuningButtonOpensTheStandAloneDialog()
    {
        VXNMainWindow window;
        Start(window);
        window.show();
        PASubWindow *page = AddPage(window);
        QVERIFY(page);
        InstallTuningDialog(page);
        auto *button = page->ToolBar()->findChild<QToolButton *>(QStringLiteral("tbTunningTest"));
        QVERIFY(button && !button->isVisibleTo(page->ToolBar()));
        QString title;
        int modes = 0;
        QObject *parent = nullptr;
        onNextModalOf<KDN_TunningDlg>([&](KDN_TunningDlg *dialog) {
            title = dialog->findChild<QGroupBox *>(QStringLiteral("gbTrigger"))->title();
            modes = dialog->findChild<QComboBox *>(QStringLiteral("cbTrigCmd"))->count();
            parent = dialog->parent();
            dialog->reject();
        });
        page->onTunningClicked();
        QCOMPARE(title, QStringLiteral("Settings (eMMC)"));
        QCOMPARE(modes, 5);
        QCOMPARE(parent, page);
    }

    void capturePauseStopsTheRefresh()
    {
        std::unique_ptr<PASubWindow> page = BoundPage();
        QVERIFY2(page, qPrintable(m_standIn.lastError()));
        page->onCaptureStart();
        PADataModel *model = page->DataModel();
        QVERIFY(WaitFor([&] { return model->rowCount() > 20; }));
        QVERIFY(page->ViewFollowsCapture());
        page->onCapturePause();
        QVERIFY(!page->ViewFollowsCapture());
        QTest::qWait(100);
        const int shown = model->rowCount();
        const qint64 records = model->RecordCount();
        QVERIFY(WaitFor([&] { return model->RecordCount() > records + 100; }));
        QTest::qWait(700);
        QCOMPARE(model->rowCount(), shown);
        page->onCapturePause();
        QVERIFY(page->ViewFollowsCapture());
        QVERIFY(WaitFor([&] { return model->rowCount() > shown + 100; }, 3000));
        page->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !page->Session()->IsRunning(); }));
    }
};

LUMIDEX_TEST_MAIN(TestPASubWindowControls)
#include "TestPASubWindowControls.moc"
