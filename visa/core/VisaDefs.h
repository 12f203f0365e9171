#pragma once

// The VISA instrument I/O interface as the oscilloscope drivers use it: the
// types, the status codes and attribute they rely on, and the entry points a
// driver resolves by name from the library it loads at run time. Our own
// library (visa/io) implements these entry points over raw SCPI sockets.

#include <cstdint>

extern "C" {

typedef int32_t ViStatus;
typedef uint32_t ViUInt32;
typedef int32_t ViInt32;
typedef uint32_t ViSession;
typedef ViSession ViObject;
typedef ViSession ViFindList;
typedef uint32_t ViAttr;
typedef uint64_t ViAttrState;
typedef uint32_t ViAccessMode;
typedef char *ViString;
typedef const char *ViConstString;
typedef unsigned char *ViBuf;
typedef const unsigned char *ViConstBuf;
typedef char ViChar;

enum : ViStatus {
    VI_SUCCESS = 0,
    // The read stopped because the buffer was full; the message goes on.
    VI_SUCCESS_MAX_CNT = 0x3FFF0006,
    VI_ERROR_SYSTEM_ERROR = static_cast<ViStatus>(0xBFFF0000),
    VI_ERROR_INV_OBJECT = static_cast<ViStatus>(0xBFFF000E),
    VI_ERROR_RSRC_NFOUND = static_cast<ViStatus>(0xBFFF0011),
    VI_ERROR_INV_RSRC_NAME = static_cast<ViStatus>(0xBFFF0012),
    VI_ERROR_TMO = static_cast<ViStatus>(0xBFFF0015),
    VI_ERROR_NSUP_ATTR = static_cast<ViStatus>(0xBFFF001D),
    VI_ERROR_NSUP_ATTR_STATE = static_cast<ViStatus>(0xBFFF001E),
    VI_ERROR_IO = static_cast<ViStatus>(0xBFFF003E),
    VI_ERROR_INV_PARAMETER = static_cast<ViStatus>(0xBFFF0078),
    VI_ERROR_CONN_LOST = static_cast<ViStatus>(0xBFFF00A6),
};

// The only attribute our library knows: the I/O time-out in milliseconds.
enum : ViAttr { VI_ATTR_TMO_VALUE = 0x3FFF001A };

enum : ViUInt32 { VI_NULL = 0, VI_FIND_BUFLEN = 256 };

typedef ViStatus (*ViOpenDefaultRMFn)(ViSession *resourceManager);
typedef ViStatus (*ViFindNextFn)(ViFindList list, ViChar description[]);
typedef ViStatus (*ViFindRsrcFn)(ViSession resourceManager, ViConstString expression, ViFindList *list,
                                 ViUInt32 *count, ViChar description[]);
typedef ViStatus (*ViOpenFn)(ViSession resourceManager, ViConstString resource, ViAccessMode mode,
                             ViUInt32 timeout, ViSession *instrument);
typedef ViStatus (*ViCloseFn)(ViObject object);
typedef ViStatus (*ViSetAttributeFn)(ViObject object, ViAttr attribute, ViAttrState value);
typedef ViStatus (*ViGetAttributeFn)(ViObject object, ViAttr attribute, void *value);
typedef ViStatus (*ViReadFn)(ViSession instrument, ViBuf buffer, ViUInt32 count, ViUInt32 *returned);
typedef ViStatus (*ViWriteFn)(ViSession instrument, ViConstBuf buffer, ViUInt32 count, ViUInt32 *returned);
typedef ViStatus (*ViPrintfFn)(ViSession instrument, ViConstString format, ...);
typedef ViStatus (*ViScanfFn)(ViSession instrument, ViConstString format, ...);
typedef ViStatus (*ViQueryfFn)(ViSession instrument, ViConstString writeFormat, ViConstString readFormat, ...);
typedef ViStatus (*ViFlushFn)(ViSession instrument, uint16_t mask);
typedef ViStatus (*ViSetBufFn)(ViSession instrument, uint16_t mask, ViUInt32 size);
typedef ViStatus (*ViClearFn)(ViSession instrument);
typedef ViStatus (*ViStatusDescFn)(ViObject object, ViStatus status, ViChar description[]);

// The entry points (of the types above) carry their VISA names:
// viOpenDefaultRM, viFindRsrc, viFindNext, viOpen, viClose, viSetAttribute,
// viGetAttribute, viRead, viWrite, viPrintf, viScanf, viQueryf, viFlush,
// viSetBuf, viClear and viStatusDesc. viStatusDesc gives the text of a
// status; our library gives there the reason of the resource manager's last
// failed viOpen (a name that does not read, an address part outside 0-255,
// no answer at the address).
}
