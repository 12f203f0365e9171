#pragma once

#include "platform/LocalDrives.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class WorkDirSelDlg;
}

// Lets the user choose the working directory: a folder field with a browse
// button, the free space of the local drives, and the temporary folder that
// follows from the choice. The chosen path is delivered as typed (with "/"
// separators); OK creates it with all missing parents.
class WorkDirSelDlg : public QDialog
{
    Q_OBJECT

public:
    // The dialog's ties to the system, replaceable so that tests can drive
    // it without real drives, folder choosers or modal questions. Empty
    // members keep the system's behaviour.
    struct Hooks
    {
        std::function<QList<platform::DriveInfo>()> drives;
        // The folder chooser; an empty answer means cancel.
        std::function<QString(QWidget *parent, const QString &start)> chooseFolder;
        std::function<bool(const QString &folder)> isLocal;
        // Asked when the chosen folder is not on a local drive; true goes on.
        std::function<bool(QWidget *parent)> confirmNonLocal;
    };

    explicit WorkDirSelDlg(const QString &startFolder, QWidget *parent = nullptr, Hooks hooks = Hooks());
    ~WorkDirSelDlg() override;

    // Set when the user confirms; empty before.
    QString ChosenPath() const { return m_chosenPath; }

    // "%1 GB" of the free bytes in units of 2^30, English number format,
    // two significant digits more than the integer part has.
    static QString FreeSpaceText(qint64 freeBytes);

private slots:
    void on_bnBrowse_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();

private:
    void UpdateTempLabel();
    void FillDriveList();

    std::unique_ptr<Ui::WorkDirSelDlg> ui;
    Hooks m_hooks;
    QString m_chosenPath;
};

// Runs the dialog modally and returns the chosen folder, or an empty text
// when the user cancels. In the initial mode the choice is also stored as
// the "Working Directory" of "EnvSettings.vxr" and the settings reloaded.
QString SelectWorkingDirectory(const QString &startFolder, QWidget *parent, bool initial);
