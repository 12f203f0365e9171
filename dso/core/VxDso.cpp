/*
 * Runs an oscilloscope through a dynamically loaded library by sending text commands and parsing
 * the replies. Everything about the instrument sits in one process-wide record, so VxDso objects
 * share the connection, the model row, the settings and the sample buffer, while level scales,
 * masks and the last error stay in each object. An open loads the library, identifies the model
 * and fills in defaults; Arm then prepares and starts the scope. IsDataReady has to see the
 * finished capture before ReadWaveforms, because it sizes the buffer that the read fills. The
 * setters mostly change stored values, which reach the scope when Arm runs with pushing switched
 * on.
 */
#include "dso/core/VxDso.h"

#include "dso/core/ByteSampleExtremes.h"
#include "dso/core/DsoSampleBuffer.h"
#include "dso/core/VisaDsoBase.h"
#include "dso/core/VxDsoModels.h"
#include "visa/core/VisaLibraryNames.h"
#include "vxvisa/VxVisaEntryPoints.h"

#include <QLibrary>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace vxdso {

constexpr int kReplyBytes = 1024;
constexpr int kShortReply = 64;
constexpr int kIdentityText = 31;
// Size of the per-channel arrays, and the bound the setters check. It is not the number of
// channels the connected scope has; channels() gives that.
constexpr int kChannels = StackDso::DsoMaxChannels;

// What the open writes into the arm record and Arm sends with it.
struct ArmSettings
{
    quint32 Mode = 0;
    quint32 Flags = 0; // bit n: channel n AC; bit 16 + n: channel n bandwidth-limited
    qint64 SampleRate = 0;
    qint32 Constant = 167000;
    qint64 TriggerOffsetPs = 0;
    qint32 RecordLength = 0;
};

// The instrument state of the one scope the maker's library serves.
struct Shared
{
    QLibrary library;
    VxViOpenRMFn openRM = nullptr;
    VxViCloseRMFn closeRM = nullptr;
    VxViWriteFn write = nullptr;
    VxViReadFn read = nullptr;
    VxViErrCodeFn errCode = nullptr;
    std::mutex lock; // held around every command and the read of its reply
    bool installed = false;

    bool connected = false;
    // 0 or 1. With 1, Arm writes the stored settings to the scope, and ChannelPosition hands back
    // the caller's value instead of the scope's.
    int push = 0;
    // Row in the model table, or -1 while no scope is identified. At -1 channels() returns 0, so
    // the per-channel loops do nothing.
    int modelIndex = -1;
    int identityEntry = -1;
    DsoModelRecord row = {};
    // Scanned from the largest rate to the smallest, up to a 0 that ends the table.
    const qint64 *rates = VxDsoRates;
    qint64 sampleRate = 100000000;
    // Seconds per sample, the inverse of sampleRate; change the two together.
    double period = 1e-8;
    double triggerPosition = 0; // percent
    // Samples per channel. It can exceed the buffer's stride: after an open it holds the model's
    // memory depth although no buffer exists yet.
    qint64 recordLength = 0;
    // Index last given to SelectHorizontalTable; Arm sets -1 to force a new buffer on the next
    // selection.
    int horizontalIndex = 0;
    // Signed 16-bit, one stride (the record length) per capture; a channel
    // that holds no samples of the last read has length 0.
    DsoSampleBuffer samples{2};
    // Microvolts, whereas the scope's VOLTS command works in millivolts.
    qint64 voltsPerDiv[kChannels] = {};
    qint64 channelOffset[kChannels] = {};
    // The factor in the low bits; bit 31 is set for a current probe.
    qint32 probeFactor[kChannels] = {};
    qint32 position[kChannels] = {};
    // Peak-to-peak, high and low value of each channel, in that order, in millivolts.
    double measurement[kChannels][3] = {};
    ArmSettings arm;
};

Shared &shared()
{
    // Built on the first call and kept until the program ends, so every object and helper sees the
    // same state.
    static Shared state;
    return state;
}

int channels()
{
    const Shared &s = shared();
    return s.modelIndex >= 0 ? std::min(s.row.Channels, kChannels) : 0;
}

void closeLibrary()
{
    Shared &s = shared();
    if (s.library.isLoaded()) {
        // The session must end before the unload, because closeRM points into the library. The
        // pointers are nulled afterwards for the same reason: a call through one of them would
        // jump into unmapped code.
        if (s.closeRM)
            s.closeRM();
        s.library.unload();
        s.library.setFileName(QString());
    }
    s.openRM = nullptr;
    s.closeRM = nullptr;
    s.write = nullptr;
    s.read = nullptr;
    s.errCode = nullptr;
    s.installed = false;
    s.connected = false;
}

// One command; a failed write clears the connected byte. Call with the lock.
bool sendLocked(const QByteArray &command)
{
    Shared &s = shared();
    if (!s.library.isLoaded() || !s.write)
        return false;
    // A negative result is the failure sign; zero and above count as written.
    if (s.write(command.constData()) < 0) {
        s.connected = false;
        return false;
    }
    return true;
}

bool send(const QByteArray &command)
{
    // The mutex is not recursive. Code that already holds it must call sendLocked, since calling
    // send or query there would block forever.
    std::lock_guard<std::mutex> hold(shared().lock);
    return sendLocked(command);
}

// A command and its reply as text (at most size bytes); false when the write
// fails or no reply arrives.
bool query(const QByteArray &command, QByteArray *reply, int size = kReplyBytes)
{
    Shared &s = shared();
    // Held across both the write and the read, so another thread cannot slip in a command and take
    // this reply.
    std::lock_guard<std::mutex> hold(s.lock);
    if (!sendLocked(command) || !s.read)
        return false;
    char buffer[kReplyBytes + 1];
    const int got = s.read(buffer, std::min(size, kReplyBytes));
    // An empty reply counts as a failure, so after a true result at least one byte was received.
    if (got <= 0)
        return false;
    *reply = QByteArray(buffer, std::min(got, kReplyBytes));
    // The text ends at the first NUL, so that padding or a counted terminator does not spoil exact
    // comparisons such as reply != "EXT".
    const int end = reply->indexOf('\0');
    if (end >= 0)
        reply->truncate(end);
    return true;
}

