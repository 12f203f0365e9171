#pragma once

// Faults of the files behind file-backed stores and swap files, for the
// tests of what the program does when they strike: a mapping the address
// space cannot hold, a temporary folder that is gone, a full disk.

#include "app/core/TempFileBuffer.h"
#include "app/core/WorkingFolders.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <csignal>
#include <sys/resource.h>

// While it lives, no temporary file maps more than `bytes`.
class MapLimit
{
public:
    explicit MapLimit(qint64 bytes) { TempFileBuffer::SetMapLimit(bytes); }
    ~MapLimit() { TempFileBuffer::SetMapLimit(0); }
    MapLimit(const MapLimit &) = delete;
    MapLimit &operator=(const MapLimit &) = delete;
};

// While it lives, this process's temporary folder is moved aside, so that
// nothing can be written into it or read from it by name (files already
// open stay usable, as on a real machine).
class TempFolderAway
{
public:
    TempFolderAway()
        : m_folder(QDir::cleanPath(GetTempDirectory())), m_aside(m_folder + QStringLiteral(".aside"))
    {
        m_moved = QDir().rename(m_folder, m_aside);
    }
    ~TempFolderAway() { Restore(); }
    TempFolderAway(const TempFolderAway &) = delete;
    TempFolderAway &operator=(const TempFolderAway &) = delete;

    bool Moved() const { return m_moved; }
    void Restore()
    {
        if (m_moved)
            QDir().rename(m_aside, m_folder);
        m_moved = false;
    }

private:
    QString m_folder;
    QString m_aside;
    bool m_moved = false;
};

// While it lives, no temporary file can be created at all: the working
// directory's "Temp" folder is moved aside and a plain file takes its name,
// so neither this process's folder nor a new one can be made there.
class TempRootBlocked
{
public:
    TempRootBlocked()
        : m_root(QDir::cleanPath(GetWorkingDirectory() + QStringLiteral("Temp"))),
          m_aside(m_root + QStringLiteral(".aside"))
    {
        GetTempDirectory(); // this process's folder exists, as it would by now
        m_moved = QDir().rename(m_root, m_aside);
        QFile blocker(m_root);
        m_blocked = m_moved && blocker.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    ~TempRootBlocked()
    {
        if (m_blocked)
            QFile::remove(m_root);
        if (m_moved)
            QDir().rename(m_aside, m_root);
    }
    TempRootBlocked(const TempRootBlocked &) = delete;
    TempRootBlocked &operator=(const TempRootBlocked &) = delete;

    bool IsSet() const { return m_blocked; }

private:
    QString m_root;
    QString m_aside;
    bool m_moved = false;
    bool m_blocked = false;
};

// While it lives, no file of this process grows beyond `bytes`: writes past
// it fail as on a full disk (the size-limit signal is ignored meanwhile).
class DiskFull
{
public:
    explicit DiskFull(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~DiskFull()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    DiskFull(const DiskFull &) = delete;
    DiskFull &operator=(const DiskFull &) = delete;

    bool IsSet() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};
