#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The detail lines of the SD 3.0 / SDIO responses other than the CSD, one
// a field, each ending in "\n". `raw` is the response token: for the 48-bit
// responses byte 0 the command index, bytes 1-4 the content bits 31..0 (most
// significant byte first), byte 5 the CRC; an R2 holds register bits
// 127..0 in bytes 1-16. Input shorter than 5 bytes (17 for the CID) gives
// "". The word is not read: the register decoders share one call.

// R1 / R1b: the card status, its error bits only when set.
QString SD30CardStatusText(const QByteArray &raw, quint32 word = 0);
// R2 after CMD2 or CMD10: the CID register. The card's own text (OID, PNM)
// is put into its line as it is, decoded as UTF-8, as Latin-1 when it is no
// valid UTF-8.
QString SD30CidText(const QByteArray &raw, quint32 word = 0);
// R3: the OCR.
QString SD30OcrText(const QByteArray &raw, quint32 word = 0);
// R4: the SDIO card's I/O OCR.
QString SD30IoOcrText(const QByteArray &raw, quint32 word = 0);
// R5: the flags and data byte of an SDIO register access.
QString SD30IoRwResponseText(const QByteArray &raw, quint32 word = 0);
// R6: the card-status bits beside the published RCA.
QString SD30RcaResponseText(const QByteArray &raw, quint32 word = 0);
// R7: the accepted voltage and the echoed check pattern.
QString SD30IfCondText(const QByteArray &raw, quint32 word = 0);
