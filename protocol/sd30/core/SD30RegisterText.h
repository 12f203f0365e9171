#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

// The SDIO card's register space as a CMD53 transfer reads it: the common
// control registers of function 0 (0x000-0x0FF), the function basic
// registers of functions 1 to 7 (0x100 x n) and the card information
// structure (0x1000-0x17FFF), whose bytes are tuples.

// One tuple code of the card information structure and its text.
struct SD30TupleText
{
    quint8 code;
    const char *text;
};

// One row of the register table: `bytes` registers from `address` on,
// under `name`; a row with `tuples` (ended by a null text) reads its bytes
// as tuples {code, link, link bytes} instead.
struct SD30RegisterRow
{
    quint32 address;
    int bytes;
    QString name;
    const SD30TupleText *tuples;
};

// The SD register table, rows in ascending address order; built once.
const QVector<SD30RegisterRow> &SD30RegisterTable();

// The text of `count` bytes written to or read from the card from register
// `address` on: each row the bytes meet, its name and its bytes as "XXh ",
// then "\n". A transfer that starts inside a row shows the rest of it; one
// that runs past a row goes on with the next. Bytes no row holds go under
// a plain "Data" row. In a tuple row each tuple is one line, its text and
// its link + 2 bytes (CISTPL_NULL and CISTPL_END their text alone); an
// unknown code is a plain row with its bytes, a link past the bytes shows
// what there is, and what follows the end tuple is plain data. Never reads
// past `count`.
QString SD30RegisterText(const char *bytes, int count, const QVector<SD30RegisterRow> &table,
                         quint32 address);
