#pragma once

#include "app/kit/cEditValueChecker.h"

#include <QWidget>

class QLineEdit;

// One busy-time entry of the busy-time dialog: "tBusy >=" a time in
// microseconds after any of four commands.
class Sub_NAND_BusyTimeWidget : public QWidget
{
    Q_OBJECT

public:
    Sub_NAND_BusyTimeWidget(quint64 tickRate, QWidget *parent = nullptr);

    // Four "XXh" commands and "250000".
    void ResetRow();
    // An entry without its enable bit shows as reset.
    void LoadEntry(const quint8 *entry);
    int TimeTicks() const;
    bool HasCommand() const;
    // The command of field 0-3, -1 for none.
    int Command(int field) const;

    QLineEdit *TimeEdit() const { return edTimeEdit; }
    QLineEdit *CommandEdit(int field) const { return edCmd[field]; }

private:
    quint64 m_tickRate;
    cEditValueChecker m_checker;
    QLineEdit *edTimeEdit;
    QLineEdit *edCmd[4];
};
