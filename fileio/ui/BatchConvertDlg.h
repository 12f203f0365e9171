#pragma once

#include "fileio/core/BatchConvertThread.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

// The batch report dialog: the page files, the output folder and the save
// options of a run, which BatchConvertThread does on its own thread. The
// dialog shows the run's progress, collects its errors and shows them
// together when the run ends; "Stop" ends the run after the label being
// decoded.
class BatchConvertDlg : public QDialog
{
    Q_OBJECT
public:
    explicit BatchConvertDlg(QWidget *parent = nullptr);
    ~BatchConvertDlg() override;

    // The settings of the controls as a run takes them.
    BatchSettings Settings() const;
    bool IsRunning() const { return m_worker != nullptr; }
    // The errors of the last run, one line each.
    QString ErrorText() const { return m_errors; }

    // The controls, for the page's tests and screenshots.
    QListWidget *listFile = nullptr;
    QPushButton *bnSelDir = nullptr;
    QPushButton *bnSelFile = nullptr;
    QPushButton *bnRemoveSel = nullptr;
    QPushButton *bnMoveUp = nullptr;
    QPushButton *bnMoveDown = nullptr;
    QComboBox *cbOutputDir = nullptr;
    QToolButton *bnSelOutputDir = nullptr;
    QGroupBox *gbOption = nullptr;
    QRadioButton *raFileExtCsv = nullptr;
    QRadioButton *raFileExtTxt = nullptr;
    QRadioButton *raUseOwnSetting = nullptr;
    QRadioButton *raUseTemplate = nullptr;
    QComboBox *cbTemplateFile = nullptr;
    QToolButton *bnSelTemplateFile = nullptr;
    QCheckBox *ckOneFile = nullptr;
    QLabel *lbFileSeparate = nullptr;
    QLineEdit *edFileSeperator = nullptr;
    QToolButton *bnAddSepSyntax = nullptr;
    QCheckBox *ckSaveTimeCol = nullptr;
    QCheckBox *ckSaveHeader = nullptr;
    QProgressBar *progressBar = nullptr;
    QPushButton *bnOK = nullptr;
    QPushButton *bnCancel = nullptr;

    // Appends the files to the list (text and tool tip the full path).
    void AddFiles(const QStringList &files);

signals:
    void sig_RequestProgressUpdate();

public slots:
    void on_bnSelDir_clicked();
    void on_bnSelFile_clicked();
    void on_bnRemoveSel_clicked();
    void on_bnMoveUp_clicked();
    void on_bnMoveDown_clicked();
    void on_bnSelOutputDir_clicked();
    void on_bnSelTemplateFile_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_BatchFinished();
    void onProgressTimer();
    void on_UpdateProgress(int fileIndex, int stage, int labelIndex, int labelCount, double percent);
    void onUpdateUI();
    void on_listFile_currentRowChanged(int row);
    void on_AddFileSepActionClicked(QAction *action);
    void on_Error(int code, QString file);

protected:
    void reject() override;

private:
    void BuildControls();
    void MoveCurrent(int step);
    void SetRunningLook(bool running);

    QTimer *m_timer = nullptr;
    QPointer<BatchConvertThread> m_worker;
    QString m_errors;
};
