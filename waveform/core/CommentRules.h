#pragma once

#include "waveform/core/COMMENT_INFO.h"

#include <QByteArray>
#include <QLineF>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

// The rules of the user notes without widgets: a new note's record from the
// dragged rectangle, the 8-bit texts of title and description cut to their
// fields, and where a note's region and arrow are drawn.
class CommentRules
{
public:
    static constexpr int TitleBytes = 31;   // of the 32-byte title field
    static constexpr int TextBytes = 1023;  // of the 1024-byte text payload
    static constexpr int NewWidth = 250;
    static constexpr int NewHeight = 200;
    static constexpr int WindowOffsetX = -375;
    static constexpr int WindowOffsetY = 100;

    // The local 8-bit bytes of text, at most maxBytes, cut before the first
    // character that would not fit whole.
    static QByteArray Cut8Bit(const QString &text, int maxBytes);
    static void SetTitle(COMMENT_INFO &record, const QString &title);
    static QString Title(const COMMENT_INFO &record);
    // A text note's 1024-byte payload (zero-filled) and its text; a payload
    // without its terminator reads to its end.
    static QByteArray TextPayload(const QString &text);
    static QString PayloadText(const QByteArray &payload);

    // The record of note `index` (kind 0 text, 1 picture) for a rectangle
    // dragged in area coordinates: timeAt(x) is the absolute time at area x,
    // firstTime the first record's timestamp (region and anchor times count
    // from it), scroll the rows' vertical scroll position. The window lands
    // below and left of the region, kept inside `bounds` (the area).
    static COMMENT_INFO NewRecord(int index, int kind, QPoint corner1, QPoint corner2,
                                  const std::function<quint64(int x)> &timeAt, quint64 firstTime, int scroll,
                                  const QRect &bounds);

    // Where a note is drawn over the shown range [from, to] (absolute ps) in
    // the view rectangle: x of a time, clamped to 20 % of the width beyond
    // either edge; the region's rectangle when it is in view; the point the
    // arrow points at. Nothing for an empty span or an empty view.
    struct Region
    {
        bool valid = false;   // the span and view allow drawing at all
        bool boxShown = false;
        QRect box;
        QPointF target;       // the region's centre, where the arrow ends
    };
    static Region RegionOf(const COMMENT_INFO &record, quint64 firstTime, quint64 from, quint64 to,
                           const QRect &view, int yOffset);
    // The two strokes of the arrowhead at `tip` for a line coming from
    // `from`; none when the two are 15 pixels apart or closer.
    static bool ArrowHead(const QPointF &from, const QPointF &tip, QLineF &left, QLineF &right);
};
