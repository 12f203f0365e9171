#include "protocol/core/cPAFWData.h"

#include "device/core/CaptureRates.h"
#include "device/core/VK3KWqWaveConverter.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/core/cProtocolStat.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXListBase.h"

#include <QMutexLocker>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {
constexpr quint32 kHeadTicks = 0x00FFFFFF;
constexpr quint32 kHeadKindShift = 24;
constexpr quint32 kHeadKindMask = 0x0F;
constexpr quint32 kHeadLostFlag = 0x10000000;
constexpr quint32 kHeadSpecialFlag = 0x20000000;
constexpr quint32 kStatusValueMask = 0xF7FF;
constexpr quint32 kSecondStatusBit = 0x800;
constexpr quint64 kTickRateLimit = 200000000;
constexpr quint64 kDecimationRate = 500000000;
constexpr int kReadingScale = 4000;
constexpr int kReadingSteps = 4096;
constexpr int kNarrowLineBits = 24;

// A word in the converter's narrow layout, as its NextRecord splits it. The
// decoder reads words in place this way while no LA waveform is fed, which
// spares a call per word on the reader thread.
inline void SplitNarrowWord(quint32 w, quint32 &head, quint64 &value)
{
    if (w & 0x80000000u) {
        head = w & kHeadTicks;
        value = 0;
        return;
    }
    head = (w >> 24) & 0x1F;
    value = w & 0xFFFFFF;
    if (w & 0x40000000u)
        head |= kHeadLostFlag;
    if (w & 0x20000000u) {
        head |= ((w & 0xF000u) << 12) | kHeadSpecialFlag;
        value &= 0xFFF;
    }
}
} // namespace

cPAFWData::cPAFWData(cProtocolModule *owner, int fieldCount) : m_owner(owner), m_fieldCount(fieldCount) {}

cPAFWData::~cPAFWData() = default;

cProtocolParam *cPAFWData::Param() const
{
    return m_owner ? m_owner->Param() : nullptr;
}

cProtocolStat *cPAFWData::Stat() const
{
    return m_owner ? m_owner->Stat() : nullptr;
}

void cPAFWData::SetOutputs(QObject *finishReceiver, WaveformStore *waveform, qintptr third)
{
    m_finishReceiver = finishReceiver;
    m_waveform = waveform;
    m_third = third;
}

void cPAFWData::SetOutput(QMutex *modelMutex, vXListBase<PAReportRecord> *store)
{
    m_modelMutex = modelMutex;
    m_store = store;
}

void cPAFWData::SetFieldLayout(const FirmwareFieldSpec *list)
{
    m_extractors.clear();
    if (!list)
        return;
    for (const FirmwareFieldSpec *row = list; row->destination; ++row) {
        // A field must lie inside the 64-bit record data.
        if (row->highestBit < 0 || row->highestBit > 63 || row->width < 1 || row->width > row->highestBit + 1)
            continue;
        const quint64 mask = row->highestBit == 63 ? ~quint64(0) : (quint64(1) << (row->highestBit + 1)) - 1;
        m_extractors.push_back({row->destination, mask, row->highestBit - row->width + 1});
    }
}

void cPAFWData::ApplyFieldLayout()
{
    for (const Extractor &e : m_extractors)
        *e.destination = quint32((m_data & e.mask) >> e.shift);
}

void cPAFWData::BeginCapture(qint64 chunkBytes, bool includeWaveform, int lineBit)
{
    const cProtocolParam *param = Param();
    m_sampleRate = param ? param->GetSampleRate() : 0;
    const quint64 tickRate = m_sampleRate < kTickRateLimit ? m_sampleRate : ClampConverterRate(m_sampleRate);
    // A rate of 0 leaves the time standing; any other rate ticks at least 1 ps.
    m_psPerTick = tickRate ? std::max<quint64>(1, quint64(1e12 / double(tickRate))) : 0;
    m_time = 0;
    m_delta = 0;
    m_recordBuffer.assign(size_t(std::max<qint64>(0, chunkBytes / 4)), 0);
    m_openPacket = 0;
    m_includeWaveform = includeWaveform;
    m_lineBit = lineBit;
    m_resultCounter = 0;
    m_newData = true;
    m_overflow = false;
    m_lastWasData = false;
    m_carryBytes = 0;

    quint64 decimation = 1;
    if (includeWaveform && m_sampleRate >= kDecimationRate)
        decimation = CaptureRateFactor(m_sampleRate);
    m_converter.reset(new VK3KWqWaveConverter);
    WaveformStore *waveform = includeWaveform ? m_waveform : nullptr;
    m_converter->Setup(int(decimation), quint32(std::max(0, lineBit)), waveform, ClampConverterRate(m_sampleRate),
                       -1);
    m_inPlace = !waveform && lineBit <= kNarrowLineBits;
    m_word = m_wordEnd = nullptr;
    ResetStatus();
}

void cPAFWData::ResetStatus()
{
    m_status = -1;
    m_secondStatus = -1;
    m_lostCount = 0;
    m_lostMarked = 0;
    m_firstValid = false;
    m_secondValid = false;
    m_lastSpecialKind = 0;
    m_freezeDue = false;
    if (cProtocolStat *stat = Stat())
        stat->DropFrozenRows();
}

