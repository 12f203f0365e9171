#pragma once

#include "decode/core/LaDrawAbi.h"

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QVector>

#include <memory>
#include <vector>

class QPainter;

// The item list through which a decoder plug-in with a DrawItQ export draws
// into its decode row: the plug-in appends items through Context() (the
// draw context of LaDrawAbi.h), the host replays them with Draw. The append
// functions refuse what does not fit (more than MaxItems items, more than
// LA_DRAW_MAX_POINTS polyline points, bad counts and styles) and cut texts to
// MaxTextBytes, so a plug-in cannot make the host draw without end.
//
// One painter serves one drawing pass on the GUI thread; it is neither
// copied nor moved (the context points back to it).
class DecodeTextPainter
{
public:
    static constexpr int MaxItems = LA_DRAW_MAX_ITEMS;
    static constexpr int MaxTextBytes = LA_DRAW_MAX_TEXT;
    static constexpr int DefaultCharWidth = 8;
    static constexpr int DefaultFontHeight = 18;

    DecodeTextPainter();
    ~DecodeTextPainter();
    DecodeTextPainter(const DecodeTextPainter &) = delete;
    DecodeTextPainter &operator=(const DecodeTextPainter &) = delete;

    // What DrawItQ receives.
    LA_DRAW_CONTEXT *Context() { return &m_context; }
    int Count() const { return int(m_items.size()); }

    // The width of each of the 256 character codes and the font height from
    // the painter's font.
    void MeasureFont(QPainter *painter);
    int CharWidth(int code) const { return m_context.iCharWidths[code & 0xFF]; }
    int FontHeight() const { return m_context.iFontHeight; }
    // Sum of the widths of the text's bytes.
    int TextWidth(const QByteArray &text) const;

    // Replays the items in order; x becomes (x - left) * scale + offset +
    // left, y stays. Lines are drawn with the painter's pen until a pen item
    // is taken, texts in the text colour; the painter's state is restored.
    void Draw(QPainter *painter, int left, double scale, double offset);
    // The text colour: white at first, then the last colour item replayed.
    QColor TextColor() const { return m_textColor; }

    // The append functions of the context, as the host calls them (the
    // LA_DRAW_* results of LaDrawAbi.h).
    int32_t AddPen(const LA_DRAW_PEN *pen);
    int32_t AddMoveTo(int32_t x, int32_t y);
    int32_t AddLineTo(int32_t x, int32_t y);
    int32_t AddPolyline(const LA_DRAW_POINT *points, int32_t count);
    int32_t AddMultiPolyline(const int32_t *counts, int32_t runs, const LA_DRAW_POINT *points);
    int32_t AddSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    int32_t AddTextColor(uint32_t color);
    int32_t AddText(int32_t x, int32_t y, const char *text, int32_t length);

private:
    enum class Kind
    {
        Pen,
        Move,
        Line,
        Polyline,
        MultiPolyline,
        Segment,
        TextColor,
        Text
    };
    struct Item
    {
        Kind kind;
        LA_DRAW_PEN pen{};
        uint32_t color = 0;
        // Move, line and text: one point; segment: two; polylines: all.
        QVector<LA_DRAW_POINT> points;
        QVector<int32_t> counts; // multi-polyline runs
        QByteArray text;
    };

    Item *Append(Kind kind);
    // A move or line item at one point.
    int32_t AddPointItem(Kind kind, int32_t x, int32_t y);
    bool PointRoom(qint64 points) const { return points <= LA_DRAW_MAX_POINTS - m_points; }

    LA_DRAW_CONTEXT m_context;
    std::vector<std::unique_ptr<Item>> m_items;
    qint64 m_points = 0;
    QColor m_textColor = Qt::white;
};
