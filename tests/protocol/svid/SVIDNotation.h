#pragma once

// SVID traffic in record notation, one firmware word per token (one tick
// after the previous word), blank-separated: "S" a start record, "P" an end
// record, "HH" a frame byte, "vA.CC.PP.K.SS" the five bytes of a frame from
// its fields (address, command, master payload, acknowledge, slave payload,
// hexadecimal; the other bits 0), "A" an Alert record, "a0=V" and "a1=V"
// the 12-bit VCC1 (A0) and VCC2 (A1) readings, "wN" a time word of N ticks.
// On a token ":eN" puts firmware error N on its last record, "!" the
// trigger mark on its first, "*N" repeats it N times.

#include "protocol/core/PAReportRecord.h"
#include "protocol/svid/core/SVIDLayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtEndian>

namespace SVIDNotation {

constexpr quint32 kOneTick = 1u << 24;
constexpr quint32 kTriggerMark = 1u << 30;
constexpr quint32 kSpecial = 1u << 29;
constexpr quint32 kTimeWord = 1u << 31;

// The five bytes of a frame: 36 bits, the last byte's low four.
inline QVector<quint8> FrameBytes(int address, int command, int payload, int ack, int slave)
{
    const quint64 v = (quint64(address & 0xF) << 32) | (quint64(command & 0x1F) << 27) |
                      (quint64(payload & 0xFF) << 19) | (quint64(ack & 3) << 11) |
                      (quint64(slave & 0xFF) << 3);
    return {quint8(v >> 28), quint8(v >> 20), quint8(v >> 12), quint8(v >> 4), quint8(v & 0xF)};
}

inline QVector<quint32> Records(const QString &text)
{
    using namespace SVIDLayout;
    QVector<quint32> words;
    for (QString token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        int repeat = 1;
        const int star = token.indexOf(QLatin1Char('*'));
        if (star > 0) {
            repeat = token.mid(star + 1).toInt();
            token = token.left(star);
        }
        bool mark = false;
        if (token.endsWith(QLatin1Char('!'))) {
            mark = true;
            token.chop(1);
        }
        int error = 0;
        const int e = token.indexOf(QLatin1String(":e"));
        if (e > 0) {
            error = token.mid(e + 2).toInt();
            token = token.left(e);
        }
        QVector<quint32> part;
        if (token == QLatin1String("S")) {
            part << (kOneTick | kStartBit);
        } else if (token == QLatin1String("P")) {
            part << (kOneTick | kEndBit);
        } else if (token == QLatin1String("A")) {
            part << (kOneTick | kAlertBit);
        } else if (token.startsWith(QLatin1String("a0=")) || token.startsWith(QLatin1String("a1="))) {
            const quint32 kind = token.at(1) == QLatin1Char('0') ? 2 : 3;
            part << (kOneTick | kSpecial | (kind << 12) | (token.mid(3).toUInt() & 0xFFF));
        } else if (token.startsWith(QLatin1Char('w'))) {
            part << (kTimeWord | (token.mid(1).toUInt() & 0xFFFFFF));
        } else if (token.startsWith(QLatin1Char('v'))) {
            const QStringList f = token.mid(1).split(QLatin1Char('.'));
            const auto field = [&](int i) { return i < f.size() ? int(f.at(i).toUInt(nullptr, 16)) : 0; };
            for (quint8 b : FrameBytes(field(0), field(1), field(2), field(3), field(4)))
                part << (kOneTick | kValidBit | b);
        } else {
            part << (kOneTick | kValidBit | (token.toUInt(nullptr, 16) & kByteMask));
        }
        if (error)
            part.last() |= quint32(error & 7) << kErrorShift;
        if (mark)
            part.first() |= kTriggerMark;
        for (int r = 0; r < repeat; ++r)
            words += part;
    }
    return words;
}

inline QByteArray Words(const QVector<quint32> &records)
{
    QByteArray bytes;
    bytes.reserve(4 * records.size());
    for (quint32 r : records) {
        const quint32 word = qToLittleEndian(r);
        bytes.append(reinterpret_cast<const char *>(&word), 4);
    }
    return bytes;
}

inline QByteArray Words(const QString &text)
{
    return Words(Records(text));
}

// A row as "value=text ..." for the values set, then "|flags" in
// hexadecimal.
inline QString RowText(const PAReportRecord &row)
{
    QStringList cells;
    for (int v = 0; v < PAReportRecord::kFieldCount; ++v) {
        if (row.values[v].isValid())
            cells << QStringLiteral("%1=%2").arg(v).arg(row.values[v].toString());
    }
    return cells.join(QLatin1Char(' ')) + QStringLiteral("|%1").arg(row.flags, 0, 16);
}

} // namespace SVIDNotation
