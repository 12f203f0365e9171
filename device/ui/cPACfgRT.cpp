#include "device/ui/cPACfgRT.h"

#include "app/kit/SliderStyleSheet.h"
#include "app/kit/VxSpinBox.h"
#include "device/pa/PARunModeSettings.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace Mode = PARunModeSettings;

namespace {
constexpr int kMaxRepeat = 100000;
} // namespace

cPACfgRT::cPACfgRT(quint8 *block, QWidget *parent) : cPACfgCommon(block, parent)
{
    setObjectName(QStringLiteral("cPACfgRT"));
    const auto named = [](QObject *object, const char *name) { object->setObjectName(QLatin1String(name)); };
    m_cbRepeat = new QCheckBox(this);
    named(m_cbRepeat, "m_cbRepeat");
    m_sbRepeat_TimesEd = new VxSpinBox(this);
    named(m_sbRepeat_TimesEd, "m_sbRepeat_TimesEd");
    m_sbRepeat_TimesTxt = new QLabel(this);
    named(m_sbRepeat_TimesTxt, "m_sbRepeat_TimesTxt");
    m_gbStop = new QGroupBox(this);
    named(m_gbStop, "m_gbStop");
    m_cbLineNum = new QCheckBox(m_gbStop);
    named(m_cbLineNum, "m_cbLineNum");
    m_cbLineNum_Max = new QRadioButton(m_gbStop);
    named(m_cbLineNum_Max, "m_cbLineNum_Max");
    m_cbLineNum_Min = new QRadioButton(m_gbStop);
    named(m_cbLineNum_Min, "m_cbLineNum_Min");
    m_cbLineNum_Cust = new QRadioButton(m_gbStop);
    named(m_cbLineNum_Cust, "m_cbLineNum_Cust");
    m_cbLineNum_CustEd = new VxSpinBox(m_gbStop);
    named(m_cbLineNum_CustEd, "m_cbLineNum_CustEd");
    m_cbDeviceRAM = new QCheckBox(m_gbStop);
    named(m_cbDeviceRAM, "m_cbDeviceRAM");
    m_DeviceRAM_Slider = new QSlider(Qt::Horizontal, m_gbStop);
    named(m_DeviceRAM_Slider, "m_DeviceRAM_Slider");
    m_DeviceRAM_progressBar = new QProgressBar(m_gbStop);
    named(m_DeviceRAM_progressBar, "m_DeviceRAM_progressBar");
    m_DeviceRAM_progressBar->setTextVisible(false);

    auto *top = new QGridLayout(this);
    top->addWidget(m_cbRepeat, 0, 0);
    top->addWidget(m_sbRepeat_TimesEd, 0, 1);
    top->addWidget(m_sbRepeat_TimesTxt, 0, 2);
    top->addWidget(m_gbStop, 1, 0, 1, 3);
    auto *stop = new QGridLayout(m_gbStop);
    stop->addWidget(m_cbLineNum, 0, 0, 1, 3);
    stop->addWidget(m_cbLineNum_Max, 1, 0);
    stop->addWidget(m_cbLineNum_Min, 1, 1);
    stop->addWidget(m_cbLineNum_Cust, 2, 0);
    stop->addWidget(m_cbLineNum_CustEd, 2, 1);
    stop->addWidget(m_cbDeviceRAM, 3, 0, 1, 3);
    stop->addWidget(m_DeviceRAM_Slider, 4, 0, 1, 3);
    stop->addWidget(m_DeviceRAM_progressBar, 5, 0, 1, 3);
    top->setRowStretch(2, 1);
    Retranslate();

    // The form's connections.
    connect(m_cbRepeat, &QCheckBox::clicked, this, &cPACfgRT::RepeatClicked);
    connect(m_cbDeviceRAM, &QCheckBox::clicked, this, &cPACfgRT::DeviceRamClicked);
    connect(m_cbLineNum, &QCheckBox::clicked, this, &cPACfgRT::LineNumClicked);
    connect(m_cbLineNum_Cust, &QRadioButton::toggled, m_cbLineNum_CustEd, &QWidget::setEnabled);
    connect(m_DeviceRAM_Slider, &QSlider::valueChanged, m_DeviceRAM_progressBar, &QProgressBar::setValue);

    // Loading.
    const quint8 *b = Block();
    RepeatClicked(Mode::Flag(b, Mode::AnaRepetitive));
    m_cbRepeat->setChecked(Mode::Flag(b, Mode::AnaRepetitive));
    m_sbRepeat_TimesEd->setRange(0, kMaxRepeat);
    m_sbRepeat_TimesEd->setValue(Mode::Int(b, Mode::AnaRepeatCount));
    const bool ram = Mode::Flag(b, Mode::AnaDevMemLimitOn);
    DeviceRamClicked(ram);
    m_cbDeviceRAM->setChecked(ram);
    m_DeviceRAM_progressBar->setRange(0, 100);
    m_DeviceRAM_Slider->setRange(1, 100);
    m_DeviceRAM_progressBar->setValue(qBound(0, Mode::Int(b, Mode::AnaDevMemLimitPercent), 100));
    m_DeviceRAM_Slider->setValue(Mode::Int(b, Mode::AnaDevMemLimitPercent));
    SliderStyleSheet(m_DeviceRAM_Slider, ram);
    const bool lines = Mode::Flag(b, Mode::AnaLineLimitOn);
    LineNumClicked(lines);
    m_cbLineNum->setChecked(lines);
    const qint32 choice = Mode::Int(b, Mode::AnaLineLimitChoice);
    m_cbLineNum_Max->setChecked(choice == 1);
    m_cbLineNum_Min->setChecked(choice == 2);
    m_cbLineNum_Cust->setChecked(choice == 0);
    m_cbLineNum_CustEd->setEnabled(lines && choice == 0);
    m_cbLineNum_CustEd->setRange(Mode::kMinLineLimit, Mode::kMaxLineLimit);
    m_cbLineNum_CustEd->setValue(Mode::Int(b, Mode::AnaLineLimitCustom));
    QMetaObject::connectSlotsByName(this);
}

