#include "decode/core/DecodeTextPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstring>

namespace {

const Qt::PenStyle Styles[LA_DRAW_STYLE_COUNT] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                                  Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};

QColor ColorOf(uint32_t word)
{
    return QColor(int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF));
}

DecodeTextPainter *Host(LA_DRAW_CONTEXT *context)
{
    return context ? static_cast<DecodeTextPainter *>(context->pHost) : nullptr;
}

// The context's functions: a plug-in may hand any context pointer, so a
// null one is refused rather than followed.
extern "C" {
int32_t CallPen(LA_DRAW_CONTEXT *c, const LA_DRAW_PEN *pen)
{
    return Host(c) ? Host(c)->AddPen(pen) : LA_DRAW_BAD;
}
int32_t CallMoveTo(LA_DRAW_CONTEXT *c, int32_t x, int32_t y)
{
    return Host(c) ? Host(c)->AddMoveTo(x, y) : LA_DRAW_BAD;
}
int32_t CallLineTo(LA_DRAW_CONTEXT *c, int32_t x, int32_t y)
{
    return Host(c) ? Host(c)->AddLineTo(x, y) : LA_DRAW_BAD;
}
int32_t CallPolyline(LA_DRAW_CONTEXT *c, const LA_DRAW_POINT *points, int32_t count)
{
    return Host(c) ? Host(c)->AddPolyline(points, count) : LA_DRAW_BAD;
}
int32_t CallMultiPolyline(LA_DRAW_CONTEXT *c, const int32_t *counts, int32_t runs,
                          const LA_DRAW_POINT *points)
{
    return Host(c) ? Host(c)->AddMultiPolyline(counts, runs, points) : LA_DRAW_BAD;
}
int32_t CallSegment(LA_DRAW_CONTEXT *c, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return Host(c) ? Host(c)->AddSegment(x1, y1, x2, y2) : LA_DRAW_BAD;
}
int32_t CallTextColor(LA_DRAW_CONTEXT *c, uint32_t color)
{
    return Host(c) ? Host(c)->AddTextColor(color) : LA_DRAW_BAD;
}
int32_t CallText(LA_DRAW_CONTEXT *c, int32_t x, int32_t y, const char *text, int32_t length)
{
    return Host(c) ? Host(c)->AddText(x, y, text, length) : LA_DRAW_BAD;
}
} // extern "C"

} // namespace

DecodeTextPainter::DecodeTextPainter()
{
    std::memset(&m_context, 0, sizeof m_context);
    m_context.iSize = int32_t(sizeof m_context);
    m_context.iVersion = LA_DRAW_VERSION;
    m_context.iMaxItems = MaxItems;
    m_context.iMaxText = MaxTextBytes;
    m_context.iFontHeight = DefaultFontHeight;
    for (int32_t &w : m_context.iCharWidths)
        w = DefaultCharWidth;
    m_context.iStyleCount = LA_DRAW_STYLE_COUNT;
    m_context.pfnPen = &CallPen;
    m_context.pfnMoveTo = &CallMoveTo;
    m_context.pfnLineTo = &CallLineTo;
    m_context.pfnPolyline = &CallPolyline;
    m_context.pfnMultiPolyline = &CallMultiPolyline;
    m_context.pfnSegment = &CallSegment;
    m_context.pfnTextColor = &CallTextColor;
    m_context.pfnText = &CallText;
    m_context.pHost = this;
}

DecodeTextPainter::~DecodeTextPainter() = default;

void DecodeTextPainter::MeasureFont(QPainter *painter)
{
    if (!painter)
        return;
    const QFontMetrics metrics = painter->fontMetrics();
    for (int code = 0; code < 256; ++code)
        m_context.iCharWidths[code] = metrics.horizontalAdvance(QChar(ushort(code)));
    m_context.iFontHeight = metrics.height();
}

int DecodeTextPainter::TextWidth(const QByteArray &text) const
{
    int width = 0;
    for (char c : text)
        width += CharWidth(uchar(c));
    return width;
}

DecodeTextPainter::Item *DecodeTextPainter::Append(Kind kind)
{
    if (int(m_items.size()) >= MaxItems)
        return nullptr;
    m_items.emplace_back(new Item);
    m_items.back()->kind = kind;
    return m_items.back().get();
}

int32_t DecodeTextPainter::AddPen(const LA_DRAW_PEN *pen)
{
    if (!pen || pen->iStyle < 0 || pen->iStyle >= LA_DRAW_STYLE_COUNT || pen->iWidth < 0 ||
        pen->iWidth > LA_DRAW_MAX_PEN_WIDTH)
        return LA_DRAW_BAD;
    Item *item = Append(Kind::Pen);
    if (!item)
        return LA_DRAW_FULL;
    item->pen = *pen;
    return LA_DRAW_OK;
}

int32_t DecodeTextPainter::AddMoveTo(int32_t x, int32_t y)
{
    return AddPointItem(Kind::Move, x, y);
}

int32_t DecodeTextPainter::AddLineTo(int32_t x, int32_t y)
{
    return AddPointItem(Kind::Line, x, y);
}

