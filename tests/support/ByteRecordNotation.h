#pragma once

// Bus notation for the byte-record decoders (ByteRecordFields: USB 1.1,
// PROFIBUS, LIN), one record per token: "<" start, "HH" a valid byte, "!N"
// the record's error code, ">" end, in that order ("<2D", "10>", "<D2!4>",
// "<" and ">" alone); "HHxN" N byte records (the start on the first, the
// end on the last); "-" a record with no flag (data bits set, nothing
// valid).

#include "protocol/core/ByteRecordFields.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace ByteRecordNotation {

inline QVector<quint32> Records(const QString &text)
{
    QVector<quint32> records;
    for (QString token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token == QLatin1String("-")) {
            records << 0x00FF;
            continue;
        }
        const bool start = token.startsWith(QLatin1Char('<'));
        const bool end = token.endsWith(QLatin1Char('>'));
        token = token.mid(start ? 1 : 0);
        if (end)
            token.chop(1);
        quint32 code = 0;
        const int bang = token.indexOf(QLatin1Char('!'));
        if (bang >= 0) {
            code = token.mid(bang + 1).toUInt();
            token = token.left(bang);
        }
        int repeat = 1;
        const int x = token.indexOf(QLatin1Char('x'));
        if (x > 0) {
            repeat = token.mid(x + 1).toInt();
            token = token.left(x);
        }
        const bool valid = !token.isEmpty();
        const quint8 byte = quint8(token.toUInt(nullptr, 16));
        for (int i = 0; i < repeat; ++i)
            records << ByteRecordFields::Word(byte, valid, start && i == 0, end && i == repeat - 1, code);
    }
    return records;
}

} // namespace ByteRecordNotation
