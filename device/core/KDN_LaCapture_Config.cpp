// The capture configuration slots of KDN_LaCapture: rate, mode, channels,
// memory, clock mode, thresholds, masks and the hardware glitch filter.

#include "device/core/KDN_LaCapture.h"

#include "device/core/CaptureRates.h"
#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"
#include "device/core/LaCapturePage.h"
#include "trigger/core/LaDeviceTrigBlock.h"
#include "trigger/core/LaTriggerRoad.h"

#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>

namespace {
// Holds the capture configuration and keeps its parts consistent: a change to rate, mode,
// channels, memory or clock is stored in m_settings, sent to the instrument by the slots that talk
// to it when one is present, and announced by signals. setSampleRate is the hub, since a new rate
// can change the channel count, the clock mode, the Pod B mapping, the glitch filter and the
// compiled trigger block. setClockMode and setSampleRate can call each other, and their limits
// keep that from looping. An empty m_trigBlock means that there is no compiled trigger to rebuild.
// The read buffer limit is shared by all objects.
std::atomic<quint64> g_readBufferLimit{0};
constexpr int kDefaultMiB = 250;
constexpr int kDeviceGroups = 8;
constexpr int kSchmittChannels = 16;
// The rate a state mode falls back to when the rate was above its limit.
constexpr quint64 kStateModeRate = 250000000;
constexpr int kTransitionalReserve = 8;
} // namespace

void KDN_LaCapture::SetReadBufferLimit(quint64 bytes)
{
    // Zero means no limit. The value is read when onMemoryChanged next allocates, so a buffer that
    // already exists keeps its size.
    g_readBufferLimit = bytes;
}

void KDN_LaCapture::EmitCaptureInfo()
{
    // The record and the thresholds go out as pointers into m_settings, not as copies, so a
    // receiver that reads them late sees later edits. Thresholds travel as raw 32-bit patterns,
    // and a negative one must be cast back to a signed value.
    emit sig_UpdateCaptureInfo(&m_settings.trigRecord, quint32(m_settings.laModeId),
                               reinterpret_cast<quint32 *>(m_settings.thresholds.data()),
                               m_settings.clockMode, m_settings.channelCount, m_settings.schmitt);
}

void KDN_LaCapture::EmitMappingPort(bool extPin, const QStringList &labels, int channel)
{
    emit sig_UpdateMappingPort(extPin, labels, channel);
}

void KDN_LaCapture::EmitPodBMapping(bool fromLoad)
{
    // Below kHighRate the mapping is announced as off, but the stored choice is left alone and
    // returns when the rate rises again. m_shownPodB keeps what was last announced, which can
    // therefore differ from the setting.
    if (m_sampleRate >= CaptureRates::kHighRate) {
        emit sig_UpdatePodBMapping(m_settings.podBMapping, fromLoad);
        m_shownPodB = m_settings.podBMapping;
    } else {
        emit sig_UpdatePodBMapping(false, fromLoad);
        m_shownPodB = false;
    }
}

void KDN_LaCapture::EmitGlitchFilter()
{
    const quint64 base = ClampConverterRate(m_sampleRate);
    GlitchFilterSetting &glitch = m_settings.glitch;
    // The second argument of sig_UpdateGlitchFilter is true when the filter is off. From kHighRate
    // on it is forced to true and the width is sent as 0, while m_settings.glitch keeps the user's
    // width for lower rates.
    if (m_sampleRate < CaptureRates::kHighRate) {
        emit sig_UpdateGlitchFilter(glitchFilterText(base, glitch), !isGlitchFilterEnabled(glitch));
        emit sig_UpdateGlitchFilterData(glitch.Mask, GlitchFilterSetting::kMaskBytes, glitch.Width);
    } else {
        // The hardware filter is not used from 2 GHz on.
        emit sig_UpdateGlitchFilter(glitchFilterText(base, glitch), true);
        emit sig_UpdateGlitchFilterData(glitch.Mask, GlitchFilterSetting::kMaskBytes, 0);
    }
}

