#pragma once

// Helpers the protocol modules and the PA page share to build cell values
// and the rich-text detail of a packet.

#include "protocol/core/DumpRange.h"
#include "protocol/core/RichText.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QVector>

// Raw-data cell values: byte 0 the kind, then the bytes.
enum RawDataKind : quint8
{
    RawDataBytes = 1,  // one byte array
    RawDataPair = 2,   // two arrays of n bytes each, one after the other
    RawDataNumber = 5, // a number of n bytes, most significant first
};
QByteArray MakeRawDataValue(const QByteArray &bytes);
QByteArray MakeRawDataValue(const quint8 *bytes, int n);
// n bytes of each array (shorter arrays are padded with zeros).
QByteArray MakeRawDataPair(const QByteArray &first, const QByteArray &second, int n);
// The low n bytes (0 to 8) of a value.
QByteArray MakeRawDataNumber(int n, quint64 value);

// Colour spans, bold and monospace blocks. Plain text is escaped; RichText
// is wrapped as it stands.
QString HtmlColorHex(const QColor &colour);
RichText HtmlColorText(const QString &text, const QColor &colour);
RichText HtmlColorText(const RichText &text, const QColor &colour);
RichText HtmlBackgroundText(const QString &text, const QColor &colour);
RichText HtmlBackgroundText(const RichText &text, const QColor &colour);
RichText HtmlColorBackgroundText(const QString &text, const QColor &textColour, const QColor &backgroundColour);
RichText HtmlColorBackgroundText(const RichText &text, const QColor &textColour, const QColor &backgroundColour);
RichText HtmlBold(const QString &text);
RichText HtmlBold(const RichText &text);
RichText HtmlCourierBlock(const QString &text);
RichText HtmlCourierBlock(const RichText &text);

// The hexadecimal-plus-ASCII dump of a packet's bytes: a grey bold heading
// with the title and the column numbers, then one line per row of perRow
// bytes (outside 1..32: 16) with its address (addressDigits digits; below 1:
// the digits the byte count needs, less addressDigits). A hex cell takes the
// colours of the last range that holds it, an ASCII cell those of the first.
RichText HexAsciiDump(const QByteArray &bytes, int perRow, int addressDigits, const QString &title, bool withAscii,
                      const QVector<DumpRange> &ranges);
RichText HexAsciiDumpPlain(const QByteArray &bytes, int perRow, int addressDigits, const QString &title,
                           bool withAscii);

// The text a rich-text view shows for markup (what a text edit given it as
// HTML returns as plain text): tags removed, character references decoded,
// white space outside pre blocks collapsed to one blank and dropped at the
// start of a block, a line break between blocks and for each <br>. Made for
// the markup the helpers above write and for plain text, which a view reads
// as markup too.
QString RichTextToPlain(const QString &html);

// More than 100 MiB free on the drive of the working folder.
bool HasEnoughDiskSpace();
bool HasEnoughDiskSpace(const QString &folder);
bool IsEnoughDiskSpace(qint64 bytesAvailable);
