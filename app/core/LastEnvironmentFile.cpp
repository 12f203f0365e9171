/*
 * Stores the page list and crash guard through cSysEnv and picks the file to open at start. Open
 * has to succeed first; until then reads give their defaults and writes return false.
 */
#include "app/core/LastEnvironmentFile.h"

#include "app/core/WorkingFolders.h"

#include <QFileInfo>

// The name is appended directly, so the working directory must end with a separator.
QString LastEnvironmentFile::DefaultPath()
{
    return GetWorkingDirectory() + QStringLiteral("LastEnvironment.vxr");
}

QString LastEnvironmentFile::EnvironmentPagePath()
{
    return GetWorkingDirectory() + QStringLiteral("Tab%1").arg(0) + QStringLiteral(".VKW");
}

LastEnvironmentFile::LastEnvironmentFile(const QString &path) : m_path(path) {}

bool LastEnvironmentFile::Open()
{
    m_open = m_env.OpenFile(m_path) == 0;
    return m_open;
}

int LastEnvironmentFile::PageCount()
{
    qint32 count = 0;
    if (m_open)
        m_env.ReadInt(QStringLiteral("ENV_PAGE_COUNT"), count, 0);
    return count;
}

QString LastEnvironmentFile::PagePath(int index)
{
    QString path;
    if (m_open)
        m_env.ReadString(QStringLiteral("ENV_PAGE_%1").arg(index), path, QString());
    return path;
}

// -1 also stands for a missing entry or a file that isn't open.
int LastEnvironmentFile::BadFile()
{
    qint32 bad = -1;
    if (m_open)
        m_env.ReadInt(QStringLiteral("Bad_File"), bad, -1);
    return bad;
}

bool LastEnvironmentFile::SetBadFile(int index)
{
    return m_open && m_env.WriteInt(QStringLiteral("Bad_File"), index);
}

bool LastEnvironmentFile::WritePages(const QStringList &paths)
{
    if (!m_open)
        return false;
    bool ok = m_env.WriteInt(QStringLiteral("ENV_PAGE_COUNT"), paths.size());
    for (int i = 0; i < paths.size(); ++i)
        ok = m_env.WriteString(QStringLiteral("ENV_PAGE_%1").arg(i), paths.at(i)) && ok;
    return ok;
}

StartupChoice ChooseStartup(const QStringList &arguments, bool loadLastEnvironment, LastEnvironmentFile &last)
{
    StartupChoice choice;
    // The first argument is the program's own name, so two entries mean one file was given.
    if (arguments.size() == 2) {
        choice.file = arguments.at(1);
        return choice;
    }
    // With the setting off, the file is not even opened, so it isn't created either.
    if (!loadLastEnvironment || !last.Open())
        return choice;
    if (last.PageCount() == 0)
        return choice;
    const QString first = last.PagePath(0);
    // A page file that has since been removed leaves the choice empty.
    if (!first.isEmpty() && QFileInfo::exists(first)) {
        choice.file = first;
        choice.resume = true;
    }
    return choice;
}
