// Opening and saving page files: the load and save jobs run on the wait
// dialog's worker thread while the GUI thread shows the dialog.

#include "app/ui/VXNMainWindow.h"

#include "app/core/RecentFileLists.h"
#include "app/core/WorkingFolders.h"
#include "app/core/cMemManager.h"
#include "app/kit/HintMsgWidget.h"
#include "app/kit/MessageHelpers.h"
#include "app/ui/PAInitDlg.h"
#include "app/ui/vxnNewPageWidget.h"
#include "fileio/core/LegacyLawConverter.h"
#include "fileio/ui/VxImportWizardDlg.h"
#include "page/ui/LaToolBar.h"
#include "page/ui/VirtualSubWindow.h"
#include "papage/ui/PAWaitStopDlg.h"
#include "platform/SaveFileCommit.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/SaveAsPageRule.h"
#include "waveform/core/vXDataStream.h"
#include "waveform/ui/SaveAsSettingDlg.h"
#include "waveform/ui/WaveformArea.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QSpacerItem>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

// QT_TRANSLATE_NOOP only marks the text for the translators; tr() looks it up when a dialog opens,
// so a changed language shows from the next dialog on.
const char kOpenFilter[] = QT_TRANSLATE_NOOP("VXNMainWindow", "Wavecrafter files (*.VKW | *LOG | *.LAW)");
const char kSaveFilter[] = QT_TRANSLATE_NOOP("VXNMainWindow", "Wavecrafter files (*.VKW)");

// The folder part of the most recent file, as the start folder of the file
// choosers: cut after its last "\", else after its last "/".
QString recentFolder()
{
    QStringList recent;
    ReadRecentFiles(recent);
    if (recent.isEmpty())
        return QStringLiteral(".");
    const QString first = recent.first();
    int cut = first.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0)
        cut = first.lastIndexOf(QLatin1Char('/'));
    // The separator stays in the result so that a file name can be appended: "D:/work/a.VKW" gives
    // "D:/work/". A name without any separator gives an empty string, not ".".
    return cut < 0 ? QString() : first.left(cut + 1);
}

// A file name placed in that folder, as Save and Save As propose it for a
// page that has none. Without a recent file it goes into the working
// folder, not the one the program was started from; the bare "." was no
// prefix either: put in front it made a hidden ".untitled1.VKW".
QString inRecentFolder(const QString &name)
{
    const QString folder = recentFolder();
    return folder == QLatin1String(".") ? QDir(GetWorkingDirectory()).filePath(name) : folder + name;
}

} // namespace

// Goes by the pages' own fActive flag, not by the sub-window the MDI area holds active. Returns
// null when no page carries the flag.
QMdiSubWindow *VXNMainWindow::ActivePageSub() const
{
    for (QMdiSubWindow *sub : SubWindows()) {
        if (VirtualSubWindow *page = PageOf(sub); page && page->fActive)
            return sub;
    }
    return nullptr;
}

QString VXNMainWindow::OpenFailureText(int index)
{
    // An index outside 1 to 4, 0 included, gives an empty text; ShowOpenFailure turns 0 into 4
    // before it asks.
    switch (index) {
    case 1:
        return tr("Unable to open file!");
    case 2:
        return tr("The file is not validated.");
    case 3:
        return tr(
            "This device does not support the protocol which in the file.\n If you want to open this file, "
            "please re-execute the software after offline.");
    case 4:
        return tr("The page in the file is damaged and cannot be opened.");
    default:
        return QString();
    }
}

// Blocks in the dialog's own event loop until the job ends it, so GUI events, and calls the worker
// posts to this thread, are still handled. fFileOperation is set for exactly that span and is what
// FileJobRunning reports. The load and save callers ignore the result and judge by what the job
// left behind.
bool VXNMainWindow::RunFileJob(PAWaitStopDlg &dialog)
{
    fFileOperation = true;
    const int result = dialog.exec();
    fFileOperation = false;
    return result == QDialog::Accepted;
}

void VXNMainWindow::on_actionOpen_triggered()
{
    if (!CanAddPage())
        return;
    QString name =
        QFileDialog::getOpenFileName(this, tr("Select file to open"), recentFolder(), tr(kOpenFilter));
    // A legacy file is converted first, and name then becomes the page file made from it. When the
    // user keeps the existing file or the conversion fails, nothing is opened.
    if (LegacyLawConverter::IsLawFile(name) && ConvertLawForOpen(name, &name) != LawOpened)
        return;
    // Empty when the user cancelled the file chooser.
    if (!name.isEmpty()) {
        // Must be noted before SwapPages(nullptr): OpenPageFile brings this page back when the
        // open fails.
        m_beforeOpen = ActivePageSub();
        if (!fRunning && !fBusy)
            SwapPages(nullptr);
        // The page count before the load serves as the zero-based number of the new page; the
        // progress text shows it plus one.
        OpenPageFile(name, PageCount());
    }
    on_CheckToolbarEnable();
}

