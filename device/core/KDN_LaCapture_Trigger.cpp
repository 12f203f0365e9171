// Trigger dispatch of KDN_LaCapture: what every trigger road shares, in the
// order of each trigger kind (the trigger input, the clocked flag, the mode
// switches, the LA mode, the pass count and the block sent once with command
// 1), around the road of the type, which builds its block and edits its
// record; the undo of a cancelled change; the quick environments.

#include "device/core/KDN_LaCapture.h"

#include "device/core/DeviceLib.h"
#include "device/core/LaCapturePage.h"
#include "trigger/core/LaDeviceTrigBlock.h"
#include "trigger/core/LaTriggerRoad.h"


#include <algorithm>
#include <cstring>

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
    // A protocol dialog is made for its LA mode.
    if (row.kind == LaTriggerKind::Protocol)
        setLaMode(int(row.laModeId), false);
    TriggerPrologue(type);
    QWidget *parent = m_page->DialogParent();

    switch (row.kind) {
    case LaTriggerKind::LogicAnalyzer: {
        const LaTriggerRoadResult result = road->Edit(*this, type, oldType, parent);
        // A cancelled dialog of the current type still sends the block of
        // the unchanged setting.
        if (!result.accepted && type != oldType) {
            UndoTriggerChange(oldType, savedPosition);
            return;
        }
        record.TrigType = type;
        record.TrigPosition = savedPosition;
        setLaMode(int(LaTriggerTypes::kLaModeId), false);
        LaKindModesOff();
        SendLaKindBlock();
        break;
    }
    case LaTriggerKind::Protocol: {
        DeviceLib::paEnablePureLAMode(m_slot, 1);
        DeviceLib::paEnableLAMode(m_slot, 1);
        const LaTriggerRoadResult result = road->Edit(*this, type, oldType, parent);
        if (!result.accepted) {
            if (type != oldType) {
                UndoTriggerChange(oldType, savedPosition);
                return;
            }
            break;
        }
        m_trigBlock = result.block;
        DeviceLib::paEnableExtPin(m_slot, result.extPin ? 1 : 0);
        record.TrigType = type;
        record.TrigPosition = savedPosition;
        record.Flags &= ~TrigRecord::kProtocolPending;
        DeviceLib::paSetPassCnt(m_slot, 0);
        SendDeviceTrigBlock();
        break;
    }
    case LaTriggerKind::I2S: {
        setLaMode(int(row.laModeId), false);
        DeviceLib::paEnablePureLAMode(m_slot, 1);
        DeviceLib::paEnableLAMode(m_slot, 1);
        const LaTriggerRoadResult result = road->Edit(*this, type, oldType, parent);
        // The I2S dialog undoes a cancel also when the type did not change.
        if (!result.accepted) {
            UndoTriggerChange(oldType, savedPosition);
            return;
        }
        m_trigBlock = result.block;
        record.TrigType = type;
        record.TrigPosition = savedPosition;
        DeviceLib::paSetPassCnt(m_slot, 0);
        SendDeviceTrigBlock();
        break;
    }
    case LaTriggerKind::StateMachine: {
        // The program goes to the device when the capture starts.
        const LaTriggerRoadResult result = road->Edit(*this, type, oldType, parent);
        if (result.accepted && !result.block.isEmpty())
            m_trigBlock = result.block;
        break;
    }
    case LaTriggerKind::Unused:
        return;
    }
    m_settings.trigTable.Store(type, record);
}

void KDN_LaCapture::UndoTriggerChange(int oldType, qint64 position)
{
    TrigRecord &record = m_settings.trigRecord;
    m_settings.trigTable.Load(oldType, &record);
    record.TrigType = oldType;
    // The saved record of the old type may be older than the position (or
    // never stored at all); a cancelled change keeps the position.
    record.TrigPosition = position;
    ApplyTriggerSettings(true);
    EmitCaptureInfo();
}

