/*
 * Walks a saved main-window state byte by byte and tells whether it is well formed and names only
 * docks and tool bars the page has. Holds checks the marker and version, then hands each part to a
 * Reader method by its mark. Those methods consume the stream in its stored order, so each read
 * also positions the next one. They return false at the first problem, and the Reader keeps the
 * reason until Holds passes it on. The set of names already seen spans the whole state.
 */
#include "papage/core/WindowStateCheck.h"

#include <QDataStream>
#include <QSet>

namespace {

constexpr qint32 kStateMarker = 0xff;
constexpr quint8 kDockAreasMarker = 0xfd;
constexpr quint8 kFloatingTabsMarker = 0xf9;
// This value equals the sequence mark below. They don't clash, because one is looked for between
// parts and the other inside a layout.
constexpr quint8 kToolBarsMarker = 0xfc;
constexpr quint8 kSequenceMarker = 0xfc;
constexpr quint8 kTabMarker = 0xfa;
constexpr quint8 kWidgetMarker = 0xfb;
constexpr int kAreas = 4;
// Deeper nesting, more items or lines than any window lays out, and sizes
// beyond twice the largest a widget can have, are damage.
constexpr int kMaxDepth = 8;
constexpr qint32 kMaxItems = 64;
constexpr qint32 kMaxExtent = 1 << 25;

} // namespace

struct WindowStateCheck::Reader
{
    QDataStream in;
    // Both lists are borrowed from the caller of Holds, which outlives the Reader it creates on
    // its stack.
    const QStringList &docks;
    const QStringList &toolBars;
    QSet<QString> seen;
    QString why;

    Reader(const QByteArray &bytes, const QStringList &d, const QStringList &t) : in(bytes), docks(d), toolBars(t)
    {
    }

    bool Fail(const QString &reason)
    {
        // The first reason wins, so a later, more general failure cannot hide the cause.
        if (why.isEmpty())
            why = reason;
        return false;
    }
    // QDataStream keeps its error status once a read has failed, so several values can be read in
    // a row and checked with one call, as ToolBars does for the geometry.
    bool Ok() { return in.status() == QDataStream::Ok || Fail(tr("The window state is cut short.")); }
    bool Byte(quint8 *value)
    {
        in >> *value;
        return Ok();
    }
    bool Int(qint32 *value)
    {
        in >> *value;
        return Ok();
    }
    bool Extents(int n)
    {
        for (int i = 0; i < n; ++i) {
            qint32 v = 0;
            if (!Int(&v))
                return false;
            if (v < -kMaxExtent || v > kMaxExtent)
                return Fail(tr("The window state holds the size or place %1.").arg(v));
        }
        return true;
    }
    bool Area(qint32 *area)
    {
        if (!Int(area))
            return false;
        return (*area >= 0 && *area < kAreas) || Fail(tr("The window state names the dock area %1.").arg(*area));
    }
    bool Count(qint32 *count, qint32 max)
    {
        if (!Int(count))
            return false;
        // The limit is applied before a caller loops on the count, so a wrong number cannot start
        // a long run of reads.
        return (*count >= 0 && *count <= max) || Fail(tr("The window state counts %1 items.").arg(*count));
    }
    bool Name(const QStringList &known, const QString &what)
    {
        QString name;
        in >> name;
        if (!Ok())
            return false;
        if (!known.contains(name))
            return Fail(tr("The window state names the %1 \"%2\", which the page does not have.").arg(what, name));
        // One set serves docks and tool bars, across docked and floating layouts. A name found in
        // both lists could therefore appear only once in a state.
        if (seen.contains(name))
            return Fail(tr("The window state names the %1 \"%2\" twice.").arg(what, name));
        seen.insert(name);
        return true;
    }

    // An area layout: a sequence or a tab group of docks and nested layouts.
    bool Layout(int depth)
    {
        // Top-level layouts start at depth 0, so depth 8 is still accepted and a layout nested
        // inside it is refused. This bounds the recursion.
        if (depth > kMaxDepth)
            return Fail(tr("The window state nests its docks too deep."));
        quint8 marker = 0;
        if (!Byte(&marker))
            return false;
        // Stays -1 for a sequence, which stores no tab index, so the range test further down
        // passes for it.
        qint32 currentTab = -1;
        if (marker == kTabMarker) {
            if (!Int(&currentTab))
                return false;
        } else if (marker != kSequenceMarker) {
            return Fail(tr("The window state holds the layout mark %1.").arg(marker));
        }
        quint8 orientation = 0;
        qint32 items = 0;
        if (!Byte(&orientation) || !Count(&items, kMaxItems))
            return false;
        if (orientation != Qt::Horizontal && orientation != Qt::Vertical)
            return Fail(tr("The window state holds the orientation %1.").arg(orientation));
        // Needs the item count, which is stored after the tab index. In a group of 3 tabs, -1 to 2
        // are accepted; an empty group can hold only -1.
        if (currentTab < -1 || currentTab >= items)
            return Fail(tr("The window state shows tab %1 of %2.").arg(currentTab).arg(items));
        for (qint32 i = 0; i < items; ++i) {
            quint8 item = 0;
            if (!Byte(&item))
                return false;
            if (item == kWidgetMarker) {
                quint8 flags = 0;
                // The operands of || run left to right in the order the fields are stored; moving
                // one would read the wrong bytes. The same holds for the other chained reads.
                if (!Name(docks, tr("dock")) || !Byte(&flags) || !Extents(4))
                    return false;
                if (flags > 3)
                    return Fail(tr("The window state holds the dock flags %1.").arg(flags));
            } else if (item == kSequenceMarker) {
                // A nested layout has its four extents in front and then its own mark, which the
                // recursive call reads.
                if (!Extents(4) || !Layout(depth + 1))
                    return false;
            } else {
                return Fail(tr("The window state holds the item mark %1.").arg(item));
            }
        }
        return true;
    }

