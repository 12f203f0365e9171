#pragma once

// A parameter block of the SD 3.0 or eMMC module, as a protocol-analyzer
// page hands it to the conversion of an LA page: long enough for every
// trigger field, at 200 MHz, the given data-width code, 512-byte blocks,
// the command trigger on, the data trigger as given, and the data-pattern
// form starting after READ commands. Tests set further fields on top.

#include "trigger/storage/sd/core/SDTriggerLayout.h"

#include <QByteArray>
#include <QtEndian>

inline QByteArray SDParamBlockFixture(bool emmc, bool dataSwitch, int widthCode = 1)
{
    const SDTriggerLayout::ParamColumn &c = emmc ? SDTriggerLayout::kEmmcColumn : SDTriggerLayout::kSd30Column;
    QByteArray block(SDTriggerLayout::kParamNeeded, '\0');
    auto *s = reinterpret_cast<quint8 *>(block.data());
    qToLittleEndian<quint64>(200000000, s + c.sampleRate);
    s[c.widthCode] = quint8(widthCode);
    s[c.blockLength] = 32;
    s[c.commandSwitch] = 1;
    s[c.dataSwitch] = dataSwitch ? 1 : 0;
    s[SDTriggerLayout::kParamDetailBytes] = 1;
    return block;
}
