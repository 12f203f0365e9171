#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// The pages' warning question with "Yes" and "No" (their icons, Arial 9
// point) and an optional informative text.
class YesNoQuestion
{
    Q_DECLARE_TR_FUNCTIONS(YesNoQuestion)
public:
    // True when "Yes" was clicked.
    static bool Ask(QWidget *parent, const QString &title, const QString &text,
                    const QString &informative = QString());
};
