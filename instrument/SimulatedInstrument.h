#pragma once

// The state behind the stand-in's entry points: the simulated instruments,
// the demo models, the ten device slots as the library sees them, the
// misbehaviour switches and the call log. One lock guards all of it; every
// entry point holds it for its whole call (see Call), so the program may call
// in from several threads at once.
//
// The logic-analyzer capture side: laRun arms a capture of the slot's
// settings (rate, channel width, transitional storage, memory size from
// laSetTrigPos); every laReadFWInfo then moves it one step on: pre-trigger,
// waiting for the trigger (bit 16) until it is found, triggered (bit 18) at
// the read after, complete (flags bit 0, bit 18 still set) at the next.
// laSetTrigState(slot, 1) completes it at the next read. laRead delivers the
// capture memory in the raw form of the settings (CaptureMemoryEncoder),
// rendered from the channel-traffic description: the same description,
// seed, settings and trigger always give the same bytes. The description's
// channels are the analyzer's; a 64-channel capture with a protocol
// trigger holds them by the protocol triggers' mapping (channel n from 36
// on in memory channel n - 4, 32 to 35 not recorded).
//
// Where the trigger lands, one frame for every kind: the memory is the
// traffic window that puts the trigger at the pre-trigger offset the
// controller asked for (laSetTrigPos's percent of the memory, in whole
// 16-byte fill units) plus the fine offsets the capture status reports
// (byte 57: A rate-factor steps, byte 56: B samples), so the program finds
// it at pre-trigger + A x factor + B; transitional memory marks the
// trigger's word instead and puts it at the percent of its samples.
// Evaluation starts where the memory before the trigger is full (traffic
// sample = that offset); nothing earlier counts. Each status read searches one
// slice (2^20 samples) more; laSetTrigState(1) puts a trigger still
// searched for where the search has come. standinTriggerInfo tells the
// trigger's traffic sample and cause.
//
// Every block paSendCmd(slot, 1, ...) sends is kept (the call log shows
// each, standinLastBlock returns the last) and none is refused; laRun judges
// the last one by the LA mode id in force (paSelectProtocol(Ex), less 1000
// above 1000):
//  - 300 (or none): the 412-byte logic-analyzer block or the 2724-byte
//    state program, evaluated by the rules of LaTriggerProgram.h (the level
//    block's sequence clock edges from the last paSetStateModeEx block); the
//    trigger is its (pass count + 1)-th completion plus the paSetTrigDelay
//    samples. No block at all: placed at the offset. A block of another
//    size: untriggered (below);
//  - 670: the I2S trigger's 78 bytes;
//  - any other id: a clause block: bytes 0-7 zero, 137 bytes or more, the
//    exact size of the id's matcher. A matcher (standinSetTriggerMatcher)
//    reads the block's objects and tells which hold at each sample; the
//    program at offset 48 runs by the rules of ClauseProgram.h, the trigger
//    being its (pass count + 1)-th triggering condition plus the
//    paSetTrigDelay samples. An id without a matcher (and I2S) waits for
//    laSetTrigState(1).
// State sampling (paSetStateModeEx 1 with a clock block that enables a
// clock, unless the level block sent asks for its sequence clock): the
// capture's rows are the state rows of StateSampler.h, and trigger sample,
// pass count, delay and trigger position count those rows.
// With the trigger input on (paSetTrigIn 1) no block is read: the trigger is
// the first rising edge of the description's trigger-in line from the
// armed sample on, plus the paSetTrigDelay samples (the pass count does not
// apply); without such a line it triggers at once; a line with no edge left
// waits for laSetTrigState(1).
// A block that does not fit its use is not applied: that capture runs
// untriggered (it triggers as soon as the pre-trigger part is full), and
// standinLastError tells why.
//
// The data-rate probe: a slot programmed in pure LA mode with the 1,180-byte
// capture block and then given a read queue answers every paReadQueueData
// with one probe block (RateProbe) at the line bit of its selected protocol;
// paStop ends that until the queue is set up again. A block handed out
// lives until the next call on its slot.
//
// Per simulated device (StandInSettings.h): the probe codes of information
// item 14 (an LA probe on every pod unless "probes" says otherwise) and the
// two status bits of firmware block byte 88 ("ddr-ok", "ref-clock"); a demo
// model has LA probes, a passed memory test and its internal clock. The
// control standinFailFirmwareReads makes the next n laReadFWInfo calls fail,
// and standinLastBlock returns the last block an entry point received (the
// 36 bytes of paSetStateModeEx, paSendCmd's blocks).
//
// Protocol-analyzer runs: a slot whose selected protocol is a PA protocol
// (one of its offers with a bus form, PaFrameRenderer) runs the PA traffic
// of the description (PaTraffic.h) as firmware records (PaStream); a bus
// the description names no source of runs its own short exchange
// (PaFrameRenderer::DefaultTraffic), also on a demo model:
// - analyzer and logger: paInitReadQueue opens the read queue (PaReadQueue)
//   after judging the slot's last command-1 block as the protocol's
//   configuration block: a size other than the offer's, or a block the bus
//   form refuses, gives a run that delivers nothing, and standinLastError
//   says why. paPauseReadQueue(1) holds the blocks back; paStop stops the
//   device, the queue drains and then stays empty; item 12 carries the
//   buffer's pointers and stopped bit, or, with a "pa-status" line, the
//   positions and full bit it scripts for each poll while the device runs.
//
// Tuning sweeps: a slot whose last paTuningParam(slot, 1, tap set) came
// after its last protocol selection, on protocol 310, sweeps at
// paInitReadQueue: the description's "tune" host (TuningTraffic.h) through
// the tap set (swept lines, start taps), the group 0 threshold, the tODLY
// and trigger commands of the kept 504-byte tuning block. Without a tune
// line or that block the queue hands nothing and standinLastError says why.
// laStop stops the sweep as paStop does.
//
// Protocol lists: a device offers its model's protocols, then every
// "protocol =" line of its settings, as many as given (item 1 counts them
// all, also past the 32 a page keeps); with the fault unterminated-texts
// each name fills its 16 bytes without a terminator.
// - monitor: laSetTrigPos, laSetTrigState and laRun arm the device memory
//   (PaMonitorMemory); laReadFWInfo moves it on and reports it; laRead hands
//   it out.
// The command-1 block a rate probe or a trigger uses is judged there.

