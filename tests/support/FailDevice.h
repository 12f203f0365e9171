#pragma once

#include <QBuffer>

// An in-memory device that fails once a number of bytes has passed through
// it: writes beyond failAfter bytes (in total) fail, and so do reads beyond
// failAfter bytes when failReads is set. Tests use it to show that a writer
// reports a failed write and that the file it replaces stays as it was.
class FailDevice : public QBuffer
{
public:
    explicit FailDevice(qint64 failAfter, bool failReads = false, QObject *parent = nullptr)
        : QBuffer(parent), m_failAfter(failAfter), m_failReads(failReads)
    {
    }

    qint64 bytesPassed() const { return m_passed; }
    // Writes refused so far: a writer that stops at its first failure makes
    // exactly one.
    int refusedWrites() const { return m_refused; }

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        if (m_passed + len > m_failAfter) {
            setErrorString(QStringLiteral("Simulated write failure"));
            ++m_refused;
            return -1;
        }
        m_passed += len;
        return QBuffer::writeData(data, len);
    }

    qint64 readData(char *data, qint64 maxlen) override
    {
        if (m_failReads && m_passed + maxlen > m_failAfter) {
            setErrorString(QStringLiteral("Simulated read failure"));
            return -1;
        }
        const qint64 got = QBuffer::readData(data, maxlen);
        if (got > 0)
            m_passed += got;
        return got;
    }

private:
    qint64 m_failAfter;
    bool m_failReads;
    qint64 m_passed = 0;
    int m_refused = 0;
};
