#pragma once

// Control functions of the instrument stand-in, for tests: the program
// calls none of them but standinLastError, right after it loads the library,
// to tell the user why the settings below could not be used (the reason of
// the environment's configuration, until another call replaces it). They
// are exported with C linkage beside the entry points.
//
// Simulated instruments are off by default. They are switched on by the
// environment variable LUMIDEX_STANDIN_DEVICES (a device count, or a list of
// "model[:serial[:ready|in-use[:usb3|usb2]]]" entries separated by ","), or
// by a settings file: LUMIDEX_STANDIN_SETTINGS names it, else
// "VxLARunStandIn.ini" beside the library is read when it exists. The
// settings format is described in StandInSettings.h; standinConfigure takes
// the same text.

#include <cstdint>

// Misbehaviour switches (standinSetFaults, or "[faults]" in the settings).
enum StandInFault : uint32_t
{
    StandInFaultNone = 0,
    // laRead delivers half of what was asked, laReadFWInfo and the status
    // block of paGetInfo item 12 only their first 16 bytes.
    StandInFaultShortReads = 1u << 0,
    // The firmware information block lacks one signature word in both halves
    // while its status fields read "stopped" with data.
    StandInFaultInvalidFirmware = 1u << 1,
    // The firmware information block holds its valid copy only in the second
    // half (bytes 512 to 1023).
    StandInFaultFirmwareSecondHalf = 1u << 2,
    // Texts fill their whole field and carry no terminator.
    StandInFaultUnterminatedTexts = 1u << 3,
    // A capture completes without ever showing the triggered bit (bit 18).
    StandInFaultNoTriggeredBit = 1u << 4,
};

