/*
 * Builds the monitor's settings page, fills it from the settings block and writes the choices back
 * on OK. The constructor makes and names the widgets, connects them and only then loads, because
 * loading relies on those connections to enable or grey the dependent widgets. Clicks reach the
 * on_ slots through the object names, and SettingDefault emits the same signals so that it takes
 * the same path. m_rows carries the repeat and device memory rows; of these, the repeat part is
 * hidden here.
 */
#include "device/ui/cPACfgMT.h"

#include "app/kit/SliderStyleSheet.h"
#include "app/kit/VxSpinBox.h"
#include "device/pa/PARunModeSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>

namespace Mode = PARunModeSettings;

namespace {
constexpr int kPositions = 11;

// "< 1%", "< 10%", ... "< 100%".
int PositionOfItem(int index)
{
    // Entry 0 stands for 1, entry 3 for 30 and entry 10 for 100. SettingOK does this mapping again
    // with its own arithmetic, so the two must change together.
    return index == 0 ? 1 : index * 10;
}
} // namespace

cPACfgMT::cPACfgMT(quint8 *block, QWidget *parent)
    : cPACfgCommon(block, parent), m_rbWaitForStop(new QRadioButton(this)),
      m_rbWaitForTrigger(new QRadioButton(this)),
      m_rows(this, this, "cPACfgMT",
             {Mode::MonRepetitive, Mode::MonRepeatCount, Mode::MonDevMemLimitOn, Mode::MonDevMemLimitPercent})
{
    setObjectName(QStringLiteral("cPACfgMT"));
    // These names are one half of the on_ slot names that connectSlotsByName looks up; renaming a
    // widget leaves its slot unconnected.
    const auto named = [](QObject *object, const char *name) { object->setObjectName(QLatin1String(name)); };
    named(m_rbWaitForStop, "m_rbWaitForStop");
    named(m_rbWaitForTrigger, "m_rbWaitForTrigger");
    m_rbWait4Trig_Label = new QLabel(this);
    named(m_rbWait4Trig_Label, "m_rbWait4Trig_Label");
    m_cbWait4Trig_List = new QComboBox(this);
    named(m_cbWait4Trig_List, "m_cbWait4Trig_List");
    m_TridStopGrp = new QGroupBox(this);
    named(m_TridStopGrp, "m_TridStopGrp");
    // Radio buttons exclude each other among siblings. With the group box as parent, these three
    // form a set apart from the two wait buttons, whose parent is the page.
    m_rbTrig_WaitFull = new QRadioButton(m_TridStopGrp);
    named(m_rbTrig_WaitFull, "m_rbTrig_WaitFull");
    m_rbTrig_Stop = new QRadioButton(m_TridStopGrp);
    named(m_rbTrig_Stop, "m_rbTrig_Stop");
    m_rbTrig_WaitSecond = new QRadioButton(m_TridStopGrp);
    named(m_rbTrig_WaitSecond, "m_rbTrig_WaitSecond");
    m_spTrig_Second = new VxSpinBox(m_TridStopGrp);
    named(m_spTrig_Second, "m_spTrig_Second");
    m_spTrig_Second->setRange(1, Mode::kMaxWaitSeconds);
    m_secondsLabel = new QLabel(m_TridStopGrp);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_rbWaitForStop, 0, 0);
    grid->addWidget(m_rbWaitForTrigger, 0, 1);
    grid->addWidget(m_rows.repeat, 1, 0);
    grid->addWidget(m_rows.repeatCount, 1, 1);
    grid->addWidget(m_rows.repeatText, 1, 2);
    grid->addWidget(m_rows.deviceRam, 2, 0, 1, 3);
    grid->addWidget(m_rows.slider, 3, 0, 1, 3);
    grid->addWidget(m_rows.bar, 4, 0, 1, 3);
    grid->addWidget(m_rbWait4Trig_Label, 5, 0);
    grid->addWidget(m_cbWait4Trig_List, 5, 1);
    grid->addWidget(m_TridStopGrp, 6, 0, 1, 3);
    auto *stop = new QGridLayout(m_TridStopGrp);
    stop->addWidget(m_rbTrig_WaitFull, 0, 0, 1, 3);
    stop->addWidget(m_rbTrig_Stop, 1, 0, 1, 3);
    stop->addWidget(m_rbTrig_WaitSecond, 2, 0);
    stop->addWidget(m_spTrig_Second, 2, 1);
    stop->addWidget(m_secondsLabel, 2, 2);
    grid->setRowStretch(7, 1);
    Retranslate();

    // The form's connections (the shared rows make their own).
    connect(m_rbWaitForTrigger, &QRadioButton::toggled, m_cbWait4Trig_List, &QWidget::setEnabled);
    connect(m_rbWaitForTrigger, &QRadioButton::toggled, m_rbWait4Trig_Label, &QWidget::setEnabled);
    // Needs the object names set above, and must run before loading: the toggled emitted for
    // m_rbTrig_WaitSecond further down reaches the spin box through a slot connected here.
    QMetaObject::connectSlotsByName(this);

    // Loading, in the order of the stored fields.
    quint8 *b = Block();
    m_rows.Load(b);
    const qint32 waitMode = Mode::Int(b, Mode::MonWaitMode);
    // Each button's toggled with its new state, also when it does not change.
    m_rbWaitForStop->setChecked(waitMode == 0);
    emit m_rbWaitForStop->toggled(waitMode == 0);
    m_rbWaitForTrigger->setChecked(waitMode == 1);
    // With a stored mode of 0 this button is already unchecked and setChecked(false) stays silent;
    // the emitted signal is what disables the position list and its label.
    emit m_rbWaitForTrigger->toggled(waitMode == 1);
    // setChecked emits no clicked, so the click slots take no part in loading and the group has to
    // be switched directly.
    EnableTriggered(waitMode == 1);
    const qint32 action = Mode::Int(b, Mode::MonTriggeredAction);
    m_rbTrig_WaitFull->setChecked(action == 0);
    m_rbTrig_Stop->setChecked(action == 1);
    m_rbTrig_WaitSecond->setChecked(action == 2);
    emit m_rbTrig_WaitSecond->toggled(action == 2);
    // Out-of-range stored values are put right in the block at once.
    Mode::SetInt(b, Mode::MonWaitSeconds, Mode::ClampWaitSeconds(Mode::Int(b, Mode::MonWaitSeconds)));
    m_spTrig_Second->setValue(Mode::Int(b, Mode::MonWaitSeconds));
    FillPositions();
    if (Mode::Int(b, Mode::MonTriggerPosPercent) <= 0)
        Mode::SetInt(b, Mode::MonTriggerPosPercent, 1);
    // The lookup goes by the whole text. A stored 30 finds entry 3; a stored 35 matches no entry,
    // so the first one is selected, and OK would then store 1.
    const int found = m_cbWait4Trig_List->findText(
        QStringLiteral("< %1%").arg(Mode::Int(b, Mode::MonTriggerPosPercent)));
    m_cbWait4Trig_List->setCurrentIndex(found >= 0 ? found : 0);
    // Monitor repetition is not offered.
    for (QWidget *widget : {static_cast<QWidget *>(m_rows.repeat), static_cast<QWidget *>(m_rows.repeatCount),
                            static_cast<QWidget *>(m_rows.repeatText)}) {
        // Disabling alone would not last, since on_m_rbWaitForTrigger_clicked enables these
        // widgets again; being hidden is what keeps them out of reach.
        widget->hide();
        widget->setEnabled(false);
    }
}

