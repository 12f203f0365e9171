#pragma once

// Captures of traffic on I2C's wire at the stand-in (I2C, SMBus, PMBus): an
// i2c line of frames at 1 MHz from sample 300000, a block sent as the
// controller sends it, and where the frames' events fall from their tokens
// alone.

#include "ClauseCaptureRun.h"
#include "StandInControl.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace I2CWireCapture {

// 100 MHz sampling of a 1 MHz bus: a quarter bit is 25 samples. The traffic
// begins well after the armed sample.
constexpr quint64 kRate = 100000000;
constexpr quint64 kQuarter = 25;
constexpr quint64 kStart = 300000;

// Where the frames' events fall: the sample of each start or repeated
// start edge, each stop edge, and for each byte the SCL rise of its eighth
// bit and of its acknowledge. The layout: a start takes two quarters, a bit
// four (SCL rises at its third), a repeated start six (its edge at the
// fifth), a stop three (its edge at the third). "PEC" is a byte.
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

// A record of I2C's layout (I2C, SMBus, PMBus) without simple conditions
// whose program fires on event 0 in its one state.
inline TrigRecord ProgramRecord()
{
    using namespace ClauseArea;
    TrigRecord record;
    I2CTriggerRecord::MakeRateDefaultRecord(record, false);
    Bytes(record)[I2CTriggerRecord::kConditions] = 0;
    quint8 *area = Bytes(record) + kArea;
    area[kFirstState] = 1;
    area[FullState(0) + kMaskA] = 0x01;
    WriteU16(area + FullState(0) + kFlagsA, quint16(kTrigger | kStored));
    area[FullState(0) + kLink] = 1;
    return record;
}

// The capture of the frames on SCL and SDA with the block at the LA mode;
// with extPin the instrument's port carries them (channels 14 and 15). The
// trigger's sample and cause; false when a step fails.
inline bool Capture(StandInControl &standIn, const QString &frames, const QByteArray &block, quint32 mode,
                    quint64 *sample, QString *cause, bool extPin = false, int scl = 3, int sda = 4)
{
    if (!ClauseCaptureRun::Restart(standIn))
        return false;
    const QString traffic = QStringLiteral("i2c BUS scl=%1 sda=%2 rate=1000000 start=%3 frames=\"%4\"\n")
                                .arg(scl)
                                .arg(sda)
                                .arg(kStart)
                                .arg(frames);
    if (!standIn.setTraffic(traffic)) {
        qWarning() << standIn.lastError();
        return false;
    }
    const int slot = ClauseCaptureRun::Arm(block, mode, 0, 0, kRate, extPin);
    return slot >= 0 && ClauseCaptureRun::RunToEnd(slot) >= 0 && standIn.triggerInfo(slot, sample, cause);
}

} // namespace I2CWireCapture
