/*
 * Collects the bytes of one transaction and runs them through a state machine that turns them into
 * packed 64-bit items. Parse calls the handler of the current state, which takes bytes at m_pos,
 * may add items and returns the next state; command and response have separate running CRCs. The
 * opcode's flags choose the command phases and later the response phases. A caller runs Begin,
 * Append with collecting on, then Parse. The I/O mode and the last port command outlive a
 * transaction, so transactions must be parsed in bus order.
 */
#include "protocol/espi/core/ESPITransaction.h"

using namespace ESPITables;

namespace {
// Parse states.
enum State
{
    // Returned as a next state it means the bytes ran out or were all used, and Parse stops.
    OpcodeState = 0,
    HeaderState = 1,
    Short16State = 2,
    Short32State = 3,
    CommandDataState = 4,
    CommandCrcState = 5,
    TurnaroundState = 6,
    ResponseState = 7,
    ResponseHeaderState = 8,
    ResponseDataState = 9,
    ResponseCrcState = 10,
    StatusState = 11,
    TrailingState = 13,
    CommandWiresState = 14,
    ResponseWiresState = 16,
};
constexpr int kIoModeSelectShift = 26;
constexpr quint32 kGeneralRegisterFirst = 0x08;
constexpr quint32 kGeneralRegisterLast = 0x0B;
} // namespace

ESPITransaction::ESPITransaction()
{
    m_items.reserve(64);
}

// Begin alone keeps the bus state; this also forgets the I/O mode, any pending register write and
// the last port command.
void ESPITransaction::ResetBus()
{
    Begin();
    m_collecting = false;
    m_channelMask = ESPILayout::NoChannel;
    m_ioWidth = 1;
    m_ioMode = 1;
    m_collectRegister = false;
    m_registerAddress = 0;
    m_registerData = 0;
    m_registerDataBytes = 0;
    m_resetCommand = false;
    m_lastPortCommand = -1;
}

void ESPITransaction::Begin()
{
    m_bytes.Clear();
    m_resetSeen = false;
    m_triggerSeen = false;
    m_errorBits = 0;
    m_items.clear();
}

void ESPITransaction::Append(quint8 byte)
{
    if (!m_collecting)
        return;
    if (!m_bytes.Push(byte, 0))
        m_errorBits |= quint8(1u << ESPILayout::FrameLengthError);
}

void ESPITransaction::AddFlags(int errorCode, bool reset, bool trigger)
{
    // Codes 1-7 each own one bit, so code 3 sets 08h; the bits accumulate until Begin.
    if (errorCode != ESPILayout::IgnoredError && errorCode > 0 && errorCode < 8)
        m_errorBits |= quint8(1u << errorCode);
    m_resetSeen = m_resetSeen || reset;
    m_triggerSeen = m_triggerSeen || trigger;
}

void ESPITransaction::Add(int code, quint32 value)
{
    // Bits 0-31 hold the value, 32-39 the item code, 40-47 the opcode, 56-63 the last port command
    // or FFh for none: value 12h, code 4, opcode 44h, no port command give FF00440400000012h.
    const quint64 port = m_lastPortCommand < 0 ? 0xFFu : quint64(m_lastPortCommand & 0xFF);
    m_items.push_back(quint64(value) | (quint64(code & 0xFF) << 32) | (quint64(m_opcodeByte) << 40) | (port << 56));
}

void ESPITransaction::CollectAddress(quint32 value)
{
    // Address bytes arrive high byte first: 00h, then 08h, gives 0008h.
    if (m_collectRegister)
        m_registerAddress = (m_registerAddress << 8) | value;
}

void ESPITransaction::CollectData(quint32 value)
{
    // Data arrives low byte first, so the fourth byte lands in bits 24-31. The limit also keeps
    // the shift below 32, where it would be undefined.
    if (m_collectRegister && m_registerDataBytes < 4)
        m_registerData |= (value & 0xFF) << (8 * m_registerDataBytes++);
}

// Run it once per transaction: it may change m_ioMode, and a second run over the same bytes would
// then report the new mode as the command's width.
bool ESPITransaction::Parse()
{
    m_pos = 0;
    m_bitOffset = 0;
    m_opcode = nullptr;
    m_response = nullptr;
    m_cycleType = nullptr;
    m_commandCrcMismatch = false;
    m_responseCrcMismatch = false;
    m_items.clear();
    int state = OpcodeState;
    // A handler is entered only with a byte at hand, so its first TakeByte needs no check.
    while (HasByte()) {
        switch (state) {
        case OpcodeState:
            state = Opcode();
            break;
        case HeaderState:
        case ResponseHeaderState:
            state = Header(state);
            break;
        case Short16State:
        case Short32State:
            state = ShortAddress(state);
            break;
        case CommandDataState:
        case ResponseDataState:
            state = Data(state);
            break;
        case CommandCrcState:
        case ResponseCrcState:
            state = CrcCheck(state);
            break;
        case TurnaroundState:
            state = Turnaround();
            break;
        case ResponseState:
            state = ResponseCode();
            break;
        case StatusState:
            state = Status();
            break;
        case TrailingState:
            state = Trailing();
            break;
        case CommandWiresState:
        case ResponseWiresState:
            state = Wires(state);
            break;
        default:
            state = OpcodeState;
            m_pos = m_bytes.Count();
            break;
        }
        // A handler that ran out of bytes ends the parse.
        if (state == OpcodeState)
            break;
    }
    if (m_resetCommand) {
        // The bus is back in Single I/O after a RESET.
        m_ioMode = 1;
        m_resetCommand = false;
    }
    return !m_items.empty();
}