bool queryNumber(const QByteArray &command, double *value, int size = kReplyBytes)
{
    QByteArray reply;
    return query(command, &reply, size) && VisaDsoBase::ParseNumber(reply, value);
}

bool queryStatus(int *status)
{
    double value = 0;
    // Written as a negated range so that NaN fails too; the limit also keeps the conversion to int
    // in range.
    if (!queryNumber(QByteArrayLiteral("*STB?"), &value) || !(value >= 0 && value < 65536.0))
        return false;
    *status = int(value);
    return true;
}

QByteArray channelCommand(const char *form, int channel)
{
    // Channels count from 0 here and from 1 on the scope: channel 0 turns "CH%d:VOLTS?" into
    // "CH1:VOLTS?".
    return QByteArray(form).replace("%d", QByteArray::number(channel + 1));
}

// The record lengths a scope may report: up to twice the row's memory, and
// what the memory budget holds for 16-bit samples of every channel.
bool usableLength(double reported, qint64 *length)
{
    const Shared &s = shared();
    // Only whole numbers from 1 up pass, which makes the later conversion to qint64 exact.
    if (!std::isfinite(reported) || reported < 1 || reported != std::floor(reported))
        return false;
    const double deepest = 2.0 * std::max<double>(s.row.MemoryDepth, s.row.Words[VxWordMemory]);
    if (reported > deepest)
        return false;
    // Computed in double so that a huge report cannot overflow. For 4 channels, 10,000,000 samples
    // need 10,000,000 x 4 x 2 = 80,000,000 bytes.
    if (reported * std::max(channels(), 1) * 2 > double(VisaDsoBase::MemoryBudget()))
        return false;
    *length = qint64(reported);
    return true;
}

// A zero-filled buffer of channels x length samples; every channel counts
// as read (it holds its zeros).
bool makeBuffer(qint64 length)
{
    Shared &s = shared();
    // Length and buffer change together. When the fill fails the length becomes 0, and
    // ReadWaveforms and ChannelSamples then refuse to work.
    if (!s.samples.Fill(std::max(channels(), 1), length, 0)) {
        s.recordLength = 0;
        return false;
    }
    s.recordLength = length;
    return true;
}

bool haveBuffer()
{
    return shared().samples.Stride() > 0;
}

qint64 horizontalScale(qint64 rate)
{
    const Shared &s = shared();
    const VxDsoScaleRow *table = VxDsoIsFastRow(s.modelIndex) ? VxDsoFastScales : VxDsoScales;
    // Keeps the last row whose rate is not below the wanted one, so the table must run from high
    // to low and end with rate 0. With rows 1000, 500 and 250, a rate of 400 ends on the 500 row;
    // 2000 matches none and takes the first row's scale.
    qint64 scale = table[0].Scale;
    for (const VxDsoScaleRow *row = table; row->Rate > 0; ++row) {
        if (row->Rate >= rate)
            scale = row->Scale;
    }
    return scale;
}

} // namespace vxdso

// Resets shared state, not just this object: an earlier object's model and samples are gone as
// well, and channels() is 0 until the next open. A loaded library stays loaded.
VxDso::VxDso()
{
    vxdso::Shared &s = vxdso::shared();
    std::lock_guard<std::mutex> hold(s.lock);
    s.samples.Release();
    s.recordLength = 0;
    s.modelIndex = -1;
    s.horizontalIndex = 0;
    s.push = 0;
    for (double &scale : m_levelScale)
        scale = 1.0;
}

// Frees the shared buffer and closes the shared session, so destroying one object disconnects any
// other that is still in use.
VxDso::~VxDso()
{
    vxdso::Shared &s = vxdso::shared();
    {
        std::lock_guard<std::mutex> hold(s.lock);
        s.samples.Release();
        s.recordLength = 0;
    }
    vxdso::closeLibrary();
}

// Both arguments are ignored; the library itself is asked for its scope.
bool VxDso::Open(const QString &, int)
{
    return OpenDefault();
}

bool VxDso::Connect(quint32, int)
{
    return OpenDefault();
}

