/*
 * Converts one SVI2 event condition between its plain fields and its 18 packed bytes in the
 * trigger record. Store and Load check the index and find the entry, then Encode and Decode do the
 * bit work. Encoding merges into the existing bytes, so the entry must already hold defined
 * contents.
 */
#include "trigger/protocol/svi2/core/SVI2TriggerEvent.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/svi2/core/SVI2TriggerLayout.h"

using namespace SVI2TriggerLayout;

namespace {

// Replaces only the given bits: with 0xFC00 stored, value 0x0123 and bits 0x3FF, the result is
// 0xFD23.
void PutField16(quint8 *at, quint16 value, quint16 bits)
{
    const quint16 kept = quint16(ClauseArea::ReadU16(at) & ~bits);
    ClauseArea::WriteU16(at, quint16(kept | (value & bits)));
}

} // namespace

bool SVI2TriggerEvent::CaresForAnything() const
{
    // Only care bits inside the fields count; operators and NOT flags alone do not make an event
    // compare anything.
    return (svdCare & kSvdBits) || vidCare || (svtBitsCare & 3) || (telemetry1Care & kTelemetryBits) ||
           (telemetry2Care & kTelemetryBits);
}

void SVI2TriggerEvent::Encode(quint8 *e) const
{
    // Bits 3-5 are kept. NotEqual (1) is stored as 2, so with NOT SVD, AUX and its care set the
    // new bits are 0xC6.
    e[kEntryFlags] = quint8((e[kEntryFlags] & 0x38) | OperatorField(svidOperator) | (notSvd ? 0x04 : 0) |
                            (aux & 1) << 6 | (auxCare & 1) << 7);
    PutField16(e + kEntrySvd, svd, kSvdBits);
    PutField16(e + kEntrySvdCare, svdCare, kSvdBits);
    e[kEntryVid] = vid;
    e[kEntryVid + 1] = vidCare;
    // Bits 5-7 are kept. VDDNB NotEqual gives 2, VDD Greater gives 1 << 2, and NOT SVT adds 0x10:
    // 0x16 together.
    e[kEntrySvtFlags] = quint8((e[kEntrySvtFlags] & 0xE0) | OperatorField(vddnbOperator) |
                               OperatorField(vddOperator) << 2 | (notSvt ? 0x10 : 0));
    e[kEntrySvtBits] = quint8((e[kEntrySvtBits] & ~3u) | (svtBits & 3));
    e[kEntrySvtBits + 1] = quint8((e[kEntrySvtBits + 1] & ~3u) | (svtBitsCare & 3));
    PutField16(e + kEntryTelemetry1, telemetry1, kTelemetryBits);
    PutField16(e + kEntryTelemetry1 + 2, telemetry1Care, kTelemetryBits);
    PutField16(e + kEntryTelemetry2, telemetry2, kTelemetryBits);
    PutField16(e + kEntryTelemetry2 + 2, telemetry2Care, kTelemetryBits);
}

void SVI2TriggerEvent::Decode(const quint8 *e)
{
    // Swapping the two bits again restores the code, so field 2 reads back as 1.
    svidOperator = OperatorCode(e[kEntryFlags] & 3);
    notSvd = e[kEntryFlags] & 0x04;
    aux = (e[kEntryFlags] >> 6) & 1;
    auxCare = (e[kEntryFlags] >> 7) & 1;
    svd = ClauseArea::ReadU16(e + kEntrySvd) & kSvdBits;
    svdCare = ClauseArea::ReadU16(e + kEntrySvdCare) & kSvdBits;
    vid = e[kEntryVid];
    vidCare = e[kEntryVid + 1];
    vddnbOperator = OperatorCode(e[kEntrySvtFlags] & 3);
    vddOperator = OperatorCode((e[kEntrySvtFlags] >> 2) & 3);
    notSvt = e[kEntrySvtFlags] & 0x10;
    svtBits = e[kEntrySvtBits] & 3;
    svtBitsCare = e[kEntrySvtBits + 1] & 3;
    telemetry1 = ClauseArea::ReadU16(e + kEntryTelemetry1) & kTelemetryBits;
    telemetry1Care = ClauseArea::ReadU16(e + kEntryTelemetry1 + 2) & kTelemetryBits;
    telemetry2 = ClauseArea::ReadU16(e + kEntryTelemetry2) & kTelemetryBits;
    telemetry2Care = ClauseArea::ReadU16(e + kEntryTelemetry2 + 2) & kTelemetryBits;
}

void SVI2TriggerEvent::Store(TrigRecord &record, int i) const
{
    if (i >= 0 && i < kEvents)
        Encode(ClauseArea::Bytes(record) + Entry(i));
}

void SVI2TriggerEvent::Load(const TrigRecord &record, int i)
{
    // A bad index leaves the event with its previous values.
    if (i >= 0 && i < kEvents)
        Decode(ClauseArea::Bytes(record) + Entry(i));
}