void VXNMainWindow::ShowOpenFailure()
{
    // A body refused without an index of its own reads as damaged.
    const int index = iLoadError.load() != 0 ? iLoadError.load() : 4;
    QMessageBox box(QMessageBox::Critical, QString(), OpenFailureText(index), QMessageBox::Ok, this);
    if (!m_loadErrorDetail.isEmpty())
        box.setInformativeText(m_loadErrorDetail);
    // QMessageBox works out its own size, so a spacer 200 pixels wide across all columns of its
    // layout is what keeps a short message from giving a narrow box.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(200, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(),
                      0, 1, grid->columnCount());
    box.exec();
}

void VXNMainWindow::OpenPendingFiles()
{
    // Works on a copy: onOpenFile appends to m_pendingOpens while fStarted is false, which would
    // change the list under the loop.
    const QStringList files = m_pendingOpens;
    m_pendingOpens.clear();
    for (const QString &file : files)
        onOpenFile(file);
}

void VXNMainWindow::onOpenFile(const QString &file)
{
    // Another program's request that arrives while the window is still
    // being built waits for it, instead of being dropped unseen.
    if (!fStarted) {
        m_pendingOpens << file;
        return;
    }
    emit sig_OpenFileRequested(file);
    if (!CanAddPage()) {
        // No room for another page also ends a resume under way, so the next one starts at the
        // first entry again.
        fResumeLast = false;
        return;
    }
    m_beforeOpen = ActivePageSub();
    if (!fRunning && !fBusy)
        SwapPages(nullptr);
    OpenPageFile(file, PageCount());
    on_CheckToolbarEnable();
}

void VXNMainWindow::onImportSetting()
{
    QString path;
    bool imported = false;
    {
        // The inner scope destroys the wizard before the file is opened, so it does not linger
        // behind the wait dialog.
        VxImportWizardDlg wizard(nullptr, 0, false, this);
        imported = wizard.exec() == QDialog::Accepted && wizard.GetImportedFilePath(path);
    }
    if (imported)
        onOpenFile(path);
}

