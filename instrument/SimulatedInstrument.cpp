/*
 * Plays an instrument behind a device library: settings and a traffic description decide which
 * devices are listed, what they report and what their captures contain. A caller enumerates,
 * connects a slot, selects a protocol, then starts a monitor, a channel capture or a read queue,
 * whose data and status come from objects the slot holds. Slot calls such as Info go through
 * ActiveSlot and, for a real device, Touch, which can make the device vanish. The control methods
 * that lock the mutex must not be called with it held; device methods such as Connect and Info
 * take no lock here.
 */
#include "instrument/SimulatedInstrument.h"

#include "device/core/DeviceInfoItems.h"
#include "device/core/FirmwareInfoBlock.h"
#include "instrument/CaptureMemoryEncoder.h"
#include "instrument/CaptureRun.h"
#include "instrument/ClauseProgram.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/StandInControl.h"
#include "instrument/TrafficGenerator.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// LA mode ids a device always accepts, in the form the device reports.
constexpr uint32_t kLaModes[] = {1300, 1302, 1310};
// Modes the device runs for another protocol's offer: the SVI2 trigger
// (1800) rides on the SVID offer (1780), having none of its own.
struct SharedMode
{
    uint32_t mode;
    uint32_t offer;
};
constexpr SharedMode kSharedModes[] = {{1800, 1780}};

// Gives the offer id that admits a mode: 1800 gives 1780, and a mode without an entry gives
// itself.
uint32_t OfferOfMode(uint32_t reported)
{
    for (const SharedMode &shared : kSharedModes) {
        if (shared.mode == reported)
            return shared.offer;
    }
    return reported;
}
constexpr int kShortReadBytes = 16;
constexpr int kVanishedBytes = 256;
constexpr unsigned char kGarbage = 0xA5;
constexpr int32_t kProbeTypeLa = 1;
constexpr int32_t kProbeTypeStorage = 2;

// Asks the loader which file holds this very function, so the folder is that of the binary the
// code was linked into, which need not be the program's. A path without a slash, or a failed
// lookup, gives the current folder.
std::string LibraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&LibraryFolder), &info) && info.dli_fname) {
        std::string path = info.dli_fname;
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos)
            return path.substr(0, slash);
    }
    return ".";
}

// Copies bytewise because the offset into the caller's buffer need not be aligned for an int32;
// the caller vouches for 4 bytes of room.
void WriteWord(void *buffer, int offset, int32_t value)
{
    std::memcpy(static_cast<unsigned char *>(buffer) + offset, &value, sizeof(value));
}

// Answers `item` from a table of items that are one int32 each.
template <typename Item, size_t N>
bool WriteWordItem(const std::pair<Item, int32_t> (&words)[N], int32_t item, void *buffer)
{
    for (const auto &word : words) {
        if (static_cast<int32_t>(word.first) == item) {
            WriteWord(buffer, 0, word.second);
            return true;
        }
    }
    return false;
}

// Several items take their argument from the buffer that later receives the answer, so this has to
// run before anything is written there.
int32_t ReadWord(const void *buffer)
{
    int32_t value = 0;
    std::memcpy(&value, buffer, sizeof(value));
    return value;
}

constexpr char kDefaultTraffic[] = "counter CNT channels=0-7 every=64\n"
                                 "clock CLK channel=8 period=1000 high=500\n"
                                 "random N channels=9-15 hold=5000\n";
constexpr uint64_t kDefaultRate = 200000000;
constexpr uint64_t kMiB = 1048576;
constexpr uint64_t kMinimumMemory = 2 * kMiB;
// A transitional capture of quiet traffic could need endless samples to
// fill its memory: after this many samples per memory byte the rest of the
// memory is idle time (gap words).
constexpr uint64_t kTransitionalSamplesPerByte = 4;
// Whether an LA mode's 64-channel memory holds the analyzer channels by the
// protocol triggers' mapping: every protocol trigger's mode but the plain
// and state modes (300, 302) and Serial Flash's (500), whose captures the
// program reads as they are.
bool MapsProtocolChannels(uint32_t protocolId)
{
    const uint32_t mode = protocolId % 1000;
    return protocolId != 0 && mode != 300 && mode != 302 && mode != 500;
}

// Samples per base-rate period: the base rate is the rate itself up to
// 200 MHz, else 250 MHz for its multiples, else 300 MHz.
uint64_t RateFactor(uint64_t rate)
{
    // 500 MHz gives 2 over a 250 MHz base, 2.4 GHz gives 8 over 300 MHz; the limit below keeps the
    // factor at 1 or more, even for a rate of 0.
    const uint64_t base = rate <= 200000000 ? rate : (rate % 250000000 == 0 ? 250000000 : 300000000);
    return std::max<uint64_t>(1, base ? rate / base : 1);
}

// FillCaptureStatus reports these two offsets and TriggerMemorySample adds them to the trigger's
// place; the two must use the same values or the trigger is read back at the wrong sample.
constexpr uint32_t kFineOffsetA = 3;
constexpr uint32_t kFineOffsetB = 5;
constexpr uint32_t kSdModeId = 1340;
constexpr int32_t kProbeCaptureBlockSize = 1180;
constexpr int32_t kProbeChannelByte = 8;
constexpr int32_t kConfigCommand = 1;
constexpr int32_t kResetCommand = 6;
// Block sizes of the read queue count in units of 1,024 bytes: a block size of 4 gives probe
// blocks of 4,096 bytes.
constexpr size_t kQueueBlockUnit = 1024;

// The traffic a channel capture shows: the instrument's, or the default
// channels when it has no channel sources. The instrument's own traffic
// stays as it is: parsed over it, the default took its PA traffic along,
// and every later PA run of the instrument delivered nothing.
TrafficDescription ChannelTraffic(const TrafficDescription &traffic)
{
    if (!traffic.sources.empty())
        return traffic;
    TrafficDescription defaults;
    std::string error;
    TrafficDescription::Parse(kDefaultTraffic, &defaults, &error);
    return defaults;
}

// What the PA runs of a bus carry: the instrument's description when it
// names a source of the bus, else the bus's own exchange, so that a first
// capture without a settings file (or on a demo model) shows packets.
TrafficDescription BusTraffic(const TrafficDescription &traffic, const PaFrameRenderer *renderer)
{
    if (!renderer || !renderer->DefaultTraffic())
        return traffic;
    for (const PaSource &source : traffic.pa.sources) {
        if (source.bus == renderer->Bus())
            return traffic;
    }
    TrafficDescription defaults;
    std::string error;
    if (!TrafficDescription::Parse(renderer->DefaultTraffic(), &defaults, &error))
        return traffic;
    return defaults;
}
} // namespace


namespace {

} // namespace

SimulatedInstrument &SimulatedInstrument::Instance()
{
    static SimulatedInstrument instrument;
    return instrument;
}

SimulatedInstrument::SimulatedInstrument()
{
    LoadEnvironment();
}

