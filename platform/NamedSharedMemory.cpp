/*
 * Creates, maps and removes POSIX shared memory objects under checked names. Creating and opening
 * both drop the current mapping first, then map the new object, close its descriptor and store the
 * state last, so a failed attempt leaves nothing attached and an error text set. A creator also
 * records the device and inode of its object, which closing compares before it unlinks the name.
 */
#include "platform/NamedSharedMemory.h"
#include "platform/SystemErrorText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The largest object this process could map: size_t, off_t and the user
// address space bound it (2 GiB - 1 in the 32-bit build, 128 TiB in the 64-bit
// one). Larger sizes are refused before the system is asked to reserve them.
qint64 largestMappable()
{
    // Compared as unsigned 64-bit numbers, since the largest size_t would turn negative in a
    // qint64. The result fits because the last bound is 2^47.
    const quint64 bySize = std::numeric_limits<size_t>::max();
    const quint64 byOffset = quint64(std::numeric_limits<off_t>::max());
    const quint64 byAddressSpace = quint64(1) << 47;
    return qint64(qMin(qMin(bySize, byOffset), byAddressSpace));
}

// Same object as the one with this identity, still under systemName.
bool namesObject(const QByteArray &systemName, quint64 device, quint64 inode)
{
    // The name is opened again because another object may have taken it since. When it cannot be
    // opened or examined the answer is false, and close() then leaves the name alone.
    const int fd = ::shm_open(systemName.constData(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    struct stat info;
    const bool same =
        fstat(fd, &info) == 0 && quint64(info.st_dev) == device && quint64(info.st_ino) == inode;
    ::close(fd);
    return same;
}

} // namespace

NamedSharedMemory::~NamedSharedMemory()
{
    close();
}

QByteArray NamedSharedMemory::systemName(const QString &name, QString *error)
{
    QString reason;
    QString bare = name;
    // Only one leading slash is dropped: "/abc" and "abc" both end as "/abc", while "//abc" still
    // holds a slash and is refused below.
    if (bare.startsWith(QLatin1Char('/')))
        bare.remove(0, 1);
    const QByteArray utf8 = bare.toUtf8();
    // The first reason that applies is reported. A zero character has to be refused because the
    // system would read the name only up to it. The length counts UTF-8 bytes, not characters: 125
    // two-byte letters just fit, 126 do not.
    if (bare.isEmpty())
        reason = QStringLiteral("Shared memory name is empty");
    else if (bare.contains(QLatin1Char('/')))
        reason = QStringLiteral("Shared memory name \"%1\" contains \"/\"").arg(name);
    else if (bare == QLatin1String(".") || bare == QLatin1String(".."))
        reason = QStringLiteral("Shared memory name \"%1\" is not a name").arg(name);
    else if (utf8.contains('\0'))
        reason = QStringLiteral("Shared memory name contains a zero character");
    else if (utf8.size() > maxNameBytes)
        reason = QStringLiteral("Shared memory name is too long (%1 bytes, at most %2)")
                     .arg(utf8.size())
                     .arg(maxNameBytes);
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return QByteArray();
    }
    return '/' + utf8;
}

bool NamedSharedMemory::fail(const QString &message)
{
    m_error = message;
    return false;
}

QByteArray NamedSharedMemory::prepare(const QString &name)
{
    // The old mapping goes before the new name is checked, so even a refused name leaves this
    // object detached.
    close();
    m_error.clear();
    return systemName(name, &m_error);
}

void NamedSharedMemory::adopt(void *view, qint64 size, bool readOnly, const QByteArray &sysName,
                              const QString &name)
{
    // The creator flag and the identity are not set here: close() has reset them through
    // prepare(), and only create() fills them in afterwards.
    m_data = view;
    m_size = size;
    m_readOnly = readOnly;
    m_systemName = sysName;
    m_name = name;
}