int ESPITransaction::Opcode()
{
    // Fixed before the response is parsed: a mode selected by this transaction counts from the
    // next one.
    m_ioWidth = m_ioMode;
    const quint8 byte = TakeByte();
    m_opcodeByte = byte;
    m_crc = 0;
    Crc(byte);
    quint16 code = 0;
    m_opcode = FindOpcode(byte, &m_channelMask, &code);
    Add(OpcodeItem, byte);
    // Without an entry there are no flags to follow. Leaving here also keeps m_opcode non-null in
    // the handlers that read its flags.
    if (!m_opcode)
        return TrailingState;
    const int f = m_opcode->flags;
    m_collectRegister = (f & RegisterWrite) != 0;
    m_registerAddress = 0;
    m_registerData = 0;
    m_registerDataBytes = 0;
    m_shortAddress = 0;
    // The order matters when several flags are set: after an address, ShortAddress itself checks
    // for data.
    if (f & HeaderFollows)
        return HeaderState;
    if (f & Address16)
        return Short16State;
    if (f & Address32)
        return Short32State;
    if (f & DataFollows)
        return CommandDataState;
    if (f & WiresFollow)
        return CommandWiresState;
    if (f & ResetCommand) {
        m_resetCommand = true;
        return TrailingState;
    }
    return CommandCrcState;
}

int ESPITransaction::Header(int state)
{
    const quint8 typeByte = TakeByte();
    int row = -1;
    m_cycleType = FindCycleType(typeByte, m_channelMask, &row);
    Crc(typeByte);
    Add(CycleTypeItem, typeByte);
    if (!m_cycleType)
        return TrailingState;
    m_bitOffset = 0;
    quint32 length = 0;
    quint32 tag = 0;
    bool afterTag = false;
    // Tag and Length lead every field list.
    struct Walk
    {
        int width;
        int item;
    };
    std::vector<Walk> fields{{4, TagItem}, {12, LengthItem}};
    for (const HeaderField *f = m_cycleType->fields; f && f->width != 0; ++f)
        fields.push_back({f->width, f->item});
    for (const Walk &field : fields) {
        // Width -1 relies on Length being complete, so Length must stay ahead of the type's own
        // fields.
        qint64 bits = field.width < 0 ? qint64(length) * 8 : field.width;
        while (bits > 0) {
            if (!HasByte())
                return OpcodeState;
            // A run never crosses a byte boundary: the 12-bit Length starts at bit 4 and is read
            // as 4 bits, then 8.
            const int chunk = int(std::min<qint64>({bits, 8, 8 - m_bitOffset}));
            const quint32 value = (quint32(m_bytes.Byte(m_pos)) >> m_bitOffset) & ((1u << chunk) - 1);
            m_bitOffset += chunk;
            bits -= chunk;
            if (m_bitOffset >= 8) {
                ++m_pos;
                m_bitOffset = 0;
            }
            if (field.item == Address16Item)
                CollectAddress(value);
            else if (field.item == CommandDataItem)
                CollectData(value);
            Add(field.item, value);
            if (field.item == LengthItem)
                length = (length << 8) | value;
            if (field.item == TagItem) {
                tag = value;
                afterTag = true;
            } else if (afterTag) {
                Crc(quint8((tag << 4) | value));
                afterTag = false;
            } else {
                Crc(quint8(value));
            }
        }
    }
    // A field that ended inside a byte leaves the rest of it unread.
    if (m_bitOffset != 0) {
        ++m_pos;
        m_bitOffset = 0;
    }
    return state == HeaderState ? CommandCrcState : StatusState;
}

int ESPITransaction::ShortAddress(int state)
{
    const int n = state == Short16State ? 2 : 4;
    const int code = state == Short16State ? Address16Item : Address32Item;
    for (int i = 0; i < n; ++i) {
        if (!HasByte())
            return OpcodeState;
        const quint8 byte = TakeByte();
        CollectAddress(byte);
        Add(code, byte);
        Crc(byte);
        m_shortAddress = (m_shortAddress << 8) | byte;
    }
    return (m_opcode->flags & DataFollows) ? CommandDataState : CommandCrcState;
}

