/*
 * Turns USB 1.1 codes into fixed texts through tables indexed by the code itself. The lookups
 * check the range first, so an unknown code gives an empty string or -1 instead of a read past the
 * table. A received PID byte is first turned into its code, which then selects the name.
 */
#include "protocol/usb11/core/USB11Names.h"

#include "protocol/usb11/core/USB11Layout.h"

using namespace USB11Layout;

namespace {
const char *const kPidNames[CodeCount] = {
    "SOF(Token)",     "IN(Token)",       "OUT(Token)",       "SETUP(Token)", "DATA0(Data)",   "DATA1(Data)",
    "ACK(Handshake)", "NACK(Handshake)", "STALL(Handshake)", "PRE(Special)", "Invalid PID!!", "EOP",
};
// Must keep the order of kPidNames, since the position found here is the code: 0x2D is at index 3,
// which names "SETUP(Token)".
const quint8 kPidBytes[kHideFlagCount] = {kSofPid,  kInPid,   kOutPid,   kSetupPid, kData0Pid,
                                          kData1Pid, kAckPid, kNackPid, kStallPid, kPrePid};
const char *const kErrorTexts[] = {"", "PID", "CRC-5", "CRC-16", "EOP", "Bit Stuffing"};
// The index is the request number, so the two reserved entries hold places 2 and 4 and keep
// GetDescriptor at 6. The leading semicolon separates the name from the CRC text it is appended
// to.
const char *const kRequestNames[] = {
    ";GetStatus",        ";ClearFeature",     ";Reserved",         ";SetFeature",    ";Reserved",
    ";SetAddress",       ";GetDescriptor",    ";SetDescriptor",    ";GetConfiguration",
    ";SetConfiguration", ";GetInterface",     ";SetInterface",     ";SynchFrame",
};
} // namespace

namespace USB11Names {

QString PidName(qint64 code)
{
    return code >= 0 && code < CodeCount ? QString::fromLatin1(kPidNames[code]) : QString();
}

int PidCode(quint8 pid)
{
    for (int code = 0; code < kHideFlagCount; ++code) {
        if (kPidBytes[code] == pid)
            return code;
    }
    return -1;
}

QString PidRowName(quint8 pid)
{
    const int code = PidCode(pid);
    return code >= 0 ? PidName(code) : QString::asprintf("Invalid PID:%02X", pid);
}

QString ErrorText(quint32 code)
{
    return code < sizeof(kErrorTexts) / sizeof(kErrorTexts[0]) ? QString::fromLatin1(kErrorTexts[code]) : QString();
}

QString RequestName(quint8 request)
{
    return request < sizeof(kRequestNames) / sizeof(kRequestNames[0]) ? QString::fromLatin1(kRequestNames[request])
                                                                       : QString();
}

} // namespace USB11Names
