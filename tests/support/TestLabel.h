#pragma once

#include "waveform/core/CHINFO.h"

#include <QVector>
#include <QtGlobal>

// A label record of a waveform area over the given channels (which must
// outlive the record): a channel, bus or decode label with a decoder index.
inline CHINFO TestLabel(const char *name, int kind, QVector<qint32> &channels, int decodeIndex = -1,
                        int colour = 5)
{
    CHINFO r{};
    qstrncpy(r.szLabelName, name, sizeof r.szLabelName);
    r.iLabelType = kind;
    r.iChCount = channels.size();
    r.piChList = channels.data();
    r.iColorIdx = colour;
    r.iHeight = 30;
    r.iDecodeIdx = decodeIndex;
    return r;
}
