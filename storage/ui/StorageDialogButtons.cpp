#include "storage/ui/StorageDialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

StorageDialogButtons AddStorageDialogButtons(QDialog *dialog, QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    const auto button = [dialog, row](const char *name, const char *icon) {
        auto *b = new QPushButton(dialog);
        b->setObjectName(QLatin1String(name));
        b->setIcon(QIcon(QLatin1String(icon)));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    StorageDialogButtons buttons;
    buttons.bnDefault = button("bnDefault", ":/icon/res/RVO_BTN_DEFAULT.png");
    row->addStretch(1);
    buttons.bnOK = button("bnOK", ":/icon/res/RVO_BTN_OK.png");
    buttons.bnCancel = button("bnCancel", ":/icon/res/RVO_BTN_CANCEL.png");
    layout->addLayout(row);
    return buttons;
}
