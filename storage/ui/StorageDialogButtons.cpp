/*
 * Builds the buttons of the storage dialogs, singly or as a finished Default, OK and Cancel row,
 * and leaves their texts and connections to the dialog.
 */
#include "storage/ui/StorageDialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

QPushButton *MakeStorageDialogButton(QWidget *parent, const char *name, const char *icon)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(QLatin1String(icon)));
    b->setAutoDefault(false);
    return b;
}

StorageDialogButtons AddStorageDialogButtons(QDialog *dialog, QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    // Each call appends to the row, so the order of the calls below, with the stretch between, is
    // the order on screen.
    const auto button = [dialog, row](const char *name, const char *icon) {
        QPushButton *b = MakeStorageDialogButton(dialog, name, icon);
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
