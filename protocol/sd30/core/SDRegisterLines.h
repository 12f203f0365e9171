#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <initializer_list>

// The lines of the SD register and argument texts: a format with numbered
// place holders (%1 the label, %2 the value, %3 the raw value, %4 the "h"
// of a hexadecimal raw value) filled in one pass, so a "%1" among card bytes
// stays as it is. Where a hexadecimal value is written the whole line is
// upper-cased just before its "h": labels and value texts written before
// it come out in capitals, the "h" stays lower case.
namespace SDRegisterLines {

// The marker of the "h" place: a value given as Hex() upper-cases the line
// before it.
extern const QString kH;

// Fills `format`: %n takes values[n - 1] (n from 1 to 9); values of kH are
// the hexadecimal "h", before which the line built so far (the whole line,
// every other place filled) is upper-cased. A place without a value stays.
QString Fill(const char *format, std::initializer_list<QString> values);

// Upper-case hexadecimal, zero-filled to `digits`.
QString Hex(quint64 value, int digits);
// The digit count of a field of `bits` bits: 1 up to 4, 2 up to 8, 3 up to
// 12, 4 up to 16, and so on.
int HexDigits(int bits);
QString Dec(quint64 value);
// Binary, zero-filled to `digits`.
QString Bin(quint64 value, int digits);
// A fixed text of the label and value tables (Latin-1).
QString Text(const char *text);
// The value text of a one-bit field: `zero` for 0, `one` otherwise.
QString BitText(quint64 bit, const char *zero, const char *one);

// Bits high..low of a big-endian bit string: `bytes` from `first` on hold
// bits (totalBits - 1)..0, most significant byte first (an R2 register:
// first 1, totalBits 128). 0 for bits the array does not hold.
quint64 Bits(const QByteArray &bytes, int first, int totalBits, int high, int low);

// The line forms.
// "%1%2\n"
QString LineV(const QString &label, const QString &value);
// "%1%2 (%3)\n": a value text and the raw value in decimal.
QString LineT(const QString &label, const QString &text, quint64 raw);
// "%1%2(%3)\n"
QString LineTn(const QString &label, const QString &text, quint64 raw);
// "%1%2%3\n": the raw value in hexadecimal and "h", the line upper-cased
// before the "h".
QString LineH(const QString &label, quint64 raw, int digits);
// "%1%2 (%3%4)\n": a value text and the raw value in hexadecimal.
QString LineG(const QString &label, const QString &text, quint64 raw, int digits);
// "%1 (%2)\n": a leading text and the raw value in decimal.
QString LineL(const QString &lead, quint64 raw);
// "%1 (%3%4)\n": a leading text and the raw value in hexadecimal.
QString LineS(const QString &lead, quint64 raw, int digits);

} // namespace SDRegisterLines
