/*
 * Turns a stream of firmware records into USB PD table rows. Consume gathers the 5-bit symbols of
 * a packet in m_symbols, and ClosePacket decodes the whole buffer once an end bit, a new start bit
 * or a full buffer stops it. Symbols 0-3 are the ordered set, 4-7 the message header, and the rest
 * data objects or an extended header with its bytes. Rows leave through EmitRow, which adds the
 * packet's error and readies the next row. The list of source capabilities outlives a packet,
 * because a later request is worded from it.
 */
#include "protocol/usbpd/core/cPAUSBPD_FWData.h"

#include "protocol/usbpd/core/cUSBPDStat.h"

using namespace USBPDLayout;

namespace {

struct USBPDOrderedSetRow
{
    quint8 k[4];
};

// Searched in order; the row index is the kind.
constexpr USBPDOrderedSetRow kUSBPDOrderedSets[] = {
    {{Sync1, Sync1, Sync1, Sync2}}, {{Sync1, Sync1, Sync3, Sync3}}, {{Sync1, Sync3, Sync1, Sync3}},
    {{Sync1, Rst2, Rst2, Sync3}},   {{Sync1, Rst2, Sync3, Sync2}},  {{Rst1, Rst1, Rst1, Rst2}},
    {{Rst1, Sync1, Rst1, Sync3}},
};

// 5-bit symbol -> 4-bit value, -1 for the symbols outside the 4b5b code.
struct USBPDSymbolTable
{
    qint8 value[32];
    USBPDSymbolTable()
    {
        // A position here is the 4-bit value and the entry is its symbol. The loops below invert
        // that, so a lookup by symbol is one array access.
        static const quint8 kData[16] = {30, 9, 20, 21, 10, 11, 14, 15, 18, 19, 22, 23, 26, 27, 28, 29};
        for (qint8 &v : value)
            v = -1;
        for (int n = 0; n < 16; ++n)
            value[kData[n]] = qint8(n);
    }
};

const USBPDSymbolTable &USBPDSymbols()
{
    // Built on the first call and shared by every decoder afterwards.
    static const USBPDSymbolTable table;
    return table;
}

} // namespace

cPAUSBPD_FWData::cPAUSBPD_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount) {}

// One damaged symbol out of four is tolerated, so a set can match two rows and the table's order
// decides. Sync1, Sync1, Sync3, Sync2 agrees with rows 0 and 1 in three places each, and gives 0.
int cPAUSBPD_FWData::OrderedSetKind(const quint8 symbols[4])
{
    for (int kind = 0; kind < int(sizeof kUSBPDOrderedSets / sizeof kUSBPDOrderedSets[0]); ++kind) {
        int same = 0;
        for (int i = 0; i < 4; ++i)
            same += symbols[i] == kUSBPDOrderedSets[kind].k[i];
        if (same >= 3)
            return kind;
    }
    return UnknownSopKind;
}

int cPAUSBPD_FWData::SymbolValue(quint8 symbol)
{
    return USBPDSymbols().value[symbol & kSymbolMask];
}

QString cPAUSBPD_FWData::ErrorText(int code)
{
    switch (code) {
    case SopError:
        return QStringLiteral("SOP");
    case EopError:
        return QStringLiteral("EOP");
    case CrcError:
        return QStringLiteral("CRC-32");
    case ChunkedBitError:
        return QStringLiteral("Chunked Bit");
    default:
        return QString();
    }
}

int cPAUSBPD_FWData::LineBit() const
{
    return kLineBit;
}

// Forgets the stored source capabilities too, so a request in a new run isn't read against an
// earlier run's list.
void cPAUSBPD_FWData::ResetDecoder()
{
    m_open = false;
    m_endSeen = false;
    m_skipping = false;
    m_packetTime = 0;
    m_error.clear();
    m_count = 0;
    m_sourceCapCount = 0;
    // Null when the statistics object is of another type; the counting in ClosePacket is then left
    // out.
    m_stat = dynamic_cast<cUSBPDStat *>(Stat());
}

void cPAUSBPD_FWData::ConsumeRecord()
{
    Consume(quint32(Data()));
}

