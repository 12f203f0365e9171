#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstring>
#include <memory>
#include <new>

// One result array of the SPMI decoder: two preallocated halves in memory,
// full halves spilled to a file, and at the end the whole file mapped as the
// array handed to the host. Appending never allocates; only full halves touch
// the disk. The halves are allocated by the first run, not at library load
// (the host loads every plug-in while it scans its folder).
template <typename T> class SpmiResultStore
{
public:
    static constexpr qint64 DefaultHalf = 10485760;

    explicit SpmiResultStore(qint64 halfEntries = DefaultHalf) : m_half(halfEntries) {}
    ~SpmiResultStore() { Release(); }

    SpmiResultStore(const SpmiResultStore &) = delete;
    SpmiResultStore &operator=(const SpmiResultStore &) = delete;

    // Empties the store for a run. Allocates the halves and creates the spill
    // file in folder on first use; false when either fails.
    bool Reset(const QString &folder)
    {
        m_count[0] = m_count[1] = 0;
        m_current = 0;
        m_spilled = 0;
        m_total = 0;
        m_failed = false;
        Unmap();
        if (!m_halves) {
            m_halves.reset(new (std::nothrow) T[size_t(m_half) * 2]);
            if (!m_halves)
                return false;
        }
        if (m_file.isOpen()) {
            m_file.resize(0);
            m_file.seek(0);
            return true;
        }
        return CreateSpillFile(folder);
    }

    void Append(T value)
    {
        T *half = m_halves.get() + size_t(m_current) * size_t(m_half);
        half[m_count[m_current]++] = value;
        ++m_total;
        if (m_count[m_current] < m_half)
            return;
        const int other = 1 - m_current;
        if (m_count[other] == m_half) {
            WriteHalf(other, m_half);
            m_count[other] = 0;
            m_spilled += m_half;
        }
        m_current = other;
    }

    // Writes what the halves hold after the spilled part and maps the whole
    // file; the array stays valid until the next Reset or Release. Null when
    // the store holds nothing or the file fails.
    const T *Finish()
    {
        if (m_view || !m_file.isOpen() || m_total == 0)
            return m_view;
        const int other = 1 - m_current;
        if (m_count[other] > 0)
            WriteHalf(other, m_count[other]);
        WriteHalf(m_current, m_count[m_current]);
        if (m_failed || !m_file.flush() || m_file.size() != qint64(sizeof(T)) * m_total)
            return nullptr;
        m_view = reinterpret_cast<T *>(m_file.map(0, m_file.size()));
        return m_view;
    }

    // Frees the halves and deletes the spill file (library unload).
    void Release()
    {
        Unmap();
        m_halves.reset();
        if (m_file.isOpen())
            m_file.close();
        if (!m_file.fileName().isEmpty())
            m_file.remove();
        m_file.setFileName(QString());
    }

    qint64 Total() const { return m_total; }
    qint64 Spilled() const { return m_spilled; }
    QString FileName() const { return m_file.fileName(); }

private:
    // "Vx<seconds>.tmp" as the first try; the name is created exclusively and
    // counted on while taken, so two stores or two processes never share one.
    bool CreateSpillFile(const QString &folder)
    {
        QString base = folder.isEmpty() ? QDir::tempPath() + QLatin1Char('/') : folder;
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        qint64 number = QDateTime::currentSecsSinceEpoch();
        for (int attempt = 0; attempt < 1000; ++attempt, ++number) {
            m_file.setFileName(base + QStringLiteral("Vx%1.tmp").arg(number));
            if (m_file.open(QIODevice::ReadWrite | QIODevice::NewOnly))
                return true;
            if (!m_file.exists())
                break;
        }
        m_file.setFileName(QString());
        return false;
    }

    void WriteHalf(int index, qint64 entries)
    {
        const char *data = reinterpret_cast<const char *>(m_halves.get() + size_t(index) * size_t(m_half));
        const qint64 bytes = entries * qint64(sizeof(T));
        if (m_file.write(data, bytes) != bytes)
            m_failed = true;
    }

    void Unmap()
    {
        if (m_view)
            m_file.unmap(reinterpret_cast<uchar *>(m_view));
        m_view = nullptr;
    }

    qint64 m_half;
    std::unique_ptr<T[]> m_halves;
    qint64 m_count[2] = {0, 0};
    int m_current = 0;
    qint64 m_spilled = 0;
    qint64 m_total = 0;
    bool m_failed = false;
    QFile m_file;
    T *m_view = nullptr;
};
