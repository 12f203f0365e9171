// Page management of the main window: adding, binding to a device, closing,
// activation with the swap of page data, titles and tabs, and the start page.

#include "app/ui/VXNMainWindow.h"

#include "app/core/EnvSettings.h"
#include "app/core/FormatHelpers.h"
#include "app/core/WorkingFolders.h"
#include "app/core/cMemManager.h"
#include "app/core/cSysEnv.h"
#include "app/ui/EnvSettingDlg.h"
#include "app/ui/WorkDirSelDlg.h"
#include "app/ui/vxnNewPageWidget.h"
#include "app/ui/vxnStartMenu.h"
#include "device/core/DeviceLib.h"
#include "device/core/cDeviceManager.h"
#include "page/ui/VirtualSubWindow.h"
#include "papage/ui/PAWaitStopDlg.h"
#include "platform/LocalDrives.h"

#include <QApplication>
#include <QDebug>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// Protocol id of a new logic-analyzer page; the demo model of a page without
// a listed device.
const int kLogicAnalyzerProtocol = 1300;
const int kDemoModel = 303;
// Compared in bytes with the free space at the working folder. The value is one byte under 50 GiB
// and the test is a strict greater-than, so a drive with exactly 50 GiB free passes without a
// question.
const qint64 kLowDiskSpace = Q_INT64_C(0xC7FFFFFFF);

// The box owns the new button. A caller that needs the answer compares the returned pointer with
// clickedButton() after exec(), as CheckWorkingDirectory does with its Yes button.
QPushButton *addArialButton(QMessageBox &box, const QString &text, QMessageBox::ButtonRole role,
                            const char *icon)
{
    QPushButton *button = box.addButton(text, role);
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setFont(QFont(QStringLiteral("Arial"), 9));
    return button;
}

} // namespace

// Gives null for a null sub-window and also for one whose widget is not a VirtualSubWindow, so
// callers can pass either and test just the result.
VirtualSubWindow *VXNMainWindow::PageOf(QMdiSubWindow *sub)
{
    return sub ? qobject_cast<VirtualSubWindow *>(sub->widget()) : nullptr;
}

// The tab functions rely on this order: UpdateTabs and UpdateTabToolTips take entry i of the list
// for tab i. Another order here would put colours and tool tips on the wrong tabs.
QList<QMdiSubWindow *> VXNMainWindow::SubWindows() const
{
    return MdiArea()->subWindowList(QMdiArea::CreationOrder);
}

int VXNMainWindow::PageCount() const
{
    return SubWindows().size();
}

// Besides answering, this opens a modal warning at the limit, so it belongs where the user has
// asked for a page. Code that just needs the state compares PageCount() with kMaxPages itself.
bool VXNMainWindow::CanAddPage()
{
    if (PageCount() != kMaxPages)
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Add windows"),
                    tr(" Maximum numbers of windows open. Please close some windows!"), QMessageBox::NoButton,
                    this);
    addArialButton(box, tr("OK"), QMessageBox::AcceptRole, ":/icon/res/RVO_BTN_OK.png");
    box.exec();
    return false;
}

// Not a plain getter: with no active sub-window it activates the first created one, which can run
// on_subWindowActivated and swap page data. Null comes back only when the area holds no
// sub-windows.
QMdiSubWindow *VXNMainWindow::ActiveSubWindow()
{
    QMdiSubWindow *active = MdiArea()->activeSubWindow();
    if (active)
        return active;
    const QList<QMdiSubWindow *> subs = SubWindows();
    if (subs.isEmpty())
        return nullptr;
    MdiArea()->setActiveSubWindow(subs.first());
    return subs.first();
}