// Can be called again: the old session is closed first while the library stays loaded. The
// connected flag is set only at the very end, so a failure on the way leaves the object
// disconnected with the library closed and m_lastError set.
bool VxDso::OpenDefault()
{
    vxdso::Shared &s = vxdso::shared();
    s.modelIndex = -1;
    if (s.closeRM && s.library.isLoaded())
        s.closeRM();
    s.openRM = nullptr;
    s.connected = false;

    if (!s.library.isLoaded()) {
        s.library.setFileName(visa::LibraryFileFor(visa::MakerLibraryName()));
        s.library.load();
    }
    if (s.library.isLoaded()) {
        s.openRM = reinterpret_cast<VxViOpenRMFn>(s.library.resolve("viOpenRM"));
        s.closeRM = reinterpret_cast<VxViCloseRMFn>(s.library.resolve("viCloseRM"));
        s.write = reinterpret_cast<VxViWriteFn>(s.library.resolve("viWrite"));
        s.read = reinterpret_cast<VxViReadFn>(s.library.resolve("viRead"));
        s.errCode = reinterpret_cast<VxViErrCodeFn>(s.library.resolve("viErrCode"));
    }
    // viErrCode is the one optional entry point; it merely refines the error below. Without any of
    // the other four no command could be exchanged.
    if (!s.library.isLoaded() || !s.openRM || !s.closeRM || !s.write || !s.read) {
        vxdso::closeLibrary();
        m_lastError = DsoErrorNoLibrary;
        return false;
    }
    if (s.openRM(0) == 0) {
        // The error code has to be fetched before closeLibrary, which ends the session and clears
        // the errCode pointer.
        m_lastError = (s.errCode && s.errCode() == VXVISA_ERR_REFUSED) ? DsoErrorRefused : DsoErrorNoLibrary;
        vxdso::closeLibrary();
        return false;
    }
    s.installed = true;

    double count = 0;
    // Accepts a whole number from 1 to kChannels; the per-channel arrays are indexed with it from
    // here on.
    if (!vxdso::queryNumber(QByteArrayLiteral("*NUMCHS?"), &count) ||
        !(count >= 1 && count <= vxdso::kChannels) || count != std::floor(count)) {
        vxdso::closeLibrary();
        m_lastError = DsoErrorNoLibrary;
        return false;
    }
    const int n = int(count);
    s.arm = vxdso::ArmSettings();

    QByteArray identity;
    IdentityInformation(1, &identity, nullptr);
    identity.truncate(vxdso::kIdentityText);
    int entry = -1;
    // The first entry contained in the identity wins. An entry whose text is part of another
    // entry's text must therefore stand after the longer one.
    for (int i = 0; VxDsoIdentityTable[i].Match; ++i) {
        if (identity.contains(VxDsoIdentityTable[i].Match)) {
            entry = i;
            break;
        }
    }
    if (entry < 0) {
        vxdso::closeLibrary();
        m_lastError = DsoErrorNoLibrary;
        return false;
    }
    const VxDsoIdentityRow &match = VxDsoIdentityTable[entry];
    s.identityEntry = entry;
    s.modelIndex = match.ModelRow;
    // A copy, because name, channel count, memory depth and some words are adjusted per instrument
    // while the table stays as it is.
    s.row = VxDsoModelTable[match.ModelRow];
    std::memset(s.row.Name, 0, sizeof s.row.Name);
    // Copying one byte less than the zeroed field holds keeps the name terminated, however long
    // the match text is.
    std::strncpy(s.row.Name, match.Match, sizeof s.row.Name - 1);
    s.row.Channels = n;
    s.rates = VxDsoIsFastRow(s.modelIndex) ? VxDsoFastRates : VxDsoRates;
    for (int c = 0; c < n; ++c) {
        // The factor stays 1 if the scope gives no usable probe answer.
        s.probeFactor[c] = 1;
        ProbeQuery(c);
    }
    const bool lastEntry = !VxDsoIdentityTable[entry + 1].Match;
    // For the last identity entry the depth depends on the channel count: 64,000,000 samples
    // become 16,000,000 with 6 channels and 32,000,000 with 4; other counts keep the full depth.
    if (lastEntry && s.row.MemoryDepth == 64000000) {
        if (n == 6)
            s.row.MemoryDepth = 16000000;
        else if (n == 4)
            s.row.MemoryDepth = 32000000;
    }

    // The word holds the range in hundredths of a percent, and half of it is the centre: 10000
    // gives 50. SetTriggerPosition divides by 100 to get the full range, here 100.
    s.triggerPosition = s.row.Words[VxWordTriggerRange] / 200.0;
    // What SetTriggerPosition computes for the centre position, where the distance term is 0.
    m_triggerOffset = -TriggerLatency;
    s.sampleRate = 100000000;
    s.period = 1e-8;
    std::fill(std::begin(s.voltsPerDiv), std::end(s.voltsPerDiv), 100000);
    std::fill(std::begin(s.channelOffset), std::end(s.channelOffset), 0);
    s.arm.Flags = 0;
    // One bit per channel: 4 channels give binary 1111.
    m_channelMask = (1u << n) - 1;
    // The buffer is made when a waveform arrives: until then no channel has
    // samples, and a deep model takes no memory for an unused capture.
    s.samples.Release();
    s.recordLength = s.row.MemoryDepth;
    m_lastError = DsoErrorNone;
    s.push = 0;
    s.connected = true;
    return true;
}

// The type selects the question: 1 the model text, 3 and 4 version numbers, 5 a product code, 7 a
// reading of the level scales. For types 1, 3 and 4 a true result does not prove that a reply
// came; without one the text is empty and the number keeps its old value.
bool VxDso::IdentityInformation(int type, QByteArray *text, int *number)
{
    vxdso::Shared &s = vxdso::shared();
    if (!s.library.isLoaded())
        return false;
    QByteArray reply;
    auto version = [&](const char *label) {
        if (!vxdso::query(QByteArrayLiteral("*IDN?"), &reply))
            return;
        const int at = reply.indexOf(label);
        if (at < 0)
            return;
        QByteArray part = reply.mid(at);
        const int comma = part.indexOf(',');
        if (comma >= 0)
            part.truncate(comma);
        double value = 0;
        if (number && VisaDsoBase::ParseNumber(part.mid(11), &value))
            *number = int(value);
    };
    switch (type) {
    case 1:
        if (text) {
            text->clear();
            if (vxdso::query(QByteArrayLiteral("*IDN?"), &reply)) {
                const int comma = reply.indexOf(',');
                // The first field without its leading six characters: "ABCDEF1234,X" gives "1234".
                // With no comma the text stays empty.
                if (comma >= 0)
                    *text = reply.left(comma).mid(6);
            }
        }
        break;
    case 3:
        version("H/W Ver:1.");
        break;
    case 4:
        version("F/W Ver:1.");
        break;
    case 5: {
        vxdso::query(QByteArrayLiteral("*IDN?"), &reply);
        int last = 0;
        // Stops on the last real entry by looking one ahead, so the table needs at least one entry
        // before its terminator.
        while (VxDsoIdentityTable[last + 1].Match)
            ++last;
        if (number)
            *number = VxDsoIdentityTable[last].ProductCode;
        break;
    }
    case 7:
        return ReadLevels();
    default:
        if (number)
            *number = 0;
        break;
    }
    return true;
}

