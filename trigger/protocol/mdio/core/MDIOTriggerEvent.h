#pragma once

#include "trigger/core/TrigRecord.h"

#include <QtGlobal>

// One MDIO frame event of the clause program as the record keeps it (entry
// i at 339 + 9 i, its register compare at 112 + i and PHY compare at
// 120 + i): the start and operation codes, the PHY and register address
// conditions and a 16-bit DATA pattern.
struct MDIOTriggerEvent
{
    quint8 opBits = 0; // one bit per OP code 00-11; none: any
    bool compareSt = false;
    bool stValue = false; // ST 01 (Clause 22) when set, ST 00 when clear
    quint8 phy = 0;       // bits 0-4
    quint8 phy2 = 0;      // the care mask of phy, or the upper bound
    bool phyNegate = false;
    quint8 reg = 0;
    quint8 reg2 = 0;
    bool regNegate = false;
    quint16 data = 0;
    quint16 dataCare = 0;
    quint8 phyMode = 0; // AddressCompare::Mode
    quint8 regMode = 0;

    // Writes entry i and the two mode bytes (the enable bit is the
    // object's); the entry's unused bits are written 0.
    void Store(TrigRecord &record, int i) const;
    // A stored compare mode above 5 reads as "="; the OP bits are read as
    // they stand. The record itself is not touched.
    void Load(const TrigRecord &record, int i);
};
