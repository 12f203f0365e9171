#pragma once

#include <QString>
#include <QtGlobal>

// The eMMC module's fixed vocabulary: the frame texts of commands and
// responses as the program starts with them, the command list of the filter
// panel, the data-kind names, indentations, bus-width names, the code texts
// of the packet list, the statistics' row templates and the filter panel's
// box texts. Built once, on first use, and read-only afterwards. What a
// capture changes (frame texts from "eMMC.txt", data-kind texts, data
// classes) lives in each module's EMMCCaptureTables, never here.
namespace EMMCTexts {

constexpr int kFrameTextCount = 256;
constexpr int kCommandListCount = 47;
constexpr int kNamedCommands = 45;
constexpr int kCodeTextCount = 160;

// The 256 frame texts by a frame's first byte: 0-63 "RESPnn <type>" of the
// response to CMDnn, 64-127 "CMDnn <name>", 128 "Resp without CMD", 129-191
// "ARESPnn Unknown", 192-255 "ACMDnn Unknown". Empty outside 0-255.
const QString &EMMCFrameTexts(int firstByte);
// The 160 code texts of the packet list (device states, frame texts 0-127 as
// built at start-up, response types, busy texts). Empty outside 0-159.
const QString &EMMCCodeTexts(int code);

// The filter panel's command list, in list order: the 45 named commands,
// "Reserved " and "Resp without CMD".
extern const char *const EMMCCommandListTexts[kCommandListCount];

// The data kinds by kind number (never changed).
enum DataKindIndex
{
    ReadKind = 0,
    WriteKind = 1,
    DataKind = 2,
    BootAckKind = 3,
};
extern const char *const EMMCDataKindNames[4];
// Blanks by indentation level; the decoder reads levels 2 and 3.
extern const char *const EMMCIndentTexts[8];
// The bus-mode names: 0 "1bit", 1 "4bit", 2 "8bit", 5 "4bit DDR", 6 and 8-15
// "HS400", others empty.
extern const char *const EMMCBusWidthTexts[16];
QString BusWidthText(int mode);

// The statistics' row templates, in template order (A to N).
struct EMMCStatTemplate
{
    qint16 id;
    const char *label;
};
enum StatTemplateId : qint16
{
    CmdRow = 1,
    CommandChildRow = 3,
    DataRow = 5,
    ReadRow = 6,
    WriteRow = 7,
    WriteSectors25Row = 8,
    WriteSectors24Row = 10,
    ReadSectors17Row = 12,
    ReadSectors18Row = 14,
    ErrorRow = 16,
    Crc7Row = 17,
    Crc16Row = 18,
    ReadCrc16Row = 19,
    WriteCrc16Row = 20,
};
extern const EMMCStatTemplate EMMCStatTemplates[14];
// The template of an id, or null.
const EMMCStatTemplate *StatTemplateOf(qint16 id);

// The filter panel's boxes: the words a checked box stores (and shows,
// translated), in box order. The stored words are these English texts.
extern const char *const EMMCFilterRespTexts[6];
extern const char *const EMMCFilterDataTexts[2];
extern const char *const EMMCFilterCrcTexts[2];
extern const char *const EMMCFilterOtherTexts[2];

} // namespace EMMCTexts
