#include "papage/core/PARecordCodec.h"

#include "papage/core/PARecordColumns.h"
#include "protocol/core/PAReportRecord.h"

#include <QtEndian>

#include <algorithm>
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

template <typename T> char *Put(char *at, T value)
{
    qToBigEndian(value, at);
    return at + sizeof(T);
}

// One entry of a record's body as it will be written: the tag, the field
// and, for blocks, the bytes kept after the cut.
struct Entry
{
    quint8 tag;
    quint8 field;
    int size;
};

enum EntryForm
{
    FormBlock,
    FormShort,
    FormLong,
    FormBare,
};

EntryForm FormOf(int tag)
{
    if (IsBlockTag(tag))
        return FormBlock;
    if (IsShortTag(tag))
        return FormShort;
    if (IsLongTag(tag))
        return FormLong;
    return FormBare;
}

// A number as QVariant::toLongLong() gives it, without its conversion call
// for the kinds the decoders store.
qint64 NumberOf(const QVariant &value, bool shortTag)
{
    switch (int(value.userType())) {
    case QMetaType::Int:
        return *static_cast<const int *>(value.constData());
    case QMetaType::UInt:
        return shortTag ? qint64(int(*static_cast<const uint *>(value.constData())))
                        : qint64(*static_cast<const uint *>(value.constData()));
    case QMetaType::LongLong:
        return shortTag ? qint64(int(*static_cast<const qlonglong *>(value.constData())))
                        : *static_cast<const qlonglong *>(value.constData());
    case QMetaType::ULongLong:
        return shortTag ? qint64(int(*static_cast<const qulonglong *>(value.constData())))
                        : qint64(*static_cast<const qulonglong *>(value.constData()));
    default:
        return shortTag ? qint64(value.toInt()) : value.toLongLong();
    }
}
} // namespace

int PARecordCodec::Serialize(const PAReportRecord &record, const PARecordColumns &columns, QByteArray *out)
{
    Field fields[PAReportRecord::kFieldCount];
    // Only a number in a block column needs bytes of its own (its text).
    QByteArray held[PAReportRecord::kFieldCount];
    const int count = std::min(columns.FieldCount(), int(PAReportRecord::kFieldCount));
    for (int i = 0; i < count; ++i) {
        const QVariant &value = record.values[i];
        if (!value.isValid())
            continue;
        Field &field = fields[i];
        const int tag = columns.ValueKind(i) & 0xFF;
        const int type = value.userType();
        if (type == QMetaType::QString) {
            // Written as Latin-1 straight from the text's own characters.
            const QString &text = *static_cast<const QString *>(value.constData());
            field.type = Field::Utf16;
            field.data = reinterpret_cast<const char *>(text.utf16());
            field.size = text.size();
        } else if (type == QMetaType::QByteArray) {
            const QByteArray &bytes = *static_cast<const QByteArray *>(value.constData());
            field.type = Field::Bytes;
            field.data = bytes.constData();
            field.size = bytes.size();
        } else if (IsBlockTag(tag)) {
            held[i] = value.toByteArray();
            field.type = Field::Bytes;
            field.data = held[i].constData();
            field.size = held[i].size();
        } else {
            field.type = Field::Number;
            field.number = NumberOf(value, IsShortTag(tag));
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
    // First the entries and the body's size, the cut applied, then the bytes
    // in one piece: the buffer grows once per record.
    Entry entries[PAReportRecord::kFieldCount];
    int entryCount = 0;
    int body = 8 + 1;
    const int fields = std::min(std::min(count, columns.FieldCount()), int(PAReportRecord::kFieldCount));
    for (int i = 0; i < fields; ++i) {
        const Field &value = values[i];
        if (value.type == Field::Empty)
            continue;
        int tag = columns.ValueKind(i) & 0xFF;
        const bool text = value.type == Field::Text || value.type == Field::Utf16;
        // A text or a byte block in a numeric column keeps its bytes: the
        // stream form tags each entry, and the reader goes by the tag.
        if (!IsBlockTag(tag) && text)
            tag = TagText;
        else if (!IsBlockTag(tag) && value.type == Field::Bytes)
            tag = TagBlock;
        // Room left in the body for this entry, the terminator kept.
        const int room = kMaxBody - body - 1;
        int size = 0;
        int bytes = 0;
        switch (FormOf(tag)) {
        case FormBlock:
            size = value.type == Field::Number ? 0 : value.size;
            if (room < 2 + 4)
                continue;
            if (size > 0 && size > room - 2 - 8)
                size = std::max(0, room - 2 - 8);
            bytes = 2 + 4 + (size > 0 ? 4 + size : 0);
            break;
        case FormShort:
            if (room < 2 + 2)
                continue;
            bytes = 2 + 2;
            break;
        case FormLong:
            if (room < 2 + 8)
                continue;
            bytes = 2 + 8;
            break;
        case FormBare:
            if (room < 2)
                continue;
            bytes = 2;
            break;
        }
        entries[entryCount++] = {quint8(tag), quint8(i), size};
        body += bytes;
    }
    body += 1;

    const int start = out->size();
    const int total = kLengthBytes + body;
    out->resize(start + total);
    char *at = out->data() + start;
    at = Put<quint16>(at, 0);
    qToLittleEndian(quint16(body), at - kLengthBytes);
    at = Put<qint64>(at, time);
    *at++ = char(flags);
    for (int n = 0; n < entryCount; ++n) {
        const Entry &entry = entries[n];
        const Field &value = values[entry.field];
        *at++ = char(entry.tag);
        *at++ = char(entry.field);
        switch (FormOf(entry.tag)) {
        case FormBlock:
            at = Put<qint32>(at, qint32(entry.size));
            if (entry.size > 0) {
                at = Put<quint32>(at, quint32(entry.size));
                if (value.type == Field::Utf16) {
                    // As QString::toLatin1(): a character beyond Latin-1 is '?'.
                    const ushort *text = reinterpret_cast<const ushort *>(value.data);
                    for (int c = 0; c < entry.size; ++c)
                        *at++ = text[c] > 0xFF ? '?' : char(text[c]);
                } else {
                    std::memcpy(at, value.data, size_t(entry.size));
                    at += entry.size;
                }
            }
            break;
        case FormShort:
            at = Put<qint16>(at, qint16(value.number));
            break;
        case FormLong:
            at = Put<qint64>(at, value.number);
            break;
        case FormBare:
            break;
        }
    }
    *at++ = char(kTerminator);
    Q_ASSERT(at == out->data() + start + total);
    return total;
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
