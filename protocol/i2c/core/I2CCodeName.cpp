#include "protocol/i2c/core/I2CCodeName.h"

#include "protocol/i2c/core/I2CLayout.h"

QString I2CFamilyCodeName(cProtocolModule *, qint64 value)
{
    // Built once: every cell of a capture shares its text.
    static const QString kNames[] = {
        QStringLiteral("Start"), QStringLiteral("Repeat Start"), QStringLiteral("Rd"), QStringLiteral("Wr"),
        QStringLiteral("S"),     QStringLiteral("RS"),           QStringLiteral("P"),
    };
    const qint64 code = value & I2CLayout::kCodeMask;
    return code >= 0 && code < 7 ? kNames[code] : QString();
}
