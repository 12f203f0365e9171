/*
 * Turns the instrument's eSPI records into report rows. Consume collects bytes and flags in m_bus
 * until a transaction ends; EmitTransaction then has it parsed, counted, laid out as a flat list
 * of cells and written out as rows. BuildCells keeps details (status bits, register fields,
 * virtual wires, port and SMBus bytes) waiting in members until OutputPending turns them into rows
 * below the one they belong to. The transaction's key goes on its first row only. ResetDecoder
 * must run before the first record, as it sets up the trigger state and the counter.
 */
#include "protocol/espi/core/cPAeSPI_FWData.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/core/cProtocolStat.h"
#include "protocol/espi/core/ESPIStatCounter.h"

#include <QtEndian>

using namespace ESPILayout;
using namespace ESPITables;

namespace {

// Cell flags: bits 0-3 the row value, 0x100/0x200/0x300 the command,
// response and detail colours, 0x1000 the error colour, 0x4000 a detail
// row; 0x2000 alone ends a row.
constexpr int kRowBreak = 0x2000;
constexpr int kCommandColour = 0x100;
constexpr int kResponseColour = 0x200;
// Both colour bits together are the detail colour, so this value serves as the mask and as the
// third case in EmitRows.
constexpr int kColourBits = 0x300;
constexpr int kErrorFlag = 0x1000;
constexpr int kDetailFlag = 0x4000;

// Where each detail list goes, in the order the lists fill a row.
constexpr int kDetailFlags[] = {
    0x4309, // status line: Information
    0x4302, // register name: Cycle Type
    0x4303, // register value: Tag
    0x4302, // wire name
    0x4003, // wire value
    0x4302, // port name
    0x4003, // port value
    0x4301, // "EC/KBC Result": OpCode/Response
    0x4005, // port status line: Length
    0x4002, // SMBus name
    0x4003, // SMBus value
};

// The byte texts, made once.
struct ESPIHexTexts
{
    QString hex[256];
    ESPIHexTexts()
    {
        for (int b = 0; b < 256; ++b)
            hex[b] = QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
};

// The table is built on the first call and lives as long as the program, so the reference stays
// valid. Only the low byte counts: 0x1FF gives "FF".
const QString &Hex2(quint32 value)
{
    static const ESPIHexTexts texts;
    return texts.hex[value & 0xFF];
}

QString NameAndHex(const char *name, quint32 byte)
{
    return QLatin1String(name) + QLatin1Char('(') + Hex2(byte) + QLatin1Char(')');
}

} // namespace

cPAeSPI_FWData::cPAeSPI_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount)
{
    m_cells.reserve(64);
}

// Codes and address are stored little-endian whatever the host's byte order. Bytes of the key that
// are not written here stay 0.
QByteArray cPAeSPI_FWData::MakeKey(quint16 opcodeCode, quint16 cycleTypeCode, quint8 response, quint8 ioWidth,
                                  quint64 address, quint8 bus)
{
    QByteArray key(kKeySize, '\0');
    uchar *k = reinterpret_cast<uchar *>(key.data());
    k[kKeyTagOffset] = kKeyTag;
    k[kKeyBusOffset] = bus;
    qToLittleEndian<quint16>(opcodeCode, k + kKeyOpcodeOffset);
    qToLittleEndian<quint16>(cycleTypeCode, k + kKeyCycleTypeOffset);
    k[kKeyResponseOffset] = response;
    k[kKeyIoWidthOffset] = ioWidth;
    qToLittleEndian<quint16>(0xFFFF, k + kKeyFillOffset);
    qToLittleEndian<quint64>(address, k + kKeyAddressOffset);
    return key;
}

int cPAeSPI_FWData::LineBit() const
{
    return kLineBit;
}

void cPAeSPI_FWData::ResetDecoder()
{
    // The instrument marks the trigger in the word's bit 30.
    SetTriggerMarkBit(true);
    m_bus.ResetBus();
    m_packetTime = 0;
    const cProtocolParam *param = Param();
    // A block shorter than kParamSize might not reach the trigger enables, so triggers count as
    // off without a full one.
    m_triggersOn = param && param->BlockSize() >= kParamSize &&
                   (ProtocolConfigBlock::Read<quint16>(param->Block(), kTriggerEnablesOffset) & kTriggerEnableMask);
    // BuildCells does not clear the wire index, since WireDetail sets it back to -1 after use. A
    // new run must therefore start it here.
    m_wireIndex = -1;
    m_wireData = 0;
    // Stays null when the statistics object does not take eSPI counts; CountId then does nothing.
    m_counter = dynamic_cast<ESPIStatCounter *>(Stat());
}

