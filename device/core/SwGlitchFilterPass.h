#pragma once

#include <QtGlobal>

#include <deque>
#include <functional>
#include <vector>

// The software glitch filter over a stream of rows: on each enabled channel
// a level that lasts strictly less than the width (ps) is forced back, rows
// edge to edge. Rows come in one by one and leave, unchanged in number and
// order, as soon as no later edge can change them any more, so only the
// rows of the last "width" of time are held, not the whole store.
class SwGlitchFilterPass
{
public:
    using Sink = std::function<bool(quint64 timestamp, const quint8 *row)>;

    SwGlitchFilterPass(int bytesPerRow, const std::vector<int> &channels, double widthPs, Sink sink);

    // False when the sink failed or the rows held would pass maxHeldBytes.
    bool Push(quint64 timestamp, const quint8 *row);
    bool Finish();

    void SetMaxHeldBytes(qint64 bytes) { m_maxHeld = bytes; }
    bool HeldTooMuch() const { return m_heldTooMuch; }

private:
    struct Channel
    {
        int byte;
        quint8 bit;
        bool previous = false;
        quint64 edgeTime = 0;
        qint64 edgeRow = 0;
        bool stable = false;
    };

    bool Release(qint64 upTo);

    int m_bytes;
    std::vector<Channel> m_channels;
    double m_width;
    Sink m_sink;
    std::deque<quint64> m_times;
    std::deque<quint8> m_rows;
    qint64 m_first = 0; // index of the first held row
    qint64 m_next = 0;  // index of the next row pushed
    qint64 m_maxHeld = -1;
    bool m_heldTooMuch = false;
    bool m_failed = false;
};
