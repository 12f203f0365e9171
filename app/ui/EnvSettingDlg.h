#pragma once

#include <QDialog>
#include <QList>

#include <memory>

class vxnEnvSettingModel;

namespace Ui {
class EnvSettingDlg;
}

// Edits the ten environment settings of "EnvSettings.vxr", one table row
// each. It reads the file when it opens; "Deafult" only changes the editors;
// OK writes all ten values, rebuilds the settings cache and, when the working
// directory changed, removes the program's leftover temporary folders under
// the old one; Cancel changes nothing.
class EnvSettingDlg : public QDialog
{
    Q_OBJECT

public:
    explicit EnvSettingDlg(QWidget *parent = nullptr);
    ~EnvSettingDlg() override;

    // The items whose editor differs from the value read at opening, ascending.
    QList<int> ChangedItems() const;
    vxnEnvSettingModel *Model() const { return m_model; }

private slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();

private:
    std::unique_ptr<Ui::EnvSettingDlg> ui;
    vxnEnvSettingModel *m_model = nullptr;
    QString m_workingDirectoryAtOpening;
};
