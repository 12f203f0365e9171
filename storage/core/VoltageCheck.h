#pragma once

#include <QString>
#include <QtGlobal>

// The supply-voltage windows of the storage settings pages: the record with
// which a page opens the voltage range dialog, the voltage text of its scale
// and the codes the protocol modules put into their configuration blocks.
// Every voltage is an integer in units of 10 mV (150 = 1.50 V).

struct VoltageCheckRange
{
    qint32 limitA;   // the handle drawn with the first picture
    qint32 limitB;   // the handle drawn with the second picture
    qint32 defaultA; // the page's default window, carried along, not used
    qint32 defaultB; //   by the dialog
    qint32 scaleMin;
    qint32 scaleMax;
    qint32 vddIndex; // 0 or 1; the texts show index + 1
};

// "%1 V" with v / 100 in its shortest form: 150 "1.5 V", 200 "2 V",
// 275 "2.75 V".
QString VoltageLabel(int v);
// The same text, under the name the settings pages use for their limits.
QString FormatVddLimitText(int v);

// The two limit codes of a configuration block: when enabled, each code is
// the limit at 1024 counts per volt (4.0 V full scale, 12 bits, saturating
// at 4095 for limits of 4.0 V and more), shifted left by 4, and the control
// word becomes 10000; 180 gives 0x7330. When disabled the first code is
// 0xFFFF, the second 0 and the control word keeps its value. Returns true.
bool BuildVoltageCheckCodes(quint16 &first, quint16 &second, quint32 &control, quint16 firstLimit,
                            quint16 secondLimit, bool enabled);
