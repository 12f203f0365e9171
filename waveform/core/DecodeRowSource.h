#pragma once

#include "waveform/core/CHINFO.h"
#include "waveform/core/LA_DECODE_DATA.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class QPainter;

// The drawing side of a decode label's decoder, as the waveform area reads
// it: the results of the last run as times, per-result state bytes and rows,
// the decoder's channels and the figures of its parameter block. The decode
// host's handler implements it; the area only reads, on the GUI thread,
// while no decode of this handler writes its results.
class DecodeRowSource
{
public:
    // State byte of a result: bits 0-4 the length of the group that begins
    // there (0 ends a walk), bit 5 an idle result.
    static constexpr quint8 GroupLengthMask = 0x1F;
    static constexpr quint8 IdleBit = 0x20;

    virtual ~DecodeRowSource() = default;

    // A decode runs (its results are being replaced).
    virtual bool IsBusy() const = 0;
    virtual bool HasResults() const = 0;
    virtual qint64 ResultCount() const = 0;
    // First and last result of the window [start, end], widened to whole
    // groups; false while there are no valid results.
    virtual bool FindResultRange(quint64 start, quint64 end, qint64 &first, qint64 &last) const = 0;
    // Result position x sample period; 0 for an index beyond the count.
    virtual quint64 ResultTime(qint64 index) const = 0;
    // ResultCount() state bytes.
    virtual const quint8 *ResultStateBytes() const = 0;
    // The row of the group that begins at index; false beyond the results.
    virtual bool ResultRow(qint64 index, LA_DECODE_DATA &row) const = 0;
    // The rows of the results inside [start, end].
    virtual QList<LA_DECODE_DATA> BuildVisibleRows(quint64 start, quint64 end) = 0;

    // The plug-in draws its rows itself (bit 15 of its information flags).
    virtual bool DrawsOwnRows() const = 0;
    virtual void DrawPluginGraphics(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y,
                                    int width, int height, quint64 start, quint64 end) = 0;

    // The analyzer channel of each decoder signal; count receives their number.
    virtual const qint32 *GetChannelMap(int *count) const = 0;
    // The signal name of decoder channel index: "" when the plug-in leaves it
    // unnamed, a null string for an index beyond the plug-in's names.
    virtual QString ChannelSignalName(int index) const = 0;
    // The label shows its expand marker (and may expand into channel rows).
    virtual bool FlagsLackBit2() const = 0;
    // Sample rate in Hz and symbol length in samples of the parameter block;
    // expanded rows draw a tick every symbol.
    virtual qint64 SampleRate() const = 0;
    virtual qint32 SymbolLength() const = 0;
};
