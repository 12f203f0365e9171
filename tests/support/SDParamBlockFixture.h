#pragma once

// A parameter block of the SD 3.0 or eMMC module, as a protocol-analyzer
// page hands it to the conversion of an LA page: long enough for every
// trigger field, at 200 MHz, the given data-width code, 512-byte blocks,
// the command trigger on, the data trigger as given, the data-pattern
// form starting after READ commands, and a channel map that gives no line
// (a test puts lines in with SDParamBlockMapLines). Tests set further
// fields on top.

#include "protocol/storage/core/StorageConfigPart.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"

#include <QByteArray>
#include <QVector>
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
    for (int entry = 0; entry < StorageConfigPart::kChannelMapEntries; ++entry)
        StorageConfigPart::SetMapChannel(s, entry, StorageConfigPart::kNoChannel);
    return block;
}

// The module's channel map entries 0, 1, ... (CLK, CMD, DAT0, ...) set to
// the lines given.
inline void SDParamBlockMapLines(QByteArray &block, const QVector<quint16> &lines)
{
    for (int entry = 0; entry < lines.size(); ++entry)
        StorageConfigPart::SetMapChannel(reinterpret_cast<quint8 *>(block.data()), entry, lines[entry]);
}
