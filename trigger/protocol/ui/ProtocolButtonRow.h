#pragma once

class QPushButton;
class QWidget;

// The Default, OK and Cancel buttons of the protocol trigger dialogs in a
// row (object names bnDefault, bnOK, bnCancel, with their icons; none is
// the default button), for the dialog's form to place. The buttons come
// back in that order.
QWidget *MakeProtocolButtonRow(QWidget *parent, QPushButton *buttons[3]);