void SimulatedInstrument::LoadEnvironment()
{
    std::string error;
    ApplySettings(StandInSettings::FromEnvironment(LibraryFolder(), &error));
    lastError = error;
}

// Puts a whole set of settings in force. The countdowns start over, and connections go before the
// listing is rebuilt, because slots and list entries hold indices into the device vector just
// replaced.
void SimulatedInstrument::ApplySettings(const StandInSettings &newSettings)
{
    settings = newSettings;
    vanishCountdown = settings.vanishAfter;
    if (!settings.traffic.empty()) {
        std::string error;
        // Parsed into a separate object, so text that fails to parse leaves the previous traffic
        // in force.
        TrafficDescription parsed;
        if (TrafficDescription::Parse(settings.traffic, &parsed, &error))
            traffic = parsed;
    }
    if (!log.SetFile(settings.logFile))
        lastError = settings.logFile + ": the call log cannot be written";
    firmwareReadFailures = settings.firmwareReadFailures;
    DropConnections();
    RefreshListing();
}

void SimulatedInstrument::DropConnections()
{
    slots.fill(SlotState());
}

// Rebuilds the map from list index to device index: with devices 0, 1 and 2 and device 1 detached
// it holds 0 and 2, so list index 1 means device 2. In viewer mode nothing is listed.
void SimulatedInstrument::RefreshListing()
{
    listed.clear();
    if (viewerMode)
        return;
    for (size_t i = 0; i < settings.devices.size(); ++i) {
        if (settings.devices[i].attached)
            listed.push_back(static_cast<int>(i));
    }
}

void SimulatedInstrument::Reset()
{
    std::lock_guard<std::mutex> lock(mutex);
    configuredByControl = false;
    viewerMode = false;
    traffic = TrafficDescription();
    matchers.clear();
    paStream.reset();
    log.Clear();
    log.ClearBlocks();
    foreignBlockEnds.fill(0);
    LoadEnvironment();
}

int64_t SimulatedInstrument::ForeignBlockEnds(int32_t slot)
{
    std::lock_guard<std::mutex> lock(mutex);
    return slot < 0 || slot >= kSlotCount ? 0 : foreignBlockEnds[static_cast<size_t>(slot)];
}

// Replaces the settings from text and returns the number of devices described, detached ones
// included, or -1 with the reason in LastError and the old settings kept.
int SimulatedInstrument::Configure(const std::string &text)
{
    std::lock_guard<std::mutex> lock(mutex);
    StandInSettings parsed;
    std::string error;
    if (!StandInSettings::Parse(text, &parsed, &error)) {
        lastError = error;
        return -1;
    }
    lastError.clear();
    // From now on Init keeps these settings instead of reading the environment, until Reset.
    configuredByControl = true;
    ApplySettings(parsed);
    return static_cast<int>(settings.devices.size());
}

std::string SimulatedInstrument::LastError()
{
    std::lock_guard<std::mutex> lock(mutex);
    return lastError;
}

void SimulatedInstrument::SetFaults(uint32_t faults)
{
    std::lock_guard<std::mutex> lock(mutex);
    settings.faults = faults;
}

// Detaching marks open slots as lost. Attaching again does not revive them: the caller has to
// disconnect and connect anew, and the list shows the device after the next enumeration.
void SimulatedInstrument::SetAttached(int device, bool attached)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (device < 0 || device >= static_cast<int>(settings.devices.size()))
        return;
    if (attached)
        settings.devices[static_cast<size_t>(device)].attached = true;
    else
        Detach(device);
}

void SimulatedInstrument::SetInUse(int device, bool inUse)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (device >= 0 && device < static_cast<int>(settings.devices.size()))
        settings.devices[static_cast<size_t>(device)].inUse = inUse;
}

// Arms the countdown Touch runs down: with 3, two touches pass and the third loses the device.
// Zero or less turns it off.
void SimulatedInstrument::VanishAfter(int calls)
{
    std::lock_guard<std::mutex> lock(mutex);
    vanishCountdown = std::max(0, calls);
}

int SimulatedInstrument::LogCount()
{
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(log.Entries().size());
}

bool SimulatedInstrument::LogEntry(int index, std::string *entry)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (index < 0 || index >= static_cast<int>(log.Entries().size()))
        return false;
    *entry = log.Entries()[static_cast<size_t>(index)];
    return true;
}

bool SimulatedInstrument::LogBlock(int index, std::vector<uint8_t> *block)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (index < 0 || index >= static_cast<int>(log.Entries().size()))
        return false;
    if (block)
        *block = log.Block(static_cast<size_t>(index));
    return true;
}

// Copies the bytes into a shared, unchanging vector. Streams and factories already made hold their
// own reference, so the change reaches later ones; null or an empty size returns to generated
// traffic.
void SimulatedInstrument::SetPaStream(const uint8_t *bytes, size_t size)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!bytes || size == 0)
        paStream.reset();
    else
        paStream = std::make_shared<const std::vector<uint8_t>>(bytes, bytes + size);
}

uint64_t SimulatedInstrument::PaDelivered(int32_t slot)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (slot < 0 || slot >= kSlotCount || !slots[static_cast<size_t>(slot)].paQueue)
        return 0;
    return slots[static_cast<size_t>(slot)].paQueue->Delivered();
}

void SimulatedInstrument::ClearLog()
{
    std::lock_guard<std::mutex> lock(mutex);
    log.Clear();
}

void SimulatedInstrument::FailFirmwareReads(int calls)
{
    std::lock_guard<std::mutex> lock(mutex);
    firmwareReadFailures = std::max(0, calls);
}

bool SimulatedInstrument::LastBlock(const std::string &entryPoint, std::vector<unsigned char> *block)
{
    std::lock_guard<std::mutex> lock(mutex);
    return log.LastBlock(entryPoint, block);
}

void SimulatedInstrument::Init()
{
    // A fresh start of the library: the environment is read again unless a
    // test configured the instrument itself.
    if (configuredByControl) {
        DropConnections();
        RefreshListing();
    } else {
        LoadEnvironment();
    }
}

void SimulatedInstrument::Close()
{
    DropConnections();
}

// Requires a valid device index. The slot stays connected but lost: ConnectionState turns to -1
// and the slot stays taken until it is disconnected.
void SimulatedInstrument::Detach(int device)
{
    settings.devices[static_cast<size_t>(device)].attached = false;
    for (SlotState &slot : slots) {
        if (slot.connected && !slot.demo && slot.device == device)
            slot.lost = true;
    }
}

// Stands for one transfer to a device and says whether it still answers. One countdown serves all
// devices, so the device touched when it reaches zero is the one that goes. An entry point should
// touch once per call, or VanishAfter's count no longer matches the calls made.
bool SimulatedInstrument::Touch(int device)
{
    if (device < 0 || device >= static_cast<int>(settings.devices.size()))
        return false;
    if (!settings.devices[static_cast<size_t>(device)].attached)
        return false;
    if (vanishCountdown > 0 && --vanishCountdown == 0) {
        Detach(device);
        return false;
    }
    return true;
}

