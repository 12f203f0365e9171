#pragma once

#include "trigger/protocol/espi/core/ESPITriggerEvent.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

// The eSPI event editor's vocabulary and its packet rows: the command list
// (the eSPI module's packet-trigger commands, in its order), the response
// list, the cycle-type lists, the fields of each, and how the fields are
// cut into cells of at most a byte, what each cell shows of an event and
// where what is typed into it goes.
namespace ESPIPacketFields {

enum Kind
{
    CycleType = 0, // chosen in its combo box, no cell
    Header = 1,    // header or address
    Data = 2,
    Fixed = 3,     // opcode, response or CRC, shown for information
    Status = 4,
    UserOpcode = 5,
    Tag = 6,
    Length = 7,
    UserResponse = 8,
};

enum Side
{
    CommandSide = 0,
    ResponseSide = 1,
};

constexpr int kCommands = 34;
constexpr int kResponses = 12;
constexpr int kAnyCommand = 0;
constexpr int kResetCommand = 32;
constexpr int kUserCommand = 33;
constexpr int kUserResponse = 11;

struct Field
{
    const char *name;
    int width; // bits; an open Data or SMBus Packet counts 64
    int kind;
    bool repeated; // the layout goes back to the field before it until eight data bytes are laid
};

// One cell of a side's packet rows.
struct Piece
{
    Field field;
    int width;      // 1-8
    int byte;       // packet byte of the side, from 0
    int bitInByte;  // 0: the byte's most significant bit
    int serial;     // header byte, data byte or status byte of the side it fills
    QString label;
    int colour;     // index of LabelColour
};

// "PUT_VWIRE (04h)"; "User-Defined" bare. Empty out of the list.
QString CommandText(int command);
QString ResponseText(int response);
quint8 CommandValue(int command);
quint8 CommandMask(int command);
quint8 ResponseValue(int response);
quint8 ResponseMask(int response);
// The cycle-type lists of a command or response (0 when it has none).
int CommandCycleCount(int command);
int ResponseCycleCount(int response);
QStringList CommandCycleTexts(int command);
QStringList ResponseCycleTexts(int response);
quint8 CommandCycleValue(int command, int cycle);
quint8 ResponseCycleValue(int response, int cycle);
// 0 the command carries no data of its own, else the side (1 command, 2
// response) whose data the trigger compares.
int CommandDataSide(int command);

// The side's fields for the event's choices, and their cells.
QVector<Field> SideFields(int side, const ESPITriggerEvent &event);
QVector<Piece> Pieces(int side, const ESPITriggerEvent &event);
// Whether the side's fields begin with the cycle type (its combo box shows).
bool HasCycleType(int side, const ESPITriggerEvent &event);

// The label colour of a colour index.
QColor LabelColour(int colour);

// What a cell shows of the event: its bits, "X" where the mask is clear,
// in hexadecimal (binary with "b" for a partly don't-care nibble).
QString CellText(int side, const Piece &piece, const ESPITriggerEvent &event);
// The side's typed cells into the event (texts in the order of the
// pieces; an empty text is all don't care); without a user-defined
// opcode or response cell the chosen entry's value and mask.
void Collect(int side, const QVector<Piece> &pieces, const QStringList &texts, ESPITriggerEvent &event);

// The enabling rules: whether a cell takes input, and whether the command
// leaves the response and the data controls nothing to do ("RESET").
bool CellEnabled(int side, const Piece &piece, const ESPITriggerEvent &event);
bool ResponseLocked(int command);

} // namespace ESPIPacketFields