// Binds the page to a device and returns false as soon as a library call fails; page fields set
// before that keep their new values. A deviceIndex of -1 stands for a new page and looks for a
// free instrument, any other value takes record 0. Both ways fall back to the demo model when no
// device is listed.
bool VXNMainWindow::ConnectPageDevice(QMdiSubWindow *sub, int deviceIndex, int pageKind, bool keepModule)
{
    VirtualSubWindow *page = PageOf(sub);
    if (!page)
        return false;
    const DeviceRecord noRecord{};
    if (deviceIndex == -1) {
        page->strDeviceSN.clear();
        page->iDeviceInfo13 = 16;
        if (pageKind == VirtualSubWindow::LogicAnalyzerPage)
            page->iProtocolID = kLogicAnalyzerProtocol;
        // These two travel as a pair: with devices listed, an index goes with model 0; with an
        // empty list, -1 goes with kDemoModel (303).
        int device = -1;
        int demoModel = kDemoModel;
        if (m_deviceManager->Count() > 0) {
            // A new page takes the first instrument no page holds: the last
            // listed one went to the first page, and a second page then
            // found it taken while the other stayed free.
            device = m_deviceManager->FirstFreeIndex();
            // With no instrument free, the selected one is tried all the same. If that connection
            // fails, AddPage still keeps the page.
            if (device < 0)
                device = m_deviceManager->SelectedIndex();
            const bool listed = device <= 10 && device <= m_deviceManager->Count();
            const DeviceRecord &record = listed ? m_deviceManager->Record(device) : noRecord;
            page->strDeviceSN = record.SerialText();
            page->iUsbType = record.ModelInfo5;
            page->iDeviceInfo13 = record.ModelInfo13;
            fDeviceAttached = true;
            demoModel = 0;
        } else {
            fDeviceAttached = false;
        }
        if (!DeviceLib::ConnectDevice(&page->iVMIndex, device, demoModel, DeviceLib::ProductLine()))
            return false;
    } else if (m_deviceManager->Count() > 0) {
        const DeviceRecord &record = m_deviceManager->Record(0);
        page->strDeviceSN = record.SerialText();
        if (!DeviceLib::ConnectDevice(&page->iVMIndex, 0, 0, DeviceLib::ProductLine()))
            return false;
        page->strDeviceSN = record.SerialText();
        page->iUsbType = record.ModelInfo5;
        page->iDeviceInfo13 = record.ModelInfo13;
        fDeviceAttached = true;
    } else {
        fDeviceAttached = false;
        if (!DeviceLib::ConnectDevice(&page->iVMIndex, -1, kDemoModel, DeviceLib::ProductLine()))
            return false;
    }
    // The protocol can be selected only after ConnectDevice, which receives the address of the
    // iVMIndex used here. While the last session is being resumed this step is left out.
    if (!fResumeLast && !DeviceLib::SelectProtocol(page->iVMIndex, quint32(page->iProtocolID)))
        return false;
    // Binding a protocol-analyzer page's protocol module comes with the page
    // itself; keepModule tells it to keep the module a loaded file brought.
    Q_UNUSED(keepModule)
    return true;
}

// Builds a page and connects it behind a progress dialog. The other pages are swapped out first,
// then fBusy blocks the activation handling during the build, and the explicit activation at the
// end makes the new page current. A failed connection leaves the page open; a protocol-analyzer
// page on a model without protocols is deleted again.
void VXNMainWindow::AddPage(int pageKind)
{
    if (!CanAddPage())
        return;
    if (!HasPageCreator(pageKind)) {
        qWarning().noquote() << "No page of kind" << pageKind << "can be made by this program yet";
        return;
    }
    // The buttons stay off until one of the two exits below sets them again from the page count,
    // so a click during the wait cannot start a second page.
    m_newPageWidget->SetAddButtonsEnabled(false);
    PAWaitStopDlg wait(this);
    wait.PrepareStartupMessage(this, pageKind == VirtualSubWindow::ProtocolAnalyzerPage ? 1 : 0);
    wait.show();
    wait.SetProgress(1);
    // Has to come before fBusy is set, because SwapPages returns at once while it is. The null
    // target makes every existing page inactive.
    if (!fRunning && !fBusy)
        SwapPages(nullptr);
    wait.SetProgress(3);
    fBusy = true;
    QMdiSubWindow *sub = CreatePage(pageKind);
    VirtualSubWindow *page = PageOf(sub);
    if (ConnectPageDevice(sub, -1, pageKind, false)) {
        wait.SetProgress(5);
        int32_t protocols = 0;
        // A failed query counts the same as an answer of zero protocols. It is made after the
        // connection because it needs the page's iVMIndex.
        if (pageKind == VirtualSubWindow::ProtocolAnalyzerPage &&
            (!DeviceLib::GetInfoWord(page->iVMIndex, 1, &protocols) || protocols <= 0)) {
            QMessageBox box(QMessageBox::Warning, tr("Feature Not Supported!"),
                            tr("Protocol Analyzer mode is currently NOT supported in this product model!"),
                            QMessageBox::NoButton, this);
            addArialButton(box, tr("OK"), QMessageBox::AcceptRole, ":/icon/res/RVO_BTN_OK.png");
            box.exec();
            // The page goes with its sub-window, so neither pointer may be used from here on. The
            // button state is set afterwards, when the count no longer includes the dropped page.
            delete sub;
            fBusy = false;
            wait.close();
            m_newPageWidget->SetAddButtonsEnabled(PageCount() != kMaxPages);
            return;
        }
        wait.SetProgress(7);
        UpdateSubWindowTitle(sub);
    }
    wait.SetProgress(10);
    QThread::msleep(100);
    wait.close();

    page->OnDeviceSelected();
    // The page's status tick enables its toolbar and shows its connection.
    // A page that found no free device ticks as well: it is usable at once,
    // to connect one through its device list, not only after it was
    // activated again.
    page->StartStatusTimer();
    page->SetDefaultFileName(PageCount());
    sub->setWindowTitle(page->GetWindowTitle());
    sub->setWindowIcon(QIcon(page->GetReportIcon()));
    sub->showMaximized();
    on_CheckToolbarEnable();
    UpdateTabToolTips();
    // Cleared before the next call, which would otherwise return at once and leave the new page
    // without its activation.
    fBusy = false;
    on_subWindowActivated_Self(sub);
    m_newPageWidget->SetAddButtonsEnabled(PageCount() != kMaxPages);
}

