/*
 * Tests fill a list of labels through Add and AddDecode, which return the object so calls can be
 * chained, and the lookups answer from that list by index. The cursor block and the sample rows
 * are separate public fields that a test sets directly.
 */
#pragma once

#include "waveform/core/LaLabelContext.h"

#include <QVector>

// A page's label list for the trigger dialogs' tests: each label its name,
// kind, own channels and, for a decode label, its decoder and channel map.
class FakeLaLabels : public LaLabelContext
{
public:
    struct Label
    {
        QString name;
        int kind = SingleChannel;
        QVector<int> channels;
        QString decoder;
        QByteArray setting;
        QVector<int> decodeChannels;
    };

    FakeLaLabels &Add(const QString &name, int kind, const QVector<int> &channels)
    {
        Label label;
        label.name = name;
        label.kind = kind;
        label.channels = channels;
        labels.append(label);
        return *this;
    }
    FakeLaLabels &AddDecode(const QString &name, const QVector<int> &map, const QString &decoder = "Dec")
    {
        Label label;
        label.name = name;
        label.kind = Decode;
        label.decoder = decoder;
        // The map goes into decodeChannels only, so LabelChannels returns an empty list for a
        // label added here.
        label.decodeChannels = map;
        labels.append(label);
        return *this;
    }

    int LabelCount() const override { return labels.size(); }
    QString LabelName(int i) const override { return labels.value(i).name; }
    // An index outside the list needs its own answer here: a default Label has kind SingleChannel
    // and would pass for a real one.
    int LabelKind(int i) const override { return i >= 0 && i < labels.size() ? labels[i].kind : -1; }
    QString LabelDecoderName(int i) const override { return labels.value(i).decoder; }
    QByteArray LabelDecoderSetting(int i) const override { return labels.value(i).setting; }
    QVector<int> LabelChannels(int i) const override { return labels.value(i).channels; }
    QVector<int> LabelDecodeChannels(int i, bool *hasDecoder) const override
    {
        // A label counts as decoded by its decoder name, not its kind; with an empty name its map
        // is held back.
        const bool has = i >= 0 && i < labels.size() && !labels[i].decoder.isEmpty();
        if (hasDecoder)
            *hasDecoder = has;
        return has ? labels[i].decodeChannels : QVector<int>();
    }

    // Cursors and records for the conditions read at a cursor: rows[i] in
    // force from times[i] on.
    bool CursorBlock(CURSOR_INFO *out) const override
    {
        *out = cursors;
        return true;
    }
    bool SampleRowAt(qint64 t, QByteArray *row) const override
    {
        if (rows.isEmpty())
            return false;
        // Times must ascend, and rows needs an entry for each of them, as times alone bounds the
        // search. With times 0 and 100, t = 99 gives row 0 and t = 100 gives row 1; a t before the
        // first time also gives row 0.
        int r = 0;
        while (r + 1 < times.size() && times[r + 1] <= t)
            ++r;
        *row = rows[r];
        return true;
    }

    QVector<Label> labels;
    CURSOR_INFO cursors = CURSOR_INFO::Initial();
    QVector<qint64> times;
    QVector<QByteArray> rows;
};