// Fetches the factors that turn raw samples into volts. One bad channel does not stop the loop: it
// gets scale 0 and loses its samples, the others are still read, and the result is false.
bool VxDso::ReadLevels()
{
    bool ok = true;
    for (int c = 0; c < vxdso::channels(); ++c) {
        double scale = 0;
        double offset = 0;
        double voltOffset = 0;
        // The source must be selected first, since the WFMPRE queries carry no channel number. The
        // && chain stops at the first failure, so values from a different source are not mixed in.
        const bool read = vxdso::send(vxdso::channelCommand("DATA:SOURCE:CH%d", c)) &&
                          vxdso::queryNumber(QByteArrayLiteral("WFMPRE:YMUL?"), &scale) &&
                          vxdso::queryNumber(QByteArrayLiteral("WFMPRE:YOFSA?"), &offset) &&
                          vxdso::queryNumber(QByteArrayLiteral("WFMPRE:YOFSB?"), &voltOffset);
        if (!read || !VisaDsoBase::CheckScale(scale)) {
            // No usable scale: the channel shows no waveform.
            m_levelScale[c] = 0;
            m_levelOffset[c] = 0;
            m_voltOffset[c] = 0;
            vxdso::shared().samples.SetLength(c, 0);
            ok = false;
            continue;
        }
        m_levelScale[c] = scale;
        m_levelOffset[c] = offset;
        m_voltOffset[c] = voltOffset;
    }
    return ok;
}

// Updates the stored factor only when both replies are usable; otherwise the previous one stays. A
// current probe is asked with its own command.
bool VxDso::ProbeQuery(int channel)
{
    vxdso::Shared &s = vxdso::shared();
    QByteArray type;
    if (!vxdso::query(vxdso::channelCommand("CH%d:PROBETYPE?", channel), &type))
        return false;
    const bool current = type == "CURRENT";
    double factor = 0;
    if (!vxdso::queryNumber(vxdso::channelCommand(current ? "CH%d:PROBECURRENT?" : "CH%d:PROBE?", channel),
                            &factor) ||
        !(factor >= 1 && factor <= 1000000))
        return false;
    // The limit of 1,000,000 leaves bit 31 free for the marker. A current probe with factor 10
    // becomes 0x8000000A, which is negative as a qint32.
    s.probeFactor[channel] = qint32(quint32(factor) | (current ? 0x80000000u : 0u));
    return true;
}

bool VxDso::IsConnected()
{
    vxdso::Shared &s = vxdso::shared();
    QByteArray reply;
    // A reply alone does not make the scope connected: it returns the flag that OpenDefault set
    // and that failed writes clear.
    if (vxdso::query(QByteArrayLiteral("*STB?"), &reply))
        return s.connected;
    s.connected = false;
    return false;
}

// True once status bit 128 reports data and a buffer of the reported length exists. If the length
// changed or no buffer was made yet, a zeroed one is created, which drops earlier samples;
// otherwise the buffer is left alone.
bool VxDso::IsDataReady()
{
    vxdso::Shared &s = vxdso::shared();
    int status = 0;
    if (!s.connected || !s.installed || !vxdso::queryStatus(&status) || !(status & 128))
        return false;
    double reported = 0;
    qint64 length = 0;
    if (!vxdso::queryNumber(QByteArrayLiteral("HORIZONTAL:RECORDLENGTH?"), &reported) ||
        !vxdso::usableLength(reported, &length))
        return false;
    if (length != s.recordLength || !vxdso::haveBuffer())
        return vxdso::makeBuffer(length);
    return true;
}

int VxDso::RunState()
{
    int status = 0;
    if (!vxdso::shared().installed || !vxdso::queryStatus(&status))
        return 0;
    // The low four bits hold the run state and the higher ones are flags: status 130 is 128 + 2,
    // triggered with data ready. State 4, which Arm treats as stopped, falls to 0 here, as does a
    // failed query.
    switch (status & 15) {
    case 0:
    case 1:
        return RunStateArmed;
    case 2:
        return RunStateTriggered;
    default:
        return 0;
    }
}

// Rounds up to a table rate, so the capture is not coarser than asked unless the table or the
// model's limit ends first. With rates 1000, 500 and 250, a request for 400 gives 500, 100 gives
// 250 and 2000 gives 1000.
qint64 VxDso::SetSampleRate(qint64 samplesPerSecond)
{
    vxdso::Shared &s = vxdso::shared();
    const qint64 *rates = s.rates;
    int i = 0;
    while (rates[i] > 0 && rates[i] > samplesPerSecond)
        ++i;
    qint64 rate;
    if (rates[i] == 0)
        rate = rates[i - 1]; // below every entry: the smallest
    else if (rates[i] == samplesPerSecond || i == 0)
        rate = rates[i];
    else
        rate = rates[i - 1]; // the next larger rate
    // The model's limit comes last, so the result may be a rate that is not in the table.
    if (s.modelIndex >= 0 && s.row.MaxSampleRate > 0)
        rate = std::min<qint64>(rate, qint64(s.row.MaxSampleRate));
    s.sampleRate = rate;
    s.period = 1.0 / double(rate);
    return rate;
}

qint64 VxDso::SampleRate()
{
    return vxdso::shared().sampleRate;
}

double VxDso::SamplePeriod()
{
    return vxdso::shared().period;
}

// Rounds down, unlike SetSampleRate: with steps 100000, 50000 and 20000, a request for 60000 gives
// 50000, and one below every step gives the smallest. The scan needs a descending table ended by
// 0. The return value is the step actually stored.
int VxDso::SetVoltsPerDiv(int channel, int microVolts)
{
    if (channel < 0 || channel >= vxdso::kChannels)
        return 0;
    int i = 0;
    while (VxDsoVoltsPerDiv[i] > 0 && VxDsoVoltsPerDiv[i] > microVolts)
        ++i;
    const qint64 value = VxDsoVoltsPerDiv[i] > 0 ? VxDsoVoltsPerDiv[i] : VxDsoVoltsPerDiv[i - 1];
    vxdso::shared().voltsPerDiv[channel] = value;
    return int(value);
}

int VxDso::VoltsPerDiv(int channel)
{
    return channel >= 0 && channel < vxdso::kChannels ? int(vxdso::shared().voltsPerDiv[channel]) : 0;
}

