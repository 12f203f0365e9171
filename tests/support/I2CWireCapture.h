#pragma once

// LA captures of frames on I2C's wire at the stand-in, for the trigger
// families of the buses on it (I2C, HID over I2C, SMBus, PMBus): the frames
// drawn bit for bit on channels 3 (SCL) and 4 (SDA) of an `i2c` line at
// 1 MHz (or on the instrument's port), the family's block sent in the mode
// of its protocol, and where the frames' events fall from their tokens
// alone ("PEC" is a byte).

#include "ClauseCaptureRun.h"
#include "StandInControl.h"

#include "device/core/DeviceLib.h"
#include "device/core/FirmwareInfoBlock.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/TrigRecord.h"

#include <QByteArray>
#include <QDebug>
#include <QString>
#include <QVector>

namespace I2CWireCapture {

constexpr quint64 kRate = 100000000;
// 1 MHz bus: a quarter bit is 25 samples.
constexpr quint64 kQuarter = 25;
// The traffic begins well after the armed sample (a quarter of 1 Mi
// samples and the fine offsets).
constexpr quint64 kStart = 300000;
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;

// Where the frames' events fall: the sample of each start or repeated
// start edge, each stop edge, and for each byte the SCL rise of its eighth
// bit and of its acknowledge. The layout: a start takes two quarters, a
// bit four (SCL rises at its third), a repeated start six (its edge at the
// fifth), a stop three (its edge at the third).
struct Reference
{
    QVector<quint64> starts;
    QVector<quint64> stops;
    QVector<quint64> lastBits;
    QVector<quint64> acks;
};

inline Reference Walk(const QString &frames)
{
    Reference r;
    quint64 q = 0;
    const auto at = [](quint64 quarter) { return kStart + quarter * kQuarter; };
    for (const QString &frame : frames.split(';')) {
        bool inFrame = false;
        for (const QString &token : frame.split(' ', Qt::SkipEmptyParts)) {
            if (token == "P") {
                r.stops << at(q + 2);
                q += 3;
                inFrame = false;
            } else if (token == "S" || token == "Sr") {
                if (inFrame) {
                    r.starts << at(q + 4);
                    q += 6;
                } else {
                    r.starts << at(q);
                    q += 2;
                    inFrame = true;
                }
            } else {
                r.lastBits << at(q + 4 * 7 + 2);
                r.acks << at(q + 4 * 8 + 2);
                q += 36;
            }
        }
    }
    return r;
}

// The record's program fires on event 0 in its one state; no simple
// condition.
inline void ProgramEventZero(TrigRecord &record)
{
    ClauseArea::Bytes(record)[337] = 0;
    ClauseCaptureRun::FireOnEventZero(ClauseArea::Bytes(record) + ClauseArea::kArea);
}

// The block run in the protocol's LA mode (1600 I2C, 1660 HID over I2C,
// 1750 SMBus, 1710 PMBus) over the frames: the trigger sample and its
// cause; false when the run does not complete. With extPin the instrument's
// port carries SCL and SDA (the line then on channels 14 and 15).
inline bool Capture(StandInControl &standIn, quint32 protocol, const QString &frames, const QByteArray &block,
                    quint64 *sample, QString *cause, bool extPin = false)
{
    DeviceBindingFixture::Restore(standIn);
    standIn.configure(QStringLiteral("[device]\nmodel = 320\n"));
    const QString traffic = QStringLiteral("i2c BUS scl=%1 sda=%2 rate=1000000 start=%3 frames=\"%4\"\n")
                                .arg(extPin ? 14 : 3)
                                .arg(extPin ? 15 : 4)
                                .arg(kStart)
                                .arg(frames);
    if (!standIn.setTraffic(traffic)) {
        qWarning() << standIn.lastError();
        return false;
    }
    if (!DeviceLib::Load())
        return false;
    int slot = 0;
    if (!DeviceLib::ConnectDevice(&slot, 0, 0, DeviceLib::ProductLine()))
        return false;
    DeviceLib::paSelectProtocolEx(slot, protocol, kRate, 0);
    DeviceLib::paSetChWidth(slot, 16);
    DeviceLib::paSetPassCnt(slot, 0);
    DeviceLib::paEnableExtPin(slot, extPin ? 1 : 0);
    DeviceLib::paSendCmd(slot, 1, block.constData(), int32_t(block.size()));
    DeviceLib::laSetTrigPos(slot, 2, 25);
    const QByteArray clock(36, '\0');
    DeviceLib::paSetStateModeEx(slot, 0, clock.constData());
    DeviceLib::laRun(slot);
    for (int i = 0; i < 100; ++i) {
        FirmwareInfoBlock status{};
        DeviceLib::laReadFWInfo(slot, &status, FirmwareInfoBlock::kSize);
        if (status.Flags & FirmwareInfoBlock::kCaptureComplete)
            return standIn.triggerInfo(slot, sample, cause);
    }
    return false;
}

// The block with the bus on channels 3 and 4.
inline QByteArray OnChannels3And4(QByteArray block)
{
    block[8] = 3;
    block[9] = 4;
    return block;
}

} // namespace I2CWireCapture
