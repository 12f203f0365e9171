/*
 * Shows the sixteen SPMI colour settings as filled boxes in a combo box. The delegate paints the
 * rows of the open list and paintEvent the closed box, and both hand their rectangle to
 * PaintSwatch. A row number is used directly as the colour setting, so currentIndex() is the
 * setting itself and the items must stay in the order of BackgroundTable.
 */
#include "plugins/spmi/ui/CColorPicker.h"

#include "plugins/spmi/core/SpmiSettings.h"

#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

void PaintSwatch(QPainter *painter, const QRect &rect, int index)
{
    // currentIndex() is -1 while nothing is chosen; the field then stays without a box.
    if (index < 0 || index > 15)
        return;
    const QRect box = rect.adjusted(2, 2, -2, -2);
    painter->setPen(Qt::black);
    painter->setBrush(CColorPicker::SettingColor(index));
    // A one-pixel pen makes drawRect cover one pixel more than the given width and height, hence
    // the shrink.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
}

class SwatchDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        PaintSwatch(painter, option.rect, index.row());
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(60, 18); }
};

} // namespace

CColorPicker::CColorPicker(QWidget *parent) : QComboBox(parent)
{
    // setItemDelegate takes no ownership; the parent deletes the delegate.
    setItemDelegate(new SwatchDelegate(this));
    for (int i = 0; i < 16; ++i)
        addItem(QString::number(i));
    setMinimumWidth(60);
}

QColor CColorPicker::BgrColor(quint32 value)
{
    // Red is the low byte: 0x00112233 gives red 0x33, green 0x22, blue 0x11.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor CColorPicker::SettingColor(int index)
{
    if (index < 0 || index > 15)
        return QColor();
    return BgrColor(SpmiSettings::BackgroundTable[index]);
}

void CColorPicker::paintEvent(QPaintEvent *)
{
    // The frame and the arrow as the style draws them, the chosen colour in
    // place of the item's text.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    PaintSwatch(&painter, field, currentIndex());
}
