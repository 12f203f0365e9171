// Start-up sequence, splash and language of the main window.

#include "app/ui/VXNMainWindow.h"

#include "app/core/LanguageTable.h"
#include "app/core/LastEnvironmentFile.h"
#include "app/core/cMemManager.h"
#include "app/core/cStartupThread.h"
#include "app/ui/PAInitDlg.h"
#include "app/ui/ReportToZeltoDlg.h"
#include "decode/core/DecoderPluginCatalogue.h"
#include "device/core/DeviceLib.h"
#include "device/core/cDeviceManager.h"
#include "page/ui/VirtualSubWindow.h"
#include "platform/StandardFolders.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

namespace {

// A function-local static is built on first use, so it exists whenever SetBadFileQuestion is
// called. Until then it is empty, which AskReportBadFile tests for.
std::function<bool(const QString &)> &badFileQuestion()
{
    static std::function<bool(const QString &)> question;
    return question;
}

} // namespace

// Runs the start-up in order: settings, notices, language, then the splash, whose exec() returns
// when the worker has finished. The window content is built inside that exec(): the worker's
// signal reaches OnStartupBuild on the GUI thread, and OnStartupBuild sets the fStarted flag that
// the worker reads through its callback.
void startStartup(VXNMainWindow *window)
{
    window->fStarted = false;
    window->LoadSystemEnv();
    if (!window->m_systemEnvNotice.isEmpty())
        QMessageBox::warning(nullptr, VXNMainWindow::tr("Settings"), window->m_systemEnvNotice);
    // A device library that could not use its settings says why; the
    // instruments they describe would be missing without a word.
    const QString libraryNotice = DeviceLib::LibraryNotice();
    if (!libraryNotice.isEmpty()) {
        const QString text = VXNMainWindow::tr("The device library could not use its settings:\n%1\n\nThe program "
                                               "runs with the instruments it could set up and the demo models.")
                                 .arg(libraryNotice);
        qWarning().noquote() << text;
        QMessageBox::warning(nullptr, VXNMainWindow::tr("Device Library"), text);
    }

    // SetLanguage returns early for an unchanged code; clearing it lets the start-up call load the
    // translation.
    window->m_languageCode.clear();
    const int language = window->m_systemEnv.language;
    // An index outside the table, such as -1, leaves the choice to the system locale.
    if (language >= 0 && language < LanguageTable().size())
        window->SetLanguage(LanguageTable().at(language));
    else
        window->SetLanguage(QLocale::system().name());

    auto *splash = new PAInitDlg(nullptr);
    window->m_splash = splash;
    splash->setWindowTitle(VXNMainWindow::tr("LUMIDEX Startup"));

    // The worker reads the device list while the GUI thread waits in the
    // splash; the window writes fStarted once, after the worker only polls.
    cDeviceManager *devices = window->m_deviceManager;
    cStartupThread::DeviceList list;
    list.query = [devices] { return devices->queryDevices(); };
    list.count = [devices] { return devices->Count(); };
    list.model = [devices](int i) { return devices->Record(i).ModelNameText(); };
    list.serial = [devices](int i) { return devices->Record(i).SerialText(); };
    auto *thread = new QThread;
    auto *worker = new cStartupThread(list, [window] { return window->fStarted.load(); });
    worker->SetPreparation([] { RescanDecoderPlugins(); });
    window->m_startupWorker = worker;
    // Has to come before the thread starts. process() then runs on the new thread, and the
    // worker's signals to the window and the splash are queued to the GUI thread.
    worker->moveToThread(thread);

    // The worker's finished signal stops the thread's event loop, schedules the worker's deletion
    // and closes the splash. The thread object follows once the thread has ended, so neither is
    // deleted by hand.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QObject::connect(worker, &cStartupThread::finished, thread, &QThread::quit);
    QObject::connect(worker, &cStartupThread::finished, worker, &QObject::deleteLater);
    QObject::connect(worker, &cStartupThread::finished, splash, &QWidget::close);
    QObject::connect(worker, &cStartupThread::sig_OnStartupBuild, window, &VXNMainWindow::OnStartupBuild);
    QObject::connect(worker, &cStartupThread::sig_ShowStartupText, window, &VXNMainWindow::OnShowStartupText);
    QObject::connect(thread, &QThread::started, worker, &cStartupThread::process);
    thread->start(QThread::InheritPriority);

    splash->exec();
    // The worker is deleted through deleteLater after it has finished, so the pointer must not be
    // kept.
    window->m_startupWorker = nullptr;
    window->SetWindowIdentity();
}

