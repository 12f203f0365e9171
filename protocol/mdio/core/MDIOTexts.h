#pragma once

#include "protocol/mdio/core/MDIOLayout.h"

#include <QString>

// The texts of an MDIO frame's fields, shared by the decoder's rows and the
// filter that reads them back.
namespace MDIOTexts {
// "Clause45", "Clause22"; empty for ST 2 and 3.
const QString &StText(int st);
// The operation by the frame's clause: Clause 45 "Address", "Write",
// "Read Inc.", "Read"; Clause 22 "Unknown", "Write", "Read" and empty for
// OP 3; "Unknown" for ST 2 and 3.
const QString &OpText(int st, int op);
// Clause 22 the register as "%X"; Clause 45 the device-type name of 0-5,
// else the device address as "%X".
const QString &RegText(int st, int reg);
// The register or device address a REGADDR text names (hexadecimal, or a
// device-type name); -1 for any other text.
int RegFromText(const QString &text);
// The statistics row a frame counts under (MDIOLayout::StatOperation).
int Operation(int st, int op);
} // namespace MDIOTexts
