#include "app/core/cSysEnv.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace {

bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decimal conversion in the manner of atoi, saturating instead of
// overflowing: blanks, an optional sign, digits up to the first other byte.
// Leading blanks, an optional sign, digits; saturates at T's range.
template <typename T>
T parseDecimalAs(const char *p, const char *end)
{
    while (p < end && isBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    quint64 value = 0;
    const quint64 limit = quint64(std::numeric_limits<T>::max()) + 1;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        const quint64 digit = quint64(*p - '0');
        // Checked before the step: for 64 bits, value x 10 itself overflows.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    if (negative)
        return value >= limit ? std::numeric_limits<T>::min() : T(-qint64(value));
    return value > quint64(std::numeric_limits<T>::max()) ? std::numeric_limits<T>::max() : T(value);
}

qint32 parseDecimal(const char *p, const char *end)
{
    return parseDecimalAs<qint32>(p, end);
}

} // namespace

int cSysEnv::OpenFile(const QString &path, bool doNotCreate)
{
    m_path = path;
    m_error.clear();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return 0;

    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        QDir().mkpath(path.left(slash));
    if (file.exists()) {
        m_error = tr("Settings file %1 cannot be read: %2").arg(path, file.errorString());
        return 1;
    }
    if (doNotCreate) {
        m_error = tr("Settings file %1 does not exist").arg(path);
        return 1;
    }
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = tr("Settings file %1 cannot be created: %2").arg(path, file.errorString());
        return 1;
    }
    return 0;
}

bool cSysEnv::loadForReading(QByteArray &content)
{
    // Opened for reading and writing as the readers always have been, so a
    // missing file in an existing folder is left behind empty.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite)) {
        m_error = tr("Settings file %1 cannot be opened: %2").arg(m_path, file.errorString());
        return false;
    }
    content = file.readAll();
    m_error.clear();
    return true;
}

int cSysEnv::findValue(const QByteArray &content, const QString &key, int valueOffset, int &valueEnd)
{
    const QByteArray needle = '[' + key.toUtf8() + ']';
    const int found = content.indexOf(needle);
    if (found < 0)
        return -1;
    const int close = content.indexOf(']', found + 1);
    int start = qMin(close + valueOffset, content.size());
    while (start < content.size() && isLineBreak(content.at(start)))
        ++start;
    valueEnd = content.indexOf(';', start);
    if (valueEnd < 0)
        valueEnd = content.size();
    return start;
}

int cSysEnv::readValueText(const QString &key, int valueOffset, QByteArray &value)
{
    QByteArray content;
    if (!loadForReading(content))
        return -1;
    int end = 0;
    const int start = findValue(content, key, valueOffset, end);
    if (start < 0)
        return 1;
    value = content.mid(start, end - start);
    return 0;
}

int cSysEnv::ReadInt(const QString &key, qint32 &destination, qint32 defaultValue)
{
    QByteArray value;
    const int found = readValueText(key, 1, value);
    if (found == 0)
        destination = parseDecimal(value.cbegin(), value.cend());
    else if (found > 0)
        destination = defaultValue;
    return found == 0 ? 0 : 1;
}

int cSysEnv::ReadInt64(const QString &key, qint64 &destination, qint64 defaultValue)
{
    QByteArray value;
    const int found = readValueText(key, 1, value);
    if (found == 0)
        destination = parseDecimalAs<qint64>(value.cbegin(), value.cend());
    else if (found > 0)
        destination = defaultValue;
    return found == 0 ? 0 : 1;
}

int cSysEnv::ReadString(const QString &key, QString &destination, const QString &defaultValue)
{
    QByteArray value;
    const int found = readValueText(key, 2, value);
    if (found == 0)
        destination = QString::fromUtf8(value);
    else if (found > 0)
        destination = defaultValue;
    return found == 0 ? 0 : 1;
}