void cPAFWData::FreezeStats()
{
    m_freezeDue = false;
    if (cProtocolStat *stat = Stat())
        stat->FreezeRows();
}

void cPAFWData::ResetChunk()
{
    m_delta = 0;
}

bool cPAFWData::BeginChunk(const quint8 *words, qint64 bytes)
{
    if (!words || bytes <= 0 || !m_converter)
        return false;
    const qint64 count = bytes / 4;
    // The first chunk of a run may be small; later ones carry up to 4 MiB.
    if (qint64(m_recordBuffer.size()) < count)
        m_recordBuffer.resize(size_t(count), 0);
    if (m_inPlace) {
        m_word = words;
        m_wordEnd = words + count * 4;
    } else {
        m_converter->Attach(words, quint64(count) * 4);
    }
    return count > 0;
}

inline int cPAFWData::TakeRecord(quint32 head, quint64 value)
{
    if (m_lastWasData) {
        m_newData = false;
        m_overflow = false;
    }
    m_lastWasData = false;
    m_triggerMarked = false;
    if (head & kHeadLostFlag) {
        if (m_triggerMarkBit) {
            m_triggerMarked = true;
        } else {
            m_overflow = true;
            m_lostCount.fetch_add(1, std::memory_order_relaxed);
        }
    }
    m_delta = quint64(head & kHeadTicks) * m_psPerTick;
    m_time += m_delta;
    if (head & kHeadSpecialFlag) {
        const quint32 v = quint32(value);
        m_lastSpecialKind = int((head >> kHeadKindShift) & kHeadKindMask);
        switch (m_lastSpecialKind) {
        case StatusKind:
            m_status = qint16(v & kStatusValueMask);
            m_secondStatus = qint16(v & kSecondStatusBit);
            break;
        case FirstReadingKind:
            m_firstValid = true;
            m_firstReading = qint16(((v & 0xFFF) * kReadingScale / kReadingSteps) / 10);
            break;
        case SecondReadingKind:
            m_secondValid = true;
            m_secondReading = qint16(((v & 0xFFF) * kReadingScale / kReadingSteps) / 10);
            break;
        case TwoByteKind:
            m_twoByteLow = qint16(v & 0xFF);
            m_twoByteHigh = qint16((v >> 8) & 0xFF);
            m_twoByteDifference = qAbs(m_twoByteHigh - m_twoByteLow);
            if (cProtocolParam *param = Param())
                ProtocolConfigBlock::Write<qint32>(param->Block(), ProtocolConfigBlock::TwoByteDifferenceOffset,
                                                   m_twoByteDifference);
            break;
        default:
            // Kinds the program does not know only let the time advance.
            break;
        }
        return kSpecial;
    }
    m_data = value;
    if (value == 0)
        return kEmptyRecord;
    // One AND and one shift per declared field.
    for (const Extractor *e = m_extractors.data(), *end = e + m_extractors.size(); e != end; ++e)
        *e->destination = quint32((value & e->mask) >> e->shift);
    m_newData = true;
    m_lastWasData = true;
    return kDataRecord;
}


int cPAFWData::NextRecord()
{
    quint32 head = 0;
    quint64 value = 0;
    if (m_inPlace) {
        if (!m_word || m_word >= m_wordEnd)
            return kEnd;
        const quint32 word = qFromLittleEndian<quint32>(m_word);
        m_timeWordRead = (word & 0x80000000u) != 0;
        SplitNarrowWord(word, head, value);
        m_word += 4;
    } else if (!m_converter || !m_converter->VK3KWqWaveConverter::NextRecord(head, value)) {
        return kEnd;
    } else {
        m_timeWordRead = false;
    }
    return TakeRecord(head, value);
}

int cPAFWData::TakeWord(quint32 word)
{
    quint32 head = 0;
    quint64 value = 0;
    m_timeWordRead = (word & 0x80000000u) != 0;
    SplitNarrowWord(word, head, value);
    return TakeRecord(head, value);
}

class cPAFWData::ChunkHold
{
public:
    // The model mutex first, then the statistics': the order of a reader
    // that shows the statistics beside the rows it holds.
    explicit ChunkHold(cPAFWData &decoder) : m_decoder(decoder)
    {
        decoder.m_inChunk = true;
        if (decoder.m_store && decoder.m_modelMutex) {
            decoder.m_modelMutex->lock();
            decoder.m_modelHolder.store(QThread::currentThreadId(), std::memory_order_relaxed);
        }
        cProtocolStat *stat = decoder.Stat();
        if (stat && stat->HoldsForChunks()) {
            stat->HoldForChunk();
            decoder.m_heldStat = stat;
        }
    }
    ~ChunkHold() { m_decoder.ReleaseChunkLocks(); }
    ChunkHold(const ChunkHold &) = delete;
    ChunkHold &operator=(const ChunkHold &) = delete;

private:
    cPAFWData &m_decoder;
};

