#include "papage/core/PARecordCodec.h"

#include "papage/core/PARecordColumns.h"
#include "protocol/core/PAReportRecord.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

constexpr bool IsBlockTag(int tag)
{
    return tag == TagText || tag == TagBlock || tag == TagBlock2;
}
constexpr bool IsShortTag(int tag)
{
    return tag == TagShort || tag == TagShort2;
}
constexpr bool IsLongTag(int tag)
{
    return tag == 1 || tag == 4 || tag == 5 || (tag >= 7 && tag <= 11);
}

template <typename T> char *Put(char *at, T value)
{
    qToBigEndian(value, at);
    return at + sizeof(T);
}

enum EntryForm : quint8
{
    FormBare,
    FormBlock,
    FormShort,
    FormLong,
};

// The form of every tag's value, looked up once per entry.
struct FormTable
{
    quint8 form[256];
    constexpr FormTable() : form()
    {
        for (int tag = 0; tag < 256; ++tag) {
            form[tag] = IsBlockTag(tag)   ? FormBlock
                        : IsShortTag(tag) ? FormShort
                        : IsLongTag(tag)  ? FormLong
                                          : FormBare;
        }
    }
};
constexpr FormTable kForms;

// One entry of a record's body, ready to be written.
struct Entry
{
    quint8 tag;
    quint8 field;
    quint8 form;
    bool utf16;       // data holds UTF-16 units, written as Latin-1
    const char *data; // block bytes
    int size;         // block bytes (units for utf16), cut to fit
    qint64 number;
};

// The value inside a variant and its type, read in place (what constData()
// and userType() return, without their calls: the codec reads every field
// of every appended record).
inline const void *VariantData(const QVariant &value)
{
    const QVariant::Private &d = value.data_ptr();
    return d.is_shared ? d.data.shared->ptr : static_cast<const void *>(&d.data.ptr);
}
inline int VariantType(const QVariant &value)
{
    return int(value.data_ptr().type);
}

// UTF-16 units as QString::toLatin1() writes them: a character beyond
// Latin-1 is '?'. Eight units at a time where the processor has SSE2.
void WriteLatin1(char *out, const ushort *text, int n)
{
    int c = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i question = _mm_set1_epi16('?');
    for (; c + 8 <= n; c += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + c));
        // Lanes whose high byte is 0 keep their unit, the others take '?'.
        const __m128i latin1 = _mm_cmpeq_epi16(_mm_srli_epi16(units, 8), zero);
        const __m128i kept = _mm_or_si128(_mm_and_si128(latin1, units), _mm_andnot_si128(latin1, question));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + c), _mm_packus_epi16(kept, kept));
        // The last units of a text of eight or more: one more step over
        // the last eight (some of them written twice, alike).
        if (c + 8 < n && c + 16 > n)
            c = n - 8 - 8;
    }
#endif
    for (; c < n; ++c)
        out[c] = text[c] > 0xFF ? '?' : char(text[c]);
}

// The body's entries with the cut applied, then the bytes in one piece: the
// buffer grows once per record. A field that would take the body past
// 65,535 bytes is cut: a byte block to what still fits, any other value left
// out.
int WriteRecord(qint64 time, quint8 flags, Entry *entries, int count, QByteArray *out)
{
    int body = 8 + 1;
    int kept = 0;
    for (int n = 0; n < count; ++n) {
        Entry entry = entries[n];
        // Room left in the body for this entry, the terminator kept.
        const int room = PARecordCodec::kMaxBody - body - 1;
        int bytes = 2;
        switch (entry.form) {
        case FormBlock:
            if (room < 2 + 4)
                continue;
            if (entry.size > 0 && entry.size > room - 2 - 8)
                entry.size = std::max(0, room - 2 - 8);
            bytes = 2 + 4 + (entry.size > 0 ? 4 + entry.size : 0);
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
        default:
            if (room < 2)
                continue;
            break;
        }
        entries[kept++] = entry;
        body += bytes;
    }
    body += 1;

    const int start = out->size();
    const int total = PARecordCodec::kLengthBytes + body;
    out->resize(start + total);
    char *at = out->data() + start;
    qToLittleEndian(quint16(body), at);
    at = Put<qint64>(at + PARecordCodec::kLengthBytes, time);
    *at++ = char(flags);
    for (int n = 0; n < kept; ++n) {
        const Entry &entry = entries[n];
        *at++ = char(entry.tag);
        *at++ = char(entry.field);
        switch (entry.form) {
        case FormBlock:
            at = Put<qint32>(at, qint32(entry.size));
            if (entry.size > 0) {
                at = Put<quint32>(at, quint32(entry.size));
                if (entry.utf16) {
                    WriteLatin1(at, reinterpret_cast<const ushort *>(entry.data), entry.size);
                } else {
                    std::memcpy(at, entry.data, size_t(entry.size));
                }
                at += entry.size;
            }
            break;
        case FormShort:
            at = Put<qint16>(at, qint16(entry.number));
            break;
        case FormLong:
            at = Put<qint64>(at, entry.number);
            break;
        default:
            break;
        }
    }
    *at++ = char(kTerminator);
    Q_ASSERT(at == out->data() + start + total);
    return total;
}

