#pragma once

class QDialog;
class QPushButton;
class QVBoxLayout;

// The button row of the storage dialogs: Default on the left, OK and Cancel
// on the right, named bnDefault, bnOK and bnCancel (the dialogs' slots are
// connected by these names) with their icons, none of them a default
// button. The texts are the dialog's to set.
struct StorageDialogButtons
{
    QPushButton *bnDefault;
    QPushButton *bnOK;
    QPushButton *bnCancel;
};

// Adds the row at the end of `layout`, the buttons children of `dialog`.
StorageDialogButtons AddStorageDialogButtons(QDialog *dialog, QVBoxLayout *layout);
