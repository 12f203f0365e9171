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
constexpr int kMaxRepeat = 100000;
constexpr int kPositions = 11;

// "< 1%", "< 10%", ... "< 100%".
int PositionOfItem(int index)
{
    return index == 0 ? 1 : index * 10;
}
} // namespace

cPACfgMT::cPACfgMT(quint8 *block, QWidget *parent) : cPACfgCommon(block, parent)
{
    setObjectName(QStringLiteral("cPACfgMT"));
    const auto named = [](QObject *object, const char *name) { object->setObjectName(QLatin1String(name)); };
    m_rbWaitForStop = new QRadioButton(this);
    named(m_rbWaitForStop, "m_rbWaitForStop");
    m_rbWaitForTrigger = new QRadioButton(this);
    named(m_rbWaitForTrigger, "m_rbWaitForTrigger");
    m_cbRepeat = new QCheckBox(this);
    named(m_cbRepeat, "m_cbRepeat");
    m_sbRepeat_TimesEd = new VxSpinBox(this);
    named(m_sbRepeat_TimesEd, "m_sbRepeat_TimesEd");
    m_sbRepeat_TimesTxt = new QLabel(this);
    named(m_sbRepeat_TimesTxt, "m_sbRepeat_TimesTxt");
    m_cbDeviceRAM = new QCheckBox(this);
    named(m_cbDeviceRAM, "m_cbDeviceRAM");
    m_DeviceRAM_Slider = new QSlider(Qt::Horizontal, this);
    named(m_DeviceRAM_Slider, "m_DeviceRAM_Slider");
    m_DeviceRAM_progressBar = new QProgressBar(this);
    named(m_DeviceRAM_progressBar, "m_DeviceRAM_progressBar");
    m_DeviceRAM_progressBar->setTextVisible(false);
    m_rbWait4Trig_Label = new QLabel(this);
    named(m_rbWait4Trig_Label, "m_rbWait4Trig_Label");
    m_cbWait4Trig_List = new QComboBox(this);
    named(m_cbWait4Trig_List, "m_cbWait4Trig_List");
    m_TridStopGrp = new QGroupBox(this);
    named(m_TridStopGrp, "m_TridStopGrp");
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
    grid->addWidget(m_cbRepeat, 1, 0);
    grid->addWidget(m_sbRepeat_TimesEd, 1, 1);
    grid->addWidget(m_sbRepeat_TimesTxt, 1, 2);
    grid->addWidget(m_cbDeviceRAM, 2, 0, 1, 3);
    grid->addWidget(m_DeviceRAM_Slider, 3, 0, 1, 3);
    grid->addWidget(m_DeviceRAM_progressBar, 4, 0, 1, 3);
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

    connect(m_cbRepeat, &QCheckBox::clicked, m_sbRepeat_TimesEd, &QWidget::setEnabled);
    connect(m_cbRepeat, &QCheckBox::clicked, m_sbRepeat_TimesTxt, &QWidget::setEnabled);
    connect(m_cbDeviceRAM, &QCheckBox::clicked, m_DeviceRAM_Slider, &QWidget::setEnabled);
    connect(m_cbDeviceRAM, &QCheckBox::clicked, m_DeviceRAM_progressBar, &QWidget::setEnabled);
    connect(m_rbWaitForTrigger, &QRadioButton::toggled, m_cbWait4Trig_List, &QWidget::setEnabled);
    connect(m_rbWaitForTrigger, &QRadioButton::toggled, m_rbWait4Trig_Label, &QWidget::setEnabled);
    connect(m_DeviceRAM_Slider, &QSlider::valueChanged, m_DeviceRAM_progressBar, &QProgressBar::setValue);
    QMetaObject::connectSlotsByName(this);

    // Loading, in the order of the stored fields.
    quint8 *b = Block();
    const bool repeat = Mode::Flag(b, Mode::MonRepetitive);
    emit m_cbRepeat->clicked(repeat);
    m_cbRepeat->setChecked(repeat);
    m_sbRepeat_TimesEd->setRange(0, kMaxRepeat);
    m_sbRepeat_TimesEd->setValue(Mode::Int(b, Mode::MonRepeatCount));
    const bool ram = Mode::Flag(b, Mode::MonDevMemLimitOn);
    emit m_cbDeviceRAM->clicked(ram);
    m_cbDeviceRAM->setChecked(ram);
    m_DeviceRAM_progressBar->setRange(0, 100);
    m_DeviceRAM_Slider->setRange(1, 100);
    m_DeviceRAM_progressBar->setValue(qBound(0, Mode::Int(b, Mode::MonDevMemLimitPercent), 100));
    m_DeviceRAM_Slider->setValue(Mode::Int(b, Mode::MonDevMemLimitPercent));
    SliderStyleSheet(m_DeviceRAM_Slider, ram);
    const qint32 waitMode = Mode::Int(b, Mode::MonWaitMode);
    // Each button's toggled with its new state, also when it does not change.
    m_rbWaitForStop->setChecked(waitMode == 0);
    emit m_rbWaitForStop->toggled(waitMode == 0);
    m_rbWaitForTrigger->setChecked(waitMode == 1);
    emit m_rbWaitForTrigger->toggled(waitMode == 1);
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
    const int found = m_cbWait4Trig_List->findText(
        QStringLiteral("< %1%").arg(Mode::Int(b, Mode::MonTriggerPosPercent)));
    m_cbWait4Trig_List->setCurrentIndex(found >= 0 ? found : 0);
    // Monitor repetition is not offered.
    for (QWidget *widget : {static_cast<QWidget *>(m_cbRepeat), static_cast<QWidget *>(m_sbRepeat_TimesEd),
                            static_cast<QWidget *>(m_sbRepeat_TimesTxt)}) {
        widget->hide();
        widget->setEnabled(false);
    }
}

