#pragma once

#include <QFile>

#include <memory>

// One host copy of a plug-in result array: in RAM while it fits the memory
// budget (or when a file cannot be had), otherwise in a temporary file of
// this process mapped whole.
class ResultBuffer
{
public:
    ResultBuffer();
    ~ResultBuffer();

    ResultBuffer(const ResultBuffer &) = delete;
    ResultBuffer &operator=(const ResultBuffer &) = delete;

    // Replaces the copy with length bytes from data; the copy, or null when
    // neither RAM nor the file could hold it.
    const void *Store(const void *data, qint64 length);
    void Release();

    const void *Data() const { return m_data; }
    bool IsRamCopy() const { return m_ram != nullptr; }
    QString FileName() const { return m_file.fileName(); }

private:
    QFile m_file;
    std::unique_ptr<char[]> m_ram;
    const void *m_data = nullptr;
    uchar *m_mapped = nullptr;
};
