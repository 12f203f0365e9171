#include "page/ui/VxAbout.h"

#include "app/kit/AppResources.h"
#include "page/ui/VxUpdateChecker.h"
#include "ui_VxAbout.h"

#include <QLayout>
#include <QTimer>

namespace {

const char kVersion[] = "1.3.3";
const int kMaxDots = 6;

} // namespace

const QString &UpdateCheckingText()
{
    static const QString text = QStringLiteral("Checking for new updates.");
    return text;
}

QString VxAbout::VersionText()
{
    QString text = QStringLiteral("LUMIDEX");
    if (sizeof(void *) == 8)
        text += QStringLiteral("(x64) ");
    return text + QLatin1String(kVersion);
}

VxAbout::VxAbout(QWidget *parent) : QDialog(parent), ui(new Ui::VxAbout)
{
    initAppResources();
    ui->setupUi(this);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    ui->lbLogo->setPixmap(QPixmap(QStringLiteral(":/image/res/ZEKlogo.png")));
    ui->lbCopyRight->setText(tr("Logic and protocol analyzer software.\nAll rights reserved."));
    setWindowTitle(tr("About LUMIDEX"));
    ui->lbVersion->setText(VersionText());
    ui->bnUpdate->hide();
    ui->lbUpdateAvailable->setText(UpdateCheckingText());
    ui->lbUpdateAvailable->hide();

    m_checker = new VxUpdateChecker(QLatin1String(kVersion));
    connect(m_checker, &VxUpdateChecker::Done, this, &VxAbout::on_UpdataCheckDone);
    connect(this, &VxAbout::sig_ForceStop, m_checker, &VxUpdateChecker::ForceStop);
    m_checker->start(QThread::InheritPriority);

    m_animation = new QTimer(this);
    connect(m_animation, &QTimer::timeout, this, &VxAbout::on_UpdateNewVersionText);
    m_animation->start(500);
    // The dialog keeps the size of its contents: a fixed size taken before
    // the window is shown, or a window manager's idea of it, would cut the
    // logo at the right.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    resize(sizeHint());
}

VxAbout::~VxAbout()
{
    // The checker outlives the dialog by at most its 10 ms; tell it to stop.
    if (m_checker)
        m_checker->ForceStop();
}

bool VxAbout::AnimationRunning() const
{
    return m_animation->isActive();
}

void VxAbout::on_UpdateNewVersionText()
{
    int dots = ui->lbUpdateAvailable->text().length() - UpdateCheckingText().length() + 1;
    if (dots > kMaxDots)
        dots = 0;
    ui->lbUpdateAvailable->setText(UpdateCheckingText() + QString(dots, QLatin1Char('.')));
}

void VxAbout::on_UpdataCheckDone(bool, const QString &)
{
    ui->lbUpdateAvailable->hide();
    ui->bnUpdate->hide();
    m_animation->stop();
}

void VxAbout::on_bnClose_clicked()
{
    emit sig_ForceStop();
    close();
}

// No update service exists, so the hidden Update button has nothing to start.
void VxAbout::on_bnUpdate_clicked() {}
