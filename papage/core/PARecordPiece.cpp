#include "papage/core/PARecordPiece.h"

#include "papage/core/PARecordCodec.h"
#include "papage/core/PARecordStore.h"
#include "waveform/core/OrderedWorker.h"
#include "waveform/core/vXDataStream.h"
#include "waveform/core/vXListBase.h"

#include <QDataStream>
#include <QMutex>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
constexpr int kBatch = 1000;

QByteArray Latin1(const QVariant &value)
{
    if (value.type() == QVariant::String)
        return value.toString().toLatin1();
    return value.toByteArray();
}

// Written to the page's stream, or to a batch buffer in the same form.
template <typename Stream> void WriteText(Stream &out, const QByteArray &bytes)
{
    out << bytes.constData();
}

bool ReadText(vXDataStream &in, QByteArray *bytes)
{
    char *text = nullptr;
    uint length = 0;
    in.readBytes(text, length);
    std::unique_ptr<char[]> owned(text);
    if (in.hasError())
        return false;
    // The text ends at its zero, but a damaged file may hold none: never
    // past the bytes that were read.
    *bytes = text ? QByteArray(text, int(qstrnlen(text, length))) : QByteArray();
    return true;
}

template <typename Stream> void WriteValue(Stream &out, int kind, const QVariant &value)
{
    switch (kind) {
    case 2:
        WriteText(out, Latin1(value));
        break;
    case 3:
    case 12: {
        const QByteArray bytes = Latin1(value);
        out << qint32(bytes.size());
        if (!bytes.isEmpty())
            out.writeBytes(bytes.constData(), uint(bytes.size()));
        break;
    }
    case 6:
    case 13:
        out << qint16(value.toInt());
        break;
    default:
        if (kind >= 1 && kind <= 13)
            out << qint64(value.toLongLong());
        break;
    }
}

// The value of one present field; false when it cannot be read.
bool ReadValue(vXDataStream &in, int kind, QVariant *value, QString *error)
{
    switch (kind) {
    case 2: {
        QByteArray bytes;
        if (!ReadText(in, &bytes))
            return false;
        // Written as Latin-1; read the same way so that no byte is lost.
        if (!bytes.isEmpty())
            *value = QString::fromLatin1(bytes);
        return true;
    }
    case 3:
    case 12: {
        qint32 size = 0;
        in >> size;
        if (in.hasError())
            return false;
        if (size < 0 || size > PARecordPiece::kMaxFieldBytes) {
            *error = PARecordPiece::tr("A record field holds %1 bytes.").arg(size);
            return false;
        }
        if (size == 0)
            return true;
        // The block's own length word and bytes are the byte-array form of
        // the stream, read straight into the value's array (no copy).
        QByteArray bytes;
        in >> bytes;
        if (in.hasError())
            return false;
        if (bytes.size() != size) {
            *error = PARecordPiece::tr("A record field of %1 bytes holds %2.").arg(size).arg(bytes.size());
            return false;
        }
        *value = bytes;
        return true;
    }
    case 6:
    case 13: {
        // Unsigned, as the record store reads it back: a bus value of
        // 0x8000 and more must not turn negative after a load.
        quint16 v = 0;
        in >> v;
        *value = int(v);
        return !in.hasError();
    }
    default:
        if (kind >= 1 && kind <= 13) {
            qint64 v = 0;
            in >> v;
            *value = v;
            return !in.hasError();
        }
        return true;
    }
}

QString CutShort()
{
    return PARecordPiece::tr("The packet records are cut short.");
}

// Raw bytes of the stream, read again across a block end; false when the
// stream ends first.
bool ReadExact(vXDataStream &in, char *to, int count)
{
    while (count > 0) {
        const int got = in.readRawData(to, count);
        if (got <= 0)
            return false;
        to += got;
        count -= got;
    }
    return true;
}

// Bytes of a value of a fixed size by kind (0 for kinds that hold none),
// -1 for the texts and blocks.
int FixedSize(int kind)
{
    switch (kind) {
    case 2:
    case 3:
    case 12:
        return -1;
    case 6:
    case 13:
        return 2;
    default:
        return kind >= 1 && kind <= 13 ? 8 : 0;
    }
}

