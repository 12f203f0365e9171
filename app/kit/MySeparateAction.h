#pragma once

#include <QString>
#include <QWidgetAction>

// A menu entry that shows a short bold title followed by a rule filling the
// rest of the menu's width: the letter headings of long decoder lists. It
// carries no command and no data.
class MySeparateAction : public QWidgetAction
{
    Q_OBJECT
public:
    MySeparateAction(const QString &title, QObject *parent);
    ~MySeparateAction() override;

    QString Title() const { return m_title; }

protected:
    QWidget *createWidget(QWidget *parent) override;

private:
    QString m_title;
};
