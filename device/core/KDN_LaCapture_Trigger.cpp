// Trigger dispatch of KDN_LaCapture: the road table by trigger type, the
// common prologue and undo, and the logic-analyzer block tail.

#include "device/core/KDN_LaCapture.h"

#include "device/core/DeviceLib.h"
#include "device/core/LaCapturePage.h"
#include "trigger/core/LaDeviceTrigBlock.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {
// The LA mode id a quick environment selects for its protocol trigger types.
quint32 QuickModeId(int type)
{
    switch (type) {
    case 16:
        return 340;
    case 17:
    case 20:
        return 320;
    case 21:
        return 770;
    default:
        return 0;
    }
}
} // namespace

void KDN_LaCapture::on_TriggerSetting(int type, int laChannelMode)
{
    Q_UNUSED(laChannelMode);
    const LaTriggerTypeRow &row = LaTriggerTypes::Row(type);
    if (!LaTriggerTypes::IsValid(type) || row.kind == LaTriggerKind::Unused)
        return;
    // A type whose dialog has not joined the road table cannot be edited yet.
    LaTriggerRoad *road = TriggerRoad(type);
    if (!road)
        return;
    TrigRecord &record = m_settings.trigRecord;
    const qint64 savedPosition = record.TrigPosition;
    const int oldType = record.TrigType;
    if (type != oldType) {
        m_settings.trigTable.Load(type, &record);
        record.TrigType = type;
        m_trigBlock.clear();
    }
    record.SampleRate = m_sampleRate;
    record.TrigPosition = savedPosition;
    if (!road->Edit(*this, type, oldType, savedPosition, m_page->DialogParent())) {
        if (type != oldType || row.kind == LaTriggerKind::I2S)
            UndoTriggerChange(oldType);
        return;
    }
    m_settings.trigTable.Store(record.TrigType, record);
}

void KDN_LaCapture::UndoTriggerChange(int oldType)
{
    TrigRecord &record = m_settings.trigRecord;
    m_settings.trigTable.Load(oldType, &record);
    record.TrigType = oldType;
    ApplyTriggerSettings(true);
    EmitCaptureInfo();
}

void KDN_LaCapture::ApplyTriggerSettings(bool noThreshold)
{
    int type = m_settings.trigRecord.TrigType;
    if (!LaTriggerTypes::IsValid(type) || LaTriggerTypes::Row(type).kind == LaTriggerKind::Unused)
        type = LaTriggerTypes::kNoTrigger;
    if (LaTriggerRoad *road = TriggerRoad(type))
        road->Apply(*this, type, noThreshold);
    else
        ApplyNoTriggerFallback(noThreshold);
}

void KDN_LaCapture::SendLaTriggerBlock(bool noThreshold)
{
    setLaMode(int(LaTriggerTypes::kLaModeId), noThreshold);
    const TrigRecord &record = m_settings.trigRecord;
    LaDeviceTrigBlock block;
    BuildLaTrigBlock(record.LaSetting, m_sampleRate, &block);
    m_trigBlock = QByteArray(reinterpret_cast<const char *>(&block), sizeof(block));
    DeviceLib::paSetPassCnt(m_slot, int32_t(record.PassCount));
    DeviceLib::paSendCmd(m_slot, 1, m_trigBlock.constData(), LaDeviceTrigBlock::kSize);
}

void KDN_LaCapture::ApplyNoTriggerFallback(bool noThreshold)
{
    // The record's own type cannot be built here; the capture runs without a
    // trigger and the record stays as stored, so nothing of it is lost.
    DeviceLib::paSetTrigIn(m_slot, 0);
    SetLaTriggerClock(StateClockSetting{}, false);
    DeviceLib::paEnablePureLAMode(m_slot, 0);
    DeviceLib::paEnableLAMode(m_slot, 0);
    DeviceLib::paEnableExtPin(m_slot, 0);
    setLaMode(int(LaTriggerTypes::kLaModeId), noThreshold);
    LaTrigSetting none;
    ResetTrigSettingBlock(&none);
    LaDeviceTrigBlock block;
    BuildLaTrigBlock(none, m_sampleRate, &block);
    m_trigBlock = QByteArray(reinterpret_cast<const char *>(&block), sizeof(block));
    DeviceLib::paSetPassCnt(m_slot, 0);
    DeviceLib::paSendCmd(m_slot, 1, m_trigBlock.constData(), LaDeviceTrigBlock::kSize);
}

