#pragma once

#include <QString>
#include <QtGlobal>

// The fixed texts of the USB 1.1 module: PID names by code, the PID byte
// of each code, the instrument's error texts and the standard request
// names a SETUP transaction's data packet carries.
namespace USB11Names {
// The PID column's text of a code (0-11), empty for any other.
QString PidName(qint64 code);
// The code of a received PID byte, -1 when the byte is no PID.
int PidCode(quint8 pid);
// The statistics name of a PID byte: its PID name, or "Invalid PID:%02X".
QString PidRowName(quint8 pid);
// The text of an instrument error code 1-5; empty for 0, 6 and 7.
QString ErrorText(quint32 code);
// ";GetStatus" ... ";SynchFrame" for requests 0-12, empty beyond.
QString RequestName(quint8 request);
} // namespace USB11Names
