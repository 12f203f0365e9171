#pragma once

#include <QString>
#include <QtGlobal>

class cProtocolModule;

// The code-name entry of the I2C family's rows (I2C, SMBus, PMBus): 0
// "Start", 1 "Repeat Start", 2 "Rd", 3 "Wr", 4 "S", 5 "RS", 6 "P", read from
// the low 8 bits (I2C's RW value carries the address byte's NACK above its
// code); other codes give an empty text.
QString I2CFamilyCodeName(cProtocolModule *module, qint64 value);