void cPACfgMT::FillPositions()
{
    // Saved because clear() resets the index to -1. On the first fill the box is empty, the index
    // is already -1 and qMax turns it into entry 0.
    const int index = m_cbWait4Trig_List->currentIndex();
    m_cbWait4Trig_List->clear();
    for (int i = 0; i < kPositions; ++i)
        m_cbWait4Trig_List->addItem(QStringLiteral("< %1%").arg(PositionOfItem(i)));
    m_cbWait4Trig_List->setCurrentIndex(qMax(0, index));
}

// The position list needs no refresh here: its entries hold only signs and numbers, which also
// lets findText look up the same text under every language.
void cPACfgMT::Retranslate()
{
    m_rbWaitForStop->setText(tr("Wait for Stop"));
    m_rbWaitForTrigger->setText(tr("Wait for Trigger"));
    m_rows.Retranslate();
    m_rbWait4Trig_Label->setText(tr("Trigger Position"));
    m_TridStopGrp->setTitle(tr("When Triggered"));
    m_rbTrig_WaitFull->setText(tr("Fill device memory then stop"));
    m_rbTrig_Stop->setText(tr("Stop immediately"));
    m_rbTrig_WaitSecond->setText(tr("Wait for "));
    m_secondsLabel->setText(tr("seconds  then stop"));
}

