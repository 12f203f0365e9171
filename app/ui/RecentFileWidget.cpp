#include "app/ui/RecentFileWidget.h"

#include "app/core/FormatHelpers.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

RecentFileWidget::RecentFileWidget(const QString &path, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(20, 0, 20, 0);
    m_name = new QLabel(this);
    QFont bold(QStringLiteral("Arial"), 10);
    bold.setBold(true);
    m_name->setFont(bold);
    m_name->setStyleSheet(QStringLiteral("color: green;"));
    m_name->setTextFormat(Qt::PlainText);
    m_pathLine = new QLabel(this);
    m_pathLine->setFont(QFont(QStringLiteral("Arial"), 10));
    m_pathLine->setStyleSheet(QStringLiteral("color: black;"));
    m_pathLine->setTextFormat(Qt::PlainText);
    layout->addWidget(m_name);
    layout->addWidget(m_pathLine);
    ShowFile(path);
}

QString RecentFileWidget::FileNameOf(const QString &path)
{
    int cut = path.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0)
        cut = path.lastIndexOf(QLatin1Char('/'));
    return cut < 0 ? path : path.mid(cut + 1);
}

void RecentFileWidget::ShowFile(const QString &path)
{
    m_name->setText(FileNameOf(path));
    m_pathLine->setText(ElidePathText(path, 32));
    m_path = path;
}

void RecentFileWidget::SetFile(const QString &path)
{
    ShowFile(path);
    m_pathLine->setToolTip(path);
}

void RecentFileWidget::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    setStyleSheet(QStringLiteral("background-color: rgb(172, 202, 201);"));
    setCursor(Qt::PointingHandCursor);
}

void RecentFileWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setStyleSheet(QString());
    setCursor(Qt::ArrowCursor);
}

void RecentFileWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit sig_ClickedFile(m_path);
}
