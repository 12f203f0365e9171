/*
 * Holds the library's functions as macro lists: a list applies the caller's macro X to its entries
 * one after another, so one edit here reaches each place that expands the list. The parameters and
 * the arguments of an entry stand in parentheses, which keeps their commas inside one macro
 * argument and lets them follow the name directly. DeviceLib.h writes result, name and params, and
 * so gets the declaration int32_t paIsConnectDev (int32_t slot); name followed by args gives the
 * call paIsConnectDev (slot). Both parts must therefore use the same names in the same order.
 */
#pragma once

// The entry points of the device runtime library that the program uses, with
// their C signatures. One list serves the binding (pointer table, resolution,
// forwarding operations) and the instrument stand-in (its exported
// prototypes), so the two cannot drift apart.
//
// X(result, name, parameters, arguments). "slot" is the device slot 0 to 9.
// Results the callers ignore are void; bool results are C bools.

#include <cstdint>

// Entry points without a device slot.
#define LUMIDEX_DEVICE_GLOBAL_ENTRY_POINTS(X)                                                                \
    X(void, paViewerMode, (uint8_t flag), (flag))                                                            \
    X(void, paInit, (), ())                                                                                  \
    X(void, paClose, (), ())                                                                                 \
    X(void, SetLang, (int32_t language), (language))                                                         \
    X(void, paEnableDL_FW, (int32_t on), (on))                                                               \
    X(int32_t, paDevQueryCnt, (), ())                                                                        \
    X(int32_t, paDevQueryID, (int32_t index), (index))                                                       \
    X(bool, paDevGetModelInfo, (int32_t index, int32_t item, void *buffer, uint32_t productLine),            \
      (index, item, buffer, productLine))                                                                    \
    X(int32_t, paQueryDemoModel, (int32_t demoIndex, char *buffer, uint32_t productLine),                    \
      (demoIndex, buffer, productLine))                                                                      \
    X(bool, paIsDevUsed, (int32_t deviceId), (deviceId))

