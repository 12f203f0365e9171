#pragma once

#include "protocol/core/FirmwareFieldSpec.h"
#include "protocol/core/PAReportRecord.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class QMutex;
class QObject;
class VK3KWqWaveConverter;
class WaveformStore;
class cProtocolModule;
class cProtocolParam;
class cProtocolStat;
template <typename T> class vXListBase;

// The base of every protocol's decoder of firmware records. It owns the
// decode entry of the module table (one chunk of 32-bit firmware words per
// call, modes 3 first chunk, 2 next, 1 last, 0 end of run), walks the words
// record by record, turns ticks into picoseconds, keeps the instrument's
// status and analog readings, extracts the declared bit fields and appends
// the packets a decoder finishes to the page's record store.
//
// A decoder supplies its line-bit position, its field list and three steps:
// its own reset at the capture start, the consumption of one data record and
// the closing of an open packet.
//
// Firmware word (little-endian): bit 31 a time word (bits 0-23 ticks, no
// data); otherwise bits 24-28 ticks, bit 30 data lost before this word, bit
// 29 a special record (bits 12-15 kind, 0-11 value) or else a data record
// (bits 0-23: protocol fields low, raw line levels from the line bit up).
//
// Threads: the decode entry runs on the reader thread; AddRecord holds the
// data model's mutex only around the append.
class cPAFWData
{
public:
    // What NextRecord found.
    static constexpr int kEnd = -1;
    static constexpr int kSpecial = -2;
    static constexpr int kDataRecord = int(0x80000000u);
    static constexpr int kEmptyRecord = int(0xC0000000u);

    enum SpecialKind
    {
        StatusKind = 1,
        FirstReadingKind = 2,
        SecondReadingKind = 3,
        TwoByteKind = 4,
    };
    enum Mode
    {
        EndOfRun = 0,
        LastChunk = 1,
        NextChunk = 2,
        FirstChunk = 3,
    };

    cPAFWData(cProtocolModule *owner, int fieldCount);
    virtual ~cPAFWData();

    cPAFWData(const cPAFWData &) = delete;
    cPAFWData &operator=(const cPAFWData &) = delete;

    // The module's decode entry. Returns the decoder's result counter.
    // Chunks may end inside a word: the partial word is completed from the
    // next chunk.
    int Decode(const quint8 *words, qint64 bytes, int mode);

    // Outputs of module slot 12 and of the page.
    void SetOutputs(QObject *finishReceiver, WaveformStore *waveform, qintptr third);
    void SetOutput(QMutex *modelMutex, vXListBase<PAReportRecord> *store);
    QObject *FinishReceiver() const { return m_finishReceiver; }
    WaveformStore *WaveformOutput() const { return m_waveform; }

    // Module slot 23: no status, no readings, nothing lost.
    void ResetStatus();

    qint64 RecordCount() const;
    int FieldCount() const { return m_fieldCount; }
    qint32 LostCount() const { return m_lostCount; }
    qint16 Status() const { return m_status; }
    qint16 SecondStatus() const { return m_secondStatus; }
    bool FirstReadingValid() const { return m_firstValid; }
    bool SecondReadingValid() const { return m_secondValid; }
    qint16 FirstReading() const { return m_firstReading; }
    qint16 SecondReading() const { return m_secondReading; }
    qint16 TwoByteLow() const { return m_twoByteLow; }
    qint16 TwoByteHigh() const { return m_twoByteHigh; }
    qint32 TwoByteDifference() const { return m_twoByteDifference; }
    quint64 PsPerTick() const { return m_psPerTick; }
    quint64 Time() const { return m_time; }
    cProtocolModule *Owner() const { return m_owner; }