#include "instrument/CallLog.h"
#include "instrument/ModelCatalogue.h"
#include "instrument/PaMonitorMemory.h"
#include "instrument/PaReadQueue.h"
#include "instrument/RateProbe.h"
#include "instrument/StandInSettings.h"
#include "instrument/TrafficDescription.h"
#include "instrument/TrafficFrameFields.h"

#include <array>
#include <map>
#include <memory>
#include <cstdint>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

struct CaptureRun;
class PaFrameRenderer;
struct FirmwareInfoBlock;

struct SlotState
{
    bool connected = false;
    bool lost = false; // its device was pulled out; stays so until disconnected
    bool demo = false;
    int device = -1; // index into the settings' devices
    uint32_t demoModel = 0;
    uint32_t productLine = 0;
    uint32_t protocolId = 0;
    bool watchdog = false;

    // Settings the capture side reads.
    uint64_t sampleRate = 0;
    int32_t channelWidth = 0;
    uint64_t channelMaskLo = 0;
    uint64_t channelMaskHi = 0;
    int32_t timeout = 0;
    int32_t laThreshold = 0;
    std::array<int32_t, 8> groupThresholds{};
    uint32_t triggerMemoryMiB = 0;
    int32_t triggerPercent = 0;
    int32_t triggerState = 0;
    bool laRunning = false;
    bool laMode = true;     // paEnableLAMode; off = transitional storage
    bool stateMode = false; // paSetStateModeEx on
    std::shared_ptr<CaptureRun> capture;
    int32_t queueBlocks = 0;
    int32_t queueBlockSize = 0;
    bool queueOpen = false;
    bool queuePaused = false;

    // The selected protocol's line-bit position (0 when not known).
    int32_t lineBit = 0;
    bool pureLaMode = false;
    std::vector<uint8_t> commandBlock; // the last block sent with command 1
    int32_t passCount = 0;             // paSetPassCnt
    int32_t triggerDelay = 0;          // paSetTrigDelay, samples
    bool triggerInput = false;         // paSetTrigIn
    std::vector<uint8_t> stateClock;   // the 36 bytes of the last paSetStateModeEx
    // What laRun starts: paSendCmd(6) (a PA capture's reset, the rate
    // probe's) sets the PA run, paSetStateModeEx (every LA start) the LA
    // capture; before either, the size of the kept block tells.
    enum class RunForm
    {
        Unset,
        Pa,
        La,
    };
    RunForm runForm = RunForm::Unset;
    bool extPin = false; // paEnableExtPin
    std::shared_ptr<RateProbe> probe;  // armed rate probe, or none
    std::vector<uint8_t> queueBlock;   // the block paReadQueueData handed out
    std::thread::id queueBlockThread;  // the thread it was handed to
    std::string bus;                   // the bus form of the selected protocol
    std::shared_ptr<PaReadQueue> paQueue;     // the read queue of a PA run
    std::shared_ptr<PaMonitorMemory> monitor; // the device memory of a monitor run
    // The tap set of the last paTuningParam(slot, 1, ...) since the last
    // protocol selection: the next read queue is a tuning sweep.
    bool tuningArmed = false;
    std::vector<uint8_t> tuningTaps;
    bool tuningRun = false; // the read queue is a tuning sweep's
};