// The kind of page is known only when the worker thread has read the header, but pages are widgets
// and have to be made on the GUI thread. So a candidate of each kind is made first, LoadPageFile
// fills the one that fits, and the other is deleted. When neither holds anything afterwards, both
// go and the earlier page comes back.
void VXNMainWindow::OpenPageFile(const QString &name, int number)
{
    bool cancelled = false;
    // The page that was active before the open swapped every page out; a
    // failed open brings it back, so the open pages stay as they were.
    QPointer<QMdiSubWindow> previous =
        m_beforeOpen ? m_beforeOpen : QPointer<QMdiSubWindow>(MdiArea()->activeSubWindow());
    m_beforeOpen = nullptr;
    bool failed = false;
    if (!fBusy) {
        fBusy = true;
        pLaCandidate = CreatePage(VirtualSubWindow::LogicAnalyzerPage);
        pPaCandidate = CreatePage(VirtualSubWindow::ProtocolAnalyzerPage);
        if (!pLaCandidate && !pPaCandidate)
            qWarning().noquote() << "No page can be made by this program yet to open" << name;
        // Both candidates would appear as tabs while the file loads; the bar stays hidden until
        // the surplus one is gone.
        if (pTabBar)
            pTabBar->hide();
        // Both values are left over from the last open and are read by ShowOpenFailure, so they
        // are cleared before the job can set them.
        iLoadError = 0;
        m_loadErrorDetail.clear();
        PAWaitStopDlg wait(this);
        wait.SetLoadJob(this, [this, name, number] { OnFileProcFinish(name, number); });
        // The job fills a candidate's store on the dialog's thread: no view
        // reads it meanwhile.
        for (const QPointer<QMdiSubWindow> &candidate : {pLaCandidate, pPaCandidate}) {
            if (VirtualSubWindow *page = PageOf(candidate))
                page->DetachTableModel();
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RunFileJob(wait);
        QApplication::restoreOverrideCursor();

        VirtualSubWindow *la = PageOf(pLaCandidate);
        VirtualSubWindow *pa = PageOf(pPaCandidate);
        // The load job is over once RunFileJob has returned, so the views may read the stores
        // again.
        for (VirtualSubWindow *page : {la, pa}) {
            if (page)
                page->AttachTableModel();
        }
        // The logic-analyzer candidate is asked first and the other only when it holds nothing, so
        // at most one is kept. If neither holds anything, the open counts as failed.
        const bool laHolds = la && la->ReloadAfterLoad();
        const bool paHolds = !laHolds && pa && pa->ReloadAfterLoad();
        bool formatChanged = false;
        for (VirtualSubWindow *page : {la, pa}) {
            if (page) {
                // Gathered here because one candidate is deleted soon, while the warning waits
                // until the end. The flag is cleared so that the kept page does not raise it
                // again.
                formatChanged = formatChanged || page->fSettingsFormatChanged;
                page->fSettingsFormatChanged = false;
            }
        }
        // Read before the candidates are deleted. A cancelled open shows no failure message and
        // ends a resume.
        cancelled = pa ? pa->fLoadAborted.load() : (la && la->fLoadAborted.load());
        QMdiSubWindow *kept = laHolds ? pLaCandidate.data() : paHolds ? pPaCandidate.data() : nullptr;
        QMdiSubWindow *dropped = laHolds ? pPaCandidate.data() : paHolds ? pLaCandidate.data() : nullptr;
        if (kept) {
            // Null when only one kind of page could be made; deleting null does nothing.
            delete dropped;
            ActivatePage(kept);
            // The views built from the file may have marked the page
            // changed: the title shows it as the file is.
            VirtualSubWindow *page = PageOf(kept);
            page->SetDataChanged(false);
            UpdateSubWindowTitle(kept);
            if (laHolds)
                page->ReloadAfterLoad();
            if (!fResumeLast)
                AddRecentFile(name);
        } else {
            failed = true;
            // The members are QPointers, so a candidate that is already gone reads as null here
            // and is not deleted twice.
            delete pLaCandidate.data();
            delete pPaCandidate.data();
        }
        pLaCandidate = nullptr;
        pPaCandidate = nullptr;
        if (pTabBar)
            pTabBar->show();
        cMemManager::TrimWorkingSet();
        // Released before the message boxes: their event loops can deliver another open request,
        // which would be turned away while the flag is set.
        fBusy = false;
        // previous is a QPointer as well: a page that was closed during the job is not activated
        // again.
        if (failed && previous && !fRunning) {
            MdiArea()->setActiveSubWindow(previous);
            SwapPages(previous);
        }
        // Only now, over the pages and tabs as they were before the open.
        if (failed && !cancelled)
            ShowOpenFailure();
        if (formatChanged) {
            QMessageBox box(QMessageBox::Warning, tr("Settings Format Changed"),
                            tr("Please update the Settings before running new capture!!"),
                            QMessageBox::NoButton, this);
            QPushButton *ok = box.addButton(tr("OK"), QMessageBox::AcceptRole);
            ok->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")));
            ok->setFont(QFont(QStringLiteral("Arial"), 9));
            box.exec();
        }
    }
    // The timer lets this call return before the next file begins, so resuming several files does
    // not nest one open inside another. A file that fails does not stop the resume; a cancelled
    // one does.
    if (fResumeLast && !cancelled)
        QTimer::singleShot(1, this, &VXNMainWindow::onResumeLast_triggered);
    else
        fResumeLast = false;
}

// The page body after a header: versions 3 and 4 hold it as one compressed
// byte array, later ones in the (block-compressed) stream itself.
bool VXNMainWindow::LoadPageBody(const PageFileHeader &header, vXDataStream &stream, VirtualSubWindow *page)
{
    if (!header.HasWholeCompressedBody())
        return page->LoadPage(stream, false);
    QByteArray packed;
    stream >> packed;
    // qUncompress returns an empty array for data it cannot unpack, so the page then reads from an
    // empty stream.
    QByteArray body = qUncompress(packed);
    vXDataStream inner(&body, QIODevice::ReadOnly);
    // The outer stream is tested first: if the packed array could not be read in full, the page is
    // not asked to load it.
    return !stream.hasError() && page->LoadPage(inner, false);
}

// The load job, on the wait dialog's worker thread.
void VXNMainWindow::OnFileProcFinish(const QString &file, int number)
{
    pLastLoaded = LoadPageFile(file, number);
    // Sent after a failed load too, since this is what ends the wait dialog. Failure travels
    // separately, as a null pLastLoaded and an index in iLoadError.
    emit m_fileJobSignals.sig_ForceStop();
}

// Fills one of the two candidates, which must exist before the call, and returns its sub-window.
// Null comes with iLoadError: 1 when the file cannot be opened, 2 when the header is refused or no
// candidate of its kind exists, 3 when the page refuses the device, 4 when the body cannot be
// read. It normally runs on the worker thread, but checks the current thread wherever GUI objects
// are involved, so a call from the GUI thread works too.
QMdiSubWindow *VXNMainWindow::LoadPageFile(const QString &name, int number)
{
    SetProgress(0);
    emit m_fileJobSignals.sig_OnFileProcStart(true, name);
    for (const QPointer<QMdiSubWindow> &candidate : {pLaCandidate, pPaCandidate}) {
        if (VirtualSubWindow *page = PageOf(candidate))
            page->fLoadAborted = false;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        iLoadError = 1;
        return nullptr;
    }
    const QString shown = name.size() > 16 ? QStringLiteral("...") + name.mid(16) : name;
    const QString text = tr("Load file") + QStringLiteral(" #%1 - %2").arg(number + 1).arg(shown);
    // Widgets may be touched on the GUI thread only, so a call from the worker is queued to the
    // splash instead of made directly.
    if (m_splash && QThread::currentThread() == thread())
        m_splash->ShowStartupText(text);
    else if (m_splash)
        QMetaObject::invokeMethod(m_splash, "ShowStartupText", Qt::QueuedConnection, Q_ARG(QString, text));

    vXDataStream stream(&file);
    PageFileHeaderReader reader;
    QMdiSubWindow *sub = nullptr;
    // A refused header leaves sub null, just as a kind without a candidate does, so one test below
    // covers both.
    if (reader.Read(stream)) {
        const PageFileHeader &header = reader.header();
        FileVersion = header.fileVersion;
        sub = header.pageKind == VirtualSubWindow::LogicAnalyzerPage ? pLaCandidate.data()
                                                                     : pPaCandidate.data();
    }
    VirtualSubWindow *page = PageOf(sub);
    if (!page) {
        iLoadError = 2;
        // Why the header was refused, shown below the message.
        m_loadErrorDetail = reader.errorString();
        return nullptr;
    }
    const PageFileHeader &header = reader.header();
    // Binding the device further down builds the page's protocol, so the values from the header
    // have to be on the page before it.
    page->strFileDeviceSN = header.deviceSerial;
    page->iProtocolID = header.protocolId;
    page->iFileUsbType = header.deviceValue;
    page->SetOpenedFile(name, number);
    // Tells the page that this body has no measurement block; it is cleared once the load has
    // succeeded.
    page->fConvertedBody = m_openingConverted;
    // Binding the device builds the page's protocol, its capture session,
    // columns and trend graph: objects of the GUI thread, made there while
    // this job waits (the GUI thread is in the wait dialog's loop).
    bool refused = false;
    const auto bind = [&] {
        // OnDeviceSelected is asked only when ConnectPageDevice returned true. Without a bound
        // device nothing can be refused and the load goes on.
        refused = ConnectPageDevice(sub, number, header.pageKind, true) && !page->OnDeviceSelected();
    };
    // A blocking queued call from the GUI thread to itself would wait forever, so there the lambda
    // is called directly. From the worker the call returns only when the binding is done, which is
    // why the lambda may capture locals by reference.
    if (QThread::currentThread() == thread())
        bind();
    else
        QMetaObject::invokeMethod(this, bind, Qt::BlockingQueuedConnection);
    if (refused) {
        file.close();
        SetProgress(10000);
        iLoadError = 3;
        return nullptr;
    }
    if (!LoadPageBody(header, stream, page)) {
        // A valid header over a body the page cannot read: a message of its
        // own, with the page's reason.
        iLoadError = 4;
        m_loadErrorDetail = page->LastFileError();
        return nullptr;
    }
    page->fConvertedBody = false;
    page->fDataChanged = false;
    return sub;
}

void VXNMainWindow::onSave_triggered()
{
    if (QMdiSubWindow *sub = ActiveSubWindow())
        onSave_triggered(sub);
}

// Returns false when the file chooser is cancelled or RunSaveJob does not save. A sub-window
// without a page and an unchanged page count as saved. The exit depends on this:
// onSaveAll_triggered(true) stops at the first false.
bool VXNMainWindow::onSave_triggered(QMdiSubWindow *sub)
{
    m_lastSaveFailed = false;
    VirtualSubWindow *page = PageOf(sub);
    if (!page)
        return true;
    QString name = page->GetFilePath();
    // A bare name would be written into whatever directory the process currently runs in, so a
    // changed page with such a name is asked for its place as an untitled one is.
    const bool nameless = page->fDataChanged && page->PathNamesNoFolder();
    if (page->fUntitled || nameless) {
        name = QFileDialog::getSaveFileName(this, tr("Save file"), inRecentFolder(name), tr(kSaveFilter));
        if (name.isEmpty())
            return false;
    }
    if (!page->fDataChanged)
        return true;
    if (!RunSaveJob(page, name, sub, QString()))
        return false;
    AddRecentFile(name);
    return true;
}

// Saves one page to name behind the wait dialog and reports the outcome to the user itself, so
// callers only need the result. Returns false without any message when another job holds fBusy.
bool VXNMainWindow::RunSaveJob(VirtualSubWindow *page, const QString &name, QMdiSubWindow *sub,
                               const QString &titleSuffix)
{
    if (fBusy)
        return false;
    fBusy = true;
    // Cleared first, so that a job ending without a result counts as a failed save.
    fSaveSucceeded = false;
    PAWaitStopDlg wait(this);
    wait.SetTitle(titleSuffix);
    wait.SetSaveJob(this, [this, page, name, sub] { OnFileProcFinish(page, name, sub); });
    // Paired with ResumeAfterSave, which has to run after a failed save as well.
    page->BreakBackgroundThread();
    RunFileJob(wait);
    page->ResumeAfterSave();
    // The worker's flag decides, not how the dialog was closed: only the flag tells whether the
    // file was written.
    const bool saved = fSaveSucceeded;
    m_lastSaveFailed = !saved;
    if (saved) {
        page->SetDataChanged(false);
        sub->setWindowTitle(page->GetWindowTitle());
    } else {
        QString text = tr("The page could not be saved to %1; the file on disk is unchanged.").arg(name);
        if (!page->LastFileError().isEmpty())
            text += QLatin1Char('\n') + page->LastFileError();
        QMessageBox::critical(this, tr("Save file"), text);
    }
    cMemManager::TrimWorkingSet();
    fBusy = false;
    return saved;
}

// The save job, on the wait dialog's worker thread.
void VXNMainWindow::OnFileProcFinish(VirtualSubWindow *page, const QString &file, QMdiSubWindow *)
{
    fSaveSucceeded = SavePageFile(page, file);
    // The path changes only after a successful write, so a failed save leaves the page tied to its
    // earlier file.
    if (fSaveSucceeded)
        page->strFilePath = file;
    emit m_fileJobSignals.sig_ForceStop();
}

// The one writer behind page saves, range saves, the environment page and the conversion to a
// logic-analyzer page; they differ in the body function and, for the conversion, in the kind. The
// opened flag lets a caller tell a file that could not be opened from one that failed while being
// written.
bool VXNMainWindow::WritePage(VirtualSubWindow *page, const QString &name,
                              const std::function<bool(vXDataStream &)> &body, int kind, bool *opened)
{
    if (kind == 0)
        kind = page->iPageKind;
    // The page goes to a file beside the old one, which replaces it only
    // when every write succeeded: a failed save keeps the previous file.
    QSaveFile file(name);
    const bool open = file.open(QIODevice::WriteOnly);
    if (opened)
        *opened = open;
    if (!open)
        return false;
    PageFileHeader header;
    header.pageKind = kind;
    header.deviceSerial = page->strDeviceSN;
    header.protocolId = page->iProtocolID;
    header.deviceValue = page->iUsbType;
    bool ok;
    {
        // The stream has a scope of its own, so it is gone before the file is committed or
        // cancelled. The body function runs only when the header could be written.
        vXDataStream stream(&file);
        ok = WritePageFileHeader(stream, header, kind, true) && body(stream);
        // The last blocks reach the file here; a failure of theirs is the
        // save's reason too.
        if (!stream.Finish() && ok) {
            page->NoteFileError(stream.errorString());
            ok = false;
        }
    }
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    return platform::commitSaveFile(file);
}

bool VXNMainWindow::SavePageFile(VirtualSubWindow *page, const QString &name)
{
    SetProgress(0);
    // Announces the file to the wait dialog; false stands for a save, where LoadPageFile sends
    // true.
    emit m_fileJobSignals.sig_OnFileProcStart(false, name);
    return WritePage(page, name,
                     [page](vXDataStream &stream) { return page->SavePage(stream, false, true, -1, -1); });
}

void VXNMainWindow::onSaveAll_triggered()
{
    onSaveAll_triggered(false);
}

// With fClose false each page is saved in turn, a failure does not stop the others and the result
// is true. With fClose true this is the question asked at exit: the user decides page by page, and
// false means that the window must stay open. A busy window gives false at once in both cases.
bool VXNMainWindow::onSaveAll_triggered(bool fClose)
{
    if (fBusy)
        return false;
    const QList<QMdiSubWindow *> subs = SubWindows();
    if (!fClose) {
        for (QMdiSubWindow *sub : subs)
            onSave_triggered(sub);
        on_CheckToolbarEnable();
        return true;
    }
    // Counted ahead, because the number of modified pages decides which buttons the box offers.
    int modified = 0;
    for (QMdiSubWindow *sub : subs) {
        if (VirtualSubWindow *page = PageOf(sub))
            modified += page->fDataChanged ? 1 : 0;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Wavecrafter 3000 series"),
                    tr("Save Change to...                                 "), QMessageBox::NoButton, this);
    enum
    {
        // The order of the values counts: the default branch below saves for a state up to
        // SaveAll, so the two refusing answers have to stay above it.
        NoAnswer = 0,
        Save = 1,
        SaveAll = 2,
        No = 3,
        NoToAll = 4
    };
    int state = NoAnswer;
    for (QMdiSubWindow *sub : subs) {
        VirtualSubWindow *page = PageOf(sub);
        if (!page)
            continue;
        // After No to All the remaining pages lose their change mark without a question. With
        // three modified pages and that answer on the second, the third is never asked about.
        if (state == NoToAll || !page->fDataChanged) {
            page->SetDataChanged(false);
            continue;
        }
        box.setInformativeText(page->GetFilePath());
        // One modified page is asked Save, No or Cancel; several are asked
        // with Save All and No to All as well, until one of those is given.
        int answer = QMessageBox::SaveAll;
        // When Save All was given for an earlier page neither branch runs, and the preset answer
        // saves this page without showing the box.
        if (modified == 1) {
            box.setStandardButtons(QMessageBox::Save | QMessageBox::No | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Save);
            answer = ExecTranslatedMessageBox(box);
        } else if (state != SaveAll) {
            box.setStandardButtons(QMessageBox::Save | QMessageBox::SaveAll | QMessageBox::No |
                                   QMessageBox::NoToAll | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::SaveAll);
            answer = ExecTranslatedMessageBox(box);
        }
        bool save = true;
        switch (answer) {
        case QMessageBox::Save:
            state = Save;
            break;
        case QMessageBox::SaveAll:
            state = SaveAll;
            break;
        case QMessageBox::No:
        case QMessageBox::NoToAll:
            state = answer == QMessageBox::No ? No : NoToAll;
            page->SetDataChanged(false);
            // Continues the loop over the pages, not the switch, so the save after it is skipped.
            continue;
        case QMessageBox::Cancel:
            return false;
        default:
            save = state <= SaveAll;
            break;
        }
        // A page that could not be saved keeps the program open.
        if (save && !onSave_triggered(sub))
            return false;
    }
    on_CheckToolbarEnable();
    return true;
}

bool VXNMainWindow::SavePageFileRange(VirtualSubWindow *page, const QString &name, int rangeStart,
                                      int rangeEnd)
{
    // Sends no start signal and resets no progress, unlike SavePageFile; OnFileProcFinishSaveAs
    // has done both before calling it.
    return WritePage(page, name, [page, rangeStart, rangeEnd](vXDataStream &stream) {
        return page->SavePage(stream, false, false, rangeStart, rangeEnd);
    });
}

void VXNMainWindow::onSaveAs_triggered()
{
    QMdiSubWindow *sub = ActiveSubWindow();
    VirtualSubWindow *page = PageOf(sub);
    if (!page)
        return;
    QString path = page->GetFilePath();
    if (page->fUntitled || page->PathNamesNoFolder())
        path = inRecentFolder(path);
    std::unique_ptr<SaveAsSettingDlg> dialog;
    SaveAsSettingDlg::Services services;
    // The dialog hands over range codes while the page estimates between cursor numbers, so both
    // ends are converted first.
    services.estimate = [page](int fileType, int from, int to) {
        const int a = SAVE_AS_OPTION::CursorOfRangeCode(from);
        const int b = SAVE_AS_OPTION::CursorOfRangeCode(to);
        return quint64(fileType == SAVE_AS_OPTION::TransitionalText ? page->EstimateTransTextSize(a, b)
                                                                    : page->EstimateSampleTextSize(a, b));
    };
    // The folder box offers the paths last saved with each output type.
    services.readRecent = [](const QString &key) {
        QStringList list;
        ReadRecentList(key, list);
        return list;
    };
    services.saveRecent = [](const QString &key, const QString &chosen) { SaveRecentList(key, chosen); };
    // A protocol-analyzer page has its range chosen by rows and a logic-analyzer page by cursors,
    // so the dialog gets either the row count or the cursors' valid flags.
    if (page->iPageKind == VirtualSubWindow::ProtocolAnalyzerPage) {
        dialog = std::make_unique<SaveAsSettingDlg>(page->SaveAsRowCount(), path, this, services);
    } else {
        // Starts as all zero: for a page without a waveform area every cursor reads as not valid.
        quint8 shown[CURSOR_INFO::CursorCount] = {};
        if (auto *area = page->findChild<WaveformArea *>()) {
            const CURSOR_INFO &cursors = area->Model().cursors.info;
            std::copy(cursors.fCursorValid, cursors.fCursorValid + CURSOR_INFO::CursorCount, shown);
        }
        dialog = std::make_unique<SaveAsSettingDlg>(shown, path, this, services);
    }
    if (dialog->exec() != QDialog::Accepted)
        return;
    const SAVE_AS_OPTION option = dialog->Option();
    RunSaveAsJob(page, sub, option);
    on_CheckToolbarEnable();
    AddRecentFile(option.path);
}

// Asked twice in one save: by the worker, to decide whether the page's path moves to the new file,
// and by the GUI thread, to decide whether the change mark is cleared. Sharing the rule keeps the
// two in step.
bool VXNMainWindow::TakesSavedFile(const VirtualSubWindow *page, const SAVE_AS_OPTION &option)
{
    return SaveAsPageRule::TakesFile(option, page->iPageKind == VirtualSubWindow::ProtocolAnalyzerPage,
                                     page->SaveAsRowCount());
}

// Follows the same steps as RunSaveJob; the difference lies in what a success means for the page.
bool VXNMainWindow::RunSaveAsJob(VirtualSubWindow *page, QMdiSubWindow *sub, const SAVE_AS_OPTION &option)
{
    if (fBusy)
        return false;
    fBusy = true;
    fSaveSucceeded = false;
    PAWaitStopDlg wait(this);
    wait.SetTitle(QString());
    wait.SetJob(
        PAWaitStopDlg::SaveAsJob, this,
        [this, page, sub, option] { OnFileProcFinishSaveAs(page, sub, option); }, false);
    page->BreakBackgroundThread();
    RunFileJob(wait);
    page->ResumeAfterSave();
    const bool saved = fSaveSucceeded;
    m_lastSaveFailed = !saved;
    // A success that does not make the file the page's own, such as an excerpt, leaves the change
    // mark and the title alone, since the page as a whole is still unsaved.
    if (saved && TakesSavedFile(page, option)) {
        page->SetDataChanged(false);
        sub->setWindowTitle(page->GetWindowTitle());
    } else if (!saved) {
        QString text = tr("%1 could not be written; the file on disk is unchanged.").arg(option.path);
        if (!page->LastFileError().isEmpty())
            text += QLatin1Char('\n') + page->LastFileError();
        QMessageBox::critical(this, tr("Save file"), text);
    }
    cMemManager::TrimWorkingSet();
    fBusy = false;
    return saved;
}

// The save-as job, on the wait dialog's worker thread. The range arrives as
// the character codes of two cursors ('A' to 'Z', 0 for the buffer ends);
// the page takes cursor numbers.
void VXNMainWindow::OnFileProcFinishSaveAs(VirtualSubWindow *page, QMdiSubWindow *,
                                           const SAVE_AS_OPTION &option)
{
    SetProgress(0);
    emit m_fileJobSignals.sig_OnFileProcStart(false, option.path);
    // Only a logic-analyzer page's range is converted from cursor codes; the values of a
    // protocol-analyzer page are passed on as they are.
    const int from = page->iPageKind == VirtualSubWindow::ProtocolAnalyzerPage
                         ? option.rangeStart
                         : SAVE_AS_OPTION::CursorOfRangeCode(option.rangeStart);
    const int to = page->iPageKind == VirtualSubWindow::ProtocolAnalyzerPage
                       ? option.rangeEnd
                       : SAVE_AS_OPTION::CursorOfRangeCode(option.rangeEnd);
    bool ok = false;
    switch (option.fileType) {
    case SAVE_AS_OPTION::PageFile:
        ok = SavePageFileRange(page, option.path, from, to);
        // An excerpt is a copy: the page stays the file it was.
        if (ok && TakesSavedFile(page, option))
            page->strFilePath = option.path;
        break;
    case SAVE_AS_OPTION::TransitionalText:
        ok = page->SaveTransText(option.path, from, to, option.flags);
        break;
    case SAVE_AS_OPTION::Text:
        ok = page->SaveSampleText(option.path, from, to, option.flags);
        break;
    // An unknown type writes nothing, and since ok stays false it is reported as a failed save.
    default:
        break;
    }
    fSaveSucceeded = ok;
    emit m_fileJobSignals.sig_ForceStop();
}

QString VXNMainWindow::AutoSaveName(const QString &folder, const QDateTime &when, int counter)
{
    QString base = folder;
    // Either kind of slash counts as an end, so no second one is added. An empty folder gives a
    // bare file name.
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')) && !base.endsWith(QLatin1Char('\\')))
        base += QLatin1Char('/');
    base += QStringLiteral("VK_%1_%2")
                .arg(when.toString(QStringLiteral("yyyyMMdd")), when.toString(QStringLiteral("hhmmss")));
    base += QStringLiteral("_%1").arg(counter);
    // A clash keeps the name's form and counts up before the extension, so
    // no earlier save is overwritten.
    QString name = base + QStringLiteral(".VKW");
    // At 14:07:09 with counter 3 the name ends in "_140709_3.VKW"; if that is taken,
    // "_140709_3_1.VKW" is tried, then "_140709_3_2.VKW". arg() works on the suffix alone, so a
    // percent sign in the folder name is left as it is.
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = base + QStringLiteral("_%1.VKW").arg(n);
    return name;
}

QString VXNMainWindow::NextAutoSaveName(VirtualSubWindow *page)
{
    // Every call uses up a number of the page's counter, even if nothing is saved under the name
    // afterwards.
    return AutoSaveName(GetWorkingDirectory(), QDateTime::currentDateTime(), page->iAutoSaveCount++);
}

void VXNMainWindow::onAutoSave_triggered()
{
    // A page asks after its capture, with no file job running: the save runs
    // even while the window counts a capture as running.
    const bool busy = fBusy;
    // RunSaveJob refuses to start while fBusy is set and leaves it false when it ends, so the flag
    // is lowered for the save and the earlier value put back afterwards.
    fBusy = false;
    onAutoSave_triggered(ActiveSubWindow());
    fBusy = busy;
}

void VXNMainWindow::onAutoSave_triggered(QMdiSubWindow *sub)
{
    VirtualSubWindow *page = PageOf(sub);
    if (!page)
        return;
    const QString name = NextAutoSaveName(page);
    if (page->fDataChanged)
        RunSaveJob(page, name, sub, tr("- Auto Save"));
    on_CheckToolbarEnable();
}

// A load reduced to the header, the page of its kind and the body: it runs on the calling thread
// and sets neither iLoadError nor the recent files. A file whose kind has no page among the
// arguments gives 0.
int VXNMainWindow::OpenFileForBatch(const QString &name, QMdiSubWindow *laSub, QMdiSubWindow *paSub)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    vXDataStream stream(&file);
    PageFileHeaderReader reader;
    if (!reader.Read(stream))
        return 0;
    const PageFileHeader &header = reader.header();
    const bool la = header.pageKind == VirtualSubWindow::LogicAnalyzerPage;
    VirtualSubWindow *page = PageOf(la ? laSub : paSub);
    if (!page)
        return 0;
    return LoadPageBody(header, stream, page) ? (la ? 1 : 2) : 0;
}

