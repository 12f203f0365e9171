#include "visa/io/ScpiSession.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace visaio {

namespace {

// Bytes the socket is asked for at once, and the least room kept free.
constexpr size_t kReadPiece = size_t(1) << 20;

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

ScpiSession::~ScpiSession()
{
    Close();
}

ViStatus ScpiSession::Connect(const Endpoint &endpoint, int timeoutMs)
{
    Close();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(endpoint.port));
    if (inet_pton(AF_INET, endpoint.host.c_str(), &address.sin_addr) != 1)
        return VI_ERROR_INV_RSRC_NAME;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return VI_ERROR_SYSTEM_ERROR;
    int result = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    if (result != 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        const int64_t deadline = nowMs() + timeoutMs;
        int ready;
        do {
            ready = ::poll(&p, 1, int(std::max<int64_t>(0, deadline - nowMs())));
        } while (ready < 0 && errno == EINTR);
        if (ready == 0) {
            ::close(fd);
            return VI_ERROR_TMO;
        }
        int soError = 0;
        socklen_t length = sizeof soError;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length);
        result = (ready > 0 && soError == 0) ? 0 : -1;
    }
    if (result != 0) {
        ::close(fd);
        return VI_ERROR_RSRC_NFOUND;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const int receiveBuffer = 4 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    m_fd = fd;
    m_buffer.assign(kReadPiece * 2, 0);
    m_begin = m_end = 0;
    m_phase = Phase::Start;
    m_midMessage = m_skipping = false;
    return VI_SUCCESS;
}

void ScpiSession::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_begin = m_end = 0;
    m_phase = Phase::Start;
    m_midMessage = m_skipping = false;
}

ViStatus ScpiSession::Write(const unsigned char *data, size_t count, size_t *written)
{
    *written = 0;
    if (m_fd < 0)
        return VI_ERROR_CONN_LOST;
    if (m_midMessage)
        m_skipping = true;
    const bool addEnd = count == 0 || data[count - 1] != '\n';
    std::vector<unsigned char> message(data, data + count);
    if (addEnd)
        message.push_back('\n');
    const int64_t deadline = nowMs() + m_timeoutMs;
    size_t sent = 0;
    while (sent < message.size()) {
        const ssize_t n = ::send(m_fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{m_fd, POLLOUT, 0};
            const int64_t left = deadline - nowMs();
            if (left <= 0 || ::poll(&p, 1, int(left)) == 0)
                return VI_ERROR_TMO;
            continue;
        }
        return VI_ERROR_CONN_LOST;
    }
    *written = count;
    return VI_SUCCESS;
}

bool ScpiSession::Take(unsigned char *out, size_t room, size_t *taken)
{
    *taken = 0;
    while (Buffered() > 0 && *taken < room) {
        unsigned char *at = m_buffer.data() + m_begin;
        const size_t available = Buffered();
        m_midMessage = true;
        switch (m_phase) {
        case Phase::Start:
            m_phase = at[0] == '#' ? Phase::Hash : Phase::Text;
            if (m_phase == Phase::Hash) {
                out[(*taken)++] = at[0];
                ++m_begin;
            }
            continue;
        case Phase::Hash:
            if (at[0] >= '1' && at[0] <= '9') {
                m_digitsLeft = at[0] - '0';
                m_length = 0;
                m_phase = Phase::Digits;
                out[(*taken)++] = at[0];
                ++m_begin;
            } else {
                // "#0" (no length) and other headers read as text to the '\n'.
                m_phase = Phase::Text;
            }
            continue;
        case Phase::Digits:
            if (at[0] < '0' || at[0] > '9') {
                m_phase = Phase::Text;
                continue;
            }
            m_length = m_length * 10 + uint64_t(at[0] - '0');
            out[(*taken)++] = at[0];
            ++m_begin;
            if (--m_digitsLeft == 0) {
                m_dataLeft = m_length;
                m_phase = m_dataLeft > 0 ? Phase::Data : Phase::AfterData;
            }
            continue;
        case Phase::Data: {
            const size_t n = size_t(std::min<uint64_t>({m_dataLeft, uint64_t(available), uint64_t(room - *taken)}));
            std::memcpy(out + *taken, at, n);
            *taken += n;
            m_begin += n;
            m_dataLeft -= n;
            if (m_dataLeft == 0)
                m_phase = Phase::AfterData;
            continue;
        }
        case Phase::AfterData:
            if (at[0] == '\r') {
                out[(*taken)++] = at[0];
                ++m_begin;
                continue;
            }
            m_phase = Phase::Text;
            continue;
        case Phase::Text: {
            const size_t n = std::min(available, room - *taken);
            const void *newline = std::memchr(at, '\n', n);
            const size_t upto = newline ? size_t(static_cast<const unsigned char *>(newline) - at) + 1 : n;
            std::memcpy(out + *taken, at, upto);
            *taken += upto;
            m_begin += upto;
            if (newline) {
                m_phase = Phase::Start;
                m_midMessage = false;
                return true;
            }
            continue;
        }
        }
    }
    if (m_begin == m_end)
        m_begin = m_end = 0;
    return false;
}

