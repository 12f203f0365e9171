#pragma once

class QBoxLayout;
class QPushButton;
class QWidget;

// The OK and Cancel buttons of the program's dialogs, with their icons.
struct DialogButtons
{
    QPushButton *ok;
    QPushButton *cancel;

    // Makes both as children of dialog, named okName and cancelName, and
    // appends them to row (OK first). Texts are translated in the
    // "DialogButtons" context.
    static DialogButtons AddTo(QWidget *dialog, QBoxLayout *row, const char *okName, const char *cancelName);
};
