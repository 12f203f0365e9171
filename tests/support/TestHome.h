#pragma once

#include <QDir>
#include <QFile>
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
    // An environment whose working directory is the settings folder, so that
    // a start asks for none. The caller reloads the settings when it runs
    // in this process.
    bool UseSettingsFolderAsWorkingDirectory() const
    {
        if (!QDir().mkpath(settingsFolder()))
            return false;
        QFile env(settingsFolder() + "EnvSettings.vxr");
        return env.open(QIODevice::WriteOnly) &&
               env.write("[Working Directory]\r\n" + settingsFolder().toUtf8() + ";\r\n") > 0;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
};