ViStatus ScpiSession::Fill(int64_t deadline, unsigned char *direct, size_t directRoom, size_t *directGot)
{
    *directGot = 0;
    for (;;) {
        if (m_fd < 0)
            return VI_ERROR_CONN_LOST;
        // Block data that the caller wants anyway goes straight to its buffer.
        const bool straight = direct && m_phase == Phase::Data && Buffered() == 0 && directRoom >= kReadPiece / 16;
        ssize_t n;
        if (straight) {
            n = ::recv(m_fd, direct, size_t(std::min<uint64_t>(directRoom, m_dataLeft)), 0);
        } else {
            if (m_begin > 0 && m_buffer.size() - m_end < kReadPiece) {
                std::memmove(m_buffer.data(), m_buffer.data() + m_begin, Buffered());
                m_end -= m_begin;
                m_begin = 0;
            }
            if (m_buffer.size() - m_end < kReadPiece)
                m_buffer.resize(m_end + kReadPiece);
            n = ::recv(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end, 0);
        }
        if (n > 0) {
            if (straight) {
                m_midMessage = true;
                m_dataLeft -= uint64_t(n);
                if (m_dataLeft == 0)
                    m_phase = Phase::AfterData;
                *directGot = size_t(n);
            } else {
                m_end += size_t(n);
            }
            return VI_SUCCESS;
        }
        if (n == 0)
            return VI_ERROR_CONN_LOST;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return VI_ERROR_CONN_LOST;
        const int64_t left = deadline - nowMs();
        if (left <= 0)
            return VI_ERROR_TMO;
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready == 0)
            return VI_ERROR_TMO;
    }
}

void ScpiSession::SkipRest()
{
    // What is left of a reply the caller stopped reading goes before the
    // next reply is read.
    std::vector<unsigned char> sink(kReadPiece);
    const int64_t deadline = nowMs() + m_timeoutMs;
    while (m_midMessage) {
        size_t taken = 0;
        if (Take(sink.data(), sink.size(), &taken))
            break;
        if (Buffered() > 0)
            continue;
        size_t direct = 0;
        if (Fill(deadline, nullptr, 0, &direct) != VI_SUCCESS) {
            // The rest never came; the next reply starts afresh.
            m_phase = Phase::Start;
            m_midMessage = false;
            break;
        }
    }
    m_skipping = false;
}

ViStatus ScpiSession::Read(unsigned char *data, size_t count, size_t *returned)
{
    *returned = 0;
    if (m_fd < 0)
        return VI_ERROR_CONN_LOST;
    if (m_skipping)
        SkipRest();
    const int64_t deadline = nowMs() + m_timeoutMs;
    size_t got = 0;
    while (got < count) {
        size_t taken = 0;
        if (Take(data + got, count - got, &taken)) {
            *returned = got + taken;
            return VI_SUCCESS;
        }
        got += taken;
        if (got == count)
            break;
        if (Buffered() > 0)
            continue;
        size_t direct = 0;
        const ViStatus status = Fill(deadline, data + got, count - got, &direct);
        got += direct;
        if (status != VI_SUCCESS) {
            *returned = got;
            if (status == VI_ERROR_CONN_LOST)
                Close();
            return status;
        }
    }
    *returned = got;
    // A message that ends exactly with the last byte asked for has ended.
    if (!m_midMessage)
        return VI_SUCCESS;
    return VI_SUCCESS_MAX_CNT;
}

void ScpiSession::Clear()
{
    m_begin = m_end = 0;
    m_phase = Phase::Start;
    m_midMessage = m_skipping = false;
    if (m_fd < 0)
        return;
    unsigned char sink[65536];
    while (::recv(m_fd, sink, sizeof sink, 0) > 0) {
    }
}

} // namespace visaio
