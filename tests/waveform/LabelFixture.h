#pragma once

// Label records for the display's tests: a name, a kind, a channel list (it
// stays the caller's, the table copies it), a colour and a row height.

#include "waveform/core/CHINFO.h"

#include <QVector>
#include <QtGlobal>

namespace LabelFixture {

inline CHINFO Make(const char *name, int kind, QVector<qint32> &channels, int colour = 1, int height = 30)
{
    CHINFO r{};
    qstrncpy(r.szLabelName, name, sizeof r.szLabelName);
    r.iLabelType = kind;
    r.iChCount = channels.size();
    r.piChList = channels.data();
    r.iColorIdx = colour;
    r.iHeight = height;
    r.iDecodeIdx = -1;
    return r;
}

} // namespace LabelFixture