// Stores the rate first and then brings everything derived from it into line. The order matters:
// the later steps read m_sampleRate and the record, not the argument. A negative rate becomes 0.
void KDN_LaCapture::setSampleRate(qint64 rate)
{
    TrigRecord &record = m_settings.trigRecord;
    const quint64 oldRate = record.SampleRate;
    const quint64 newRate = quint64(std::max<qint64>(0, rate));
    if (HasDevice())
        DeviceLib::paSetSampleRate(m_slot, newRate);
    m_sampleRate = newRate;
    record.SampleRate = newRate;
    // The state machine's block is its compiled program, rebuilt below; a
    // 412-byte block of its unused setting must not take its place.
    if (record.TrigType <= LaTriggerTypes::kTriggerInput && record.TrigType != LaTriggerTypes::kStateMachine &&
        !m_trigBlock.isEmpty()) {
        // The block depends on the rate, so it is compiled again from the record's LaSetting and
        // kept as the raw bytes of the structure.
        LaDeviceTrigBlock block;
        BuildLaTrigBlock(record.LaSetting, newRate, &block);
        m_trigBlock = QByteArray(reinterpret_cast<const char *>(&block), sizeof(block));
    }
    // A protocol trigger's block carries the bit-time counts of the rate:
    // its family builds it again from the record, as after its dialog.
    if (LaTriggerTypes::IsValid(record.TrigType) &&
        LaTriggerTypes::Row(record.TrigType).kind == LaTriggerKind::Protocol && !m_trigBlock.isEmpty()) {
        if (LaTriggerRoad *road = TriggerRoad(record.TrigType)) {
            const QByteArray rebuilt = road->Apply(*this, record.TrigType, true).block;
            // An empty result means that the family built nothing, and the previous block stays in
            // place.
            if (!rebuilt.isEmpty())
                m_trigBlock = rebuilt;
        }
    }
    // Must follow the assignment of m_sampleRate, from which the channel limits are looked up.
    FitChannelCountToRate();
    EmitPodBMapping(false);
    // State clock modes are limited to kStateModeMaxRate, so a faster rate goes back to timing
    // mode. This call cannot come back here, because setClockMode lowers the rate only for modes
    // other than LaClockTiming.
    if (newRate > kStateModeMaxRate && m_settings.clockMode != LaClockTiming)
        setClockMode(LaClockTiming);
    // The flag is dropped only on a real change of rate. Setting the same rate again, as setLaMode
    // does when no limit applies, keeps it.
    if (newRate != oldRate)
        record.Flags &= ~TrigRecord::kStartAt200MHz;
    // Runs after the clock mode is settled, since the rebuilt block depends on it.
    RebuildStateTrigger();
    EmitGlitchFilter();
}

// Selects the protocol, sends the thresholds again unless noThreshold is set, and then passes the
// current rate through setSampleRate, cut to the maximum for the trigger type. A negative maximum
// counts as 0.
void KDN_LaCapture::setLaMode(int id, bool noThreshold)
{
    if (HasDevice())
        DeviceLib::SelectProtocol(m_slot, quint32(id));
    const bool changed = m_settings.laModeId != id;
    m_settings.laModeId = id;
    if (!noThreshold)
        SetKDN_AllLAThres();
    const quint64 maxRate =
        quint64(std::max<qint64>(0, m_page->GetMaxSampleRate(m_settings.trigRecord.TrigType)));
    setSampleRate(qint64(std::min(m_sampleRate, maxRate)));
    // Cleared last, because setSampleRate may rebuild a block that is not empty, and a block of
    // the former mode must not outlive the change.
    if (changed)
        m_trigBlock.clear();
}

void KDN_LaCapture::setLaMode(int id)
{
    setLaMode(id, false);
}

void KDN_LaCapture::setChannelMode(int channels)
{
    m_settings.channelCount = channels;
    // Without an instrument there are no limits to ask for: the count is kept as given and the
    // width is taken as 64.
    if (!HasDevice()) {
        m_channelWidth = 64;
        return;
    }
    // In transitional mode the requested count is not clamped. The local width comes from item 19,
    // while the instrument is sent 32 divided by the rate factor, for example 8 for a factor of 4.
    if (m_settings.trigRecord.IsTransitional()) {
        m_page->LoadDeviceInfo19(m_slot);
        m_channelWidth = m_page->TransitionalChannelWidth(qint64(m_sampleRate));
        DeviceLib::paSetChWidth(m_slot, int32_t(32 / CaptureRateFactor(m_sampleRate)));
        return;
    }
    int maximum = 64;
    int minimum = 16;
    m_page->GetChannelLimitsForRate(qint64(m_sampleRate), maximum, minimum);
    // With limits of 16 and 64, a request for 8 gives 16 and one for 100 gives 64. If the maximum
    // lies below the minimum, a request above the maximum still gets the maximum.
    m_settings.channelCount = channels > maximum ? maximum : std::max(channels, minimum);
    m_channelWidth = m_settings.channelCount;
    DeviceLib::paSetChWidth(m_slot, m_settings.channelCount);
}

