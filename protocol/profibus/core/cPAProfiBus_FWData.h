#pragma once

#include "protocol/core/ByteRecordFields.h"
#include "protocol/core/PacketByteCollector.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/profibus/core/ProfiBusTexts.h"

#include <QString>

#include <array>
#include <vector>

class cProfiBusStat;

// The PROFIBUS DP decoder: it collects a telegram's bytes from its start
// flag to its end flag (or the next start) and emits one row per byte,
// labelled by its place in the telegram's form (SD1, SD2, SD3, SD4, SC).
// The instrument's first error of a telegram goes into the last row. A
// telegram of more than 1024 bytes is dropped; one cut short shows the
// bytes that came and says "incomplete".
class cPAProfiBus_FWData : public cPAFWData
{
public:
    cPAProfiBus_FWData(cProtocolModule *owner, int fieldCount);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    // The run's end: a telegram still open shows what it received.
    void ClosePacket() override;

private:
    struct RowPlan
    {
        int position;
        ProfiBusTexts::Label label;
        const QString *information;
        quint8 flags;
    };

    // One data record, its fields read from its data.
    void Consume(quint64 data);
    void CloseTelegram();
    void PlanFixed(const ProfiBusTexts::Label *labels, int length, bool addressWithFunction);
    void PlanSd2();
    // The bytes past a fixed form, each as its two digits.
    void PlanRest(int from);
    void Plan(int position, ProfiBusTexts::Label label, const QString *information = nullptr,
              quint8 flags = 0x0F);
    const QString *AddressInformation(int sa, int da, int fc);
    // Emits the planned rows; the last carries the telegram's error.
    void EmitPlan(bool incomplete);
    void EmitRow(qint64 time, const QString *label, int value, const QString &error, const QString *information,
                 quint8 flags);
    quint64 ByteTime(int position) const;
    cProfiBusStat *ProfiBusStat() const;

    PacketByteCollector m_bytes;
    // Entry 0 the time of the start record, entry k + 1 that of byte k.
    std::array<quint64, PacketByteCollector::kCapacity + 1> m_times{};
    quint64 m_currentTime = 0;
    bool m_inTelegram = false;
    bool m_endSeen = false;
    int m_errorCode = 0;
    quint8 m_startDelimiter = 0;
    std::vector<RowPlan> m_plan;
    QString m_address;
};
