// The exported entry points of the instrument stand-in. Each one logs its
// call and does its work under the instrument's lock.
//
// Built a second time with LUMIDEX_STANDIN_PARTIAL for the tests of a library
// that lacks entry points: that copy leaves out the ones marked below.

#include "device/core/DeviceLibEntryPoints.h"
#include "instrument/PaLINFramesLine.h"
#include "instrument/SimulatedInstrument.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// C linkage keeps each name unmangled, so a loader can find it by its plain name. Default
// visibility keeps the symbol exported even when the rest of the library is built with hidden
// visibility.
#define VXLARUN_EXPORT extern "C" __attribute__((visibility("default")))

// Only the prototype is needed here, so args is accepted and dropped.
#define LUMIDEX_DECLARE_EXPORT(result, name, params, args) VXLARUN_EXPORT result name params;
// Declaring the whole list ahead of the definitions lets the compiler compare the two: a
// definition whose result or parameters differ from the list is a conflicting C declaration and
// does not build. The partial build declares the omitted ones as well, but a declaration alone
// puts no symbol into the library.
LUMIDEX_DEVICE_ENTRY_POINTS(LUMIDEX_DECLARE_EXPORT)
#undef LUMIDEX_DECLARE_EXPORT

using Call = SimulatedInstrument::Call;

namespace {
// The plain setters: store the value when the slot drives a device.
template <typename Apply> void WithSlot(Call &call, int32_t slot, Apply apply)
{
    // Without an active slot the value is dropped silently. The call is still logged, because
    // callers build their Call before they come here.
    if (SlotState *state = call->ActiveSlot(slot))
        apply(*state);
}
} // namespace