// Picks the smallest channel count the rate allows that still covers the wanted one, or the
// largest allowed if none does. Signals go out only when the count changed.
void KDN_LaCapture::FitChannelCountToRate()
{
    const int old = m_settings.channelCount;
    // Starts from the count chosen in the memory dialog, not from the last fitted one, so a count
    // reduced at a high rate comes back when the rate drops. The value -1 means that no choice was
    // made.
    if (m_channelOverride != -1)
        m_settings.channelCount = m_channelOverride;
    m_page->LoadDeviceInfo19(m_slot);
    int maximum = 64;
    int minimum = 16;
    m_page->GetChannelLimitsForRate(qint64(m_sampleRate), maximum, minimum);
    QVector<int> choices;
    if (m_settings.trigRecord.IsTransitional()) {
        // The width comes from the instrument's item 19: before any
        // instrument was asked it is not known, and the count stays as it
        // is (a negative width would mask every channel away at the next
        // start).
        const int width = m_page->TransitionalChannelWidth(qint64(m_sampleRate));
        if (width > 0)
            choices << width;
    } else {
        // Limits of 16 and 64 give the choices 16, 32 and 64, so a count of 20 becomes 32.
        // Starting at 1 or more matters, since doubling 0 would never end the loop.
        for (int c = std::max(1, minimum); c <= maximum; c *= 2)
            choices << c;
        if (choices.isEmpty())
            choices << std::max(1, maximum);
    }
    int chosen = choices.isEmpty() ? m_settings.channelCount : choices.last();
    for (int c : choices) {
        if (c >= m_settings.channelCount) {
            chosen = c;
            break;
        }
    }
    m_settings.channelCount = chosen;
    if (chosen != old) {
        EmitCaptureInfo();
        emit sig_UpdateMemory(int(m_settings.memorySize / kMiB));
    }
}

int KDN_LaCapture::RequiredMemoryMB()
{
    // Called for its effect: it may clamp channelCount and sets m_channelWidth, and both are read
    // below. It also sends the width to an instrument that is present.
    setChannelMode(m_settings.channelCount);
    const qint64 c = m_settings.channelCount;
    const qint64 memory = m_settings.memorySize;
    // Each unit carries c / 8 bytes of channel data plus 8 more. In transitional mode, 64 MiB with
    // 32 channels gives 64 / 32 * 12 = 24.
    if (m_settings.trigRecord.IsTransitional())
        return int(((memory / 32) * (c / 8 + 8)) / kMiB);
    const qint64 width = std::max(1, m_channelWidth);
    // For 320 MiB, width 32 and 32 channels: 320 / 32 / 10 = 1, times 12, times 8, gives 96.
    // Dividing first keeps the intermediate values small, at the cost of rounding down.
    return int((((memory / width) / 10) * (c / 8 + 8) * 8) / kMiB);
}

quint64 KDN_LaCapture::MaxSampleRate(int channels)
{
    return MaxSampleRate(channels, m_settings.trigRecord.IsTransitional());
}

quint64 KDN_LaCapture::MaxSampleRate(int channels, bool transitional)
{
    int32_t g = 0;
    DeviceLib::GetInfoWord(m_slot, int(DeviceInfoItem::Info19), &g);
    if (transitional)
        g -= kTransitionalReserve;
    // Tries the fastest factor first, and the comparison is strict. With g = 64 and 16 channels,
    // 64 / 8 = 8 and 64 / 4 = 16 both fail, while 64 / 2 = 32 passes and gives twice the base
    // rate. If g stays 0, the low base rate is returned.
    for (int d : {8, 4, 2}) {
        if (g / d > channels)
            return quint64(d) * CaptureRates::kBaseRate250;
    }
    return CaptureRates::kBaseRateLow;
}

