#pragma once

#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/smbus/core/SMBusTriggerRecord.h"

#include <QtGlobal>

// One SMBus or PMBus event of the clause program as the record keeps it
// (entry i at 355 + 18 i): the address with its R/W bit, the command and
// PMBus's extended command, each a value with its care byte and an
// acknowledge pair, up to four data bytes (data byte 1 first here; the
// entry right-aligns the significant ones) with their acknowledges, and
// the fixed offset. Outside the entry: the offset, the command-typed flag
// (PMBus: the extended flag) and SMBus's list index.
struct SMBusTriggerEvent
{
    enum Mode : quint8
    {
        AddressOnly = 1,
        WithCommand = 2,
        WithExtendedCommand = 3,
    };
    // Bits of the acknowledge pairs (NACK bits, ACK-care bits).
    enum AckField : quint8
    {
        AddressAck = 1u << 0,
        CommandAck = 1u << 1,
        ExtendedAck = 1u << 2,
    };

    quint8 mode = AddressOnly;
    quint8 address = 0; // 7-bit address in bits 7-1, R/W (1 read) in bit 0
    quint8 command = 0;
    quint8 extCommand = 0;
    quint8 addressMask = 0;
    quint8 commandMask = 0;
    quint8 extMask = 0;
    quint8 data[4] = {};
    quint8 dataMask[4] = {};
    bool fixedOffset = false;
    quint8 offset = 0;
    quint8 nack = 0;    // AckField bits: must be answered NACK
    quint8 ackCare = 0; // AckField bits: the acknowledge is compared
    quint8 dataNack = 0;
    quint8 dataAckCare = 0;
    // SMBus: the command was typed, not chosen from a list. PMBus: the
    // extended command is on.
    bool flag = false;
    quint8 mainProtocol = 0;
    quint8 subProtocol = 0;
    quint16 listIndex = 0;

    // Writes entry i and its bytes outside the entry (the enable bit
    // aside); entry bits that no field names are kept as found.
    void Store(TrigRecord &record, int i, SMBusTriggerRecord::Variant variant) const;
    void Load(const TrigRecord &record, int i, SMBusTriggerRecord::Variant variant);
};
