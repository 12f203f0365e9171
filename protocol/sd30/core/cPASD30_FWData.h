#pragma once

#include "protocol/core/cPAFWData.h"
#include "protocol/sd30/core/cSD30Param.h"

#include <QString>

class cSD30Stat;

namespace SD30 {

// The SD 3.0 / SDIO decoder: one row per command token, per response
// token, per data block and per card-supply report, with the bus timing
// between them, the bus clock measured on the command tokens, the errors
// the instrument flags and the counts of the statistics. A token or block
// that passes 999 bytes is dropped; one that never ends gives no row.
class cPASD30_FWData : public cPAFWData
{
public:
    cPASD30_FWData(cProtocolModule *owner, int fieldCount);

    // Token kinds of the timing text.
    enum Kind
    {
        NoKind = 0,
        DataKind = 1,
        CommandKind = 2,
        ResponseKind = 3,
        BlockKind = 4,
    };

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    void ClosePacket() override;

private:
    void Consume(quint64 data);
    void CheckVccReading();
    // A supply row when the reading is to be reported now; `outside`: the
    // reading is outside the limits of an active check.
    void ReportVcc(int reading, bool outside);
    bool VccReading(int *reading) const;
    bool VccOutside(int reading) const;
    void FlagBusError(int code);
    void OpenToken();
    void StoreTokenByte(quint8 byte);
    void CloseToken();
    void OpenBlock();
    void CloseBlock(bool endOfTransfer);
    void CountPendingSectors();
    QString BusTiming(int kind, quint64 wait) const;
    // The row's data value: a word, then n bytes.
    void SetWordBlock(quint32 word, const quint8 *bytes, int n);
    void SetRowEnd(quint8 flags);
    cSD30Stat *SDStat() const;

    cSD30Param::DecoderOptions m_options;

    // The open token.
    quint8 m_token[1024] = {};
    int m_tokenCount = 0;
    bool m_tokenOpen = false;
    quint64 m_tokenStart = 0;
    quint64 m_tokenWait = 0;
    quint64 m_firstByteTime = 0;
    quint64 m_fifthByteTime = 0;

    // The open data block.
    quint8 m_data[1024] = {};
    int m_dataCount = 0;
    bool m_blockOpen = false;
    quint64 m_blockStart = 0;
    quint64 m_blockWait = 0;

    bool m_appCommand = false;
    quint64 m_lastTokenEnd = 0;
    quint64 m_lastCommandEnd = 0;
    quint64 m_waitMin = 0;
    quint64 m_waitMax = 0;
    int m_transfer = 0;       // data blocks since the last token ended
    int m_lastTokenCode = -1; // the code of the last closed token
    int m_lastCommand = -1;   // the last command as the command names count it (ACMDn: 64 + n)
    quint32 m_lastArgument = 0;
    int m_dataKind = DataKind;
    int m_previousKind = NoKind;
    quint64 m_clock = 0;          // Hz, 0 before the first estimate
    quint64 m_clockReference = 0; // the last one shown
    quint32 m_lastBlockBytes = 0;

    QString m_error;
    bool m_errorFlag = false;
    bool m_vccReported = false;
    bool m_vccWasOutside = false;
    quint64 m_vccReportTime = 0;
    int m_vccReference = -1;
};

} // namespace SD30
