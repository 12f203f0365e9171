#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <memory>

// A write buffer that spills into a temporary file and maps that file into
// memory for reading. Records are appended, the end-of-data call
// (Append(nullptr, 0)) adds one zero byte and closes the file, and Map()
// makes the file readable in place.
//
// The name comes from MakeTempFilePath(), so it is this process's own. Write
// failures (a full disk) are not lost: Append and Flush return false, the
// buffer stays failed until Remove(), and ErrorString() says why.
class TempFileBuffer
{
    Q_DECLARE_TR_FUNCTIONS(TempFileBuffer)
public:
    static constexpr int Reserve = 4096;

    explicit TempFileBuffer(int requestedSize);
    ~TempFileBuffer();

    TempFileBuffer(const TempFileBuffer &) = delete;
    TempFileBuffer &operator=(const TempFileBuffer &) = delete;

    // data non-null, count 0: nothing. data null, count 0: end of data.
    bool Append(const void *data, qint64 count);
    // Writes the buffered bytes; opens the file write-only first when it is
    // closed or open for reading, which empties it.
    bool Flush();
    // Maps the first file size / divisor bytes (the whole file for 0 or 1)
    // read-only; null when the file cannot be opened or mapped. The file
    // stays open for reading either way, so that ReadAt can serve it.
    uchar *Map(int divisor);
    // Copies bytes from offset of the file into dest, without a mapping;
    // opens the file for reading first when needed. Returns the bytes read,
    // -1 when the file cannot be read.
    qint64 ReadAt(qint64 offset, void *dest, qint64 bytes);
    // Closes, unmaps and deletes the file; the next Append creates it anew.
    bool Remove();

    // The largest mapping Map makes; a larger one fails as if the address
    // space could not hold it. 0: no limit. Lets tests reach the failure
    // that large captures meet on a real machine.
    static void SetMapLimit(qint64 bytes);
    static qint64 MapLimit();

    QString FileName() const { return m_file.fileName(); }
    qint64 MappedLength() const { return m_mappedLength; }
    int Capacity() const { return m_capacity; }
    int Filled() const { return m_filled; }
    bool HasError() const { return !m_error.isEmpty(); }
    QString ErrorString() const { return m_error; }

private:
    void Unmap();
    // Opens the file write-only when it is closed or open for reading.
    bool OpenForWriting();
    // Writes count bytes at the end of the file (after opening it).
    bool WriteOut(const char *data, qint64 count);
    // Reserves disk blocks past the end of a large file ahead of its writes,
    // and gives back what the writes did not use.
    void ReserveAhead(qint64 end);
    void ReleaseReserve();

    std::unique_ptr<char[]> m_buffer;
    int m_capacity;
    uchar *m_mapped = nullptr;
    int m_filled = 0;
    QFile m_file;
    qint64 m_written = 0;    // bytes written to the file since it was opened for writing
    qint64 m_reservedTo = 0; // blocks are reserved up to here (0: none)
    bool m_reserveFailed = false;
    qint64 m_mappedLength = 0;
    QString m_error;
};
