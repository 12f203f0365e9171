#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

// What a protocol-analyzer page hands to the logic-analyzer page made from
// its capture: the protocol, four header values of its parameter block, the
// parameter block itself and the analyzer channels of the protocol's bus.
struct PAConversionSettings
{
    // The parameter block the conversion keeps at most.
    static constexpr int kMaxConfigBlock = 40960;
    // The channel table: up to 128 little-endian int16 channel numbers,
    // unused entries -1 (0xFF bytes).
    static constexpr int kChannelSlots = 128;
    static constexpr int kChannelTableSize = 2 * kChannelSlots;

    qint32 protocolId = 0;
    bool mappingFlag = false; // header byte 8: the instrument's own port of the bus
    qint16 thresholdMv = 0;   // header int16 at 10
    quint64 sampleRate = 0;   // header uint64 at 16
    qint32 value = 0;         // header int32 at 24
    QByteArray channelTable = QByteArray(kChannelTableSize, char(0xFF));
    QByteArray configBlock;

    // The channels of the table, up to its first -1.
    QVector<int> Channels() const;

    // The settings of a page: its protocol id, its parameter block (cut to
    // kMaxConfigBlock; a block too short for a header field leaves that
    // field 0) and the module's 274-byte bus descriptor, whose channel map
    // starts at byte 16. The channels are copied up to the first -1 and no
    // further than the descriptor's own channel count (byte 272) when that
    // count is one of 0 to 128: a module that leaves the unused slots 0
    // still gives only its real channels.
    static PAConversionSettings From(qint32 protocolId, const QByteArray &paramBlock, const QByteArray &descriptor);
};