bool SimulatedInstrument::AnswersLine(const SimulatedDevice &device, uint32_t productLine) const
{
    return productLine == device.family || (device.family == 3 && productLine == 0);
}

int32_t SimulatedInstrument::DeviceCount()
{
    RefreshListing();
    return static_cast<int32_t>(listed.size());
}

int32_t SimulatedInstrument::DeviceId(int32_t index) const
{
    // Device ids are list indices of the last enumeration.
    return index >= 0 && index < static_cast<int32_t>(listed.size()) ? index : -1;
}

// Fills the whole field and leaves a terminating zero: 20 characters into a 16-byte field give 15
// and the zero. With the unterminated fault the padding is '~' and the text may use the last byte,
// so no zero is added. The field size must be at least 1.
void SimulatedInstrument::WriteText(void *buffer, const std::string &text, int fieldSize) const
{
    auto *bytes = static_cast<char *>(buffer);
    std::memset(bytes, 0, static_cast<size_t>(fieldSize));
    if (settings.faults & StandInFaultUnterminatedTexts) {
        std::memset(bytes, '~', static_cast<size_t>(fieldSize));
        std::memcpy(bytes, text.data(), std::min(text.size(), static_cast<size_t>(fieldSize)));
        return;
    }
    std::memcpy(bytes, text.data(), std::min(text.size(), static_cast<size_t>(fieldSize - 1)));
}

// Answers about a listed device before any connection. Refusals for a detached device or a foreign
// product line come before Touch, so they do not run the countdown down.
bool SimulatedInstrument::ModelInfo(int32_t index, int32_t item, void *buffer, uint32_t productLine)
{
    if (!buffer || index < 0 || index >= static_cast<int32_t>(listed.size()))
        return false;
    const int device = listed[static_cast<size_t>(index)];
    const SimulatedDevice &simulated = settings.devices[static_cast<size_t>(device)];
    if (!simulated.attached || !AnswersLine(simulated, productLine))
        return false;
    const ModelSpec spec = ModelCatalogue::Find(simulated.model);
    if (!Touch(device)) {
        // Gone in the middle of the transfer: half a text, no terminator.
        if (item == static_cast<int32_t>(ModelInfoItem::ModelName))
            std::memcpy(buffer, spec.name.data(), spec.name.size() / 2);
        return false;
    }
    if (item == static_cast<int32_t>(ModelInfoItem::ModelName)) {
        WriteText(buffer, spec.name, DeviceInfoLayout::kModelNameSize);
        return true;
    }
    if (item == static_cast<int32_t>(ModelInfoItem::SerialNumber)) {
        WriteText(buffer, simulated.serial, DeviceInfoLayout::kSerialNumberSize);
        return true;
    }
    const std::pair<ModelInfoItem, int32_t> words[] = {
        {ModelInfoItem::UsbType, simulated.usbType},
        {ModelInfoItem::Info13, spec.info13},
        {ModelInfoItem::ModelNumber, static_cast<int32_t>(simulated.model)},
    };
    return WriteWordItem(words, item, buffer);
}

// Returns the model number, whose negative DeviceUsed takes as a demo id; 0 means the index is
// outside the list. A null buffer asks for the number alone.
int32_t SimulatedInstrument::DemoModel(int32_t demoIndex, char *buffer)
{
    const auto &demo = ModelCatalogue::DemoModels();
    if (demoIndex < 0 || demoIndex >= static_cast<int32_t>(demo.size()))
        return 0;
    const uint32_t model = demo[static_cast<size_t>(demoIndex)];
    // The caller's buffer may be the record's 16-byte name field: never more.
    if (buffer)
        WriteText(buffer, ModelCatalogue::Find(model).name, DeviceInfoLayout::kModelNameSize);
    return static_cast<int32_t>(model);
}

bool SimulatedInstrument::DeviceUsed(int32_t deviceId) const
{
    if (deviceId < 0) {
        // Negative ids stand for demo models: -5 asks about model 5. Widening first keeps the
        // negation defined for the lowest int32.
        const uint32_t model = static_cast<uint32_t>(-static_cast<int64_t>(deviceId));
        return std::any_of(slots.begin(), slots.end(), [model](const SlotState &s) {
            return s.connected && s.demo && s.demoModel == model;
        });
    }
    if (deviceId >= static_cast<int32_t>(listed.size()))
        return false;
    const int device = listed[static_cast<size_t>(deviceId)];
    if (settings.devices[static_cast<size_t>(device)].inUse)
        return true;
    // Lost slots do not count, so a device that vanished and came back can be connected in another
    // slot at once.
    return std::any_of(slots.begin(), slots.end(), [device](const SlotState &s) {
        return s.connected && !s.demo && !s.lost && s.device == device;
    });
}

// Builds the new state aside and stores it once nothing can refuse any more, so a failed attempt
// leaves the slot free. `device` is a list index of the last enumeration, or negative for a demo
// model.
bool SimulatedInstrument::Connect(int32_t slot, int32_t device, uint32_t productLine)
{
    if (slot < 0 || slot >= kSlotCount || slots[static_cast<size_t>(slot)].connected)
        return false;
    SlotState state;
    state.connected = true;
    state.productLine = productLine;
    if (device < 0) {
        // A demo model: paSetDemoModel names which one.
        state.demo = true;
    } else {
        if (device >= static_cast<int32_t>(listed.size()) || DeviceUsed(device))
            return false;
        state.device = listed[static_cast<size_t>(device)];
        if (!Touch(state.device))
            return false;
    }
    slots[static_cast<size_t>(slot)] = state;
    return true;
}

// The second step of a demo connection: until it names a model, ConnectionState is -1 and calls
// that need an active slot are refused.
bool SimulatedInstrument::SetDemoModel(int32_t slot, int32_t model)
{
    if (slot < 0 || slot >= kSlotCount)
        return false;
    SlotState &state = slots[static_cast<size_t>(slot)];
    if (!state.connected || !state.demo || model <= 0 ||
        !ModelCatalogue::IsDemoModel(static_cast<uint32_t>(model)))
        return false;
    state.demoModel = static_cast<uint32_t>(model);
    return true;
}

// Looks at the connected flag, not at ActiveSlot, so that lost slots and demo slots without a
// model can be given back too.
bool SimulatedInstrument::Disconnect(int32_t slot)
{
    if (slot < 0 || slot >= kSlotCount || !slots[static_cast<size_t>(slot)].connected)
        return false;
    slots[static_cast<size_t>(slot)] = SlotState();
    return true;
}

int32_t SimulatedInstrument::ConnectionState(int32_t slot) const
{
    if (slot < 0 || slot >= kSlotCount)
        return -1;
    const SlotState &state = slots[static_cast<size_t>(slot)];
    if (!state.connected || state.lost || (state.demo && state.demoModel == 0))
        return -1;
    return 1;
}