const QString &cPAeSPI_FWData::Name(const char *text)
{
    auto it = m_names.find(text);
    if (it == m_names.end())
        it = m_names.insert(text, QLatin1String(text));
    return *it;
}

// Gives for example "text(3)" and keeps it for the next call. The pair compares the text by
// address, so callers pass strings that live in the tables.
const QString &cPAeSPI_FWData::NameWithValue(const char *text, int value)
{
    const QPair<const char *, int> key(text, value);
    auto it = m_namesWithValues.find(key);
    if (it == m_namesWithValues.end())
        it = m_namesWithValues.insert(key, QStringLiteral("%1(%2)").arg(QLatin1String(text)).arg(value));
    return *it;
}

// The text is made once per byte value, and the first entry given for a byte decides it. A byte
// must therefore come with the same table entry each time.
const QString &cPAeSPI_FWData::CommandCell(const Opcode *op, quint8 byte)
{
    QString &cell = m_commandCells[byte];
    if (cell.isNull())
        cell = NameAndHex(op->name, byte);
    return cell;
}

const QString &cPAeSPI_FWData::ResponseCell(const Response *response, quint8 byte)
{
    QString &cell = m_responseCells[byte];
    if (cell.isNull())
        cell = NameAndHex(response->name, byte);
    return cell;
}

const QString &cPAeSPI_FWData::StatusLine(int bit)
{
    QString &line = m_statusLines[bit & 15];
    if (line.isNull())
        line = QStringLiteral("(Bit %1) %2").arg(bit).arg(QLatin1String(StatusBitName(bit)));
    return line;
}

void cPAeSPI_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(quint32(data)); });
}

void cPAeSPI_FWData::ConsumeRecord()
{
    Consume(quint32(Data()));
}

void cPAeSPI_FWData::Consume(quint32 data)
{
    const bool start = data & kStartBit;
    const bool end = data & kEndBit;
    // A record marked as both start and end is dropped whole: no flag, trigger, alert or byte of
    // it is used.
    if (start && end)
        return;
    const bool trigger = TriggerMarked();
    // An alert gets its row at once, under a key of its own, so it stands ahead of the rows of a
    // transaction still being collected.
    if (data & kAlertBit) {
        m_packetTime = Time();
        PAReportRecordBuilder &row = PacketRecord();
        row.Begin(qint64(m_packetTime), kColourDefault);
        row.SetValue(KeyField, AlertKey());
        row.SetValue(OpcodeField, QStringLiteral("Alert"));
        if (AddPacketRecord() >= 0)
            CountResult();
    }
    if (trigger && m_triggersOn)
        CountId(TriggerCountStat);
    // Handed over before the end is handled, so that flags on the closing record are in the
    // transaction when it is parsed.
    m_bus.AddFlags(int((data >> kErrorShift) & kErrorMask), data & kResetBit, trigger);
    const bool byte = data & kValidBit;
    if (start) {
        // Bytes still held mean that no closing record came. That transaction must be emitted
        // before m_packetTime takes the new start time, or its rows would carry the wrong time.
        if (m_bus.ByteCount() > 0)
            EmitTransaction();
        m_bus.Begin();
        m_bus.SetCollecting(true);
        m_packetTime = Time();
    } else if (end) {
        // A byte on the closing record is the transaction's last.
        if (byte)
            m_bus.Append(quint8(data & kByteMask));
        if (m_bus.ByteCount() > 0) {
            EmitTransaction();
            m_bus.Begin();
            m_bus.SetCollecting(false);
        }
        SetPacketOpen(false);
        return;
    }
    // On a start record the collector has just been begun anew, so this byte is the first of the
    // new transaction.
    if (byte)
        m_bus.Append(quint8(data & kByteMask));
    // The run's end parses what is still collected.
    SetPacketOpen(m_bus.Collecting() && m_bus.ByteCount() > 0);
}

