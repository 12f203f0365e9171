#include "app/kit/MyWidgetAction.h"

#include <QHBoxLayout>
#include <QLabel>

MyWidgetAction::MyWidgetAction(const QString &text1, const QString &text2, QObject *parent)
    : QWidgetAction(parent), m_text1(text1), m_text2(text2), m_kind(TwoTexts)
{
}

MyWidgetAction::MyWidgetAction(const QPixmap &picture, int width, int height, QObject *parent)
    : QWidgetAction(parent), m_picture(picture), m_kind(Picture), m_pictureHeight(height),
      m_pictureWidth(width)
{
}

// QWidgetAction deletes the widgets it made together with the action.
QWidget *MyWidgetAction::createWidget(QWidget *parent)
{
    if (m_kind != TwoTexts && m_kind != Picture)
        return nullptr;
    auto *widget = new QWidget(parent);
    m_layout = new QHBoxLayout(widget);
    if (m_kind == TwoTexts) {
        m_label1 = new QLabel(m_text1, widget);
        m_label1->setFont(QFont(QStringLiteral("Arial"), 9));
        m_label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_label1->setMinimumWidth(60);
        m_label2 = new QLabel(m_text2, widget);
        m_label2->setFont(QFont(QStringLiteral("Arial"), 7));
        m_label2->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        m_label2->setStyleSheet(QStringLiteral("color: gray;"));
        m_label2->setMinimumWidth(40);
        m_layout->addWidget(m_label1);
        m_layout->addWidget(m_label2);
    } else {
        m_layout->setContentsMargins(2, 2, 2, 2);
        m_label1 = new QLabel(widget);
        m_label1->setFixedSize(m_pictureWidth, m_pictureHeight);
        m_label1->setPixmap(m_picture);
        m_label2 = nullptr;
        m_layout->addWidget(m_label1);
        widget->resize(widget->sizeHint());
    }
    for (QLabel *label : {m_label1, m_label2}) {
        if (label)
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    widget->setStyleSheet(QStringLiteral("QWidget:hover{background:rgb(154, 182, 205);}"));
    m_widget = widget;
    return widget;
}
