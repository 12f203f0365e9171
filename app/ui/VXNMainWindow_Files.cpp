// Opening and saving page files: the load and save jobs run on the wait
// dialog's worker thread while the GUI thread shows the dialog.

#include "app/ui/VXNMainWindow.h"

#include "app/core/PageFileHeader.h"
#include "app/core/RecentFileLists.h"
#include "app/core/cMemManager.h"
#include "app/ui/MessageHelpers.h"
#include "app/ui/PAInitDlg.h"
#include "lapage/ui/VirtualSubWindow.h"
#include "papage/ui/PAWaitStopDlg.h"
#include "waveform/core/vXDataStream.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSpacerItem>
#include <QTabBar>
#include <QThread>
#include <QTimer>

namespace {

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
    return cut < 0 ? QString() : first.left(cut + 1);
}

} // namespace

QString VXNMainWindow::OpenFailureText(int index)
{
    switch (index) {
    case 1:
        return tr("Unable to open file!");
    case 2:
        return tr("The file is not validated.");
    case 3:
        return tr(
            "This device does not support the protocol which in the file.\n If you want to open this file, "
            "please re-execute the software after offline.");
    default:
        return QString();
    }
}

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
    const QString name =
        QFileDialog::getOpenFileName(this, tr("Select file to open"), recentFolder(), tr(kOpenFilter));
    if (!name.isEmpty()) {
        if (!fRunning && !fBusy)
            SwapPages(nullptr);
        OpenPageFile(name, PageCount());
    }
    on_CheckToolbarEnable();
}

void VXNMainWindow::onOpenFile(const QString &file)
{
    emit sig_OpenFileRequested(file);
    if (!CanAddPage()) {
        fResumeLast = false;
        return;
    }
    if (!fRunning && !fBusy)
        SwapPages(nullptr);
    OpenPageFile(file, PageCount());
    on_CheckToolbarEnable();
}