// The decimal text QVariant::toByteArray() gives an integer.
int DecimalText(qint64 value, bool isUnsigned, char *into)
{
    char digits[24];
    int n = 0;
    quint64 magnitude = isUnsigned || value >= 0 ? quint64(value) : 0 - quint64(value);
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    int size = 0;
    if (!isUnsigned && value < 0)
        into[size++] = '-';
    while (n)
        into[size++] = digits[--n];
    return size;
}

// A number as QVariant::toInt() (short tags) or toLongLong() gives it,
// without the conversion call for the kinds the decoders store; false for
// any other kind.
bool PlainNumber(const QVariant &value, int type, bool shortTag, qint64 *number, bool *isUnsigned)
{
    const void *data = VariantData(value);
    *isUnsigned = false;
    switch (type) {
    case QMetaType::Int:
        *number = *static_cast<const int *>(data);
        return true;
    case QMetaType::UInt:
        *isUnsigned = !shortTag;
        *number = shortTag ? qint64(int(*static_cast<const uint *>(data))) : qint64(*static_cast<const uint *>(data));
        return true;
    case QMetaType::LongLong:
        *number = shortTag ? qint64(int(*static_cast<const qlonglong *>(data))) : *static_cast<const qlonglong *>(data);
        return true;
    case QMetaType::ULongLong:
        *isUnsigned = !shortTag;
        *number = shortTag ? qint64(int(*static_cast<const qulonglong *>(data)))
                           : qint64(*static_cast<const qulonglong *>(data));
        return true;
    default:
        return false;
    }
}
} // namespace

int PARecordCodec::Serialize(const PAReportRecord &record, const PARecordColumns &columns, QByteArray *out)
{
    Entry entries[PAReportRecord::kFieldCount];
    // The decimal texts of numbers in block columns, and the bytes of any
    // other value there (both rare).
    char digits[PAReportRecord::kFieldCount][24];
    std::unique_ptr<QByteArray[]> held;
    int count = 0;
    const int fields = std::min(columns.FieldCount(), int(PAReportRecord::kFieldCount));
    const PARecordColumns::Column *rows = columns.Rows().constData();
    for (int i = 0; i < fields; ++i) {
        const QVariant &value = record.values[i];
        if (!value.isValid())
            continue;
        Entry &entry = entries[count++];
        int tag = rows[i + 1].valueKind & 0xFF;
        const bool blockColumn = kForms.form[tag] == FormBlock;
        const int type = VariantType(value);
        entry.utf16 = false;
        entry.size = 0;
        entry.data = nullptr;
        entry.number = 0;
        if (type == QMetaType::QString) {
            // A text keeps its bytes in any column; it is written as Latin-1
            // straight from its own characters.
            const QString &text = *static_cast<const QString *>(VariantData(value));
            if (!blockColumn)
                tag = TagText;
            entry.utf16 = true;
            entry.data = reinterpret_cast<const char *>(text.constData());
            entry.size = text.size();
        } else if (type == QMetaType::QByteArray) {
            const QByteArray &bytes = *static_cast<const QByteArray *>(VariantData(value));
            if (!blockColumn)
                tag = TagBlock;
            entry.data = bytes.constData();
            entry.size = bytes.size();
        } else {
            qint64 number = 0;
            bool isUnsigned = false;
            const bool plain = PlainNumber(value, type, IsShortTag(tag), &number, &isUnsigned);
            if (blockColumn) {
                // A number in a block column is written as its text.
                if (plain) {
                    entry.size = DecimalText(number, isUnsigned, digits[i]);
                    entry.data = digits[i];
                } else {
                    if (!held)
                        held.reset(new QByteArray[PAReportRecord::kFieldCount]);
                    held[i] = value.toByteArray();
                    entry.data = held[i].constData();
                    entry.size = held[i].size();
                }
            } else {
                entry.number = plain ? number : IsShortTag(tag) ? qint64(value.toInt()) : value.toLongLong();
            }
        }
        entry.tag = quint8(tag);
        entry.field = quint8(i);
        entry.form = kForms.form[tag];
    }
    return WriteRecord(record.time, record.flags, entries, count, out);
}

bool PARecordCodec::NumberFits(const PARecordColumns &columns, int field)
{
    return !IsBlockTag(columns.ValueKind(field) & 0xFF);
}

int PARecordCodec::SerializeFields(qint64 time, quint8 flags, const Field *values, int count,
                                   const PARecordColumns &columns, QByteArray *out)
{
    Entry entries[PAReportRecord::kFieldCount];
    int kept = 0;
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
        Entry &entry = entries[kept++];
        entry.tag = quint8(tag);
        entry.field = quint8(i);
        entry.form = kForms.form[tag];
        entry.utf16 = value.type == Field::Utf16;
        entry.data = value.data;
        entry.size = value.type == Field::Number ? 0 : value.size;
        entry.number = value.number;
    }
    return WriteRecord(time, flags, entries, kept, out);
}

int PARecordCodec::Deserialize(PAReportRecord *record, const PARecordColumns &columns, const char *data,
                               qint64 available, QString *error, bool keepEmptyBlocks)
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
            if (count == 0) {
                if (keepEmptyBlocks)
                    record->values[field] = QByteArray("");
                continue;
            }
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
