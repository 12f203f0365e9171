#pragma once

// eSPI traffic in bus notation, one firmware record per blank-separated
// token: "S" a chip-select start record, "P" the release record, "SP" both
// on one record, "HH" a byte, "HH:eN" a byte with the firmware's error code
// N, "HHxN" N such bytes, "C" the CRC-8 of the bytes since "S" or the last
// "|", "C!" a wrong CRC, "|" (no record) where the response's CRC span
// begins, "A" an Alert record, "R" a record with the Reset# bit, "T" the
// instrument's trigger mark on the next record, "+" joins parts into one
// record ("25+P" a byte on the release record, "S+25").

#include "ProtocolBusFixture.h"

#include "protocol/core/Crc8.h"
#include "protocol/espi/core/ESPILayout.h"

#include <QString>
#include <QStringList>

inline QByteArray ESPIWords(const QString &text)
{
    using namespace ESPILayout;
    QByteArray words;
    quint8 crc = 0;
    bool trigger = false;
    const auto put = [&](quint32 data) {
        quint32 word = ProtocolBusFixture::kOneTick | (data & 0xFFFFFF);
        if (trigger)
            word |= 1u << 30;
        trigger = false;
        const quint32 le = qToLittleEndian(word);
        words.append(reinterpret_cast<const char *>(&le), 4);
    };
    for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token == QLatin1String("|")) {
            crc = 0;
            continue;
        }
        if (token == QLatin1String("T")) {
            trigger = true;
            continue;
        }
        quint32 data = 0;
        int repeat = 1;
        for (QString part : token.split(QLatin1Char('+'))) {
            if (part == QLatin1String("S")) {
                data |= kStartBit;
                crc = 0;
            } else if (part == QLatin1String("P")) {
                data |= kEndBit;
            } else if (part == QLatin1String("SP")) {
                data |= kStartBit | kEndBit;
            } else if (part == QLatin1String("A")) {
                data |= kAlertBit;
            } else if (part == QLatin1String("R")) {
                data |= kResetBit;
            } else {
                quint8 byte = 0;
                if (part == QLatin1String("C")) {
                    byte = crc;
                } else if (part == QLatin1String("C!")) {
                    byte = quint8(crc ^ 0x5A);
                } else {
                    const int x = part.indexOf(QLatin1Char('x'));
                    if (x > 0) {
                        repeat = part.mid(x + 1).toInt();
                        part = part.left(x);
                    }
                    const int e = part.indexOf(QLatin1String(":e"));
                    if (e > 0) {
                        data |= quint32(part.mid(e + 2).toInt() & 7) << kErrorShift;
                        part = part.left(e);
                    }
                    byte = quint8(part.toUInt(nullptr, 16));
                }
                data |= kValidBit | byte;
                for (int i = 0; i < repeat; ++i)
                    crc = SmbusCrc8Step(crc, byte);
            }
        }
        for (int i = 0; i < repeat; ++i)
            put(data);
    }
    return words;
}
