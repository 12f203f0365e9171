#pragma once

#include "decode/core/ReportSaveOptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Save to TXT/CSV": edits a copy of the page's report save options (one
// file, files of a fixed line count or a range of rows or cursors, a column
// range, the detailed text form). The caller reads Options() back after the
// dialog was accepted; Cancel leaves the page's options as they were.
//
// The recent-file list is the caller's: it hands in the names stored under
// "SaveCSV" and stores AcceptedFileName() after acceptance.
class cPASaveCSV : public QDialog
{
    Q_OBJECT
public:
    explicit cPASaveCSV(const ReportSaveOptions &options, QWidget *page = nullptr,
                        const QStringList &recentNames = QStringList());

    const ReportSaveOptions &Options() const { return m_options; }
    QString AcceptedFileName() const { return m_options.fileName; }
    bool ConfirmOverwrite() const { return m_confirmOverwrite; }

    void WriteControls();
    void ReadControls();
    void UpdateControls();

    QLabel *m_txtTotalLines;
    QRadioButton *m_rbSaveAll;
    QRadioButton *m_rbSaveSplit;
    QRadioButton *m_rbSaveRange;
    QLineEdit *m_edSaveSplit_Lines;
    QGroupBox *m_gbRangeSel;
    QLineEdit *m_edRowFrom;
    QLineEdit *m_edRowTo;
    QComboBox *m_cbRangeFrom;
    QComboBox *m_cbRangeTo;
    QGroupBox *m_gbColSelect;
    QLineEdit *m_edColFrom;
    QLineEdit *m_edColTo;
    QCheckBox *m_cbAdvReport;
    QComboBox *cbSaveFileName;

public slots:
    void on_m_btnBrowse_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked() { reject(); }
    void on_m_rbSaveAll_clicked() { UpdateControls(); }
    void on_m_rbSaveSplit_clicked() { UpdateControls(); }
    void on_m_rbSaveRange_clicked() { UpdateControls(); }
    void on_m_gbRangeSel_clicked() { UpdateControls(); }
    void on_m_gbColSelect_clicked() { UpdateControls(); }
    void onSaveNameChanged() { m_confirmOverwrite = true; }

private:
    ReportSaveOptions m_options;
    bool m_confirmOverwrite = true;
};
