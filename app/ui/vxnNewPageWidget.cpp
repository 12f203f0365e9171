/*
 * Forwards the clicks of the form's two tool buttons as signals of its own, and enables or
 * disables both buttons together.
 */
#include "app/ui/vxnNewPageWidget.h"

#include "app/kit/AppResources.h"
#include "ui_vxnNewPageWidget.h"

vxnNewPageWidget::vxnNewPageWidget(QWidget *parent) : QWidget(parent), ui(new Ui::vxnNewPageWidget)
{
    initAppResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Connected signal to signal: the checked flag of clicked is dropped, as sig_AddLAClicked
    // takes no argument.
    connect(ui->bnAddLA, &QToolButton::clicked, this, &vxnNewPageWidget::sig_AddLAClicked);
    connect(ui->bnAddPA, &QToolButton::clicked, this, &vxnNewPageWidget::sig_AddPAClicked);
}

vxnNewPageWidget::~vxnNewPageWidget() = default;

void vxnNewPageWidget::SetAddButtonsEnabled(bool enabled)
{
    ui->bnAddPA->setEnabled(enabled);
    ui->bnAddLA->setEnabled(enabled);
}

void vxnNewPageWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
