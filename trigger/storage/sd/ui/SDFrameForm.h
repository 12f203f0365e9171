#pragma once

class QBoxLayout;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;
class SDFrameFieldArea;

// The form the SD trigger editors share: a top frame with the Command and
// Response choice, the type list and the DATA0 condition row (DATA0 =
// X / 0 / 1 and "User Defined"), and below it the frame's field area. The
// owner shows or hides what it uses.
struct SDFrameForm
{
    QFrame *frame = nullptr;
    QRadioButton *raCmd = nullptr;
    QRadioButton *raResp = nullptr;
    QComboBox *cbCmdType = nullptr;
    QWidget *wdData0Cond = nullptr;
    QLabel *lbData0 = nullptr;
    QToolButton *bnData0_X = nullptr;
    QToolButton *bnData0_0 = nullptr;
    QToolButton *bnData0_1 = nullptr;
    QPushButton *bnSLOption = nullptr;
    SDFrameFieldArea *area = nullptr;

    // Builds the form into `column` of `owner`; texts translated under
    // `context`.
    static SDFrameForm Build(QWidget *owner, QBoxLayout *column, const char *context);
    // A sunken line and the Default, OK and Cancel buttons below the form.
    static void AddButtons(QWidget *owner, QBoxLayout *column, QPushButton *buttons[3]);
};