    bool DockAreas()
    {
        // Stored as a count, then for each area its index, two extents and a layout, followed by
        // two more extents and the four corners.
        qint32 areas = 0;
        if (!Count(&areas, kAreas))
            return false;
        QSet<qint32> used;
        for (qint32 i = 0; i < areas; ++i) {
            qint32 area = 0;
            if (!Area(&area))
                return false;
            if (used.contains(area))
                return Fail(tr("The window state lays out the dock area %1 twice.").arg(area));
            used.insert(area);
            if (!Extents(2) || !Layout(0))
                return false;
        }
        if (!Extents(2))
            return false;
        for (int corner = 0; corner < 4; ++corner) {
            qint32 area = 0;
            if (!Int(&area))
                return false;
            // Corners hold Qt's dock area flags (1, 2, 4 or 8), not the 0 to 3 index that Area
            // checks, so they are read with Int and compared by name.
            if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea && area != Qt::TopDockWidgetArea &&
                area != Qt::BottomDockWidgetArea)
                return Fail(tr("The window state gives a corner to the dock area %1.").arg(area));
        }
        return true;
    }

    bool ToolBars()
    {
        // Each line names its area and its bar count. Unlike dock areas, one area may have several
        // lines, so repeats are accepted here.
        qint32 lines = 0;
        if (!Count(&lines, kMaxItems))
            return false;
        for (qint32 line = 0; line < lines; ++line) {
            qint32 area = 0;
            qint32 bars = 0;
            if (!Area(&area) || !Count(&bars, kMaxItems))
                return false;
            for (qint32 bar = 0; bar < bars; ++bar) {
                quint8 shown = 0;
                qint32 place[2] = {};
                quint32 geometry[2] = {};
                if (!Name(toolBars, tr("tool bar")) || !Byte(&shown) || !Int(&place[0]) || !Int(&place[1]))
                    return false;
                in >> geometry[0] >> geometry[1];
                if (!Ok())
                    return false;
                // At most two flag bits may be set, as with the dock flags.
                if (shown > 3)
                    return Fail(tr("The window state holds the tool bar flags %1.").arg(shown));
            }
        }
        return true;
    }
};

bool WindowStateCheck::Holds(const QByteArray &state, int version, const QStringList &docks,
                             const QStringList &toolBars, QString *why)
{
    Reader r(state, docks, toolBars);
    // Every exit goes through here, so the reason is copied out on failure and *why is left alone
    // on success. A null why is allowed.
    auto result = [&](bool ok) {
        if (!ok && why)
            *why = r.why;
        return ok;
    };
    qint32 marker = 0;
    qint32 stored = 0;
    if (!r.Int(&marker) || !r.Int(&stored))
        return result(false);
    if (marker != kStateMarker)
        return result(r.Fail(tr("The window state begins with %1.").arg(marker)));
    if (stored != version)
        return result(r.Fail(tr("The window state has the version %1.").arg(stored)));
    bool hadDocks = false;
    bool hadToolBars = false;
    // The parts are optional and may come in any order; a state that ends right after its version
    // holds.
    while (!r.in.atEnd()) {
        quint8 part = 0;
        if (!r.Byte(&part))
            return result(false);
        // Dock areas and tool bars may each occur once. A second one matches no branch and is
        // refused by its mark, while floating tab groups may repeat.
        if (part == kDockAreasMarker && !hadDocks) {
            hadDocks = true;
            if (!r.DockAreas())
                return result(false);
        } else if (part == kFloatingTabsMarker) {
            if (!r.Extents(4) || !r.Layout(0))
                return result(false);
        } else if (part == kToolBarsMarker && !hadToolBars) {
            hadToolBars = true;
            if (!r.ToolBars())
                return result(false);
        } else {
            return result(r.Fail(tr("The window state holds the part mark %1.").arg(part)));
        }
    }
    return result(true);
}
