#include "trigger/ui/VirtualMultiTrig_UI.h"

#include "trigger/core/TrigRecord.h"

VirtualMultiTrig_UI::VirtualMultiTrig_UI(TrigRecord *record, QWidget *parent)
    : QDialog(parent), m_record(record), m_trigDelay(quint64(record->TrigDelayPs))
{
    EmptyTrigSetting(&m_setting);
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
}

void VirtualMultiTrig_UI::SetStateClock(const StateClockSetting &clock, int clockMode)
{
    m_stateClock = clock;
    m_clockMode = clockMode;
}

bool VirtualMultiTrig_UI::GetStateClock(StateClockSetting *out)
{
    *out = m_stateClock;
    return m_usesStateClock;
}
