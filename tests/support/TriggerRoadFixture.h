#pragma once

// A logic-analyzer capture controller on a connected simulated instrument,
// for the suites that drive a trigger type through the controller: the
// stand-in's log from the connection on, the slot written "S".

#include "DeviceBindingFixture.h"
#include "FakeCaptureTiming.h"
#include "FakeLaCapturePage.h"
#include "StandInControl.h"

#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"

#include <QStringList>

#include <memory>

struct TriggerRoadFixture
{
    // A fresh controller on model 320; false when the stand-in fails.
    bool Start(StandInControl &standIn)
    {
        DeviceBindingFixture::Restore(standIn);
        standIn.configure(QStringLiteral("[device]\nmodel = 320\n"));
        if (!DeviceLib::Load())
            return false;
        page = std::make_unique<FakeLaCapturePage>();
        timing = std::make_unique<FakeCaptureTiming>();
        capture = std::make_unique<KDN_LaCapture>(page.get(), timing.get());
        if (!DeviceLib::ConnectDevice(&page->slot, 0, 0, DeviceLib::ProductLine()))
            return false;
        capture->setVMIndex(page->slot);
        standIn.clearLog();
        return true;
    }
    void Stop()
    {
        capture.reset();
        timing.reset();
        page.reset();
    }
    QStringList Log(const StandInControl &standIn) const
    {
        QStringList got;
        for (const QString &line : standIn.log())
            got << QString(line).replace(QStringLiteral("(%1").arg(page->slot), QLatin1String("(S"));
        return got;
    }

    // The calls that select an LA mode id (its thresholds sent again or
    // not), and those around a dialog and a sent block.
    static QStringList ModeCalls(int id, bool thresholds = true)
    {
        QStringList calls{"paSetWatchDog(S, 0)", QStringLiteral("paSelectProtocol(S, %1)").arg(id + 1000),
                          "paSetWatchDog(S, 1)"};
        for (int g = 0; thresholds && g < 8; ++g)
            calls << QStringLiteral("paSetLAThresholdEx(S, 1600, %1)").arg(g);
        return calls + QStringList{"paGetInfo(S, 9, buf)", "paSetSampleRate(S, 200000000)",
                                   "paGetInfo(S, 19, buf)", "paGetInfo(S, 10, buf)"};
    }
    static QStringList TrigInOff() { return {"paSetTrigIn(S, 0)"}; }
    static QStringList ModesOn() { return {"paEnablePureLAMode(S, 1)", "paEnableLAMode(S, 1)"}; }
    static QStringList SendCalls(int passCount, int bytes)
    {
        return {QStringLiteral("paSetPassCnt(S, %1)").arg(passCount),
                QStringLiteral("paSendCmd(S, 1, [%1 bytes], %1)").arg(bytes)};
    }

    std::unique_ptr<FakeLaCapturePage> page;
    std::unique_ptr<FakeCaptureTiming> timing;
    std::unique_ptr<KDN_LaCapture> capture;
};