void cPACfgRT::Retranslate()
{
    m_cbRepeat->setText(tr("Repetitive Times"));
    m_sbRepeat_TimesTxt->setText(tr("(0 is Infinite)"));
    m_gbStop->setTitle(tr("Stop Conditions"));
    m_cbLineNum->setText(tr("Number of Data Lines"));
    m_cbLineNum_Max->setText(tr("Maximum 50,000,000 "));
    m_cbLineNum_Min->setText(tr("Minimum 10,000"));
    m_cbLineNum_Cust->setText(tr("Customize"));
    m_cbDeviceRAM->setText(m_memoryText.isEmpty() ? tr("Maximum Device memory limit")
                                                  : m_memoryText + QLatin1Char(' ') + tr("memory limitation"));
}

void cPACfgRT::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void cPACfgRT::RepeatClicked(bool on)
{
    m_sbRepeat_TimesEd->setEnabled(on);
    m_sbRepeat_TimesTxt->setEnabled(on);
}

void cPACfgRT::DeviceRamClicked(bool on)
{
    m_DeviceRAM_Slider->setEnabled(on);
    m_DeviceRAM_progressBar->setEnabled(on);
}

void cPACfgRT::LineNumClicked(bool on)
{
    m_cbLineNum_Cust->setEnabled(on);
    m_cbLineNum_CustEd->setEnabled(on);
    m_cbLineNum_Max->setEnabled(on);
    m_cbLineNum_Min->setEnabled(on);
}

void cPACfgRT::on_m_cbDeviceRAM_clicked(bool checked)
{
    SliderStyleSheet(m_DeviceRAM_Slider, checked);
}

void cPACfgRT::SetDeviceMemoryText(const char *text)
{
    m_memoryText = QString::fromLocal8Bit(text);
    Retranslate();
}

void cPACfgRT::SettingOK()
{
    quint8 *b = Block();
    Mode::SetFlag(b, Mode::AnaRepetitive, m_cbRepeat->isChecked());
    Mode::SetInt(b, Mode::AnaRepeatCount, m_sbRepeat_TimesEd->value());
    Mode::SetFlag(b, Mode::PcRamLimitOn, false);
    Mode::SetFlag(b, Mode::AnaDevMemLimitOn, m_cbDeviceRAM->isChecked());
    Mode::SetInt(b, Mode::AnaDevMemLimitPercent, m_DeviceRAM_Slider->value());
    Mode::SetFlag(b, Mode::AnaLineLimitOn, m_cbLineNum->isChecked());
    if (m_cbLineNum_Max->isChecked()) {
        Mode::SetInt(b, Mode::AnaLineLimitChoice, 1);
    } else if (m_cbLineNum_Min->isChecked()) {
        Mode::SetInt(b, Mode::AnaLineLimitChoice, 2);
    } else {
        Mode::SetInt(b, Mode::AnaLineLimitChoice, 0);
        Mode::SetInt(b, Mode::AnaLineLimitCustom, m_cbLineNum_CustEd->value());
    }
}

void cPACfgRT::SettingDefault()
{
    for (QCheckBox *box : {m_cbDeviceRAM, m_cbRepeat, m_cbLineNum}) {
        emit box->clicked(false);
        box->setChecked(false);
    }
    m_sbRepeat_TimesEd->setValue(0);
    m_DeviceRAM_progressBar->setValue(50);
    m_DeviceRAM_Slider->setValue(50);
    m_cbLineNum_Cust->setChecked(true);
    m_cbLineNum_CustEd->setValue(1000000);
}
