#pragma once

#include <QString>

namespace platform {

// An exclusive advisory lock on a file (flock on an open descriptor). The
// kernel drops the lock when the descriptor closes, also when the process
// dies, so a lock left by a crashed process never blocks anyone. Two objects
// conflict even inside one process. Started programs do not inherit the lock.
class ExclusiveFileLock
{
public:
    ExclusiveFileLock() = default;
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock &) = delete;
    ExclusiveFileLock &operator=(const ExclusiveFileLock &) = delete;

    // Who may take the lock: OwnerOnly files are created with mode 0600;
    // AnyUser files with 0644, and another user's file is locked through a
    // read-only descriptor, so a machine-wide lock left by a user whose
    // process died never blocks the next user.
    enum class Sharing
    {
        OwnerOnly,
        AnyUser
    };

    // Creates the file when missing and takes the lock without waiting.
    // False when another holder has it or the file cannot be opened;
    // errorString() says which. A lock held already is released first.
    bool tryLock(const QString &path, Sharing sharing = Sharing::OwnerOnly);

    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    int m_fd = -1;
    QString m_path;
    QString m_error;
};

} // namespace platform
