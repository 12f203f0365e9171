#pragma once

#include "protocol/core/cPAFWData.h"
#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/uhsii/core/UHSIIReportText.h"

#include <QByteArray>
#include <QString>

#include <memory>

class cUHSIIStat;
class cProtocolModule;

namespace UHSII {

// The UHS-II decoder. The instrument hands one data word per lane symbol
// (bits 0-15 the symbol, bit 16 the lane, 1 = D1; a symbol on both lanes
// is two words, D0 first, the second at tick delta 0). Each lane is
// followed on its own through line states, link symbols and packets; a row
// is emitted whenever a lane's state ends and always shows both lanes. The
// packet rows carry the packet bytes with a four-byte key, the CRC check of
// the packet, the halves of 2L-HD data merged into one row, and the VDD
// readings as status rows. The word's bit 30 is the instrument's error mark
// of the record, not lost data: it marks the lane's row.
//
// The settings the decoder reads (Unchanged, the log's data-length limit,
// the high-rate mode, the sample rate) are taken once at the capture start,
// so a page writing them during a run changes nothing for that run.
class cPAUHSII_FWData : public cPAFWData
{
public:
    // The settings of the capture being decoded.
    struct CaptureSettings
    {
        bool unchanged = true;
        quint32 logDataLengthLimit = UHSIILayout::kDefaultLogDataLengthLimit;
        bool highRateMode = true;
        quint64 clockRate = 250000000ull;
    };

    cPAUHSII_FWData(cProtocolModule *owner, int fieldCount);
    ~cPAUHSII_FWData() override;

    const CaptureSettings &Capture() const { return m_capture; }
    // The register image native write commands of a lane fill (0 for an
    // entry outside it).
    quint32 Register(int lane, int entry) const;

    // The detail text of a packet of `count` bytes with its row's key;
    // false (and nothing written) for 10,240 bytes or more.
    bool PacketDetailText(quint32 key, const quint8 *bytes, int count, QString *out) const;
    // The detail of a packet row's raw-data value (the form-3 value of a
    // packet row, or the one-array value of a framing-error row).
    bool PacketDetailText(const QByteArray &rawData, QString *out) const;

    // The 16-bit CRC of the packets (polynomial 0x1021, initial 0).
    static quint16 PacketCrc(const quint8 *bytes, int count);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    void ClosePacket() override;

private:
    struct Lane;

    void Consume(quint32 data);
    void ConsumeStatusRecord();
    void NoSignal(int l);
    void LineState(int l, quint32 data);
    void DataByte(int l, quint32 data, bool error);
    void ControlSymbol(int l, quint8 byte);
    void ApplyKind(int l, int kind);
    void RunStep(int l, int pos);
    void NativeStep(Lane &lane, int pos);
    void SdTranStep(Lane &lane, int pos);
    void CheckCrc(Lane &lane);
    QString DcmdModeText(const Lane &lane) const;
    void ColumnText(int which, Lane &lane, int count);
    void CountCommand(const Lane &lane, bool dataStage);
    void DropHalves();

    void EmitRow();
    bool TwoLaneRow(int *colourKinds, const int *errors);
    void FramingErrorRow(int l, int *colourKinds, const int *errors, bool keepCurrent);
    void SetPacketValue(const Lane &lane, bool cardKey);
    void SetFrequency();
    void BuildStatusText(int reading, qint16 value);
    void FlushStatus();
    void AddRow(const PAReportRecord &row);
    cUHSIIStat *UHSIIStat() const;

    CaptureSettings m_capture;
    UHSIIReportBuilder m_report;
    std::unique_ptr<Lane[]> m_lanes;
    // The merged row of two 2L-HD halves.
    std::unique_ptr<quint8[]> m_merged;
    bool m_twoLaneHalfDuplex = false;
    bool m_readFirst = false;
    quint64 m_rowStart = 0;
    // The record error bit of special records, kept for the next data
    // record.
    bool m_pendingError = false;

    quint64 m_lastFreq = 0;
    int m_freqRepeat = 0;
    QString m_freqText;

    PAReportRecord m_statusRow;
    QString m_statusText;
    QString m_lastStatusText;
    bool m_statusPending = false;
    int m_statusCounter = 0;
    qint16 m_lastVdd[2] = {-1, -1};
};

} // namespace UHSII
