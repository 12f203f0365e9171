#include "FakeScopeServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

struct FakeScopeServer::Connection
{
    int fd = -1;
    QByteArray input;
};

namespace {

bool sendAllFake(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += sent;
        size -= sent;
    }
    return true;
}

} // namespace

FakeScopeServer::FakeScopeServer(std::unique_ptr<FakeScopeFamily> family) : m_family(std::move(family))
{
    if (m_family) {
        m_family->Register(m_table);
        m_state.identity = m_family->DefaultIdentity();
    }
}

FakeScopeServer::~FakeScopeServer()
{
    Stop();
}

bool FakeScopeServer::Start()
{
    if (m_running)
        return true;
    m_error.clear();
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const int on = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int pipeEnds[2] = {-1, -1};
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, 8) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0
        || ::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(m_listener);
        m_listener = -1;
        return false;
    }
    m_wakeRead = pipeEnds[0];
    m_wakeWrite = pipeEnds[1];
    m_port = ntohs(address.sin_port);
    m_running = true;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void FakeScopeServer::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    const char wake = 'q';
    (void)!::write(m_wakeWrite, &wake, 1);
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
    m_listener = m_wakeRead = m_wakeWrite = -1;
}

void FakeScopeServer::DropConnection()
{
    m_dropRequested = true;
    const char wake = 'd';
    if (m_wakeWrite >= 0)
        (void)!::write(m_wakeWrite, &wake, 1);
}

void FakeScopeServer::Run()
{
    std::vector<Connection> connections;
    auto closeConnection = [&](size_t index) {
        ::close(connections[index].fd);
        connections.erase(connections.begin() + long(index));
    };
    while (m_running) {
        std::vector<pollfd> fds;
        fds.push_back(pollfd{m_wakeRead, POLLIN, 0});
        fds.push_back(pollfd{m_listener, POLLIN, 0});
        for (const Connection &c : connections)
            fds.push_back(pollfd{c.fd, POLLIN, 0});
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents & POLLIN) {
            char drain[16];
            (void)!::read(m_wakeRead, drain, sizeof drain);
        }
        if (!m_running)
            break;
        if (m_dropRequested.exchange(false)) {
            while (!connections.empty())
                closeConnection(0);
            continue;
        }
        // Only the connections this poll looked at are read below; one
        // accepted now waits for the next poll.
        const size_t polled = connections.size();
        if (fds[1].revents & POLLIN) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                const int on = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                connections.push_back(Connection{fd, QByteArray()});
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_connections;
            }
        }
        for (size_t i = polled; i-- > 0;) {
            if (!(fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[65536];
            const ssize_t got = ::recv(connections[i].fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                closeConnection(i);
                continue;
            }
            Connection &c = connections[i];
            c.input.append(buffer, int(got));
            bool dropped = false;
            int newline;
            while (!dropped && (newline = c.input.indexOf('\n')) >= 0) {
                QByteArray command = c.input.left(newline);
                c.input.remove(0, newline + 1);
                if (command.endsWith('\r'))
                    command.chop(1);
                qint64 dropAfter = -1;
                const QByteArray bytes = Answer(command, &dropAfter);
                if (dropAfter >= 0) {
                    sendAllFake(c.fd, bytes.constData(), qMin<qint64>(dropAfter, bytes.size()));
                    dropped = true;
                } else if (!bytes.isEmpty() && !sendAllFake(c.fd, bytes.constData(), bytes.size())) {
                    dropped = true;
                }
            }
            if (dropped)
                closeConnection(i);
        }
    }
    while (!connections.empty())
        closeConnection(0);
}

bool FakeScopeServer::FaultApplies(FakeScopeFault fault, const QByteArray &command) const
{
    const auto found = m_state.faults.constFind(static_cast<int>(fault));
    if (found == m_state.faults.constEnd())
        return false;
    return found->isEmpty() || command.left(found->size()).compare(*found, Qt::CaseInsensitive) == 0;
}