void KDN_LaCapture::ApplyTriggerSettings(bool noThreshold)
{
    int type = m_settings.trigRecord.TrigType;
    if (!LaTriggerTypes::IsValid(type) || LaTriggerTypes::Row(type).kind == LaTriggerKind::Unused)
        type = LaTriggerTypes::kNoTrigger;
    const LaTriggerTypeRow &row = LaTriggerTypes::Row(type);
    LaTriggerRoad *road = TriggerRoad(type);
    if (!road) {
        ApplyNoTriggerFallback(noThreshold);
        return;
    }
    switch (row.kind) {
    case LaTriggerKind::Protocol:
        setLaMode(int(row.laModeId), row.reapplyKeepsThresholds ? noThreshold : false);
        break;
    case LaTriggerKind::StateMachine:
        setLaMode(int(LaTriggerTypes::kLaModeId), false);
        break;
    case LaTriggerKind::I2S:
        setLaMode(int(row.laModeId), false);
        break;
    default:
        break;
    }
    TriggerPrologue(type);

    switch (row.kind) {
    case LaTriggerKind::LogicAnalyzer:
        LaKindModesOff();
        road->Apply(*this, type, noThreshold);
        setLaMode(int(LaTriggerTypes::kLaModeId), noThreshold);
        SendLaKindBlock();
        return;
    case LaTriggerKind::Protocol: {
        const LaTriggerRoadResult result = road->Apply(*this, type, noThreshold);
        m_trigBlock = result.block;
        // A record on the instrument's own bus port keeps the port: with the
        // pin off the rebuilt trigger would never see its bus.
        DeviceLib::paEnableExtPin(m_slot, result.extPin ? 1 : 0);
        ReportMappingPort(result.extPin, result.channelLabels, result.triggerChannel);
        break;
    }
    case LaTriggerKind::I2S: {
        m_trigBlock.clear();
        const LaTriggerRoadResult result = road->Apply(*this, type, noThreshold);
        m_trigBlock = result.block;
        emit sig_UpdateMappingPort(false, QStringList(), 0);
        break;
    }
    case LaTriggerKind::StateMachine: {
        // A program that is empty or does not compile leaves the previous
        // block; nothing is sent before the capture starts.
        const LaTriggerRoadResult result = road->Apply(*this, type, noThreshold);
        if (!result.block.isEmpty())
            m_trigBlock = result.block;
        return;
    }
    case LaTriggerKind::Unused:
        return;
    }
    // The sending tail of the protocol kinds and I2S.
    if (!HasDevice())
        return;
    DeviceLib::paEnablePureLAMode(m_slot, 1);
    DeviceLib::paEnableLAMode(m_slot, 1);
    DeviceLib::paSetPassCnt(m_slot, 0);
    SendDeviceTrigBlock();
}

void KDN_LaCapture::TriggerPrologue(int type)
{
    // Only type 6 triggers on the device's trigger input.
    DeviceLib::paSetTrigIn(m_slot, type == LaTriggerTypes::kTriggerInput ? 1 : 0);
    m_laTrigClocked = false;
}

void KDN_LaCapture::LaKindModesOff()
{
    DeviceLib::paEnablePureLAMode(m_slot, 0);
    DeviceLib::paEnableLAMode(m_slot, 0);
    DeviceLib::paEnableExtPin(m_slot, 0);
}

void KDN_LaCapture::SendLaKindBlock()
{
    const TrigRecord &record = m_settings.trigRecord;
    LaDeviceTrigBlock block;
    BuildLaTrigBlock(record.LaSetting, m_sampleRate, &block);
    m_trigBlock = QByteArray(reinterpret_cast<const char *>(&block), sizeof(block));
    DeviceLib::paSetPassCnt(m_slot, int32_t(record.PassCount));
    SendDeviceTrigBlock();
}

void KDN_LaCapture::SendDeviceTrigBlock()
{
    DeviceLib::paSendCmd(m_slot, DeviceLib::kCmdTriggerBlock, m_trigBlock.constData(),
                         int32_t(m_trigBlock.size()));
}

void KDN_LaCapture::ApplyNoTriggerFallback(bool noThreshold)
{
    // The record's own type cannot be built here; the capture runs without a
    // trigger and the record stays as stored, so nothing of it is lost.
    TriggerPrologue(LaTriggerTypes::kNoTrigger);
    LaKindModesOff();
    setLaMode(int(LaTriggerTypes::kLaModeId), noThreshold);
    LaTrigSetting none;
    ResetTrigSettingBlock(&none);
    LaDeviceTrigBlock block;
    BuildLaTrigBlock(none, m_sampleRate, &block);
    m_trigBlock = QByteArray(reinterpret_cast<const char *>(&block), sizeof(block));
    DeviceLib::paSetPassCnt(m_slot, 0);
    SendDeviceTrigBlock();
}

bool KDN_LaCapture::ApplyQuickEnvironment(int entry, int type, quint64 rate, int channels,
                                          const QVector<int> *channelList, bool podB, int thresholdMv,
                                          bool transitional)
{
    m_settings.podBMapping = podB;
    m_settings.clockMode = LaClockTiming;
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
        if (const quint32 id = LaTriggerTypes::Row(type).quickModeId)
            setLaMode(int(id), false);
        DeviceLib::paEnablePureLAMode(m_slot, 1);
        DeviceLib::paEnableLAMode(m_slot, 1);
        // The protocol's trigger object builds the block; without one the
        // capture start falls back to no trigger.
        LaTriggerRoad *road = TriggerRoad(type);
        const QByteArray block =
            road ? road->QuickSetup(*this, type, entry, channelList ? *channelList : QVector<int>(), channels,
                                    podB, &labels, &triggerChannel)
                 : QByteArray();
        if (!block.isEmpty()) {
            m_trigBlock = block;
            DeviceLib::paEnableExtPin(m_slot, 0);
        }
        record.TrigType = type;
        record.TrigPosition = position;
        record.Flags &= ~TrigRecord::kProtocolPending;
        if (transitional)
            record.Flags |= TrigRecord::kTransitional;
        if (!block.isEmpty()) {
            DeviceLib::paSetPassCnt(m_slot, 0);
            SendDeviceTrigBlock();
        }
    } else if (laKind) {
        setLaMode(int(LaTriggerTypes::kLaModeId), false);
        LaKindModesOff();
        // The quick environment's own no-trigger setting (it differs from
        // the one of trigger type 0).
        QuickEnvironmentTrigSetting(&record.LaSetting);
        record.TrigType = type;
        record.TrigPosition = position;
        SendLaKindBlock();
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
