#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The detail lines of an SD command's 32-bit argument, one line per field,
// each ending in "\n". Every decoder takes the command token's bytes: byte 0
// the start, transmission and index bits, bytes 1-4 the argument, most
// significant byte first; byte 0 and bytes after byte 4 are not read. A
// token of fewer than 5 bytes gives the empty text (the RCA decoder needs
// only 2). Pure functions over constant tables: any thread, no lock.

// The argument of bytes 1-4 into `arg`; false (and `arg` 0) when the token
// stops before byte 4.
bool SD30CommandArgument(const QByteArray &raw, quint32 &arg);
// Bits high..low of an argument, as an unsigned field.
quint32 SD30ArgBits(quint32 arg, int high, int low);

// "not support" for a voltage window's bit 0, "support" for 1.
const QString &SD30SupportText(quint32 bit);

// The function text of a CMD6 group (1 to 6) for a function number 0-15;
// empty outside.
const QString &SD30SwitchFunctionText(int group, int function);

// CMD7, CMD9, CMD10, CMD13, CMD15, CMD55: bits 31-16 as four hex digits.
// With exactly 2 bytes, bits 23-16 read as 0.
QString SD30RcaArgText(const QByteArray &raw);
// CMD4
QString SD30DsrArgText(const QByteArray &raw);
// CMD6: the mode and each group whose function is not one that leaves the
// group as it is.
QString SD30SwitchFuncArgText(const QByteArray &raw);
// CMD8
QString SD30IfCondArgText(const QByteArray &raw);
// CMD16
QString SD30BlockLengthArgText(const QByteArray &raw);
// CMD17, CMD18, CMD24, CMD25, CMD28, CMD29, CMD32, CMD33
QString SD30DataAddressArgText(const QByteArray &raw);
// CMD20
QString SD30SpeedClassArgText(const QByteArray &raw);
// CMD23
QString SD30BlockCountArgText(const QByteArray &raw);
// CMD30
QString SD30WriteProtectAddressArgText(const QByteArray &raw);
// CMD56
QString SD30GenCmdArgText(const QByteArray &raw);
// ACMD6
QString SD30BusWidthArgText(const QByteArray &raw);
// ACMD23
QString SD30EraseCountArgText(const QByteArray &raw);
// ACMD41
QString SD30OpCondArgText(const QByteArray &raw);
// ACMD42
QString SD30CardDetectArgText(const QByteArray &raw);

// The argument lines of a command row by its packet name (an entry of
// SDTexts::FrameText): the decoder of the first command text the name
// contains, application commands tested first since "ACMD23 ..." contains
// "CMD23" too. Empty for a name no decoder serves, or too few bytes.
QString SD30CommandArgText(const QString &name, const QByteArray &raw);
