/*
 * Holds what the logic-analyzer trigger dialogs have in common: the starting state taken from the
 * record, the state clock, and builders for the button row and the delay field. A derived dialog
 * calls MakeDialogButtons first, may place or connect the buttons it returns, and passes them to
 * AddButtonRows to close its layout. The state clock is simply kept between SetStateClock and
 * GetStateClock.
 */
#include "trigger/ui/VirtualMultiTrig_UI.h"

#include "app/core/FormatHelpers.h"
#include "trigger/core/LaTrigSettingBuild.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/ui/TriggerResources.h"

#include <QComboBox>
#include <QLineEdit>

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The record is read in the initializer list already, so it must not be null.
VirtualMultiTrig_UI::VirtualMultiTrig_UI(TrigRecord *record, QWidget *parent)
    : QDialog(parent), m_record(record), m_trigDelay(quint64(record->TrigDelayPs))
{
    InitTriggerResources();
    EmptyTrigSetting(&m_setting);
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
}

void VirtualMultiTrig_UI::SetStateClock(const StateClockSetting &clock, int clockMode)
{
    m_stateClock = clock;
    m_clockMode = clockMode;
}

// Fills out whatever the result; the returned flag tells whether this trigger uses the clock, and
// it stays false unless a derived dialog sets it.
bool VirtualMultiTrig_UI::GetStateClock(StateClockSetting *out)
{
    *out = m_stateClock;
    return m_usesStateClock;
}

VirtualMultiTrig_UI::DialogButtons VirtualMultiTrig_UI::MakeDialogButtons(const QFont &font)
{
    const auto make = [this, &font](const char *name, const char *icon, const QString &text) {
        auto *button = new QPushButton(QIcon(QString::fromLatin1(icon)), text, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFont(font);
        // Enter in a field must not press OK behind the user's back.
        button->setAutoDefault(false);
        return button;
    };
    return {make("bnDefault", ":/icon/res/RVO_BTN_DEFAULT.png", tr("Default")),
            make("bnOK", ":/icon/res/RVO_BTN_OK.png", tr("OK")),
            make("bnCancel", ":/icon/res/RVO_BTN_CANCEL.png", tr("Cancel"))};
}

void VirtualMultiTrig_UI::AddButtonRows(QVBoxLayout *layout, const DialogButtons &buttons)
{
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *row = new QHBoxLayout;
    row->addWidget(buttons.defaults);
    row->addStretch();
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    layout->addWidget(line);
    layout->addLayout(row);
}

void VirtualMultiTrig_UI::ShowDelayField(QLineEdit *number, QComboBox *unit, qint64 delayPs)
{
    // The units must be in the list before setCurrentIndex below can select one. Each call appends
    // four items, so call this once per combo box.
    for (int u = 1; u <= 4; ++u)
        unit->addItem(TimeUnitName(u));
    qint64 shown = 0;
    int index = 0;
    DelayFieldShown(delayPs, &shown, &index);
    number->setText(QString::number(shown));
    unit->setCurrentIndex(index);
}