void VXNMainWindow::OnShowStartupText(const QString &text)
{
    if (m_splash)
        m_splash->ShowStartupText(text);
}

// Reopens the last session's pages, opens the one start-up file, or ends on the start page. fBusy
// is held throughout so that no page swap runs, and is cleared before AfterStartupBuild queues the
// remaining steps.
void VXNMainWindow::OnStartupBuild()
{
    fBusy = true;
    const int percent = m_systemEnv.memoryPercent;
    // A setting outside 0 to 100, such as -1 or 120, gives a limit of 50 percent.
    m_memManager->SetLimitPercent(percent >= 0 && percent <= 100 ? unsigned(percent) : 50u);

    QMdiSubWindow *sub = nullptr;
    int opened = 0;
    if (!strStartupFile.isEmpty()) {
        OnShowStartupText(tr("Load File..."));
        DeviceLib::paEnableDL_FW(0);
        if (fResumeLast) {
            m_systemEnv.pageSlotCount = 0;
            LastEnvironmentFile last;
            int pages = 0;
            int bad = -1;
            if (last.Open()) {
                pages = last.PageCount();
                // Read before the loop overwrites the stored number. If the last start crashed on
                // page 2, bad is 2 and the question comes up for that page alone.
                bad = last.BadFile();
            }
            int tried = 0;
            for (int i = 0; i < pages; ++i) {
                const QString path = last.PagePath(i);
                // Written before the page is touched: a crash while loading
                // leaves the number behind for the next start.
                last.SetBadFile(i);
                if (i == bad && !AskReportBadFile(path))
                    continue;
                if (path.isEmpty() || !QFileInfo::exists(path))
                    continue;
                // The second argument counts attempts, not positions: with three pages and the
                // file of the middle one missing, the calls get 0 and 1.
                sub = StartupOpenPage(path, tried++);
                if (!sub)
                    continue;
                ++m_systemEnv.pageSlotCount;
                VirtualSubWindow *page = PageOf(sub);
                page->StartStatusTimer();
                sub->setWindowIcon(QIcon(page->GetReportIcon()));
                sub->setWindowTitle(page->GetWindowTitle());
                sub->showMaximized();
                ++opened;
            }
            fResumeLast = false;
            // Reaching this line means that no load crashed, so the mark left by the loop is taken
            // back.
            last.SetBadFile(-1);
            UpdateTabToolTips();
        } else {
            iLoadError = 0;
            m_loadErrorDetail.clear();
            sub = StartupOpenPage(strStartupFile, 0);
            if (sub) {
                UpdateSubWindowTitle(sub);
                m_systemEnv.pageSlotCount = 1;
                opened = 1;
            } else {
                // Told once the window is up, as an open from the menu is.
                m_startupOpenFailed = true;
            }
        }
    } else {
        OnShowStartupText(tr("Load System Environment..."));
    }
    DeviceLib::paEnableDL_FW(1);

    // Only now, so that reopening pages swaps nothing.
    m_activationConnection =
        connect(MdiArea(), &QMdiArea::subWindowActivated, this, &VXNMainWindow::on_subWindowActivated);

    if (opened == 0) {
        m_systemEnv.pageSlotCount = 0;
        showNormal();
        // Set before the next call, because on_CheckToolbarEnable tests fStarted before it queues
        // the working directory check.
        fStarted = true;
        on_CheckToolbarEnable();
        fBusy = false;
        AfterStartupBuild();
        return;
    }
    showNormal();
    fStarted = true;
    if (sub) {
        // The activation signal is connected by now, but fBusy still makes
        // on_subWindowActivated_Self return. The page gets its active state from the SwapPageData
        // call below, with stateOnly set.
        MdiArea()->setActiveSubWindow(sub);
        if (VirtualSubWindow *page = PageOf(sub))
            page->SwapPageData(true, false, true);
        on_CheckToolbarEnable();
    }
    showMaximized();
    fBusy = false;
    AfterStartupBuild();
}

