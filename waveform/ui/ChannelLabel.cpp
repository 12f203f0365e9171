/*
 * Paints one row's label and tells whether a point lies in one of the small boxes drawn on it. The
 * hit tests repeat the pixel numbers of paintEvent, so a box must be moved in both places.
 * Painting goes from the background through the icons and the name to the decoder text and the
 * glitch mark, each over what came before. SetTexts asks for a repaint itself, but the public
 * flags are plain fields, so code that changes them has to call update().
 */
#include "waveform/ui/ChannelLabel.h"

#include "waveform/ui/WaveformResources.h"

#include <QPainter>
#include <QPolygon>
#include <QVBoxLayout>

ChannelLabel::ChannelLabel(QWidget *parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_name(QStringLiteral("Label")),
      m_decoder(QStringLiteral("Decode"))
{
    initWaveformResources();
    setObjectName(QStringLiteral("ChannelLabel"));
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(2);
    m_layout->setContentsMargins(2, 2, 2, 2);
    resize(265, 73);
    setFont(QFont(QStringLiteral("Arial"), 10));
}

void ChannelLabel::SetTexts(const QString &name, const QString &decoder)
{
    m_name = name;
    m_decoder = decoder;
    update();
}

bool ChannelLabel::HitExpandBox(const QPoint &p) const
{
    // The same top as in paintEvent: a height of 73 gives 30, so the box covers y 30 to 41 and x 5
    // to 16.
    const int top = (height() - 12) / 2;
    return p.x() >= 5 && p.x() <= 16 && p.y() >= top && p.y() <= top + 11;
}

bool ChannelLabel::HitSettingsBox(const QPoint &p) const
{
    if (!expandable || !editable)
        return false;
    // At a width of 265 this is x 252 to 261, the 10 pixels that paintEvent fills from r.right() -
    // 12 = 252.
    return p.x() >= width() - 13 && p.x() <= width() - 4 && p.y() >= 2 && p.y() <= 11;
}

QPixmap ChannelLabel::MakeExpandTriangle(bool isSelected, bool isExpanded)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor colour = isSelected ? Qt::white : Qt::black;
    p.setPen(colour);
    p.setBrush(colour);
    QPolygon triangle;
    // Expanded fills the lower right half of the square; collapsed points to the right.
    // Coordinates of 12 lie just outside the 12-pixel pixmap and are clipped.
    if (isExpanded)
        triangle << QPoint(12, 12) << QPoint(12, 0) << QPoint(0, 12);
    else
        triangle << QPoint(4, 0) << QPoint(4, 12) << QPoint(11, 6);
    p.drawPolygon(triangle);
    return pixmap;
}

void ChannelLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r(0, 0, width(), height());
    // Selection wins over the row's kind and over the disabled grey.
    if (selected) {
        p.fillRect(r, QColor(0, 0, 255));
        p.setPen(Qt::white);
    } else {
        QColor background(240, 240, 240);
        if (expandable)
            background = m_decoder.isEmpty() ? QColor(255, 255, 196) : QColor(200, 255, 255);
        p.fillRect(r, background);
        p.setPen(isEnabled() ? Qt::black : Qt::gray);
    }
    if (expandable) {
        p.drawPixmap(5, (height() - 12) / 2, MakeExpandTriangle(selected, expanded));
        // Text starts 4 pixels after the triangle, which ends at x 16. Only the left edge moves,
        // so r.right() still places the settings icon.
        r.setLeft(21);
        if (editable)
            p.drawPixmap(QRect(r.right() - 12, 2, 10, 10),
                         QPixmap(QStringLiteral(":icon/res/RVO_BN_ADV.png")));
    }
    // A name wider than the column ("BUS_MIPI SPMI") goes onto a second
    // line where the row is high enough, and is elided only where it is not:
    // it is never cut off unseen.
    const QRect nameRect = r.adjusted(2, 0, 0, 0);
    const QFontMetrics metrics = p.fontMetrics();
    if (metrics.horizontalAdvance(m_name) <= nameRect.width()) {
        p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, m_name);
    } else {
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
        const QRect wrapped = metrics.boundingRect(nameRect, flags, m_name);
        // Word wrap does not break a single long word, so the wrapped text can still be too wide;
        // both dimensions have to be checked.
        if (wrapped.width() <= nameRect.width() && wrapped.height() <= nameRect.height())
            p.drawText(nameRect, flags, m_name);
        else
            p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                       metrics.elidedText(m_name, Qt::ElideRight, nameRect.width()));
    }
    QFont small = p.font();
    // A font sized in pixels reports a point size of -1, and setPointSize needs a value above 0.
    // The default 10 becomes 8.
    small.setPointSize(std::max(1, small.pointSize() - 2));
    p.setFont(small);
    const int textWidth = p.fontMetrics().horizontalAdvance(m_decoder);
    // A decoder name that is too wide is aligned left, so its beginning stays visible and its end
    // is cut.
    p.drawText(r, Qt::AlignBottom | (textWidth > r.width() ? Qt::AlignLeft : Qt::AlignRight), m_decoder);
    if (glitch)
        p.fillRect(QRect(2, 2, 4, 4), Qt::red);
}
