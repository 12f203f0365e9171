#pragma once

#include "protocol/core/FirmwareFieldSpec.h"
#include "protocol/core/PAReportRecord.h"
#include "protocol/core/PAReportRecordBuilder.h"

#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <memory>
#include <type_traits>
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
// Threads: the decode entry runs on the reader thread. It holds the data
// model's mutex (and the statistics' mutex, when the statistics allow it)
// while it decodes a chunk, so a reader sees the store and the statistics
// as they are between chunks, and the reader thread pays one lock pair per
// chunk instead of two per packet.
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
    // Overflow words of the run: data the instrument lost before them. The
    // first packet after each loss takes the error colour.
    qint32 LostCount() const { return m_lostCount.load(std::memory_order_relaxed); }
    // Whether the current record carried the device's trigger mark (see
    // SetTriggerMarkBit); always false while the switch is off.
    bool TriggerMarked() const { return m_triggerMarked; }
    qint16 Status() const { return m_status; }
    qint16 SecondStatus() const { return m_secondStatus; }
    bool FirstReadingValid() const { return m_firstValid; }
    bool SecondReadingValid() const { return m_secondValid; }
    qint16 FirstReading() const { return m_firstReading; }
    // The kind of the last special record taken (StatusKind ...), 0 before
    // the first: which reading a decoder's special step sees is new.
    int LastSpecialKind() const { return m_lastSpecialKind; }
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
    // Whether the word behind the last kEmptyRecord was a time word rather
    // than a data record whose data are 0 (a decoder whose records may all
    // be 0, PWM's levels, tells them apart). Known for words read in place
    // (no LA waveform fed through the converter); false otherwise.
    bool TimeWordRead() const { return m_timeWordRead; }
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
    // Walks the records of the attached words, calling ConsumeRecord for
    // each data record. A decoder whose step is worth inlining overrides it
    // with its own instance of the same walk,
    //     void ConsumeChunk() override { WalkChunk([this] { Consume(); }); }
    // so the walk calls its step directly instead of once per word through
    // the virtual table. A step that takes the record's data,
    //     WalkChunk([this](quint64 data) { Consume(data); });
    // reads its fields from them: for the plain data words read in place
    // the walk then stores no fields into the members (the rare words it
    // hands to TakeWord still get them), so the step's fields stay in
    // registers instead of going through memory and back every word.
    virtual void ConsumeChunk();
    // The walk of ConsumeChunk; `consume` is called for every data record.
    template <typename Consume> void WalkChunk(Consume &&consume) { WalkChunk(consume, [] {}); }
    // The same walk that also calls `consumeZero` for every data record
    // whose data are 0 (kEmptyRecord, but no time word): a decoder whose
    // records may all be 0 (PWM's levels) takes them too.
    template <typename Consume, typename ConsumeZero>
    void WalkChunk(Consume &&consume, ConsumeZero &&consumeZero)
    {
        WalkChunk(consume, consumeZero, [] {});
    }
    // And `consumeSpecial` after every special record the base took (a
    // status word, an analog reading): a decoder that watches the readings.
    template <typename Consume, typename ConsumeZero, typename ConsumeSpecial>
    void WalkChunk(Consume &&consume, ConsumeZero &&consumeZero, ConsumeSpecial &&consumeSpecial);

    // Appends under the data model's mutex (held for the whole chunk being
    // decoded); the record's number in the store, or -1 without a store or
    // when the store refuses it.
    qint64 AddRecord(const PAReportRecord &record);
    // The record of the packet being built, kept by the base so its values
    // keep their room from packet to packet: Begin() it, set the fields,
    // then AddPacketRecord() (fields not set for this packet are empty).
    PAReportRecordBuilder &PacketRecord() { return m_packet; }
    qint64 AddPacketRecord() { return AddRecord(m_packet.Finish()); }

    cProtocolParam *Param() const;
    cProtocolStat *Stat() const;

    quint64 Data() const { return m_data; }
    quint64 Delta() const { return m_delta; }
    bool NewData() const { return m_newData; }
    // A decoder whose instrument sets the word's bit 30 as its trigger mark
    // rather than as lost data (eMMC, UHS-II, NAND) turns this on in its
    // reset: that bit then marks the record (TriggerMarked) and counts no
    // loss. Off at construction: for every other bus the bit means lost data.
    void SetTriggerMarkBit(bool on) { m_triggerMarkBit = on; }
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
    // Time, flags, readings and fields of one split word; what it was.
    int TakeRecord(quint32 head, quint64 value);
    // TakeRecord of a narrow-layout word read in place.
    int TakeWord(quint32 word);
    // Calls a walk's step, with the record's data when it takes them.
    template <typename Consume> static void Step(Consume &consume, quint64 data);
    // WalkChunk's road for words read in place. kFields is the number of
    // declared fields when it is 1 to 4 (their extraction is then unrolled
    // and nothing is tested per field), -1 for any number.
    template <int kFields, typename Consume, typename ConsumeZero, typename ConsumeSpecial>
    void WalkInPlace(Consume &consume, ConsumeZero &consumeZero, ConsumeSpecial &consumeSpecial);
    // The statistics a view and the page keep are those of the packets the
    // store holds: the packets it refuses once full count no more.
    void FreezeStats();
    // The locks held for one chunk: the model mutex, then the statistics'
    // mutex when the statistics allow it; released when the hold ends.
    class ChunkHold;
    void ReleaseChunkLocks();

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
    // Inside a chunk's hold; the thread that holds the model mutex for it
    // (RecordCount on that thread must not lock again), or null; the
    // statistics held for the chunk.
    bool m_inChunk = false;
    std::atomic<Qt::HANDLE> m_modelHolder{nullptr};
    cProtocolStat *m_heldStat = nullptr;
    std::unique_ptr<VK3KWqWaveConverter> m_converter;
    quint64 m_sampleRate = 0;
    bool m_includeWaveform = false;
    int m_lineBit = 0;
    quint64 m_data = 0;
    quint64 m_psPerTick = 0;
    quint64 m_delta = 0;
    quint64 m_time = 0;
    // AdvanceTicks ran, or a packet filled the record store, since the walk
    // last looked.
    bool m_timeMoved = false;
    // The record store is full: once the packet that filled it has counted
    // all it counts, the statistics freeze (FreezeStats).
    bool m_freezeDue = false;
    bool m_lastWasData = false;
    qint16 m_status = -1;
    qint16 m_secondStatus = -1;
    bool m_newData = true;
    bool m_overflow = false;
    std::atomic<qint32> m_lostCount{0};
    bool m_triggerMarkBit = false;
    bool m_triggerMarked = false;
    qint32 m_lostMarked = 0; // the losses told by a packet's colour
    qint16 m_firstReading = 0;
    qint16 m_secondReading = 0;
    bool m_firstValid = false;
    bool m_secondValid = false;
    int m_lastSpecialKind = 0;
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
    bool m_timeWordRead = false;
    const quint8 *m_word = nullptr;
    const quint8 *m_wordEnd = nullptr;
    PAReportRecordBuilder m_packet;
};

