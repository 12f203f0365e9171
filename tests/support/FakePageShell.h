#pragma once

// A main window double for the pages: it records the window commands and
// the languages a page hands it; it saves nothing, runs no file job and
// reports no other page.

#include "page/core/FileJobSignals.h"
#include "page/core/PageShell.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class FakePageShell : public PageShell
{
public:
    QWidget *ShellWindow() override { return &window; }
    void RunCommand(Command command) override { commands << command; }
    void ChangeLanguage(QString &code) override { languages << code; }
    bool SavePageOf(QMdiSubWindow *) override { return false; }
    bool LastSaveFailed() const override { return false; }
    bool Closing() const override { return false; }
    void PageClosed() override {}
    bool FileJobRunning() const override { return false; }
    FileJobSignals *FileJobEvents() override { return &fileJobSignals; }
    int GetProgress() const override { return 0; }
    void SetProgress(int) override {}
    void CancelFileProcessing() override {}
    bool SavePageFile(VirtualSubWindow *, const QString &) override { return false; }
    QString NextAutoSaveName(VirtualSubWindow *) override { return QString(); }
    bool AnyPageBusy(const VirtualSubWindow *) const override { return false; }
    cMemManager *MemoryManager() const override { return nullptr; }
    void DsoStackUpdated(VirtualSubWindow *, const QString &, int) override {}

    QWidget window;
    FileJobSignals fileJobSignals;
    QList<Command> commands;
    QStringList languages;
};