// The gate for slot calls: null for a slot out of range, unconnected, lost, or demo without a
// model. It does not touch the device; callers that stand for a transfer do that next, and skip it
// for demo slots, which have no device behind them.
SlotState *SimulatedInstrument::ActiveSlot(int32_t slot)
{
    return ConnectionState(slot) > 0 ? &slots[static_cast<size_t>(slot)] : nullptr;
}

ModelSpec SimulatedInstrument::SlotModel(const SlotState &slot) const
{
    if (slot.demo)
        return ModelCatalogue::Find(slot.demoModel);
    return ModelCatalogue::Find(settings.devices[static_cast<size_t>(slot.device)].model);
}

bool SimulatedInstrument::SelectProtocol(int32_t slot, uint32_t protocolId)
{
    SlotState *state = ActiveSlot(slot);
    if (!state || (!state->demo && !Touch(state->device)))
        return false;
    // Ids come in two forms, 300 and 1300 for one mode; the checks use the long form.
    const uint32_t reported = protocolId < 1000 ? protocolId + 1000 : protocolId;
    if (settings.refusedProtocol != 0 && reported == settings.refusedProtocol)
        return false;
    const bool laMode = std::find(std::begin(kLaModes), std::end(kLaModes), reported) != std::end(kLaModes);
    const std::vector<ProtocolOffer> offers = SlotOffers(*state);
    const ProtocolOffer *offer = FindOffer(offers, reported);
    // Four ways in: one of the fixed LA modes, an offer in the slot's own list, the offer a shared
    // mode rides on (1800 is taken where 1780 is offered), or the model's specification.
    if (!laMode && !offer && !FindOffer(offers, OfferOfMode(reported)) &&
        !SlotModel(*state).OffersProtocol(OfferOfMode(reported)))
        return false;
    // Kept in the form the caller gave, so readers of this field have to normalize it themselves.
    state->protocolId = protocolId;
    state->tuningArmed = false;
    state->lineBit = offer ? offer->lineBit : 0;
    state->bus = offer ? offer->bus : std::string();
    return true;
}

// Returns a copy joined from the model's primary offers and those the settings add to this device,
// in that order; ProtocolEntry indices count through the joined list.
std::vector<ProtocolOffer> SimulatedInstrument::SlotOffers(const SlotState &slot) const
{
    const ModelSpec spec = SlotModel(slot);
    std::vector<ProtocolOffer> offers;
    if (spec.primary)
        offers = *spec.primary;
    if (!slot.demo && slot.device >= 0 && slot.device < static_cast<int>(settings.devices.size())) {
        const auto &own = settings.devices[static_cast<size_t>(slot.device)].protocols;
        offers.insert(offers.end(), own.begin(), own.end());
    }
    return offers;
}

// The pointer leads into the caller's vector and dies with it, so keep the offers in a local for
// as long as the result is used. With duplicate ids the first offer wins.
const ProtocolOffer *SimulatedInstrument::FindOffer(const std::vector<ProtocolOffer> &offers, uint32_t id) const
{
    for (const ProtocolOffer &offer : offers) {
        if (offer.id == id)
            return &offer;
    }
    return nullptr;
}

// The buffer carries the wanted index in its first word and is then overwritten with name and id,
// so the index is read first. A null list or an index out of range writes nothing.
bool SimulatedInstrument::WriteProtocolEntry(const std::vector<ProtocolOffer> *list, void *buffer) const
{
    const int32_t index = ReadWord(buffer);
    if (!list || index < 0 || index >= static_cast<int32_t>(list->size()))
        return false;
    const ProtocolOffer &offer = (*list)[static_cast<size_t>(index)];
    auto *bytes = static_cast<unsigned char *>(buffer);
    WriteText(bytes + DeviceInfoLayout::kProtocolNameOffset, offer.name, DeviceInfoLayout::kProtocolNameSize);
    WriteWord(buffer, DeviceInfoLayout::kProtocolIdOffset, static_cast<int32_t>(offer.id));
    return true;
}

// Builds a status block from whichever run the slot holds, asking an armed monitor first, then a
// PA queue, then a channel capture. A slot with none of them reports complete unless laRunning is
// set. At most `size` bytes reach `block`.
void SimulatedInstrument::FillStatus(const SlotState &slot, unsigned char *block, int size, bool statusPoll) const
{
    FirmwareInfoBlock status{};
    for (uint32_t &word : status.Signature)
        word = FirmwareInfoBlock::kSignature;
    if (slot.monitor && slot.monitor->Armed())
        slot.monitor->FillStatus(status);
    else if (slot.paQueue)
        slot.paQueue->FillStatus(status, statusPoll);
    else if (slot.capture)
        FillCaptureStatus(*slot.capture, status);
    else if (!slot.laRunning)
        status.Flags = FirmwareInfoBlock::kCaptureComplete;
    bool ddrOk = true;
    bool refClock = false;
    if (!slot.demo && slot.device >= 0 && slot.device < static_cast<int>(settings.devices.size())) {
        ddrOk = settings.devices[static_cast<size_t>(slot.device)].ddrOk;
        refClock = settings.devices[static_cast<size_t>(slot.device)].refClock;
    }
    status.HardwareStatus = static_cast<uint8_t>((ddrOk ? FirmwareInfoBlock::kDdrTestPassed : 0) |
                                                 (refClock ? FirmwareInfoBlock::kReferenceClock : 0));
    // Comes after the run's own status, so the made-up fields replace the real ones.
    if (settings.faults & StandInFaultInvalidFirmware) {
        // Plausible-looking fields behind a broken signature.
        status.Signature[5] = 0;
        status.FillUnits = 0x1234;
        status.WritePointer = 0x4000;
        status.ReadPointer = 0x1000;
        status.Flags = FirmwareInfoBlock::kCaptureComplete;
        status.CaptureState = FirmwareInfoBlock::kTriggered;
    }
    std::memcpy(block, &status, static_cast<size_t>(std::min<int>(size, sizeof(status))));
}