void VXNMainWindow::onAddLA_triggered()
{
    AddPage(VirtualSubWindow::LogicAnalyzerPage);
}

void VXNMainWindow::onAddPA_triggered()
{
    AddPage(VirtualSubWindow::ProtocolAnalyzerPage);
}

void VXNMainWindow::on_actionClose_triggered()
{
    // The page of the shown tab: the area reports no active sub-window while
    // the program is not the active application, and none at all until one
    // was activated (then the first page is the one shown).
    QMdiSubWindow *active = MdiArea()->currentSubWindow();
    if (!active)
        active = ActiveSubWindow();
    if (active)
        active->close();
    on_CheckToolbarEnable();
}

void VXNMainWindow::on_actionClose_All_triggered()
{
    // Closing must not swap pages in and out.
    disconnect(m_activationConnection);
    if (PageCount() > 0)
        MdiArea()->closeAllSubWindows();
}

// The area reports a null sub-window when it loses its active one, for instance from the first of
// the two calls that end ActivatePage. Ignoring it keeps the present page's data in place.
void VXNMainWindow::on_subWindowActivated(QMdiSubWindow *sub)
{
    if (sub)
        on_subWindowActivated_Self(sub);
}

// Activations that arrive while fBusy or fRunning is set are dropped, not queued. Code that holds
// fBusy therefore has to bring the page state up to date itself, as AddPage does at its end.
void VXNMainWindow::on_subWindowActivated_Self(QMdiSubWindow *sub)
{
    if (fBusy || fRunning)
        return;
    if (VirtualSubWindow *page = PageOf(sub))
        SetModeStyle(page->iPageKind != VirtualSubWindow::LogicAnalyzerPage);
    SwapPages(sub);
}

// Switches pages on the calling thread, without the wait dialog. The present value of fBusy is
// handed on as stateOnly.
void VXNMainWindow::ActivatePage(QMdiSubWindow *sub)
{
    const QList<QMdiSubWindow *> subs = SubWindows();
    for (QMdiSubWindow *each : subs) {
        if (VirtualSubWindow *page = PageOf(each))
            SwapPage(page, each == sub, fBusy);
    }
    ShowSwapErrors();
    // Clearing the active sub-window first makes the area report an activation even when sub was
    // the active one already.
    MdiArea()->setActiveSubWindow(nullptr);
    MdiArea()->setActiveSubWindow(sub);
}

// Collects a failure instead of showing it, because the swap job calls this on the worker thread,
// where no message box may open. The caller has to follow with ShowSwapErrors on the GUI thread.
void VXNMainWindow::SwapPage(VirtualSubWindow *page, bool active, bool stateOnly)
{
    if (!page->SwapPageData(active, true, stateOnly))
        m_swapErrors << page->GetWindowTitle().trimmed() + QStringLiteral(": ") + page->LastFileError();
}