bool VxDso::SetCoupling(int channel, int ac)
{
    if (channel < 0 || channel >= vxdso::kChannels)
        return false;
    vxdso::ArmSettings &arm = vxdso::shared().arm;
    // Kept twice: as a bit for the arm record, and below as the caller's own value for Coupling to
    // return.
    arm.Flags = ac ? (arm.Flags | (1u << channel)) : (arm.Flags & ~(1u << channel));
    m_coupling[channel] = ac;
    return true;
}

int VxDso::Coupling(int channel)
{
    return channel >= 0 && channel < vxdso::kChannels ? m_coupling[channel] : 0;
}

bool VxDso::SetBandwidthLimit(int channel, int limited)
{
    if (channel < 0 || channel >= vxdso::kChannels)
        return false;
    vxdso::ArmSettings &arm = vxdso::shared().arm;
    // The upper half of the flags, clear of the coupling bits: channel 1 uses bit 17.
    const quint32 bit = 1u << (16 + channel);
    arm.Flags = limited ? (arm.Flags | bit) : (arm.Flags & ~bit);
    m_bandwidth[channel] = limited;
    return true;
}

int VxDso::BandwidthLimit(int channel)
{
    return channel >= 0 && channel < vxdso::kChannels ? m_bandwidth[channel] : 0;
}

bool VxDso::SetTriggerPosition(double *position)
{
    if (!position)
        return false;
    vxdso::Shared &s = vxdso::shared();
    const double range = s.row.Words[VxWordTriggerRange] / 100.0;
    // A position out of range, or NaN, is replaced by the centre in the caller's variable, but
    // nothing is stored and the result is false.
    if (!(*position >= 0 && *position <= range)) {
        *position = range / 2;
        return false;
    }
    s.triggerPosition = *position;
    // Distance from the centre in seconds. With range 100, position 75, 10,000 samples and a
    // period of 1e-8, the record lasts 1e-4 s and the distance is 25 x 1e-4 / 100 = 2.5e-5 s, less
    // the latency. It uses the length and period of this moment, so set those first.
    m_triggerOffset = (*position - range / 2) * (double(s.recordLength) * s.period) / 100.0 - TriggerLatency;
    return true;
}

double VxDso::TriggerPosition()
{
    return vxdso::shared().triggerPosition;
}

// Reads each setting and writes it only where the scope differs, except the horizontal scale,
// which is sent each time. The first failure ends it, and settings already written stay on the
// scope.
bool VxDso::PushChannelSettings()
{
    vxdso::Shared &s = vxdso::shared();
    QByteArray reply;
    double value = 0;
    for (int c = 0; c < vxdso::channels(); ++c) {
        if (!vxdso::queryNumber(vxdso::channelCommand("CH%d:VOLTS?", c), &value))
            return false;
        // Stored microvolts against the scope's millivolts: 100000 is compared and sent as 100.
        if (qint64(value) != s.voltsPerDiv[c] / 1000 &&
            !vxdso::send(vxdso::channelCommand("CH%d:VOLTS ", c) +
                         QByteArray::number(s.voltsPerDiv[c] / 1000)))
            return false;
        if (!vxdso::queryNumber(vxdso::channelCommand("CH%d:Probe?", c), &value))
            return false;
        if (qint64(value) != s.probeFactor[c] &&
            !vxdso::send(vxdso::channelCommand("CH%d:Probe ", c) + QByteArray::number(s.probeFactor[c])))
            return false;
        const bool limited = s.arm.Flags & (1u << (16 + c));
        if (!vxdso::query(vxdso::channelCommand("CH%d:BWLimit?", c), &reply))
            return false;
        if (reply != (limited ? "20MHZ" : "FULL") &&
            !vxdso::send(vxdso::channelCommand(limited ? "CH%d:BWLimit 20MHZ" : "CH%d:BWLimit FULL", c)))
            return false;
        const bool ac = s.arm.Flags & (1u << c);
        if (!vxdso::query(vxdso::channelCommand("CH%d:Coupling?", c), &reply))
            return false;
        if (reply != (ac ? "AC" : "DC") &&
            !vxdso::send(vxdso::channelCommand(ac ? "CH%d:Coupling AC" : "CH%d:Coupling DC", c)))
            return false;
    }
    if (!vxdso::queryNumber(QByteArrayLiteral("Horizontal:RecordLength?"), &value))
        return false;
    if (qint64(value) != s.recordLength &&
        !vxdso::send("Horizontal:RecordLength " + QByteArray::number(s.recordLength)))
        return false;
    if (!vxdso::queryNumber(QByteArrayLiteral("Horizontal:TRIGGER:POSITION?"), &value))
        return false;
    if (value != s.triggerPosition &&
        !vxdso::send("Horizontal:TRIGGER:POSITION " + QByteArray::number(s.triggerPosition, 'f', 6) + '%'))
        return false;
    return vxdso::send("Horizontal:Scale " + QByteArray::number(vxdso::horizontalScale(s.sampleRate)));
}