// Emits what was collected without a closing record, then leaves the collector as an end record
// does.
void cPAeSPI_FWData::ClosePacket()
{
    if (m_bus.ByteCount() > 0)
        EmitTransaction();
    m_bus.Begin();
    m_bus.SetCollecting(false);
}

// Parse has to come first, as the steps after it read its results. A transaction in which it finds
// nothing is neither counted nor shown.
void cPAeSPI_FWData::EmitTransaction()
{
    const bool any = m_bus.Parse();
    if (!any)
        return;
    Count();
    BuildCells();
    EmitRows();
}

void cPAeSPI_FWData::CountId(int id)
{
    if (id <= 0)
        return;
    if (m_counter)
        m_counter->CountStatistic(id, 1);
}

// One transaction can raise several rows: a known command, a known response and a response CRC
// mismatch make three counts. Bytes without a table entry count for neither command nor response.
void cPAeSPI_FWData::Count()
{
    if (const Opcode *op = m_bus.OpcodeEntry())
        CountId(op->statId);
    if (const Response *r = m_bus.ResponseEntry())
        CountId(r->statId);
    if (m_bus.ResetSeen())
        CountId(ResetCountStat);
    const quint8 e = m_bus.ErrorBits();
    if (e & (1u << FrameLengthError))
        CountId(FrameLengthErrorStat);
    if (e & (1u << StatusError))
        CountId(StatusErrorStat);
    if (e & (1u << WaitError))
        CountId(WaitCountErrorStat);
    if (e & (1u << CommandOpcodeError))
        CountId(OpcodeErrorStat);
    if (e & (1u << ResponseOpcodeError))
        CountId(ResponseErrorStat);
    if (m_bus.CommandCrcMismatch())
        CountId(OpcodeCrcErrorStat);
    if (m_bus.ResponseCrcMismatch())
        CountId(ResponseCrcErrorStat);
}

void cPAeSPI_FWData::AddCell(const QString &text, int flag)
{
    m_cells.emplace_back();
    Cell &c = m_cells.back();
    c.text = text;
    c.flag = flag;
}

// Keeps the value as a number, which EmitRows stores with Set instead of as text.
void cPAeSPI_FWData::AddNumber(qint64 value, int flag)
{
    m_cells.emplace_back();
    Cell &c = m_cells.back();
    c.number = value;
    c.isNumber = true;
    c.flag = flag;
}

void cPAeSPI_FWData::RowBreak()
{
    AddCell(QString(), kRowBreak);
}

void cPAeSPI_FWData::OutputPending()
{
    // The text must be added before the detail rows, because those begin with a row break and
    // would take it out of the row it describes.
    if (!m_pendingInfo.isEmpty())
        AddCell(m_pendingInfo, m_pendingError ? 0x1009 : 0x009);
    m_pendingInfo.clear();
    m_pendingError = false;
    BuildDetailRows();
}

