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
// Latin-1 is '?'. Eight units at a time where the processor has SSE2, the
// last ones by one more step over the last eight (or four) units, written
// twice alike; only the n units are read.
inline void WriteLatin1(char *out, const ushort *text, int n)
{
    int c = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i question = _mm_set1_epi16('?');
    // Lanes whose high byte is 0 keep their unit, the others take '?'.
    const auto pack = [&](__m128i units) {
        const __m128i latin1 = _mm_cmpeq_epi16(_mm_srli_epi16(units, 8), zero);
        const __m128i kept = _mm_or_si128(_mm_and_si128(latin1, units), _mm_andnot_si128(latin1, question));
        return _mm_packus_epi16(kept, kept);
    };
    if (n >= 8) {
        for (;; c += 8) {
            if (c + 8 > n)
                c = n - 8;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + c),
                             pack(_mm_loadu_si128(reinterpret_cast<const __m128i *>(text + c))));
            if (c + 8 >= n)
                return;
        }
    }
    if (n >= 4) {
        const int last = n - 4;
        const int first = _mm_cvtsi128_si32(pack(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(text))));
        const int tail =
            _mm_cvtsi128_si32(pack(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(text + last))));
        std::memcpy(out, &first, 4);
        std::memcpy(out + last, &tail, 4);
        return;
    }
#endif
    for (; c < n; ++c)
        out[c] = text[c] > 0xFF ? '?' : char(text[c]);
}

// Writes a record's body entry by entry straight into the output's room (it
// has room for the longest record past its start, so nothing is measured
// first). A field that would take the body past 65,535 bytes is cut as it
// comes: a byte block to what still fits, any other value left out.
class BodyWriter
{
public:
    // Room the output needs past its end: the longest record, and a few
    // bytes the Latin-1 step may write past a text (overwritten later or
    // past the record's end).
    static constexpr int kRoom = PARecordCodec::kRecordRoom;
    static_assert(kRoom >= PARecordCodec::kLengthBytes + PARecordCodec::kMaxBody + 8,
                  "room for the text step");

    BodyWriter(char *start, qint64 time, quint8 flags)
        : m_start(start), m_body(start + PARecordCodec::kLengthBytes), m_at(Put<qint64>(m_body, time))
    {
        *m_at++ = char(flags);
    }

    Q_ALWAYS_INLINE void Block(quint8 tag, int field, const char *data, int size, bool utf16)
    {
        const int room = Room();
        if (room < 2 + 4)
            return;
        if (size > 0 && size > room - 2 - 8)
            size = std::max(0, room - 2 - 8);
        Head(tag, field);
        if (size <= 0) {
            m_at = Put<qint32>(m_at, 0);
            return;
        }
        // The count twice, in one store.
        const quint64 counts = quint64(quint32(size)) * 0x100000001ull;
        m_at = Put<quint64>(m_at, counts);
        if (utf16)
            WriteLatin1(m_at, reinterpret_cast<const ushort *>(data), size);
        else
            std::memcpy(m_at, data, size_t(size));
        m_at += size;
    }
    void Number(quint8 tag, quint8 form, int field, qint64 number)
    {
        const int room = Room();
        if (form == FormShort) {
            if (room < 2 + 2)
                return;
            Head(tag, field);
            m_at = Put<qint16>(m_at, qint16(number));
        } else if (form == FormLong) {
            if (room < 2 + 8)
                return;
            Head(tag, field);
            m_at = Put<qint64>(m_at, number);
        } else {
            if (room < 2)
                return;
            Head(tag, field);
        }
    }
    // The terminator and the length word; the record's size.
    int Finish()
    {
        *m_at++ = char(kTerminator);
        const int body = int(m_at - m_body);
        qToLittleEndian(quint16(body), m_start);
        return PARecordCodec::kLengthBytes + body;
    }

private:
    // Room left in the body for an entry, the terminator kept.
    int Room() const { return PARecordCodec::kMaxBody - int(m_at - m_body) - 1; }
    void Head(quint8 tag, int field)
    {
        m_at[0] = char(tag);
        m_at[1] = char(field);
        m_at += 2;
    }