// Sets up the external edge trigger, stops the scope, pushes the settings if asked, refreshes the
// probe factors and starts the scope. Trigger mode 1 skips both the trigger setup and the start.
// True means that the scope left the stopped state or that mode 1 had nothing to start.
bool VxDso::Arm(DsoArmOptions *options)
{
    vxdso::Shared &s = vxdso::shared();
    if (!s.installed)
        return false;
    const int mode = options ? options->Words[DsoArmOptions::TriggerMode] : 0;
    const int extra = options ? options->Words[DsoArmOptions::ExtraFlag] : 0;
    vxdso::ArmSettings &arm = s.arm;
    arm.Flags |= 0x300;
    // Each option adds its own bit: mode 2 with the extra flag gives 0x200000 + 1 + 4 = 0x200005.
    // Bit 0x10000, for mode 1, is what the tests below look at.
    arm.Mode = 0x200000 + (mode == 1 ? 0x10000 : 0) + (mode == 2 ? 1 : 0) + (extra == 1 ? 4 : 0);
    arm.SampleRate = s.sampleRate;
    arm.Constant = 167000;
    arm.TriggerOffsetPs = qint64(m_triggerOffset * 1e12 + 0.5);
    arm.RecordLength = qint32(s.recordLength);

    QByteArray reply;
    int status = 0;
    if (!(arm.Mode & 0x10000)) {
        if (!vxdso::query(QByteArrayLiteral("TRIGGER:A:METHOD?"), &reply))
            return false;
        if (reply != "EDGE RISING" && !vxdso::send(QByteArrayLiteral("TRIGGER:A:METHOD EDGE RISING")))
            return false;
        if (!vxdso::query(QByteArrayLiteral("TRIGGER:A:MODE?"), &reply))
            return false;
        // The query answers with a number although the command takes a word; "2" is the answer
        // taken as SINGLE.
        if (reply != "2" && !vxdso::send(QByteArrayLiteral("TRIGGER:A:MODE SINGLE")))
            return false;
        if (!vxdso::query(QByteArrayLiteral("TRIGGER:A:SOURCE?"), &reply))
            return false;
        if (reply != "EXT" && !vxdso::send(QByteArrayLiteral("TRIGGER:A:SOURCE EXT")))
            return false;
        if (!vxdso::queryStatus(&status))
            return false;
        // RUNSTOP toggles between running and stopped, so the state is checked first; sent to a
        // stopped scope (state 4) it would start it.
        if ((status & 15) != 4) {
            if (!vxdso::send(QByteArrayLiteral("RUNSTOP")) || !Pause(200))
                return false;
        }
    }
    if (s.push) {
        if (!PushChannelSettings())
            return false;
    } else {
        // No real index matches -1, so the next table selection builds a new buffer.
        s.horizontalIndex = -1;
    }
    // The results are ignored on purpose: a channel that does not answer keeps its last factor.
    for (int c = 0; c < vxdso::channels(); ++c)
        ProbeQuery(c);
    if (arm.Mode & 0x10000)
        return true;

    if (!vxdso::queryStatus(&status))
        return false;
    // Any state other than stopped (4) or triggered (2) counts as already running, and another
    // RUNSTOP would halt it.
    if ((status & 15) != 4 && (status & 15) != 2)
        return true;
    // A triggered scope is stopped first, so that the loop below begins from the stopped state and
    // its first toggle is a start.
    if ((status & 15) == 2 && !vxdso::send(QByteArrayLiteral("RUNSTOP")))
        return false;
    // Start it until it leaves the stopped state; a scope that stays stopped
    // (or a stop request) ends the wait.
    for (int round = 0; round < MaxRunStopRounds; ++round) {
        if (!vxdso::send(QByteArrayLiteral("RUNSTOP")) || !Pause(400) || !vxdso::queryStatus(&status))
            return false;
        if ((status & 15) != 4)
            return true;
    }
    return false;
}

// Reads what belongs to the waveform just transferred. The offset query names no channel, so the
// caller must have selected the source. After a failure, fields stored before it keep their new
// values.
bool VxDso::ReadChannelSettings(int channel, qint64 *xofs)
{
    vxdso::Shared &s = vxdso::shared();
    double value = 0;
    QByteArray reply;
    if (!vxdso::queryNumber(QByteArrayLiteral("WFMPRE:XOFS?"), &value, vxdso::kShortReply))
        return false;
    *xofs = qint64(value);
    if (!vxdso::queryNumber(vxdso::channelCommand("CH%d:VOLTS?", channel), &value, vxdso::kShortReply))
        return false;
    // Millivolts to microvolts: a reply of 50 is stored as 50000.
    s.voltsPerDiv[channel] = qint64(value) * 1000;
    if (!vxdso::queryNumber(vxdso::channelCommand("CH%d:OFFSET?", channel), &value))
        return false;
    s.channelOffset[channel] = qint64(value);
    if (!vxdso::queryNumber(vxdso::channelCommand("CH%d:POSition?", channel), &value, vxdso::kShortReply))
        return false;
    // Scaled by -4 and rounded: a reported 1.5 becomes -6.
    s.position[channel] = qint32(std::round(value * -4));
    const char *const items[3] = {"MEASurement:VPP?", "MEASurement:VHIGH?", "MEASurement:VLOW?"};
    for (int item = 0; item < 3; ++item) {
        if (!vxdso::query(items[item], &reply, vxdso::kShortReply) ||
            !VisaDsoBase::ParseNumber(reply, &value))
            continue; // a measurement the scope did not make is left as it was
        // The reply's unit decides: "250mV" is stored as 250, while a value of 1.2 without mV
        // counts as volts and becomes 1200.
        s.measurement[channel][item] = reply.contains("mV") ? value : value * 1000;
    }
    return true;
}

