#pragma once

#include "protocol/core/DumpRange.h"
#include "protocol/core/RegisterFieldText.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

// The vocabulary of the UHS-II packet report: packet type, DCMD, register,
// message and error names, the 128 SD commands SD-TRAN packets carry, the
// field-description tables of responses, arguments, registers and data
// blocks, and the highlight list of the raw-data dump. Constant data, read
// from any thread; only RawDataHighlights depends on the packet, and it
// hands each caller a list of its own.
//
// Texts are the ones the program has always shown, odd spellings included
// ("CMD25 (WRITR_MULTIPLE_BLOCK)", "CMD44 (Q_TASK_INFO_A"): users search
// exported reports for them.
namespace UHSIITexts {

// Indexed by a bit field of exactly the table's width.
extern const char *const UHSIIPacketTypeNames[16]; // byte 0 bits 7-4 (NP, TYP)
extern const char *const ReadWriteNames[2];
extern const char *const DcmdDuplexNames[2];   // DCMD byte 2 bit 6
extern const char *const DcmdLengthNames[2];   // bit 5
extern const char *const DcmdUnitNames[2];     // bit 4
extern const char *const DcmdAddressNames[2];  // bit 3
extern const char *const ResErrorCodeNames[8]; // ECODE; empty texts for no error
extern const char *const MsgCategoryNames[8];  // CTG
extern const char *const MsgIndexNames[16];    // IDX of category 0

// Response types of SD commands; ResponseTypeNames has two more entries for
// the R2 kinds the report tells apart (7 CID, 8 CSD).
enum ResponseType : quint8
{
    ResponseNone = 0,
    ResponseR1 = 1,
    ResponseR1b = 2,
    ResponseR2 = 3,
    ResponseR3 = 4,
    ResponseR6 = 5,
    ResponseR7 = 6,
};
constexpr int kResponseTypes = 7;
extern const char *const ResponseTypeNames[9];

// Register names by address ranges: name i applies to the addresses above
// the previous last address up to and including LastAddresses[i].
extern const char *const ConfigRegisterNames[10];
extern const quint16 ConfigRegisterLastAddresses[10];
extern const char *const IntRegisterNames[3];
extern const quint16 IntRegisterLastAddresses[3];
extern const char *const TransAbortRegisterNames[2];
extern const quint16 TransAbortRegisterLastAddresses[2];
extern const char *const CommandRegisterNames[6];
extern const quint16 CommandRegisterLastAddresses[6];
// The index of the first last address at or above address; -1 past the list.
int LastAddressIndex(const quint16 *lastAddresses, int count, int address);

struct DcmdModeText
{
    int code;
    const char *text;
};
// By DCMD byte 2 bits 6-3 (duplex, length, byte mode, address bit).
extern const DcmdModeText DcmdModeTexts[16];

// How an SD command's data block is broken down.
enum SdDataKind : quint8
{
    NoData = 0,
    ExtensionRegisterData = 1,
    FieldListData = 2,
};

struct SdCommandRecord
{
    const char *name;
    quint8 responseType; // ResponseType
    quint8 dataKind;     // SdDataKind
    // FieldListData: a table per 64-bit chunk of the block, ending early at
    // a null entry; dataBits / 64 entries at most.
    const RegisterFieldText *const *dataTables;
    int dataBits;
};
constexpr int kSdCommands = 128;
// By the 7-bit command code: 0-63 CMD0-CMD63, 64-127 ACMD0-ACMD63.
extern const SdCommandRecord SdCommandTable[kSdCommands];

// Field tables. An empty table holds the end row alone; a null entry has no
// table at all.
extern const RegisterFieldText *const ResponseFields[kResponseTypes]; // by response type
extern const RegisterFieldText *const SdArgumentFields[kSdCommands];  // by command code
extern const RegisterFieldText *const ConfigRegisterFields[10];       // by ConfigRegisterNames index
extern const RegisterFieldText *const CommandRegisterFields[6];       // by CommandRegisterNames index
extern const RegisterFieldText CidUpperFields[];
extern const RegisterFieldText CidLowerFields[];
extern const RegisterFieldText Csd10UpperFields[];
extern const RegisterFieldText Csd10LowerFields[];
extern const RegisterFieldText Csd20UpperFields[];
extern const RegisterFieldText *const Csd20LowerFields;
extern const RegisterFieldText MsgArgumentFields[];
extern const RegisterFieldText PowerManagementFields[];

// The highlight list of the "[Raw Data]" dump of a packet of packetBytes
// bytes: bytes 0-1, bytes 2-3, the packet's last two bytes (its CRC), then
// the end row. Backgrounds only. A fresh list per call: reports are built on
// several threads at once.
QVector<DumpRange> RawDataHighlights(int packetBytes);

// The row kinds of a lane ("---", "STB.H", ... "Reserved"), by
// UHSIILayout::RowKind.
extern const char *const RowKindNames[24];

} // namespace UHSIITexts

// The text of a lane's row-kind code in the "Host(D0)" and "Card(D1)"
// columns: the row kind's name for a code below 24, also with the error mark
// (bit 7) set; an empty text for any other code.
QString UHSIIFieldName(qint64 code);
