#include "platform/ExclusiveFileLock.h"
#include "platform/SystemErrorText.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// True when the name still leads to the locked file: another process may have
// removed or replaced it between our open and our flock.
bool stillNamesLockedFile(int fd, const QByteArray &name)
{
    struct stat opened, named;
    if (fstat(fd, &opened) != 0 || stat(name.constData(), &named) != 0)
        return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

ExclusiveFileLock::~ExclusiveFileLock()
{
    unlock();
}

bool ExclusiveFileLock::tryLock(const QString &path, Sharing sharing)
{
    unlock();
    m_error.clear();
    if (path.isEmpty()) {
        m_error = QStringLiteral("No lock file name given");
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd =
            ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, sharing == Sharing::AnyUser ? 0644 : 0600);
        // flock needs no write access: another user's lock file is taken
        // through a read-only descriptor.
        if (fd < 0 && errno == EACCES && sharing == Sharing::AnyUser)
            fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        // A restrictive umask must not make a machine-wide lock file private.
        struct stat own;
        if (fd >= 0 && sharing == Sharing::AnyUser && fstat(fd, &own) == 0 && own.st_uid == geteuid())
            fchmod(fd, 0644);
        if (fd < 0) {
            m_error = QStringLiteral("Cannot open lock file %1: %2").arg(path, SystemErrorText(errno));
            return false;
        }
        int rc;
        do {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int code = errno;
            ::close(fd);
            m_error = code == EWOULDBLOCK ? QStringLiteral("Lock file %1 is held by another owner").arg(path)
                                          : QStringLiteral("Cannot lock %1: %2").arg(path, SystemErrorText(code));
            return false;
        }
        if (stillNamesLockedFile(fd, name)) {
            m_fd = fd;
            m_path = path;
            return true;
        }
        ::close(fd);
    }
    m_error = QStringLiteral("Lock file %1 keeps being replaced").arg(path);
    return false;
}

void ExclusiveFileLock::unlock()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_path.clear();
}

} // namespace platform
