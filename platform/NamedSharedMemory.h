#pragma once

#include <QString>

namespace platform {

// A block of memory that other processes and libraries find by name (POSIX
// shared memory). The object is created for this user only (mode 0600). Names
// are one component: "TMP1234_abc" or "/TMP1234_abc" are the same name, a "/"
// inside one or more than maxNameBytes bytes of UTF-8 is refused.
//
// The creator owns the name: close() and the destructor remove it (only when
// it still names the creator's own object). Mapped views stay valid after
// the name is removed, until each holder closes its own.
class NamedSharedMemory
{
public:
    static constexpr int maxNameBytes = 250;

    NamedSharedMemory() = default;
    ~NamedSharedMemory();
    NamedSharedMemory(const NamedSharedMemory &) = delete;
    NamedSharedMemory &operator=(const NamedSharedMemory &) = delete;

    // Creates a new zero-filled object of size bytes (> 0) and maps it for
    // reading and writing. Fails when the name exists already; remove() clears
    // a name whose creator died.
    bool create(const QString &name, qint64 size);
    // Maps the whole of an existing object.
    bool open(const QString &name, bool readOnly = true);
    void close();

    // nullptr while nothing is mapped; read-only views must not be written.
    void *data() { return m_data; }
    const void *constData() const { return m_data; }
    qint64 size() const { return m_size; }
    bool isAttached() const { return m_data != nullptr; }
    bool isReadOnly() const { return m_readOnly; }
    bool isCreator() const { return m_creator; }
    QString name() const { return m_name; }
    QString errorString() const { return m_error; }

    static bool exists(const QString &name);
    static bool remove(const QString &name);

    // The system name ("/" + name) of a valid name; empty, with the reason in
    // *error, for a refused one.
    static QByteArray systemName(const QString &name, QString *error = nullptr);

private:
    bool fail(const QString &message);
    // Closes what is open and checks the name; empty, with m_error set, for a
    // refused one.
    QByteArray prepare(const QString &name);
    void adopt(void *view, qint64 size, bool readOnly, const QByteArray &sysName, const QString &name);

    void *m_data = nullptr;
    qint64 m_size = 0;
    bool m_readOnly = true;
    bool m_creator = false;
    // Identity of the created object, so close() never removes a successor.
    quint64 m_device = 0;
    quint64 m_inode = 0;
    QByteArray m_systemName;
    QString m_name;
    QString m_error;
};

} // namespace platform
