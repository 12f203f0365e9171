#pragma once

#include "trigger/core/TrigRecord.h"

#include <QString>
#include <QtGlobal>

// One USB PD message event of the clause program: the ordered set that
// opens the packet, the message header, the extended message header and
// one data object or four payload bytes, each a value with its mask (mask
// bit 0: don't care). The record keeps its 22-byte entry at 340 + 22 i
// (sent to the instrument) and the choices the editor shows at 112-151
// (not sent).
struct USBPDTriggerEvent
{
    quint8 sopChoice = 0;   // row of the ordered-set table
    quint8 objectIndex = 0; // 0-7: the data object compared
    quint8 fixedFlag = 0;   // 1: the payload bytes sit at byteOffset
    quint16 byteOffset = 0; // 0-257
    quint16 sop = 0, sopMask = 0;
    quint16 header = 0, headerMask = 0;
    quint16 extHeader = 0, extHeaderMask = 0;
    quint32 data = 0, dataMask = 0;
    // Bits 0-8 the payload position in bytes, 9-11 the compare kind (4
    // data object, 1 payload bytes).
    quint16 position = 0;

    // Whether the header asks for an extended message (the payload bytes
    // replace the data object).
    bool ExtendedHeader() const;

    // Entry i and the choices of object i (the enable bit is the
    // object's); an index outside 0-7 does nothing. Store writes the
    // ordered set of the SOP choice; a stored choice outside the table
    // stores its first row ("Any"), the choice itself is kept.
    void Store(TrigRecord &record, int i) const;
    void Load(const TrigRecord &record, int i);
};

// The ordered-set table: "Any", "SOP", "SOP'", ... "Cable Reset".
namespace USBPDOrderedSets {
int Count();
QString Name(int row);
// The ordered set's K-codes, first in bits 12-15; a row outside the table
// gives row 0's.
quint16 Value(int row);
quint16 Mask(int row);
} // namespace USBPDOrderedSets