int32_t DecodeTextPainter::AddPointItem(Kind kind, int32_t x, int32_t y)
{
    Item *item = Append(kind);
    if (!item)
        return LA_DRAW_FULL;
    item->points = {LA_DRAW_POINT{x, y}};
    return LA_DRAW_OK;
}

int32_t DecodeTextPainter::AddPolyline(const LA_DRAW_POINT *points, int32_t count)
{
    if (count < 0 || (count > 0 && !points))
        return LA_DRAW_BAD;
    if (!PointRoom(count))
        return LA_DRAW_FULL;
    Item *item = Append(Kind::Polyline);
    if (!item)
        return LA_DRAW_FULL;
    item->points = QVector<LA_DRAW_POINT>(points, points + count);
    m_points += count;
    return LA_DRAW_OK;
}

int32_t DecodeTextPainter::AddMultiPolyline(const int32_t *counts, int32_t runs, const LA_DRAW_POINT *points)
{
    if (runs < 0 || (runs > 0 && !counts))
        return LA_DRAW_BAD;
    // The runs' counts are summed wide: counts near the int32 limit must not
    // wrap into a small total.
    qint64 total = 0;
    for (int32_t k = 0; k < runs; ++k) {
        if (counts[k] < 0)
            return LA_DRAW_BAD;
        total += counts[k];
        if (!PointRoom(total))
            return LA_DRAW_FULL;
    }
    if (total > 0 && !points)
        return LA_DRAW_BAD;
    Item *item = Append(Kind::MultiPolyline);
    if (!item)
        return LA_DRAW_FULL;
    item->counts = QVector<int32_t>(counts, counts + runs);
    item->points = QVector<LA_DRAW_POINT>(points, points + total);
    m_points += total;
    return LA_DRAW_OK;
}

int32_t DecodeTextPainter::AddSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Item *item = Append(Kind::Segment);
    if (!item)
        return LA_DRAW_FULL;
    item->points = {LA_DRAW_POINT{x1, y1}, LA_DRAW_POINT{x2, y2}};
    return LA_DRAW_OK;
}

int32_t DecodeTextPainter::AddTextColor(uint32_t color)
{
    Item *item = Append(Kind::TextColor);
    if (!item)
        return LA_DRAW_FULL;
    item->color = color;
    return LA_DRAW_OK;
}

int32_t DecodeTextPainter::AddText(int32_t x, int32_t y, const char *text, int32_t length)
{
    if (length < 0 || (length > 0 && !text))
        return LA_DRAW_BAD;
    // Only up to the longest text is read: a text without its 0 byte or
    // with an inflated length stops there.
    const int32_t taken = length > MaxTextBytes ? MaxTextBytes : length;
    const void *end = taken > 0 ? std::memchr(text, 0, size_t(taken)) : nullptr;
    const int32_t bytes = end ? int32_t(static_cast<const char *>(end) - text) : taken;
    Item *item = Append(Kind::Text);
    if (!item)
        return LA_DRAW_FULL;
    item->points = {LA_DRAW_POINT{x, y}};
    item->text = QByteArray(text, bytes);
    return !end && length > MaxTextBytes ? LA_DRAW_CUT : LA_DRAW_OK;
}

void DecodeTextPainter::Draw(QPainter *painter, int left, double scale, double offset)
{
    if (!painter)
        return;
    const auto at = [&](const LA_DRAW_POINT &p) {
        return QPointF((double(p.x) - left) * scale + offset + left, double(p.y));
    };
    const auto polyline = [&](const LA_DRAW_POINT *points, int count) {
        QPolygonF line;
        line.reserve(count);
        for (int i = 0; i < count; ++i)
            line << at(points[i]);
        painter->drawPolyline(line);
    };
    painter->save();
    painter->setBrush(Qt::NoBrush);
    QPen linePen = painter->pen();
    QPainterPath path;
    bool started = false;
    for (const std::unique_ptr<Item> &item : m_items) {
        const LA_DRAW_POINT *points = item->points.constData();
        switch (item->kind) {
        case Kind::Pen:
            if (item->pen.iKind == LA_DRAW_PEN_TAKEN) {
                linePen = QPen(ColorOf(item->pen.u32Color), item->pen.iWidth, Styles[item->pen.iStyle]);
                painter->setPen(linePen);
            }
            break;
        case Kind::Move:
            path = QPainterPath(at(points[0]));
            started = true;
            break;
        case Kind::Line:
            if (started) {
                path.lineTo(at(points[0]));
                painter->drawPath(path);
            }
            path = QPainterPath(at(points[0]));
            started = true;
            break;
        case Kind::Polyline:
            polyline(points, item->points.size());
            break;
        case Kind::MultiPolyline: {
            int first = 0;
            for (int32_t count : item->counts) {
                polyline(points + first, count);
                first += count;
            }
            break;
        }
        case Kind::Segment: {
            QPainterPath segment(at(points[0]));
            segment.lineTo(at(points[1]));
            painter->drawPath(segment);
            break;
        }
        case Kind::TextColor:
            m_textColor = ColorOf(item->color);
            break;
        case Kind::Text: {
            const QRectF box(at(points[0]), QSizeF(TextWidth(item->text), FontHeight()));
            painter->setPen(QPen(m_textColor, 1));
            painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(item->text));
            painter->setPen(linePen);
            break;
        }
        }
    }
    painter->restore();
}