// Answers one item into a buffer the caller sized for it. Plain numbers come from a table; other
// items write texts, records or blocks, and some first read an argument from the same buffer.
// False also covers an inactive slot or a vanished device.
bool SimulatedInstrument::Info(int32_t slot, int32_t item, void *buffer)
{
    SlotState *state = ActiveSlot(slot);
    if (!state || !buffer || (!state->demo && !Touch(state->device)))
        return false;
    const ModelSpec spec = SlotModel(*state);
    auto *bytes = static_cast<unsigned char *>(buffer);
    const auto listSize = [](const std::vector<ProtocolOffer> *list) {
        return list ? static_cast<int32_t>(list->size()) : 0;
    };
    const std::vector<ProtocolOffer> offers = SlotOffers(*state);
    const std::pair<DeviceInfoItem, int32_t> words[] = {
        {DeviceInfoItem::ProtocolCount, static_cast<int32_t>(offers.size())},
        {DeviceInfoItem::SecondProtocolCount, listSize(spec.second)},
        {DeviceInfoItem::ExtraProtocolCount, listSize(spec.extra)},
        {DeviceInfoItem::PodCount, spec.pods},
        {DeviceInfoItem::ChannelsPerPod, spec.channelsPerPod},
        {DeviceInfoItem::MemoryMiB, spec.memoryMiB},
        {DeviceInfoItem::MaxRate100MHz, spec.maxRate100MHz},
        {DeviceInfoItem::Info13, spec.info13},
        {DeviceInfoItem::Info19, spec.info19},
    };
    if (WriteWordItem(words, item, buffer))
        return true;
    switch (static_cast<DeviceInfoItem>(item)) {
    case DeviceInfoItem::ProtocolEntry:
        return WriteProtocolEntry(&offers, buffer);
    case DeviceInfoItem::SecondProtocolEntry:
        return WriteProtocolEntry(spec.second, buffer);
    case DeviceInfoItem::ExtraProtocolEntry:
        return WriteProtocolEntry(spec.extra, buffer);
    case DeviceInfoItem::ModelName:
        WriteText(buffer, spec.name, DeviceInfoLayout::kModelNameSize);
        return true;
    case DeviceInfoItem::ChannelLimitForRate:
        WriteWord(buffer, 0, spec.ChannelLimitForRate(ReadWord(buffer)));
        return true;
    case DeviceInfoItem::StatusBlock: {
        const int size =
            (settings.faults & StandInFaultShortReads) ? kShortReadBytes : DeviceInfoLayout::kStatusBlockSize;
        FillStatus(*state, bytes, size, true);
        return true;
    }
    // Four 16-bit types, one per port. A device with probes listed reports those and 0 past the
    // list; otherwise the model's pods count as LA probes, so 2 pods give 1, 1, 0, 0.
    case DeviceInfoItem::ProbeTypes: {
        std::memset(bytes, 0, DeviceInfoLayout::kProbeTypesSize);
        const SimulatedDevice *device = state->demo ? nullptr : &settings.devices[static_cast<size_t>(state->device)];
        for (int port = 0; port < 4; ++port) {
            uint16_t type = 0;
            if (device && device->hasProbes)
                type = port < static_cast<int>(device->probes.size())
                           ? static_cast<uint16_t>(device->probes[static_cast<size_t>(port)])
                           : 0;
            else if (port < spec.pods)
                type = kProbeTypeLa;
            std::memcpy(bytes + 2 * port, &type, sizeof(type));
        }
        return true;
    }
    case DeviceInfoItem::ProbeGroups: {
        const int32_t type = ReadWord(buffer);
        std::memset(bytes, 0, DeviceInfoLayout::kProbeGroupCount * DeviceInfoLayout::kProbeGroupSize);
        const auto group = [&](int index, uint32_t count, uint8_t first) {
            unsigned char *g = bytes + index * DeviceInfoLayout::kProbeGroupSize;
            std::memcpy(g + DeviceInfoLayout::kProbeGroupChannelCountOffset, &count, sizeof(count));
            g[DeviceInfoLayout::kProbeGroupFirstChannelOffset] = first;
        };
        if (type == kProbeTypeLa) {
            group(0, static_cast<uint32_t>(spec.channelsPerPod), 0);
        } else if (type == kProbeTypeStorage) {
            // Storage probes show two groups of 12 channels: 4 to 15 and 16 to 27.
            group(0, 12, 4);
            group(1, 12, 16);
        } else {
            return false;
        }
        return true;
    }
    case DeviceInfoItem::MemoryText:
        WriteText(buffer, spec.memoryText, DeviceInfoLayout::kMemoryTextSize);
        return true;
    default:
        break;
    }
    return false;
}

// Returns the bytes delivered, 0 on failure. This read is also the clock of a run: it advances the
// capture's read count and polls the monitor before the status is built, so the block shows the
// state after this read.
int32_t SimulatedInstrument::ReadFirmwareInfo(int32_t slot, void *buffer, int32_t length)
{
    SlotState *state = ActiveSlot(slot);
    if (!state || !buffer || length <= 0)
        return 0;
    const int size = std::min<int32_t>(length, FirmwareInfoBlock::kSize);
    auto *bytes = static_cast<unsigned char *>(buffer);
    if (!state->demo && !Touch(state->device)) {
        std::memset(bytes, kGarbage, static_cast<size_t>(std::min(size, kVanishedBytes)));
        return 0;
    }
    if (firmwareReadFailures > 0) {
        --firmwareReadFailures;
        std::memset(bytes, kGarbage, static_cast<size_t>(size));
        return 0;
    }
    if (state->capture) {
        CaptureRun &run = *state->capture;
        ++run.statusReads;
        // The search starts at the second read, so the first one can show the pre-trigger phase; a
        // forced run is not searched.
        if (run.searching && !run.found && run.statusReads >= 2 && !run.forced)
            SearchTrigger(run);
    }
    if (state->monitor)
        state->monitor->Poll();
    // Zeroed first: with the second-half fault the first half stays empty and the status stands in
    // the second.
    unsigned char block[FirmwareInfoBlock::kSize] = {};
    if (settings.faults & StandInFaultFirmwareSecondHalf)
        FillStatus(*state, block + FirmwareInfoBlock::kHalf, FirmwareInfoBlock::kHalf);
    else
        FillStatus(*state, block, FirmwareInfoBlock::kSize);
    const int delivered = (settings.faults & StandInFaultShortReads) ? std::min(size, kShortReadBytes) : size;
    std::memcpy(bytes, block, static_cast<size_t>(delivered));
    return delivered;
}

// Copies the next stretch of capture memory and returns its length, 0 once the memory has been
// read out. A monitor, when there is one, answers instead of a channel capture.
int32_t SimulatedInstrument::ReadCapture(int32_t slot, void *buffer, uint32_t length)
{
    SlotState *state = ActiveSlot(slot);
    if (!state || !buffer || (!state->demo && !Touch(state->device)))
        return 0;
    if (state->monitor) {
        bool lose = false;
        const int32_t n = state->monitor->Read(static_cast<uint8_t *>(buffer), length, &lose);
        if (lose && !state->demo)
            Detach(state->device);
        return n;
    }
    if (!state->capture)
        return 0;
    CaptureRun &run = *state->capture;
    // With 1,000 bytes left a request for 4,096 is cut to 1,000, and the short-read fault then
    // makes it 500; `delivered` grows by what was copied, so the next read goes on from there.
    uint64_t want = std::min<uint64_t>(length, run.memoryBytes - run.delivered);
    if (settings.faults & StandInFaultShortReads)
        want /= 2;
    // Has to come before the size check: it fills `pending`, and the copy takes what is there if
    // that is less than asked.
    run.Produce(want);
    const uint64_t n = std::min<uint64_t>(want, run.pending.size() - run.pendingPos);
    std::memcpy(buffer, run.pending.data() + run.pendingPos, static_cast<size_t>(n));
    run.pendingPos += static_cast<size_t>(n);
    run.delivered += n;
    return static_cast<int32_t>(n);
}

bool SimulatedInstrument::SetTraffic(const std::string &description)
{
    std::lock_guard<std::mutex> lock(mutex);
    TrafficDescription parsed;
    std::string error;
    if (!TrafficDescription::Parse(description, &parsed, &error)) {
        lastError = error;
        return false;
    }
    traffic = parsed;
    return true;
}

