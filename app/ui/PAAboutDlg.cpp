#include "app/ui/PAAboutDlg.h"

#include "app/kit/AppResources.h"
#include "ui_PAAboutDlg.h"

PAAboutDlg::PAAboutDlg(QWidget *parent) : QDialog(parent), ui(new Ui::PAAboutDlg)
{
    initAppResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(size());
    // A title bar without system menu: with the customize hint and no button
    // hints nothing puts the menu back.
    setWindowFlags((windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

PAAboutDlg::~PAAboutDlg() = default;

void PAAboutDlg::on_pushButton_clicked()
{
    close();
}