// Walks the parsed items in order, joins those that form one value and adds a cell for each. The
// command fills the first row and each new response starts another; what was gathered before a
// response is put out first.
void cPAeSPI_FWData::BuildCells()
{
    m_cells.clear();
    m_keyOpcode = kNoCode;
    m_keyCycleType = kNoCode;
    m_keyResponse = kNoResponse;
    m_keyAddress = 0;
    m_pendingInfo.clear();
    m_pendingError = false;
    m_waitCount = 0;
    m_readingOpcode = false;
    m_opcodeFlags = 0;
    m_registerAccess = false;
    m_registerAddress = -1;
    m_registerData = 0;
    m_registerDataBytes = 0;
    m_statusPresent = false;
    m_portFlag = false;
    m_shortAddress = 0;
    m_portValue = -1;
    m_smbus.Clear();
    m_smbusEnabled = false;
    m_smbusSlaveSide = false;

    // A transaction with a reset shows this single cell, and its key keeps the "no code" values
    // set above.
    if (m_bus.ResetSeen()) {
        AddCell(QStringLiteral("Reset"), 0x001);
        return;
    }
    using T = ESPITransaction;
    const std::vector<quint64> &items = m_bus.Items();
    const size_t n = items.size();
    // Set by FindOpcode and read by FindCycleType, so a cycle type is looked up among those of the
    // command before it.
    int channelMask = NoChannel;
    bool firstData = true;
    for (size_t i = 0; i < n; ++i) {
        const quint64 item = items[i];
        const int code = T::ItemCode(item);
        const quint32 value = T::ItemValue(item);
        switch (code) {
        case T::OpcodeItem: {
            quint16 opcodeCode = kNoCode;
            const Opcode *op = FindOpcode(quint8(value), &channelMask, &opcodeCode);
            m_keyOpcode = opcodeCode;
            m_waitCount = 0;
            if (op) {
                AddCell(CommandCell(op, quint8(value)), 0x101);
                m_opcodeFlags = op->flags;
                // True when bit 6 or 7 in the low byte of the flags is set.
                m_registerAccess = (op->flags & 0xFF) > 63;
                m_registerAddress = -1;
                m_registerData = 0;
                m_registerDataBytes = 0;
                m_readingOpcode = (op->flags & ResponseData) != 0;
                // A write has its port data in the command, so the port detail may come out before
                // the response. For a read the flag waits until the response, otherwise PortDetail
                // would run without the data and clear it.
                if (!m_readingOpcode)
                    m_portFlag = (op->flags & PortAccess) != 0;
            } else {
                AddCell(QStringLiteral("Reserved"), 0x1101);
                m_opcodeFlags = 0;
            }
            break;
        }
        case T::CycleTypeItem: {
            int row = -1;
            const CycleType *ct = FindCycleType(quint8(value), channelMask, &row);
            if (ct) {
                m_keyCycleType = quint16(kCycleTypeCodes + row);
                AddCell(NameAndHex(ct->name, value), 0x002);
                // From here on data bytes are also kept for SmbusDetail; the side decides where it
                // looks for the slave address and which set of byte names it uses.
                if (ct->cls & 2) {
                    m_smbusEnabled = true;
                    m_smbusSlaveSide = (m_opcodeFlags & HeaderFollows) != 0;
                }
            } else {
                AddCell(QStringLiteral("Reserved"), 0x1002);
            }
            break;
        }
        case T::Address16Item:
        case T::Address32Item: {
            quint64 address = value & 0xFF;
            QString text = Hex2(value);
            int taken = 1;
            // Bytes of the same kind are joined with the first one highest, so 00 and 60 give
            // 0x0060. A 32-bit address ends after four bytes; for the 16-bit kind the limit is in
            // effect none.
            const int limit = code == T::Address32Item ? 4 : 1 << 30;
            while (i + 1 < n && T::ItemCode(items[i + 1]) == code && taken < limit) {
                ++i;
                ++taken;
                address = (address << 8) | (T::ItemValue(items[i]) & 0xFF);
                text += Hex2(T::ItemValue(items[i]));
            }
            AddCell(text, 0x005);
            m_keyAddress = address;
            m_shortAddress = quint32(address);
            if (m_registerAccess)
                m_registerAddress = qint64(address);
            break;
        }
        case T::CommandDataItem:
        case T::ResponseDataItem:
        case T::TrailingItem: {
            QString text = Hex2(value);
            size_t j = i;
            for (;;) {
                const int c = T::ItemCode(items[j]);
                const quint32 v = T::ItemValue(items[j]);
                // Trailing bytes appear in the cell's text but are kept out of the SMBus, register
                // and port values.
                if (c != T::TrailingItem) {
                    if (m_smbusEnabled)
                        m_smbus.Push(quint8(v), 0);
                    // Register data arrives lowest byte first: 0F 00 00 80 gives 0x8000000F. Bytes
                    // after the fourth are not taken, which also keeps the shift below 32.
                    if (m_registerAccess && m_registerDataBytes < 4)
                        m_registerData |= (v & 0xFF) << (8 * m_registerDataBytes++);
                    // Only the transaction's first data byte is the port value.
                    if (firstData) {
                        m_portValue = int(v & 0xFF);
                        firstData = false;
                    }
                }
                if (j + 1 >= n)
                    break;
                const int next = T::ItemCode(items[j + 1]);
                if (next != T::CommandDataItem && next != T::ResponseDataItem && next != T::TrailingItem)
                    break;
                ++j;
                text += QLatin1Char(' ') + Hex2(T::ItemValue(items[j]));
            }
            // Leaves i on the last item taken, since the outer loop steps past it.
            i = j;
            AddCell(text, 0x006);
            break;
        }
        case T::CommandCrcItem:
            AddNumber(value, 0x108);
            break;
        case T::ResponseCrcItem:
            AddNumber(value, 0x208);
            break;
        case T::CommandCrcMismatchItem:
        case T::ResponseCrcMismatchItem:
            // Not a cell yet: OutputPending adds it at the next response or at the end, so it
            // lands in the row of this CRC.
            m_pendingInfo = QStringLiteral("CRC Error");
            m_pendingError = true;
            AddNumber(value, code == T::CommandCrcMismatchItem ? 0x108 : 0x208);
            break;
        case T::ResponseItem: {
            int row = 0;
            const Response *r = FindResponse(quint8(value), &row);
            // Overwritten by each response, so after wait states the key carries the final one.
            m_keyResponse = quint8(row);
            // Further wait states are only counted and get no row. After three of them the next
            // response adds "Wait State x 3" before its own row starts; a single one gets no such
            // text.
            if (row == kWaitStateRow && m_waitCount > 0) {
                ++m_waitCount;
                break;
            }
            if (row == kWaitStateRow)
                ++m_waitCount;
            OutputPending();
            if (m_waitCount > 1)
                AddCell(QStringLiteral("Wait State x %1").arg(m_waitCount), 0x009);
            RowBreak();
            AddCell(ResponseCell(r, quint8(value)), 0x201);
            // For a read the port detail is released only now, so that wait states do not use it
            // up before the data has come.
            if (row != kWaitStateRow && m_readingOpcode)
                m_portFlag = (m_opcodeFlags & PortAccess) != 0;
            break;
        }
        case T::StatusItem: {
            quint32 status = value & 0xFF;
            // The low byte comes first: 0F and 03 give 0x030F. A lone byte leaves the upper half
            // 0.
            if (i + 1 < n && T::ItemCode(items[i + 1]) == T::StatusItem) {
                ++i;
                status |= (T::ItemValue(items[i]) & 0xFF) << 8;
            }
            AddNumber(status, 0x007);
            m_status = status;
            m_statusPresent = true;
            break;
        }
        case T::CommandWireIndexItem:
        case T::ResponseWireIndexItem: {
            // An index still set belongs to the previous pair, whose detail rows must come out
            // before this pair overwrites it.
            if (m_wireIndex >= 0) {
                OutputPending();
                // Every further pair starts a row of its own.
                if (m_cells.empty() || m_cells.back().flag != kRowBreak)
                    RowBreak();
            }
            // A pair cut off after its index shows data 00.
            const quint32 data = i + 1 < n ? T::ItemValue(items[i + 1]) & 0xFF : 0;
            if (i + 1 < n)
                ++i;
            m_wireIndex = int(value & 0xFF);
            m_wireData = int(data);
            AddCell(QLatin1String("I = ") + Hex2(value) + QLatin1String(", D = ") + Hex2(data),
                    code == T::CommandWireIndexItem ? 0x106 : 0x206);
            break;
        }
        case T::TagItem:
            AddCell(QString::number(value & 0xF, 16).toUpper(), 0x003);
            break;
        case T::LengthItem: {
            quint32 length = value;
            // Unlike the status, the length has its high byte first: 01 and 40 give 0x0140, or
            // 320.
            if (i + 1 < n && T::ItemCode(items[i + 1]) == T::LengthItem) {
                ++i;
                length = (length << 8) | T::ItemValue(items[i]);
            }
            AddNumber(length, 0x004);
            break;
        }
        default:
            break;
        }
    }
    const quint8 errors = m_bus.ErrorBits();
    // Adds the error texts to a CRC error that may still be waiting, with a bar between them, so
    // all of them share the Information cell of the last row. Bit 0 gets no text here.
    for (int bit = 1; bit <= 6; ++bit) {
        if (!(errors & (1u << bit)))
            continue;
        if (!m_pendingInfo.isEmpty())
            m_pendingInfo += QLatin1Char('|');
        m_pendingInfo += QLatin1String(ErrorText(bit));
        m_pendingError = true;
    }
    OutputPending();
}

