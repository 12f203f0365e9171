#pragma once

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/PacketByteCollector.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/svid/core/SVIDDecoderOptions.h"
#include "protocol/svid/core/SVIDLayout.h"

#include <QString>

class SVIDStatCounter;

// The SVID decoder: one firmware record per frame byte. A transaction
// (master frame and VR response, five bytes) gives one packet row with its
// command, VID voltages, register, vendor and slew-rate texts; a frame of
// another length gives one row with its bytes and the error "Length". The
// instrument's VCC1 (A0) and VCC2 (A1) readings give VCC rows, every tenth
// pending update just before the packet row that counted it. The VR's
// Protocol ID answers switch that address's VID table for later packets.
class cPASVID_FWData : public cPAFWData
{
public:
    cPASVID_FWData(cProtocolModule *owner, int fieldCount);

    // The PWM specification index (0-7) the next packet of an address
    // decodes with; 0 outside 0-15.
    int SpecIndex(int address) const;
    // The fast slew rate (0.1 mV/us) and the slow divisor now.
    int FastRate() const { return m_fastRate; }
    int SlowDivisor() const { return m_slowDivisor; }

    // "12.500" -> "12.5", "10.000" -> "10"; texts without a point stay.
    static QString TrimTrailingZeros(const QString &text);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    void ClosePacket() override;

private:
    void Consume(quint32 data);
    // Empties the frame buffer and clears the packet's flags (the alert
    // flags too when `alerts`).
    void EndPacket(bool alerts);
    void CheckVccReadings();
    void UpdateVccRow(int channel, int value, bool error);
    // Steps shared by every packet row: the trigger icon, the VCC row the
    // row counts, the previous command, the row itself.
    void FinishRow(quint8 flags, int command);
    void EmitLengthRow();
    void EmitFrameRow();
    QString MasterPayloadText(int command, int payload, int spec, double *volts);
    QString SlavePayloadText(int command, int payload, int slave, int address, int spec, QString *capability);
    QString InformationText(int payload, int slave);
    const QString &VoltageText(int vid, int spec);

    SVIDDecoderOptions m_options;
    SVIDStatCounter *m_counter = nullptr;

    PacketByteCollector m_frame{SVIDLayout::kMaxFrameBytes};
    bool m_inPacket = false;
    bool m_endSeen = false;
    bool m_alertMeasured = false;
    bool m_alertLatched = false;
    bool m_packetTrigger = false;
    // A trigger mark on a record other than a data record waits for the
    // next data record.
    bool m_markPending = false;
    quint64 m_startTime = 0;
    quint64 m_endTime = 0;
    quint64 m_alertDelay = 0;
    int m_lastError = 0;
    QString m_errorText;

    qint32 m_previousVcc[2] = {-1, -1};
    qint32 m_recordedVcc[2] = {0, 0};
    PAReportRecord m_vccRow;
    bool m_vccPending = false;
    int m_vccCounter = 0;

    int m_latchedRegister = -1;
    qint64 m_previousVid = -1; // 0.1 mV
    qint64 m_currentVid = -1;
    int m_lastSetVid = 0;
    int m_fastRate = 0; // 0.1 mV/us
    int m_slowDivisor = 4;
    int m_spec[SVIDLayout::kAddressCount] = {};
    int m_previousCommand = -1;

    QString m_voltageTexts[2][256];
};