template <typename Consume> inline void cPAFWData::Step(Consume &consume, quint64 data)
{
    if constexpr (std::is_invocable_v<Consume &, quint64>)
        consume(data);
    else
        consume();
}

template <typename Consume, typename ConsumeZero, typename ConsumeSpecial>
void cPAFWData::WalkChunk(Consume &&consume, ConsumeZero &&consumeZero, ConsumeSpecial &&consumeSpecial)
{
    if (!m_inPlace) {
        for (int result = NextRecord(); result != kEnd; result = NextRecord()) {
            if (result == kDataRecord)
                Step(consume, m_data);
            else if (result == kEmptyRecord && !m_timeWordRead)
                consumeZero();
            else if (result == kSpecial)
                consumeSpecial();
            if (Q_UNLIKELY(m_freezeDue))
                FreezeStats();
        }
        return;
    }
    // A step that takes the record's data extracts its own fields.
    if constexpr (std::is_invocable_v<Consume &, quint64>) {
        WalkInPlace<0>(consume, consumeZero, consumeSpecial);
    } else {
        switch (m_extractors.size()) {
        case 1:
            WalkInPlace<1>(consume, consumeZero, consumeSpecial);
            break;
        case 2:
            WalkInPlace<2>(consume, consumeZero, consumeSpecial);
            break;
        case 3:
            WalkInPlace<3>(consume, consumeZero, consumeSpecial);
            break;
        case 4:
            WalkInPlace<4>(consume, consumeZero, consumeSpecial);
            break;
        default:
            WalkInPlace<-1>(consume, consumeZero, consumeSpecial);
            break;
        }
    }
}