int ESPITransaction::Data(int state)
{
    const int f = m_opcode->flags;
    // With no fixed length, or after a header, nothing is taken here and the state passes on.
    const int n = (m_opcode->length < 0 || (f & HeaderFollows)) ? 0 : m_opcode->length;
    const int code = state == CommandDataState ? CommandDataItem : ResponseDataItem;
    // Only a write to 64h or 66h is a controller command. It is stored before Add, so its own item
    // carries it, while the opcode and address items carry the previous one.
    const bool portCommand =
        (f & PortAccess) && (f & DataFollows) && (m_shortAddress == 0x64 || m_shortAddress == 0x66);
    for (int i = 0; i < n; ++i) {
        if (!HasByte())
            return OpcodeState;
        const quint8 byte = TakeByte();
        if (portCommand)
            m_lastPortCommand = byte;
        CollectData(byte);
        Add(code, byte);
        Crc(byte);
    }
    return state == CommandDataState ? CommandCrcState : StatusState;
}

int ESPITransaction::CrcCheck(int state)
{
    const quint8 received = TakeByte();
    const quint8 computed = m_crc;
    m_crc = 0;
    if (received == computed) {
        Add(state == CommandCrcState ? CommandCrcItem : ResponseCrcItem, received);
    } else if (state == CommandCrcState) {
        // Both values share one item: received 5Ah and computed 3Ch give 5A3Ch.
        Add(CommandCrcMismatchItem, (quint32(received) << 8) | computed);
        m_commandCrcMismatch = true;
    } else {
        Add(ResponseCrcMismatchItem, (quint32(received) << 8) | computed);
        m_responseCrcMismatch = true;
    }
    return state == CommandCrcState ? TurnaroundState : TrailingState;
}

int ESPITransaction::Turnaround()
{
    Add(TurnaroundItem, TakeByte());
    return ResponseState;
}

int ESPITransaction::ResponseCode()
{
    const quint8 byte = TakeByte();
    // Restarted at each response code, so wait states, which lead back to this handler, stay out
    // of the response CRC.
    m_crc = 0;
    Crc(byte);
    Add(ResponseItem, byte);
    int row = 0;
    m_response = FindResponse(byte, &row);
    if (row == kWaitStateRow)
        return ResponseState;
    // Any other response cancels the pending register write, so a refused configuration cannot
    // change the I/O mode; only status is parsed next.
    if (row != kAcceptRow) {
        m_collectRegister = false;
        m_registerData = 0;
        m_registerAddress = -1;
        m_cycleType = nullptr;
        return StatusState;
    }
    const int f = m_opcode->flags;
    if (f & ResponseHeader)
        return ResponseHeaderState;
    if (f & ResponseData)
        return ResponseDataState;
    if (f & ResponseWires)
        return ResponseWiresState;
    // m_cycleType is null when the command had no header, and such a command goes straight to
    // status.
    return m_cycleType && m_cycleType->cls == 1 ? ResponseHeaderState : StatusState;
}

int ESPITransaction::Status()
{
    // Applied at the first status byte, before the response CRC is checked. Address 0008h with
    // data 00 00 00 04 gives 04000000h; bits 26-27 hold 1, which selects two lines.
    if (m_collectRegister && m_registerAddress != -1) {
        // Only I/O Mode Select of the general capabilities acts on the bus.
        const quint32 address = quint32(m_registerAddress);
        if (address >= kGeneralRegisterFirst && address <= kGeneralRegisterLast) {
            switch ((m_registerData >> kIoModeSelectShift) & 3) {
            case 0:
                m_ioMode = 1;
                break;
            case 1:
                m_ioMode = 2;
                break;
            case 2:
                m_ioMode = 4;
                break;
            default:
                // Value 3 selects nothing: m_ioWidth still holds the mode the command began with.
                m_ioMode = m_ioWidth;
                break;
            }
        }
    }
    m_collectRegister = false;
    m_registerData = 0;
    m_registerAddress = -1;
    for (int i = 0; i < 2; ++i) {
        if (!HasByte())
            return OpcodeState;
        const quint8 byte = TakeByte();
        Add(StatusItem, byte);
        Crc(byte);
    }
    return ResponseCrcState;
}

int ESPITransaction::Trailing()
{
    while (HasByte()) {
        const quint8 byte = TakeByte();
        if (!m_resetCommand)
            Add(TrailingItem, byte);
    }
    return OpcodeState;
}

int ESPITransaction::Wires(int state)
{
    const quint8 count = TakeByte();
    Add(LengthItem, count);
    Crc(count);
    const int indexCode = state == CommandWiresState ? CommandWireIndexItem : ResponseWireIndexItem;
    // The count byte is one less than the number of pairs: 0 means one pair, 2 means three.
    for (int pair = 0; pair <= count; ++pair) {
        for (int k = 0; k < 2; ++k) {
            if (!HasByte())
                return OpcodeState;
            const quint8 byte = TakeByte();
            Crc(byte);
            // Relies on each data code following its index code in Item, 14/15 and 16/17.
            Add(indexCode + k, byte);
        }
    }
    return state == CommandWiresState ? CommandCrcState : StatusState;
}
