#pragma once

#include "protocol/core/cPAFWData.h"
#include "protocol/emmc/core/EMMCCaptureTables.h"

#include <QString>

class cEMMCStat;

namespace EMMC {

// The eMMC decoder: one row per command frame, per response frame and per
// data block, a summary row per transfer ("SC=n") and rows of the supply
// voltage, with the bus clock measured on the frames, the timing between
// bus events in clock cycles, the errors the instrument flags and the
// counts of the statistics. It reads the tables and trigger flags that the
// configuration block of its capture left in the module's parameters (a
// copy taken at the capture start); the word's bit 30 is the device's
// trigger mark, not lost data. A frame or block that passes 999 bytes is
// dropped.
class cPAEMMC_FWData : public cPAFWData
{
public:
    cPAEMMC_FWData(cProtocolModule *owner, int fieldCount);

    // Packet kinds of the timing labels.
    enum Kind
    {
        NoKind = 0,
        CommandKind = 2,
        ResponseKind = 3,
        DataKind = 4,
    };

    // The bus mode of a capture's settings: 8 bits with DDR 6 (HS400), 4
    // bits with DDR 5, else the width index (0 1 bit, 1 4 bits, 2 8 bits).
    static int BusMode(int widthIndex, bool ddr);
    // The CRC bytes that follow a full block's 512 data bytes in a bus
    // mode: 2, 8, 16 for 1, 4, 8 bits, 16 for 4-bit DDR, 32 for HS400
    // (modes 6 and 8-15); 0 for a mode without a width.
    static int CrcBytes(int mode);

    // The tables of the capture being decoded.
    const EMMCCaptureTables &CaptureTables() const { return m_tables; }

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    void ClosePacket() override;

private:
    void Consume(quint32 data);
    void TriggerTagStep();
    void CrcStatusStep(int status);
    void DataLineStep(quint32 data);
    void CommandLineStep(quint32 data);
    void OpenFrame();
    void FinishFrame(quint8 lastByte);
    void OpenBlock();
    void CloseDataBlock();
    void CountTransfer(int blocks, qint64 bytes);
    QString BusTimingText(int kind, int previous, quint64 gap) const;
    void SetBytesValue(quint8 b0, quint8 b1, quint8 b2, quint8 b3, const quint8 *raw, int n);
    void EmitPacket();
    void VoltageStep();
    bool Reading(int *reading) const;
    bool Outside(int reading) const;
    void AppendError(const QString &text);
    cEMMCStat *EMMCStat() const;

    EMMCCaptureTables m_tables;
    EMMCTriggerFlags m_flags;
    bool m_bootAckExpected = false;
    int m_vccChannel = -1; // 1 A0 (the first reading), 0 A1, -1 none
    int m_busMode = -1;    // -1 unknown
    int m_crcBytes = 0;
    bool m_lengthFilter = false;
    int m_lengthThreshold = 0;
    bool m_multiBlockOnly = false;

    // The open command-line frame.
    quint8 m_frame[1024] = {};
    int m_frameCount = 0;
    bool m_frameOpen = false;
    quint64 m_frameStart = 0;
    quint64 m_frameGap = 0;
    quint64 m_byte0Time = 0;
    quint64 m_byte4Time = 0;

    // The open data block.
    quint8 m_block[1024] = {};
    int m_blockCount = 0;
    bool m_blockOpen = false;
    quint64 m_blockStart = 0;
    quint64 m_blockGap = 0;
    int m_previousBlockBytes = 0;

    // The transfer: blocks since the last frame ended, their waits.
    int m_sc = 0;
    quint64 m_waitMax = 0;
    quint64 m_waitMin = 0;

    quint64 m_lastEventEnd = 0;
    quint64 m_lastFrameEnd = 0;
    int m_kind = NoKind;
    int m_previousKind = NoKind;
    int m_lastFirst = 128; // first byte of the last finished frame
    quint64 m_clock = 0;   // Hz, 0 before a frame measured it
    double m_shownClock = 1.0;
    bool m_clockShown = false;
    QString m_error;

    bool m_tagPending = false;
    bool m_vccFired = false;
    bool m_firstFrame = true;

    double m_lastReading = 1.0;
    quint64 m_lastVccTime = 0;
    int m_packetCounter = 0;
};

} // namespace EMMC
