/*
 * Accepts local connections and turns their bytes into signals. Each socket has an entry in
 * m_pending with a reader and a timer; arriving data goes through Consume, while time-outs,
 * malformed data and disconnects go through EndMessage. An entry's presence in m_pending marks a
 * connection as live, so both look it up first and do nothing without it. Slots may close the
 * server during a signal, which is why state is settled before signals are emitted.
 */
#include "app/core/SingleInstanceServer.h"

#include "app/core/SingleInstanceMessageReader.h"

#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

// Held by shared pointer so that a function working on it can keep it alive after its entry is
// removed. The reader is replaced for each message while the timer stays.
struct SingleInstanceServer::Pending
{
    explicit Pending(int sizeLimit) : reader(std::make_unique<SingleInstanceMessageReader>(sizeLimit)) {}

    std::unique_ptr<SingleInstanceMessageReader> reader;
    QTimer timer;
};

SingleInstanceServer::SingleInstanceServer(QObject *parent)
    : QObject(parent), m_sizeLimit(SingleInstanceMessageReader::kDefaultSizeLimit)
{
}

SingleInstanceServer::~SingleInstanceServer()
{
    Close();
}

bool SingleInstanceServer::Listen(const QString &name)
{
    Close();
    m_server = new QLocalServer(this);
    // Takes effect only when set before listen.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        m_error = tr("The program cannot listen for other programs under %1: %2")
                      .arg(name, m_server->errorString());
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceServer::slotConnectionEstablished);
    m_error.clear();
    return true;
}

void SingleInstanceServer::Close()
{
    // The sockets are children of the server and go with it. Cutting their signals first keeps a
    // disconnect during that from calling back into this object.
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
        disconnect(it.key(), nullptr, this, nullptr);
    m_pending.clear();
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
}

bool SingleInstanceServer::IsListening() const
{
    return m_server && m_server->isListening();
}

QString SingleInstanceServer::FullServerName() const
{
    return m_server ? m_server->fullServerName() : QString();
}

void SingleInstanceServer::slotConnectionEstablished()
{
    // m_server is looked at again in each round, because a slot run from Consume may have called
    // Close.
    while (QLocalSocket *socket = m_server ? m_server->nextPendingConnection() : nullptr) {
        // The socket buffers at most one message's worth of unread bytes.
        socket->setReadBufferSize(m_sizeLimit);
        auto pending = std::make_shared<Pending>(m_sizeLimit);
        pending->timer.setSingleShot(true);
        connect(&pending->timer, &QTimer::timeout, this, [this, socket] { EndMessage(socket, true); });
        pending->timer.start(m_timeoutMs);
        // Must come before Consume, which ignores sockets that have no entry.
        m_pending.insert(socket, pending);
        connect(socket, &QLocalSocket::readyRead, this, &SingleInstanceServer::slotReadyReadData);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // When this side ended the connection the entry is already gone, and only the socket
            // is left to delete.
            if (m_pending.contains(socket))
                EndMessage(socket, false);
            socket->deleteLater();
        });
        // Bytes may have arrived before readyRead was connected, so they are read now instead of
        // waiting for a signal.
        Consume(socket);
    }
}

void SingleInstanceServer::slotReadyReadData()
{
    if (auto *socket = qobject_cast<QLocalSocket *>(sender()))
        Consume(socket);
}

void SingleInstanceServer::Consume(QLocalSocket *socket)
{
    // This copy keeps the reader and timer valid even if a slot closes the connection during the
    // signals below.
    std::shared_ptr<Pending> pending = m_pending.value(socket);
    if (!pending)
        return;
    QByteArray bytes = socket->readAll();
    while (!bytes.isEmpty() || pending->reader->state() != SingleInstanceMessageReader::State::NeedMore) {
        const SingleInstanceMessageReader::State state = pending->reader->Feed(bytes);
        bytes.clear();
        if (state == SingleInstanceMessageReader::State::NeedMore)
            return;
        if (state == SingleInstanceMessageReader::State::Malformed) {
            EndMessage(socket, true);
            return;
        }
        // A complete message: answer it and start on whatever followed it.
        const QByteArray rest = pending->reader->TakeRemainder();
        // Copied out before the reader that holds them is replaced.
        const QStringList strings = pending->reader->Strings();
        socket->write("OK", 2);
        socket->flush();
        pending->reader = std::make_unique<SingleInstanceMessageReader>(m_sizeLimit);
        // Every message gets the full time again, and a connection that then stays idle is closed
        // by the same timer.
        pending->timer.start(m_timeoutMs);
        emit messageHandled(true, strings);
        const QStringList files = SingleInstanceMessageReader::FilesToOpen(strings);
        for (const QString &file : files)
            emit fileRequested(file);
        if (!m_pending.contains(socket))
            return; // a slot closed the connection
        if (rest.isEmpty())
            return;
        // If two messages arrive in one read, rest holds the second after the first round; the
        // next round feeds it to the new reader and answers it with its own "OK".
        bytes = rest;
    }
}

// Ends the message under way: malformed, overdue or cut off by the peer. The
// strings read whole are still taken, as everything a connection delivered
// counts as its message.
void SingleInstanceServer::EndMessage(QLocalSocket *socket, bool canReply)
{
    std::shared_ptr<Pending> pending = m_pending.value(socket);
    if (!pending)
        return;
    // The reference stays valid after Forget only because pending still holds the entry.
    SingleInstanceMessageReader &reader = *pending->reader;
    // A connection that stays idle after its messages is simply closed.
    if (!reader.HasStarted()) {
        // Forgotten before disconnecting, as the disconnected handler would otherwise find the
        // entry and end the message again.
        Forget(socket);
        if (canReply)
            socket->disconnectFromServer();
        return;
    }
    // A message still waiting for bytes becomes malformed here and gets the error text logged
    // below.
    const bool wellFormed = reader.Finish() == SingleInstanceMessageReader::State::Complete;
    if (!wellFormed)
        qInfo().noquote() << "Single-instance message refused:" << reader.ErrorString();
    const QStringList strings = reader.Strings();
    Forget(socket);
    if (canReply && socket->state() == QLocalSocket::ConnectedState) {
        socket->write("OK", 2);
        socket->flush();
        socket->disconnectFromServer();
    }
    // Emitted last: a slot may call Close, which deletes the sockets, and nothing from here on
    // uses socket.
    emit messageHandled(wellFormed, strings);
    const QStringList files = SingleInstanceMessageReader::FilesToOpen(strings);
    for (const QString &file : files)
        emit fileRequested(file);
}

void SingleInstanceServer::Forget(QLocalSocket *socket)
{
    // Only readyRead is cut. The disconnected handler must stay, since it deletes the socket.
    disconnect(socket, &QLocalSocket::readyRead, this, &SingleInstanceServer::slotReadyReadData);
    m_pending.remove(socket);
}