void SimulatedInstrument::SetPureLaMode(int32_t slot, bool on)
{
    if (SlotState *state = ActiveSlot(slot))
        state->pureLaMode = on;
}

// Two commands have an effect here: the reset drops the probe and marks the next laRun as a PA
// run, the configuration replaces the kept block. The reset leaves the kept block as it is; a null
// or empty configuration clears it.
void SimulatedInstrument::SendCommand(int32_t slot, int32_t command, const void *data, int32_t length)
{
    SlotState *state = ActiveSlot(slot);
    if (!state)
        return;
    if (command == kResetCommand) {
        state->probe.reset();
        state->runForm = SlotState::RunForm::Pa;
    } else if (command == kConfigCommand) {
        // Every block is kept; a run judges the one it uses.
        const auto *bytes = static_cast<const uint8_t *>(data);
        if (bytes && length > 0)
            state->commandBlock.assign(bytes, bytes + length);
        else
            state->commandBlock.clear();
    }
}

// Starts a read queue and decides what feeds it: a tuning run if one was armed for mode 310, else
// the rate probe if its capture block was programmed, else the PA stream of the selected protocol.
// Without a renderer the queue is open but has no source, and ReadQueue returns nothing.
void SimulatedInstrument::InitReadQueue(int32_t slot, int32_t blocks, int32_t blockSize)
{
    SlotState *state = ActiveSlot(slot);
    if (!state)
        return;
    state->queueBlocks = blocks;
    state->queueBlockSize = blockSize;
    state->queueOpen = true;
    state->queuePaused = false;
    // Sources of the previous run go first, so a path that sets none leaves the queue empty rather
    // than repeating old blocks.
    state->probe.reset();
    state->paQueue.reset();
    state->tuningRun = false;
    if (state->tuningArmed && state->protocolId % 1000 == 310) {
        OpenTuningQueue(*state, slot, blocks, blockSize);
        return;
    }
    const bool probeProgrammed = state->pureLaMode && !state->laMode &&
                                 state->commandBlock.size() == size_t(kProbeCaptureBlockSize) && blockSize > 0;
    if (!probeProgrammed) {
        if (const PaFrameRenderer *renderer = PaRenderer(*state)) {
            auto queue = std::make_shared<PaReadQueue>();
            std::unique_ptr<PaStream> stream;
            // A refused block opens the queue without a stream; the reason is in LastError.
            if (JudgeCommandBlock(*state, *renderer))
                stream = PaStreamFactory(*state)();
            queue->Open(std::move(stream), traffic.pa, traffic.seed ^ uint64_t(slot), blocks, blockSize);
            state->paQueue = queue;
        }
        return;
    }
    auto probe = std::make_shared<RateProbe>();
    probe->Arm(ChannelTraffic(traffic), state->sampleRate ? state->sampleRate : kDefaultRate, state->lineBit,
               size_t(blockSize) * kQueueBlockUnit);
    state->probe = probe;
}

// Hands out the next block by pointer, or null and 0 when there is none. A probe block lives in
// the slot's own buffer until the next read or EndBlockLife, so the caller must be done with it by
// then.
void SimulatedInstrument::ReadQueue(int32_t slot, void **block, int32_t *length)
{
    if (block)
        *block = nullptr;
    if (length)
        *length = 0;
    SlotState *state = ActiveSlot(slot);
    if (!state || !state->queueOpen || state->queuePaused || (!state->probe && !state->paQueue) ||
        (!state->demo && !Touch(state->device)))
        return;
    state->queueBlockThread = std::this_thread::get_id();
    if (!state->probe) {
        const PaReadQueue::Delivery delivery = state->paQueue->Next(state->queueBlock);
        if (delivery.loseDevice) {
            if (!state->demo)
                Detach(state->device);
            return;
        }
        if (block)
            *block = const_cast<void *>(delivery.block);
        if (length)
            *length = delivery.length;
        return;
    }
    state->queueBlock = state->probe->NextBlock();
    if (block)
        *block = state->queueBlock.data();
    if (length)
        *length = static_cast<int32_t>(state->queueBlock.size());
}

// Ends the probe and the PA queue but leaves the queue object in place, so its status and
// PaDelivered can still be asked.
void SimulatedInstrument::StopRun(int32_t slot)
{
    SlotState *state = ActiveSlot(slot);
    if (!state)
        return;
    state->laRunning = false;
    state->queuePaused = false;
    state->probe.reset();
    // A device with the endless fault goes on delivering after the stop.
    if (state->paQueue && !(state->tuningRun && traffic.tune.endless))
        state->paQueue->Stop();
}

// Gives up the block ReadQueue handed out and counts it when that happens on another thread than
// the read. It goes by the slot number alone, so a lost device's block can be ended too; an empty
// block is not counted.
void SimulatedInstrument::EndBlockLife(int32_t slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    SlotState &state = slots[static_cast<size_t>(slot)];
    std::vector<uint8_t> &block = state.queueBlock;
    if (!block.empty() && state.queueBlockThread != std::this_thread::get_id())
        ++foreignBlockEnds[static_cast<size_t>(slot)];
    block.clear();
    block.shrink_to_fit();
}

