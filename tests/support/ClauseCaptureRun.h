#pragma once

// An LA capture with a clause trigger block at the stand-in, armed as the
// controller arms it, and its status read until it completes.

#include "DeviceBindingFixture.h"
#include "StandInControl.h"

#include "device/core/DeviceLib.h"
#include "device/core/FirmwareInfoBlock.h"
#include "instrument/TrafficDescription.h"
#include "trigger/core/ClauseArea.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace ClauseCaptureRun {

// A record's clause program of one state that triggers on event 0, written
// into its clause area.
inline void FireOnEventZero(quint8 *area)
{
    using namespace ClauseArea;
    area[kFirstState] = 1;
    quint8 *s0 = area + FullState(0);
    s0[kMaskA] = 0x01;
    WriteU16(s0 + kFlagsA, quint16(kTrigger | kStored));
    s0[kLink] = 1;
}

// The sample a capture of Arm's is armed at: where one that never triggers
// tells its trigger.
constexpr quint64 kArmedSample = 2 * 1048576 * 8 / 16 / 4 + 3 + 5;

// Each capture case's start: the stand-in restored and on model 320, the
// library loaded; false when it does not load.
inline bool Restart(StandInControl &standIn)
{
    DeviceBindingFixture::Restore(standIn);
    standIn.configure(QStringLiteral("[device]\nmodel = 320\n"));
    return DeviceLib::Load();
}

// 100 MHz (or another rate), 16 channels, the trigger a quarter into the
// memory. The slot, or -1 when no instrument connects.
inline int Arm(const QByteArray &block, quint32 mode, quint32 passCount, qint32 delay,
               quint64 sampleRate = 100000000)
{
    int slot = 0;
    if (!DeviceLib::ConnectDevice(&slot, 0, 0, DeviceLib::ProductLine()))
        return -1;
    DeviceLib::paSelectProtocolEx(slot, mode, sampleRate, 0);
    DeviceLib::paSetChWidth(slot, 16);
    DeviceLib::paSetPassCnt(slot, int32_t(passCount));
    DeviceLib::paSetTrigDelay(slot, delay);
    DeviceLib::paSendCmd(slot, 1, block.constData(), int32_t(block.size()));
    DeviceLib::laSetTrigPos(slot, 2, 25);
    // Every LA start sets the state mode (off here): the run form that
    // tells an LA capture from a PA monitor whose blocks share a size.
    const quint8 timing[36] = {};
    DeviceLib::paSetStateModeEx(slot, 0, timing);
    DeviceLib::laRun(slot);
    return slot;
}

// Status reads until complete: the reads that showed waiting for the
// trigger, or -1 when it never completes.
inline int RunToEnd(int slot)
{
    int waiting = 0;
    for (int i = 0; i < 200; ++i) {
        FirmwareInfoBlock status{};
        DeviceLib::laReadFWInfo(slot, &status, FirmwareInfoBlock::kSize);
        if (status.CaptureState & FirmwareInfoBlock::kWaitingForTrigger)
            ++waiting;
        if (status.Flags & FirmwareInfoBlock::kCaptureComplete)
            return waiting;
    }
    return -1;
}

// A capture armed with the block on the traffic set and run to its end:
// the trigger's traffic sample and cause; false when a step fails (no
// instrument, no status showing the wait for the trigger, no trigger told).
inline bool CaptureTrigger(StandInControl &standIn, const QByteArray &block, quint32 mode, quint64 *sample,
                           QString *cause, quint64 sampleRate = 100000000)
{
    const int slot = Arm(block, mode, 0, 0, sampleRate);
    return slot >= 0 && RunToEnd(slot) > 0 && standIn.triggerInfo(slot, sample, cause);
}

// The traffic set, then CaptureTrigger; false also when the traffic is
// refused.
inline bool TriggerOf(StandInControl &standIn, const QString &traffic, const QByteArray &block, quint32 mode,
                      quint64 *sample, QString *cause)
{
    return standIn.setTraffic(traffic) && CaptureTrigger(standIn, block, mode, sample, cause);
}

// A clause area (record 240) of state 0 entering counter 1 on event 0,
// loops + 1 passes of it (three by default), then state 1 firing on
// event 1.
inline void WriteCounterProgram(quint8 *area, quint32 loops = 2)
{
    using namespace ClauseArea;
    FireOnEventZero(area);
    WriteU16(area + FullState(0) + kFlagsA, quint16(9 << kNextShift | kStored));
    area[ShortState(0)] = 0x92;
    area[ShortState(0) + 1] = kShortStored;
    quint8 *s1 = area + FullState(1);
    s1[kMaskA] = 0x02;
    WriteU16(s1 + kFlagsA, quint16(kTrigger | kStored));
    s1[kLink] = 2;
    WriteU32(area + kCounterLoops, loops);
}

// A clause area (record 240) of state 0 starting the first timer and going
// on to state 1 on event 0, then state 1 firing on event 1 once the timer
// has run `ticks` (device ticks: sample periods).
inline void WriteTimerProgram(quint8 *area, quint64 ticks)
{
    using namespace ClauseArea;
    FireOnEventZero(area);
    WriteU16(area + FullState(0) + kFlagsA, quint16(2 << kNextShift | kStartTimer1 | kStored));
    quint8 *s1 = area + FullState(1);
    s1[kMaskA] = 0x02;
    WriteU16(s1 + kFlagsA, quint16(kTimerAtLeast | kTrigger | kStored));
    s1[kLink] = 2;
    WriteU64(area + kTimerTicks, ticks);
}

// A field end of a frame-fields control's answer: "dataN" and "parkN"
// the N-th of the "data" or "park" list, any other name its own; empty
// when there is none.
inline QString FieldEnd(const QMap<QString, QString> &fields, const QString &field)
{
    for (const char *list : {"data", "park"}) {
        if (field.startsWith(QLatin1String(list)) && field.size() > int(qstrlen(list)))
            return fields.value(QLatin1String(list))
                .split(QLatin1Char(','))
                .value(field.mid(int(qstrlen(list))).toInt() - 1);
    }
    return fields.value(field);
}

// A traffic line the wire cannot carry: the description refuses it, and
// so does the stand-in, each with a reason that contains `error`.
inline void CheckRefusedLine(StandInControl &standIn, const QString &line, const QString &error)
{
    TrafficDescription description;
    std::string why;
    QVERIFY(!TrafficDescription::Parse(line.toStdString(), &description, &why));
    QVERIFY2(QString::fromStdString(why).contains(error), why.c_str());
    QVERIFY(!standIn.setTraffic(line));
    QVERIFY2(standIn.lastError().contains(error), qPrintable(standIn.lastError()));
}

} // namespace ClauseCaptureRun
