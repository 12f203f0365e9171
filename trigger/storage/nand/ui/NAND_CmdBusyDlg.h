#pragma once

#include "app/kit/cEditValueChecker.h"

#include <QDialog>

class QLineEdit;

// "Busy Command Settings": the eight commands a busy NAND device accepts,
// "XXh" for an unset entry. OK sets the dialog's bytes and enable flags,
// which the caller reads.
class NAND_CmdBusyDlg : public QDialog
{
    Q_OBJECT

public:
    NAND_CmdBusyDlg(const quint8 *commands, const quint8 *enabled, QWidget *parent = nullptr);

    const quint8 *Commands() const { return m_commands; }
    const quint8 *Enabled() const { return m_enabled; }
    // The field of list entry k (the field labelled "8" is entry 6).
    QLineEdit *EntryEdit(int k) const { return m_edits[k]; }

public slots:
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked() { reject(); }

private:
    cEditValueChecker m_checker;
    quint8 m_commands[8];
    quint8 m_enabled[8];
    QLineEdit *m_edits[8];
};
