#pragma once

#include "waveform/core/CURSOR_INFO.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// What the trigger dialogs read of a logic-analyzer page's labels, in
// display order (the page's waveform area implements it; tests fake it).
// Decode labels carry their decoder's name and its parameter block, which a
// protocol trigger can take its settings from.
class LaLabelContext
{
public:
    // Label kinds as the trigger dialogs tell them apart.
    enum Kind { SingleChannel = 0, ParallelBus = 1, Decode = 2 };

    virtual ~LaLabelContext() = default;

    virtual int LabelCount() const = 0;
    virtual QString LabelName(int index) const = 0;
    virtual int LabelKind(int index) const = 0;
    // The name of the label's decoder (the plug-in's), empty without one.
    virtual QString LabelDecoderName(int index) const = 0;
    // The decoder's whole parameter block (its first word is its size);
    // empty when the label has no decoder.
    virtual QByteArray LabelDecoderSetting(int index) const = 0;
    // The label's own channel numbers (single-channel and bus labels), a
    // copy: the dialogs outlive no label edit, but a copy cannot dangle.
    virtual QVector<int> LabelChannels(int index) const = 0;
    // The channel map of the label's decoder, as many entries as the decoder
    // uses; hasDecoder (when given) is false for a label without one.
    virtual QVector<int> LabelDecodeChannels(int index, bool *hasDecoder = nullptr) const = 0;

    // The page's cursors A to Z (flags and positions); false when the page
    // has none to give.
    virtual bool CursorBlock(CURSOR_INFO *out) const
    {
        Q_UNUSED(out);
        return false;
    }
    // The sample row in force at time t (the cursors' unit): the last
    // record at or before t, the first one before the capture; bit c of the
    // bytes is channel c. False when the page holds no records.
    virtual bool SampleRowAt(qint64 t, QByteArray *row) const
    {
        Q_UNUSED(t);
        Q_UNUSED(row);
        return false;
    }

    // The channels a trigger condition on the label sets: a single-channel
    // or bus label its own, a decode label its decoder's, any other kind none.
    QVector<int> LabelTriggerChannels(int index) const
    {
        switch (LabelKind(index)) {
        case SingleChannel:
        case ParallelBus:
            return LabelChannels(index);
        case Decode:
            return LabelDecodeChannels(index);
        default:
            return QVector<int>();
        }
    }
};