template <typename T> T Decode(const char *bytes, QDataStream::ByteOrder order)
{
    return order == QDataStream::LittleEndian ? qFromLittleEndian<T>(bytes) : qFromBigEndian<T>(bytes);
}

// One record of the record piece. Numbers and the presence byte after them
// are taken in one raw read, since a load of millions of records is
// dominated by the number of stream calls; texts and blocks go through
// ReadValue with its checks.
bool ReadRecord(vXDataStream &in, const QVector<int> &kinds, bool presence, PAReportRecord *record, QString *error)
{
    const QDataStream::ByteOrder order = in.ByteOrder();
    const int fields = kinds.size();
    char bytes[8 + 1 + 1];
    const int head = 9 + (presence && fields > 0 ? 1 : 0);
    if (!ReadExact(in, bytes, head)) {
        *error = CutShort();
        return false;
    }
    record->time = Decode<qint64>(bytes, order);
    record->flags = quint8(bytes[8]);
    char present = presence && fields > 0 ? bytes[9] : 1;
    for (int f = 0; f < fields; ++f) {
        // The presence byte of the next field follows this one's value.
        const int next = presence && f + 1 < fields ? 1 : 0;
        const int kind = kinds[f];
        const int size = present ? FixedSize(kind) : 0;
        if (size < 0) {
            if (!ReadValue(in, kind, &record->values[f], error) || in.hasError()) {
                if (error->isEmpty())
                    *error = CutShort();
                return false;
            }
            if (next && !ReadExact(in, bytes, 1)) {
                *error = CutShort();
                return false;
            }
            present = next ? bytes[0] : 1;
            continue;
        }
        if (size + next > 0 && !ReadExact(in, bytes, size + next)) {
            *error = CutShort();
            return false;
        }
        if (size == 2)
            record->values[f] = int(Decode<quint16>(bytes, order));
        else if (size == 8)
            record->values[f] = Decode<qint64>(bytes, order);
        present = next ? bytes[size] : 1;
    }
    return true;
}
using Field = PARecordCodec::Field;

// One record decoded in place from a window of the stream's current block
// into time, flags and fields (texts and blocks point into the window):
// the bytes it used, or 0 when it does not lie whole in the window or holds
// anything but the usual form (a block whose two lengths differ, an absurd
// size). The caller reads such a record through ReadRecord, whose checks
// and error texts then apply. fields come in empty.
int DecodeFields(const char *window, int available, const QVector<int> &kinds, bool presence,
                 QDataStream::ByteOrder order, qint64 *time, quint8 *flags, Field *fields)
{
    const char *p = window;
    const char *const end = window + available;
    const int count = kinds.size();
    if (end - p < 9)
        return 0;
    *time = Decode<qint64>(p, order);
    *flags = quint8(p[8]);
    p += 9;
    for (int f = 0; f < count; ++f) {
        if (presence) {
            if (p == end)
                return 0;
            if (!*p++)
                continue;
        }
        const int kind = kinds[f];
        const int size = FixedSize(kind);
        Field &field = fields[f];
        if (size == 2 || size == 8) {
            if (end - p < size)
                return 0;
            // 16-bit values unsigned, as the record store reads them back.
            field.number = size == 2 ? qint64(Decode<quint16>(p, order)) : Decode<qint64>(p, order);
            field.type = Field::Number;
            p += size;
            continue;
        }
        if (size == 0)
            continue;
        if (end - p < 4)
            return 0;
        const quint32 length = Decode<quint32>(p, order);
        p += 4;
        if (kind == 2) {
            if (length == 0)
                continue;
            if (quint32(end - p) < length)
                return 0;
            const int text = int(qstrnlen(p, length));
            if (text > 0) {
                field.type = Field::Text;
                field.data = p;
                field.size = text;
            }
            p += length;
            continue;
        }
        // A block: its size, then the bytes with their own length word.
        const qint32 declared = qint32(length);
        if (declared < 0 || declared > PARecordPiece::kMaxFieldBytes)
            return 0;
        if (declared == 0)
            continue;
        if (end - p < 4)
            return 0;
        const quint32 stored = Decode<quint32>(p, order);
        p += 4;
        if (stored != quint32(declared) || quint32(end - p) < stored)
            return 0;
        field.type = Field::Bytes;
        field.data = p;
        field.size = declared;
        p += declared;
    }
    return int(p - window);
}

