/*
 * Splits a device's text into lines, and a line into fields, inside one reused buffer. NextLine
 * looks for a line end between m_next and m_filled and calls Refill when there is none; LineFields
 * then walks the returned line without changing it.
 */
#include "fileio/core/BlockLineReader.h"

#include <QIODevice>

#include <cstring>

BlockLineReader::BlockLineReader(QIODevice *device, int blockBytes)
    : m_device(device), m_blockBytes(qMax(blockBytes, 2)), m_buffer(size_t(m_blockBytes) + 1)
{
    m_blockStart = device ? device->pos() : 0;
}

// Moves the unfinished line to the front and reads behind it. With blocks of 8 bytes,
// "abcde\nfghij\n" first fills as "abcde\nfg"; "fg" is then kept, m_blockStart becomes 6 and up to
// 6 more bytes are read.
bool BlockLineReader::Refill()
{
    const int kept = m_filled - m_next;
    if (kept >= m_blockBytes) {
        m_error = tr("Line %1 is longer than %2 bytes.").arg(m_lineNumber + 1).arg(m_blockBytes);
        return false;
    }
    if (kept > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + m_next, size_t(kept));
    m_blockStart += m_next;
    m_next = 0;
    m_filled = kept;
    const qint64 got = m_device->read(m_buffer.data() + kept, m_blockBytes - kept);
    if (got < 0) {
        m_error = tr("Reading line %1 failed: %2").arg(m_lineNumber + 1).arg(m_device->errorString());
        return false;
    }
    if (got == 0)
        m_atEnd = true;
    m_filled += int(got);
    return true;
}

char *BlockLineReader::NextLine(int *length)
{
    if (!m_device || HasError())
        return nullptr;
    while (true) {
        char *begin = m_buffer.data() + m_next;
        const int left = m_filled - m_next;
        auto *newline = static_cast<char *>(std::memchr(begin, '\n', size_t(left)));
        int size = -1;
        if (newline) {
            size = int(newline - begin);
            m_next += size + 1;
        } else if (m_atEnd) {
            // Text ending in a line feed gives no extra empty line.
            if (left == 0)
                return nullptr;
            size = left;
            m_next = m_filled;
        }
        // 0 is an empty line, -1 means no line end was found yet.
        if (size >= 0) {
            if (size > 0 && begin[size - 1] == '\r')
                --size;
            begin[size] = '\0';
            ++m_lineNumber;
            if (length)
                *length = size;
            return begin;
        }
        if (!Refill())
            return nullptr;
    }
}

// Fields are not NUL-terminated, so callers need the length. "a,,b," gives "a", "", "b" and "",
// then null.
char *LineFields::Next(int *length)
{
    if (m_done)
        return nullptr;
    char *begin = m_cursor;
    auto *separator = static_cast<char *>(std::memchr(begin, m_separator, size_t(m_end - begin)));
    if (separator) {
        *length = int(separator - begin);
        m_cursor = separator + 1;
    } else {
        *length = int(m_end - begin);
        m_cursor = m_end;
        m_done = true;
    }
    return begin;
}
