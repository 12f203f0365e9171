#include "app/kit/DialogButtons.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPushButton>

DialogButtons DialogButtons::AddTo(QWidget *dialog, QBoxLayout *row, const char *okName, const char *cancelName)
{
    DialogButtons b;
    b.ok = new QPushButton(QCoreApplication::translate("DialogButtons", "OK"), dialog);
    b.ok->setObjectName(QLatin1String(okName));
    b.ok->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")));
    b.cancel = new QPushButton(QCoreApplication::translate("DialogButtons", "Cancel"), dialog);
    b.cancel->setObjectName(QLatin1String(cancelName));
    b.cancel->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")));
    if (row) {
        row->addWidget(b.ok);
        row->addWidget(b.cancel);
    }
    return b;
}
