#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The register lines of the SD data blocks that carry a structure rather
// than card data: the switch function status (CMD6), the SD Status
// (ACMD13), the SCR (ACMD51) and the lock card data (CMD42). Each takes the
// block's bytes in bus order (the data bytes, then the CRC bytes as the row
// stores them, or fewer) and returns lines each ending in "\n", plain text;
// a block too short for its structure gives "". Pure functions: no state,
// no lock, any thread.

// CMD6's 512-bit status (64 bytes at least). Bit 15 of `word`, the row's
// word, is the command's mode: 1 the selections read as the result of a
// switch, 0 as what can be switched.
QString SD30SwitchStatusText(const QByteArray &raw, quint32 word = 0);
// ACMD13's 512-bit SD Status (64 bytes at least); `word` is not read.
QString SD30SdStatusText(const QByteArray &raw, quint32 word = 0);
// ACMD51's 64-bit SCR (8 bytes at least); `word` is not read.
QString SD30ScrText(const QByteArray &raw, quint32 word = 0);
// CMD42's lock card data (2 bytes at least): the flags, PWDS_LEN and the
// password as the bus carried it. The password is the card's secret: it
// goes into the text only, never into a log. `word` is not read.
QString SD30LockDataText(const QByteArray &raw, quint32 word = 0);
