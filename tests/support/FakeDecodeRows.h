/*
 * Stores hand-made results as parallel vectors of times, texts and state bytes, which SetResults
 * replaces together and the query methods read back by index. A span of times becomes a first and
 * last index in FindResultRange, and BuildVisibleRows passes the first to ResultRow. Times must
 * ascend, because the range search stops at the first later one. The public fields are plain
 * answers a test sets directly, except ownDrawCalls, which counts drawing calls.
 */
#pragma once

// A decoder's results as the waveform area draws them, made by hand: result
// times, state bytes (group length, idle bit) and rows, the decoder's
// channels and signal names. Stands for the decode host's handler.

#include "waveform/core/DecodeRowSource.h"

#include <QVector>

#include <algorithm>

class FakeDecodeRows : public DecodeRowSource
{
public:
    // One group per result (no shared positions); an empty text is an idle
    // result.
    void SetResults(const QVector<quint64> &times, const QStringList &texts, quint32 boxColour = 0x008000)
    {
        m_times = times;
        m_texts = texts;
        m_states.clear();
        // A text list shorter than times is allowed: value(i) then gives an empty string, so the
        // results left over become idle.
        for (int i = 0; i < times.size(); ++i)
            m_states.append(quint8(1 | (texts.value(i).isEmpty() ? IdleBit : 0)));
        m_box = boxColour;
    }

    bool busy = false;
    bool ownDrawing = false;
    int ownDrawCalls = 0;
    QVector<qint32> channels{0};
    QStringList signalNames;
    qint64 sampleRate = 0;
    qint32 symbolLength = 0;
    bool marker = true;

    bool IsBusy() const override { return busy; }
    bool HasResults() const override { return !m_times.isEmpty(); }
    qint64 ResultCount() const override { return m_times.size(); }
    bool FindResultRange(quint64 start, quint64 end, qint64 &first, qint64 &last) const override
    {
        if (m_times.isEmpty())
            return false;
        // The range starts at the result in force at start, not the first one after it. With times
        // 10, 20, 30 and a span of 15 to 25, first stays 0 and last becomes 1. A span wholly
        // before 10 still yields index 0 for both.
        first = 0;
        while (first + 1 < m_times.size() && m_times[int(first) + 1] <= start)
            ++first;
        last = first;
        while (last + 1 < m_times.size() && m_times[int(last) + 1] <= end)
            ++last;
        return true;
    }
    quint64 ResultTime(qint64 index) const override
    {
        return index >= 0 && index < m_times.size() ? m_times[int(index)] : 0;
    }
    // Points into m_states, so the next SetResults call can invalidate it.
    const quint8 *ResultStateBytes() const override { return m_states.constData(); }
    bool ResultRow(qint64 index, LA_DECODE_DATA &row) const override
    {
        if (index < 0 || index >= m_times.size())
            return false;
        row.i64Time = qint64(m_times[int(index)]);
        row.strText = m_texts.value(int(index));
        row.u32BackColor = m_box;
        row.u32TextColor = 0xFFFFFF;
        row.fIdle = m_texts.value(int(index)).isEmpty() ? 1 : 0;
        return true;
    }
    QList<LA_DECODE_DATA> BuildVisibleRows(quint64 start, quint64 end) override
    {
        QList<LA_DECODE_DATA> rows;
        // However many results the span covers, the list holds at most one row, that of the first
        // index.
        qint64 first = 0, last = -1;
        if (FindResultRange(start, end, first, last)) {
            LA_DECODE_DATA row;
            ResultRow(first, row);
            rows.append(row);
        }
        return rows;
    }
    bool DrawsOwnRows() const override { return ownDrawing; }
    void DrawPluginGraphics(QPainter *, QPainter *, const CHINFO &, int, int, int, int, quint64,
                            quint64) override
    {
        ++ownDrawCalls;
    }
    const qint32 *GetChannelMap(int *count) const override
    {
        *count = channels.size();
        return channels.constData();
    }
    QString ChannelSignalName(int index) const override
    {
        return index < signalNames.size() ? signalNames[index] : QString();
    }
    bool FlagsLackBit2() const override { return marker; }
    qint64 SampleRate() const override { return sampleRate; }
    qint32 SymbolLength() const override { return symbolLength; }

private:
    QVector<quint64> m_times;
    QStringList m_texts;
    QVector<quint8> m_states;
    quint32 m_box = 0;
};
