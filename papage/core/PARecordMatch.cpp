#include "papage/core/PARecordMatch.h"

#include "papage/core/PARecordColumns.h"
#include "papage/core/PARecordText.h"
#include "protocol/core/PAReportRecord.h"

namespace PARecordMatch
{
namespace
{
// A pattern for a block without decoration bytes: hexadecimal digits
// (upper case) and blanks, and a blank in anything longer than one byte.
bool IsHexBytePattern(const QString &text)
{
    if (text.size() > 2 && !text.contains(QLatin1Char(' ')))
        return false;
    for (const QChar c : text) {
        const char ch = c.toLatin1();
        if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || ch == ' '))
            return false;
    }
    return true;
}

QString AsText(const QVariant &value)
{
    if (value.type() == QVariant::ByteArray)
        return QString::fromLatin1(value.toByteArray());
    return value.toString();
}
} // namespace

bool FieldContains(const PAReportRecord &record, int field, const QString &text, const PARecordColumns &columns)
{
    if (field < 0 || field >= PAReportRecord::kFieldCount)
        return false;
    const QVariant &value = record.values[field];
    if (!value.isValid())
        return false;
    const int display = columns.DisplayKind(field);
    switch (display) {
    case 1:
        return AsText(value).contains(text, Qt::CaseInsensitive);
    case 2:
    case 3:
    case 5: {
        const PARecordText::Number n = PARecordText::SplitNumber(value.toLongLong(), display);
        const QString shown = PARecordText::Decorate(
            PARecordText::NumberText(n.value, columns.ValueKind(field), false), n.decoration);
        return shown.contains(text, Qt::CaseInsensitive);
    }
    case 4: {
        const PARecordText::Block block = PARecordText::SplitBlock(value.toByteArray());
        if (block.form < 0)
            return false;
        if (block.form == 5)
            return PARecordText::HexRun(block.data).contains(text, Qt::CaseInsensitive);
        if (block.decorations.isEmpty() && !IsHexBytePattern(text))
            return false;
        return PARecordText::HexList(block, 0).contains(text, Qt::CaseInsensitive);
    }
    case 9:
        return columns.CodeName(value.toLongLong() & 0xFF).contains(text, Qt::CaseInsensitive);
    case 11:
        return columns.CodeName(value.toLongLong()).contains(text, Qt::CaseInsensitive);
    default:
        return false;
    }
}

bool FieldMatches(const PAReportRecord &record, int field, const PAReportRecord &pattern,
                  const PARecordColumns &columns)
{
    if (field < 0 || field >= PAReportRecord::kFieldCount)
        return false;
    return FieldContains(record, field, AsText(pattern.values[field]), columns);
}

bool RecordMatches(const PAReportRecord &record, const PAReportRecord &pattern, const PARecordColumns &columns)
{
    const int k = pattern.flags;
    if (k == 0) {
        const QString text = AsText(pattern.values[0]);
        if (text.isEmpty())
            return false;
        const int fields = columns.FieldCount();
        for (int i = 0; i < fields; ++i) {
            if (record.values[i].isValid() && FieldContains(record, i, text, columns))
                return true;
        }
        return false;
    }
    if (k > PAReportRecord::kFieldCount)
        return false;
    return pattern.values[k - 1].isValid() && record.values[k - 1].isValid() &&
           FieldMatches(record, k - 1, pattern, columns);
}

PAReportRecord MakePattern(const QString &text, int fieldNumber)
{
    PAReportRecord pattern;
    if (fieldNumber < 0 || fieldNumber > PAReportRecord::kFieldCount)
        fieldNumber = 0;
    pattern.flags = quint8(fieldNumber);
    if (!text.isEmpty())
        pattern.values[fieldNumber == 0 ? 0 : fieldNumber - 1] = text;
    return pattern;
}
} // namespace PARecordMatch
