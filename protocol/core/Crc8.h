#pragma once

#include <QtGlobal>

// The CRC-8 of the SMBus family's packet error code (x^8 + x^2 + x + 1,
// register cleared, most significant bit first, no final inversion). `crc`
// carries a running value, so a transaction is checked as its bytes arrive.
quint8 SmbusCrc8(const quint8 *bytes, int count, quint8 crc = 0);

// One byte into a running CRC-8.
quint8 SmbusCrc8Step(quint8 crc, quint8 byte);