// DecodeFields into a record, with the value types ReadRecord gives.
int DecodeRecord(const char *window, int available, const QVector<int> &kinds, bool presence,
                 QDataStream::ByteOrder order, PAReportRecord *record)
{
    Field fields[PAReportRecord::kFieldCount];
    const int used = DecodeFields(window, available, kinds, presence, order, &record->time, &record->flags, fields);
    if (used == 0)
        return 0;
    for (int f = 0; f < kinds.size(); ++f) {
        const Field &field = fields[f];
        switch (field.type) {
        case Field::Empty:
            break;
        case Field::Text:
            record->values[f] = QString::fromLatin1(field.data, field.size);
            break;
        case Field::Utf16:
            record->values[f] = QString(reinterpret_cast<const QChar *>(field.data), field.size);
            break;
        case Field::Bytes:
            record->values[f] = QByteArray(field.data, field.size);
            break;
        case Field::Number:
            if (FixedSize(kinds[f]) == 2)
                record->values[f] = int(field.number);
            else
                record->values[f] = field.number;
            break;
        }
    }
    return used;
}

// Walks the records of the piece in the stream's current blocks: a record
// is decoded in place from the block, and the stream moves on once per
// window; one that runs past the block's end, or is not in the usual form,
// is read through the stream (ReadRecord).
class RecordWalk
{
public:
    RecordWalk(vXDataStream &in, const QVector<int> &kinds, bool presence)
        : m_in(in), m_kinds(kinds), m_presence(presence), m_order(in.ByteOrder())
    {
    }
    ~RecordWalk() { Leave(); }

    // Decodes in place with decode(window, available) (0: not here), or
    // false when the record must be read through the stream. The window is
    // kept from record to record: Leave before any other read.
    template <typename Decode> bool InPlace(Decode decode)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!m_window) {
                m_window = m_in.PeekRaw(&m_available);
                m_used = 0;
            }
            if (!m_window)
                return false;
            const int size = decode(m_window + m_used, m_available - m_used);
            if (size > 0) {
                m_used += size;
                return true;
            }
            // A fresh window helps only when this one was partly used.
            const bool fresh = m_used == 0;
            Leave();
            if (fresh)
                return false;
        }
        return false;
    }
    // The bytes of the next `records` records when they all lie whole in
    // the window (a fresh one once this one is used up) and scan(at,
    // available) gives each one's size (0: not here, or not in the usual
    // form); the walk moves on past them. Null when they do not, and the
    // walk stays where it was.
    template <typename Scan> const char *Span(int records, Scan scan, int *size)
    {
        if (m_window && m_used == m_available)
            Leave();
        if (!m_window) {
            m_window = m_in.PeekRaw(&m_available);
            m_used = 0;
        }
        if (!m_window)
            return nullptr;
        int at = m_used;
        for (int r = 0; r < records; ++r) {
            const int used = scan(m_window + at, m_available - at);
            if (used <= 0)
                return nullptr;
            at += used;
        }
        const char *start = m_window + m_used;
        *size = at - m_used;
        m_used = at;
        return start;
    }
    bool Record(PAReportRecord *record, QString *error)
    {
        *record = PAReportRecord();
        if (InPlace([&](const char *at, int available) {
                return DecodeRecord(at, available, m_kinds, m_presence, m_order, record);
            }))
            return true;
        *record = PAReportRecord();
        return ReadRecord(m_in, m_kinds, m_presence, record, error);
    }
    // The stream moves on past what was decoded in place.
    void Leave()
    {
        if (m_window)
            m_in.SkipRaw(m_used);
        m_window = nullptr;
        m_used = 0;
        m_available = 0;
    }
    const QVector<int> &Kinds() const { return m_kinds; }
    bool Presence() const { return m_presence; }
    QDataStream::ByteOrder Order() const { return m_order; }

private:
    vXDataStream &m_in;
    const QVector<int> &m_kinds;
    const bool m_presence;
    const QDataStream::ByteOrder m_order;
    const char *m_window = nullptr;
    int m_available = 0;
    int m_used = 0;
};