void cPACfgMT::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void cPACfgMT::EnableTriggered(bool on)
{
    // A button disabled by its own setEnabled(false) stays grey when the group comes back, so
    // group and buttons are switched together. The spin box is left alone: it greys with the group
    // and otherwise follows m_rbTrig_WaitSecond.
    m_TridStopGrp->setEnabled(on);
    for (QRadioButton *button : {m_rbTrig_WaitFull, m_rbTrig_Stop, m_rbTrig_WaitSecond})
        button->setEnabled(on);
}

void cPACfgMT::on_m_rbWaitForStop_clicked()
{
    EnableTriggered(false);
    m_rows.repeat->setEnabled(false);
    m_rows.repeatCount->setEnabled(false);
    m_rows.repeatText->setEnabled(false);
}

void cPACfgMT::on_m_rbWaitForTrigger_clicked()
{
    EnableTriggered(true);
    m_rows.repeat->setEnabled(true);
    m_rows.repeatCount->setEnabled(true);
    m_rows.repeatText->setEnabled(true);
}

void cPACfgMT::on_m_rbTrig_WaitSecond_toggled(bool checked)
{
    m_spTrig_Second->setEnabled(checked);
}

void cPACfgMT::on_m_cbDeviceRAM_clicked(bool checked)
{
    SliderStyleSheet(m_rows.slider, checked);
}

void cPACfgMT::SetDeviceMemoryText(const char *text)
{
    m_rows.SetDeviceMemoryText(text);
}

void cPACfgMT::SettingOK()
{
    quint8 *b = Block();
    m_rows.Store(b);
    // Entry 0 gives 0, which is raised to 1; entry 5 gives 50. An index of -1 also ends as 1.
    Mode::SetInt(b, Mode::MonTriggerPosPercent, qMax(1, m_cbWait4Trig_List->currentIndex() * 10));
    Mode::SetInt(b, Mode::MonWaitMode, m_rbWaitForStop->isChecked() ? 0 : 1);
    Mode::SetInt(b, Mode::MonTriggeredAction,
                 m_rbTrig_WaitFull->isChecked() ? 0 : (m_rbTrig_Stop->isChecked() ? 1 : 2));
    Mode::SetInt(b, Mode::MonWaitSeconds, m_spTrig_Second->value());
    // Must stay after m_rows.Store, which was given the MonRepetitive field too, so that off is
    // the value left in the block.
    Mode::SetFlag(b, Mode::MonRepetitive, false);
}

void cPACfgMT::SettingDefault()
{
    m_rows.Uncheck();
    m_cbWait4Trig_List->setCurrentIndex(0);
    m_rbWaitForStop->setChecked(false);
    // The clicked signals run the click slots, which setChecked would not. Stop goes first and
    // trigger second: the other way round, the triggered group would end up disabled.
    emit m_rbWaitForStop->clicked(false);
    m_rbWaitForTrigger->setChecked(true);
    emit m_rbWaitForTrigger->clicked(true);
    // This is entry 5, which OK stores as 50.
    m_cbWait4Trig_List->setCurrentIndex(m_cbWait4Trig_List->findText(QStringLiteral("< 50%")));
    for (QRadioButton *button : {m_rbTrig_WaitFull, m_rbTrig_Stop, m_rbTrig_WaitSecond})
        button->setEnabled(true);
    m_rbTrig_WaitFull->setChecked(true);
    m_rbTrig_Stop->setChecked(false);
    m_rbTrig_WaitSecond->setChecked(false);
    // Emitted by hand because a button that was already unchecked reports no change; it makes sure
    // the spin box is disabled.
    emit m_rbTrig_WaitSecond->toggled(false);
    m_spTrig_Second->setValue(1);
}
