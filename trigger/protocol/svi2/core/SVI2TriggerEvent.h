#pragma once

#include "trigger/core/TrigRecord.h"

#include <QtGlobal>

// One SVI2 packet condition of the clause program as the record keeps it
// (entry i at 348 + 18 i): the SVD packet's fields and VID with its
// operator, the SVT packet's bits and two telemetry values with their
// operators, NOT flags for either part, and the AUX level. A care of 0 is
// "don't care". Operators are the codes of SVI2TriggerLayout::Operator.
struct SVI2TriggerEvent
{
    int svidOperator = 0;
    bool notSvd = false;
    bool notSvt = false;
    quint8 aux = 0;
    quint8 auxCare = 0;
    quint16 svd = 0;
    quint16 svdCare = 0;
    quint8 vid = 0;
    quint8 vidCare = 0;
    int vddOperator = 0;
    int vddnbOperator = 0;
    quint8 svtBits = 0;
    quint8 svtBitsCare = 0;
    quint16 telemetry1 = 0;
    quint16 telemetry1Care = 0;
    quint16 telemetry2 = 0;
    quint16 telemetry2Care = 0;

    // Whether any field but AUX is compared.
    bool CaresForAnything() const;

    // The 18 entry bytes; bits outside the fields are left as they are.
    void Encode(quint8 *entry) const;
    void Decode(const quint8 *entry);
    // Entry i of the record; an index outside 0-7 does nothing.
    void Store(TrigRecord &record, int i) const;
    void Load(const TrigRecord &record, int i);
};
