/*
 * Passes the root name of the tree to I2C's statistics.
 */
#include "protocol/smbus/core/cSMBusStat.h"

cSMBusStat::cSMBusStat(cProtocolModule *owner) : cSMBusStat(owner, "SMBus Bus") {}

cSMBusStat::cSMBusStat(cProtocolModule *owner, const char *rootName) : cI2CStat(owner, rootName) {}