// Turns the cells into records: values gather in the shared row builder until a break or the end
// of the list sends them off.
void cPAeSPI_FWData::EmitRows()
{
    PAReportRecordBuilder &row = PacketRecord();
    const bool triggerIcon = m_bus.TriggerSeen() && m_triggersOn;
    const QByteArray key =
        MakeKey(m_keyOpcode, m_keyCycleType, m_keyResponse, quint8(m_bus.IoWidth()), m_keyAddress);
    bool first = true;
    bool rowHasValue = false;
    int colour = kColourDefault;
    quint8 rowFlags = 0;
    bool detailColour = false;
    row.Begin(qint64(m_packetTime), kColourDefault);
    auto emitRow = [&] {
        // Two breaks in a row, or one at the very end, thus make no blank row.
        if (!rowHasValue)
            return;
        quint8 flags = quint8((rowFlags & ~0x0F) | (colour & 0x0F));
        // The trigger icon goes on the first row alone.
        if (first && triggerIcon)
            flags |= kRowTrigger;
        // In a detail row, one cell of the detail colour is enough to give the whole row that
        // colour.
        if ((rowFlags & kRowDetail) && detailColour)
            flags = quint8((flags & ~0x0F) | kColourDetail);
        row.SetFlags(flags);
        if (AddPacketRecord() >= 0)
            CountResult();
        first = false;
        rowHasValue = false;
        colour = kColourDefault;
        rowFlags = 0;
        detailColour = false;
        row.Begin(qint64(m_packetTime), kColourDefault);
    };
    bool keyStored = false;
    for (const Cell &c : m_cells) {
        if (c.flag == kRowBreak) {
            emitRow();
            continue;
        }
        // Cells are applied in order, so the last one with a colour sets the row's. The
        // Information text follows the row's coloured cells, which lets its error flag win.
        switch (c.flag & kColourBits) {
        case kCommandColour:
            colour = kColourCommand;
            break;
        case kResponseColour:
            colour = kColourResponse;
            break;
        case kColourBits:
            colour = kColourDetail;
            detailColour = true;
            break;
        default:
            break;
        }
        if (c.flag & kErrorFlag)
            colour = kColourError;
        if (c.flag & kDetailFlag)
            rowFlags |= kRowDetail;
        const int field = c.flag & 0x0F;
        if (c.isNumber)
            row.Set(field, c.number);
        else
            row.SetValue(field, c.text);
        // Put on the transaction's first value only; the filter lets rows without a key follow the
        // verdict of the row that has one.
        if (!keyStored) {
            row.SetValue(KeyField, key);
            keyStored = true;
        }
        rowHasValue = true;
    }
    // The last row may have no break behind it and would be lost without this call.
    emitRow();
}

