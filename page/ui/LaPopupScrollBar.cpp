/*
 * Offers a slider whose whole-number positions stand for real values, with the current value shown
 * as text beside it. Both slider signals end in ShowValue, which writes the text and emits
 * sig_sliderMoved; listeners then read Value(). The popup hides itself when it loses the focus.
 */
#include "page/ui/LaPopupScrollBar.h"

#include "app/core/RoundedRectRegion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>

LaPopupScrollBar::LaPopupScrollBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LaPopupScrollBar"));
    setWindowTitle(QStringLiteral("Form"));
    resize(360, 42);
    setAutoFillBackground(true);
    const QFont font(QStringLiteral("Arial"), 10);
    auto *layout = new QHBoxLayout(this);
    slSlider = new QSlider(Qt::Horizontal, this);
    slSlider->setObjectName(QStringLiteral("slSlider"));
    slSlider->setFont(font);
    edValue = new QLineEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setReadOnly(true);
    edValue->setMaximumWidth(50);
    edValue->setFont(font);
    lbUnit = new QLabel(QStringLiteral("TextLabel"), this);
    lbUnit->setObjectName(QStringLiteral("lbUnit"));
    lbUnit->setFont(font);
    layout->addWidget(slSlider);
    layout->addWidget(edValue);
    layout->addWidget(lbUnit);
    // Connects the on_slSlider slots by object name, so the slider must be named before this.
    QMetaObject::connectSlotsByName(this);
    // Uses the size set by resize() above and must come after it.
    setMask(RoundedRectRegion(0, 0, width(), height(), 5));
}

LaPopupScrollBar::~LaPopupScrollBar() = default;

// With dStep 0.5, dOffset -1 and dMaximum 3, position 6 gives 2, while position 10 would give 4
// and is cut to 3. There is no lower limit.
double LaPopupScrollBar::ValueAt(int position) const
{
    const double value = position * dStep + dOffset;
    return value > dMaximum ? dMaximum : value;
}

double LaPopupScrollBar::Value() const
{
    return ValueAt(slSlider->value());
}

void LaPopupScrollBar::ShowValue(int position)
{
    const double value = ValueAt(position);
    // With format 'g' iDecimals counts significant digits, so 3 turns 12.345 into about 12.3; 0
    // drops the fraction, and 2.9 shows as 2.
    const QString number =
        iDecimals != 0 ? QString::number(value, 'g', iDecimals) : QString::number(qint64(value));
    edValue->setText(QString(strFormat).replace(QLatin1String("%1"), number));
    emit sig_sliderMoved();
}

void LaPopupScrollBar::on_slSlider_sliderMoved(int position)
{
    ShowValue(position);
}

// Keys and setValue() arrive only here, while a tracked drag raises both signals, so listeners
// must accept repeated notices.
void LaPopupScrollBar::on_slSlider_valueChanged(int position)
{
    ShowValue(position);
}

void LaPopupScrollBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(200, 229, 255));
}

void LaPopupScrollBar::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    hide();
}

double ThresholdSliderValue(const LaPopupScrollBar *popup)
{
    // Without a popup the value is 0.0.
    return popup ? popup->Value() : 0.0;
}
