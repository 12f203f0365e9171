#pragma once

#include "waveform/core/CURSOR_INFO.h"
#include "waveform/core/RowBits.h"

#include <QVector>
#include <QtGlobal>

class SummaryIndex;
class WaveformStore;

// The cursor searches of a waveform area over its store: by a time step, by
// edges of one channel, by a value of a label's channels and by the width of
// a label's pulses, and the fixed targets of the Move-to menu. Each search
// starts at a reference cursor and writes its hits to a run of target
// cursors, showing them; the area turns the outcome into its hint, signals
// and view centring.
//
// The caller's arguments are bounded here: the reference and the first
// target are cursor indexes (anything else does nothing), the target run is
// cut at cursor Z, and an edge count below 1 counts as 1, so no search
// writes outside the cursor record. Rows are read in batches; the store is
// only read. Given the store's decoded activity summary, the searches by
// edge, value and pulse width and the Move-to walks pass over the blocks of
// records in which nothing they look for can happen, with the same results.
class WaveformSearch
{
public:
    enum class Outcome
    {
        Invalid,          // arguments outside the cursor record: nothing done, nothing shown
        Done,             // every target placed
        Empty,            // "Waveform is empty!"
        ReachedEnd,       // "Search reached the end of waveform!"
        ReachedBeginning, // "Search reached the beginning of waveform!"
        NoSelection,      // "No Channel Label Selected!"
    };

    struct Result
    {
        Outcome outcome = Outcome::Invalid;
        int placed = 0;     // targets written
        bool ran = false;   // the walk ran (sig_CursorMoved; centring when placed > 0)
        quint64 target = 0; // Move-to: the time to centre on
    };

    enum EdgeType
    {
        RisingEdge = 0,
        FallingEdge = 1,
        AnyEdge = 2
    };
    enum PulseType
    {
        HighPulse = 0,
        LowPulse = 1,
        AllPulses = 2
    };

    // summary: the store's decoded activity summary, or null (then, or when
    // it was not built for this store, every record is read).
    WaveformSearch(const WaveformStore &store, CURSOR_INFO &cursors, const SummaryIndex *summary = nullptr);

    // Steps of stepPs from the reference, stopping at the first record's time
    // (lower; displayStart for an empty store) and at waveformEnd.
    Result MoveByTime(int ref, int cursor, int count, bool right, quint64 stepPs, quint64 waveformEnd,
                      quint64 displayStart);
    Result MoveByEdge(int ref, int cursor, int count, bool right, int channel, int edgeCount, int edgeType);
    // channels: the label's list; bit i of value and mask is channel i.
    Result MoveByValue(int ref, int cursor, int count, bool right, const QVector<qint32> &channels,
                       quint64 value, quint64 mask);
    // channelLabel: the label is a single-channel label (kind 0); others
    // compare no level, so a high-pulse search finds nothing on them.
    Result MoveByPulseWidth(int ref, int cursor, int count, bool right, const QVector<qint32> &channels,
                            bool channelLabel, int pulseType, int condition, qint64 t1, qint64 t2);

    // The Move-to targets: 0 start, 1 first transition, 2 first transition on
    // the selected channels, 3 end, 4 last transition, 5 last transition on
    // the selected channels, 6 trigger, 4096 + k cursor k. anySelected tells
    // whether a label is selected (its channels in selectedMask). Unknown
    // data: Invalid.
    Result MoveToTarget(int data, const RowBits &selectedMask, bool anySelected, bool triggerValid,
                        quint64 triggerTime);

    // Whether a pulse width meets condition 0..7 (see the search dialog).
    static bool WidthMatches(int condition, qint64 width, qint64 t1, qint64 t2);

    // The target run as written: first target and count cut to the record;
    // false when nothing can be written.
    static bool BoundTargets(int ref, int cursor, int &count);

private:
    // The first record at or after the reference (the last record for a
    // reference after the end).
    qint64 StartRecord(int ref, quint64 &refTime) const;
    // The adjusted start of the value and pulse searches; false with the
    // outcome set when the walk cannot begin.
    bool WalkStart(int ref, bool right, qint64 &f, qint64 &start, Result &result) const;
    void Place(int cursor, int placed, quint64 t);
    RowBits LabelMask(const QVector<qint32> &channels, quint64 bits) const;

    const WaveformStore &m_store;
    CURSOR_INFO &m_cursors;
    const SummaryIndex *m_summary;
    qint64 m_count;
    int m_bytesPerRow;
};
