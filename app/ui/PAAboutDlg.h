#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class PAAboutDlg;
}

// The About dialog of the main window's About action: picture, product
// line, notice and version, at the fixed size of its form.
class PAAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit PAAboutDlg(QWidget *parent = nullptr);
    ~PAAboutDlg() override;

private slots:
    void on_pushButton_clicked();

private:
    std::unique_ptr<Ui::PAAboutDlg> ui;
};
