#pragma once

// A private work folder for a benchmark run: created under a base folder
// and made the home of the process, so that the stores' temporary files and
// every settings file stay inside it and go with it. Create it before the
// application object.

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

class BenchWorkFolder
{
public:
    BenchWorkFolder(const QString &base, const QString &name)
        : m_dir(base + QLatin1Char('/') + name + "-XXXXXX")
    {
        if (!m_dir.isValid()) {
            std::printf("cannot create a work folder in %s\n", qPrintable(base));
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