// Each list is a column, and line k takes the k-th entry of every list that has one: three status
// lines beside two register lines make three rows. The five functions mark what they used as done,
// so a second call without new data adds nothing.
void cPAeSPI_FWData::BuildDetailRows()
{
    for (QVector<QString> &list : m_details)
        list.clear();
    StatusDetail();
    RegisterDetail();
    WireDetail();
    PortDetail();
    SmbusDetail();
    int lines = 0;
    for (const QVector<QString> &list : m_details)
        lines = std::max(lines, int(list.size()));
    if (lines == 0)
        return;
    for (int line = 0; line < lines; ++line) {
        RowBreak();
        // The index runs over m_details and kDetailFlags alike, so a new list needs its flag at
        // the same place.
        for (int l = 0; l < DetailListCount; ++l) {
            if (line < m_details[l].size())
                AddCell(m_details[l][line], kDetailFlags[l]);
        }
    }
    // Keeps the cells that follow out of the last detail row.
    RowBreak();
}

void cPAeSPI_FWData::StatusDetail()
{
    if (!m_statusPresent)
        return;
    // Highest bit first: 0x030F lists bits 9, 8, 3, 2, 1 and 0.
    for (int bit = 15; bit >= 0; --bit) {
        if (m_status & (1u << bit))
            m_details[StatusLines].append(StatusLine(bit));
    }
    m_statusPresent = false;
    m_status = 0;
}

