#pragma once

#include <QCoreApplication>
#include <QString>

#include <vector>

class QIODevice;

// Reads the lines of a text source in blocks of a million bytes and hands
// them out in place: a line that does not end inside a block is carried
// whole into the next one, so no line is ever split or copied into a string
// of its own. Every import reader and source reads its text through it.
class BlockLineReader
{
    Q_DECLARE_TR_FUNCTIONS(BlockLineReader)
public:
    static constexpr int BlockBytes = 1000000;

    // Reads from the device's current position; blockBytes (tests) sets a
    // smaller block.
    explicit BlockLineReader(QIODevice *device, int blockBytes = BlockBytes);

    // The next line without its line end ("\n", "\r\n"), terminated by a
    // NUL in place; valid until the next call. Null at the end of the
    // source and on an error (HasError()): a line longer than a block, a
    // failed read.
    char *NextLine(int *length = nullptr);

    // The number (from 1) of the line last handed out.
    qint64 LineNumber() const { return m_lineNumber; }
    // The device position of the first byte after the line last handed out:
    // where a later pass continues.
    qint64 Position() const { return m_blockStart + m_next; }

    bool HasError() const { return !m_error.isEmpty(); }
    QString ErrorString() const { return m_error; }

private:
    bool Refill();

    QIODevice *m_device;
    int m_blockBytes;
    std::vector<char> m_buffer; // a block and room for the last line's NUL
    int m_next = 0;             // first byte not yet handed out
    int m_filled = 0;
    qint64 m_blockStart = 0; // device position of m_buffer[0]
    qint64 m_lineNumber = 0;
    bool m_atEnd = false;
    QString m_error;
};

// The fields of one line, walked in place: each field ends at the separator
// or at the line's end. Empty fields are fields.
class LineFields
{
public:
    LineFields(char *line, int length, char separator)
        : m_cursor(line), m_end(line + length), m_separator(separator)
    {
    }

    // The next field (begin and length), or null after the last one.
    char *Next(int *length);
    bool AtEnd() const { return m_done; }

private:
    char *m_cursor;
    char *m_end;
    char m_separator;
    bool m_done = false;
};
