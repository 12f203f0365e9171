#pragma once

#include "trigger/core/StateClockSetting.h"
#include "trigger/core/TrigRecord.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

class LaLabelContext;
class QWidget;

// The acquisition controller as a trigger road sees it: the trigger record a
// road edits, the capture values its dialogs are given, the LA mode, the
// clock setting the logic-analyzer dialogs exchange and the device block now
// in use. A road never reaches the device: the controller sends what the
// road built (KDN_LaCapture implements this).
class LaTriggerDevice
{
public:
    virtual ~LaTriggerDevice() = default;

    // The current trigger record (2288 bytes, kept in the page file).
    virtual TrigRecord &TriggerRecord() = 0;
    // The device slot (10 = none), for the roads that tell devices apart.
    virtual int DeviceSlot() const = 0;
    virtual quint64 SampleRate() const = 0;
    virtual bool PodBMapping() const = 0;
    virtual int ClockMode() const = 0;
    // The page's channels: pods x channels per pod.
    virtual int TotalChannelCount() const = 0;
    // The page's labels (its waveform area): the label context of the
    // trigger dialogs; null without a page.
    virtual LaLabelContext *LabelContext() = 0;
    // The parent of the trigger dialogs (the page); null: none.
    virtual QWidget *DialogParent() = 0;
    // Tells the page which channels a protocol trigger maps and whether it
    // uses the external pin (the mapping-port display).
    virtual void ReportMappingPort(bool extPin, const QStringList &labels, int triggerChannel) = 0;

    virtual quint32 LaModeId() const = 0;
    // Selects an LA mode on the device (the thresholds go again unless
    // noThreshold, the rate is fitted to the mode); a changed mode frees the
    // device block.
    virtual void setLaMode(int id, bool noThreshold) = 0;

    // The clock setting the logic-analyzer dialogs edit, and whether the
    // next capture samples the trigger on it.
    virtual StateClockSetting LaTriggerClock() const = 0;
    virtual void SetLaTriggerClock(const StateClockSetting &setting, bool clocked) = 0;

    // The device block of the current trigger; empty while none is built.
    virtual const QByteArray &DeviceTrigBlock() const = 0;
    // Tells the user why the trigger cannot be built. dropBlock: the trigger
    // has no block at the current settings (the state machine above 300
    // MHz), so the block in use goes and no stale block of another setting
    // reaches the device; otherwise (a stored program that is refused) the
    // previous block stays. An empty warning tells nothing.
    virtual void ReportTriggerProblem(const QString &warning, bool dropBlock) = 0;

    // The stored state-machine program (kept in the page file).
    virtual QByteArray &StateProgramBlob() = 0;
};
