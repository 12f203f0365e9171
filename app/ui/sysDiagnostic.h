#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class sysDiagnostic;
}

// The hidden diagnostic dialog of the start page. It lists the diagnostic
// items that can be run; this program offers one, "FPGA Download Test", and
// running the selection produces no report (the list stays empty).
class sysDiagnostic : public QDialog
{
    Q_OBJECT

public:
    explicit sysDiagnostic(QWidget *parent = nullptr);
    ~sysDiagnostic() override;

    // The items that "Go" took last time.
    QStringList LastRunItems() const { return m_lastRun; }

private slots:
    void on_m_SetAll_clicked();
    void on_m_ClearAll_clicked();
    void on_m_Go_clicked();
    void on_m_ReportClear_clicked();
    void on_pushButton_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::sysDiagnostic> ui;
    QStringList m_lastRun;
};