void cPAeSPI_FWData::RegisterDetail()
{
    // Returning here leaves the gathered state alone. In the command half of a read the address is
    // known but the data is not, and the response completes it.
    if (!m_registerAccess || m_registerDataBytes == 0 || m_registerAddress < 0)
        return;
    const Register *reg = FindRegister(quint32(m_registerAddress));
    if (reg) {
        m_details[RegisterNames].append(Name(reg->name));
        // The register's own name has no value; the empty text keeps the two lists level, so each
        // field stays beside its value.
        m_details[RegisterValues].append(QString());
        for (const RegisterField *f = reg->fields; f && f->name; ++f) {
            // Shifting a 32-bit value by 32 is undefined, hence the separate case. A field 3 bits
            // wide at bit 12 reads 5 from 0x5000.
            const quint32 mask = f->width >= 32 ? 0xFFFFFFFFu : ((1u << f->width) - 1);
            const int t = int((m_registerData >> f->lowestBit) & mask);
            const QString &name = Name(f->name);
            switch (f->display) {
            case ValueText:
                for (const ValueTextEntry *e = f->texts; e && e->value >= 0; ++e) {
                    // Just the exact value matches, and a value without a text adds no line.
                    if (e->value == t) {
                        m_details[RegisterNames].append(name);
                        m_details[RegisterValues].append(NameWithValue(e->text, t));
                        break;
                    }
                }
                break;
            case BitList:
                for (const ValueTextEntry *e = f->texts; e && e->value >= 0; ++e) {
                    // Every text whose bits meet the field gets a line: a field of 6 matches the
                    // texts for 2 and for 4. An entry of 0 would never match.
                    if (e->value & t) {
                        m_details[RegisterNames].append(name);
                        m_details[RegisterValues].append(NameWithValue(e->text, t));
                    }
                }
                break;
            case Number: {
                int shown = t + f->addend;
                // Here 0 stands for 16. The field is found by its name, so renaming it in the
                // table would lose this case.
                if (qstrcmp(f->name, "Maximum WAIT STATE Allowed") == 0 && t == 0)
                    shown = 16;
                m_details[RegisterNames].append(name);
                m_details[RegisterValues].append(QString::number(shown));
                break;
            }
            }
        }
    }
    m_registerAccess = false;
    m_registerDataBytes = 0;
    m_registerData = 0;
}

void cPAeSPI_FWData::WireDetail()
{
    if (m_wireIndex < 0)
        return;
    if (const VirtualWire *w = FindVirtualWire(m_wireIndex)) {
        m_details[WireNames].append(Name(w->name));
        m_details[WireValues].append(Hex2(quint32(m_wireData)));
        for (const WireField *f = w->fields; f->name; ++f) {
            const int v = (m_wireData >> f->lowestBit) & f->mask;
            // A field's valid flag lies four bits above its value. With the lowest bit at 1, data
            // 0x22 has both the value (bit 1) and the flag (bit 5) set.
            const bool valid = f->valid && ((m_wireData >> (f->lowestBit + 4)) & 1);
            // Keyed by the field, the value and the valid flag.
            const int key = (v + f->addend) * 4 + (f->valid ? 2 : 0) + (valid ? 1 : 0);
            // The two low bits of the key hold the flags and the value sits above them, so
            // different texts of one field cannot share an entry.
            QString &text = m_wireTexts[qMakePair(f->name, key)];
            if (text.isNull()) {
                text = f->texts ? QString(QLatin1String(f->texts[v & 1])) : QString::number(v + f->addend);
                if (f->valid)
                    text += valid ? QStringLiteral("(Valid)") : QStringLiteral("(Not Valid)");
            }
            m_details[WireNames].append(Name(f->name));
            m_details[WireValues].append(text);
        }
    }
    m_wireIndex = -1;
}

