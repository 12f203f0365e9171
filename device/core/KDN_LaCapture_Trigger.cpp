// Trigger dispatch of KDN_LaCapture: the road table by trigger type, the
// common prologue and undo, and the logic-analyzer block tail.

#include "device/core/KDN_LaCapture.h"

#include "device/core/DeviceLib.h"
#include "device/core/LaCapturePage.h"
#include "trigger/core/LaDeviceTrigBlock.h"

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
