#pragma once

#include "app/core/TempFileBuffer.h"
#include "waveform/core/vXListBase.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>

// The file-mapped list of the 64-bit build: appends are buffered into a
// temporary file, and once the list is complete Map() maps the file and
// every access is a pointer computation.
//
// Write phase from construction or Clear() until the first Map(0 or 1),
// read phase after it. Appending in the read phase is refused (it would
// truncate the mapped file); a list is cleared before it is filled again.
//
// When the whole file cannot be mapped (address space), Map(0 or 1) does not
// give up the records: the list reads them from its file through a few
// cached pages instead (ReadsThroughFile()). An At pointer then lives until
// ReadPages other pages were read, as in the paged list of the 32-bit build.
template <typename T> class vXListMapFile : public vXListBase<T>
{
    Q_DECLARE_TR_FUNCTIONS(vXListMapFile)
public:
    static constexpr int BufferBytes = 65536;
    static constexpr qint64 ReadPageElements = std::max<qint64>(1, 65536 / qint64(sizeof(T)));
    static constexpr int ReadPages = 32;

    vXListMapFile() : m_buffer(std::make_unique<TempFileBuffer>(BufferBytes)) {}
    ~vXListMapFile() override { Clear(); }

    vXListMapFile(const vXListMapFile &) = delete;
    vXListMapFile &operator=(const vXListMapFile &) = delete;

    QString FileName() const { return m_buffer->FileName(); }
    int Fraction() const { return m_fraction; }
    bool IsMapped() const { return m_base != nullptr; }
    bool ReadsThroughFile() const override { return m_readThrough; }

    void Clear() override
    {
        DropReadPages();
        m_readThrough = false;
        m_base = nullptr;
        m_count = 0;
        m_fraction = 1;
        m_writeEnded = false;
        m_error.clear();
        m_buffer->Remove();
    }

    // Elements visible at the current fraction.
    qint64 Count() const override { return qint64(m_count / quint64(m_fraction)); }

    bool Append(const T *value) override { return AppendArray(value, 1); }
    bool AppendArray(const T *values, qint64 n) override
    {
        if (n <= 0)
            return true;
        if (m_writeEnded) {
            m_error = tr("The list was mapped for reading; clear it before filling it again");
            return false;
        }
        if (!m_buffer->Append(values, n * qint64(sizeof(T)))) {
            m_error = m_buffer->ErrorString();
            return false;
        }
        m_count += quint64(n);
        return true;
    }

    T *At(qint64 index) override { return m_base ? m_base + index : ReadThroughAt(index); }
    T *Get(qint64 index) override { return At(index); }
    T *RandomAt(qint64 index) override { return At(index); }
    T *ScanAt(qint64 index) override { return At(index); }
    const T *InPlace(qint64 index, qint64 n) override
    {
        if (!m_base || index < 0 || n < 0 || index + n > Count())
            return nullptr;
        return m_base + index;
    }
    void CopyOut(qint64 index, T *dest, qint64 n) override
    {
        if (m_base) {
            std::memcpy(dest, m_base + index, size_t(n) * sizeof(T));
            return;
        }
        qint64 got = 0;
        if (m_readThrough) {
            QMutexLocker lock(&m_readLock);
            got =
                std::max<qint64>(0, m_buffer->ReadAt(index * qint64(sizeof(T)), dest, n * qint64(sizeof(T))));
        }
        std::memset(reinterpret_cast<char *>(dest) + got, 0, size_t(n * qint64(sizeof(T)) - got));
    }

    qint64 IndexOf(const T *value, qint64 from, qint64 to = -1) override
    {
        if (!m_base && !m_readThrough)
            return -1;
        return vXListBase<T>::IndexOf(value, from, to);
    }
    qint64 LastIndexOf(const T *value, qint64 from = -1) override
    {
        if (!m_base && !m_readThrough)
            return -1;
        return vXListBase<T>::LastIndexOf(value, from);
    }

    // Fraction 0 or 1 maps every element, or reads them through the file
    // when the mapping fails; 2 or 4 only the first half or quarter, and
    // Count() then says so.
    bool Map(int fraction) override
    {
        if (fraction < 0)
            return false;
        const int f = fraction == 0 ? 1 : fraction;
        if (m_base && f == m_fraction)
            return true;
        if (f == 1 && !m_writeEnded) {
            // End of the write phase, once: repeating it would truncate the file.
            if (!m_buffer->Append(nullptr, 0)) {
                m_error = m_buffer->ErrorString();
                return false;
            }
            m_writeEnded = true;
        }
        DropReadPages();
        m_readThrough = false;
        m_base = reinterpret_cast<T *>(m_buffer->Map(f));
        m_fraction = f;
        if (m_base) {
            m_error.clear();
            return true;
        }
        m_error = tr("Cannot map %1 bytes of %2").arg(m_count * sizeof(T) + 1).arg(FileName());
        // Every element stays readable from the file: its closing zero byte
        // is there to be read.
        char probe = 1;
        if (f == 1 && m_writeEnded && m_buffer->ReadAt(qint64(m_count * sizeof(T)), &probe, 1) == 1) {
            m_readThrough = true;
            return true;
        }
        return false;
    }

    QString ErrorString() const override { return m_error; }

private:
    struct ReadPage
    {
        qint64 page;
        std::unique_ptr<T[]> data;
    };

    T *ReadThroughAt(qint64 index)
    {
        QMutexLocker lock(&m_readLock);
        if (m_readThrough && index >= 0 && quint64(index) < m_count) {
            if (T *data = PageOf(index / ReadPageElements))
                return data + index % ReadPageElements;
        }
        m_element = T();
        return &m_element;
    }

    // Under m_readLock. The page's elements, read from the file when it is
    // not cached; null when the file cannot be read.
    T *PageOf(qint64 page)
    {
        auto it = std::find_if(m_pages.begin(), m_pages.end(),
                               [page](const ReadPage &p) { return p.page == page; });
        if (it != m_pages.end()) {
            if (it != m_pages.begin()) {
                ReadPage hit = std::move(*it);
                m_pages.erase(it);
                m_pages.push_front(std::move(hit));
            }
            return m_pages.front().data.get();
        }
        std::unique_ptr<T[]> data;
        if (int(m_pages.size()) >= ReadPages) {
            data = std::move(m_pages.back().data);
            m_pages.pop_back();
        } else {
            data.reset(new (std::nothrow) T[size_t(ReadPageElements)]);
            if (!data)
                return nullptr;
        }
        const qint64 first = page * ReadPageElements;
        const qint64 bytes = std::min<qint64>(ReadPageElements, qint64(m_count) - first) * qint64(sizeof(T));
        if (m_buffer->ReadAt(first * qint64(sizeof(T)), data.get(), bytes) != bytes)
            return nullptr;
        m_pages.push_front({page, std::move(data)});
        return m_pages.front().data.get();
    }

    void DropReadPages()
    {
        QMutexLocker lock(&m_readLock);
        m_pages.clear();
    }

    quint64 m_count = 0;
    int m_fraction = 1;
    T *m_base = nullptr;
    bool m_writeEnded = false;
    bool m_readThrough = false;
    std::unique_ptr<TempFileBuffer> m_buffer;
    QString m_error;
    QMutex m_readLock;            // the read-through pages and the file position
    std::deque<ReadPage> m_pages; // most recently used first
    T m_element = T();
};