int cSysEnv::ReadBytes(const QString &key, void *destination, int length)
{
    if (!destination || length < 0) {
        m_error = tr("No buffer for %1").arg(key);
        return 1;
    }
    QByteArray value;
    if (readValueText(key, 1, value) != 0)
        return 1;

    QByteArray work(length, '\0');
    const char *text = value.constData();
    const int end = value.size();
    int cursor = 0;
    for (int i = 0; i < length; ++i) {
        while (cursor < end && isLineBreak(text[cursor]))
            ++cursor;
        // One group: up to three characters, blanks first, then hex digits.
        const int groupEnd = qMin(cursor + 3, end);
        int p = cursor;
        while (p < groupEnd && isBlank(text[p]))
            ++p;
        int byte = 0;
        for (; p < groupEnd && hexDigitValue(text[p]) >= 0; ++p)
            byte = byte * 16 + hexDigitValue(text[p]);
        work[i] = char(byte & 0xFF);
        cursor += 3;
        if (cursor >= end)
            break;
    }
    memcpy(destination, work.constData(), size_t(length));
    return 0;
}

QByteArray cSysEnv::FormatEntry(const QString &key, const QByteArray &valueText)
{
    return '[' + key.toUtf8() + "]\r\n" + valueText + ";\r\n";
}

QByteArray cSysEnv::FormatBytesValue(const void *bytes, int count)
{
    static const char digits[] = "0123456789abcdef";
    const auto *data = static_cast<const unsigned char *>(bytes);
    QByteArray text;
    text.reserve(count * 3 + (count / 16) * 2);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && i % 16 == 0)
            text += "\r\n";
        const unsigned char b = data[i];
        text += b >= 16 ? digits[b >> 4] : ' ';
        text += digits[b & 15];
        text += ' ';
    }
    return text;
}

bool cSysEnv::writeEntry(const QString &key, const QByteArray &entry)
{
    // A bracket in the key would make the entry unreadable and would cut the
    // next entry short when this one is replaced.
    if (key.contains(QLatin1Char('[')) || key.contains(QLatin1Char(']'))) {
        m_error = tr("The key %1 contains a bracket and was not written").arg(key);
        return false;
    }
    QByteArray content;
    {
        // Files are created only by OpenFile: a missing file is not written.
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            m_error = tr("Settings file %1 cannot be opened: %2").arg(m_path, file.errorString());
            return false;
        }
        content = file.readAll();
    }

    const QByteArray needle = '[' + key.toUtf8() + ']';
    const int found = content.indexOf(needle);
    QByteArray updated;
    if (found < 0) {
        updated = content + entry;
    } else {
        const int next = content.indexOf('[', found + 1);
        updated = content.left(found) + entry;
        if (next >= 0)
            updated += content.mid(next);
    }

    // The new text goes to a temporary file beside the old one and replaces
    // it by a rename, so a crash or a full disk leaves the old file whole.
    QString why;
    if (!platform::saveWholeFile(m_path, updated, &why)) {
        m_error = tr("Settings file %1 could not be written: %2").arg(m_path, why);
        return false;
    }
    m_error.clear();
    return true;
}

bool cSysEnv::WriteInt(const QString &key, qint32 value)
{
    return writeEntry(key, FormatEntry(key, QByteArray::number(value)));
}

bool cSysEnv::WriteUInt(const QString &key, quint32 value)
{
    return writeEntry(key, FormatEntry(key, QByteArray::number(value)));
}

bool cSysEnv::WriteInt64(const QString &key, qint64 value)
{
    return writeEntry(key, FormatEntry(key, QByteArray::number(value)));
}

bool cSysEnv::WriteString(const QString &key, const QString &value)
{
    // A "[" inside the value would be taken for the start of the next entry.
    if (value.contains(QLatin1Char('['))) {
        m_error = tr("The value of %1 contains \"[\" and was not written").arg(key);
        return false;
    }
    return writeEntry(key, FormatEntry(key, value.toUtf8()));
}

int cSysEnv::WriteBytes(const QString &key, const void *bytes, int count)
{
    if (count < 0 || (count > 0 && !bytes)) {
        m_error = tr("Byte array %1 was not written").arg(key);
        return 1;
    }
    // An empty array has no line break after the key.
    const QByteArray entry =
        count == 0 ? '[' + key.toUtf8() + "];\r\n" : FormatEntry(key, FormatBytesValue(bytes, count));
    return writeEntry(key, entry) ? count : 1;
}

bool cSysEnv::RemoveFile()
{
    QFile file(m_path);
    if (!file.remove()) {
        m_error = tr("Settings file %1 cannot be removed: %2").arg(m_path, file.errorString());
        return false;
    }
    m_error.clear();
    return true;
}