    char *m_start;
    char *m_body;
    char *m_at;
};

// The output's end, with room for one more record of the longest form past
// it. The room grows by half at least, so a page of records moves its bytes
// a few times only.
char *RecordRoom(QByteArray *out)
{
    const int start = out->size();
    const int want = start + BodyWriter::kRoom;
    if (out->capacity() < want || !out->isDetached())
        out->reserve(std::max(want, out->capacity() + out->capacity() / 2));
    return out->data() + start;
}

// Sets the output's size after a record was written into its room.
inline int Written(QByteArray *out, int bytes)
{
    out->resize(out->size() + bytes);
    return bytes;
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

PARecordCodec::FieldTags::FieldTags(const PARecordColumns &columns)
{
    fields = std::min(columns.FieldCount(), int(PAReportRecord::kFieldCount));
    const PARecordColumns::Column *rows = columns.Rows().constData();
    for (int i = 0; i < fields; ++i)
        tag[i] = quint8(rows[i + 1].valueKind & 0xFF);
}

int PARecordCodec::Serialize(const PAReportRecord &record, const PARecordColumns &columns, QByteArray *out)
{
    return Serialize(record, FieldTags(columns), out);
}

int PARecordCodec::Serialize(const PAReportRecord &record, const FieldTags &tags, QByteArray *out)
{
    return Written(out, Serialize(record, tags, RecordRoom(out)));
}

int PARecordCodec::Serialize(const PAReportRecord &record, const FieldTags &tags, char *room)
{
    BodyWriter writer(room, record.time, record.flags);
    for (int i = 0; i < tags.fields; ++i) {
        const QVariant &value = record.values[i];
        const int type = VariantType(value);
        if (type == QMetaType::UnknownType)
            continue;
        const quint8 tag = tags.tag[i];
        const quint8 form = kForms.form[tag];
        if (type == QMetaType::QString) {
            // A text keeps its bytes in any column; it is written as Latin-1
            // straight from its own characters.
            const QString &text = *static_cast<const QString *>(VariantData(value));
            writer.Block(form == FormBlock ? tag : quint8(TagText), i,
                         reinterpret_cast<const char *>(text.constData()), text.size(), true);
        } else if (type == QMetaType::QByteArray) {
            const QByteArray &bytes = *static_cast<const QByteArray *>(VariantData(value));
            writer.Block(form == FormBlock ? tag : quint8(TagBlock), i, bytes.constData(), bytes.size(),
                         false);
        } else {
            qint64 number = 0;
            bool isUnsigned = false;
            const bool plain = PlainNumber(value, type, form == FormShort, &number, &isUnsigned);
            if (form == FormBlock) {
                // A number in a block column is written as its text.
                if (plain) {
                    char digits[24];
                    writer.Block(tag, i, digits, DecimalText(number, isUnsigned, digits), false);
                } else {
                    const QByteArray bytes = value.toByteArray();
                    writer.Block(tag, i, bytes.constData(), bytes.size(), false);
                }
            } else {
                if (!plain)
                    number = form == FormShort ? qint64(value.toInt()) : value.toLongLong();
                writer.Number(tag, form, i, number);
            }
        }
    }
    return writer.Finish();
}

bool PARecordCodec::NumberFits(const PARecordColumns &columns, int field)
{
    return !IsBlockTag(columns.ValueKind(field) & 0xFF);
}

int PARecordCodec::SerializeFields(qint64 time, quint8 flags, const Field *values, int count,
                                   const PARecordColumns &columns, QByteArray *out)
{
    BodyWriter writer(RecordRoom(out), time, flags);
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
        const quint8 form = kForms.form[tag];
        if (form == FormBlock)
            writer.Block(quint8(tag), i, value.data, value.type == Field::Number ? 0 : value.size,
                         value.type == Field::Utf16);
        else
            writer.Number(quint8(tag), form, i, value.number);
    }
    return Written(out, writer.Finish());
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
