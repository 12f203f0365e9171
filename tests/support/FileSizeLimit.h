#pragma once

#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

// A full disk, as far as this process sees it: while the limit lives, no
// file of the process grows past the given size (a write beyond comes back
// short or fails with EFBIG instead of raising SIGXFSZ). A negative size sets
// no limit.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        if (bytes >= 0) {
            rlimit limit = m_old;
            limit.rlim_cur = rlim_t(bytes);
            m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
    }
    ~FileSizeLimit()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
    void (*m_handler)(int) = nullptr;
};