// Transfers all channels, then the timing, then the level scales. A failure during transfer or
// timing discards every channel, so no mix of old and new captures can be seen. A failure in the
// level scales also returns false, but channels with a usable scale keep their samples.
bool VxDso::ReadWaveforms()
{
    vxdso::Shared &s = vxdso::shared();
    if (!s.connected || !s.installed)
        return false;
    m_readState = 1;
    const int n = vxdso::channels();
    // The buffer is made when the scope announces its data (IsDataReady).
    if (s.recordLength <= 0 || s.recordLength > s.samples.Stride() || s.samples.Channels() < n)
        return false;
    // Marks the old capture as unread before any transfer, so an early end cannot leave it looking
    // current.
    s.samples.Forget();
    // Two bytes per sample: 10,000 samples need exactly 20,000 bytes, and any other count fails
    // the channel.
    const qint64 bytes = 2 * s.recordLength;
    bool ok = true;
    qint64 xofs = 0;
    for (int c = 0; c < n && ok; ++c) {
        if (!vxdso::send(vxdso::channelCommand("DATA:SOURCE:CH%d", c))) {
            ok = false;
            break;
        }
        {
            // This block ends before ReadChannelSettings runs, because its queries take the same
            // lock.
            std::lock_guard<std::mutex> hold(s.lock);
            char *area = reinterpret_cast<char *>(s.samples.Area(c));
            // Exactly the channel's area: a longer waveform is cut there, a
            // shorter one leaves the channel unread.
            ok = vxdso::sendLocked(QByteArrayLiteral("WAVEFORM?")) && bytes <= 0x7FFFFFFF &&
                 s.read(area, int(bytes)) == int(bytes);
        }
        ok = ok && ReadChannelSettings(c, &xofs);
        // A short or failed read leaves the zero level, never part of a
        // waveform.
        s.samples.SetLength(c, ok ? s.recordLength : 0);
    }
    double increment = 0;
    // The negated test also rejects NaN, and a minimum of 1 rules out a division by zero below.
    if (ok && (!vxdso::queryNumber(QByteArrayLiteral("WFMPRE:XINCR?"), &increment, vxdso::kShortReply) ||
               !(increment >= 1) || increment > 1e15))
        ok = false;
    if (ok) {
        const qint64 c = qint64(increment);
        // The increment is in picoseconds: 10,000 gives 1e12 / 10,000 = 100,000,000 samples per
        // second and a period of 1e-8.
        s.sampleRate = 1000000000000LL / c;
        // Integer division gives 0 for increments above 1e12, which the earlier limit of 1e15
        // still lets through.
        if (s.sampleRate <= 0) {
            ok = false;
        } else {
            s.period = 1.0 / double(s.sampleRate);
        }
    }
    double position = 0;
    if (ok && vxdso::queryNumber(QByteArrayLiteral("Horizontal:TRIGGER:POSITION?"), &position))
        s.triggerPosition = position;
    else
        ok = false;
    if (!ok) {
        s.samples.Forget();
        ComputeChannelExtremes();
        return false;
    }
    // The value from the last channel read serves for all of them; TimeToSample uses it.
    s.row.Words[VxWordXofs] = qint32(xofs);
    for (int c = 0; c < n; ++c) {
        double reading = 0;
        if (vxdso::queryNumber(QByteArray("CH") + QByteArray::number(c + 1) + ":PROBE?", &reading))
            m_probeReading[c] = reading;
    }
    // Must come before the extremes: it supplies their scales and drops the samples of channels
    // without one.
    ok = IdentityInformation(7, nullptr, nullptr);
    ComputeChannelExtremes();
    return ok;
}

quint8 VxDso::SetReadState(quint8 state)
{
    m_readState = state;
    return m_readState;
}

quint8 VxDso::ReadState()
{
    return m_readState;
}

// Returns the start of channel 0's area in the shared buffer, or null if the length is unusable or
// the memory cannot be had. The buffer stays owned here, and the pointer must not be used after
// the buffer is rebuilt or released. The channel count argument is ignored; the scope's own count
// applies.
void *VxDso::AllocSamples(int, int samplesPerChannel)
{
    vxdso::Shared &s = vxdso::shared();
    if (samplesPerChannel == s.recordLength && vxdso::haveBuffer())
        return s.samples.Area(0);
    qint64 length = 0;
    if (!vxdso::usableLength(double(samplesPerChannel), &length) || !vxdso::makeBuffer(length))
        return nullptr;
    return s.samples.Area(0);
}

void *VxDso::ChannelSamples(int channel)
{
    vxdso::Shared &s = vxdso::shared();
    // Null unless the channel holds the whole current record. The stride caps the test because the
    // record length may be larger than the buffer.
    if (channel < 0 || channel >= vxdso::channels() || s.recordLength <= 0 ||
        s.samples.Length(channel) < std::min(s.recordLength, s.samples.Stride()))
        return nullptr;
    return s.samples.Samples(channel);
}

int VxDso::ChannelCount()
{
    return vxdso::channels();
}

int VxDso::RecordLength(bool current)
{
    const vxdso::Shared &s = vxdso::shared();
    return int(current ? s.recordLength : s.row.MemoryDepth);
}

bool VxDso::SetRecordLength(int length)
{
    // Never beyond the buffer a channel's samples are read from.
    vxdso::Shared &s = vxdso::shared();
    // The buffer is not resized, so a new length must fit in it. Setting the length already in
    // force passes even without a buffer, as right after an open.
    if (length < 0 || (s.recordLength != length && length > s.samples.Stride()))
        return false;
    s.recordLength = length;
    return true;
}

qint64 VxDso::TimeToSample(double secondsFromTrigger)
{
    const vxdso::Shared &s = vxdso::shared();
    // Both are divisors below; without a usable value the answer is 0.
    if (!(s.period > 0) || s.row.Family <= 0)
        return 0;
    // Only the first division is an integer one. With 10,000 samples, a Family of 2, a period of
    // 1e-8 and the other terms 0, the start is 5e-5 s; 1e-6 s after the trigger is then sample
    // 5100. The result is not limited to the record.
    const double start = double(s.recordLength / s.row.Family) * s.period + m_triggerOffset -
                         s.row.Words[VxWordXofs] / 1e12 - TriggerLatency;
    return qint64((start + secondsFromTrigger) / s.period + 0.5);
}

bool VxDso::RunStop()
{
    // The result is not passed on; a failed write shows up in the connected flag.
    vxdso::send(QByteArrayLiteral("RUNSTOP"));
    return true;
}

bool VxDso::ClearState()
{
    m_readState = 0;
    return true;
}

bool VxDso::ModelName(QString &name)
{
    const vxdso::Shared &s = vxdso::shared();
    if (s.modelIndex < 0)
        return false;
    name = QString::fromLatin1(s.row.Name, int(strnlen(s.row.Name, sizeof s.row.Name)));
    return true;
}

bool VxDso::ModelNumber(int &number)
{
    const vxdso::Shared &s = vxdso::shared();
    if (s.modelIndex < 0)
        return false;
    number = 0;
    // Takes the leading digits: "3054X" gives 3054, and a name without any gives 0. The limit
    // stops after nine digits, before an int could overflow.
    for (const char *c = s.row.Name; *c >= '0' && *c <= '9' && number < 100000000; ++c)
        number = number * 10 + (*c - '0');
    return true;
}

bool VxDso::ModelRecord(void *record)
{
    const vxdso::Shared &s = vxdso::shared();
    if (s.modelIndex < 0 || !record)
        return false;
    // The caller's memory must hold a whole DsoModelRecord. The copy includes the name, channel
    // count and depth as adjusted by the open.
    std::memcpy(record, &s.row, sizeof s.row);
    return true;
}

