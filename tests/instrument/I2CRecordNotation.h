#pragma once

// The I2C family's records from the stand-in (I2C, SMBus, PMBus, HID over
// I2C) in bus notation.

#include "StorageLineRecords.h"

#include "instrument/PaSMBusFrames.h"

#include <QString>
#include <QStringList>

// The records in bus notation, whatever the seeded choice of a condition
// alone or on a byte's record: "S", "Sr", a byte "HH" ("!" not
// acknowledged, ":e" the instrument's PEC error flag), "P".
inline QString Notation(const std::vector<StorageLineRecords::Record> &records)
{
    QStringList parts;
    for (const auto &r : records) {
        if (r.special)
            continue;
        const uint32_t w = r.word;
        if (w & PaI2CFrames::kStart)
            parts << QStringLiteral("S");
        if (w & PaI2CFrames::kRepeatedStart)
            parts << QStringLiteral("Sr");
        if (w & PaI2CFrames::kValid) {
            QString byte =
                QStringLiteral("%1").arg((w >> PaI2CFrames::kByteShift) & 0xFF, 2, 16, QLatin1Char('0'));
            byte = byte.toUpper();
            if (w & PaI2CFrames::kNack)
                byte += QLatin1Char('!');
            if (w & PaSMBusFrames::kPecError)
                byte += QStringLiteral(":e");
            parts << byte;
        } else if (w & PaSMBusFrames::kPecError)
            parts << QStringLiteral("?e");
        if (w & PaI2CFrames::kStop)
            parts << QStringLiteral("P");
    }
    return parts.join(QLatin1Char(' '));
}