// Starts what laRun means for the slot: a PA monitor, or a channel capture assembled in order as
// memory size, generator, encoder with sample budget, clock sampler, trigger place and trigger
// plan. The capture is stored in the slot last, once it is fully set up.
void SimulatedInstrument::StartCapture(int32_t slot)
{
    SlotState *state = ActiveSlot(slot);
    if (!state)
        return;
    if (PaRenderer(*state) && !RunsLaCapture(*state)) {
        StartMonitor(*state);
        return;
    }
    state->laRunning = true;
    auto run = std::make_shared<CaptureRun>();
    const uint64_t rate = state->sampleRate ? state->sampleRate : kDefaultRate;
    run->memoryBytes = std::max<uint64_t>(uint64_t(state->triggerMemoryMiB) * kMiB, kMinimumMemory);
    const TrafficDescription channels = ChannelTraffic(traffic);
    std::string error;
    if (!run->generator.Setup(channels, rate, &error)) {
        // Too fast for this rate: the capture carries no serial traffic.
        TrafficDescription quiet;
        quiet.seed = channels.seed;
        run->generator.Setup(quiet, rate, &error);
    }
    // The slot's LA flag picks the memory form. Without it the memory is transitional, and 2 MiB
    // cover up to 8,388,608 samples, 4 for each byte.
    if (!state->laMode) {
        const int factor = static_cast<int>(RateFactor(rate));
        const uint32_t reported = state->protocolId < 1000 ? state->protocolId + 1000 : state->protocolId;
        run->encoder.Setup(CaptureMemoryEncoder::Form::Transitional, 32, factor, reported == kSdModeId ? 1 : -1,
                           state->stateMode);
        run->sampleBudget = run->memoryBytes * kTransitionalSamplesPerByte;
    } else if (state->channelWidth >= 128) {
        run->encoder.Setup(CaptureMemoryEncoder::Form::Blocks128, 128);
        // A sample takes 16 bytes at 128 channels and 8 at 64, so 2 MiB hold 131,072 or 262,144 of
        // them.
        run->sampleBudget = run->memoryBytes / 16;
    } else if (state->channelWidth >= 64) {
        run->encoder.Setup(CaptureMemoryEncoder::Form::Words64, 64);
        run->encoder.SetProtocolChannelMap(MapsProtocolChannels(state->protocolId));
        run->sampleBudget = run->memoryBytes / 8;
    } else {
        // Widths are rounded down to a packed form, 8 at the least: 20 channels are stored as 16,
        // and 2 MiB then hold 1,048,576 samples.
        const int channels = state->channelWidth >= 32 ? 32 : (state->channelWidth >= 16 ? 16 : 8);
        run->encoder.Setup(CaptureMemoryEncoder::Form::Packed, channels);
        run->sampleBudget = run->memoryBytes * 8 / uint64_t(channels);
    }
    // A level block asking for its sequence clock takes the clock block as
    // its own: the capture keeps its timing rows then.
    const std::vector<uint8_t> &block = state->commandBlock;
    // The size is tested first, so byte 28 is read from a block known to have the level block's
    // size.
    const bool sequenceClock = block.size() == LaTriggerProgram::kLevelBlockSize && (block[28] & 0x80);
    if (state->stateMode && !sequenceClock)
        run->sampler.Setup(state->stateClock);
    // Needs the encoder's form and the sample budget, so it comes after the encoder is set up.
    run->triggerSample = TriggerMemorySample(*run, state->triggerPercent, rate);
    PlanTrigger(*state, *run, rate);
    state->capture = run;
}

// Finds the memory sample at which the trigger is recorded. The percentage is held to 0 to 100.
uint64_t SimulatedInstrument::TriggerMemorySample(const CaptureRun &run, int triggerPercent, uint64_t rate)
{
    const uint64_t percent = uint64_t(std::max(0, std::min(triggerPercent, 100)));
    // Transitional memory marks its trigger in the sample word itself.
    if (run.encoder.EncodedForm() == CaptureMemoryEncoder::Form::Transitional)
        return run.sampleBudget * percent / 100;
    // The pre-trigger part is whole 16-byte fill units of the memory; the
    // trigger is recorded the status's fine offsets after it (A in rate-factor
    // steps, then B samples), and the program reads it back from them.
    const uint64_t units = run.memoryBytes / 16;
    const uint64_t perUnit = units ? run.sampleBudget / units : 0;
    // Rounds down to whole units: 10% of 2 MiB is 209,715 bytes, or 13,107 units; at 64 channels a
    // unit holds 2 samples, which gives 26,214, and at 200 MHz the fine offsets add 3 + 5 for
    // sample 26,222.
    const uint64_t preTrigger = perUnit * (run.memoryBytes * percent / 100 / 16);
    return preTrigger + uint64_t(kFineOffsetA) * RateFactor(rate) + kFineOffsetB;
}

// The capture stays in the slot, so its memory can be read after the stop.
void SimulatedInstrument::StopCapture(int32_t slot)
{
    if (SlotState *state = ActiveSlot(slot)) {
        state->laRunning = false;
        if (state->monitor)
            state->monitor->Stop();
        // A tuning sweep stops on laStop as a PA run does on paStop.
        if (state->tuningRun)
            StopRun(slot);
    }
}

// Finds what draws PA frames for the selected protocol; null means the slot has no PA runs. A bus
// name from the offer goes before the protocol id.
const PaFrameRenderer *SimulatedInstrument::PaRenderer(const SlotState &slot) const
{
    const uint32_t reported = slot.protocolId < 1000 ? slot.protocolId + 1000 : slot.protocolId;
    if (slot.protocolId == 0)
        return nullptr;
    const PaFrameRenderer *renderer =
        slot.bus.empty() ? PaFrameRenderers::ForProtocol(reported) : PaFrameRenderers::Find(slot.bus);
    // An LA mode's id has PA runs only where a bus form draws it: 1310 is
    // eMMC's and the storage tuning capture's alike, and the kept block
    // tells a laRun which of them it starts (RunsLaCapture).
    if (std::find(std::begin(kLaModes), std::end(kLaModes), reported) != std::end(kLaModes) &&
        !(renderer && renderer->DrawsProtocol(reported)))
        return nullptr;
    return renderer;
}

// Returns a function that makes a new stream on each call. It holds its own copies of traffic,
// settings and configuration block, and so depends on neither the slot nor later changes. A demo
// slot is passed as device -1.
PaMonitorMemory::StreamFactory SimulatedInstrument::PaStreamFactory(const SlotState &slot) const
{
    // The run keeps the traffic as it was when it began.
    const PaFrameRenderer *renderer = PaRenderer(slot);
    const std::shared_ptr<const TrafficDescription> description =
        std::make_shared<TrafficDescription>(BusTraffic(traffic, renderer));
    const std::shared_ptr<const std::vector<uint8_t>> fixed = paStream;
    const int device = slot.demo ? -1 : slot.device;
    const uint64_t rate = slot.sampleRate ? slot.sampleRate : kDefaultRate;
    const int lineBit = slot.lineBit;
    const std::vector<uint8_t> config = slot.commandBlock;
    return [description, fixed, renderer, device, rate, lineBit, config]() {
        auto stream = std::make_unique<PaStream>();
        if (fixed)
            stream->SetFixed(fixed);
        else
            stream->Setup(*description, renderer, device, rate, lineBit, config);
        return stream;
    };
}

bool SimulatedInstrument::RunsLaCapture(const SlotState &slot) const
{
    // laRun serves the monitor of a PA run and the LA capture with a protocol
    // trigger alike: the form last set tells them apart. Before either was
    // set the kept block does, once the protocol's PA configuration block
    // has a known size.
    if (slot.runForm != SlotState::RunForm::Unset)
        return slot.runForm == SlotState::RunForm::La;
    const uint32_t reported = slot.protocolId < 1000 ? slot.protocolId + 1000 : slot.protocolId;
    const std::vector<ProtocolOffer> offers = SlotOffers(slot);
    const ProtocolOffer *offer = FindOffer(offers, reported);
    // Without a known block size the answer is false, which StartCapture takes as a PA run.
    return offer && offer->configSize > 0 && slot.commandBlock.size() != size_t(offer->configSize);
}

