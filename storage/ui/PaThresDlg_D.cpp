/*
 * Lets the user pick one DAC value with a slider and shows it as a bar and a number. The
 * constructor strips the 10000 offset for the slider, slider moves are mirrored to the bar, and OK
 * adds the offset back into m_code before accepting. Cancel leaves m_code as the constructor set
 * it, so a caller has to look at the dialog result to tell the two apart.
 */
#include "storage/ui/PaThresDlg_D.h"

#include "storage/ui/StorageDialogButtons.h"
#include "storage/ui/StorageResources.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

// A code of 0 becomes 10040, which Code() returns even after Cancel; 10300 stays in m_code until
// OK stores 10255.
PaThresDlg_D::PaThresDlg_D(int code, QWidget *parent)
    : QDialog(parent), m_code(code > kCodeBase ? code : kCodeBase + kDefaultDac)
{
    initStorageResources();
    setObjectName(QStringLiteral("PaThresDlg_D"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const QFont arial(QStringLiteral("Arial"), 10);

    lbThres = new QLabel(this);
    lbThres->setObjectName(QStringLiteral("lbThres"));
    lbThres->setMinimumWidth(81);
    lbThres->setFont(arial);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setMinimumSize(226, 23);
    progressBar->setFont(arial);
    progressBar->setRange(0, kMaxDac);
    horizontalSlider = new QSlider(Qt::Horizontal, this);
    horizontalSlider->setObjectName(QStringLiteral("horizontalSlider"));
    horizontalSlider->setRange(0, kMaxDac);
    horizontalSlider->setSingleStep(1);
    pbOK = MakeStorageDialogButton(this, "pbOK", ":/icon/res/RVO_BTN_OK.png");
    pbCancel = MakeStorageDialogButton(this, "pbCancel", ":/icon/res/RVO_BTN_CANCEL.png");
    pbOK->setMinimumSize(81, 21);
    pbCancel->setMinimumSize(81, 21);
    // Return takes the slider's code, as OK does.
    pbOK->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(lbThres, 0, 0);
    grid->addWidget(progressBar, 0, 1);
    grid->addWidget(horizontalSlider, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pbOK);
    buttons->addWidget(pbCancel);
    auto *window = new QVBoxLayout(this);
    window->addLayout(grid);
    window->addLayout(buttons);

    Retranslate();
    // Finds the slots by the object names set above, so renaming a widget without its slot cuts
    // the connection.
    QMetaObject::connectSlotsByName(this);
    // The slider stops at 255 for a larger code; the bar follows it.
    horizontalSlider->setValue(m_code - kCodeBase);
    on_horizontalSlider_valueChanged(horizontalSlider->value());
    resize(401, 109);
    // The fixed size grows past 401 x 109 when the translated texts or the font need more room.
    setFixedSize(size().expandedTo(sizeHint()));
}

void PaThresDlg_D::on_horizontalSlider_valueChanged(int value)
{
    progressBar->setValue(value);
    // A plain number replaces the bar's default percentage text.
    progressBar->setFormat(tr("%1").arg(value));
}

void PaThresDlg_D::on_pbOK_clicked()
{
    // Slider 100 gives code 10100.
    m_code = horizontalSlider->value() + kCodeBase;
    accept();
}

void PaThresDlg_D::on_pbCancel_clicked()
{
    reject();
}

void PaThresDlg_D::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void PaThresDlg_D::Retranslate()
{
    setWindowTitle(tr("Threshold Settings"));
    lbThres->setText(tr("DAC value"));
    pbOK->setText(tr("OK"));
    pbCancel->setText(tr("Cancel"));
    progressBar->setFormat(tr("%1").arg(horizontalSlider->value()));
}