template <int kFields, typename Consume, typename ConsumeZero, typename ConsumeSpecial>
void cPAFWData::WalkInPlace(Consume &consume, ConsumeZero &consumeZero, ConsumeSpecial &consumeSpecial)
{
    // Words read in place. Most words are data records with data and
    // nothing lost before them: they take a short road that sets what
    // TakeRecord sets for them and leaves every other word to TakeWord.
    // The chunk's position, the tick length, the first fields and the flags
    // live in locals, so the decoder's stores into its members (the fields
    // among them) do not make the loop reload them; the flags, which only
    // the base changes, are stored when they change.
    constexpr quint32 kPlainDataMask = 0xE0000000u; // time word, lost, special
    const quint8 *word = m_word;
    const quint8 *const end = m_wordEnd;
    m_word = m_wordEnd;
    if (!word)
        return;
    const size_t fieldCount = kFields >= 0 ? size_t(kFields) : m_extractors.size();
    const Extractor none{nullptr, 0, 0};
    const Extractor f0 = fieldCount > 0 ? m_extractors[0] : none;
    const Extractor f1 = fieldCount > 1 ? m_extractors[1] : none;
    const Extractor f2 = fieldCount > 2 ? m_extractors[2] : none;
    const Extractor f3 = fieldCount > 3 ? m_extractors[3] : none;
    const Extractor *const rest = m_extractors.data() + std::min<size_t>(fieldCount, 4);
    const Extractor *const restEnd = m_extractors.data() + fieldCount;
    const quint64 psPerTick = m_psPerTick;
    // The time in a register; a decoder that moves it (AdvanceTicks) is
    // noticed after its step.
    quint64 time = m_time;
    m_timeMoved = false;
    // True while the flags hold what a plain data record leaves: new data,
    // last was data, no overflow.
    bool plainFlags = false;
    for (; word < end; word += 4) {
        const quint32 w = qFromLittleEndian<quint32>(word);
        const quint32 value = w & 0xFFFFFF;
        if (Q_LIKELY((w & kPlainDataMask) == 0 && value != 0)) {
            if (!plainFlags) {
                // The new-data flag is set again, so only the overflow
                // flag of a previous data record is cleared.
                if (m_lastWasData)
                    m_overflow = false;
                m_triggerMarked = false;
                m_lastWasData = true;
                m_newData = true;
                plainFlags = !m_overflow;
            }
            const quint64 delta = quint64(w >> 24) * psPerTick;
            m_delta = delta;
            time += delta;
            m_time = time;
            m_data = value;
            if (fieldCount > 0)
                *f0.destination = quint32((value & f0.mask) >> f0.shift);
            if (fieldCount > 1)
                *f1.destination = quint32((value & f1.mask) >> f1.shift);
            if (fieldCount > 2)
                *f2.destination = quint32((value & f2.mask) >> f2.shift);
            if (fieldCount > 3)
                *f3.destination = quint32((value & f3.mask) >> f3.shift);
            if (kFields < 0) {
                for (const Extractor *e = rest; e < restEnd; ++e)
                    *e->destination = quint32((value & e->mask) >> e->shift);
            }
            Step(consume, value);
        } else if (w & 0x80000000u) {
            // A time word (traffic with long gaps has one before most
            // records): only the time moves, as TakeWord would move it.
            plainFlags = false;
            if (m_lastWasData) {
                m_newData = false;
                m_overflow = false;
            }
            m_lastWasData = false;
            m_triggerMarked = false;
            m_timeWordRead = true;
            m_delta = quint64(w & 0xFFFFFF) * psPerTick;
            time += m_delta;
            m_time = time;
        } else {
            plainFlags = false;
            const int result = TakeWord(w);
            time = m_time;
            if (result == kDataRecord)
                Step(consume, m_data);
            else if (result == kEmptyRecord && !m_timeWordRead)
                consumeZero();
            else if (result == kSpecial)
                consumeSpecial();
        }
        if (Q_UNLIKELY(m_timeMoved)) {
            m_timeMoved = false;
            time = m_time;
            if (m_freezeDue)
                FreezeStats();
        }
    }
}
