/*
 * Builds the analyzer's settings page, loads it from the settings block and stores it back on OK.
 * The line limit has two levels: m_cbLineNum switches it on, and three radio buttons choose the
 * maximum, the minimum or a custom number typed in m_cbLineNum_CustEd. LineNumClicked greys that
 * part as a whole, while the custom button's toggled signal drives the editor alone, so loading
 * has to settle the editor's state itself. The repeat and device memory rows are left to m_rows.
 */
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

namespace Mode = PARunModeSettings;

// m_gbStop is handed to m_rows and so must exist first. Members are initialised in the order the
// class declares them, which makes the place of m_gbStop before m_rows in the header matter.
cPACfgRT::cPACfgRT(quint8 *block, QWidget *parent)
    : cPACfgCommon(block, parent), m_gbStop(new QGroupBox(this)),
      m_rows(this, m_gbStop, "cPACfgRT",
             {Mode::AnaRepetitive, Mode::AnaRepeatCount, Mode::AnaDevMemLimitOn, Mode::AnaDevMemLimitPercent})
{
    setObjectName(QStringLiteral("cPACfgRT"));
    const auto named = [](QObject *object, const char *name) { object->setObjectName(QLatin1String(name)); };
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

    auto *top = new QGridLayout(this);
    top->addWidget(m_rows.repeat, 0, 0);
    top->addWidget(m_rows.repeatCount, 0, 1);
    top->addWidget(m_rows.repeatText, 0, 2);
    top->addWidget(m_gbStop, 1, 0, 1, 3);
    auto *stop = new QGridLayout(m_gbStop);
    stop->addWidget(m_cbLineNum, 0, 0, 1, 3);
    stop->addWidget(m_cbLineNum_Max, 1, 0);
    stop->addWidget(m_cbLineNum_Min, 1, 1);
    stop->addWidget(m_cbLineNum_Cust, 2, 0);
    stop->addWidget(m_cbLineNum_CustEd, 2, 1);
    stop->addWidget(m_rows.deviceRam, 3, 0, 1, 3);
    stop->addWidget(m_rows.slider, 4, 0, 1, 3);
    stop->addWidget(m_rows.bar, 5, 0, 1, 3);
    top->setRowStretch(2, 1);
    // Tab follows the rows from top to bottom.
    const QList<QWidget *> order = {m_rows.repeat,  m_rows.repeatCount, m_cbLineNum,     m_cbLineNum_Max,
                                    m_cbLineNum_Min, m_cbLineNum_Cust,   m_cbLineNum_CustEd, m_rows.deviceRam,
                                    m_rows.slider};
    // Links each widget to the one before it, eight links for nine widgets. Without this, focus
    // would follow the order of creation, where m_rows comes before the line limit widgets.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    Retranslate();

    // The form's connections (the shared rows make their own).
    connect(m_cbLineNum, &QCheckBox::clicked, this, &cPACfgRT::LineNumClicked);
    connect(m_cbLineNum_Cust, &QRadioButton::toggled, m_cbLineNum_CustEd, &QWidget::setEnabled);

    // Loading.
    const quint8 *b = Block();
    m_rows.Load(b);
    const bool lines = Mode::Flag(b, Mode::AnaLineLimitOn);
    // Called directly because setChecked emits toggled but no clicked, and this slot hangs on
    // clicked.
    LineNumClicked(lines);
    m_cbLineNum->setChecked(lines);
    const qint32 choice = Mode::Int(b, Mode::AnaLineLimitChoice);
    m_cbLineNum_Max->setChecked(choice == 1);
    m_cbLineNum_Min->setChecked(choice == 2);
    m_cbLineNum_Cust->setChecked(choice == 0);
    // Has the last word on the editor, after both paths above have touched it. With the limit off
    // and choice 0, checking the custom button has just enabled the editor; with the limit on and
    // choice 1, LineNumClicked has. In both cases it must end up disabled.
    m_cbLineNum_CustEd->setEnabled(lines && choice == 0);
    // The range goes in before the value, so that the stored number is held to the line limits and
    // not to the range the box started with.
    m_cbLineNum_CustEd->setRange(Mode::kMinLineLimit, Mode::kMaxLineLimit);
    m_cbLineNum_CustEd->setValue(Mode::Int(b, Mode::AnaLineLimitCustom));
    // Runs after loading, so this call's connections serve only the signals that come later.
    QMetaObject::connectSlotsByName(this);
}

void cPACfgRT::Retranslate()
{
    m_rows.Retranslate();
    m_gbStop->setTitle(tr("Stop Conditions"));
    m_cbLineNum->setText(tr("Number of Data Lines"));
    m_cbLineNum_Max->setText(tr("Maximum 50,000,000 "));
    m_cbLineNum_Min->setText(tr("Minimum 10,000"));
    m_cbLineNum_Cust->setText(tr("Customize"));
}

void cPACfgRT::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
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
    SliderStyleSheet(m_rows.slider, checked);
}

void cPACfgRT::SetDeviceMemoryText(const char *text)
{
    m_rows.SetDeviceMemoryText(text);
}

void cPACfgRT::SettingOK()
{
    quint8 *b = Block();
    m_rows.Store(b);
    Mode::SetFlag(b, Mode::PcRamLimitOn, false);
    Mode::SetFlag(b, Mode::AnaLineLimitOn, m_cbLineNum->isChecked());
    // Choice 1 is the maximum, 2 the minimum and 0 the custom number, as in the constructor. The
    // custom number is written only for choice 0, so an earlier one stays in the block while a
    // fixed limit is chosen.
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
    m_rows.Uncheck();
    // Emitted to run LineNumClicked(false), since the setChecked below does not emit clicked.
    emit m_cbLineNum->clicked(false);
    m_cbLineNum->setChecked(false);
    m_rows.repeatCount->setValue(0);
    m_rows.bar->setValue(50);
    m_rows.slider->setValue(50);
    m_cbLineNum_Cust->setChecked(true);
    m_cbLineNum_CustEd->setValue(1000000);
}
