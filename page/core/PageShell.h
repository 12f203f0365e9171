#pragma once

#include <QString>

class FileJobSignals;
class QMdiSubWindow;
class QWidget;
class VirtualSubWindow;
class cMemManager;

// What a page asks of the main window that holds it: the window's commands
// the page's toolbar offers, the saves and file jobs the page takes part in,
// the memory budget and the state of the other pages. The window hands
// itself in when it makes a page (VirtualSubWindow's constructor); a page
// without one (a test's, a benchmark's) gives no window commands, saves no
// file through a window and closes on its own.
class PageShell
{
public:
    // The window's commands, run as its menu runs them (those on a page act
    // on the active one).
    enum class Command
    {
        Run,
        Stop,
        Open,
        Save,
        SaveAs,
        SaveAll,
        AddLaPage,
        AddPaPage,
        EnvironmentSettings,
        // The import wizard; the page file it makes opens as a new page.
        Import,
        // A save under the next automatic name, asked after a capture; it
        // runs even while the window counts a capture as running.
        AutoSave,
    };

    virtual ~PageShell() = default;

    // The window: the parent a page is made with (until the window's page
    // area takes it) and the context of the page's connections to the
    // shell, which end with it.
    virtual QWidget *ShellWindow() = 0;
    virtual void RunCommand(Command command) = 0;
    // The language the toolbar's language button chose, by its code.
    virtual void ChangeLanguage(QString &code) = 0;

    // Saves the page of `sub` as File > Save does (an untitled page asks for
    // a name, an unchanged one writes nothing); false when nothing was
    // written.
    virtual bool SavePageOf(QMdiSubWindow *sub) = 0;
    // True after a save job whose file could not be written (not after a
    // refused file name).
    virtual bool LastSaveFailed() const = 0;
    // While the window closes, it saves its pages itself.
    virtual bool Closing() const = 0;
    // A page has taken its close and let its device go.
    virtual void PageClosed() = 0;

    // True while one of the window's file jobs (open, save, swap) runs.
    virtual bool FileJobRunning() const = 0;
    // The signals of the file job under way, which its wait dialog follows;
    // a page's own work inside the job (or a job the page runs in the
    // dialog) emits them too.
    virtual FileJobSignals *FileJobEvents() = 0;
    // The job's progress, 0 to 10,000; set and read on any thread.
    virtual int GetProgress() const = 0;
    virtual void SetProgress(int value) = 0;
    // The wait dialog's Cancel of a load job.
    virtual void CancelFileProcessing() = 0;
    // Writes the page into the file as a step of the job under way, not as
    // a job of its own; false when the file could not be written.
    virtual bool SavePageFile(VirtualSubWindow *page, const QString &name) = 0;
    // The file name of the page's next automatic save in the working
    // folder; counts the page's automatic saves.
    virtual QString NextAutoSaveName(VirtualSubWindow *page) = 0;

    // True when a page other than `except` is capturing, loading or saving.
    virtual bool AnyPageBusy(const VirtualSubWindow *except) const = 0;
    // The program's memory budget, which the pages share.
    virtual cMemManager *MemoryManager() const = 0;
    // What a logic-analyzer page reports of its stacked oscilloscope: the
    // scope's model and channel count (an empty model: none stacked).
    virtual void DsoStackUpdated(VirtualSubWindow *page, const QString &serial, int channels) = 0;
};
