#pragma once

#include "waveform/core/vXListBase.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

// The paged file list of the 32-bit build: elements live in a temporary
// file as fixed-size pages, the most recently used pages stay in memory for
// appending and direct access, and two further handles on the file serve
// single-element reads and sequential scans without touching those pages.
//
// A page block, in memory and in the file (little-endian): file offset of the
// block, payload size in bytes, written flag, then the payload. Page p lives
// at p x block size; the file holds nothing else.
//
// Pointers from At/Get stay valid until their page leaves memory (after
// ResidentPages other pages were touched); from RandomAt until the next
// RandomAt; from ScanAt until its window is refilled.
template <typename T> class vXListFile : public vXListBase<T>
{
    Q_DECLARE_TR_FUNCTIONS(vXListFile)
public:
    static constexpr int DefaultPageElements = 32768;
    static constexpr int DefaultResidentPages = 31;
    static constexpr int HeaderBytes = 24;
    static constexpr qint64 MaxPages = 1572864;

    // path names the store file, a temporary name of this process (from
    // MakeTempFilePath); it is emptied, and deleted with the list. Without a
    // path the list makes a temporary file of its own. Tests may use smaller
    // pages and fewer resident pages.
    explicit vXListFile(const QString &path, int pageElements = DefaultPageElements,
                        int residentPages = DefaultResidentPages)
        : m_pageElements(pageElements), m_residentMax(std::max(1, residentPages)),
          m_payloadBytes(qint64(pageElements) * qint64(sizeof(T))), m_blockBytes(m_payloadBytes + HeaderBytes)
    {
        bool opened;
        if (path.isEmpty()) {
            auto temporary = std::make_unique<QTemporaryFile>();
            opened = temporary->open();
            m_file = std::move(temporary);
        } else {
            m_file = std::make_unique<QFile>(path);
            // The name's file is made empty; an empty one is not truncated
            // again: on ext4 a file truncated to nothing is flushed to disk
            // at the next close of any of its handles, which would write the
            // whole store out just before its file is deleted.
            opened = m_file->open(m_file->size() == 0 ? QIODevice::ReadWrite
                                                      : QIODevice::ReadWrite | QIODevice::Truncate);
            m_removeFile = opened;
        }
        if (!opened)
            m_error =
                tr("Cannot create the temporary file %1: %2").arg(m_file->fileName(), m_file->errorString());
    }

    ~vXListFile() override
    {
        DropPages();
        m_random.close();
        m_scan.close();
        m_file->close();
        if (m_removeFile)
            m_file->remove();
    }

    vXListFile(const vXListFile &) = delete;
    vXListFile &operator=(const vXListFile &) = delete;

    QString FileName() const { return m_file->fileName(); }
    qint64 BlockBytes() const { return m_blockBytes; }
    int PageElements() const { return m_pageElements; }

    // Resident page numbers, most recently used first.
    std::vector<qint64> ResidentPages() const
    {
        QMutexLocker lock(&m_lock);
        return std::vector<qint64>(m_resident.begin(), m_resident.end());
    }

    // Empties the list and truncates its file, so pages filled again never
    // show what the file held before.
    void Clear() override
    {
        QMutexLocker lock(&m_lock);
        DropPages();
        m_count = 0;
        if (m_file->isOpen()) {
            if (m_file->size() > 0)
                m_file->resize(0);
            m_error.clear();
        }
    }

    qint64 Count() const override { return m_count; }

    bool Append(const T *value) override { return AppendArray(value, 1); }

    bool AppendArray(const T *values, qint64 n) override
    {
        if (!m_error.isEmpty())
            return false;
        if (n > MaxPages * m_pageElements - m_count) {
            m_error = tr("The list cannot hold more than %1 elements").arg(MaxPages * m_pageElements);
            return false;
        }
        qint64 done = 0;
        while (done < n) {
            const qint64 index = m_count;
            const qint64 page = index / m_pageElements;
            const qint64 inPage = index % m_pageElements;
            const qint64 take = std::min(n - done, m_pageElements - inPage);
            char *block;
            {
                QMutexLocker lock(&m_lock);
                block = MakeResident(page);
                if (!block)
                    return false;
                SetWritten(block, false);
            }
            std::memcpy(Payload(block) + inPage, values + done, size_t(take) * sizeof(T));
            m_count += take;
            done += take;
        }
        return true;
    }

    T *At(qint64 index) override
    {
        QMutexLocker lock(&m_lock);
        char *block = MakeResident(index / m_pageElements);
        if (!block)
            return &m_element;
        return Payload(block) + index % m_pageElements;
    }

    qint64 IndexOf(const T *value, qint64 from, qint64 to = -1) override
    {
        if (m_count == 0 || from < 0 || from >= m_count)
            return -1;
        return vXListBase<T>::IndexOf(value, from, to);
    }

    bool BeginRandomRead() override
    {
        if (!WriteBackResident())
            return false;
        m_random.setFileName(m_file->fileName());
        return m_random.open(QIODevice::ReadOnly);
    }
    void EndRandomRead() override
    {
        if (m_random.isOpen())
            m_random.close();
    }
    T *RandomAt(qint64 index) override
    {
        m_element = T();
        const qint64 offset = (index / m_pageElements) * m_blockBytes + HeaderBytes +
                              (index % m_pageElements) * qint64(sizeof(T));
        if (m_random.seek(offset))
            m_random.read(reinterpret_cast<char *>(&m_element), sizeof(T));
        return &m_element;
    }

    bool BeginScan() override
    {
        if (!WriteBackResident())
            return false;
        m_scan.setFileName(m_file->fileName());
        if (!m_scan.open(QIODevice::ReadOnly))
            return false;
        m_window.assign(size_t(2 * m_pageElements), T());
        m_windowStart[0] = -qint64(m_pageElements) - 1;
        m_windowStart[1] = -qint64(m_pageElements) - 2;
        return true;
    }
    void EndScan() override
    {
        if (m_scan.isOpen())
            m_scan.close();
        m_window.clear();
        m_window.shrink_to_fit();
    }
    T *ScanAt(qint64 index) override
    {
        for (int w = 0; w < 2; ++w) {
            if (index >= m_windowStart[w] && index < m_windowStart[w] + m_pageElements)
                return m_window.data() + w * m_pageElements + (index - m_windowStart[w]);
        }
        // Refill the window with the lower start; window 1 first of all.
        const int w = m_windowStart[0] >= m_windowStart[1] ? 1 : 0;
        const qint64 page = index / m_pageElements;
        T *dest = m_window.data() + w * m_pageElements;
        std::fill(dest, dest + m_pageElements, T());
        if (m_scan.seek(page * m_blockBytes + HeaderBytes))
            m_scan.read(reinterpret_cast<char *>(dest), m_payloadBytes);
        m_windowStart[w] = page * m_pageElements;
        return dest + (index - m_windowStart[w]);
    }

    T *Get(qint64 index) override { return At(index); }

    void CopyOut(qint64 index, T *dest, qint64 n) override
    {
        while (n > 0) {
            const qint64 inPage = index % m_pageElements;
            const qint64 take = std::min(n, m_pageElements - inPage);
            QMutexLocker lock(&m_lock);
            char *block = MakeResident(index / m_pageElements);
            if (block)
                std::memcpy(dest, Payload(block) + inPage, size_t(take) * sizeof(T));
            else
                std::fill(dest, dest + take, T());
            dest += take;
            index += take;
            n -= take;
        }
    }

    QString ErrorString() const override { return m_error; }

private:
    T *Payload(char *block) const { return reinterpret_cast<T *>(block + HeaderBytes); }
    static bool Written(const char *block) { return qFromLittleEndian<quint64>(block + 16) == 1; }
    static void SetWritten(char *block, bool on) { qToLittleEndian<quint64>(on ? 1 : 0, block + 16); }

    bool WriteBlock(char *block)
    {
        SetWritten(block, true);
        const qint64 offset = qint64(qFromLittleEndian<quint64>(block));
        if (!m_file->seek(offset) || m_file->write(block, m_blockBytes) != m_blockBytes) {
            SetWritten(block, false);
            m_error =
                tr("Cannot write the temporary file %1: %2").arg(m_file->fileName(), m_file->errorString());
            return false;
        }
        return true;
    }

    bool WriteBackResident()
    {
        QMutexLocker lock(&m_lock);
        if (!m_error.isEmpty())
            return false;
        for (qint64 page : m_resident) {
            char *block = m_pages[size_t(page)];
            if (!Written(block) && !WriteBlock(block))
                return false;
        }
        return m_file->flush();
    }

    // Under m_lock. Null when the page could not be brought in.
    char *MakeResident(qint64 page)
    {
        if (page >= qint64(m_pages.size())) {
            if (page >= MaxPages)
                return nullptr;
            m_pages.resize(size_t(page + 1), nullptr);
        }
        auto it = std::find(m_resident.begin(), m_resident.end(), page);
        if (it != m_resident.end()) {
            if (it != m_resident.begin()) {
                m_resident.erase(it);
                m_resident.push_front(page);
            }
            return m_pages[size_t(page)];
        }

        if (qint64(m_resident.size()) >= m_residentMax) {
            // The least recently used page leaves; its block is reused.
            const qint64 evicted = m_resident.back();
            char *block = m_pages[size_t(evicted)];
            if (!Written(block) && !WriteBlock(block))
                return nullptr;
            m_resident.pop_back();
            m_pages[size_t(evicted)] = nullptr;
            m_spare.reset(block);
        }

        std::unique_ptr<char[]> block = std::move(m_spare);
        if (!block) {
            block.reset(new (std::nothrow) char[size_t(m_blockBytes)]);
            if (!block) {
                m_error = tr("Memory not enough!");
                return nullptr;
            }
        }
        std::memset(block.get(), 0, size_t(m_blockBytes));
        const qint64 offset = page * m_blockBytes;
        qToLittleEndian<quint64>(quint64(offset), block.get());
        qToLittleEndian<quint64>(quint64(m_payloadBytes), block.get() + 8);
        // A page already in the file is read back; a new one is written out
        // when it first leaves memory.
        if (offset + m_blockBytes <= m_file->size()) {
            if (!m_file->seek(offset) || m_file->read(block.get(), m_blockBytes) != m_blockBytes) {
                m_error = tr("Cannot read the temporary file %1: %2")
                              .arg(m_file->fileName(), m_file->errorString());
                m_spare = std::move(block);
                return nullptr;
            }
        }
        m_resident.push_front(page);
        m_pages[size_t(page)] = block.release();
        return m_pages[size_t(page)];
    }

    void DropPages()
    {
        for (char *block : m_pages)
            delete[] block;
        m_pages.clear();
        m_pages.shrink_to_fit();
        m_resident.clear();
        m_spare.reset();
    }

    const int m_pageElements;
    const int m_residentMax;
    const qint64 m_payloadBytes;
    const qint64 m_blockBytes;

    qint64 m_count = 0;
    std::vector<char *> m_pages; // block of each resident page, null otherwise
    std::deque<qint64> m_resident;
    std::unique_ptr<char[]> m_spare;
    mutable QMutex m_lock;
    std::unique_ptr<QFile> m_file;
    bool m_removeFile = false;
    QFile m_random;
    QFile m_scan;
    std::vector<T> m_window;
    qint64 m_windowStart[2] = {0, 0};
    T m_element = T();
    QString m_error;
};
