/*
 * Keeps one copy of a byte array, in memory when it is under the budget and in a mapped temporary
 * file otherwise. Store begins with Release, so a pointer from an earlier Store or from Data is
 * dead after it, and data must not point into the held copy.
 */
#include "decode/core/ResultBuffer.h"

#include "app/core/WorkingFolders.h"
#include "decode/core/DecodeMemoryBudget.h"

#include <cstring>
#include <new>

ResultBuffer::ResultBuffer() : m_file(MakeTempFilePath()) {}

ResultBuffer::~ResultBuffer()
{
    Release();
    m_file.remove();
}

void ResultBuffer::Release()
{
    m_ram.reset();
    const bool usedFile = m_file.isOpen();
    if (m_mapped)
        m_file.unmap(m_mapped);
    m_mapped = nullptr;
    m_data = nullptr;
    if (usedFile) {
        m_file.close();
        m_file.resize(0);
    }
}

const void *ResultBuffer::Store(const void *data, qint64 length)
{
    Release();
    if (!data || length <= 0)
        return nullptr;
    const quint64 budget = DecodeMemoryBudgetKiB();
    // A length equal to the budget already goes to the file: 1024 KiB admits up to 1048575 bytes.
    // A failed allocation falls through to the file as well.
    if (quint64(length) < budget * 1024 && quint64(length) <= quint64(SIZE_MAX)) {
        m_ram.reset(new (std::nothrow) char[size_t(length)]);
        if (m_ram) {
            std::memcpy(m_ram.get(), data, size_t(length));
            m_data = m_ram.get();
            return m_data;
        }
    }
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return nullptr;
    // The flush is needed because the mapping shows the file itself, not what QFile still buffers.
    if (m_file.write(static_cast<const char *>(data), length) != length || !m_file.flush()) {
        Release();
        m_file.resize(0);
        return nullptr;
    }
    m_mapped = m_file.map(0, length);
    if (!m_mapped) {
        Release();
        return nullptr;
    }
    m_data = m_mapped;
    return m_data;
}