void VXNMainWindow::dropEvent(QDropEvent *event)
{
    bool alreadyOpen = false;
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString name = url.toLocalFile();
        bool open = false;
        // The list is fetched again for each dropped file, so a file opened earlier in the same
        // drop is found as well. Paths are compared without regard to case.
        for (QMdiSubWindow *sub : SubWindows()) {
            if (VirtualSubWindow *page = PageOf(sub))
                open = open || page->GetFilePath().compare(name, Qt::CaseInsensitive) == 0;
        }
        if (open) {
            alreadyOpen = true;
            continue;
        }
        QString page = name;
        if (LegacyLawConverter::IsLawFile(name)) {
            const LawOutcome outcome = ConvertLawForOpen(name, &page);
            // Keeping the existing page file ends the whole drop, later files included, while a
            // failed conversion skips only its own file.
            if (outcome == LawKept) {
                event->acceptProposedAction();
                return;
            }
            if (outcome == LawFailed)
                continue;
        }
        onOpenFile(page);
    }
    event->acceptProposedAction();
    // One hint, however many of the dropped files were open already, shown after the others have
    // been opened.
    if (alreadyOpen) {
        auto *hint = new HintMsgWidget(this);
        hint->SetTexts(tr("Target File Already Opened!"), QString(), QString(), QString());
        hint->MoveCenterTo(mapToGlobal(rect().center()));
        SetColorStyleSheet(hint, QColor(0, 0, 0), QColor(192, 192, 192));
        hint->show();
    }
}