void VXNMainWindow::AfterStartupBuild()
{
    // After the start-up's own steps, on the shown window: the reason the
    // command line's file was refused, then the files other programs asked
    // for meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (m_startupOpenFailed) {
            m_startupOpenFailed = false;
            ShowOpenFailure();
        }
        OpenPendingFiles();
    });
}

// Makes one hidden page of each kind for LoadPageFile to work with. Afterwards a candidate whose
// ReloadAfterLoad returns false is deleted, and if that was the loaded one the result is null.
QMdiSubWindow *VXNMainWindow::StartupOpenPage(const QString &path, int pageIndex)
{
    pLaCandidate = CreatePage(VirtualSubWindow::LogicAnalyzerPage);
    if (pLaCandidate)
        pLaCandidate->hide();
    pPaCandidate = CreatePage(VirtualSubWindow::ProtocolAnalyzerPage);
    if (pPaCandidate)
        pPaCandidate->hide();
    QMdiSubWindow *sub = LoadPageFile(path, pageIndex);
    for (QPointer<QMdiSubWindow> candidate : {pLaCandidate, pPaCandidate}) {
        if (!candidate)
            continue;
        VirtualSubWindow *page = PageOf(candidate);
        if (!page || !page->ReloadAfterLoad()) {
            // Compared before the delete, which turns the QPointer null.
            if (candidate == sub)
                sub = nullptr;
            delete candidate.data();
        }
    }
    // From here on CancelFileProcessing finds no candidate; otherwise it could mark a page already
    // in use as aborted.
    pLaCandidate = nullptr;
    pPaCandidate = nullptr;
    return sub;
}

void VXNMainWindow::SetBadFileQuestion(std::function<bool(const QString &)> question)
{
    badFileQuestion() = std::move(question);
}

// True means that the file is to be loaded again, false makes OnStartupBuild skip it. A question
// set through SetBadFileQuestion takes the place of the dialog.
bool VXNMainWindow::AskReportBadFile(const QString &path)
{
    if (badFileQuestion())
        return badFileQuestion()(path);
    ReportToZeltoDlg dialog(path, this);
    dialog.exec();
    return dialog.Choice == ReportToZeltoDlg::Retry;
}

void VXNMainWindow::on_actionCh2Language(QString &code)
{
    SetLanguage(code);
}

// A code missing from the language table still becomes the default locale and has its translation
// file tried, but SelectLanguageIndex then leaves the stored language as it was. A later call with
// the same code therefore runs through again.
void VXNMainWindow::SetLanguage(const QString &code)
{
    if (code == m_languageCode)
        return;
    QLocale::setDefault(QLocale(code));
    // A system locale such as "en_US" tells the library its language part.
    int index = ::LanguageIndex(code);
    if (index < 0)
        index = ::LanguageIndex(code.section(QLatin1Char('_'), 0, 0));
    if (index >= 0)
        DeviceLib::SetLang(index);
    LoadTranslator(&m_translator, QStringLiteral("lang/lang_%2.qm").arg(code));
    SelectLanguageIndex(code);
}

bool VXNMainWindow::LoadTranslator(QTranslator *translator, const QString &path)
{
    // Removed first, so that a failed load leaves the source texts and not the former language.
    QCoreApplication::removeTranslator(translator);
    QString file = path;
    // A relative path is tried from the current directory first, then from the application folder.
    if (!QFileInfo::exists(file))
        file = platform::applicationFolder() + QLatin1Char('/') + path;
    if (!translator->load(file))
        return false;
    QCoreApplication::installTranslator(translator);
    // The titles are plain strings set earlier, so they have to be fetched again in the new
    // language.
    const QList<QMdiSubWindow *> subs = SubWindows();
    for (QMdiSubWindow *sub : subs) {
        if (VirtualSubWindow *page = PageOf(sub))
            sub->setWindowTitle(page->GetWindowTitle());
    }
    on_CheckToolbarEnable();
    return true;
}

// Index and code change together or not at all, so the saved setting and the current code stay in
// step.
void VXNMainWindow::SelectLanguageIndex(const QString &code)
{
    const int index = ::LanguageIndex(code);
    if (index < 0)
        return;
    m_systemEnv.language = index;
    m_languageCode = code;
}
