#include "app/ui/PAInitDlg.h"

#include "app/kit/AppResources.h"
#include "ui_PAInitDlg.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QIcon>
#include <QKeyEvent>
#include <QThread>

#include <atomic>

namespace {

std::atomic<int> messagePauseMs{300};

} // namespace

PAInitDlg::PAInitDlg(QWidget *parent) : QDialog(parent), ui(new Ui::PAInitDlg)
{
    initAppResources();
    ui->setupUi(this);
    // Only the window type and the frameless hints: the window system would
    // put a frame back for the button hints a dialog starts with.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowIcon(QIcon(QStringLiteral(":/icon/res/KDN/VK3K/VK3K_AP_ZEK.png")));

    const QPixmap picture(QStringLiteral(":/image/res/startup_VK3K.png"));
    m_scene = new QGraphicsScene(this);
    m_scene->addPixmap(picture);
    m_scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(picture.size())));
    ui->m_StartupImg->setScene(m_scene);
    ui->m_StartupImg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->m_StartupImg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->m_StartupImg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui->m_StartupImg->setStyleSheet(QStringLiteral("background: transparent"));
    const QSize view = picture.size() + QSize(10, 10);
    ui->m_StartupImg->setGeometry(QRect(QPoint(0, 0), view));
    setFixedSize(view);

    // The message runs across the lower edge of the picture, black in every state.
    ui->m_StartupMsg->setGeometry(16, picture.height() - 32, picture.width() - 32, 24);
    QPalette palette = ui->m_StartupMsg->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, Qt::black);
    ui->m_StartupMsg->setPalette(palette);
    QFont font = ui->m_StartupMsg->font();
    font.setPointSize(10);
    ui->m_StartupMsg->setFont(font);
    ui->m_StartupMsg->raise();
}

PAInitDlg::~PAInitDlg() = default;

void PAInitDlg::SetMessagePause(int milliseconds)
{
    messagePauseMs.store(milliseconds);
}

int PAInitDlg::MessagePause()
{
    return messagePauseMs.load();
}

QString PAInitDlg::MessageText() const
{
    return ui->m_StartupMsg->text();
}

int PAInitDlg::exec()
{
    return QDialog::exec();
}

void PAInitDlg::ShowStartupText(const QString &text)
{
    ui->m_StartupMsg->setText(text);
    ui->m_StartupMsg->repaint();
    m_history << text;
    const int pause = MessagePause();
    if (pause > 0)
        QThread::msleep(ulong(pause));
}

void PAInitDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
