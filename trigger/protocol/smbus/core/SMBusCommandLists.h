#pragma once

#include <QStringList>

// The command names the SMBus and PMBus event editors offer: entry 0 is
// "XXh" (no command), entry k names command code k − 1 as "<name> (HHh)".
// The Smart Battery list covers 00h-3Fh (65 entries), each SPD list and the
// PMBus list 00h-FFh (257). Built once from constant run tables.
namespace SMBusCommandLists {

enum SpdGeneration
{
    Ddr4 = 0,
    Ddr3 = 1,
    Ddr2 = 2,
    Ddr = 3,
    SpdSdram = 4,
};

const QStringList &SmartBattery();
// The SPD list of a sub protocol (0-4); another index gives DDR4's.
const QStringList &Spd(int generation);
const QStringList &PMBus();

} // namespace SMBusCommandLists
