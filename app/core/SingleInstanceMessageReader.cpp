/*
 * Parses a length-prefixed message out of a growing buffer, however the bytes are split. Each feed
 * appends and parses on from the last whole item; the state stays NeedMore until the message is
 * complete or malformed, and then no longer changes. One reader therefore serves one message: the
 * caller takes the remainder and feeds it to a new reader.
 */
#include "app/core/SingleInstanceMessageReader.h"

#include <QDataStream>
#include <QTextCodec>
#include <QtEndian>

namespace {

quint64 readWord(const QByteArray &buffer, int at)
{
    // Works at any alignment, but the caller must have checked that 8 bytes are there from at on.
    return qFromBigEndian<quint64>(reinterpret_cast<const uchar *>(buffer.constData() + at));
}

} // namespace

SingleInstanceMessageReader::SingleInstanceMessageReader(int sizeLimit) : m_sizeLimit(sizeLimit) {}

SingleInstanceMessageReader::State SingleInstanceMessageReader::Fail(const QString &why)
{
    m_error = why;
    m_state = State::Malformed;
    return m_state;
}

SingleInstanceMessageReader::State SingleInstanceMessageReader::Feed(const QByteArray &bytes)
{
    if (m_state != State::NeedMore) {
        m_buffer += bytes; // belongs to the next message
        return m_state;
    }
    m_buffer += bytes;
    return Parse();
}

SingleInstanceMessageReader::State SingleInstanceMessageReader::Finish()
{
    // A message already complete or malformed keeps its state and its error text.
    if (m_state == State::NeedMore) {
        if (!m_headerRead)
            return Fail(QStringLiteral("The message ended after %1 of its %2 header bytes")
                            .arg(m_buffer.size())
                            .arg(kHeaderSize));
        return Fail(
            QStringLiteral("The message ended after %1 of its %2 strings").arg(m_stringsRead).arg(m_count));
    }
    return m_state;
}

SingleInstanceMessageReader::State SingleInstanceMessageReader::Parse()
{
    if (!m_headerRead) {
        // The markers are checked as soon as their 16 bytes are in, so a foreign sender is refused
        // without waiting for the count.
        if (m_buffer.size() >= 16 &&
            (qint64(readWord(m_buffer, 0)) != kMarker1 || qint64(readWord(m_buffer, 8)) != kMarker2))
            return Fail(QStringLiteral("The message does not begin with the two markers"));
        if (m_buffer.size() < kHeaderSize)
            return m_state;
        m_count = readWord(m_buffer, 16);
        m_used = kHeaderSize;
        // Set once, so later calls skip the header. With the default limit the check below allows
        // (1048576 - 24) / 8 = 131069 strings.
        m_headerRead = true;
        // Every string takes at least its 8 length bytes.
        if (m_count > quint64(m_sizeLimit - kHeaderSize) / 8)
            return Fail(QStringLiteral("The message announces %1 strings, more than fit into %2 bytes")
                            .arg(m_count)
                            .arg(m_sizeLimit));
    }

    // m_used and m_stringsRead move only past a whole string. A return for lack of bytes therefore
    // resumes at the same length field on the next feed.
    while (m_stringsRead < m_count) {
        if (m_buffer.size() - m_used < 8)
            return m_state;
        const quint64 length = readWord(m_buffer, m_used);
        // For the first string under the default limit room is 1048576 - 24 - 8 = 1048544.
        // Comparing the length with room, instead of adding it to m_used, keeps a huge length from
        // overflowing, and the casts to int below rely on this bound.
        const qint64 room = qint64(m_sizeLimit) - m_used - 8;
        if (room < 0 || length > quint64(room))
            return Fail(QStringLiteral("String %1 claims %2 bytes, beyond the message limit of %3 bytes")
                            .arg(m_stringsRead + 1)
                            .arg(length)
                            .arg(m_sizeLimit));
        if (quint64(m_buffer.size() - m_used - 8) < length)
            return m_state;
        // A message of one string ends after it, but its string is not taken.
        if (m_count <= 1) {
            m_used += 8 + int(length);
            ++m_stringsRead;
            continue;
        }
        QByteArray text = m_buffer.mid(m_used + 8, int(length));
        // Cut before decoding, so bytes behind the NUL cannot make the text count as invalid.
        const int nul = text.indexOf('\0');
        if (nul >= 0)
            text.truncate(nul);
        QTextCodec::ConverterState conversion;
        const QString decoded =
            QTextCodec::codecForLocale()->toUnicode(text.constData(), text.size(), &conversion);
        if (conversion.invalidChars > 0)
            ++m_invalidTexts;
        else
            m_strings << decoded;
        m_used += 8 + int(length);
        // Texts left out as invalid count here too, as the loop runs over the announced strings
        // and not the kept ones.
        ++m_stringsRead;
    }
    m_state = State::Complete;
    return m_state;
}

QByteArray SingleInstanceMessageReader::TakeRemainder()
{
    if (m_state != State::Complete)
        return QByteArray();
    QByteArray rest = m_buffer.mid(m_used);
    // The remainder leaves the buffer, so a second call returns nothing.
    m_buffer.truncate(m_used);
    return rest;
}

QStringList SingleInstanceMessageReader::FilesToOpen(const QStringList &strings)
{
    QStringList files;
    for (const QString &s : strings) {
        if (s.endsWith(QLatin1String(".lnw"), Qt::CaseInsensitive))
            files << s;
    }
    return files;
}

QByteArray SingleInstanceMessageReader::Compose(const QList<QByteArray> &strings, qint64 marker1,
                                                qint64 marker2)
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_4);
    out << marker1 << marker2 << quint64(strings.size());
    for (const QByteArray &s : strings) {
        // Streaming the QByteArray itself would write a 32-bit length, so the 64-bit length and
        // the raw bytes go out separately.
        out << quint64(s.size());
        out.writeRawData(s.constData(), s.size());
    }
    return message;
}
