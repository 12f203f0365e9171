#include "app/ui/ReportToZeltoDlg.h"

#include "app/kit/AppResources.h"
#include "ui_ReportToZeltoDlg.h"

ReportToZeltoDlg::ReportToZeltoDlg(const QString &filePath, QWidget *parent)
    : QDialog(parent), ui(new Ui::ReportToZeltoDlg), m_filePath(filePath)
{
    initAppResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->lbProgramName->setText(QStringLiteral("Wavecrafter 3000 series") + QLatin1Char(' ') +
                               tr("Program crashed while loading:"));
    ui->lbFileName->setText(m_filePath);
    adjustSize();
}

ReportToZeltoDlg::~ReportToZeltoDlg() = default;

void ReportToZeltoDlg::on_bnNoAndRetry_clicked()
{
    Choice = Retry;
    accept();
}

void ReportToZeltoDlg::on_bnNoAndSkip_clicked()
{
    Choice = Skip;
    accept();
}