bool VxDso::SelfCheck()
{
    return true;
}

double VxDso::LevelOffset(int channel)
{
    return channel >= 0 && channel < vxdso::kChannels ? m_levelOffset[channel] : 0;
}

double VxDso::LevelScale(int channel)
{
    return channel >= 0 && channel < vxdso::kChannels ? m_levelScale[channel] : 0;
}

double VxDso::VoltOffset(int channel)
{
    return channel >= 0 && channel < vxdso::kChannels ? m_voltOffset[channel] : 0;
}

bool VxDso::SetLevelOffset(int channel, double value)
{
    if (channel < 0 || channel >= vxdso::kChannels)
        return false;
    m_levelOffset[channel] = value;
    return true;
}

bool VxDso::SetLevelScale(int channel, double value)
{
    if (channel < 0 || channel >= vxdso::kChannels)
        return false;
    m_levelScale[channel] = value;
    return true;
}

bool VxDso::SetVoltOffset(int channel, double value)
{
    if (channel < 0 || channel >= vxdso::kChannels)
        return false;
    m_voltOffset[channel] = value;
    return true;
}

int VxDso::SampleMode()
{
    return m_sampleMode;
}

bool VxDso::SetSampleMode(int mode)
{
    // Of the modes BytesPerSample knows, only 2, the 16-bit samples of the buffer, and 0 can be
    // set; in mode 0 ComputeChannelExtremes uses no samples.
    if (mode != 0 && mode != 2)
        return false;
    m_sampleMode = mode;
    return true;
}

int VxDso::BytesPerSample()
{
    switch (m_sampleMode) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 4;
    default:
        return 8;
    }
}

int VxDso::ChannelEnabled(int channel)
{
    const int n = vxdso::channels();
    // -1 asks for the whole mask, and an empty mask reads as all channels: 15 with 4 channels.
    // Asked one by one, the same channels read as 0.
    if (channel == -1)
        return m_channelMask ? int(m_channelMask) : (1 << n) - 1;
    if (channel < 0 || channel >= n)
        return 0;
    return (m_channelMask >> channel) & 1;
}

bool VxDso::SetChannelMask(int mask)
{
    m_channelMask = quint32(mask);
    return true;
}

int VxDso::LastError()
{
    return m_lastError;
}

double VxDso::ChannelOffset(int channel)
{
    return channel >= 0 && channel < vxdso::kChannels ? m_channelOffset[channel] : 0;
}

bool VxDso::SetChannelOffset(int channel, double value)
{
    if (channel < 0 || channel >= vxdso::kChannels)
        return false;
    m_channelOffset[channel] = value;
    return true;
}

void VxDso::SelectHorizontalTable(int index)
{
    vxdso::Shared &s = vxdso::shared();
    // An unchanged index keeps the buffer and its samples; any rebuild zeroes them.
    if (vxdso::haveBuffer() && index == s.horizontalIndex)
        return;
    qint64 length = s.row.MemoryDepth;
    // Only fast models choose a length by index; the others use their memory depth whatever the
    // index is.
    if (VxDsoIsFastRow(s.modelIndex)) {
        if (index < 0 || index >= VxDsoHorizontalLengthCount)
            return;
        length = VxDsoHorizontalLengths[index];
    }
    s.horizontalIndex = index;
    // A length over the memory budget leaves the present buffer and record length in place.
    if (length > 0 &&
        double(length) * std::max(vxdso::channels(), 1) * 2 <= double(VisaDsoBase::MemoryBudget()))
        vxdso::makeBuffer(length);
}

int VxDso::ProbeFactor(int channel, bool)
{
    // The raw stored value, so a current probe reads as a negative number.
    return channel >= 0 && channel < vxdso::kChannels ? vxdso::shared().probeFactor[channel] : 1;
}

void VxDso::SetProbeFactor(int channel, int factor)
{
    if (channel >= 0 && channel < vxdso::kChannels)
        vxdso::shared().probeFactor[channel] = factor;
}

int VxDso::PushSettings()
{
    return vxdso::shared().push;
}

void VxDso::SetPushSettings(int value)
{
    vxdso::shared().push = value ? 1 : 0;
}

int VxDso::Measure(int channel, int item)
{
    if (channel < 0 || channel >= vxdso::kChannels || item < 0 || item > 2)
        return 0;
    // Whole millivolts from the last read, with the fraction cut off: 250.7 gives 250.
    return int(vxdso::shared().measurement[channel][item]);
}

int VxDso::ChannelPosition(int channel, int value)
{
    if (vxdso::shared().push || channel < 0 || channel >= vxdso::kChannels)
        return value;
    return vxdso::shared().position[channel];
}

// Works from the stored scales and samples, so it has to run again after either changes. A channel
// without samples is passed on as null with count 0.
void VxDso::ComputeChannelExtremes()
{
    const vxdso::Shared &s = vxdso::shared();
    for (int c = 0; c < vxdso::channels(); ++c) {
        // ((sample - offset) x scale + volt offset) x 1000, as levels below
        // the sample and a scale.
        const double scale = m_levelScale[c] * 1000.0;
        // Folds the volt offset into the level offset. With scale 0.01, offset 100 and volt offset
        // 0.5, levels is 100 - 50 = 50; sample 150 gives (150 - 50) x 10 = 1000 mV, the same as
        // (50 x 0.01 + 0.5) x 1000. A scale of 0 would divide by zero.
        const double levels = m_levelScale[c] != 0 ? m_levelOffset[c] - m_voltOffset[c] / m_levelScale[c] : 0;
        const void *samples = m_sampleMode == 2 ? ChannelSamples(c) : nullptr;
        const qint64 count = samples ? std::min(s.recordLength, s.samples.Length(c)) : 0;
        SampleExtremes(samples, count, DsoSampleKind::Signed16, levels, scale, &ChannelMax[c], &ChannelMin[c]);
    }
}
