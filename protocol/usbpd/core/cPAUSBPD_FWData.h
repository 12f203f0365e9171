#pragma once

#include "protocol/core/cPAFWData.h"
#include "protocol/usbpd/core/USBPDLayout.h"
#include "protocol/usbpd/core/USBPDTexts.h"

#include <QString>

// The USB PD decoder: one firmware record per 5-bit symbol of the CC line.
// A packet's symbols are buffered from its start bit to its end bit (or the
// next start, or the run's end) and decoded then: the ordered set, the
// 16-bit message header, a row per data object, or the extended header and
// the extended data bytes. Rows after a packet's first leave the header
// values empty and carry the packet's time.
class cUSBPDStat;

class cPAUSBPD_FWData : public cPAFWData
{
public:
    cPAUSBPD_FWData(cProtocolModule *owner, int fieldCount);

    // The ordered-set kind of four K-codes: the first row of the table with
    // at least three of them in place, else UnknownSopKind.
    static int OrderedSetKind(const quint8 symbols[4]);
    // The 4-bit value of a data symbol, or -1 outside the 4b5b table.
    static int SymbolValue(quint8 symbol);
    // The text of firmware error code 0-7 (empty for 0 and 5-7).
    static QString ErrorText(int code);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ClosePacket() override;

private:
    void Consume(quint32 data);
    // Decodes n symbols from `at` into a number, low nibble first; an
    // unknown symbol gives 0 and marks the packet.
    quint32 DecodeSymbols(int at, int n);
    void BeginRow();
    void EmitRow();
    void EmitText(const QString &text);
    void EmptyBuffer();

    bool m_open = false;
    bool m_endSeen = false;
    bool m_skipping = false; // a packet over the limit: the rest until the next start
    bool m_symbolError = false;
    bool m_firstRow = true;
    quint64 m_packetTime = 0;
    QString m_error;
    QString m_objectText;
    int m_count = 0;
    quint8 m_symbols[USBPDLayout::kMaxSymbols] = {};
    cUSBPDStat *m_stat = nullptr;
    USBPDTexts::DataMessageState m_objects;
    USBPDTexts::ExtendedText m_extended;
    // The capture's latest Source_Capabilities, which a Request refers to.
    quint32 m_sourceCaps[7] = {};
    int m_sourceCapCount = 0;
};
