#include "papage/core/PARecordCodec.h"

#include "papage/core/PARecordColumns.h"
#include "protocol/core/PAReportRecord.h"

#include <QtEndian>

#include <cstring>

namespace
{
enum Tag
{
    TagText = 2,
    TagBlock = 3,
    TagBlock2 = 12,
    TagShort = 6,
    TagShort2 = 13,
    kTerminator = 0xFF,
};

bool IsBlockTag(int tag)
{
    return tag == TagText || tag == TagBlock || tag == TagBlock2;
}
bool IsShortTag(int tag)
{
    return tag == TagShort || tag == TagShort2;
}
bool IsLongTag(int tag)
{
    return tag == 1 || tag == 4 || tag == 5 || (tag >= 7 && tag <= 11);
}

template <typename T> void Put(QByteArray *out, T value)
{
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    out->append(bytes, int(sizeof(T)));
}

QByteArray FieldBytes(const QVariant &value)
{
    if (value.type() == QVariant::String)
        return value.toString().toLatin1();
    return value.toByteArray();
}
} // namespace

int PARecordCodec::Serialize(const PAReportRecord &record, const PARecordColumns &columns, QByteArray *out)
{
    Field fields[PAReportRecord::kFieldCount];
    QByteArray held[PAReportRecord::kFieldCount];
    const int count = std::min(columns.FieldCount(), int(PAReportRecord::kFieldCount));
    for (int i = 0; i < count; ++i) {
        const QVariant &value = record.values[i];
        if (!value.isValid())
            continue;
        Field &field = fields[i];
        const int tag = columns.ValueKind(i) & 0xFF;
        const bool text = value.type() == QVariant::String;
        if (text || value.type() == QVariant::ByteArray || IsBlockTag(tag)) {
            held[i] = FieldBytes(value);
            field.type = text ? Field::Text : Field::Bytes;
            field.data = held[i].constData();
            field.size = held[i].size();
        } else {
            field.type = Field::Number;
            field.number = IsShortTag(tag) ? qint64(value.toInt()) : value.toLongLong();
        }
    }
    return SerializeFields(record.time, record.flags, fields, count, columns, out);
}

bool PARecordCodec::NumberFits(const PARecordColumns &columns, int field)
{
    return !IsBlockTag(columns.ValueKind(field) & 0xFF);
}

int PARecordCodec::SerializeFields(qint64 time, quint8 flags, const Field *values, int count,
                                   const PARecordColumns &columns, QByteArray *out)
{
    const int start = out->size();
    out->append(char(0));
    out->append(char(0));
    Put<qint64>(out, time);
    out->append(char(flags));
    const int fields = std::min(count, columns.FieldCount());
    for (int i = 0; i < fields; ++i) {
        const Field &value = values[i];
        if (value.type == Field::Empty)
            continue;
        int tag = columns.ValueKind(i) & 0xFF;
        // A text or a byte block in a numeric column keeps its bytes: the
        // stream form tags each entry, and the reader goes by the tag.
        if (!IsBlockTag(tag) && value.type == Field::Text)
            tag = TagText;
        else if (!IsBlockTag(tag) && value.type == Field::Bytes)
            tag = TagBlock;
        // Room left in the body for this entry, the terminator kept.
        const int room = kMaxBody - (out->size() - start - kLengthBytes) - 1;
        if (IsBlockTag(tag)) {
            int size = value.type == Field::Number ? 0 : value.size;
            if (room < 2 + 4)
                continue;
            if (size > 0 && size > room - 2 - 8)
                size = std::max(0, room - 2 - 8);
            out->append(char(tag));
            out->append(char(i));
            Put<qint32>(out, qint32(size));
            if (size > 0) {
                Put<quint32>(out, quint32(size));
                out->append(value.data, size);
            }
        } else if (IsShortTag(tag)) {
            if (room < 2 + 2)
                continue;
            out->append(char(tag));
            out->append(char(i));
            Put<qint16>(out, qint16(value.number));
        } else if (IsLongTag(tag)) {
            if (room < 2 + 8)
                continue;
            out->append(char(tag));
            out->append(char(i));
            Put<qint64>(out, value.number);
        } else {
            if (room < 2)
                continue;
            out->append(char(tag));
            out->append(char(i));
        }
    }
    out->append(char(kTerminator));
    const int size = out->size() - start;
    qToLittleEndian(quint16(size - kLengthBytes), out->data() + start);
    return size;
}

int PARecordCodec::Deserialize(PAReportRecord *record, const PARecordColumns &columns, const char *data,
                               qint64 available, QString *error)
{
    *record = PAReportRecord();
    auto fail = [&](const QString &why) {
        *record = PAReportRecord();
        if (error)
            *error = why;
        return -1;
    };
    if (available < kLengthBytes)
        return fail(tr("The record's length word is cut short."));
    const int length = qFromLittleEndian<quint16>(data);
    if (length + kLengthBytes > available)
        return fail(tr("The record's length %1 passes the end of its page.").arg(length));
    if (length < 8 + 1)
        return fail(tr("The record's length %1 is too short for its time.").arg(length));
    const uchar *p = reinterpret_cast<const uchar *>(data) + kLengthBytes;
    const uchar *end = p + length;
    record->time = qFromBigEndian<qint64>(p);
    p += 8;
    record->flags = *p++;
    const int fields = columns.FieldCount();
    const int entries = columns.Count();
    for (int n = 0; n < entries && p < end; ++n) {
        const int tag = *p++;
        if (tag == kTerminator)
            return length + kLengthBytes;
        if (p >= end)
            return fail(tr("A record entry is cut short."));
        const int field = *p++;
        if (field >= fields)
            return fail(tr("A record names field %1 of %2.").arg(field).arg(fields));
        if (IsBlockTag(tag)) {
            if (end - p < 4)
                return fail(tr("A record entry is cut short."));
            const qint32 count = qFromBigEndian<qint32>(p);
            p += 4;
            if (count < 0 || count > end - p)
                return fail(tr("A record's byte count %1 does not fit its length.").arg(count));
            if (count == 0)
                continue;
            if (end - p < 4 + count)
                return fail(tr("A record's byte count %1 does not fit its length.").arg(count));
            const quint32 again = qFromBigEndian<quint32>(p);
            p += 4;
            if (again != quint32(count))
                return fail(tr("A record's byte counts %1 and %2 differ.").arg(count).arg(again));
            record->values[field] = QByteArray(reinterpret_cast<const char *>(p), count);
            p += count;
        } else if (IsShortTag(tag)) {
            if (end - p < 2)
                return fail(tr("A record entry is cut short."));
            record->values[field] = int(qFromBigEndian<quint16>(p));
            p += 2;
        } else if (IsLongTag(tag)) {
            if (end - p < 8)
                return fail(tr("A record entry is cut short."));
            record->values[field] = qFromBigEndian<quint64>(p);
            p += 8;
        }
    }
    return length + kLengthBytes;
}