void VXNMainWindow::ShowSwapErrors()
{
    if (m_swapErrors.isEmpty())
        return;
    const QString text = m_swapErrors.join(QLatin1Char('\n'));
    // Emptied before the box opens its own event loop, so that the same errors are not shown a
    // second time.
    m_swapErrors.clear();
    QMessageBox box(QMessageBox::Warning, tr("Switch page"), text, QMessageBox::NoButton, this);
    addArialButton(box, tr("OK"), QMessageBox::AcceptRole, ":/icon/res/RVO_BTN_OK.png");
    box.exec();
}

// Makes sub the one active page; null makes all pages inactive. The data work runs on the wait
// dialog's thread while exec() keeps the GUI alive, and fBusy shuts out nested swaps for that
// time. If each page already has the wanted state, no dialog appears.
void VXNMainWindow::SwapPages(QMdiSubWindow *sub)
{
    if (fBusy)
        return;
    VirtualSubWindow *target = PageOf(sub);
    // Each page is asked about the state it should get: true for the target, false for the others.
    // Going from page 1 to page 2, both differ, and one of them is enough to start the job.
    bool needed = target && target->ActiveStateDiffers(true);
    const QList<QMdiSubWindow *> subs = SubWindows();
    for (QMdiSubWindow *each : subs) {
        VirtualSubWindow *page = PageOf(each);
        if (page && each != sub && page->ActiveStateDiffers(false))
            needed = true;
    }
    if (!needed)
        return;
    UpdateTabs();
    if (target)
        target->OnBeforeActivate();
    fBusy = true;
    PAWaitStopDlg wait(this);
    wait.SetSwapJob(this, [this, sub] { OnFileProcFinish(sub); });
    // The job writes and frees, or reads back, the pages' stores on the
    // dialog's thread: no view reads them meanwhile.
    for (QMdiSubWindow *each : subs) {
        if (VirtualSubWindow *page = PageOf(each))
            page->DetachTableModel();
    }
    wait.exec();
    // The models go back only after exec() has returned, and before ShowSwapErrors opens another
    // event loop in which the views may paint.
    for (QMdiSubWindow *each : subs) {
        if (VirtualSubWindow *page = PageOf(each))
            page->AttachTableModel();
    }
    if (target && target->ReloadAfterLoad())
        UpdateSubWindowTitle(sub);
    ShowSwapErrors();
    cMemManager::TrimWorkingSet();
    // Held through the error box as well, so an activation that comes from closing it starts no
    // second swap.
    fBusy = false;
}

// The swap job, on the wait dialog's worker thread.
void VXNMainWindow::OnFileProcFinish(QMdiSubWindow *sub)
{
    // Pages going inactive come first, so their memory is freed before the target's data is read
    // back. The other order would hold both at once.
    const QList<QMdiSubWindow *> subs = SubWindows();
    for (QMdiSubWindow *each : subs) {
        VirtualSubWindow *page = PageOf(each);
        if (page && each != sub)
            SwapPage(page, false, false);
    }
    // Tab colours and toolbars are widget work and must stay off the worker thread. SwapPages has
    // already called UpdateTabs before it starts the job.
    if (QThread::currentThread() == thread())
        UpdateTabs();
    if (VirtualSubWindow *page = PageOf(sub))
        SwapPage(page, true, false);
    // Sent after failures too, since SwapPage records them and carries on.
    emit m_fileJobSignals.sig_ForceStop();
}

void VXNMainWindow::UpdateSubWindowTitle(QMdiSubWindow *sub)
{
    VirtualSubWindow *page = PageOf(sub);
    if (!page)
        return;
    page->StartStatusTimer();
    sub->setWindowIcon(QIcon(page->GetReportIcon()));
    // ElideText limits the title to 32 here; the tool tip set below carries the page's file path.
    sub->setWindowTitle(ElideText(page->GetWindowTitle(), 32));
    sub->showMaximized();
    UpdateTabToolTips();
}

