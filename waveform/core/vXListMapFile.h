#pragma once

#include "app/core/TempFileBuffer.h"
#include "waveform/core/vXListBase.h"

#include <cstring>
#include <memory>

// The file-mapped list of the 64-bit build: appends are buffered into a
// temporary file, and once the list is complete Map() maps the file and
// every access is a pointer computation.
//
// Write phase from construction or Clear() until the first Map(0 or 1),
// read phase after it. Appending in the read phase is refused (it would
// truncate the mapped file); a list is cleared before it is filled again.
template <typename T> class vXListMapFile : public vXListBase<T>
{
public:
    static constexpr int BufferBytes = 65536;

    vXListMapFile() : m_buffer(std::make_unique<TempFileBuffer>(BufferBytes)) {}
    ~vXListMapFile() override { Clear(); }

    vXListMapFile(const vXListMapFile &) = delete;
    vXListMapFile &operator=(const vXListMapFile &) = delete;

    QString FileName() const { return m_buffer->FileName(); }
    int Fraction() const { return m_fraction; }
    bool IsMapped() const { return m_base != nullptr; }

    void Clear() override
    {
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
            m_error = QStringLiteral("The list was mapped for reading; clear it before filling it again");
            return false;
        }
        if (!m_buffer->Append(values, n * qint64(sizeof(T)))) {
            m_error = m_buffer->ErrorString();
            return false;
        }
        m_count += quint64(n);
        return true;
    }

    T *At(qint64 index) override { return m_base + index; }
    T *Get(qint64 index) override { return m_base + index; }
    T *RandomAt(qint64 index) override { return m_base + index; }
    T *ScanAt(qint64 index) override { return m_base + index; }
    const T *InPlace(qint64 index, qint64 n) override
    {
        if (!m_base || index < 0 || n < 0 || index + n > Count())
            return nullptr;
        return m_base + index;
    }
    void CopyOut(qint64 index, T *dest, qint64 n) override
    {
        std::memcpy(dest, m_base + index, size_t(n) * sizeof(T));
    }

    qint64 IndexOf(const T *value, qint64 from, qint64 to = -1) override
    {
        if (!m_base)
            return -1;
        return vXListBase<T>::IndexOf(value, from, to);
    }
    qint64 LastIndexOf(const T *value, qint64 from = -1) override
    {
        if (!m_base)
            return -1;
        return vXListBase<T>::LastIndexOf(value, from);
    }

    // Fraction 0 or 1 maps every element; 2 or 4 only the first half or
    // quarter, and Count() then says so.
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
        m_base = reinterpret_cast<T *>(m_buffer->Map(f));
        m_fraction = f;
        if (!m_base) {
            m_error =
                QStringLiteral("Cannot map %1 bytes of %2").arg(m_count * sizeof(T) + 1).arg(FileName());
            return false;
        }
        m_error.clear();
        return true;
    }

    QString ErrorString() const override { return m_error; }

private:
    quint64 m_count = 0;
    int m_fraction = 1;
    T *m_base = nullptr;
    bool m_writeEnded = false;
    std::unique_ptr<TempFileBuffer> m_buffer;
    QString m_error;
};
