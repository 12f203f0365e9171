#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>

class QWidget;

// Sets the widget's style sheet to
// "background-color: rgb(r,g,b);color: rgb(r,g,b)" of the two colours.
void SetColorStyleSheet(QWidget *widget, const QColor &textColor, const QColor &backgroundColor);

// True when nothing exists at path, or when the user answers "Yes" to the
// "File Exists" question; false on "Cancel" or when the box is closed.
bool askOverwrite(const QString &path, QWidget *parent);

// "The record has been modified." with Save, Discard and Cancel (default
// Save); returns the button pressed.
QMessageBox::StandardButton AskSaveModifiedRecord();

// Gives the box's standard buttons their translated texts and Arial 10.
void TranslateMessageBox(QMessageBox &box);

// TranslateMessageBox, then runs the box modally and returns its result.
int ExecTranslatedMessageBox(QMessageBox &box);

// Shows a warning with an OK button without waiting for it: the box is
// modal to the parent's window, lets the caller's work go on and deletes
// itself when it is closed. Returns the box.
QMessageBox *OpenWarningBox(QWidget *parent, const QString &title, const QString &text);

// Lets the folder functions of the core library show their warning as a
// message box without parent (on the GUI thread; elsewhere it is logged).
void installFolderWarningBox();