void VXNMainWindow::UpdateTabToolTips()
{
    if (!pTabBar)
        return;
    // The tab font of the constructor stays beside the tool-tip look.
    pTabBar->setStyleSheet(QStringLiteral("QTabBar { font-family: Arial;font-style: normal;font-size: 10pt }"
                                          "QToolTip { border:1px solid grey; color: black; "
                                          "background:rgb(255, 255, 225); opacity: 300;}"));
    const QList<QMdiSubWindow *> subs = SubWindows();
    // Bounded by both counts, so neither the bar nor the list is read past its end if they differ.
    for (int i = 0; i < pTabBar->count() && i < subs.size(); ++i) {
        if (VirtualSubWindow *page = PageOf(subs.at(i)))
            pTabBar->setTabToolTip(i, page->GetFilePath());
    }
}

void VXNMainWindow::UpdateTabs()
{
    const QList<QMdiSubWindow *> subs = SubWindows();
    // Each page's toolbar offers new pages only below the limit.
    for (QMdiSubWindow *sub : subs) {
        if (VirtualSubWindow *page = PageOf(sub))
            page->SetAddPageEnabled(subs.size() != kMaxPages);
    }
    if (!pTabBar)
        return;
    QMdiSubWindow *active = MdiArea()->activeSubWindow();
    for (int i = 0; i < pTabBar->count() && i < subs.size(); ++i) {
        QColor colour(Qt::black);
        // Full black marks the active tab and half-transparent black the others. With no active
        // sub-window all tabs are faded.
        colour.setAlpha(subs.at(i) == active ? 255 : 127);
        pTabBar->setTabTextColor(i, colour);
    }
}

// Puts the new-page widget right behind the last tab, or against the right window edge once the
// tabs reach that far. With the bar at x 4 and the last tab ending at pixel 299, right is 300 and
// x becomes 304. In a window 1000 wide with a widget 80 wide, x is capped at 920.
void VXNMainWindow::LayoutPagesRow()
{
    if (!pTabBar)
        return;
    m_newPageWidget->adjustSize();
    const QPoint barAt = pTabBar->mapTo(this, QPoint(0, 0));
    int right = 0;
    // QRect::right() is the last pixel inside the tab, hence the added 1.
    if (pTabBar->count() > 0)
        right = pTabBar->tabRect(pTabBar->count() - 1).right() + 1;
    const int room = width() - m_newPageWidget->width();
    const int x = qMin(barAt.x() + right, room);
    m_newPageWidget->move(x, barAt.y() + (pTabBar->height() - m_newPageWidget->height()) / 2);
    m_newPageWidget->raise();
}

// Chooses between the page area and the start page by the page count, so it has to run after a
// page was added or closed. m_firstShow lets the window go maximized once when pages appear, and
// later calls leave its size alone. With no pages and fClosing set, neither layout is touched.
void VXNMainWindow::on_CheckToolbarEnable()
{
    UpdateTabs();
    if (PageCount() > 0) {
        MdiArea()->show();
        m_startMenu->hide();
        if (!m_firstShow) {
            m_firstShow = true;
            iWindowMode = 1;
            showMaximized();
        }
        m_newPageWidget->show();
        LayoutPagesRow();
        if (!fInResize) {
            VirtualSubWindow *page = PageOf(MdiArea()->activeSubWindow());
            SetModeStyle(!page || page->iPageKind != VirtualSubWindow::LogicAnalyzerPage);
        }
        m_newPageWidget->SetAddButtonsEnabled(PageCount() != kMaxPages);
    } else if (!fClosing) {
        // Read before m_firstShow and iWindowMode are reset below; after that, nothing would tell
        // whether pages had been shown.
        const bool wasFirstShow = m_firstShow || iWindowMode != 0;
        if (isVisible() && !fInResize)
            showNormal();
        if (fStarted)
            m_firstShow = false;
        QStringList recent;
        ReadRecentFiles(recent);
        m_startMenu->SetRecentFiles(recent);
        m_startMenu->show();
        MdiArea()->hide();
        m_newPageWidget->hide();
        fRestoreSize = true;
        // The layout for the start page happens once per change to it, not
        // from the resize handling (the window's first show resizes it).
        if (iWindowMode != 0 && !fInResize) {
            iWindowMode = 0;
            if (wasFirstShow && !fResumeLast) {
                adjustSize();
                if (const QScreen *screen = QGuiApplication::primaryScreen()) {
                    QRect frame = geometry();
                    frame.moveCenter(screen->availableGeometry().center());
                    setGeometry(frame);
                }
            }
        }
        SetModeStyle(true);
        if (fStarted && fFirstStart) {
            fFirstStart = false;
            // Queued, so that its modal dialogs open from the event loop after this layout is
            // done. fFirstStart limits it to one time, and fStarted keeps it out of the start-up
            // phase.
            QTimer::singleShot(0, this, &VXNMainWindow::CheckWorkingDirectory);
        }
    }
    QTimer::singleShot(100, this, QOverload<>::of(&QWidget::update));
}