bool KDN_LaCapture::ApplyQuickEnvironment(int entry, int type, quint64 rate, int channels,
                                          const QVector<int> *channelList, bool podB, int thresholdMv,
                                          bool transitional)
{
    m_settings.podBMapping = podB;
    m_settings.clockMode = 0;
    if (rate == 0)
        rate = MaxSampleRate(channels, transitional);
    setSampleRate(qint64(rate));
    const bool protocolKind = type >= LaTriggerTypes::kFirstProtocol && type != 9;
    const bool laKind = type < LaTriggerTypes::kFirstProtocol;
    TrigRecord &record = m_settings.trigRecord;
    const qint64 position = record.TrigPosition;

    m_trigBlock.clear();
    std::memset(&record, 0, sizeof(record));
    record.TrigType = type;
    if (transitional)
        record.Flags |= TrigRecord::kTransitional;
    record.SampleRate = m_sampleRate;
    record.TrigPosition = position;

    const int groups = std::min(4, m_page->GetPodCount());
    for (int g = 0; g < groups; ++g) {
        if (HasDevice())
            DeviceLib::paSetLAThresholdEx(m_slot, thresholdMv, g);
        m_settings.thresholds[size_t(g)] = thresholdMv;
    }

    const int total = m_page->GetPodCount() * m_page->GetChannelsPerPod();
    const int highest =
        channelList
            ? (channelList->isEmpty() ? 0 : *std::max_element(channelList->begin(), channelList->end()))
            : 64;
    int count = 16;
    if (highest >= 32 && total >= 64)
        count = 64;
    else if (highest >= 16 && total >= 32)
        count = 32;
    m_settings.channelCount = m_channelOverride = count;

    QStringList labels;
    int triggerChannel = 0;
    if (protocolKind) {
        if (const quint32 id = QuickModeId(type))
            setLaMode(int(id), false);
        DeviceLib::paEnablePureLAMode(m_slot, 1);
        DeviceLib::paEnableLAMode(m_slot, 1);
        // The protocol's trigger object builds the block; without one the
        // capture start falls back to no trigger.
        if (LaTriggerRoad *road = TriggerRoad(type))
            road->QuickSetup(*this, type, entry, channelList ? *channelList : QVector<int>(), channels, podB,
                             &labels, &triggerChannel);
        record.TrigType = type;
        record.TrigPosition = position;
        record.Flags &= ~TrigRecord::kProtocolPending;
        if (transitional)
            record.Flags |= TrigRecord::kTransitional;
    } else if (laKind) {
        setLaMode(int(LaTriggerTypes::kLaModeId), false);
        DeviceLib::paEnablePureLAMode(m_slot, 0);
        DeviceLib::paEnableLAMode(m_slot, 0);
        DeviceLib::paEnableExtPin(m_slot, 0);
        // The quick environment's own no-trigger setting (it differs from
        // the one of trigger type 0).
        LaTrigSetting &setting = record.LaSetting;
        std::memset(&setting, 0, sizeof(setting));
        quint8 *bytes = reinterpret_cast<quint8 *>(&setting);
        qToLittleEndian<quint64>(quint64(1) << 63, bytes + 32);
        for (int i = 0; i < 8; ++i)
            qToLittleEndian<quint64>(~quint64(0), bytes + 80 + 8 * i);
        for (int offset : {48, 146, 150})
            qToLittleEndian<quint16>(1, bytes + offset);
        qToLittleEndian<quint64>(1, bytes + 668);
        LaDeviceTrigBlock block;
        BuildLaTrigBlock(setting, m_sampleRate, &block);
        m_trigBlock = QByteArray(reinterpret_cast<const char *>(&block), sizeof(block));
        record.TrigType = type;
        record.TrigPosition = position;
        DeviceLib::paSetPassCnt(m_slot, int32_t(record.PassCount));
        DeviceLib::paSendCmd(m_slot, 1, m_trigBlock.constData(), LaDeviceTrigBlock::kSize);
    }
    record.SampleRate = rate;
    record.Flags |= TrigRecord::kFilled;
    record.TrigType = type;
    EmitCaptureInfo();
    emit sig_UpdateMemory(int(m_settings.memorySize / kMiB));
    emit sig_UpdateMappingPort(false, labels, triggerChannel);
    m_shownPodB = podB;
    emit sig_UpdatePodBMapping(podB, false);
    return true;
}
