#pragma once

#include <QDir>
#include <QTemporaryDir>

// Points the user's home, and so the documents folder and every settings
// file under it, at a private temporary folder for the life of the object,
// so tests never touch the real user's files. Started child processes
// inherit it.
class TestHome
{
public:
    TestHome() : m_oldHome(qgetenv("HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", m_dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/.config").toLocal8Bit());
        QDir().mkpath(documents());
    }
    ~TestHome()
    {
        qputenv("HOME", m_oldHome);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString documents() const { return m_dir.path() + "/Documents"; }
    QString settingsFolder() const { return documents() + "/PCBased/LUMIDEX/"; }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
};