// Has to run as a slot, because sender() names the capturing page, which alone stays enabled. In a
// direct call sender() is null and no page is exempt. When capture ends, all sub-windows are
// enabled, whichever page reports it.
void VXNMainWindow::onSubWndSetCapture(bool fCapture)
{
    auto *capturing = qobject_cast<VirtualSubWindow *>(sender());
    const QList<QMdiSubWindow *> subs = SubWindows();
    for (QMdiSubWindow *sub : subs) {
        if (!fCapture || PageOf(sub) != capturing)
            sub->setEnabled(!fCapture);
    }
    if (pTabBar)
        pTabBar->setEnabled(!fCapture);
    m_newPageWidget->setEnabled(!fCapture);
}

void VXNMainWindow::onEnvSettingClicked()
{
    EnvSettingDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<int> changed = dialog.ChangedItems();
    const QList<QMdiSubWindow *> subs = SubWindows();
    for (QMdiSubWindow *sub : subs) {
        if (VirtualSubWindow *page = PageOf(sub))
            page->OnEnvSettingsChanged(changed);
    }
}

// Sets a flag on the candidate pages of a load and neither waits for them nor deletes them. Null
// candidates are passed over, so a call between loads does nothing.
void VXNMainWindow::CancelFileProcessing()
{
    for (const QPointer<QMdiSubWindow> &candidate : {pLaCandidate, pPaCandidate}) {
        if (VirtualSubWindow *page = PageOf(candidate))
            page->fLoadAborted = true;
    }
}

// Without a documents folder or a settings file that opens, nothing is asked. With no working
// directory stored, the selection opens straight away; with one stored, it opens only after a Yes
// to the low-space question.
void VXNMainWindow::CheckWorkingDirectory()
{
    const QString documents = documentFolder();
    if (documents.isEmpty())
        return;
    cSysEnv env;
    if (env.OpenFile(documents + QStringLiteral("/PCBased/LUMIDEX/EnvSettings.vxr")) != 0)
        return;
    QString folder;
    env.ReadString(QStringLiteral("Working Directory"), folder, QString());
    if (!folder.isEmpty()) {
        // Done before the measurement, so that space given back by stale folders already counts as
        // free.
        removeStaleTempFolders();
        if (platform::freeBytesAt(folder) > kLowDiskSpace)
            return;
        QMessageBox box(QMessageBox::Warning, tr("Detecting Low Disk Space"),
                        tr("The selected disk drive space for the working directory is lower than minimum "
                           "suggested value, do you wish to change the working directory?"),
                        QMessageBox::NoButton, this);
        QPushButton *yes = addArialButton(box, tr("Yes"), QMessageBox::YesRole, ":/icon/res/RVO_BTN_OK.png");
        addArialButton(box, tr("No"), QMessageBox::NoRole, ":/icon/res/RVO_BTN_CANCEL.png");
        box.exec();
        // Leaving the box in any way other than Yes keeps the present directory.
        if (box.clickedButton() != yes)
            return;
    }
    // The last argument makes SelectWorkingDirectory store the choice itself, so the returned path
    // is not needed here.
    SelectWorkingDirectory(folder, this, true);
}

// A page can pass itself as except to ask about the others; a null pointer checks all of them.
bool VXNMainWindow::AnyPageBusy(const VirtualSubWindow *except) const
{
    const QList<QMdiSubWindow *> subs = SubWindows();
    return std::any_of(subs.begin(), subs.end(), [except](QMdiSubWindow *sub) {
        const VirtualSubWindow *page = PageOf(sub);
        return page && page != except && page->IsBusy();
    });
}

// Ignoring the enter event means Qt delivers no drop, so no file can arrive during a modal dialog
// or while a page is busy.
void VXNMainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls() && !QApplication::activeModalWidget() && !AnyPageBusy())
        event->acceptProposedAction();
    else
        event->ignore();
}
