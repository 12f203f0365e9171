#pragma once

// A trigger road double: it answers Edit and Apply with what the test put in
// (accepted or not, the block, the external pin, the mapping port), edits
// the record as a dialog would (pass count), and notes each call with the
// record's rate and position as the road saw them. onCall runs inside each
// call, so a test can see where in the device log the road was asked.

#include "trigger/core/LaTriggerDevice.h"
#include "trigger/core/LaTriggerRoad.h"

#include <QStringList>

#include <functional>

class FakeTriggerRoad : public LaTriggerRoad
{
public:
    LaTriggerRoadResult Apply(LaTriggerDevice &device, int type, bool noThreshold) override
    {
        Note(device, QStringLiteral("Apply(%1, %2)").arg(type).arg(noThreshold));
        LaTriggerRoadResult r = result;
        r.accepted = true;
        return r;
    }
    LaTriggerRoadResult Edit(LaTriggerDevice &device, int type, int oldType, QWidget *) override
    {
        Note(device, QStringLiteral("Edit(%1, %2)").arg(type).arg(oldType));
        if (result.accepted && passCount >= 0)
            device.TriggerRecord().PassCount = quint32(passCount);
        if (clocked)
            device.SetLaTriggerClock(StateClockSetting{}, true);
        return result;
    }
    QByteArray RebuildForClock(LaTriggerDevice &device, int type) override
    {
        Note(device, QStringLiteral("RebuildForClock(%1)").arg(type));
        return rebuilt;
    }

    LaTriggerRoadResult result;
    int passCount = -1;   // accepted: the pass count the dialog sets (-1: none)
    bool clocked = false; // the dialog returns a clocked trigger
    QByteArray rebuilt;
    QStringList calls;
    quint64 seenRate = 0;
    qint64 seenPosition = -1;
    std::function<void()> onCall;

private:
    void Note(LaTriggerDevice &device, const QString &call)
    {
        calls << call;
        seenRate = device.TriggerRecord().SampleRate;
        seenPosition = device.TriggerRecord().TrigPosition;
        if (onCall)
            onCall();
    }
};