class TrafficGenerator;

class SimulatedInstrument
{
public:
    static constexpr int kSlotCount = 10;

    static SimulatedInstrument &Instance();

    // Holds the lock for one entry-point call and logs it on entry.
    class Call
    {
    public:
        template <typename... Args>
        explicit Call(const char *name, const Args &...args) : lock(Instance().mutex)
        {
            Instance().log.Append(name, args...);
        }
        SimulatedInstrument *operator->() { return &Instance(); }

    private:
        std::unique_lock<std::mutex> lock;
    };

    // Control (each takes the lock itself).
    void Reset();
    int Configure(const std::string &text);
    std::string LastError();
    void SetFaults(uint32_t faults);
    void SetAttached(int device, bool attached);
    void SetInUse(int device, bool inUse);
    void VanishAfter(int calls);
    int LogCount();
    bool LogEntry(int index, std::string *entry);
    void ClearLog();
    void FailFirmwareReads(int calls);
    bool LastBlock(const std::string &entryPoint, std::vector<unsigned char> *block);

    // Entry-point work; the caller holds the lock through Call.
    void SetViewerMode(bool on) { viewerMode = on; }
    void Init();
    void Close();
    void SetLanguage(int32_t language) { this->language = language; }
    void EnableFirmwareDownload(bool on) { firmwareDownload = on; }
    int32_t DeviceCount();
    int32_t DeviceId(int32_t index) const;
    bool ModelInfo(int32_t index, int32_t item, void *buffer, uint32_t productLine);
    int32_t DemoModel(int32_t demoIndex, char *buffer);
    bool DeviceUsed(int32_t deviceId) const;
    bool Connect(int32_t slot, int32_t device, uint32_t productLine);
    bool SetDemoModel(int32_t slot, int32_t model);
    bool Disconnect(int32_t slot);
    int32_t ConnectionState(int32_t slot) const;
    bool SelectProtocol(int32_t slot, uint32_t protocolId);
    bool Info(int32_t slot, int32_t item, void *buffer);
    int32_t ReadFirmwareInfo(int32_t slot, void *buffer, int32_t length);
    int32_t ReadCapture(int32_t slot, void *buffer, uint32_t length);
    void StartCapture(int32_t slot);
    void StopCapture(int32_t slot);
    void SetTriggerState(int32_t slot, int32_t state);
    void SetPureLaMode(int32_t slot, bool on);
    void SendCommand(int32_t slot, int32_t command, const void *data, int32_t length);
    void InitReadQueue(int32_t slot, int32_t blocks, int32_t blockSize);
    void ReadQueue(int32_t slot, void **block, int32_t *length);
    void StopRun(int32_t slot);
    // Every call on a slot ends the life of the queue block it handed out.
    // A call from another thread than the one the block was handed to is
    // counted: the receiver may still be using the freed block.
    void EndBlockLife(int32_t slot);
    int64_t ForeignBlockEnds(int32_t slot);
    // False with LastError() when the description is malformed.
    bool SetTraffic(const std::string &description);
    // Gives a protocol id (below 1000) the stand-in's matcher of a kind
    // ("channel-patterns"); an empty kind takes it away. False for an
    // unknown kind.
    bool SetTriggerMatcher(uint32_t protocolId, const std::string &kind);
    // The trigger of the slot's last capture: its traffic sample and cause;
    // false while none is found (or without a capture).
    bool TriggerInfo(int32_t slot, uint64_t *sample, std::string *cause);
    // Where the fields of frame `frame` of the traffic's CAN source `name`
    // end at a sample rate (PaCANFrameBits, as samples); false without such
    // a source or frame.
    bool CanFrameFields(const std::string &name, uint64_t sampleRate, int frame, PaCANFrameBits *fields);
    // The same for word `word` of the traffic's I2S source `name`.
    bool I2sWordFields(const std::string &name, uint64_t sampleRate, int word, PaI2SWordBits *fields);
    // The same of a LIN source (PaLINFrameBits).
    bool LinFrameFields(const std::string &name, uint64_t sampleRate, int frame, PaLINFrameBits *fields);
    // The same for character `index` of a UART source.
    bool UartCharFields(const std::string &name, uint64_t sampleRate, int index, PaUARTCharBits *fields);
    // The same for telegram `index` of a PROFIBUS source.
    bool ProfiBusTelegramFields(const std::string &name, uint64_t sampleRate, int index,
                                PaProfiBusTelegramBits *fields);
    // The same of an spi source with frames= (PaSPIFrameBits, as samples).
    bool SpiFrameFields(const std::string &name, uint64_t sampleRate, int frame, PaSPIFrameBits *fields);
    // The same of a source whose line tells its fields by name (usb11,
    // espi, mdio, svid, svi2, lpc: TrafficGenerator::FieldFrames).
    bool NamedFrameFields(const std::string &name, uint64_t sampleRate, int frame, TrafficFrameFields *fields);
    // The stream of every later PA run (read queue and monitor memory) is
    // these bytes; empty: the traffic's again.
    void SetPaStream(const uint8_t *bytes, size_t size);
    // The first input block of log entry `index`; false when out of range.
    bool LogBlock(int index, std::vector<uint8_t> *block);
    // Stream bytes the slot's read queue handed out in its current PA run.
    uint64_t PaDelivered(int32_t slot);
    // The slot's state when it drives a device, else null.
    SlotState *ActiveSlot(int32_t slot);

private:
    // A generator of the current traffic at a sample rate; false when it
    // cannot be laid out.
    bool TrafficAt(uint64_t sampleRate, TrafficGenerator *generator);
    SimulatedInstrument();