// Port 60 or 62 carries data whose meaning depends on the command sent earlier, while 64 or 66
// takes a command when written and gives status when read. Any other port adds no lines but still
// uses up the flag.
void cPAeSPI_FWData::PortDetail()
{
    if (!m_portFlag)
        return;
    const int port = int(m_shortAddress);
    const bool ec = IsEcPort(port);
    if (port == 0x60 || port == 0x62) {
        // The collector remembers the command across transactions; a negative value means that
        // none was seen.
        const int last = m_bus.LastPortCommand();
        const char *text = last >= 0 ? PortCommandText(ec, last) : nullptr;
        m_details[PortNames].append(text ? QLatin1String(text) : QStringLiteral("Unknown CMD"));
        m_details[PortValues].append(QStringLiteral("0x%1").arg(QString::number(m_portValue & 0xFF, 16).toUpper()));
        m_details[PortResults].append(QStringLiteral("EC/KBC Result"));
    } else if ((port == 0x64 || port == 0x66) && m_portValue >= 0) {
        // Written, the byte is a command and gets one line; read, it is a status with a line for
        // each set bit the table names.
        if (!m_readingOpcode) {
            const char *text = PortCommandText(ec, m_portValue);
            const QString hex = QString::number(m_portValue, 16).toUpper();
            m_details[PortNames].append(text ? QStringLiteral("0x%1 %2").arg(hex, QLatin1String(text))
                                             : QStringLiteral("0x%1 Reserved").arg(hex));
        } else {
            int count = 0;
            const PortStatusBit *bits = PortStatusBits(ec, &count);
            for (int k = 0; k < count; ++k) {
                if (m_portValue & (1 << bits[k].bit))
                    m_details[PortStatus].append(
                        QStringLiteral("[%1]%2: 1").arg(bits[k].bit).arg(QLatin1String(bits[k].name)));
            }
        }
    }
    m_portFlag = false;
}

void cPAeSPI_FWData::SmbusDetail()
{
    const int n = m_smbus.Count();
    if (n == 0)
        return;
    // Bit 0 of an SMBus address byte is not part of the address and is masked off, so 0x21 is
    // looked up as 0x20. On the slave side the source address in byte 3 selects the slave,
    // otherwise the destination in byte 0.
    const OobSlave *slave = FindOobSlave(m_smbus.Byte(m_smbusSlaveSide ? 3 : 0) & 0xFE);
    const OobCommand *command = n > 1 ? FindOobCommand(slave, m_smbus.Byte(1)) : nullptr;
    const char *const *dataNames = command ? (m_smbusSlaveSide ? command->slaveNames : command->masterNames)
                                           : nullptr;
    auto slaveText = [](quint8 byte) {
        const OobSlave *s = FindOobSlave(byte & 0xFE);
        return s ? QStringLiteral("%1 (%2)").arg(QLatin1String(s->name), Hex2(byte & 0xFE))
                 : QStringLiteral("Reserved (%1)").arg(Hex2(byte & 0xFE));
    };
    int named = 0;
    for (int i = 0; i < n;) {
        const quint8 b = m_smbus.Byte(i);
        switch (i) {
        case 0:
            m_details[SmbusNames].append(QStringLiteral("Dst Slave Addr."));
            m_details[SmbusValues].append(slaveText(b));
            ++i;
            continue;
        case 1:
            m_details[SmbusNames].append(QStringLiteral("Command Code"));
            if (slave && slave->commands)
                m_details[SmbusValues].append(command ? QStringLiteral("%1 (%2)").arg(QLatin1String(command->name),
                                                                                       Hex2(b))
                                                      : QStringLiteral("Reserved (%1)").arg(Hex2(b)));
            else
                m_details[SmbusValues].append(Hex2(b));
            ++i;
            continue;
        case 2:
            m_details[SmbusNames].append(QStringLiteral("Byte Count"));
            m_details[SmbusValues].append(Hex2(b));
            ++i;
            continue;
        case 3:
            m_details[SmbusNames].append(QStringLiteral("Src Slave Addr."));
            m_details[SmbusValues].append(slaveText(b));
            ++i;
            continue;
        default:
            break;
        }
        // Bytes from the fifth on take the command's names in order until the list's null entry.
        if (dataNames && dataNames[named]) {
            m_details[SmbusNames].append(QLatin1String(dataNames[named]));
            m_details[SmbusValues].append(Hex2(b));
            ++named;
            ++i;
            continue;
        }
        // Past the named bytes: lines of up to eight.
        const int first = i - 4;
        // Eleven bytes left over make one line of eight and one of three.
        const int count = std::min(8, n - i);
        QString line;
        for (int k = 0; k < count; ++k)
            line += Hex2(m_smbus.Byte(i + k)) + QLatin1Char(' ');
        m_details[SmbusNames].append(count == 1 ? QStringLiteral("Data")
                                                : QStringLiteral("Data [%1:%2]").arg(first + count).arg(first));
        m_details[SmbusValues].append(line);
        i += count;
    }
    // Empties the store so that the next OutputPending does not list the same bytes again.
    m_smbus.Clear();
}