// *pagePath is written only on success, and as the last step. on_actionOpen_triggered passes the
// same string for both arguments, so lawPath changes with that assignment and must not be read
// after it.
VXNMainWindow::LawOutcome VXNMainWindow::ConvertLawForOpen(const QString &lawPath, QString *pagePath)
{
    const QString target = LegacyLawConverter::PagePathFor(lawPath);
    if (!askOverwrite(target, this))
        return LawKept;
    LegacyLawConverter converter;
    converter.Setup(0, lawPath, 1, target);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs on the GUI thread, so the window does not respond until the conversion has ended; the
    // wait cursor shows this and is taken back before any message box appears.
    converter.Run();
    QApplication::restoreOverrideCursor();
    if (converter.Status() != LegacyLawConverter::Converted) {
        QMessageBox box(QMessageBox::Critical, tr("File Open Error"), converter.ErrorString(), QMessageBox::Ok,
                        this);
        box.exec();
        return LawFailed;
    }
    // Warnings do not fail the conversion: the user is told what could not be read, and the file
    // is opened all the same.
    if (!converter.Warnings().isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("File Convertion"),
                        tr("%1 was converted, but not all of it could be read:").arg(lawPath),
                        QMessageBox::Ok, this);
        box.setInformativeText(converter.Warnings().join(QLatin1Char('\n')));
        box.exec();
    }
    *pagePath = target;
    return LawOpened;
}

