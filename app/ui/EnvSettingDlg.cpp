#include "app/ui/EnvSettingDlg.h"

#include "app/core/EnvSettings.h"
#include "app/core/WorkingFolders.h"
#include "app/kit/AppResources.h"
#include "app/ui/vxnEnvSettingModel.h"
#include "ui_EnvSettingDlg.h"

#include <QHeaderView>

EnvSettingDlg::EnvSettingDlg(QWidget *parent) : QDialog(parent), ui(new Ui::EnvSettingDlg)
{
    initAppResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_model = new vxnEnvSettingModel(ui->tvSettings);
    ui->tvSettings->setModel(m_model);
    m_model->CreateEditors(ui->tvSettings, this);
    m_model->LoadValues();
    ui->tvSettings->horizontalHeader()->setFont(font());
    ui->tvSettings->resizeColumnsToContents();
    m_workingDirectoryAtOpening = GetWorkingDirectory();

    int wanted = 40;
    for (int column = 0; column < m_model->columnCount(); ++column)
        wanted += ui->tvSettings->columnWidth(column);
    if (width() < wanted)
        resize(wanted, height());
}

EnvSettingDlg::~EnvSettingDlg() = default;

QList<int> EnvSettingDlg::ChangedItems() const
{
    QList<int> items;
    for (int item = 0; item < EnvSettingCount; ++item) {
        if (m_model->IsChanged(item))
            items << item;
    }
    return items;
}

void EnvSettingDlg::on_bnOK_clicked()
{
    m_model->SaveValues();
    const QString current = GetWorkingDirectory();
    if (current != m_workingDirectoryAtOpening) {
        // Only the program's own temporary folders are removed, and only
        // those whose process has gone: the folder of this process still
        // holds the swap files of the open pages.
        QString old = m_workingDirectoryAtOpening;
        if (!old.endsWith(QLatin1Char('/')))
            old += QLatin1Char('/');
        removeStaleTempFolders(old + QStringLiteral("Temp/"));
    }
    accept();
}

void EnvSettingDlg::on_bnCancel_clicked()
{
    reject();
}

void EnvSettingDlg::on_bnDefault_clicked()
{
    m_model->SetDefaults();
}