void VXNMainWindow::OpenPageFile(const QString &name, int number)
{
    bool cancelled = false;
    if (!fBusy) {
        fBusy = true;
        pLaCandidate = CreatePage(VirtualSubWindow::LogicAnalyzerPage);
        pPaCandidate = CreatePage(VirtualSubWindow::ProtocolAnalyzerPage);
        if (!pLaCandidate && !pPaCandidate)
            qWarning().noquote() << "No page can be made by this program yet to open" << name;
        if (pTabBar)
            pTabBar->hide();
        iLoadError = 0;
        PAWaitStopDlg wait(this);
        wait.SetLoadJob(this, name, number);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RunFileJob(wait);
        QApplication::restoreOverrideCursor();

        VirtualSubWindow *la = PageOf(pLaCandidate);
        VirtualSubWindow *pa = PageOf(pPaCandidate);
        const bool laHolds = la && la->ReloadAfterLoad();
        const bool paHolds = !laHolds && pa && pa->ReloadAfterLoad();
        bool formatChanged = false;
        for (VirtualSubWindow *page : {la, pa}) {
            if (page) {
                formatChanged = formatChanged || page->fSettingsFormatChanged;
                page->fSettingsFormatChanged = false;
            }
        }
        cancelled = pa ? pa->fLoadAborted.load() : (la && la->fLoadAborted.load());
        QMdiSubWindow *kept = laHolds ? pLaCandidate.data() : paHolds ? pPaCandidate.data() : nullptr;
        QMdiSubWindow *dropped = laHolds ? pPaCandidate.data() : paHolds ? pLaCandidate.data() : nullptr;
        if (kept) {
            delete dropped;
            ActivatePage(kept);
            UpdateSubWindowTitle(kept);
            VirtualSubWindow *page = PageOf(kept);
            page->SetDataChanged(false);
            if (laHolds)
                page->ReloadAfterLoad();
            if (!fResumeLast)
                AddRecentFile(name);
        } else {
            delete pLaCandidate.data();
            delete pPaCandidate.data();
            if (!cancelled) {
                QMessageBox box(QMessageBox::Critical, QString(), OpenFailureText(iLoadError),
                                QMessageBox::Ok, this);
                if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
                    grid->addItem(new QSpacerItem(200, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                                  grid->rowCount(), 0, 1, grid->columnCount());
                box.exec();
            }
        }
        pLaCandidate = nullptr;
        pPaCandidate = nullptr;
        if (pTabBar)
            pTabBar->show();
        cMemManager::TrimWorkingSet();
        fBusy = false;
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
    if (fResumeLast && !cancelled)
        QTimer::singleShot(1, this, &VXNMainWindow::onResumeLast_triggered);
    else
        fResumeLast = false;
}

// The load job, on the wait dialog's worker thread.
void VXNMainWindow::OnFileProcFinish(const QString &file, int number)
{
    pLastLoaded = LoadPageFile(file, number);
    emit sig_ForceStop();
}

QMdiSubWindow *VXNMainWindow::LoadPageFile(const QString &name, int number)
{
    SetProgress(0);
    emit sig_OnFileProcStart(true, name);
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
    if (m_splash && QThread::currentThread() == thread())
        m_splash->ShowStartupText(text);
    else if (m_splash)
        QMetaObject::invokeMethod(m_splash, "ShowStartupText", Qt::QueuedConnection, Q_ARG(QString, text));

    vXDataStream stream(&file);
    PageFileHeaderReader reader;
    QMdiSubWindow *sub = nullptr;
    if (reader.Read(stream)) {
        const PageFileHeader &header = reader.header();
        FileVersion = header.fileVersion;
        sub = header.pageKind == VirtualSubWindow::LogicAnalyzerPage ? pLaCandidate.data()
                                                                     : pPaCandidate.data();
    }
    VirtualSubWindow *page = PageOf(sub);
    if (!page) {
        iLoadError = 2;
        if (reader.hasError())
            qInfo().noquote() << name << reader.errorString();
        return nullptr;
    }
    const PageFileHeader &header = reader.header();
    page->strFileDeviceSN = header.deviceSerial;
    page->iProtocolID = header.protocolId;
    page->iFileUsbType = header.deviceValue;
    page->SetOpenedFile(name, number);
    if (ConnectPageDevice(sub, number, header.pageKind, true) && !page->OnDeviceSelected()) {
        file.close();
        SetProgress(10000);
        iLoadError = 3;
        return nullptr;
    }
    bool loaded;
    if (header.HasWholeCompressedBody()) {
        QByteArray packed;
        stream >> packed;
        QByteArray body = qUncompress(packed);
        vXDataStream inner(&body, QIODevice::ReadOnly);
        loaded = !stream.hasError() && page->LoadPage(inner, false);
    } else {
        loaded = page->LoadPage(stream, false);
    }
    if (!loaded) {
        // A valid header over a body the page cannot read.
        iLoadError = 2;
        return nullptr;
    }
    page->fDataChanged = false;
    return sub;
}

void VXNMainWindow::onSave_triggered()
{
    if (QMdiSubWindow *sub = ActiveSubWindow())
        onSave_triggered(sub);
}

bool VXNMainWindow::onSave_triggered(QMdiSubWindow *sub)
{
    VirtualSubWindow *page = PageOf(sub);
    if (!page)
        return true;
    QString name = page->GetFilePath();
    if (page->fUntitled) {
        name = QFileDialog::getSaveFileName(this, tr("Save file"), recentFolder() + name, tr(kSaveFilter));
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

bool VXNMainWindow::RunSaveJob(VirtualSubWindow *page, const QString &name, QMdiSubWindow *sub,
                               const QString &titleSuffix)
{
    if (fBusy)
        return false;
    fBusy = true;
    fSaveSucceeded = false;
    PAWaitStopDlg wait(this);
    wait.SetTitle(titleSuffix);
    wait.SetSaveJob(this, page, name, sub);
    RunFileJob(wait);
    const bool saved = fSaveSucceeded;
    if (saved) {
        page->SetDataChanged(false);
        sub->setWindowTitle(page->GetWindowTitle());
    } else {
        QMessageBox::critical(
            this, tr("Save file"),
            tr("The page could not be saved to %1; the file on disk is unchanged.").arg(name));
    }
    cMemManager::TrimWorkingSet();
    fBusy = false;
    return saved;
}

// The save job, on the wait dialog's worker thread.
void VXNMainWindow::OnFileProcFinish(VirtualSubWindow *page, const QString &file, QMdiSubWindow *)
{
    fSaveSucceeded = SavePageFile(page, file);
    if (fSaveSucceeded)
        page->strFilePath = file;
    emit sig_ForceStop();
}

bool VXNMainWindow::WritePage(VirtualSubWindow *page, const QString &name,
                              const std::function<bool(vXDataStream &)> &body)
{
    // The page goes to a file beside the old one, which replaces it only
    // when every write succeeded: a failed save keeps the previous file.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    PageFileHeader header;
    header.pageKind = page->iPageKind;
    header.deviceSerial = page->strDeviceSN;
    header.protocolId = page->iProtocolID;
    header.deviceValue = page->iUsbType;
    bool ok;
    {
        vXDataStream stream(&file);
        ok = WritePageFileHeader(stream, header, page->iPageKind, true) && body(stream);
        ok = stream.Finish() && ok;
    }
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool VXNMainWindow::SavePageFile(VirtualSubWindow *page, const QString &name)
{
    SetProgress(0);
    emit sig_OnFileProcStart(false, name);
    return WritePage(page, name,
                     [page](vXDataStream &stream) { return page->SavePage(stream, false, true, -1, -1); });
}

void VXNMainWindow::onSaveAll_triggered()
{
    onSaveAll_triggered(false);
}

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
    int modified = 0;
    for (QMdiSubWindow *sub : subs) {
        if (VirtualSubWindow *page = PageOf(sub))
            modified += page->fDataChanged ? 1 : 0;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Wavecrafter 3000 series"),
                    tr("Save Change to...                                 "), QMessageBox::NoButton, this);
    enum
    {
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
        if (state == NoToAll || !page->fDataChanged) {
            page->SetDataChanged(false);
            continue;
        }
        box.setInformativeText(page->GetFilePath());
        // One modified page is asked Save, No or Cancel; several are asked
        // with Save All and No to All as well, until one of those is given.
        int answer = QMessageBox::SaveAll;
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