void cPAUSBPD_FWData::EmptyBuffer()
{
    m_count = 0;
    SetPacketOpen(false);
}

void cPAUSBPD_FWData::Consume(quint32 data)
{
    // A start bit also ends a packet whose end bit never came. That packet must be closed before
    // its symbols, error and time are overwritten.
    if (data & kStartBit) {
        if (m_count > 0)
            ClosePacket();
        EmptyBuffer();
        m_open = true;
        m_endSeen = false;
        m_skipping = false;
        m_error.clear();
        m_packetTime = Time();
    }
    if (m_skipping)
        return;
    // Only noted here, because the same record may still carry the packet's last symbol, which is
    // stored below before the packet closes.
    if (m_open && (data & kEndBit))
        m_endSeen = true;
    const int code = int((data >> kErrorShift) & kErrorMask);
    // The first error of a packet is kept; later ones don't replace it.
    if (code >= SopError && code <= LastTextError && m_error.isEmpty())
        m_error = ErrorText(code);
    if (m_open && (data & kValidBit)) {
        if (m_count >= kMaxSymbols) {
            // Too long for the buffer: one row with what is known, the rest
            // of the packet passed over until the next start.
            m_error = QStringLiteral("Length");
            // Keeps just the ordered set, so ClosePacket writes a row with the kind and the error
            // but no header values.
            m_count = 4;
            ClosePacket();
            EmptyBuffer();
            m_open = false;
            m_endSeen = false;
            m_skipping = true;
            return;
        }
        m_symbols[m_count++] = quint8(data & kSymbolMask);
        SetPacketOpen(true);
    }
    if (m_open && m_endSeen) {
        m_open = false;
        m_endSeen = false;
        if (m_count > 0)
            ClosePacket();
        EmptyBuffer();
    }
}

// The caller makes sure that at + n doesn't pass m_count. Symbols with the values 1, 2, 0, 0 give
// 0x0021. A bad symbol leaves its nibble 0, and m_symbolError then stays set for the rest of the
// packet.
quint32 cPAUSBPD_FWData::DecodeSymbols(int at, int n)
{
    quint32 value = 0;
    for (int i = 0; i < n; ++i) {
        const int v = SymbolValue(m_symbols[at + i]);
        if (v < 0)
            m_symbolError = true;
        else
            value |= quint32(v) << (4 * i);
    }
    return value;
}

void cPAUSBPD_FWData::BeginRow()
{
    PacketRecord().Begin(qint64(m_packetTime), kColourDefault);
}

void cPAUSBPD_FWData::EmitRow()
{
    PAReportRecordBuilder &row = PacketRecord();
    QString error = m_error;
    // An error reported by the firmware takes precedence over a bad symbol. Since symbols are
    // decoded row by row, rows sent before the bad one don't show "4b5b".
    if (error.isEmpty() && m_symbolError)
        error = QStringLiteral("4b5b");
    if (!error.isEmpty()) {
        row.SetValue(ErrorField, error);
        if (m_firstRow)
            row.SetFlags(kColourError);
    }
    // A null text leaves the field unset.
    if (!m_objectText.isNull())
        row.SetValue(DataObjectField, m_objectText);
    if (AddPacketRecord() >= 0)
        CountResult();
    m_firstRow = false;
    // Starts the next row at once, so a continuing row carries the packet's time but none of the
    // values set for the row before.
    BeginRow();
}

void cPAUSBPD_FWData::EmitText(const QString &text)
{
    m_objectText = text;
    EmitRow();
}

