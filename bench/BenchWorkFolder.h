#pragma once

// The private home of a benchmark run: a temporary folder under the work
// folder (the first argument, else the system's temporary folder) that HOME
// points at for the life of the object, so that the stores' temporary files
// never touch the user's own folders. Made before the application object.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

class BenchWorkFolder
{
public:
    BenchWorkFolder(int argc, char *argv[], const char *name)
        : m_dir((argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath()) + QLatin1Char('/') +
                QLatin1String(name) + QStringLiteral("-XXXXXX"))
    {
        if (!m_dir.isValid()) {
            std::printf("cannot create a work folder for %s\n", name);
            return;
        }
        qputenv("HOME", m_dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/.config").toLocal8Bit());
        QDir().mkpath(m_dir.path() + "/Documents");
    }

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
