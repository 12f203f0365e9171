#pragma once

class QDialog;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The button row of the storage dialogs: Default on the left, OK and Cancel
// on the right, named bnDefault, bnOK and bnCancel (the dialogs' slots are
// connected by these names) with their icons, none of them a default
// button: a dialog whose Return should take its entries makes OK one. The
// texts are the dialog's to set.
struct StorageDialogButtons
{
    QPushButton *bnDefault;
    QPushButton *bnOK;
    QPushButton *bnCancel;
};

// Adds the row at the end of `layout`, the buttons children of `dialog`.
StorageDialogButtons AddStorageDialogButtons(QDialog *dialog, QVBoxLayout *layout);

// One button of such a row: named, with its icon, not taking Return for
// itself when it has the focus.
QPushButton *MakeStorageDialogButton(QWidget *parent, const char *name, const char *icon);