// Decides whether the kept configuration block can drive a PA run. The size is checked before the
// renderer looks at the contents; a refusal puts the reason in `lastError`, and success leaves the
// text there as it was.
bool SimulatedInstrument::JudgeCommandBlock(const SlotState &slot, const PaFrameRenderer &renderer)
{
    const uint32_t reported = slot.protocolId < 1000 ? slot.protocolId + 1000 : slot.protocolId;
    const std::vector<ProtocolOffer> offers = SlotOffers(slot);
    const ProtocolOffer *offer = FindOffer(offers, reported);
    const auto refuse = [&](const std::string &why) {
        lastError = "PA run of protocol " + std::to_string(reported) + " delivers nothing: " + why;
        return false;
    };
    if (slot.commandBlock.empty())
        return refuse("no configuration block was sent (command 1)");
    if (offer && offer->configSize > 0 && slot.commandBlock.size() != size_t(offer->configSize))
        return refuse("configuration block of " + std::to_string(slot.commandBlock.size()) +
                      " bytes, the protocol takes " + std::to_string(offer->configSize));
    std::string why;
    if (!renderer.JudgeConfigBlock(slot.commandBlock, &why))
        return refuse(why);
    return true;
}

void SimulatedInstrument::StartMonitor(SlotState &slot)
{
    if (slot.monitor && slot.monitor->Running()) {
        // The program's end of the watch phase: take the trigger now.
        slot.monitor->Finish();
        return;
    }
    auto monitor = std::make_shared<PaMonitorMemory>();
    PaMonitorMemory::Setting setting;
    // A model without a memory size counts as 1 MiB; a slot without trigger memory watches over
    // the whole device memory.
    const uint64_t deviceMemory = uint64_t(std::max(SlotModel(slot).memoryMiB, 1)) * kMiB;
    setting.memoryBytes = slot.triggerMemoryMiB ? uint64_t(slot.triggerMemoryMiB) * kMiB : deviceMemory;
    setting.triggerPercent = slot.triggerPercent;
    setting.triggerArmed = slot.triggerState != 0;
    setting.deviceMemoryBytes = deviceMemory;
    setting.headerAt512 = (settings.faults & StandInFaultFirmwareSecondHalf) != 0;
    // Stays empty when the block is refused: the monitor is armed all the same, and the reason
    // stands in LastError.
    PaMonitorMemory::StreamFactory factory;
    const PaFrameRenderer *renderer = PaRenderer(slot);
    if (renderer && JudgeCommandBlock(slot, *renderer))
        factory = PaStreamFactory(slot);
    monitor->Arm(factory, setting, traffic.pa);
    slot.monitor = monitor;
}

// A nonzero value arms the trigger for a later monitor; the value 1 also forces a channel capture
// that is already there.
void SimulatedInstrument::SetTriggerState(int32_t slot, int32_t value)
{
    SlotState *state = ActiveSlot(slot);
    if (!state)
        return;
    state->triggerState = value;
    if (value == 1 && state->capture) {
        CaptureRun &run = *state->capture;
        run.forced = true;
        // A trigger still searched for lands where the search has come.
        if (!run.found)
            run.Found(run.searchAt, "forced", run.statusReads);
    }
}

// Turns the count of status reads into one of four steps; the fill level is that many quarters of
// the memory.
void SimulatedInstrument::FillCaptureStatus(const CaptureRun &run, FirmwareInfoBlock &status) const
{
    // Reads since laRun: 1 pre-trigger, then waiting (bit 16) until the
    // trigger is found, triggered at the read after, complete at the next.
    int step = 1;
    // If the trigger is found at read 2, that read still shows step 2, waiting; read 3 gives step
    // 3, triggered, and read 4 gives step 4, complete. A force goes straight to 4.
    if (run.forced)
        step = 4;
    else if (run.statusReads >= 2)
        step = run.found ? std::min(4, 2 + std::max(0, run.statusReads - run.foundRead)) : 2;
    const bool triggeredBit = !(settings.faults & StandInFaultNoTriggeredBit);
    // Dividing by 16 gives fill units: 2 MiB are 131,072 units, so step 2 reports 65,536.
    status.FillUnits = static_cast<uint32_t>(run.memoryBytes / 16 * uint64_t(std::max(step, 1)) / 4);
    // Sample offset in the low byte, rate-factor steps in the next: 0x305.
    status.CaptureState = kFineOffsetB | (kFineOffsetA << 8);
    if (step == 2)
        status.CaptureState |= FirmwareInfoBlock::kWaitingForTrigger;
    if (step >= 3 && triggeredBit)
        status.CaptureState |= FirmwareInfoBlock::kTriggered;
    if (step >= 4)
        status.Flags = FirmwareInfoBlock::kCaptureComplete;
}

// Builds the record stream of a tuning sweep up front and serves it from a PA queue. Three things
// must be in place: a tune line in the traffic, a 504-byte command block and 180 bytes of taps. If
// one is missing, the queue opens without a stream and `lastError` names the first that lacks.
void SimulatedInstrument::OpenTuningQueue(SlotState &state, int32_t slot, int32_t blocks, int32_t blockSize)
{
    // The tuning block: channels, a one-state program, the 79-byte command
    // record at 137 (tODLY in byte 2, trigger commands in 13-20).
    constexpr size_t kBlockSize = 504;
    constexpr size_t kCommandRecord = 137;
    state.tuningRun = true;
    auto queue = std::make_shared<PaReadQueue>();
    std::unique_ptr<PaStream> stream;
    if (!traffic.tune.present) {
        lastError = "tuning capture: the traffic description has no tune line";
    } else if (state.commandBlock.size() != kBlockSize) {
        lastError = "tuning capture: the last command-1 block has " + std::to_string(state.commandBlock.size()) +
                    " bytes, not the 504 of the tuning block";
    } else if (state.tuningTaps.size() != 180) {
        lastError = "tuning capture: no tap set";
    } else {
        TuningRunInput input;
        for (int i = 0; i < 22; ++i) {
            // The 180 bytes are a 4-byte head and 22 pairs of 4-byte values, channel then tap:
            // pair 0 is at 4 and 8, pair 21 at 172 and 176, ending at 180.
            std::memcpy(&input.channel[i], state.tuningTaps.data() + 4 + 8 * i, 4);
            std::memcpy(&input.tap[i], state.tuningTaps.data() + 8 + 8 * i, 4);
        }
        input.thresholdMv = state.groupThresholds[0] ? state.groupThresholds[0] : 800;
        const uint8_t *record = state.commandBlock.data() + kCommandRecord;
        input.todlySteps = TuningHost::TodlySteps(record[2]);
        // Bytes 13 to 20 of the record can name up to eight commands; entries of 0x10 are skipped.
        for (int i = 13; i <= 20; ++i)
            if (record[i] != 0x10)
                input.triggerCommands.push_back(record[i]);
        input.sampleRate = state.sampleRate ? state.sampleRate : 2400000000ull;
        input.seed = traffic.seed ^ uint64_t(slot);
        // An endless sweep gets four times the commands, and StopRun leaves its queue running.
        input.commands = traffic.tune.endless ? 1200 : 300;
        stream = std::make_unique<PaStream>();
        stream->SetFixed(std::make_shared<const std::vector<uint8_t>>(TuningHost::Records(traffic.tune, input)));
    }
    queue->Open(std::move(stream), traffic.pa, traffic.seed ^ uint64_t(slot), blocks, blockSize);
    state.paQueue = queue;
}