QByteArray FakeScopeServer::Frame(const FakeScopeReply &reply)
{
    switch (reply.kind) {
    case FakeScopeReply::Nothing:
        return QByteArray();
    case FakeScopeReply::Text:
        return reply.bytes + '\n';
    case FakeScopeReply::Raw:
        return reply.bytes;
    case FakeScopeReply::Block: {
        const QByteArray length = QByteArray::number(reply.bytes.size());
        QByteArray framed;
        framed.reserve(reply.bytes.size() + length.size() + 3);
        framed += '#';
        framed += char('0' + length.size());
        framed += length;
        framed += reply.bytes;
        framed += '\n';
        return framed;
    }
    }
    return QByteArray();
}

QByteArray FakeScopeServer::Answer(const QByteArray &command, qint64 *dropAfter)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.append(command);
    FakeScopeCommand parsed;
    const FakeScopeHandler *handler = m_table.Find(command, &parsed);
    if (!handler) {
        m_unknown.append(command);
        return QByteArray();
    }
    FakeScopeReply reply = (*handler)(m_state, parsed);
    if (reply.kind == FakeScopeReply::Nothing)
        return QByteArray();
    if (FaultApplies(FakeScopeFault::NoReply, command))
        return QByteArray();
    if (FaultApplies(FakeScopeFault::Garbage, command))
        return QByteArrayLiteral("\x01?garbage#@!\n");
    if (reply.kind != FakeScopeReply::Block)
        return Frame(reply);

    if (FaultApplies(FakeScopeFault::BlockShort, command))
        reply.bytes.truncate(reply.bytes.size() / 2);
    if (FaultApplies(FakeScopeFault::BlockLong, command))
        reply.bytes += reply.bytes;
    if (FaultApplies(FakeScopeFault::DigitCountZero, command))
        return QByteArrayLiteral("#0") + reply.bytes + '\n';
    if (FaultApplies(FakeScopeFault::DigitCountTen, command))
        return QByteArrayLiteral("#:") + QByteArray::number(reply.bytes.size()).rightJustified(10, '0') + reply.bytes
               + '\n';
    const QByteArray framed = Frame(reply);
    if (FaultApplies(FakeScopeFault::DisconnectInBlock, command))
        *dropAfter = (framed.size() - reply.bytes.size() - 1) + reply.bytes.size() / 2;
    return framed;
}

void FakeScopeServer::SetIdentity(const QByteArray &identity)
{
    WithState([&](FakeScopeState &s) { s.identity = identity; });
}

void FakeScopeServer::SetSeed(quint32 seed)
{
    WithState([&](FakeScopeState &s) { s.seed = seed; });
}

void FakeScopeServer::SetRecordLength(qint64 samples)
{
    WithState([&](FakeScopeState &s) { s.recordLength = samples; });
}

void FakeScopeServer::SetChannels(int channels)
{
    WithState([&](FakeScopeState &s) { s.channels = channels; });
}

void FakeScopeServer::SetCompleteAfter(int statusQueries)
{
    WithState([&](FakeScopeState &s) { s.completeAfter = statusQueries; });
}

void FakeScopeServer::SetFault(FakeScopeFault fault, const QByteArray &onlyCommand)
{
    WithState([&](FakeScopeState &s) { s.faults.insert(static_cast<int>(fault), onlyCommand); });
}

void FakeScopeServer::ClearFault(FakeScopeFault fault)
{
    WithState([&](FakeScopeState &s) { s.faults.remove(static_cast<int>(fault)); });
}

void FakeScopeServer::ClearFaults()
{
    WithState([&](FakeScopeState &s) { s.faults.clear(); });
}

QList<QByteArray> FakeScopeServer::Log() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
}

QByteArray FakeScopeServer::LogText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray text;
    for (const QByteArray &line : m_log)
        text += line + '\n';
    return text;
}

QList<QByteArray> FakeScopeServer::UnknownCommands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unknown;
}

void FakeScopeServer::ClearLog()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.clear();
    m_unknown.clear();
}

int FakeScopeServer::ConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections;
}