void VXNMainWindow::onCvtToLA_triggered(VirtualSubWindow *page, bool withScope)
{
    if (!page || !CanAddPage())
        return;
    if (withScope) {
        QMessageBox box(QMessageBox::Warning, tr("File Convertion"),
                        tr("DSO stacking function is not supported in Protocol Analyzer mode, save current "
                           "settings to Logic Analyzer mode and continue?"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        if (box.exec() != QMessageBox::Ok)
            return;
    }
    // The name of the converted file is derived from the page's path, so a page without one cannot
    // be converted, nor can one without samples.
    if (page->strFilePath.isEmpty() || !page->HasWaveformSamples())
        return;
    const QString name = convertedLaPagePath(page->strFilePath, GetTempDirectory());
    QString why;
    bool opened = false;
    // The header gets the logic-analyzer kind instead of the page's own, so that LoadPageFile
    // later picks the logic-analyzer candidate for this file.
    const bool written =
        WritePage(page, name, [&](vXDataStream &stream) { return page->WriteConvertedLaBody(stream, &why); },
                  VirtualSubWindow::LogicAnalyzerPage, &opened);
    if (!opened) {
        QMessageBox box(QMessageBox::NoIcon, QString(), tr("File open error!!"), QMessageBox::Ok);
        if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
            grid->addItem(new QSpacerItem(200, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(),
                          0, 1, grid->columnCount());
        box.exec();
    } else if (!written) {
        if (!why.isEmpty())
            qWarning().noquote() << "Converting" << page->strFilePath << "failed:" << why;
        QMessageBox box(QMessageBox::NoIcon, QString(), tr("Data Save Error"), QMessageBox::Ok);
        box.exec();
    } else {
        // Shown without a job and without blocking, as a mere message; OpenPageFile brings up a
        // wait dialog of its own for the load.
        PAWaitStopDlg wait(this);
        wait.OnSetMsg2(tr("Converting Protocol Analyzer to Logic Analyzer..."));
        wait.show();
        if (!fRunning && !fBusy)
            SwapPages(nullptr);
        wait.SetProgress(5);
        // OpenPageFile returns nothing, so the new page is found by comparing the sub-windows
        // before and after it.
        const QList<QMdiSubWindow *> before = SubWindows();
        // Set for this one open only; LoadPageFile copies it to the page it fills.
        m_openingConverted = true;
        OpenPageFile(name, before.size());
        m_openingConverted = false;
        wait.SetProgress(10);
        QThread::msleep(100);
        wait.close();
        on_CheckToolbarEnable();
        const QList<QMdiSubWindow *> after = SubWindows();
        QMdiSubWindow *added = nullptr;
        for (QMdiSubWindow *sub : after) {
            if (!before.contains(sub))
                added = sub;
        }
        // A failed or cancelled open leaves the number of sub-windows as it was, and then there is
        // no page to mark.
        if (after.size() == before.size() + 1 && added) {
            // The file lives in the temporary folder, which the next start
            // empties: the page is new, so Save asks where it goes.
            VirtualSubWindow *converted = PageOf(added);
            converted->SetDataChanged(true);
            converted->fUntitled = true;
            UpdateSubWindowTitle(added);
            // Stacking can be connected only now that a logic-analyzer page with its toolbar
            // exists.
            if (withScope && converted->pToolBar)
                converted->pToolBar->on_pbConnectDSO_clicked();
        }
    }
    // Reached whether the conversion worked or not, so the add buttons match the page count again:
    // they are disabled at kMaxPages, which is 10.
    m_newPageWidget->SetAddButtonsEnabled(PageCount() != kMaxPages);
}
