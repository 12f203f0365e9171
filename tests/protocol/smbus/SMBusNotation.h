#pragma once

// SMBus traffic in bus notation, one firmware record per blank-separated
// token: "S", "Sr", "P", a byte "HH" (acknowledged) or "HH!" (not), "HH:e"
// with the instrument's error bit, "HHxN" N such records, "PEC" the CRC-8
// of the bytes since the last start (a byte of its own), "E" the error bit
// on a record without a byte; "+" joins parts into one record ("S+16",
// "2E+P").

#include "protocol/core/Crc8.h"
#include "protocol/smbus/core/SMBusTransaction.h"

#include <QString>
#include <QStringList>
#include <QVector>

inline QVector<quint32> SMBusRecords(const QString &text)
{
    using T = SMBusTransaction;
    QVector<quint32> records;
    QByteArray transaction;
    for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        quint32 data = 0;
        int repeat = 1;
        for (QString part : token.split(QLatin1Char('+'))) {
            if (part == QLatin1String("S")) {
                data |= T::kStartBit;
                transaction.clear();
            } else if (part == QLatin1String("Sr")) {
                data |= T::kRepeatedStartBit;
            } else if (part == QLatin1String("P")) {
                data |= T::kStopBit;
            } else if (part == QLatin1String("E")) {
                data |= T::kErrorBit;
            } else {
                quint32 byte = 0;
                if (part == QLatin1String("PEC")) {
                    byte = SmbusCrc8(reinterpret_cast<const quint8 *>(transaction.constData()),
                                     transaction.size());
                } else {
                    const int x = part.indexOf(QLatin1Char('x'));
                    if (x > 0) {
                        repeat = part.mid(x + 1).toInt();
                        part = part.left(x);
                    }
                    if (part.endsWith(QLatin1String(":e"))) {
                        data |= T::kErrorBit;
                        part.chop(2);
                    }
                    if (part.endsWith(QLatin1Char('!')))
                        data |= T::kAckBit;
                    byte = part.left(2).toUInt(nullptr, 16);
                }
                data |= T::kValidBit | (byte << T::kDataShift);
                for (int i = 0; i < repeat; ++i)
                    transaction.append(char(byte));
            }
        }
        for (int i = 0; i < repeat; ++i)
            records << data;
    }
    return records;
}
