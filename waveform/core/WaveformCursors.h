#pragma once

#include "waveform/core/CURSOR_INFO.h"
#include "waveform/core/RowBits.h"

#include <QPoint>
#include <QVector>

class WaveformStore;
class WaveformTimeAxis;

// The time cursors A..Z of a waveform area over its time axis: where each is
// drawn, how cursors at one pixel stack their tags, which cursor a point
// picks, and where a placed cursor snaps to a nearby edge.
class WaveformCursors
{
public:
    static constexpr int MaxStackedTags = 9;
    static constexpr int TagHeight = 18;

    CURSOR_INFO info = CURSOR_INFO::Initial();

    bool IsValid(int index) const { return info.fCursorValid[index] != 0; }
    quint64 Position(int index) const { return quint64(std::max<qint64>(info.i64CursorPos[index], 0)); }

    // The drawn x of a cursor: rounded up into the view, clamped to its edges.
    static int DrawX(quint64 position, const WaveformTimeAxis &axis);

    // One cursor as drawn, in drawing order (Z first).
    struct Mark
    {
        int index = 0;
        int x = 0;
        int stacked = 0;   // shown cursors at this x
        int below = 0;     // those with a lower index
        bool line = false; // only the lowest cursor at an x draws the line and letter
        bool tag = false;
        int tagHeight = 0;
    };
    QVector<Mark> Layout(const WaveformTimeAxis &axis) const;

    // The cursor a point picks: in the header strip (y <= headerBottom) the
    // tag stack within 5 pixels, below it the line within 2 pixels; -1 for
    // none.
    int HitTest(const QPoint &p, int headerBottom, const WaveformTimeAxis &axis) const;

    // Centring on t: the first hidden cursor takes t, unless a shown one
    // already stands there. True when a cursor was added.
    bool PlaceAtFirstFree(quint64 t);

    // The time of a cursor placed at pixel x over a row with the given
    // channels: the nearest change of those channels within 5 pixels, else the
    // time under x.
    static quint64 SnapTime(const WaveformStore &store, const WaveformTimeAxis &axis, int x,
                            const RowBits &mask);
    // The first hidden cursor, shown offsetPs after its predecessor (cursor A:
    // after displayStart); false when all 26 are shown.
    bool AddNewCursor(quint64 displayStart, quint64 offsetPs);
    // Hides a shown cursor; false for a hidden one or an index outside A..Z.
    bool DelCursor(int index);
    // The trigger cursor T at the trigger (valid) or at the waveform end
    // (lastTime, when hasRecords); T is shown either way.
    void PlaceTriggerCursor(quint64 t, bool valid, bool hasRecords, quint64 lastTime);

    // The time under pixel x (the start for x left of the view).
    static quint64 TimeAtPixel(const WaveformTimeAxis &axis, int x);
};
