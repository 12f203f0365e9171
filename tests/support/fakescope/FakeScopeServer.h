#pragma once

// A fake oscilloscope on 127.0.0.1: it listens on a port the system picks,
// takes one connection at a time, splits what arrives into commands at '\n',
// logs every command, answers each through its family's command table and
// plays the faults it is asked for. Its thread is its own, so a driver's
// blocking calls on any other thread get their answers.

#include "FakeScopeFamily.h"
#include "FakeScopeState.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class FakeScopeServer
{
public:
    explicit FakeScopeServer(std::unique_ptr<FakeScopeFamily> family);
    ~FakeScopeServer();

    FakeScopeServer(const FakeScopeServer &) = delete;
    FakeScopeServer &operator=(const FakeScopeServer &) = delete;

    // Listens on 127.0.0.1 and a free port; false with errorString() when
    // that fails. Stop() closes the listener and any connection and joins
    // the thread; the destructor stops.
    bool Start();
    void Stop();
    bool IsRunning() const { return m_running; }
    quint16 Port() const { return m_port; }
    QString errorString() const { return m_error; }

    // Set before the scope is used (or between exchanges); they lock.
    void SetIdentity(const QByteArray &identity);
    void SetSeed(quint32 seed);
    void SetRecordLength(qint64 samples);
    void SetChannels(int channels);
    void SetCompleteAfter(int statusQueries);
    // A fault, for every command or only for those that start with the
    // pattern (case-insensitive); ClearFaults() ends them all.
    void SetFault(FakeScopeFault fault, const QByteArray &onlyCommand = QByteArray());
    void ClearFault(FakeScopeFault fault);
    void ClearFaults();
    // Changes the state under the server's lock.
    template <typename F> void WithState(F &&change)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        change(m_state);
    }

    // Every command received, in order, without its line end.
    QList<QByteArray> Log() const;
    // The log as text, one command a line.
    QByteArray LogText() const;
    // Commands received that no pattern of the table matched.
    QList<QByteArray> UnknownCommands() const;
    void ClearLog();
    // Connections accepted since the start.
    int ConnectionCount() const;
    // Drops the current connection (a scope switched off between captures).
    void DropConnection();

    // The bytes a reply becomes on the wire: a text line and its '\n', or
    // "#", the digit count, the length, the data and '\n' for a block.
    static QByteArray Frame(const FakeScopeReply &reply);

private:
    struct Connection;
    void Run();
    // The bytes to send for one command and, for a fault that drops the
    // connection, how many of them go out first (-1: all, no drop).
    QByteArray Answer(const QByteArray &command, qint64 *dropAfter);
    bool FaultApplies(FakeScopeFault fault, const QByteArray &command) const;

    std::unique_ptr<FakeScopeFamily> m_family;
    FakeScopeCommandTable m_table;
    mutable std::mutex m_mutex;
    FakeScopeState m_state;
    QList<QByteArray> m_log;
    QList<QByteArray> m_unknown;
    int m_connections = 0;
    int m_listener = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_dropRequested{false};
    quint16 m_port = 0;
    QString m_error;
    std::thread m_thread;
};