    void ApplySettings(const StandInSettings &settings);
    void LoadEnvironment();
    void DropConnections();
    void RefreshListing();
    void Detach(int device);
    // Counts a call that reaches `device`; false when the device is gone or
    // vanishes during this call.
    bool Touch(int device);
    bool AnswersLine(const SimulatedDevice &device, uint32_t productLine) const;
    ModelSpec SlotModel(const SlotState &slot) const;
    void WriteText(void *buffer, const std::string &text, int fieldSize) const;
    // statusPoll: a read of information item 12 (scripted per poll by
    // "pa-status" during a read-queue run).
    void FillStatus(const SlotState &slot, unsigned char *block, int size, bool statusPoll = false) const;
    void FillCaptureStatus(const CaptureRun &run, FirmwareInfoBlock &status) const;
    bool WriteProtocolEntry(const std::vector<ProtocolOffer> *list, void *buffer) const;
    // The protocols the slot's device offers: its model's list, then the
    // ones its settings add.
    std::vector<ProtocolOffer> SlotOffers(const SlotState &slot) const;
    const ProtocolOffer *FindOffer(const std::vector<ProtocolOffer> &offers, uint32_t id) const;
    // An laRun of a slot whose protocol has a PA form, with a kept block that
    // is not the protocol's PA configuration block: an LA capture with a
    // protocol trigger, not a PA monitor.
    bool RunsLaCapture(const SlotState &slot) const;
    // The renderer of the slot's selected protocol when it is a PA
    // protocol (not one of the LA modes), else null.
    const PaFrameRenderer *PaRenderer(const SlotState &slot) const;
    // Makes the stream of a run the slot begins now, as often as asked.
    PaMonitorMemory::StreamFactory PaStreamFactory(const SlotState &slot) const;
    // A PA run's judgement of the slot's last command-1 block; false with
    // lastError set.
    bool JudgeCommandBlock(const SlotState &slot, const PaFrameRenderer &renderer);
    // The read queue of a tuning sweep (the "tune" line's host through the
    // slot's tap set and tuning block); a queue that never hands anything
    // when the run cannot be drawn, with lastError saying why.
    void OpenTuningQueue(SlotState &state, int32_t slot, int32_t blocks, int32_t blockSize);
    void StartMonitor(SlotState &slot);

    std::mutex mutex;
    CallLog log;
    StandInSettings settings;
    bool configuredByControl = false;
    std::string lastError;
    std::vector<int> listed; // list index -> device, from the last enumeration
    std::array<SlotState, kSlotCount> slots{};
    std::array<int64_t, kSlotCount> foreignBlockEnds{}; // since the last Reset
    int vanishCountdown = 0;
    int firmwareReadFailures = 0;
    bool viewerMode = false;
    int32_t language = 0;
    bool firmwareDownload = true;
    TrafficDescription traffic;
    std::map<uint32_t, std::string> matchers;

    // The memory sample that holds the trigger: the pre-trigger part plus the
    // fine offsets the capture status reports.
    static uint64_t TriggerMemorySample(const CaptureRun &run, int triggerPercent, uint64_t rate);
    // Judges the block a run uses and plans where its trigger lands.
    void PlanTrigger(SlotState &slot, CaptureRun &run, uint64_t rate);
    // Searches the traffic one slice further for the run's trigger.
    void SearchTrigger(CaptureRun &run);
    std::shared_ptr<const std::vector<uint8_t>> paStream;
};
