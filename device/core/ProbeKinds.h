#pragma once

#include <QString>
#include <QVector>

// The probe kinds that can sit on the instrument's four probe ports, as the
// device reports them (information item 14, one 16-bit code per port) and
// as the program names them. The probe check before a capture and the
// device information text read them.
namespace ProbeKinds {
enum Kind
{
    None = -1,
    La = 0,
    Emmc = 1,
    NandFlash = 2,
    Sd40 = 3,
    Sd30 = 4,
};
constexpr int kPorts = 4;

// The kind of a device probe code: 1 and 2 an LA probe, 3 SD 3.0, 4 SD 4.0,
// 5 eMMC, 6 NAND flash; any other code none.
int KindOfCode(int code);
} // namespace ProbeKinds

// "LA Probe", "eMMC Probe", "NAND Flash Probe", "SD4.0 Probe", "SD3.0 Probe";
// "---" for none and any other value.
QString ProbeKindName(int kind);

// Asks the device of `slot` for its four probe codes and appends one kind
// per port to kinds. False, asking nothing, for slot 10 or a product
// family without probe detection (0); false when the device does not
// answer.
bool DetectProbeKinds(int slot, int family, QVector<int> &kinds);
// The same without the family test: any connected device is asked.
bool ReadProbeKinds(int slot, QVector<int> &kinds);
