#pragma once

#include <QString>
#include <QThread>

#include <array>

class WaveformStore;

// One run of the software glitch filter over a page's store, on its own
// thread. The unfiltered rows live in the page's backup file: a run on new
// data writes them there first; every run reads them back, filters them and
// rebuilds the store, so that filters never accumulate. A backup that does
// not match the store (row count x bytes per row) is refused and the store
// stays as it was.
class SWFilterThread : public QThread
{
    Q_OBJECT
public:
    struct Job
    {
        WaveformStore *store = nullptr;
        double widthPs = 0;
        bool saveBackup = false;
        qint64 rowCount = 0;
        quint16 channelCount = 0;
        quint16 bytesPerRow = 0;
        std::array<qint32, 128> enables{};
        QString backupPath;
        // The largest block the run may hold in memory; negative: no limit.
        qint64 memoryBudget = -1;
    };

    explicit SWFilterThread(const Job &job, QObject *parent = nullptr);

    // The run on the calling thread (what run() does).
    void Filter();

    bool BackupWritten() const { return m_backupWritten; }
    // True when the store was rebuilt from the backup.
    bool Rebuilt() const { return m_rebuilt; }
    QString ErrorString() const { return m_error; }

signals:
    void sig_Init_Processing();
    void sig_Save_Processing(double progress);
    void sig_Load_Processing(double progress);
    void Done();
    void sig_Update_Processing(double progress);
    void sig_Failed(const QString &text);

protected:
    void run() override;

private:
    bool WriteBackup();
    bool Rebuild();
    void Fail(const QString &text);

    Job m_job;
    bool m_backupWritten = false;
    bool m_rebuilt = false;
    QString m_error;
};