// An entry point the stand-in only logs: its setting does not change what the
// simulation answers.
#define LUMIDEX_LOGGED(name, params, ...)                                                                    \
    VXLARUN_EXPORT void name params                                                                          \
    {                                                                                                        \
        Call call(#name, __VA_ARGS__);                                                                       \
        call->EndBlockLife(slot);                                                                            \
    }

// A setter whose value the slot keeps (`assignment` works on SlotState s).
#define LUMIDEX_STORED(name, params, assignment, ...)                                                        \
    VXLARUN_EXPORT void name params                                                                          \
    {                                                                                                        \
        Call call(#name, __VA_ARGS__);                                                                       \
        call->EndBlockLife(slot);                                                                            \
        WithSlot(call, slot, [&](SlotState &s) { assignment; });                                             \
    }

// These first entry points act on the instrument or on a device rather than a slot, so they have
// no EndBlockLife step. Those that take a slot run it directly after building their Call.
VXLARUN_EXPORT void paViewerMode(uint8_t flag)
{
    // The Call comes first and lives until the closing brace, so it covers the work and the
    // computing of a return value. It gets the raw argument, while the instrument gets the
    // converted one: a flag of 2 is passed to the log as 2 and to SetViewerMode as true.
    Call call("paViewerMode", flag);
    call->SetViewerMode(flag != 0);
}

VXLARUN_EXPORT void paInit()
{
    Call call("paInit");
    call->Init();
}

VXLARUN_EXPORT void paClose()
{
    Call call("paClose");
    call->Close();
}

VXLARUN_EXPORT void SetLang(int32_t language)
{
    Call call("SetLang", language);
    call->SetLanguage(language);
}

VXLARUN_EXPORT void paEnableDL_FW(int32_t on)
{
    Call call("paEnableDL_FW", on);
    call->EnableFirmwareDownload(on != 0);
}

VXLARUN_EXPORT int32_t paDevQueryCnt()
{
    Call call("paDevQueryCnt");
    return call->DeviceCount();
}

#ifndef LUMIDEX_STANDIN_PARTIAL
// Absent from the partial build, where a lookup of this name fails although paDevQueryCnt is still
// there to give a count.
VXLARUN_EXPORT int32_t paDevQueryID(int32_t index)
{
    Call call("paDevQueryID", index);
    return call->DeviceId(index);
}
#endif

VXLARUN_EXPORT bool paDevGetModelInfo(int32_t index, int32_t item, void *buffer, uint32_t productLine)
{
    // The Call is built before ModelInfo runs, so the buffer holds no answer yet at this point.
    // LogOut marks such output pointers; input memory goes through LogBlock with its length
    // instead.
    Call call("paDevGetModelInfo", index, item, LogOut{buffer}, productLine);
    return call->ModelInfo(index, item, buffer, productLine);
}

#ifndef LUMIDEX_STANDIN_PARTIAL
// The index alone selects the model, as productLine goes to the log and no further. No buffer size
// is passed either, so the caller has to provide room for whatever DemoModel writes.
VXLARUN_EXPORT int32_t paQueryDemoModel(int32_t demoIndex, char *buffer, uint32_t productLine)
{
    Call call("paQueryDemoModel", demoIndex, LogOut{buffer}, productLine);
    return call->DemoModel(demoIndex, buffer);
}
#endif

// Takes a device id, not a slot or a list index.
VXLARUN_EXPORT bool paIsDevUsed(int32_t deviceId)
{
    Call call("paIsDevUsed", deviceId);
    return call->DeviceUsed(deviceId);
}

VXLARUN_EXPORT bool paConnectDev(int32_t slot, int32_t device, uint32_t productLine)
{
    Call call("paConnectDev", slot, device, productLine);
    // Runs before the outcome of Connect is known, so a failed connection attempt has this effect
    // on the slot too.
    call->EndBlockLife(slot);
    return call->Connect(slot, device, productLine);
}

// Unlike paConnectDev, this does not hand productLine on; the demo model number alone decides.
VXLARUN_EXPORT bool paSetDemoModel(int32_t slot, int32_t demoModel, uint32_t productLine)
{
    Call call("paSetDemoModel", slot, demoModel, productLine);
    call->EndBlockLife(slot);
    return call->SetDemoModel(slot, demoModel);
}

// The flag is logged but has no influence on how the slot is disconnected.
VXLARUN_EXPORT bool paDisConnectDev(int32_t slot, uint8_t flag)
{
    Call call("paDisConnectDev", slot, flag);
    call->EndBlockLife(slot);
    return call->Disconnect(slot);
}

// Even this query runs EndBlockLife, so polling the connection state is not a purely passive look
// at the slot.
VXLARUN_EXPORT int32_t paIsConnectDev(int32_t slot)
{
    Call call("paIsConnectDev", slot);
    call->EndBlockLife(slot);
    return call->ConnectionState(slot);
}

// The third macro argument is pasted into a lambda as a statement, where s is the SlotState and
// the parameters are captured by reference. The arguments after it only feed the log, so a new
// parameter has to be named in both places to be stored and logged.
LUMIDEX_STORED(paSetWatchDog, (int32_t slot, uint8_t on), s.watchdog = on != 0, slot, on)

#ifndef LUMIDEX_STANDIN_PARTIAL
VXLARUN_EXPORT bool paSelectProtocol(int32_t slot, uint32_t protocolId)
{
    Call call("paSelectProtocol", slot, protocolId);
    call->EndBlockLife(slot);
    return call->SelectProtocol(slot, protocolId);
}

// The protocol step is the same as in paSelectProtocol, with a sample rate set on top. highRate is
// only logged.
VXLARUN_EXPORT bool paSelectProtocolEx(int32_t slot, uint32_t protocolId, uint64_t sampleRate,
                                       uint8_t highRate)
{
    Call call("paSelectProtocolEx", slot, protocolId, sampleRate, highRate);
    call->EndBlockLife(slot);
    // A refused protocol returns before the rate is stored, so the slot keeps the sample rate it
    // had.
    if (!call->SelectProtocol(slot, protocolId))
        return false;
    WithSlot(call, slot, [&](SlotState &s) { s.sampleRate = sampleRate; });
    return true;
}

// The item decides what is written and no size is given, so the buffer must be large enough for
// the item asked for.
VXLARUN_EXPORT bool paGetInfo(int32_t slot, int32_t item, void *buffer)
{
    Call call("paGetInfo", slot, item, LogOut{buffer});
    call->EndBlockLife(slot);
    return call->Info(slot, item, buffer);
}

VXLARUN_EXPORT void paSetSampleRate(int32_t slot, uint64_t rate)
{
    Call call("paSetSampleRate", slot, rate);
    call->EndBlockLife(slot);
    // Writes the same field as paSelectProtocolEx, so a rate set here after the protocol was
    // selected replaces the one given there.
    WithSlot(call, slot, [&](SlotState &s) { s.sampleRate = rate; });
}
#endif

// The stored setters check no ranges: a negative timeout or pass count is kept as given. Those
// made with LUMIDEX_LOGGED, such as paSetBlockSize, keep nothing in the slot, so their values can
// be seen in the log alone.
LUMIDEX_STORED(paSetTrigIn, (int32_t slot, uint8_t on), s.triggerInput = on != 0, slot, on)

LUMIDEX_STORED(paSetTimeOutValue, (int32_t slot, int32_t value), s.timeout = value, slot, value)

LUMIDEX_LOGGED(paSetBlockSize, (int32_t slot, int32_t size), slot, size)

LUMIDEX_STORED(paEnableLAMode, (int32_t slot, int32_t on), s.laMode = on != 0, slot, on)

VXLARUN_EXPORT void paEnablePureLAMode(int32_t slot, int32_t on)
{
    Call call("paEnablePureLAMode", slot, on);
    call->EndBlockLife(slot);
    call->SetPureLaMode(slot, on != 0);
}

// Sets the single threshold and leaves groupThresholds alone; paSetLAThresholdEx does the reverse.
LUMIDEX_STORED(paSetLAThreshold, (int32_t slot, int32_t millivolts), s.laThreshold = millivolts, slot,
               millivolts)

VXLARUN_EXPORT void paSetLAThresholdEx(int32_t slot, int32_t millivolts, int32_t group)
{
    Call call("paSetLAThresholdEx", slot, millivolts, group);
    call->EndBlockLife(slot);
    WithSlot(call, slot, [&](SlotState &s) {
        // The lower bound must be tested before the cast, since -1 would turn into a huge index.
        // With two groups, 0 and 1 are stored while -1 and 2 are ignored, and the caller is not
        // told.
        if (group >= 0 && group < static_cast<int32_t>(s.groupThresholds.size()))
            s.groupThresholds[static_cast<size_t>(group)] = millivolts;
    });
}

LUMIDEX_STORED(paEnableExtPin, (int32_t slot, int32_t on), s.extPin = on != 0, slot, on)

LUMIDEX_STORED(paSetChMaskLo, (int32_t slot, uint64_t mask), s.channelMaskLo = mask, slot, mask)

LUMIDEX_STORED(paSetChMaskHi, (int32_t slot, uint64_t mask), s.channelMaskHi = mask, slot, mask)

LUMIDEX_STORED(paSetPassCnt, (int32_t slot, int32_t count), s.passCount = count, slot, count)

LUMIDEX_LOGGED(paSetStateMode, (int32_t slot, int32_t first, int32_t second), slot, first, second)

LUMIDEX_STORED(paSetStateModeEx, (int32_t slot, int32_t on, const void *settings),
               (s.stateMode = on != 0, s.runForm = SlotState::RunForm::La, s.stateClock = settings ? std::vector<uint8_t>(static_cast<const uint8_t *>(settings),
                                                                                    static_cast<const uint8_t *>(settings) + 36)
                                                             : std::vector<uint8_t>()),
               slot,
               on, LogBlock{settings, 36})

LUMIDEX_STORED(paSetChWidth, (int32_t slot, int32_t width), s.channelWidth = width, slot, width)

LUMIDEX_LOGGED(paSetDDRParam, (int32_t slot, int32_t index, int32_t value), slot, index, value)

LUMIDEX_LOGGED(paSetVoltDetect, (int32_t slot, int32_t on), slot, on)

LUMIDEX_LOGGED(paSetFreqOut, (int32_t slot, int32_t on), slot, on)

LUMIDEX_LOGGED(paSetGlitchFilter, (int32_t slot, const uint8_t *mask, int32_t maskLength, uint8_t width),
               slot, LogBlock{mask, maskLength}, maskLength, width)

LUMIDEX_LOGGED(paSetSchmittEnable, (int32_t slot, int32_t on), slot, on)

LUMIDEX_STORED(paSetTrigDelay, (int32_t slot, int32_t delay), s.triggerDelay = delay, slot, delay)

LUMIDEX_LOGGED(paSetChannelDeskew, (int32_t slot, const int8_t *table, int32_t length), slot,
               LogBlock{table, length}, length)

LUMIDEX_LOGGED(paSetTrigOutBehavior, (int32_t slot, int32_t on, int32_t behaviour), slot, on, behaviour)

VXLARUN_EXPORT void paTuningParam(int32_t slot, int32_t mode, const void *parameters)
{
    // The log block is given 180 bytes whatever the mode, so the caller's memory has to cover that
    // length even for a mode that stores nothing.
    Call call("paTuningParam", slot, mode, LogBlock{parameters, 180});
    call->EndBlockLife(slot);
    WithSlot(call, slot, [&](SlotState &s) {
        // This leaves only the lambda. Another mode or a null pointer keeps the taps and the armed
        // flag of an earlier call; it does not disarm.
        if (mode != 1 || !parameters)
            return;
        const auto *bytes = static_cast<const uint8_t *>(parameters);
        // The bytes are copied and replace any earlier table, so the caller may reuse its memory
        // after the call.
        s.tuningTaps.assign(bytes, bytes + 180);
        s.tuningArmed = true;
    });
}

VXLARUN_EXPORT void paSendCmd(int32_t slot, int32_t command, const void *data, int32_t length)
{
    // The same pointer and length serve the log and SendCommand, so length must not exceed what
    // data points to.
    Call call("paSendCmd", slot, command, LogBlock{data, length}, length);
    call->EndBlockLife(slot);
    call->SendCommand(slot, command, data, length);
}

VXLARUN_EXPORT void laRun(int32_t slot)
{
    Call call("laRun", slot);
    call->EndBlockLife(slot);
    call->StartCapture(slot);
}

VXLARUN_EXPORT void laStop(int32_t slot)
{
    Call call("laStop", slot);
    call->EndBlockLife(slot);
    call->StopCapture(slot);
}

VXLARUN_EXPORT void laSetTrigState(int32_t slot, int32_t state)
{
    Call call("laSetTrigState", slot, state);
    call->EndBlockLife(slot);
    call->SetTriggerState(slot, state);
}

VXLARUN_EXPORT void laSetTrigPos(int32_t slot, uint32_t ramSizeInMB, int32_t trigPercent)
{
    Call call("laSetTrigPos", slot, ramSizeInMB, trigPercent);
    call->EndBlockLife(slot);
    // Both values are set in one step and neither is clamped: a percentage of 150 would be stored
    // as 150.
    WithSlot(call, slot, [&](SlotState &s) {
        s.triggerMemoryMiB = ramSizeInMB;
        s.triggerPercent = trigPercent;
    });
}

// Ends the run through StopRun, whereas laStop uses StopCapture; the two are separate paths in the
// instrument.
VXLARUN_EXPORT void paStop(int32_t slot)
{
    Call call("paStop", slot);
    call->EndBlockLife(slot);
    call->StopRun(slot);
}

VXLARUN_EXPORT int32_t laRead(int32_t slot, void *buffer, uint32_t length)
{
    Call call("laRead", slot, LogOut{buffer}, length);
    call->EndBlockLife(slot);
    return call->ReadCapture(slot, buffer, length);
}

VXLARUN_EXPORT int32_t laReadFWInfo(int32_t slot, void *buffer, int32_t length)
{
    Call call("laReadFWInfo", slot, LogOut{buffer}, length);
    call->EndBlockLife(slot);
    return call->ReadFirmwareInfo(slot, buffer, length);
}

VXLARUN_EXPORT void paInitReadQueue(int32_t slot, int32_t blockCount, int32_t blockSize)
{
    Call call("paInitReadQueue", slot, blockCount, blockSize);
    call->EndBlockLife(slot);
    call->InitReadQueue(slot, blockCount, blockSize);
}

// The caller receives the address of a block instead of having its own memory filled. EndBlockLife
// runs before the next block is fetched, as it does in the slot's other entry points, so a caller
// should be done with one block before its next call on that slot.
VXLARUN_EXPORT void paReadQueueData(int32_t slot, void **block, int32_t *length)
{
    Call call("paReadQueueData", slot, LogOut{block}, LogOut{length});
    call->EndBlockLife(slot);
    call->ReadQueue(slot, block, length);
}

// Closing and pausing only change flags in the slot; no queue memory is released here.
LUMIDEX_STORED(paCloseReadQueue, (int32_t slot), s.queueOpen = false, slot)

LUMIDEX_STORED(paPauseReadQueue, (int32_t slot, int32_t pause), s.queuePaused = pause != 0, slot, pause)

VXLARUN_EXPORT int32_t paReadThreadStatus(int32_t slot, void *reserved)
{
    // The answer is 0 whatever state the slot is in, and reserved is logged but not written.
    Call call("paReadThreadStatus", slot, LogOut{reserved});
    call->EndBlockLife(slot);
    return 0;
}

// Control functions for the tests.

VXLARUN_EXPORT void standinReset(void)
{
    // The control functions reach the instance directly, with no Call object and no EndBlockLife,
    // so a test can look at or change the instrument between two entry point calls without passing
    // for one of them.
    SimulatedInstrument::Instance().Reset();
}

VXLARUN_EXPORT int standinConfigure(const char *settings)
{
    // A std::string must not be built from a null pointer, so null becomes an empty text here, as
    // it does for the matcher kind and the traffic description.
    return SimulatedInstrument::Instance().Configure(settings ? settings : "");
}

namespace {
// Copies as much as fits, always terminated, and returns the full length without the terminator. A
// result of size or more therefore means the text was cut: "connected" into 5 bytes gives "conn"
// and returns 9. A null buffer or a size of 0 writes nothing, which lets a caller ask for the
// length first.
int CopyOut(const std::string &text, char *buffer, int size)
{
    if (buffer && size > 0) {
        const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(text.size());
}
} // namespace

VXLARUN_EXPORT int standinLastError(char *buffer, int size)
{
    return CopyOut(SimulatedInstrument::Instance().LastError(), buffer, size);
}

VXLARUN_EXPORT int standinSetTriggerMatcher(uint32_t protocolId, const char *kind)
{
    return SimulatedInstrument::Instance().SetTriggerMatcher(protocolId, kind ? kind : "") ? 0 : -1;
}

// Returns 1 or 0 rather than a length, so a cause that was cut to fit the buffer cannot be told
// from a complete one.
VXLARUN_EXPORT int standinTriggerInfo(int slot, uint64_t *sample, char *cause, int size)
{
    std::string why;
    if (!SimulatedInstrument::Instance().TriggerInfo(slot, sample, &why))
        return 0;
    CopyOut(why, cause, size);
    return 1;
}

namespace {

// The fields of one sent frame as the controls tell them: "key=value"
// pairs apart by blanks.
std::string FrameFieldsText(const std::vector<std::pair<std::string, std::string>> &fields)
{
    // Keeps the order given and leaves an empty value as "key=". For line=rx and value=65 the
    // result is "line=rx value=65". Blanks separate the pairs, so a value must not contain one;
    // lists are joined with commas for that reason.
    std::string out;
    for (const auto &field : fields)
        out += (out.empty() ? "" : " ") + field.first + "=" + field.second;
    return out;
}

std::string CanFieldsText(const PaCANFrameBits &f)
{
    // One entry per data byte, the position where it ends: 120 and 200 become "data=120,200". A
    // frame without data bytes still has the key, as "data=".
    std::string data;
    for (uint64_t end : f.dataBytes)
        data += (data.empty() ? "" : ",") + std::to_string(end);
    const auto n = [](uint64_t v) { return std::to_string(v); };
    return FrameFieldsText({{"start", n(f.start)},
                            {"base", n(f.baseId)},
                            {"ide", n(f.ide)},
                            {"extension", n(f.extensionId)},
                            {"rtr", n(f.rtr)},
                            {"dlc", n(f.dlc)},
                            {"data", data},
                            {"crc", n(f.crc)},
                            {"crc-delimiter", n(f.crcDelimiter)},
                            {"ack", n(f.ack)},
                            {"ack-delimiter", n(f.ackDelimiter)},
                            {"eof", n(f.eof)},
                            {"error", n(f.error)},
                            {"end", n(f.end)}});
}

std::string SpiFieldsText(const PaSPIFrameBits &f)
{
    std::string words;
    for (uint64_t end : f.words)
        words += (words.empty() ? "" : ",") + std::to_string(end);
    return FrameFieldsText({{"start", std::to_string(f.start)}, {"words", words}, {"end", std::to_string(f.end)}});
}

// The value is written in decimal here, while I2sFieldsText writes it in hex.
std::string UartFieldsText(const PaUARTCharBits &c)
{
    const auto n = [](uint64_t v) { return std::to_string(v); };
    return FrameFieldsText({{"line", c.what.rx ? "rx" : "tx"},
                            {"break", c.what.isBreak ? "1" : "0"},
                            {"value", n(c.what.value)},
                            {"start", n(c.start)},
                            {"data", n(c.data)},
                            {"parity", n(c.parity)},
                            {"end", n(c.end)}});
}

std::string I2sFieldsText(const PaI2SWordBits &w)
{
    // Eight hex digits and the terminator fit with room to spare. There is no prefix and no
    // padding, so 255 reads "FF"; the word's width is told separately under "bits".
    char value[16];
    std::snprintf(value, sizeof value, "%X", w.value);
    const auto n = [](uint64_t v) { return std::to_string(v); };
    return FrameFieldsText({{"channel", w.left ? "L" : "R"},
                            {"value", value},
                            {"bits", n(uint64_t(w.bits))},
                            {"start", n(w.start)},
                            {"rise", n(w.firstRise)},
                            {"end", n(w.end)}});
}

// The keys come from the fields themselves. Pairs are kept in a vector, not a map, so order is
// preserved and two fields of the same name both appear.
std::string NamedFieldsText(const TrafficFrameFields &fields)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const TrafficFrameField &field : fields) {
        std::string samples;
        for (uint64_t s : field.samples)
            samples += (samples.empty() ? "" : ",") + std::to_string(s);
        pairs.emplace_back(field.name, samples);
    }
    return FrameFieldsText(pairs);
}

} // namespace

VXLARUN_EXPORT int standinCanFrameFields(const char *name, uint64_t sampleRate, int frame, char *text, int size)
{
    PaCANFrameBits f;
    if (!name || !SimulatedInstrument::Instance().CanFrameFields(name, sampleRate, frame, &f))
        return -1;
    return CopyOut(CanFieldsText(f), text, size);
}

// Tries each kind of traffic in turn and answers from the first that knows the name and frame. An
// index that one kind rejects falls through to the next, and -1 comes back only when none accepts
// it. Adding a kind means adding its lookup before the final return.
VXLARUN_EXPORT int standinFrameFields(const char *name, uint64_t sampleRate, int frame, char *text, int size)
{
    if (!name)
        return -1;
    SimulatedInstrument &instrument = SimulatedInstrument::Instance();
    PaCANFrameBits can;
    if (instrument.CanFrameFields(name, sampleRate, frame, &can))
        return CopyOut(CanFieldsText(can), text, size);
    PaUARTCharBits uart;
    if (instrument.UartCharFields(name, sampleRate, frame, &uart))
        return CopyOut(UartFieldsText(uart), text, size);
    PaI2SWordBits i2s;
    if (instrument.I2sWordFields(name, sampleRate, frame, &i2s))
        return CopyOut(I2sFieldsText(i2s), text, size);
    PaProfiBusTelegramBits profibus;
    if (instrument.ProfiBusTelegramFields(name, sampleRate, frame, &profibus))
        return CopyOut(FrameFieldsText(PaProfiBusFramesLine::Fields(profibus)), text, size);
    PaSPIFrameBits spi;
    if (instrument.SpiFrameFields(name, sampleRate, frame, &spi))
        return CopyOut(SpiFieldsText(spi), text, size);
    PaLINFrameBits lin;
    if (instrument.LinFrameFields(name, sampleRate, frame, &lin))
        return CopyOut(PaLINFramesLine::FieldsText(lin), text, size);
    // The general form comes last, so a name that one of the specific kinds above also knows is
    // told in that kind's own format.
    TrafficFrameFields named;
    if (instrument.NamedFrameFields(name, sampleRate, frame, &named))
        return CopyOut(NamedFieldsText(named), text, size);
    return -1;
}

VXLARUN_EXPORT int standinSetTraffic(const char *description)
{
    return SimulatedInstrument::Instance().SetTraffic(description ? description : "") ? 0 : -1;
}

VXLARUN_EXPORT void standinSetFaults(uint32_t faults)
{
    SimulatedInstrument::Instance().SetFaults(faults);
}

VXLARUN_EXPORT void standinSetAttached(int device, int attached)
{
    SimulatedInstrument::Instance().SetAttached(device, attached != 0);
}

VXLARUN_EXPORT void standinSetInUse(int device, int inUse)
{
    SimulatedInstrument::Instance().SetInUse(device, inUse != 0);
}

VXLARUN_EXPORT void standinVanishAfter(int calls)
{
    SimulatedInstrument::Instance().VanishAfter(calls);
}

VXLARUN_EXPORT int standinLogCount(void)
{
    return SimulatedInstrument::Instance().LogCount();
}

VXLARUN_EXPORT int standinLogEntry(int index, char *buffer, int size)
{
    std::string entry;
    // -1 marks an index without an entry; an empty entry would return 0.
    if (!SimulatedInstrument::Instance().LogEntry(index, &entry))
        return -1;
    return CopyOut(entry, buffer, size);
}

VXLARUN_EXPORT void standinClearLog(void)
{
    SimulatedInstrument::Instance().ClearLog();
}

VXLARUN_EXPORT void standinSetPaStream(const void *bytes, int size)
{
    // A negative size is turned into 0 before the cast, which would otherwise make a huge length
    // of it.
    SimulatedInstrument::Instance().SetPaStream(static_cast<const uint8_t *>(bytes),
                                                size > 0 ? static_cast<size_t>(size) : 0);
}

VXLARUN_EXPORT int standinLogBlock(int index, void *buffer, int size)
{
    std::vector<uint8_t> block;
    if (!SimulatedInstrument::Instance().LogBlock(index, &block))
        return -1;
    // Binary data, so no terminator is added and the whole buffer can be used. A 180-byte block
    // read into 64 bytes copies 64 and returns 180, which tells the caller how much room it needs.
    if (buffer && size > 0)
        std::memcpy(buffer, block.data(), std::min(block.size(), static_cast<size_t>(size)));
    return static_cast<int>(block.size());
}

VXLARUN_EXPORT long long standinPaDelivered(int slot)
{
    return static_cast<long long>(SimulatedInstrument::Instance().PaDelivered(slot));
}

VXLARUN_EXPORT long long standinForeignBlockEnds(int slot)
{
    return static_cast<long long>(SimulatedInstrument::Instance().ForeignBlockEnds(slot));
}

VXLARUN_EXPORT void standinFailFirmwareReads(int calls)
{
    SimulatedInstrument::Instance().FailFirmwareReads(calls);
}

// Finds a block by entry point name where standinLogBlock goes by log index; copying and the
// returned length follow the same rules. A null name gives -1, like a name without a block.
VXLARUN_EXPORT int standinLastBlock(const char *entryPoint, void *buffer, int size)
{
    std::vector<unsigned char> block;
    if (!entryPoint || !SimulatedInstrument::Instance().LastBlock(entryPoint, &block))
        return -1;
    if (buffer && size > 0)
        std::memcpy(buffer, block.data(), std::min(block.size(), static_cast<size_t>(size)));
    return static_cast<int>(block.size());
}
