#include "app/kit/HintMsgWidget.h"

#include "app/core/RoundedRectRegion.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

const int kFadeSteps = 20;
const int kFadeIntervalMs = 150;
const int kFadeAfterLeaveMs = 100;

} // namespace

HintMsgWidget::HintMsgWidget(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen), m_timer(std::make_unique<QTimer>())
{
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_layout = new QHBoxLayout(this);
    m_layout->addWidget(m_label);
    for (QPushButton *&button : m_buttons) {
        button = new QPushButton(this);
        // The hint keeps the focus: a click on a link must not count as the
        // focus leaving the hint.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFlat(true);
        m_layout->addWidget(button);
    }
    connect(m_buttons[0], &QPushButton::clicked, this, &HintMsgWidget::on_Text1Clicked);
    connect(m_buttons[1], &QPushButton::clicked, this, &HintMsgWidget::on_Text2Clicked);
    connect(m_buttons[2], &QPushButton::clicked, this, &HintMsgWidget::on_Text3Clicked);
    connect(m_timer.get(), &QTimer::timeout, this, &HintMsgWidget::onTimer);
    setFocusPolicy(Qt::StrongFocus);
}

HintMsgWidget::~HintMsgWidget()
{
    qApp->removeEventFilter(this);
}

void HintMsgWidget::SetTexts(const QString &message, const QString &text1, const QString &text2,
                             const QString &text3)
{
    m_label->setText(message);
    const QString texts[3] = {text1, text2, text3};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i]->setText(texts[i]);
        m_buttons[i]->setVisible(!texts[i].isEmpty());
    }
    resize(sizeHint());
    setMask(RoundedRectRegion(0, 0, width(), height() - 4, 4));
}

void HintMsgWidget::MoveCenterTo(const QPoint &centre)
{
    move(centre.x() - width() / 2, centre.y() - height() / 2);
}

void HintMsgWidget::on_Text1Clicked()
{
    emit sig_Text1Clicked();
}

void HintMsgWidget::on_Text2Clicked()
{
    emit sig_Text2Clicked();
}

void HintMsgWidget::on_Text3Clicked()
{
    emit sig_Text3Clicked();
}

void HintMsgWidget::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setWindowOpacity(1.0);
    m_fadeCounter = kFadeSteps;
    m_timer->start(kFadeIntervalMs);
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    qApp->installEventFilter(this);
}

void HintMsgWidget::onTimer()
{
    --m_fadeCounter;
    if (m_fadeCounter > 0) {
        setWindowOpacity(qMin(1.0, m_fadeCounter / 10.0));
        repaint();
        return;
    }
    Dismiss();
}

void HintMsgWidget::enterEvent(QEvent *event)
{
    QDialog::enterEvent(event);
    if (m_buttons[0]->isVisible()) {
        setWindowOpacity(1.0);
        m_fadeCounter = kFadeSteps;
        m_timer->stop();
    }
}

void HintMsgWidget::leaveEvent(QEvent *event)
{
    QDialog::leaveEvent(event);
    if (m_buttons[0]->isVisible())
        m_timer->start(kFadeAfterLeaveMs);
}

void HintMsgWidget::focusOutEvent(QFocusEvent *event)
{
    QDialog::focusOutEvent(event);
    Dismiss();
}

// A press anywhere else in the program ends the hint, also where the window
// system never gave the hint the focus.
bool HintMsgWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget != this && !isAncestorOf(widget))
            Dismiss();
    }
    return QDialog::eventFilter(watched, event);
}

void HintMsgWidget::Dismiss()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    qApp->removeEventFilter(this);
    m_timer->stop();
    hide();
    deleteLater();
    close();
}
