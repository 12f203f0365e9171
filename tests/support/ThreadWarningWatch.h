#pragma once

// Collects the warnings by which Qt tells of objects used from a thread
// they do not belong to (children made for a parent of another thread, a
// parent refused across threads, timers or widgets made off their thread)
// or of objects misused otherwise (its "QObject::" complaints: connections,
// timers, parents) while it exists, and passes every message on to the
// handler before it (Qt Test's log). A suite checks Seen() empty at the end
// of its steps, or Take() after each test when it watches them all.

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

class ThreadWarningWatch
{
public:
    ThreadWarningWatch()
    {
        Instance() = this;
        m_previous = qInstallMessageHandler(&ThreadWarningWatch::Handle);
    }
    ~ThreadWarningWatch()
    {
        qInstallMessageHandler(m_previous);
        Instance() = nullptr;
    }
    ThreadWarningWatch(const ThreadWarningWatch &) = delete;
    ThreadWarningWatch &operator=(const ThreadWarningWatch &) = delete;

    QStringList Seen() const
    {
        QMutexLocker lock(&m_mutex);
        return m_seen;
    }
    // The collected warnings, one a line, for a failure message.
    QString Text() const { return Seen().join(QLatin1Char('\n')); }
    // The collected warnings; the watch starts empty again.
    QStringList Take()
    {
        QMutexLocker lock(&m_mutex);
        QStringList seen;
        seen.swap(m_seen);
        return seen;
    }

    static bool IsThreadWarning(const QString &message)
    {
        static const char *const kMarks[] = {"Cannot create children", "Cannot set parent", "QObject::"};
        for (const char *mark : kMarks) {
            if (message.contains(QLatin1String(mark)))
                return true;
        }
        return message.contains(QLatin1String("thread"), Qt::CaseInsensitive);
    }

private:
    static ThreadWarningWatch *&Instance()
    {
        static ThreadWarningWatch *instance = nullptr;
        return instance;
    }
    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        ThreadWarningWatch *watch = Instance();
        if (watch && type != QtDebugMsg && IsThreadWarning(message)) {
            QMutexLocker lock(&watch->m_mutex);
            watch->m_seen << message;
        }
        if (watch && watch->m_previous)
            watch->m_previous(type, context, message);
    }

    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_seen;
};
