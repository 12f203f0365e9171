#pragma once

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/emmc/core/cEMMCParam.h"

#include <QMetaType>
#include <QVector>

// Settings written straight into an eMMC parameter block, as a table row
// names them: {offset, width in bytes, value}.
struct EMMCPoke
{
    int offset;
    int width;
    qint64 value;
};
using EMMCPokes = QVector<EMMCPoke>;
Q_DECLARE_METATYPE(EMMCPokes)

inline void ApplyPokes(cEMMCParam &param, const EMMCPokes &pokes)
{
    quint8 *b = param.Block();
    for (const EMMCPoke &p : pokes) {
        if (p.width == 1)
            b[p.offset] = quint8(p.value);
        else if (p.width == 2)
            ProtocolConfigBlock::Write<quint16>(b, p.offset, quint16(p.value));
        else
            ProtocolConfigBlock::Write<qint32>(b, p.offset, qint32(p.value));
    }
}