// Entry points whose first argument is the device slot; the binding never
// passes a slot outside 0 to 9 to any of them. paDisConnectDev is listed apart
// because the binding releases the slot before forwarding it.
#define LUMIDEX_DEVICE_SLOT_ENTRY_POINTS(X)                                                                  \
    X(bool, paConnectDev, (int32_t slot, int32_t device, uint32_t productLine), (slot, device, productLine)) \
    X(bool, paSetDemoModel, (int32_t slot, int32_t demoModel, uint32_t productLine),                         \
      (slot, demoModel, productLine))                                                                        \
    X(int32_t, paIsConnectDev, (int32_t slot), (slot))                                                       \
    X(void, paSetWatchDog, (int32_t slot, uint8_t on), (slot, on))                                           \
    X(bool, paSelectProtocol, (int32_t slot, uint32_t protocolId), (slot, protocolId))                       \
    X(bool, paSelectProtocolEx, (int32_t slot, uint32_t protocolId, uint64_t sampleRate, uint8_t highRate),  \
      (slot, protocolId, sampleRate, highRate))                                                              \
    X(bool, paGetInfo, (int32_t slot, int32_t item, void *buffer), (slot, item, buffer))                     \
    X(void, paSetSampleRate, (int32_t slot, uint64_t rate), (slot, rate))                                    \
    X(void, paSetTrigIn, (int32_t slot, uint8_t on), (slot, on))                                             \
    X(void, paSetTimeOutValue, (int32_t slot, int32_t value), (slot, value))                                 \
    X(void, paSetBlockSize, (int32_t slot, int32_t size), (slot, size))                                      \
    X(void, paEnableLAMode, (int32_t slot, int32_t on), (slot, on))                                          \
    X(void, paEnablePureLAMode, (int32_t slot, int32_t on), (slot, on))                                      \
    X(void, paSetLAThreshold, (int32_t slot, int32_t millivolts), (slot, millivolts))                        \
    X(void, paSetLAThresholdEx, (int32_t slot, int32_t millivolts, int32_t group),                           \
      (slot, millivolts, group))                                                                             \
    X(void, paEnableExtPin, (int32_t slot, int32_t on), (slot, on))                                          \
    X(void, paSetChMaskLo, (int32_t slot, uint64_t mask), (slot, mask))                                      \
    X(void, paSetChMaskHi, (int32_t slot, uint64_t mask), (slot, mask))                                      \
    X(void, paSetPassCnt, (int32_t slot, int32_t count), (slot, count))                                      \
    X(void, paSetStateMode, (int32_t slot, int32_t first, int32_t second), (slot, first, second))            \
    X(void, paSetStateModeEx, (int32_t slot, int32_t on, const void *settings), (slot, on, settings))        \
    X(void, paSetChWidth, (int32_t slot, int32_t width), (slot, width))                                      \
    X(void, paSetDDRParam, (int32_t slot, int32_t index, int32_t value), (slot, index, value))               \
    X(void, paSetVoltDetect, (int32_t slot, int32_t on), (slot, on))                                         \
    X(void, paSetFreqOut, (int32_t slot, int32_t on), (slot, on))                                            \
    X(void, paSetGlitchFilter, (int32_t slot, const uint8_t *mask, int32_t maskLength, uint8_t width),       \
      (slot, mask, maskLength, width))                                                                       \
    X(void, paSetSchmittEnable, (int32_t slot, int32_t on), (slot, on))                                      \
    X(void, paSetTrigDelay, (int32_t slot, int32_t delay), (slot, delay))                                    \
    X(void, paSetChannelDeskew, (int32_t slot, const int8_t *table, int32_t length), (slot, table, length))  \
    X(void, paSetTrigOutBehavior, (int32_t slot, int32_t on, int32_t behaviour), (slot, on, behaviour))      \
    X(void, paTuningParam, (int32_t slot, int32_t mode, const void *parameters), (slot, mode, parameters))   \
    X(void, paSendCmd, (int32_t slot, int32_t command, const void *data, int32_t length),                    \
      (slot, command, data, length))                                                                         \
    X(void, laRun, (int32_t slot), (slot))                                                                   \
    X(void, laStop, (int32_t slot), (slot))                                                                  \
    X(void, laSetTrigState, (int32_t slot, int32_t state), (slot, state))                                    \
    X(void, laSetTrigPos, (int32_t slot, uint32_t ramSizeInMB, int32_t trigPercent),                         \
      (slot, ramSizeInMB, trigPercent))                                                                      \
    X(void, paStop, (int32_t slot), (slot))                                                                  \
    X(int32_t, laRead, (int32_t slot, void *buffer, uint32_t length), (slot, buffer, length))                \
    X(int32_t, laReadFWInfo, (int32_t slot, void *buffer, int32_t length), (slot, buffer, length))           \
    X(void, paInitReadQueue, (int32_t slot, int32_t blockCount, int32_t blockSize),                          \
      (slot, blockCount, blockSize))                                                                         \
    X(void, paReadQueueData, (int32_t slot, void **block, int32_t *length), (slot, block, length))           \
    X(void, paCloseReadQueue, (int32_t slot), (slot))                                                        \
    X(void, paPauseReadQueue, (int32_t slot, int32_t pause), (slot, pause))                                  \
    X(int32_t, paReadThreadStatus, (int32_t slot, void *reserved), (slot, reserved))

// Has the same four-part form as the lists above, but standing alone keeps it out of the
// forwarders that DeviceLib.h generates from the global and slot lists; that header declares
// paDisConnectDev by hand instead. Inside the slot list it would be expanded like the plain
// forwarders, with no place for the extra step of freeing the slot. The combined list below
// appends it last, so code that expands that list still gets it: 10 global entries, 44 slot
// entries and this one make 55, a total that shifts when an entry is added or removed.
#define LUMIDEX_DEVICE_DISCONNECT_ENTRY_POINT(X)                                                             \
    X(bool, paDisConnectDev, (int32_t slot, uint8_t flag), (slot, flag))

// All 55 entry points.
#define LUMIDEX_DEVICE_ENTRY_POINTS(X)                                                                       \
    LUMIDEX_DEVICE_GLOBAL_ENTRY_POINTS(X)                                                                    \
    LUMIDEX_DEVICE_SLOT_ENTRY_POINTS(X)                                                                      \
    LUMIDEX_DEVICE_DISCONNECT_ENTRY_POINT(X)
