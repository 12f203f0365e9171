/*
 * Creates the repetition and memory rows and moves their values between the widgets and a page's
 * parameter block. The offsets in Fields say where each value lies, so pages with different fields
 * share this code. Enabling hangs on the check boxes' clicked signal, which a change made in code
 * does not emit. Load and Uncheck therefore emit it themselves.
 */
#include "device/ui/PACfgModeRows.h"

#include "app/kit/SliderStyleSheet.h"
#include "app/kit/VxSpinBox.h"
#include "device/pa/PARunModeSettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>

namespace Mode = PARunModeSettings;

namespace {
constexpr int kMaxRepeat = 100000;

// Names a widget and returns it with its own type, so the constructor can create and name each
// const member in the initializer list.
template <typename T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

PACfgModeRows::PACfgModeRows(QWidget *repeatParent, QWidget *memoryParent, const char *context,
                             const Fields &fields)
    : repeat(Named(new QCheckBox(repeatParent), "m_cbRepeat")),
      repeatCount(Named(new VxSpinBox(repeatParent), "m_sbRepeat_TimesEd")),
      repeatText(Named(new QLabel(repeatParent), "m_sbRepeat_TimesTxt")),
      deviceRam(Named(new QCheckBox(memoryParent), "m_cbDeviceRAM")),
      slider(Named(new QSlider(Qt::Horizontal, memoryParent), "m_DeviceRAM_Slider")),
      bar(Named(new QProgressBar(memoryParent), "m_DeviceRAM_progressBar")), m_context(context), m_fields(fields)
{
    bar->setTextVisible(false);
    QObject::connect(repeat, &QCheckBox::clicked, repeatCount, &QWidget::setEnabled);
    QObject::connect(repeat, &QCheckBox::clicked, repeatText, &QWidget::setEnabled);
    QObject::connect(deviceRam, &QCheckBox::clicked, slider, &QWidget::setEnabled);
    QObject::connect(deviceRam, &QCheckBox::clicked, bar, &QWidget::setEnabled);
    QObject::connect(slider, &QSlider::valueChanged, bar, &QProgressBar::setValue);
}

void PACfgModeRows::Load(const quint8 *block)
{
    const bool repeats = Mode::Flag(block, m_fields.repetitive);
    // Brings the row's enabled state in line with the stored flag, since the setChecked below
    // emits no clicked.
    emit repeat->clicked(repeats);
    repeat->setChecked(repeats);
    repeatCount->setRange(0, kMaxRepeat);
    repeatCount->setValue(Mode::Int(block, m_fields.repeatCount));
    const bool limited = Mode::Flag(block, m_fields.memoryOn);
    emit deviceRam->clicked(limited);
    deviceRam->setChecked(limited);
    bar->setRange(0, 100);
    slider->setRange(1, 100);
    const qint32 percent = Mode::Int(block, m_fields.memoryPercent);
    // A progress bar ignores a value outside its range, so a stored 120 is cut to 100 instead of
    // being dropped.
    bar->setValue(qBound(0, percent, 100));
    // The slider starts at 1, not 0, so a stored 0 leaves it at 1, and a later Store writes 1.
    slider->setValue(percent);
    SliderStyleSheet(slider, limited);
}

// The count and the percentage are written even when their boxes are off, so they are kept for the
// next time the row is enabled.
void PACfgModeRows::Store(quint8 *block) const
{
    Mode::SetFlag(block, m_fields.repetitive, repeat->isChecked());
    Mode::SetInt(block, m_fields.repeatCount, repeatCount->value());
    Mode::SetFlag(block, m_fields.memoryOn, deviceRam->isChecked());
    Mode::SetInt(block, m_fields.memoryPercent, slider->value());
}

void PACfgModeRows::Uncheck()
{
    for (QCheckBox *box : {deviceRam, repeat}) {
        emit box->clicked(false);
        box->setChecked(false);
    }
}

void PACfgModeRows::Retranslate()
{
    repeat->setText(QCoreApplication::translate(m_context, "Repetitive Times"));
    repeatText->setText(QCoreApplication::translate(m_context, "(0 is Infinite)"));
    // With a memory text of "8 GB" the caption reads "8 GB memory limitation"; with none, the
    // general caption is used.
    deviceRam->setText(m_memoryText.isEmpty()
                           ? QCoreApplication::translate(m_context, "Maximum Device memory limit")
                           : m_memoryText + QLatin1Char(' ') + QCoreApplication::translate(m_context, "memory limitation"));
}

// A null or empty text brings back the general caption. The caption is rebuilt at once because it
// contains this text.
void PACfgModeRows::SetDeviceMemoryText(const char *text)
{
    m_memoryText = QString::fromLocal8Bit(text);
    Retranslate();
}