// Whether the whole pages of a load can go to the record store in its own
// form straight from the piece's bytes: every number must meet a column
// that keeps numbers (a number in a text column is written as its text).
bool PagesFit(const QVector<int> &kinds, const PARecordColumns &columns)
{
    for (int f = 0; f < kinds.size(); ++f) {
        const int size = FixedSize(kinds[f]);
        if ((size == 2 || size == 8) && !PARecordCodec::NumberFits(columns, f))
            return false;
    }
    return true;
}
} // namespace

bool PARecordPiece::WriteColumns(vXDataStream &out, const QVector<PAPageColumn> &columns, bool hasModel)
{
    out << kColumnTag;
    const int count = hasModel ? std::min(int(columns.size()), kMaxColumns) : 0;
    out << qint8(count);
    for (int i = 0; i < count; ++i) {
        WriteText(out, columns[i].name.toLatin1());
        out << columns[i].kind;
    }
    return !out.hasError();
}

bool PARecordPiece::ReadColumns(vXDataStream &in, QVector<PAPageColumn> *columns, QString *error)
{
    qint32 tag = 0;
    qint8 count = 0;
    in >> tag;
    if (!in.hasError() && tag != kColumnTag) {
        *error = tr("The column piece has the tag %1.").arg(quint32(tag), 8, 16, QLatin1Char('0'));
        return false;
    }
    in >> count;
    if (in.hasError()) {
        *error = tr("The column piece is cut short.");
        return false;
    }
    if (count < 0 || count > kMaxColumns) {
        *error = tr("The page has %1 columns.").arg(count);
        return false;
    }
    QVector<PAPageColumn> read;
    for (int i = 0; i < count; ++i) {
        QByteArray name;
        PAPageColumn column;
        if (ReadText(in, &name))
            in >> column.kind;
        if (in.hasError()) {
            *error = tr("The column piece is cut short.");
            return false;
        }
        column.name = QString::fromLatin1(name);
        read.append(column);
    }
    *columns = read;
    return true;
}

bool PARecordPiece::WriteRecords(vXDataStream &out, const QVector<PAPageColumn> &columns,
                                 vXListBase<PAReportRecord> *records, QMutex *mutex, const Range &range,
                                 int *progress)
{
    out << kRecordTag;
    if (!records) {
        out << qint64(-1);
        return !out.hasError();
    }
    qint64 count = 0;
    {
        std::unique_ptr<QMutexLocker> lock(mutex ? new QMutexLocker(mutex) : nullptr);
        count = records->Count();
    }
    const qint64 first = std::max<qint64>(0, range.first);
    const qint64 last = range.last < 0 || range.last >= count ? count - 1 : range.last;
    const qint64 n = std::max<qint64>(0, last - first + 1);
    out << n;
    const int fields = std::min(int(columns.size()) - 1, int(PAReportRecord::kFieldCount));
    const int base = progress ? *progress : 0;
    // A batch of records goes into a buffer in the stream's own form and
    // then to the stream at once: the same bytes, far fewer calls.
    QByteArray batch;
    for (qint64 done = 0; done < n;) {
        batch.clear();
        QDataStream buffer(&batch, QIODevice::WriteOnly);
        buffer.setByteOrder(out.ByteOrder());
        std::unique_ptr<QMutexLocker> lock(mutex ? new QMutexLocker(mutex) : nullptr);
        const qint64 end = std::min(n, done + kBatch);
        for (; done < end; ++done) {
            const PAReportRecord &record = *records->At(first + done);
            buffer << qint64(record.time) << qint8(record.flags);
            for (int f = 0; f < fields; ++f) {
                const QVariant &value = record.values[f];
                buffer << qint8(value.isValid() ? 1 : 0);
                if (value.isValid())
                    WriteValue(buffer, columns[f + 1].kind, value);
            }
        }
        lock.reset();
        out.writeRawData(batch.constData(), batch.size());
        if (out.hasError())
            return false;
        if (progress)
            *progress = base + int(5000 * done / std::max<qint64>(1, n));
    }
    const qint32 current =
        range.currentRow >= first && range.currentRow < first + n ? range.currentRow : qint32(first);
    out << current;
    return !out.hasError();
}