// Leaves the buffer as it is; Consume empties it afterwards. Each exit past the empty check has
// sent at least one row, however short the packet.
void cPAUSBPD_FWData::ClosePacket()
{
    if (m_count <= 0)
        return;
    m_symbolError = false;
    m_firstRow = true;
    m_objectText = QString();
    BeginRow();
    PAReportRecordBuilder &row = PacketRecord();
    const int count = m_count;
    if (count < 4) {
        EmitRow();
        return;
    }
    const int kind = OrderedSetKind(m_symbols);
    row.Set(SopField, kind);
    if (count < 8 || m_error == QLatin1String("Length")) {
        EmitRow();
        return;
    }
    // For example, 0x1161 gives type 1, data role 1, revision 1, bit 8 set, message id 0 and one
    // object.
    const quint32 header = DecodeSymbols(4, 4);
    const int type = int(header & 0x1F);
    const int dataRole = int((header >> 5) & 1);
    const int revision = int((header >> 6) & 3);
    const int bit8 = int((header >> 8) & 1);
    const int messageId = int((header >> 9) & 7);
    const int objects = int((header >> 12) & 7);
    const bool extended = header & 0x8000;
    row.Set(ExtendedField, kExtendedNoCode + (extended ? 1 : 0));
    row.Set(ObjectCountField, objects);
    row.Set(MessageIdField, messageId);
    row.Set(RevisionField, kRevisionCode + revision);
    // Bit 8 depends on the ordered set: the power role for SOP, the cable plug value for the two
    // primed kinds.
    if (kind == SopKind)
        row.SetValue(RoleField, QLatin1String(dataRole ? "DFP" : "UFP") + QLatin1Char('/') +
                                    QLatin1String(bit8 ? "SRC" : "SNK"));
    else if (kind == SopPrimeKind || kind == SopDoublePrimeKind)
        row.Set(CablePlugField, kCablePlugCode + bit8);
    int code = (objects == 0 ? kControlCode : kDataCode) + type;
    if (extended)
        code = kExtendedCode + type;
    row.Set(MessageTypeField, code);
    if (m_stat) {
        m_stat->CountMessage((objects == 0 ? kControlCode : kDataCode) + type);
        if (extended)
            m_stat->CountMessage(code);
    }

    int at = 8;
    if (!extended) {
        if (objects == 0) {
            if (count > at)
                m_objectText = QStringLiteral("");
            EmitRow();
            return;
        }
        m_objects = USBPDTexts::DataMessageState();
        m_objects.rev3 = revision == kRevision30;
        m_objects.sourceCaps = m_sourceCaps;
        m_objects.capCount = m_sourceCapCount;
        const bool sourceCaps = code == SourceCapabilitiesCode;
        // A new list replaces the old one. The object count has three bits, so at most 7 entries
        // are written, which is the size of m_sourceCaps.
        if (sourceCaps)
            m_sourceCapCount = 0;
        int done = 0;
        // An object takes 8 symbols and an incomplete one is dropped. With 3 objects announced and
        // 28 symbols buffered, two rows come out.
        for (; done < objects && at + 8 <= count; ++done, at += 8) {
            const quint32 object = DecodeSymbols(at, 8);
            if (sourceCaps)
                m_sourceCaps[m_sourceCapCount++] = object;
            if (m_stat)
                m_stat->CountData(4);
            EmitText(USBPDTexts::DataObjectText(code, object, m_objects));
        }
        if (done == 0)
            EmitRow();
        return;
    }
    if (at + 4 > count) {
        EmitRow();
        return;
    }
    const quint32 extHeader = DecodeSymbols(at, 4);
    at += 4;
    const int dataSize = int(extHeader & 0x1FF);
    const int chunk = int((extHeader >> 11) & 0xF);
    int expected = (objects ? objects * 4 - 2 : dataSize) - chunk;
    if (expected < 0)
        expected = 0;
    m_extended.Begin(code, expected);
    bool emitted = false;
    QString text;
    for (int index = 0; at + 2 <= count; at += 2, ++index) {
        // An expected size of 0 sets no limit, and the loop then runs to the last full pair of
        // symbols.
        if (expected > 0 && index >= expected)
            break;
        const quint8 byte = quint8(DecodeSymbols(at, 2));
        if (m_stat)
            m_stat->CountData(1);
        if (m_extended.AddByte(byte, index, &text)) {
            EmitText(text);
            emitted = true;
        }
    }
    // Gives a text still open when the bytes run out its own row.
    if (m_extended.Finish(&text)) {
        EmitText(text);
        emitted = true;
    }
    // No text was completed, so the header values still need their row.
    if (!emitted)
        EmitRow();
}
