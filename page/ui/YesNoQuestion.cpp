/*
 * Asks a modal question with two custom buttons and reduces the outcome to one bool.
 */
#include "page/ui/YesNoQuestion.h"

#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

bool YesNoQuestion::Ask(QWidget *parent, const QString &title, const QString &text, const QString &informative)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    if (!informative.isEmpty())
        box.setInformativeText(informative);
    QPushButton *yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
    yes->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")));
    yes->setFont(QFont(QStringLiteral("Arial"), 9));
    QPushButton *no = box.addButton(tr("No"), QMessageBox::NoRole);
    no->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")));
    no->setFont(QFont(QStringLiteral("Arial"), 9));
    box.exec();
    // Escape or closing the box counts as No, because Qt takes the single NoRole button as the
    // escape button.
    return box.clickedButton() == yes;
}