#ifdef __cplusplus
extern "C" {
#endif

// Back to the environment's configuration; clears the log, the faults and
// every connection.
void standinReset(void);
// Applies a settings text; returns the number of simulated devices, or -1 when
// the text is malformed (nothing is changed then; standinLastError tells why).
int standinConfigure(const char *settings);
int standinLastError(char *buffer, int size);
void standinSetFaults(uint32_t faults);
// Plugs a simulated device in or out (index in the settings' order); a device
// pulled out takes the slots bound to it along (paIsConnectDev turns negative).
void standinSetAttached(int device, int attached);
// Marks a device as held by another program.
void standinSetInUse(int device, int inUse);
// The device touched by the n-th device call from now on vanishes during that
// call (n = 1: the next one); 0 switches it off.
void standinVanishAfter(int calls);

// The next `calls` laReadFWInfo calls fail: they return 0 and leave junk in
// the buffer. 0 switches it off.
void standinFailFirmwareReads(int calls);

// The channel traffic of the captures (TrafficDescription.h); returns 0, or
// -1 when the description is malformed (standinLastError tells why).
int standinSetTraffic(const char *description);

// Gives the protocol id (the LA mode id less 1000) the stand-in's own
// trigger matcher of a kind, until a protocol family brings its own:
// "channel-patterns" reads the test family's 201-byte blocks (eight 32-bit
// value and care patterns over channels 0-31 at offset 137). A null or
// empty kind takes it away. Returns 0, or -1 for an unknown kind.
int standinSetTriggerMatcher(uint32_t protocolId, const char *kind);
// The trigger of the slot's last capture: 1 with its traffic sample and its
// cause ("placed", "state N at S", "forced", "untriggered: why") once found,
// 0 while it is not (or without a capture).
int standinTriggerInfo(int slot, uint64_t *sample, char *cause, int size);

// Where the fields of frame `frame` (0 first, repeats counted) of the
// traffic's CAN source `name` end at a sample rate, as the text
// "start=S base=S ide=S extension=S rtr=S dlc=S data=S,S,... crc=S
// crc-delimiter=S ack=S ack-delimiter=S eof=S error=S end=S": each the
// first sample after the field (start: the frame's first sample; 0: the
// frame has no such field). Returns the text's length, or -1 without such
// a source or frame.
int standinCanFrameFields(const char *name, uint64_t sampleRate, int frame, char *text, int size);
// The same form for frame `frame` of any bus source that tells its
// frames: a CAN source as above; a UART source's characters and breaks,
// one "frame" each, as "line=tx|rx break=0|1 value=V start=S data=S
// parity=S end=S" (start: the start bit's first sample; data, parity and
// end: the first sample after the data bits, the parity bit (0 without
// one) and the stop bits; a break's data is the end of its active level).
// A profibus source's telegrams: "start=S sd=S le=S ler=S sd2=S da=S sa=S
// fc=S dsap=S ssap=S data=S,S,... fcs=S ed=S end=S", each the first sample
// after that character (start: the telegram's first sample; 0: the
// telegram has no such character).
// An spi source with frames=: "start=S words=S,S,... end=S" (the frame's
// first sample, the first sample after the latching edge of each word's
// last bit, and the sample its chip select goes inactive). A LIN source:
// "start=S break=S sync=S pid=S data=S,S,... checksum=S stop=S wake=S
// end=S" (PaLINFramesLine.h: a byte's field ends after its eighth bit,
// stop after the last stop bit, end after the inter-frame space; wake, the
// pulse's end, for a WAKE frame). A usb11 source's packets, SE0s and
// idle stretches, one "frame" each (PaUSB11FramesLine.h): "start=S pid=S
// address=S frame=S bytes=S,S,... stuff=S eop=S end=S" (address for IN,
// OUT and SETUP, frame for SOF), "start=S end=S" for SE0 and IDLE.
// An i2s source's words, one "frame" each: "channel=L|R value=H bits=N
// start=S rise=S end=S" (start: its first bit's SCK fall; rise: that
// bit's SCK rise; end: the first sample after its last bit).
// An mdio source's frames (PaMDIOFramesLine.h): "start=S sof=S op=S phy=S
// reg=S ta=S data=S end=S" (start: the preamble's first sample; the others
// the MDC rise of the field's last bit; end: the first sample after the
// frame; op to data for the operations only).
// A nand source's frames (PaNANDFramesLine.h): "start=S cmd=S,... addr=S,...
// wdata=S,... rdata=S,... busy=S,... ready=S,... end=S" (start and end:
// CE# falling and rising; cmd, addr and wdata each latch's WE# rise;
// rdata each read's RE# fall, or DQS edge with ddr; busy and ready R/B#
// falling and rising); the lists a frame has not are left out.
int standinFrameFields(const char *name, uint64_t sampleRate, int frame, char *text, int size);
// The call log: one line per entry-point call, "name(arg, arg, ...)", in call
// order. Output buffers read "buf", input blocks "[n bytes]", null pointers
// "null".
int standinLogCount(void);
// Copies entry `index` (terminated, truncated to size); returns its length,
// or -1 for an index out of range.
int standinLogEntry(int index, char *buffer, int size);
// Copies the first input block of entry `index` (the bytes an entry logged
// as "[n bytes]", e.g. each block sent with paSendCmd); returns its length
// (0 for an entry without one), or -1 for an index out of range.
int standinLogBlock(int index, void *buffer, int size);
void standinClearLog(void);

// The stream of every later PA run is these bytes (the queue hands them in
// blocks, the monitor memory holds them) instead of the traffic's records;
// a null or empty stream gives the traffic back. Kept until standinReset.
void standinSetPaStream(const void *bytes, int size);
// Stream bytes the slot's read queue has handed out in its current PA run.
long long standinPaDelivered(int slot);
// Queue blocks of the slot whose life (until the next call on the slot) a
// call from another thread than the one reading the queue ended, since the
// last standinReset: with the real library that thread's reader may still
// be copying the freed block.
long long standinForeignBlockEnds(int slot);
// The last input block the named entry point received (paSetStateModeEx's
// 36 bytes, paSendCmd's configuration and trigger blocks, ...): copies up to
// size bytes and returns the block's length, or -1 when it received none
// since the last standinReset.
int standinLastBlock(const char *entryPoint, void *buffer, int size);

#ifdef __cplusplus
}
#endif
