#include "app/kit/MySeparateAction.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

MySeparateAction::MySeparateAction(const QString &title, QObject *parent)
    : QWidgetAction(parent), m_title(title)
{
}

MySeparateAction::~MySeparateAction() = default;

QWidget *MySeparateAction::createWidget(QWidget *parent)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QHBoxLayout;
    auto *label = new QLabel(m_title, widget);
    QFont font(QStringLiteral("Arial"), 9, 63, false);
    label->setFont(font);
    auto *line = new QFrame(widget);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(label, 0);
    layout->addWidget(line, 1);
    widget->setLayout(layout);
    return widget;
}