// Asks for the memory setup when a parent is given, and otherwise applies the present settings
// again without a dialog. Both ways end by allocating the read buffer anew and sending the
// signals.
void KDN_LaCapture::onMemoryChanged(QWidget *parent)
{
    int currentMiB = int(m_settings.memorySize / kMiB);
    if (currentMiB == 0)
        currentMiB = kDefaultMiB;
    qint64 deviceMemory = m_page->GetDeviceMemorySize();
    // State modes are capped at kStateMemoryLimit, except for the advanced mode with raw saving,
    // the same exception that setClockMode makes.
    if (deviceMemory > kStateMemoryLimit && m_settings.clockMode != LaClockTiming &&
        !(m_settings.clockMode == LaClockAdvanced && m_settings.saveRaw))
        deviceMemory = kStateMemoryLimit;
    m_page->LoadDeviceInfo19(m_slot);
    if (parent) {
        LaMemoryChoice choice;
        choice.currentMiB = currentMiB;
        choice.trigPosition = m_settings.trigRecord.TrigPosition;
        choice.channelCount = m_settings.channelCount;
        m_page->GetChannelLimitsForRate(qint64(m_sampleRate), choice.maxChannels, choice.minChannels);
        choice.deviceMemory = deviceMemory;
        choice.sampleRate = m_sampleRate;
        choice.transitionalWidth = m_page->TransitionalChannelWidth(qint64(m_sampleRate));
        choice.transitional = m_settings.trigRecord.IsTransitional();
        choice.highRatePodB = m_sampleRate >= CaptureRates::kHighRate && m_settings.podBMapping;
        choice.memoryBytes = qint64(currentMiB) * kMiB;
        choice.podB = m_settings.podBMapping;
        // Cancelling returns before any setting or the buffer is touched.
        if (!m_page->RunMemoryDialog(parent, choice))
            return;
        // Rounds down to whole MiB with a floor of 2, so 1.5 MiB becomes 2 and 3.7 MiB becomes 3.
        currentMiB = int(std::max<qint64>(choice.memoryBytes, 2 * kMiB) / kMiB);
        // The override remembers this choice for FitChannelCountToRate at later rate changes.
        m_settings.channelCount = m_channelOverride = choice.channelCount;
        m_settings.trigRecord.TrigPosition = choice.trigPosition;
        if (choice.transitional)
            m_settings.trigRecord.Flags |= TrigRecord::kTransitional;
        else
            m_settings.trigRecord.Flags &= ~TrigRecord::kTransitional;
        m_settings.podBMapping = choice.podB;
    }
    m_settings.memorySize = currentMiB ? qint64(currentMiB) * kMiB : kDefaultMemory;
    // The old buffer is given up before the new one is requested, so that both need not fit in
    // memory at once.
    m_readBuffer.clear();
    m_readBuffer.shrink_to_fit();
    const quint64 size = deviceMemory ? kReadBufferSize : quint64(double(m_settings.memorySize) * 0.25);
    try {
        // A size the address space cannot express fails like memory does.
        const quint64 limit = g_readBufferLimit.load();
        if (size > quint64(std::numeric_limits<size_t>::max()) || (limit && size > limit))
            throw std::bad_alloc();
        m_readBuffer.assign(size_t(size), 0);
    } catch (const std::bad_alloc &) {
        // The buffer stays empty after a failure, but the new settings are kept and still
        // announced below.
        m_readBuffer.clear();
        emit sig_CaptureWarning(tr("Memory not enough!"));
    }
    EmitCaptureInfo();
    emit sig_UpdateMemory(currentMiB);
    EmitPodBMapping(false);
}

void KDN_LaCapture::setClockMode(int mode)
{
    m_settings.clockMode = mode;
    StateClockSetting &clock = m_settings.stateClock;
    // Every mode except the advanced one starts from a cleared setting, so no mask or latch of the
    // former mode remains. The advanced mode keeps it as the starting point of its dialog.
    if (mode != LaClockAdvanced)
        std::memset(&clock, 0, sizeof(clock));
    const quint64 all = ~quint64(0);
    // Record while CK0 is 1 (mode 1) or 0 (mode 2): the masks leave CK0 out
    // of alternate words.
    static const quint64 kQualifiedMasks[2][StateClockSetting::kMasks] = {
        {~quint64(0), ~quint64(1), ~quint64(0), ~quint64(1)},
        {~quint64(1), ~quint64(0), ~quint64(1), ~quint64(0)},
    };
    switch (mode) {
    case LaClockWhileHigh:
    case LaClockWhileLow:
        clock.Qualified = 1;
        // The row index relies on LaClockWhileLow directly following LaClockWhileHigh.
        for (int i = 0; i < StateClockSetting::kMasks; ++i)
            clock.SetMask(i, kQualifiedMasks[mode - LaClockWhileHigh][i]);
        break;
    case LaClockRising:
    case LaClockFalling:
    case LaClockBothEdges:
        clock.LatchRising = (mode == LaClockRising || mode == LaClockBothEdges) ? 1 : 0;
        clock.LatchFalling = (mode == LaClockFalling || mode == LaClockBothEdges) ? 1 : 0;
        for (int i = 0; i < StateClockSetting::kMasks; ++i)
            clock.SetMask(i, all);
        break;
    case LaClockAdvanced: {
        // The dialog works on copies, so cancelling keeps the stored masks, latches and saveRaw.
        StateClockSetting edited = clock;
        bool saveRaw = m_settings.saveRaw;
        if (m_page->RunStateAdvancedDialog(m_page->GetPodCount() * m_page->GetChannelsPerPod(), edited,
                                           saveRaw)) {
            clock = edited;
            m_settings.saveRaw = saveRaw;
        }
        break;
    }
    default:
        break;
    }
    if (mode != LaClockTiming && m_sampleRate > kStateModeMaxRate) {
        // kStateModeRate must not exceed kStateModeMaxRate, or setSampleRate would switch the
        // clock straight back to timing.
        setSampleRate(qint64(kStateModeRate));
        EmitCaptureInfo();
    }
    if (m_settings.memorySize > kStateMemoryLimit && mode != LaClockTiming &&
        !(mode == LaClockAdvanced && m_settings.saveRaw)) {
        m_settings.memorySize = kStateMemoryLimit;
        emit sig_UpdateMemory(int(kStateMemoryLimit / kMiB));
    }
    RebuildStateTrigger();
}