void cPAFWData::ReleaseChunkLocks()
{
    if (m_heldStat) {
        m_heldStat->ReleaseChunk();
        m_heldStat = nullptr;
    }
    if (m_modelHolder.load(std::memory_order_relaxed)) {
        m_modelHolder.store(nullptr, std::memory_order_relaxed);
        m_modelMutex->unlock();
    }
    m_inChunk = false;
}

void cPAFWData::ConsumeChunk()
{
    WalkChunk([this] { ConsumeRecord(); });
}

int cPAFWData::Decode(const quint8 *words, qint64 bytes, int mode)
{
    if (mode < EndOfRun || mode > FirstChunk)
        return 0;
    if (mode == FirstChunk) {
        const cProtocolParam *param = Param();
        const bool include = param && param->Block()[ProtocolConfigBlock::IncludeWaveformOffset] != 0;
        BeginCapture(bytes, include, LineBit());
        ResetDecoder();
        if (cProtocolStat *stat = Stat())
            stat->ResetRows();
    }
    if (!m_converter)
        return 0;
    ResetChunk();
    if (mode == EndOfRun) {
        // The last packet is closed before the statistics end, so it counts.
        if (m_openPacket) {
            ChunkHold hold(*this);
            ClosePacket();
            m_openPacket = 0;
        }
        if (cProtocolStat *stat = Stat()) {
            stat->EndCapture();
            // Counts of packets the full store refused go; with nothing
            // refused after the packet that filled it, the counts stand.
            m_freezeDue = false;
            stat->ThawRows();
        }
        EndCapture();
        return 0;
    }
    if (!words || bytes <= 0)
        return 0;
    // Locking rule of a run: the model mutex and then the statistics' mutex
    // (when the statistics allow it) are taken here and held until the
    // chunk is decoded, instead of once per record and once per packet.
    // Readers of the store (table, hide pass, search, live rows) and the
    // statistics snapshot take the same mutexes, so they wait at most one
    // chunk and see the rows and the counts of whole chunks, never a record
    // that is not counted yet. A reader that holds both takes them in the
    // same order.
    ChunkHold hold(*this);
    if (m_carryBytes > 0) {
        const int take = int(std::min<qint64>(4 - m_carryBytes, bytes));
        std::memcpy(m_carry + m_carryBytes, words, size_t(take));
        m_carryBytes += take;
        words += take;
        bytes -= take;
        if (m_carryBytes < 4)
            return m_resultCounter;
        m_carryBytes = 0;
        if (BeginChunk(m_carry, 4))
            ConsumeChunk();
    }
    const qint64 whole = bytes & ~qint64(3);
    if (whole > 0 && BeginChunk(words, whole))
        ConsumeChunk();
    m_carryBytes = int(bytes - whole);
    if (m_carryBytes > 0)
        std::memcpy(m_carry, words + whole, size_t(m_carryBytes));
    return m_resultCounter;
}

void cPAFWData::EndCapture()
{
    // The converter wrote the LA rows as it read them; the closing row ends
    // the waveform where the capture ended, not at the lines' last change.
    if (m_converter)
        m_converter->CloseStream();
    m_converter.reset();
    m_word = m_wordEnd = nullptr;
    m_carryBytes = 0;
}

qint64 cPAFWData::AddRecord(const PAReportRecord &record)
{
    if (!m_store)
        return -1;
    // Inside a chunk the model mutex is already held (see Decode).
    QMutexLocker lock(m_inChunk ? nullptr : m_modelMutex);
    const qint64 index = m_store->Count();
    // Data lost before the packet: it shows in the error colour, as the
    // page's count of lost data says.
    const qint32 lost = m_lostCount.load(std::memory_order_relaxed);
    if (lost != m_lostMarked) {
        m_lostMarked = lost;
        PAReportRecord marked = record;
        marked.flags = quint8((record.flags & ~PAReportRecord::ColourMask) | PAReportRecord::ErrorColour);
        if (!m_store->Append(&marked))
            return -1;
    } else if (!m_store->Append(&record)) {
        return -1;
    }
    if (m_store->Room() == 0 && Stat() && !Stat()->RowsFrozen()) {
        // The walk freezes the statistics after this record's step, which
        // may still count the packet it closed. (It reads m_timeMoved on
        // every record anyway.)
        m_freezeDue = true;
        m_timeMoved = true;
    }
    return index;
}

qint64 cPAFWData::RecordCount() const
{
    if (!m_store)
        return 0;
    // The decoding thread may already hold the mutex for its chunk.
    if (m_modelHolder.load(std::memory_order_relaxed) == QThread::currentThreadId())
        return m_store->Count();
    QMutexLocker lock(m_modelMutex);
    return m_store->Count();
}

void cPAFWData::AdvanceTicks(quint64 ticks)
{
    m_delta = ticks * m_psPerTick;
    m_time += m_delta;
    m_timeMoved = true;
}

void cPAFWData::AppendWaveformRow()
{
    if (!m_waveform)
        return;
    quint8 row[WaveformStore::MaxBytesPerRow] = {};
    const quint32 bytes = qToLittleEndian(m_sampleBytes);
    std::memcpy(row, &bytes, sizeof(bytes));
    m_waveform->AppendRecord(m_time, row);
}
