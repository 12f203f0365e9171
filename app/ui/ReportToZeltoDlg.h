#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class ReportToZeltoDlg;
}

// Asks, before a page file whose loading crashed the previous run is loaded
// again, whether to retry it or skip it. The caller runs it with exec() and
// reads Choice: 1 retry; 2 skip; 0 when the window was closed without a
// choice, which callers treat like skip.
class ReportToZeltoDlg : public QDialog
{
    Q_OBJECT

public:
    enum
    {
        NoChoice = 0,
        Retry = 1,
        Skip = 2
    };

    ReportToZeltoDlg(const QString &filePath, QWidget *parent = nullptr);
    ~ReportToZeltoDlg() override;

    int Choice = NoChoice;

private slots:
    void on_bnNoAndRetry_clicked();
    void on_bnNoAndSkip_clicked();

private:
    std::unique_ptr<Ui::ReportToZeltoDlg> ui;
    QString m_filePath;
};
