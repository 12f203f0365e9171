#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The texts of packet-record values, shared by the table cells, the search
// and the exports, so that a search finds what the table shows.
namespace PARecordText
{
// "[" before the text for bit 1, "*" after it for bit 0, "]" for bit 2.
QString Decorate(const QString &text, quint8 decoration);

// The number and the decoration byte an integer field holds, by display
// kind: 2 the whole value (no decoration), 3 bits 0-7 (decoration bits
// 8-15), 5 bits 0-15 (decoration bits 24-31).
struct Number
{
    qint64 value = 0;
    quint8 decoration = 0;
};
Number SplitNumber(qint64 raw, int displayKind);

// The number in the format of a value kind: 6 "%02X" (low 8 bits), 7 and 9
// "%04X" (low 16 bits), 8 "%08X", 11 "%X", anything else decimal. With
// character13, kind 13 gives the character of the low 8 bits (the table
// does, the search does not).
QString NumberText(qint64 value, int valueKind, bool character13);

// A byte-block field: the form byte, the data bytes and, for form 2, one
// decoration byte per data byte.
struct Block
{
    int form = -1; // -1: an empty block
    QByteArray data;
    QByteArray decorations;
    quint32 detailNumber = 0; // form 3: bytes 1 to 4, most significant first
};
Block SplitBlock(const QByteArray &bytes);

// Every data byte as two upper-case hexadecimal digits, run together.
QString HexRun(const QByteArray &data);
// Each data byte as "%02X" (decorated when the block has decorations), each
// followed by one blank; limit > 0 stops after that many bytes and puts
// "..." instead of the last blank when more bytes follow.
QString HexList(const Block &block, int limit);

// h:mm:ss.mmm.uuu.nnn of a time in picoseconds, leading parts left out.
QString TimestampText(qint64 ps);
// " 1.23us" from the previous row's time to this row's; " 0" after a row
// without time; empty when the time goes backwards.
QString DeltaText(qint64 previousPs, qint64 ps);
} // namespace PARecordText