void cPACfgMT::FillPositions()
{
    const int index = m_cbWait4Trig_List->currentIndex();
    m_cbWait4Trig_List->clear();
    for (int i = 0; i < kPositions; ++i)
        m_cbWait4Trig_List->addItem(QStringLiteral("< %1%").arg(PositionOfItem(i)));
    m_cbWait4Trig_List->setCurrentIndex(qMax(0, index));
}

void cPACfgMT::Retranslate()
{
    m_rbWaitForStop->setText(tr("Wait for Stop"));
    m_rbWaitForTrigger->setText(tr("Wait for Trigger"));
    m_cbRepeat->setText(tr("Repetitive Times"));
    m_sbRepeat_TimesTxt->setText(tr("(0 is Infinite)"));
    m_cbDeviceRAM->setText(m_memoryText.isEmpty() ? tr("Maximum Device memory limit")
                                                  : m_memoryText + QLatin1Char(' ') + tr("memory limitation"));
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
    m_TridStopGrp->setEnabled(on);
    for (QRadioButton *button : {m_rbTrig_WaitFull, m_rbTrig_Stop, m_rbTrig_WaitSecond})
        button->setEnabled(on);
}

void cPACfgMT::on_m_rbWaitForStop_clicked()
{
    EnableTriggered(false);
    m_cbRepeat->setEnabled(false);
    m_sbRepeat_TimesEd->setEnabled(false);
    m_sbRepeat_TimesTxt->setEnabled(false);
}

void cPACfgMT::on_m_rbWaitForTrigger_clicked()
{
    EnableTriggered(true);
    m_cbRepeat->setEnabled(true);
    m_sbRepeat_TimesEd->setEnabled(true);
    m_sbRepeat_TimesTxt->setEnabled(true);
}

void cPACfgMT::on_m_rbTrig_WaitSecond_toggled(bool checked)
{
    m_spTrig_Second->setEnabled(checked);
}

void cPACfgMT::on_m_cbDeviceRAM_clicked(bool checked)
{
    SliderStyleSheet(m_DeviceRAM_Slider, checked);
}

void cPACfgMT::SetDeviceMemoryText(const char *text)
{
    m_memoryText = QString::fromLocal8Bit(text);
    Retranslate();
}

void cPACfgMT::SettingOK()
{
    quint8 *b = Block();
    Mode::SetFlag(b, Mode::MonRepetitive, m_cbRepeat->isChecked());
    Mode::SetInt(b, Mode::MonRepeatCount, m_sbRepeat_TimesEd->value());
    Mode::SetFlag(b, Mode::MonDevMemLimitOn, m_cbDeviceRAM->isChecked());
    Mode::SetInt(b, Mode::MonDevMemLimitPercent, m_DeviceRAM_Slider->value());
    Mode::SetInt(b, Mode::MonTriggerPosPercent, qMax(1, m_cbWait4Trig_List->currentIndex() * 10));
    Mode::SetInt(b, Mode::MonWaitMode, m_rbWaitForStop->isChecked() ? 0 : 1);
    Mode::SetInt(b, Mode::MonTriggeredAction,
                 m_rbTrig_WaitFull->isChecked() ? 0 : (m_rbTrig_Stop->isChecked() ? 1 : 2));
    Mode::SetInt(b, Mode::MonWaitSeconds, m_spTrig_Second->value());
    Mode::SetFlag(b, Mode::MonRepetitive, false);
}

void cPACfgMT::SettingDefault()
{
    for (QCheckBox *box : {m_cbDeviceRAM, m_cbRepeat}) {
        emit box->clicked(false);
        box->setChecked(false);
    }
    m_cbWait4Trig_List->setCurrentIndex(0);
    m_rbWaitForStop->setChecked(false);
    emit m_rbWaitForStop->clicked(false);
    m_rbWaitForTrigger->setChecked(true);
    emit m_rbWaitForTrigger->clicked(true);
    m_cbWait4Trig_List->setCurrentIndex(m_cbWait4Trig_List->findText(QStringLiteral("< 50%")));
    for (QRadioButton *button : {m_rbTrig_WaitFull, m_rbTrig_Stop, m_rbTrig_WaitSecond})
        button->setEnabled(true);
    m_rbTrig_WaitFull->setChecked(true);
    m_rbTrig_Stop->setChecked(false);
    m_rbTrig_WaitSecond->setChecked(false);
    emit m_rbTrig_WaitSecond->toggled(false);
    m_spTrig_Second->setValue(1);
}
