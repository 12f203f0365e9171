/*
 * Keeps a label in step with a slider: each change of value runs UpdateSliderValue, which takes
 * the number from the slider, not from its argument.
 */
#include "app/ui/vxnEnvSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

vxnEnvSlider::vxnEnvSlider(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_label = new QLabel(QStringLiteral("  "), this);
    layout->addWidget(m_slider);
    layout->addWidget(m_label);
    connect(m_slider, &QSlider::valueChanged, this, &vxnEnvSlider::UpdateSliderValue);
}

int vxnEnvSlider::Value() const
{
    return m_slider->value();
}

void vxnEnvSlider::SetValue(int value)
{
    m_slider->setValue(value);
    // Setting the value the slider already has emits no signal, so a first SetValue(0) would leave
    // the label blank without this call.
    UpdateSliderValue();
}

void vxnEnvSlider::SetRange(int minimum, int maximum)
{
    m_slider->setRange(minimum, maximum);
}

void vxnEnvSlider::UpdateSliderValue(int)
{
    const int value = m_slider->value();
    m_label->setText(value < 0 ? tr("Default") : QString::number(value));
}
