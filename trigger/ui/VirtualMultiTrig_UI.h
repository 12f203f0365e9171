#pragma once

#include "trigger/core/LaTrigSetting.h"
#include "trigger/core/StateClockSetting.h"

#include <QDialog>

class LaLabelContext;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
struct TrigRecord;

// The base of the logic-analyzer trigger dialogs (types 1, 2, 4, 5): the
// working copy of the setting the controller hands in and takes back, the
// record's dialog-state area, the page's labels, the rate, pass count,
// trigger delay and the trigger's state clock. The controller drives every
// dialog in one order (RunLaTrigDialog); a dialog that is never shown still
// gives back a valid setting.
class VirtualMultiTrig_UI : public QDialog
{
    Q_OBJECT

public:
    VirtualMultiTrig_UI(TrigRecord *record, QWidget *parent = nullptr);

    virtual void SetTrigSetting(const LaTrigSetting &setting) = 0;
    virtual LaTrigSetting *GetTrigSetting(LaTrigSetting *out) = 0;
    virtual void SetLabelContext(LaLabelContext *labels) { m_labels = labels; }
    virtual void SetDialogState(quint8 *state) { m_dialogState = state; }
    virtual void SetSampleRate(quint64 rate) { m_sampleRate = rate; }
    virtual void SetStateClock(const StateClockSetting &clock, int clockMode);
    virtual bool GetStateClock(StateClockSetting *out);

    int PassCount() const { return m_passCount; }
    void SetPassCount(int count) { m_passCount = count; }
    quint64 TrigDelay() const { return m_trigDelay; }
    void SetTrigDelay(quint64 ps) { m_trigDelay = ps; }

protected:
    // The Default, OK and Cancel buttons every trigger dialog ends with.
    struct DialogButtons
    {
        QPushButton *defaults;
        QPushButton *ok;
        QPushButton *cancel;
    };
    DialogButtons MakeDialogButtons(const QFont &font);
    // The sunken separator and the button row below it: Default on the
    // left, OK and Cancel on the right.
    void AddButtonRows(QVBoxLayout *layout, const DialogButtons &buttons);
    // The trigger-delay field: the units "ns" to "s" and the record's delay
    // in the largest unit that shows it whole.
    static void ShowDelayField(QLineEdit *number, QComboBox *unit, qint64 delayPs);

    LaTrigSetting m_setting;
    quint8 *m_dialogState = nullptr;
    LaLabelContext *m_labels = nullptr;
    TrigRecord *m_record;
    quint64 m_sampleRate = 200000000;
    int m_passCount = 0;
    quint64 m_trigDelay = 0;
    StateClockSetting m_stateClock{};
    int m_clockMode = 0;
    bool m_usesStateClock = false;
};
