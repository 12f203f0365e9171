/*
 * Describes how each eSPI command and response is laid out in fields and maps the cells of that
 * layout to bits of an ESPITriggerEvent. SideFields picks the field list from the event's command
 * or response and its cycle type, and Pieces cuts it at byte borders into cells. CellText shows a
 * cell from the event, and Collect writes the cell texts back; both find the bits through the
 * piece's kind, serial and position. Collect therefore needs pieces built from the same command,
 * response and cycle choices that the event holds.
 */
#include "trigger/protocol/espi/core/ESPIPacketFields.h"

#include "protocol/espi/core/ESPIPacketTrigger.h"
#include "trigger/protocol/core/TriggerPatternText.h"

namespace ESPIPacketFields {

namespace {

struct CycleEntry
{
    const char *name;
    quint8 value;
    QVector<Field> fields; // between Length and CRC
};

// A command's layout. Its name and code sit in eSPIPacketTriggerCommands at the same index. A
// non-null cycles takes the place of fields, which is then left empty.
struct ListRow
{
    quint8 mask;
    QVector<Field> fields;
    const QVector<CycleEntry> *cycles;
    int dataSide;
};

// Like ListRow, but the name and value are kept here, where ResponseText and ResponseValue read
// them.
struct ResponseRow
{
    const char *name;
    quint8 value;
    quint8 mask;
    QVector<Field> fields;
    const QVector<CycleEntry> *cycles;
};

// Fixed cells are shown but cannot be edited, and no event bits stand behind them.
const Field kCrc{"CRC", 8, Fixed, false};
const Field kAddress16{"Address", 16, Header, false};
const Field kAddress32{"Address", 32, Header, false};
const Field kAddress64{"Address", 64, Header, false};
const Field kData64{"Data", 64, Data, false};
const Field kStatus16{"Status", 16, Status, false};
const Field kSTATUS16{"STATUS", 16, Status, false};
const Field kMessageCode{"Message Code", 8, Header, false};
const Field kMessageBytes{"Msg S. Byte", 32, Header, false};
const Field kSmbusPacket{"SMBus Packet", 64, Data, false};
const Field kCount{"Count", 8, Header, false};
const Field kIndex{"Index", 8, Data, false};
// The repeated flag makes Pieces lay the field before it and this one again, here Index and Data
// in turn.
const Field kWireData{"Data", 8, Data, true};

Field DataOf(int bits)
{
    return Field{"Data", bits, Data, false};
}

const QVector<CycleEntry> &MemoryCycles()
{
    // The list has to live as long as the program, since rows in Commands() keep a pointer to it.
    static const QVector<CycleEntry> list{
        {"Mem Read 32", 0x00, {kAddress32}},
        {"Mem Write 32", 0x01, {kAddress32, kData64}},
        {"Mem Read 64", 0x02, {kAddress64}},
        {"Mem Write 64", 0x03, {kAddress64, kData64}},
        {"Message", 0x10, {kMessageCode, kMessageBytes}},
        {"Msg with Data", 0x11, {kMessageCode, kMessageBytes, kData64}},
    };
    return list;
}

const QVector<CycleEntry> &OobCycles()
{
    static const QVector<CycleEntry> list{{"OOB (SMBus)", 0x21, {kSmbusPacket}}};
    return list;
}

const QVector<CycleEntry> &FlashCycles()
{
    static const QVector<CycleEntry> list{
        {"Flash Read", 0x00, {kAddress32}},
        {"Flash Write", 0x01, {kAddress32, kData64}},
        {"Flash Erase", 0x02, {kAddress32}},
        {"S.Completion", 0x06, {kSTATUS16}},
        {"S.C+Data(M)", 0x09, {kData64, kSTATUS16}},
        {"S.C+Data(F)", 0x0B, {kData64, kSTATUS16}},
        {"U.C (Last)", 0x0C, {kSTATUS16}},
        {"S.C+Data(L)", 0x0D, {kData64, kSTATUS16}},
        {"U.C (Only)", 0x0E, {kSTATUS16}},
        {"S.C+Data(O)", 0x0F, {kData64, kSTATUS16}},
        {"OOB (SMBus)", 0x21, {kSmbusPacket}},
    };
    return list;
}

// Which side a command's data belongs to: GET_CONFIGURATION has it in the response,
// SET_CONFIGURATION in the command.
enum DataSideFlag
{
    NoData = 0,
    CommandData = 1,
    ResponseData = 2,
};

// Indexed by command number. Row k must describe entry k of eSPIPacketTriggerCommands, so both
// tables have to change together; the static_assert below compares counts and not the order.
const QVector<ListRow> &Commands()
{
    static const QVector<ListRow> rows = [] {
        QVector<ListRow> r;
        r.append({0x00, {{"OPCode", 8, Fixed, false}}, nullptr, NoData});
        r.append({0xFF, {}, &MemoryCycles(), NoData});    // PUT_PC
        r.append({0xFF, {kCrc}, nullptr, NoData});        // GET_PC
        r.append({0xFF, {}, &MemoryCycles(), NoData});    // PUT_NP
        r.append({0xFF, {kCrc}, nullptr, NoData});        // GET_NP
        r.append({0xFF, {kCount, kIndex, kWireData, kCrc}, nullptr, CommandData}); // PUT_VWIRE
        r.append({0xFF, {kCrc}, nullptr, ResponseData});  // GET_VWIRE
        r.append({0xFF, {}, &OobCycles(), CommandData});  // PUT_OOB
        r.append({0xFF, {kCrc}, nullptr, ResponseData});  // GET_OOB
        r.append({0xFF, {}, &FlashCycles(), NoData});     // PUT_FLASH_C
        r.append({0xFF, {kCrc}, nullptr, NoData});        // GET_FLASH_NP
        r.append({0xFF, {}, &FlashCycles(), NoData});     // PUT_FLASH_NP(SAF)
        r.append({0xFF, {kCrc}, nullptr, NoData});        // GET_FLASH_C(SAF)
        r.append({0xFF, {kAddress16, kCrc}, nullptr, ResponseData});            // GET_CONFIGURATION
        r.append({0xFF, {kAddress16, DataOf(32), kCrc}, nullptr, CommandData}); // SET_CONFIGURATION
        r.append({0xFF, {kCrc}, nullptr, NoData});        // GET_STATUS
        for (int k = 0; k < 4; ++k)
            r.append({0xFF, {kAddress16, kCrc}, nullptr, ResponseData}); // PUT_IORD_SHORT
        // The data width follows the command: 8, 16 and 32 bits, with 32 again for the fourth.
        for (int bits : {8, 16, 32, 32})
            r.append({0xFF, {kAddress16, DataOf(bits), kCrc}, nullptr, CommandData}); // PUT_IOWR_SHORT
        for (int k = 0; k < 4; ++k)
            r.append({0xFF, {kAddress32, kCrc}, nullptr, ResponseData}); // PUT_MEMRD32_SHORT
        for (int bits : {8, 16, 32, 32})
            r.append({0xFF, {kAddress32, DataOf(bits), kCrc}, nullptr, CommandData}); // PUT_MEMWR32_SHORT
        r.append({0xFF, {}, nullptr, NoData}); // RESET
        // The opcode takes byte 0 and the 88 header bits take bytes 1 to 11, which become header
        // serials 0 to 10.
        r.append({0x00, {{"OPCode", 8, UserOpcode, false}, {"Header", 88, Header, false}}, nullptr, NoData});
        return r;
    }();
    return rows;
}

// Rows with the value 0x08 differ only in name and layout. The mask 0x0F makes the low four bits
// count, so the upper four are don't care.
const QVector<ResponseRow> &Responses()
{
    static const QVector<ResponseRow> rows{
        {"Any Response", 0x00, 0x00, {{"Response", 8, Fixed, false}}, nullptr},
        {"ACCEPT", 0x08, 0x0F, {kStatus16, kCrc}, nullptr},
        {"ACCEPT With Header", 0x08, 0x0F, {}, &FlashCycles()},
        {"ACCEPT (x1 Data)", 0x08, 0x0F, {DataOf(8), kStatus16, kCrc}, nullptr},
        {"ACCEPT (x2 Data)", 0x08, 0x0F, {DataOf(16), kStatus16, kCrc}, nullptr},
        {"ACCEPT (x4 Data)", 0x08, 0x0F, {DataOf(32), kStatus16, kCrc}, nullptr},
        {"ACCEPT (VWire)", 0x08, 0x0F, {kCount, kIndex, kWireData, kCrc}, nullptr},
        {"DEFER", 0x01, 0x0F, {kStatus16, kCrc}, nullptr},
        {"NON_FATAL_ERROR", 0x02, 0x0F, {}, nullptr},
        {"FATAL_ERROR", 0x03, 0x0F, {}, nullptr},
        {"NO_RESPONSE", 0xFF, 0xFF, {}, nullptr},
        {"User-Defined", 0x00, 0x00, {{"Response", 8, UserResponse, false}, {"Header", 16, Header, false}}, nullptr},
    };
    return rows;
}

static_assert(kCommands == kESPIPacketTriggerCommandCount, "one command list for the page and the trigger");

// Value 0x0B with the name S.C+Data(F) gives "S.C+Data(F) (0Bh)"; bare leaves out the code.
QString ESPIEntryText(const char *name, quint8 value, bool bare)
{
    const QString text = QString::fromLatin1(name);
    return bare ? text
                : QStringLiteral("%1 (%2h)").arg(text, QString::number(value, 16).rightJustified(2, QLatin1Char('0')).toUpper());
}

const QVector<CycleEntry> *CommandCycles(int command)
{
    return command >= 0 && command < kCommands ? Commands()[command].cycles : nullptr;
}

const QVector<CycleEntry> *ResponseCycles(int response)
{
    return response >= 0 && response < kResponses ? Responses()[response].cycles : nullptr;
}

QStringList ESPICycleTexts(const QVector<CycleEntry> *cycles)
{
    QStringList texts;
    if (cycles) {
        for (const CycleEntry &entry : *cycles)
            texts << ESPIEntryText(entry.name, entry.value, false);
    }
    return texts;
}

// The three leading fields fill 24 bits: Cycle Type is byte 0, Tag the upper half of byte 1, and
// Length the rest of byte 1 and all of byte 2.
QVector<Field> ESPICycleLayout(const CycleEntry &entry)
{
    QVector<Field> fields{{"Cycle Type", 8, CycleType, false}, {"Tag", 4, Tag, false}, {"Length", 12, Length, false}};
    fields += entry.fields;
    fields.append(kCrc);
    return fields;
}

// These kinds share the header bytes of the event, so Pieces numbers them with one byte counter.
bool IsHeaderKind(int kind)
{
    return kind == Header || kind == Tag || kind == Length || kind == CycleType;
}

// The piece's value and mask bits, as the event holds them.
void PieceBits(int side, const Piece &p, const ESPITriggerEvent &event, quint8 *value, quint8 *mask)
{
    // bitInByte counts from the top bit. Tag at 0 with width 4 needs a shift of 4; the first part
    // of Length at 4 needs none.
    const int shift = 8 - p.bitInByte - p.width;
    // A serial past the end of its array leaves both at 0, which shows as don't care.
    quint8 v = 0;
    quint8 m = 0;
    const bool command = side == CommandSide;
    switch (p.field.kind) {
    case Header:
    case Tag:
    case Length:
    case CycleType:
        if (command && p.serial < ESPITriggerEvent::kHeader) {
            v = event.header[p.serial];
            m = event.headerMask[p.serial];
        } else if (!command && p.serial < ESPITriggerEvent::kRespHeader) {
            v = event.respHeader[p.serial];
            m = event.respHeaderMask[p.serial];
        }
        break;
    case Data:
        if (p.serial < ESPITriggerEvent::kData) {
            v = command ? event.cmdData[p.serial] : event.respData[p.serial];
            m = command ? event.cmdDataMask[p.serial] : event.respDataMask[p.serial];
        }
        break;
    case Status:
        if (p.serial < 2) {
            // The first status byte laid out is the low byte of the 16-bit value.
            v = quint8(event.status >> (8 * p.serial));
            m = quint8(event.statusMask >> (8 * p.serial));
        }
        break;
    case UserOpcode:
        v = event.opcode;
        m = event.opcodeMask;
        break;
    case UserResponse:
        v = event.respCode;
        m = event.respCodeMask;
        break;
    default:
        break;
    }
    const quint8 bits = quint8((1u << p.width) - 1);
    *value = quint8((v >> shift) & bits);
    *mask = quint8((m >> shift) & bits);
}

// The reverse of PieceBits for one byte. Bits outside the piece stay, which matters where Tag and
// Length share a byte: Tag 0xA placed into 0x35 gives 0xA5.
void PlaceBits(quint8 &value, quint8 &mask, const Piece &p, quint8 v, quint8 m)
{
    const int shift = 8 - p.bitInByte - p.width;
    const quint8 bits = quint8(((1u << p.width) - 1) << shift);
    value = quint8((value & ~bits) | ((v << shift) & bits));
    mask = quint8((mask & ~bits) | ((m << shift) & bits));
}

} // namespace

QString CommandText(int command)
{
    if (command < 0 || command >= kCommands)
        return QString();
    const eSPIPacketTriggerCommand &row = eSPIPacketTriggerCommands[command];
    return ESPIEntryText(row.name, row.code, row.nameOnly);
}

QString ResponseText(int response)
{
    if (response < 0 || response >= kResponses)
        return QString();
    const ResponseRow &row = Responses()[response];
    return ESPIEntryText(row.name, row.value, response == kUserResponse);
}

quint8 CommandValue(int command)
{
    return command >= 0 && command < kCommands ? eSPIPacketTriggerCommands[command].code : 0;
}

quint8 CommandMask(int command)
{
    return command >= 0 && command < kCommands ? Commands()[command].mask : 0;
}

quint8 ResponseValue(int response)
{
    return response >= 0 && response < kResponses ? Responses()[response].value : 0;
}

quint8 ResponseMask(int response)
{
    return response >= 0 && response < kResponses ? Responses()[response].mask : 0;
}

int CommandCycleCount(int command)
{
    const QVector<CycleEntry> *cycles = CommandCycles(command);
    return cycles ? cycles->size() : 0;
}

int ResponseCycleCount(int response)
{
    const QVector<CycleEntry> *cycles = ResponseCycles(response);
    return cycles ? cycles->size() : 0;
}

QStringList CommandCycleTexts(int command)
{
    return ESPICycleTexts(CommandCycles(command));
}

QStringList ResponseCycleTexts(int response)
{
    return ESPICycleTexts(ResponseCycles(response));
}

quint8 CommandCycleValue(int command, int cycle)
{
    const QVector<CycleEntry> *cycles = CommandCycles(command);
    // Gives 0 when there is no such cycle, yet 0 is also the code of Mem Read 32 and Flash Read,
    // so only CommandCycleCount can tell them apart.
    return cycles && cycle >= 0 && cycle < cycles->size() ? (*cycles)[cycle].value : 0;
}

quint8 ResponseCycleValue(int response, int cycle)
{
    const QVector<CycleEntry> *cycles = ResponseCycles(response);
    return cycles && cycle >= 0 && cycle < cycles->size() ? (*cycles)[cycle].value : 0;
}

int CommandDataSide(int command)
{
    return command >= 0 && command < kCommands ? Commands()[command].dataSide : NoData;
}

QVector<Field> SideFields(int side, const ESPITriggerEvent &event)
{
    const bool command = side == CommandSide;
    const int choice = command ? event.command : event.response;
    const int count = command ? kCommands : kResponses;
    if (choice >= count)
        return {};
    const QVector<CycleEntry> *cycles = command ? CommandCycles(choice) : ResponseCycles(choice);
    if (cycles) {
        const int cycle = command ? event.cmdCycle : event.respCycle;
        // A cycle index past the end falls back to the first entry, as with index 5 kept over a
        // change to the one-entry OOB list.
        return ESPICycleLayout((*cycles)[cycle < cycles->size() ? cycle : 0]);
    }
    return command ? Commands()[choice].fields : Responses()[choice].fields;
}

bool HasCycleType(int side, const ESPITriggerEvent &event)
{
    const QVector<Field> fields = SideFields(side, event);
    return !fields.isEmpty() && fields.first().kind == CycleType;
}

// Walks the fields by bit position and ends a piece at each byte border or field end. Length,
// starting at bit 12, becomes 4 bits in byte 1 and 8 bits in byte 2.
QVector<Piece> Pieces(int side, const ESPITriggerEvent &event)
{
    const QVector<Field> fields = SideFields(side, event);
    QVector<Piece> pieces;
    int bit = 0; // bits laid so far
    int dataPieces = 0;
    int statusPieces = 0;
    int headerBytes = 0;
    int lastHeaderByte = -1;
    for (int f = 0; f < fields.size(); ++f) {
        const Field &field = fields[f];
        int left = field.width;
        while (left > 0) {
            const int byte = bit / 8;
            const int inByte = bit % 8;
            const int width = qMin(left, 8 - inByte);
            // Repeated fields take the next colour, so that wire Data stands out from Index, which
            // has the same kind.
            Piece piece{field, width, byte, inByte, 0, QString::fromLatin1(field.name),
                        (field.kind + (field.repeated ? 1 : 0)) % 8};
            if (IsHeaderKind(field.kind)) {
                // Counts a header byte once even if several pieces lie in it: Tag and the first
                // part of Length both get serial 1.
                if (byte != lastHeaderByte) {
                    lastHeaderByte = byte;
                    ++headerBytes;
                }
                piece.serial = headerBytes - 1;
            } else if (field.kind == Data) {
                // Data is numbered by piece, and the label adds the event's offset: the third data
                // piece at offset 4 reads "Data (D6)", or "Data (D6+)" when anyOffset is set.
                piece.serial = dataPieces++;
                piece.label += event.anyOffset ? QStringLiteral(" (D%1+)").arg(event.offset + piece.serial)
                                               : QStringLiteral(" (D%1)").arg(event.offset + piece.serial);
            } else if (field.kind == Status) {
                piece.serial = statusPieces++;
            }
            pieces.append(piece);
            bit += width;
            left -= width;
        }
        // With the loop's own increment this steps back one field: from Data at 2 to Index at 1.
        // It ends once enough data pieces exist, and f > 0 makes sure there is a field in front to
        // return to.
        if (field.repeated && f > 0 && dataPieces < ESPITriggerEvent::kData)
            f -= 2; // the field before it comes again
    }
    return pieces;
}

QColor LabelColour(int colour)
{
    static const QColor colours[8] = {
        {216, 180, 160}, {255, 174, 201}, {255, 127, 39}, {255, 201, 14},
        {181, 230, 29},  {153, 217, 234}, {112, 146, 190}, {200, 191, 231},
    };
    // Brings a negative number into 0 to 7 as well: -1 gives 7.
    return colours[((colour % 8) + 8) % 8];
}

QString CellText(int side, const Piece &piece, const ESPITriggerEvent &event)
{
    quint8 value = 0;
    quint8 mask = 0;
    // Without bits from the event the mask stays 0, so a Fixed cell reads as don't care.
    if (piece.field.kind != Fixed)
        PieceBits(side, piece, event, &value, &mask);
    return QString::fromLatin1(FormatBitPattern(PatternOf(value, mask, piece.width), 16));
}

// texts runs parallel to pieces, and a missing text counts as empty, thus don't care. Apart from
// the code and mask set at the end, only bits under a piece are written, so the rest of the event
// keeps its old values.
void Collect(int side, const QVector<Piece> &pieces, const QStringList &texts, ESPITriggerEvent &event)
{
    const bool command = side == CommandSide;
    bool userOpcode = false;
    bool userResponse = false;
    for (int k = 0; k < pieces.size(); ++k) {
        const Piece &p = pieces[k];
        const BitPattern pattern = ReadTriggerPattern(k < texts.size() ? texts[k] : QString(), p.width);
        quint64 value = 0;
        quint64 care = 0;
        pattern.ToValueMask(&value, &care);
        const quint8 v = quint8(value);
        const quint8 m = quint8(care);
        switch (p.field.kind) {
        case CycleType: {
            // The code comes from the chosen cycle, not the cell text, and goes to index 0 because
            // Cycle Type leads the layout.
            const quint8 cycle = command ? CommandCycleValue(event.command, event.cmdCycle)
                                         : ResponseCycleValue(event.response, event.respCycle);
            if (command) {
                event.header[0] = cycle;
                event.headerMask[0] = 0xFF;
            } else {
                event.respHeader[0] = cycle;
                event.respHeaderMask[0] = 0xFF;
            }
            break;
        }
        case Header:
        case Tag:
        case Length:
            if (command && p.serial < ESPITriggerEvent::kHeader)
                PlaceBits(event.header[p.serial], event.headerMask[p.serial], p, v, m);
            else if (!command && p.serial < ESPITriggerEvent::kRespHeader)
                PlaceBits(event.respHeader[p.serial], event.respHeaderMask[p.serial], p, v, m);
            break;
        case Data:
            if (p.serial < ESPITriggerEvent::kData) {
                if (command)
                    PlaceBits(event.cmdData[p.serial], event.cmdDataMask[p.serial], p, v, m);
                else
                    PlaceBits(event.respData[p.serial], event.respDataMask[p.serial], p, v, m);
            }
            break;
        case Status:
            if (p.serial < 2) {
                const int shift = 8 * p.serial;
                // Works on one byte and puts it back without touching the other: serial 1 with
                // 0xAB turns 0x1234 into 0xAB34.
                quint8 sv = quint8(event.status >> shift);
                quint8 sm = quint8(event.statusMask >> shift);
                PlaceBits(sv, sm, p, v, m);
                event.status = quint16((event.status & ~(0xFFu << shift)) | (quint16(sv) << shift));
                event.statusMask = quint16((event.statusMask & ~(0xFFu << shift)) | (quint16(sm) << shift));
            }
            break;
        case UserOpcode:
            PlaceBits(event.opcode, event.opcodeMask, p, v, m);
            userOpcode = true;
            break;
        case UserResponse:
            PlaceBits(event.respCode, event.respCodeMask, p, v, m);
            userResponse = true;
            break;
        default:
            break;
        }
    }
    // Commands without an opcode cell take code and mask from the tables. Collecting one side
    // leaves the other side's code alone.
    if (command && !userOpcode) {
        event.opcode = CommandValue(event.command);
        event.opcodeMask = CommandMask(event.command);
    }
    if (!command && !userResponse) {
        event.respCode = ResponseValue(event.response);
        event.respCodeMask = ResponseMask(event.response);
    }
}

// True only for the reset command, for which CellEnabled turns off the response cells.
bool ResponseLocked(int command)
{
    return command == kResetCommand;
}

bool CellEnabled(int side, const Piece &piece, const ESPITriggerEvent &event)
{
    if (piece.field.kind == Fixed)
        return false;
    if (side == ResponseSide && (event.command == kAnyCommand || ResponseLocked(event.command)))
        return false;
    // Data can be edited on one side at a time, the one direction names: 0 for the command, 1 for
    // the response.
    if (piece.field.kind == Data)
        return event.direction == (side == CommandSide ? 0 : 1);
    return true;
}

} // namespace ESPIPacketFields