    // Pieces of the capture, public for the decoders and their tests.
    void BeginCapture(qint64 chunkBytes, bool includeWaveform, int lineBit);
    void ResetChunk();
    bool BeginChunk(const quint8 *words, qint64 bytes);
    // The next record of the chunk: kEnd, kSpecial, kEmptyRecord or kDataRecord.
    int NextRecord();
    int ReadNext() { return NextRecord(); }
    void EndCapture();
    // Takes a field list (ended by a null destination); null or empty: none.
    void SetFieldLayout(const FirmwareFieldSpec *list);
    void ApplyFieldLayout();
    // Time and delta of a decoder that counts ticks itself.
    void AdvanceTicks(quint64 ticks);
    // Appends the current time and the decoder's four sample bytes to the LA
    // waveform store (the waveform feeder of decoders that feed it).
    void AppendWaveformRow();

protected:
    // The line-bit position of the decoder's data records (25 and up: the
    // wide word layout).
    virtual int LineBit() const = 0;
    // The decoder's own state at the capture start (mode 3).
    virtual void ResetDecoder() {}
    // Consumes the current data record.
    virtual void ConsumeRecord() = 0;
    // Closes the open packet and emits its record.
    virtual void ClosePacket() = 0;

    // Appends under the data model's mutex; the record's number in the
    // store, or -1 without a store or when the store refuses it.
    qint64 AddRecord(const PAReportRecord &record);

    cProtocolParam *Param() const;
    cProtocolStat *Stat() const;

    quint64 Data() const { return m_data; }
    quint64 Delta() const { return m_delta; }
    bool NewData() const { return m_newData; }
    bool Overflow() const { return m_overflow; }
    bool PacketOpen() const { return m_openPacket != 0; }
    void SetPacketOpen(bool open) { m_openPacket = open ? 1 : 0; }
    bool IncludeWaveform() const { return m_includeWaveform; }
    // The four sample bytes AppendWaveformRow writes.
    void SetSampleBytes(quint32 bytes) { m_sampleBytes = bytes; }
    void CountResult() { ++m_resultCounter; }
    // One entry per firmware word of the largest chunk of the capture.
    quint32 *RecordBuffer() { return m_recordBuffer.data(); }
    qint64 RecordBufferEntries() const { return qint64(m_recordBuffer.size()); }

private:
    // Runs the records of the attached words.
    void RunRecords();
    // RunRecords for words read in place.
    void RunInPlace();
    // Time, flags, readings and fields of one split word; what it was.
    int TakeRecord(quint32 head, quint64 value);

    struct Extractor
    {
        quint32 *destination;
        quint64 mask;
        int shift;
    };

    cProtocolModule *m_owner;
    int m_fieldCount;
    std::vector<Extractor> m_extractors;
    QObject *m_finishReceiver = nullptr;
    WaveformStore *m_waveform = nullptr;
    qintptr m_third = 0;
    QMutex *m_modelMutex = nullptr;
    vXListBase<PAReportRecord> *m_store = nullptr;
    std::unique_ptr<VK3KWqWaveConverter> m_converter;
    quint64 m_sampleRate = 0;
    bool m_includeWaveform = false;
    int m_lineBit = 0;
    quint64 m_data = 0;
    quint64 m_psPerTick = 0;
    quint64 m_delta = 0;
    quint64 m_time = 0;
    bool m_lastWasData = false;
    qint16 m_status = -1;
    qint16 m_secondStatus = -1;
    bool m_newData = true;
    bool m_overflow = false;
    qint32 m_lostCount = 0;
    qint16 m_firstReading = 0;
    qint16 m_secondReading = 0;
    bool m_firstValid = false;
    bool m_secondValid = false;
    qint16 m_twoByteLow = 0;
    qint16 m_twoByteHigh = 0;
    qint32 m_twoByteDifference = 0;
    quint32 m_sampleBytes = 0;
    int m_openPacket = 0;
    std::vector<quint32> m_recordBuffer;
    int m_resultCounter = 0;
    quint8 m_carry[4] = {};
    int m_carryBytes = 0;
    // Words read in place (narrow layout, no waveform fed): the chunk's
    // position and end.
    bool m_inPlace = false;
    const quint8 *m_word = nullptr;
    const quint8 *m_wordEnd = nullptr;
};
