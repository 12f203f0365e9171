#include "papage/core/PARecordPiece.h"

#include "waveform/core/vXDataStream.h"
#include "waveform/core/vXListBase.h"

#include <QDataStream>
#include <QMutex>
#include <QtEndian>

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
    in >> text;
    std::unique_ptr<char[]> owned(text);
    if (in.hasError())
        return false;
    *bytes = text ? QByteArray(text) : QByteArray();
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
        qint16 v = 0;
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
            record->values[f] = int(Decode<qint16>(bytes, order));
        else if (size == 8)
            record->values[f] = Decode<qint64>(bytes, order);
        present = next ? bytes[size] : 1;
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
    PAReportRecord record;
    for (qint64 done = 0; done < count;) {
        if (abort && abort->load())
            return true;
        std::unique_ptr<QMutexLocker> lock(mutex ? new QMutexLocker(mutex) : nullptr);
        const qint64 end = std::min(count, done + kBatch);
        for (; done < end; ++done) {
            record = PAReportRecord();
            if (!ReadRecord(in, kinds, presence, &record, error))
                return false;
            if (!records->Append(&record)) {
                *error = tr("Packet record %1 cannot be kept: %2").arg(done).arg(records->ErrorString());
                return false;
            }
        }
        lock.reset();
        if (progress)
            *progress = base + int(5000 * done / std::max<qint64>(1, count));
    }
    in >> result->currentRow;
    if (in.hasError()) {
        *error = CutShort();
        return false;
    }
    return true;
}