void KDN_LaCapture::RebuildStateTrigger()
{
    if (m_trigBlock.isEmpty())
        return;
    const int type = m_settings.trigRecord.TrigType;
    if (LaTriggerRoad *road = TriggerRoad(type)) {
        // The trigger family compiles its block for the new clock. With no family, or an empty
        // result, the existing block stays.
        const QByteArray block = road->RebuildForClock(*this, type);
        if (!block.isEmpty())
            m_trigBlock = block;
    }
}

void KDN_LaCapture::setThreshold(int mv)
{
    if (HasDevice())
        DeviceLib::paSetLAThresholdEx(m_slot, mv, 0);
    m_settings.thresholds[0] = mv;
}

void KDN_LaCapture::setThreshold(int mv, int group)
{
    // Only the 16 threshold groups exist; any other group number is ignored.
    if (group < 0 || group >= LaCaptureSettings::kThresholdGroups)
        return;
    if (HasDevice())
        DeviceLib::paSetLAThresholdEx(m_slot, mv, group);
    // Stored even without an instrument, so that SetKDN_AllLAThres can send it later.
    m_settings.thresholds[size_t(group)] = mv;
}

void KDN_LaCapture::SetKDN_AllLAThres()
{
    if (!HasDevice())
        return;
    // Sends the first 8 groups only, although the settings hold 16.
    for (int g = 0; g < kDeviceGroups; ++g)
        DeviceLib::paSetLAThresholdEx(m_slot, m_settings.thresholds[size_t(g)], g);
}

void KDN_LaCapture::setChannelMask(quint64 mask)
{
    m_maskLow = mask;
    // Clears the upper half, so nothing of an earlier 128-bit mask remains.
    m_maskHigh = 0;
}

void KDN_LaCapture::setChannelMask_128(quint64 low, quint64 high)
{
    m_maskLow = low;
    m_maskHigh = high;
}

void KDN_LaCapture::onUpdateSchmitt(bool on)
{
    m_settings.schmitt = on;
}

void KDN_LaCapture::onPhaseSetting(QWidget *parent)
{
    Q_UNUSED(parent);
}

void KDN_LaCapture::on_AdjTriggerChannel(bool a, bool b)
{
    Q_UNUSED(a);
    Q_UNUSED(b);
}

void KDN_LaCapture::onGlitchFilterChanged(QWidget *parent)
{
    const quint64 base = ClampConverterRate(m_sampleRate);
    // Edits a copy, so cancelling leaves the stored filter unchanged and sends no signal.
    GlitchFilterSetting edited = m_settings.glitch;
    if (!m_page->RunGlitchFilterDialog(parent, edited, base,
                                       m_page->GetPodCount() * m_page->GetChannelsPerPod()))
        return;
    m_settings.glitch = edited;
    emit sig_UpdateGlitchFilter(glitchFilterText(base, m_settings.glitch),
                                !isGlitchFilterEnabled(m_settings.glitch));
    emit sig_UpdateGlitchFilterData(m_settings.glitch.Mask, GlitchFilterSetting::kMaskBytes,
                                    m_settings.glitch.Width);
}
