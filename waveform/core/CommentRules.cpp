/*
 * Turns user input for notes into COMMENT_INFO fields, and stored notes back into text and drawing
 * geometry. Texts pass through Cut8Bit, which keeps them at least one byte short of their
 * zero-filled fields so that a terminator remains. NewRecord stores times relative to the first
 * record and a row position independent of scrolling; RegionOf adds the first time back and maps
 * the result to view pixels. The functions are static and keep no state.
 */
#include "waveform/core/CommentRules.h"

#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <cstring>

QByteArray CommentRules::Cut8Bit(const QString &text, int maxBytes)
{
    QByteArray out;
    // Whole characters only: a surrogate pair is one character.
    for (int i = 0; i < text.size();) {
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toLocal8Bit();
        // With 30 bytes in out and a limit of 31, a two-byte character would make 32, so the loop
        // stops; a shorter character after it is not tried.
        if (out.size() + bytes.size() > maxBytes)
            break;
        out += bytes;
        i += length;
    }
    return out;
}

void CommentRules::SetTitle(COMMENT_INFO &record, const QString &title)
{
    const QByteArray bytes = Cut8Bit(title, TitleBytes);
    std::memset(record.szTitle, 0, sizeof record.szTitle);
    std::memcpy(record.szTitle, bytes.constData(), size_t(bytes.size()));
}

QString CommentRules::Title(const COMMENT_INFO &record)
{
    return QString::fromLocal8Bit(record.szTitle, int(qstrnlen(record.szTitle, sizeof record.szTitle)));
}

QByteArray CommentRules::TextPayload(const QString &text)
{
    QByteArray payload(COMMENT_INFO::TextPayloadSize, '\0');
    const QByteArray bytes = Cut8Bit(text, TextBytes);
    std::memcpy(payload.data(), bytes.constData(), size_t(bytes.size()));
    return payload;
}

QString CommentRules::PayloadText(const QByteArray &payload)
{
    const int end = payload.indexOf('\0');
    return QString::fromLocal8Bit(payload.constData(), end < 0 ? payload.size() : end);
}

COMMENT_INFO CommentRules::NewRecord(int index, int kind, QPoint corner1, QPoint corner2,
                                     const std::function<quint64(int)> &timeAt, quint64 firstTime, int scroll,
                                     const QRect &bounds)
{
    const int left = std::min(corner1.x(), corner2.x());
    const int right = std::max(corner1.x(), corner2.x());
    const int top = std::min(corner1.y(), corner2.y());
    const int bottom = std::max(corner1.y(), corner2.y());
    COMMENT_INFO r{};
    r.iRecordSize = sizeof(COMMENT_INFO);
    // The unsigned difference wraps for a time before the first record, and the cast turns it into
    // a negative offset: 400 - 1000 becomes -600.
    r.i64RegionStart = qint64(timeAt(left) - firstTime);
    r.i64RegionEnd = qint64(timeAt(right) - firstTime);
    r.iRegionTop = top + scroll;
    r.iRegionHeight = bottom - top;
    r.iKind = kind;
    r.iColor = index % 16;
    r.iShown = 100;
    r.iWindowWidth = NewWidth;
    r.iWindowHeight = NewHeight;
    // Below and left of the region, but never outside the area: a region
    // near the left edge would put the window out of sight.
    int x = left + WindowOffsetX;
    int y = bottom + WindowOffsetY;
    if (bounds.isValid()) {
        // QRect::right() is the last pixel inside: for an area of 0 to 999 the largest x is 999 -
        // 250 + 1 = 750. The left bound is applied last, so an area narrower than the window still
        // shows the window's left edge.
        x = std::max(bounds.left(), std::min(x, bounds.right() - NewWidth + 1));
        y = std::max(bounds.top(), std::min(y, bounds.bottom() - NewHeight + 1));
    }
    r.iWindowX = x;
    r.iWindowY = y;
    // Taken from the final x, after clamping, so anchor and window position agree.
    r.i64AnchorTime = qint64(timeAt(x) - firstTime);
    return r;
}

CommentRules::Region CommentRules::RegionOf(const COMMENT_INFO &record, quint64 firstTime, quint64 from,
                                            quint64 to, const QRect &view, int yOffset)
{
    Region region;
    const double w = double(view.right() - view.left() + 1);
    if (to <= from || w <= 0)
        return region;
    const double perPixel = double(to - from) / w;
    const double lo = view.left() - 0.2 * w;
    const double hi = view.right() + 0.2 * w;
    // Region times count from the first record; the shown range does not.
    const double start = double(firstTime) + double(record.i64RegionStart);
    const double end = double(firstTime) + double(record.i64RegionEnd);
    // For a view of 0 to 999 the limits are -200 and 1199; without them a far-off time could
    // exceed the range of the int conversions below.
    const auto xOf = [&](double t) { return std::clamp((t - double(from)) / perPixel + view.left(), lo, hi); };
    const double x1 = xOf(start);
    const double x2 = xOf(end);
    const double xc = xOf((start + end) / 2);
    region.valid = true;
    const int top = record.iRegionTop + yOffset;
    // Set even if the box is not shown, so an arrow can still point towards a region beyond the
    // edge.
    region.target = QPointF(xc, top + record.iRegionHeight / 2.0);
    const bool overlaps = double(to) >= start && end >= double(from) && int(x2) - int(x1) > 0;
    const bool visible = top < view.height() && top + record.iRegionHeight >= 0 && record.iRegionHeight > 0;
    if (overlaps && visible) {
        region.boxShown = true;
        // QRect corners are inclusive: x1 = 100 and x2 = 150 give 100 to 149, 50 pixels wide.
        region.box = QRect(QPoint(int(x1), top), QPoint(int(x2) - 1, top + record.iRegionHeight - 1));
    }
    return region;
}

bool CommentRules::ArrowHead(const QPointF &from, const QPointF &tip, QLineF &left, QLineF &right)
{
    const QLineF back(tip, from);
    if (back.length() <= 15)
        return false;
    // fromPolar starts at the origin, hence the move to tip; each stroke is 15 long and 15 degrees
    // off the line back to from.
    left = QLineF::fromPolar(15, back.angle() + 15).translated(tip);
    right = QLineF::fromPolar(15, back.angle() - 15).translated(tip);
    return true;
}
