#pragma once

#include "trigger/storage/sd/core/SDUserCommandNames.h"

#include <QDialog>

class QPushButton;
class QTableView;
class SD_UserDefCmdModel;

// The editor of the user's SD or MMC command names ("User Defined Command
// Setting"): every nameable index with its name. OK writes the file; a file
// that cannot be written is told in a warning and the dialog stays open
// with the names as typed. Cancel leaves the file as it was.
class SD_UserDefCmdDlg : public QDialog
{
    Q_OBJECT

public:
    SD_UserDefCmdDlg(const QString &path, bool isSD, QWidget *parent = nullptr);

    QStringList GetNamedCommands() const;

    QTableView *Table() const { return m_table; }
    SD_UserDefCmdModel *Model() const { return m_model; }

public slots:
    void on_bnResetAll_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_path;
    SDUserCommandNames m_names;
    QTableView *m_table = nullptr;
    SD_UserDefCmdModel *m_model = nullptr;
};
