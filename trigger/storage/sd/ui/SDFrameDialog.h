#pragma once

#include "trigger/storage/sd/ui/SDFrameForm.h"
#include "trigger/storage/sd/ui/SDFrameTypeList.h"

#include <QDialog>

// The dialogs that edit one SD frame pattern on their own ("Trigger
// Setting"): the shared form, its type list, and the Default, OK and Cancel
// buttons below it. The derived dialog loads and stores its own setting.
class SDFrameDialog : public QDialog
{
    Q_OBJECT

public:
    const SDFrameForm &Form() const { return m_form; }
    QPushButton *Button(int i) const { return i >= 0 && i < 3 ? m_buttons[i] : nullptr; }

public slots:
    virtual void on_cbCmdType_currentIndexChanged(int index) = 0;
    // The user left a field or chose from its menu: the fields into the
    // setting.
    virtual void on_EditKillFocus() = 0;
    virtual void on_bnDefault_clicked() = 0;
    virtual void on_bnOK_clicked() = 0;
    void on_bnCancel_clicked() { reject(); }
    // The forms' user command button; these dialogs offer none.
    void on_bnSLOption_clicked() {}

protected:
    // objectName and translation context of the dialog's form.
    SDFrameDialog(const char *name, QWidget *parent);

    SDFrameForm m_form;
    SDFrameTypeList m_types;
    QPushButton *m_buttons[3] = {};
};