bool NamedSharedMemory::create(const QString &name, qint64 size)
{
    const QByteArray sysName = prepare(name);
    if (sysName.isEmpty())
        return false;
    if (size <= 0)
        return fail(QStringLiteral("Shared memory \"%1\": size %2 is not above 0").arg(name).arg(size));
    if (size > largestMappable())
        return fail(QStringLiteral("Shared memory \"%1\": size %2 is too large").arg(name).arg(size));

    // O_EXCL makes the check for an existing name and the creation one step. Once this succeeds
    // the name is this call's own, which is what allows the unlink on failure further down.
    const int fd = ::shm_open(sysName.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Saved at once, because building the message may change errno.
        const int code = errno;
        return fail(
            code == EEXIST
                ? QStringLiteral("Shared memory \"%1\" exists already").arg(name)
                : QStringLiteral("Cannot create shared memory \"%1\": %2").arg(name, SystemErrorText(code)));
    }
    // Reserve the pages now: a sparse object would kill the writer with
    // SIGBUS once the shared-memory file system is full.
    int code = ::ftruncate(fd, off_t(size)) == 0 ? 0 : errno;
    if (code == 0) {
        const int reserve = ::posix_fallocate(fd, 0, off_t(size));
        // posix_fallocate() returns its error and does not set errno. The two codes let through
        // here are the ones a file system gives when it cannot reserve space; the object then
        // keeps just the size set by ftruncate().
        if (reserve != 0 && reserve != EOPNOTSUPP && reserve != EINVAL)
            code = reserve;
    }
    struct stat info;
    // The identity stored at the end comes from this call, so its failure counts as a failure to
    // create.
    if (code == 0 && fstat(fd, &info) != 0)
        code = errno;
    void *view = MAP_FAILED;
    if (code == 0) {
        // The mapping keeps the object alive by itself, so the descriptor can be closed whether or
        // not this succeeds.
        view = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (view == MAP_FAILED)
            code = errno;
    }
    ::close(fd);
    // The first failure has skipped the steps after it, so code still holds the original error.
    // Unlinking frees the name for another attempt.
    if (code != 0) {
        ::shm_unlink(sysName.constData());
        return fail(QStringLiteral("Cannot create shared memory \"%1\" of %2 bytes: %3")
                        .arg(name)
                        .arg(size)
                        .arg(SystemErrorText(code)));
    }
    adopt(view, size, false, sysName, name);
    m_creator = true;
    m_device = quint64(info.st_dev);
    m_inode = quint64(info.st_ino);
    return true;
}

bool NamedSharedMemory::open(const QString &name, bool readOnly)
{
    const QByteArray sysName = prepare(name);
    if (sysName.isEmpty())
        return false;

    const int fd = ::shm_open(sysName.constData(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC, 0);
    if (fd < 0)
        return fail(QStringLiteral("Cannot open shared memory \"%1\": %2").arg(name, SystemErrorText(errno)));
    struct stat info;
    // errno is read before close(), which could overwrite it.
    if (fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(QStringLiteral("Cannot open shared memory \"%1\": %2").arg(name, SystemErrorText(code)));
    }
    // The size comes from the object, not the caller. An object that its creator has made but not
    // yet sized has size 0 and is reported as empty; mmap() would refuse that length anyway.
    const qint64 size = qint64(info.st_size);
    if (size <= 0 || size > largestMappable()) {
        ::close(fd);
        return fail(size <= 0 ? QStringLiteral("Shared memory \"%1\" is empty").arg(name)
                              : QStringLiteral("Shared memory \"%1\" is too large to map").arg(name));
    }
    const int protection = readOnly ? PROT_READ : PROT_READ | PROT_WRITE;
    void *view = ::mmap(nullptr, size_t(size), protection, MAP_SHARED, fd, 0);
    // Taken before close() can change it; it has a meaning only when the mapping failed.
    const int code = errno;
    ::close(fd);
    if (view == MAP_FAILED)
        return fail(QStringLiteral("Cannot map shared memory \"%1\": %2").arg(name, SystemErrorText(code)));
    adopt(view, size, readOnly, sysName, name);
    return true;
}

void NamedSharedMemory::close()
{
    // Unmapping and unlinking need the size, name and identity, so the fields are reset only
    // afterwards. A second call finds no mapping and does nothing more. m_error is kept, so the
    // text of a failure can still be read after closing.
    if (m_data) {
        ::munmap(m_data, size_t(m_size));
        if (m_creator && namesObject(m_systemName, m_device, m_inode))
            ::shm_unlink(m_systemName.constData());
    }
    m_data = nullptr;
    m_size = 0;
    m_readOnly = true;
    m_creator = false;
    m_device = m_inode = 0;
    m_systemName.clear();
    m_name.clear();
}

bool NamedSharedMemory::exists(const QString &name)
{
    const QByteArray sysName = systemName(name);
    if (sysName.isEmpty())
        return false;
    const int fd = ::shm_open(sysName.constData(), O_RDONLY | O_CLOEXEC, 0);
    // Being denied access means that the name is there but may not be opened, for instance because
    // it belongs to another user.
    if (fd < 0)
        return errno == EACCES;
    ::close(fd);
    return true;
}

bool NamedSharedMemory::remove(const QString &name)
{
    const QByteArray sysName = systemName(name);
    // Unlike close(), this does not compare identities: it removes the name whoever created the
    // object.
    return !sysName.isEmpty() && ::shm_unlink(sysName.constData()) == 0;
}

} // namespace platform
