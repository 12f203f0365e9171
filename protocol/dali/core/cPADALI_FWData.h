#pragma once

#include "protocol/core/cPAFWData.h"

#include <QString>

#include <vector>

class cDALIStat;

// The DALI decoder: one row per frame of one byte (a backward frame, read as
// the answer to the last command), two bytes (a control-gear command, arc
// power level or special command) or three bytes (a control-device
// command). Frames of other lengths, a frame still open at the run's end and
// a frame that starts at the time of the last row give no row.
class cPADALI_FWData : public cPAFWData
{
public:
    cPADALI_FWData(cProtocolModule *owner, int fieldCount);

    // The reading of answer R to command index C (0-255 commands, 256-287
    // special codes), ending in "(0xRRh)".
    static QString ResponseText(int commandIndex, quint8 answer);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    // Every row is emitted from the record that ends its frame.
    void ClosePacket() override {}

private:
    // One data record, its fields read from its data.
    void Consume(quint64 data);
    void CloseFrame();
    void EmitBackward();
    void EmitForward16();
    void EmitForward24();
    // The frame's hex text, the error colour and text, the error count,
    // then the append.
    void FinishRow();
    cDALIStat *DALIStat() const;
    // The texts of a frame's bytes, made once per capture for each value
    // they take: a bus repeats few commands, and a shared text costs no
    // allocation per row.
    // A key at or beyond `size` has the empty text.
    static const QString &Cached(std::vector<QString> &cache, size_t size, size_t key, QString (*make)(quint32),
                                 quint32 value);

    int m_count = 0; // bytes of the open frame, kept or not
    quint64 m_frameTime = 0;
    quint8 m_bytes[3] = {};
    QString m_errorText;
    // The kept text of a one or two-byte frame (pointing into m_hexTexts,
    // which is sized once: copying the text would cost two reference
    // counts a row).
    const QString *m_hex = nullptr;
    // The time of the last row; a frame may start at time 0 before any row.
    bool m_rowEmitted = false;
    quint64 m_lastRowTime = 0;
    int m_lastCommand = 0;
    std::vector<QString> m_hexTexts;         // 1 and 2-byte frames: 0x100 + (A << 8 | D), or R
    std::vector<QString> m_answerTexts;      // command index << 8 | R
    std::vector<QString> m_descriptionTexts; // A << 8 | D of a 16-bit frame
    std::vector<QString> m_typeTexts;        // A
    std::vector<QString> m_addressTexts;     // A
    std::vector<QString> m_deviceTexts;      // C of a 24-bit device command (B 254)
    std::vector<QString> m_instanceTexts;    // C << 8 | B of a 24-bit instance command
};
