#pragma once

#include <QThread>

#include <atomic>

// The update check of the About dialog. This program has no update service,
// so the check always reports that no update exists, 10 ms after it starts.
// It deletes itself when its thread has finished.
class VxUpdateChecker : public QThread
{
    Q_OBJECT

public:
    explicit VxUpdateChecker(const QString &version, QObject *parent = nullptr);

    QString Version() const { return m_version; }
    bool StopRequested() const { return m_stop.load(); }

public slots:
    void ForceStop();

signals:
    void Done(bool hasUpdate, const QString &newVersion);

protected:
    void run() override;

private:
    QString m_version;
    std::atomic<bool> m_stop{false};
};
