#pragma once

#include <QString>
#include <QtGlobal>

// The SD 3.0 / SDIO module's fixed texts: the names of command and
// response tokens, the command names, the code texts of the packet list,
// the bus-width names and the statistics' row names. Built once, on first
// use, and read-only afterwards: a lookup hands out a shared copy.
namespace SDTexts {

// The 256 token names by token code: n the response to CMDn, 64 + n CMDn,
// 128 + n the response to ACMDn, 192 + n ACMDn.
const QString &FrameText(int code);
// The 129 command names: 0-63 CMD0-CMD63, 64-127 ACMD0-ACMD63, 128
// "Reserved ".
const QString &CommandNameText(int index);
// The 151 code texts of the packet list; empty past 150 and below 0.
const QString &CodeText(int code);
// "1bit", "4bit", "8bit", "", "", "4bit DDR", "8bit DDR", "" by width code
// (width + 4 x DDR); empty outside 0-7.
const QString &BusWidthText(int code);

// The token code of a token's first byte under the application-command
// flag, and the flag after it: set after the response to CMD55 (code 55),
// kept by an application command (192 and up), cleared by any other.
int TokenCode(quint8 firstByte, bool appCommand);
bool AppCommandAfter(int code, bool appCommand);

// The statistics' row templates.
struct StatTemplate
{
    qint16 id;
    const char *name;
};
enum StatTemplateId : qint16
{
    CmdRow = 1,
    CommandChildRow = 3,
    DataRow = 5,
    ReadRow = 6,
    WriteRow = 7,
    WriteSectorsRow = 8,
    ReadSectorsRow = 10,
    ErrorRow = 12,
    Crc7Row = 13,
    Crc16Row = 14,
    ReadCrc16Row = 15,
    WriteCrc16Row = 16,
};
// The template of an id, or null.
const StatTemplate *StatTemplateOf(qint16 id);

} // namespace SDTexts

namespace SDTexts {

// The filter panel's vocabulary: the rows of its command list, in list
// order, and per group of boxes the words a checked box stores (and shows,
// translated), in box order. The stored words are these English texts.
extern const char *const SDCommandListTexts[53];
extern const char *const SDFilterRespTexts[6];
extern const char *const SDFilterDataTexts[2];
extern const char *const SDFilterCrcTexts[2];
extern const char *const SDFilterOtherTexts[4];

} // namespace SDTexts
