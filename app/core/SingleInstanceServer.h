#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class SingleInstanceMessageReader;

// The first instance's local server: other programs connect and send a
// single-instance message (see SingleInstanceMessageReader) to have files
// opened. Each message is collected whole, bounded by a size limit and a
// time-out, and answered with the two bytes "OK" whether or not it was
// valid; then its ".lnw" names are reported, in order. A malformed or
// overdue message also ends the connection. Only this user may connect.
class SingleInstanceServer : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstanceServer(QObject *parent = nullptr);
    ~SingleInstanceServer() override;

    // Listens under name. Call only while holding the instance guard: a
    // socket left behind under the name by a dead instance is removed first.
    bool Listen(const QString &name);
    void Close();
    bool IsListening() const;
    QString FullServerName() const;
    QString ErrorString() const { return m_error; }

    void SetMessageTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    void SetSizeLimit(int bytes) { m_sizeLimit = bytes; }

signals:
    void fileRequested(const QString &path);
    // One per message handled: whether it was well formed and its strings.
    void messageHandled(bool wellFormed, const QStringList &strings);

private slots:
    void slotConnectionEstablished();
    void slotReadyReadData();

private:
    struct Pending;

    void Consume(QLocalSocket *socket);
    void EndMessage(QLocalSocket *socket, bool canReply);
    void Forget(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
    QHash<QLocalSocket *, std::shared_ptr<Pending>> m_pending;
    int m_timeoutMs = 5000;
    int m_sizeLimit;
    QString m_error;
};
