// System environment, recent files and the last environment of the main window.

#include "app/ui/VXNMainWindow.h"

#include "app/core/LastEnvironmentFile.h"
#include "app/core/RecentFileLists.h"
#include "app/core/SystemEnvStore.h"
#include "app/ui/vxnStartMenu.h"
#include "page/ui/VirtualSubWindow.h"
#include "waveform/core/vXDataStream.h"

#include <QDebug>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTimer>

bool VXNMainWindow::LoadSystemEnv()
{
    SystemEnvStore store;
    const bool ok = store.Load(m_systemEnv);
    // Kept whatever the load returned, so a notice about the file is logged even when the settings
    // could be read.
    m_systemEnvNotice = SettingsFileNotice(SystemEnvStore::FilePath(), store.LastCheck());
    if (!m_systemEnvNotice.isEmpty())
        qWarning().noquote() << m_systemEnvNotice;
    if (ok)
        OpenFile(SystemEnvStore::FilePath());
    return ok;
}

bool VXNMainWindow::SaveSystemEnv()
{
    SystemEnvStore store;
    if (!store.Save(m_systemEnv)) {
        qWarning().noquote() << "The system environment was not saved:" << store.ErrorString();
        return false;
    }
    return true;
}

bool VXNMainWindow::ReadRecentFiles(QStringList &list)
{
    // The leading :: matters: without it the name would find this member, which would call itself
    // without end.
    return ::ReadRecentFiles(list);
}

bool VXNMainWindow::SaveRecentFiles(const QStringList &list)
{
    return ::SaveRecentFiles(list);
}

void VXNMainWindow::AddRecentFile(const QString &name)
{
    ::AddRecentFile(name);
}

bool VXNMainWindow::SaveEnvironmentPage(VirtualSubWindow *page, const QString &name)
{
    // On failure the page keeps its earlier path; on success the environment file becomes its
    // path.
    if (!WritePage(page, name, [page](vXDataStream &stream) { return page->SaveEnvironment(stream); }))
        return false;
    page->strFilePath = name;
    return true;
}

bool VXNMainWindow::SaveLastEnvironment()
{
    // closeEvent fills this count just before. With no page recorded, the last environment on disk
    // is left as it was.
    const int count = m_systemEnv.pageSlotCount;
    if (count == 0)
        return true;
    const QList<QMdiSubWindow *> subs = SubWindows();
    const int current = pTabBar ? pTabBar->currentIndex() : -1;
    QStringList names;
    for (int i = 0; i < count && i < subs.size(); ++i) {
        VirtualSubWindow *page = PageOf(subs.at(i));
        // Only the page of the current tab is written, so the list holds one name at most, and
        // none without a tab bar.
        if (!page || i != current)
            continue;
        const QString name = LastEnvironmentFile::EnvironmentPagePath();
        if (SaveEnvironmentPage(page, name))
            names << name;
    }
    LastEnvironmentFile last;
    if (!last.Open())
        return false;
    return last.WritePages(names);
}

void VXNMainWindow::onResumeLast_triggered()
{
    // OpenPageFile comes back here by timer after each resumed file; only the first call resets
    // the index.
    if (!fResumeLast) {
        fResumeLast = true;
        iResumeIndex = 0;
    }
    ResumeNextPage();
}

void VXNMainWindow::ResumeNextPage()
{
    LastEnvironmentFile last;
    const int count = last.Open() ? last.PageCount() : 0;
    while (iResumeIndex < count) {
        // Advanced before the open, so a file that fails is not tried again. With three entries of
        // which the second is gone, the first call opens entry 0, the next skips 1 and opens 2,
        // and the third finds nothing and ends the resume.
        const int index = iResumeIndex++;
        const QString path = last.PagePath(index);
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue; // gone: straight on to the next entry
        onOpenFile(path);
        return;
    }
    fResumeLast = false;
}