bool PARecordPiece::ReadRecords(vXDataStream &in, const QVector<PAPageColumn> &columns,
                                vXListBase<PAReportRecord> *records, QMutex *mutex, qint64 limit, int *progress,
                                const std::atomic<bool> *abort, ReadResult *result, QString *error)
{
    qint32 tag = 0;
    qint64 count = 0;
    in >> tag;
    if (!in.hasError() && tag != kRecordTag && tag != kRecordTagOld) {
        *error = tr("The record piece has the tag %1.").arg(quint32(tag), 8, 16, QLatin1Char('0'));
        return false;
    }
    in >> count;
    if (in.hasError()) {
        *error = CutShort();
        return false;
    }
    if (count < -1 || count > limit) {
        *error = tr("The page counts %1 packet records.").arg(count);
        return false;
    }
    result->count = count;
    if (count == -1)
        return true;
    if (!records) {
        *error = tr("The page holds packet records but has nowhere to keep them.");
        return false;
    }
    const bool presence = tag == kRecordTag;
    const int fields = std::min(int(columns.size()) - 1, int(PAReportRecord::kFieldCount));
    QVector<int> kinds;
    for (int f = 0; f < fields; ++f)
        kinds.append(columns[f + 1].kind);
    {
        std::unique_ptr<QMutexLocker> lock(mutex ? new QMutexLocker(mutex) : nullptr);
        records->Clear();
    }
    const int base = progress ? *progress : 0;
    auto tell = [&](qint64 done) {
        if (progress)
            *progress = base + int(5000 * done / std::max<qint64>(1, count));
    };
    RecordWalk walk(in, kinds, presence);
    // Whole pages go to the record store in its own form, made straight
    // from the piece's bytes: no record is built for them. The loading
    // thread finds where a page's records end in the stream's block and
    // copies their bytes out; converters make the store's page of them,
    // and the appender writes the pages to the store's file in their
    // order, while the stream's threads uncompress the blocks ahead: a load
    // costs about the slowest of these, not their sum. A page that runs
    // past a block's end, or holds a record that is not in the usual form,
    // is made here. Pages go in a ring; a slot is used again once its page
    // is appended. Whatever ends the read, the appends posted so far are
    // waited for, and a refused one counts first, as it would have stopped
    // the read there: the store, the error and the progress end up as with
    // appends made in place.
    auto *store = dynamic_cast<PARecordStore *>(records);
    const PARecordColumns storeColumns = store ? store->Columns() : PARecordColumns();
    const bool pages = store && PagesFit(kinds, storeColumns);
    const QDataStream::ByteOrder order = walk.Order();
    // A cache line each: the threads write their slots side by side.
    struct alignas(64) Slot
    {
        QByteArray piece;   // the page's bytes as the piece holds them
        QByteArray encoded; // in the store's form; keeps its room from page to page
        qint64 notes = 0;
    };
    constexpr int kRing = 16;
    constexpr int kConverters = 3;
    Slot ring[kRing];
    qint64 jobOf[kRing] = {};
    int next = 0;
    // The store's count before the first page, and the records of the
    // pages posted since.
    const qint64 held = store ? store->Count() : 0;
    qint64 posted = 0;
    // Makes a page's store form of records that decode in place.
    const auto convert = [&kinds, presence, order, &storeColumns](const char *at, const char *end,
                                                                  Slot *slot) {
        QByteArray &encoded = slot->encoded;
        encoded.resize(0);
        qint64 notes = 0;
        Field fields[PAReportRecord::kFieldCount];
        while (at < end) {
            // Only the fields with columns are used.
            std::fill(fields, fields + kinds.size(), Field());
            qint64 time = 0;
            quint8 flags = 0;
            const int used = DecodeFields(at, int(end - at), kinds, presence, order, &time, &flags, fields);
            if (used <= 0)
                break; // not met: the records were found whole in the block
            at += used;
            PARecordCodec::SerializeFields(time, flags, fields, kinds.size(), storeColumns, &encoded);
            notes += time == -1 ? 1 : 0;
        }
        slot->notes = notes;
    };
    // Pages given to each converter, and those it has made: the next page
    // goes to the one with the fewest still to make.
    qint64 given[kConverters] = {};
    std::atomic<qint64> made[kConverters] = {};
    // After the ring and what the converters use, and the appender after
    // the converters it waits for: they go first, with their jobs run.
    OrderedWorker converters[kConverters];
    OrderedWorker appender;
    // False, with the refusal's error and progress, when a posted append
    // was refused; every posted one has run then.
    const auto appended = [&]() {
        if (appender.Finish())
            return true;
        *error = appender.ErrorString();
        // Only pages are posted, from the first record on.
        tell((appender.FailedJob() - 1) * PARecordStore::kPageRecords);
        return false;
    };
    // A record that cannot be read fails the load, unless a refusal came first.
    const auto fail = [&]() {
        appended();
        return false;
    };
    PAReportRecord record;
    for (qint64 done = 0; done < count;) {
        if (abort && abort->load())
            return appended();
        if (pages && count - done >= PARecordStore::kPageRecords && store->TakesWholePageAt(held + posted)) {
            appender.WaitFor(jobOf[next]);
            Slot &slot = ring[next];
            OrderedWorker *converter = nullptr;
            qint64 converted = 0;
            Field scratch[PAReportRecord::kFieldCount];
            int size = 0;
            const char *bytes = walk.Span(
                PARecordStore::kPageRecords,
                [&](const char *at, int available) {
                    qint64 time = 0;
                    quint8 flags = 0;
                    return DecodeFields(at, available, kinds, presence, order, &time, &flags, scratch);
                },
                &size);
            if (bytes) {
                slot.piece.resize(size);
                std::memcpy(slot.piece.data(), bytes, size_t(size));
                int c = 0;
                for (int other = 1; other < kConverters; ++other) {
                    if (given[other] - made[other].load() < given[c] - made[c].load())
                        c = other;
                }
                ++given[c];
                converter = &converters[c];
                converted = converter->Post([&convert, &slot, tally = &made[c]](QString *) {
                    convert(slot.piece.constData(), slot.piece.constData() + slot.piece.size(), &slot);
                    ++*tally;
                    return true;
                });
            } else {
                slot.encoded.resize(0);
                slot.notes = 0;
                for (int r = 0; r < PARecordStore::kPageRecords; ++r) {
                    std::fill(scratch, scratch + kinds.size(), Field());
                    qint64 time = 0;
                    quint8 flags = 0;
                    if (walk.InPlace([&](const char *at, int available) {
                            return DecodeFields(at, available, kinds, presence, order, &time, &flags,
                                                scratch);
                        })) {
                        PARecordCodec::SerializeFields(time, flags, scratch, kinds.size(), storeColumns,
                                                       &slot.encoded);
                        slot.notes += time == -1 ? 1 : 0;
                        continue;
                    }
                    record = PAReportRecord();
                    if (!ReadRecord(in, kinds, presence, &record, error))
                        return fail();
                    PARecordCodec::Serialize(record, storeColumns, &slot.encoded);
                    slot.notes += record.time == -1 ? 1 : 0;
                }
            }
            jobOf[next] = appender.Post([store, mutex, &slot, converter, converted, done](QString *why) {
                if (converter)
                    converter->WaitFor(converted);
                std::unique_ptr<QMutexLocker> lock(mutex ? new QMutexLocker(mutex) : nullptr);
                if (store->AppendPage(slot.encoded, slot.notes))
                    return true;
                *why = tr("Packet record %1 cannot be kept: %2").arg(done).arg(store->ErrorString());
                return false;
            });
            next = (next + 1) % kRing;
            posted += PARecordStore::kPageRecords;
            done += PARecordStore::kPageRecords;
            if (appender.Failed())
                return fail();
            tell(done);
            continue;
        }
        // Record by record the store counts what it holds: the pages first.
        if (!appended())
            return false;
        std::unique_ptr<QMutexLocker> lock(mutex ? new QMutexLocker(mutex) : nullptr);
        const qint64 end = std::min(count, done + kBatch);
        for (; done < end; ++done) {
            if (!walk.Record(&record, error))
                return false;
            if (!records->Append(&record)) {
                *error = tr("Packet record %1 cannot be kept: %2").arg(done).arg(records->ErrorString());
                return false;
            }
        }
        lock.reset();
        tell(done);
    }
    if (!appended())
        return false;
    walk.Leave();
    in >> result->currentRow;
    if (in.hasError()) {
        *error = CutShort();
        return false;
    }
    return true;
}
