#pragma once

#include "trigger/core/TrigRecord.h"

#include <QtGlobal>

// One SVID transaction event of the clause program as the record keeps it
// (entry i at 360 + 8 i): the acknowledge, the ALERT and AUX levels, the
// regulator address, the command (equal or not) and the two payloads. Each
// field is a value with its care bits; a care of 0 is "don't care". The
// editors write a care of 0xFF, a stored entry gives back its bits.
struct SVIDTriggerEvent
{
    quint8 ack = 0;
    quint8 ackCare = 0;
    quint8 alert = 0;
    quint8 alertCare = 0;
    quint8 aux = 0;
    quint8 auxCare = 0;
    quint8 address = 0;
    quint8 addressCare = 0;
    quint8 command = 0;
    quint8 commandCare = 0;
    bool payloadNotEqual = false;
    bool commandNotEqual = false;
    quint8 master = 0;
    quint8 masterCare = 0;
    quint8 slave = 0;
    quint8 slaveCare = 0;

    // The 8 entry bytes, each field cut to its width.
    void Encode(quint8 *entry) const;
    void Decode(const quint8 *entry);
    // Entry i of the record (the enable bit is the object's); an index
    // outside 0-7 does nothing.
    void Store(TrigRecord &record, int i) const;
    void Load(const TrigRecord &record, int i);
};
