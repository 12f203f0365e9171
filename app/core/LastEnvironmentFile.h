#pragma once

#include "app/core/cSysEnv.h"

#include <QStringList>

// "LastEnvironment.vxr" in the working directory: the page files to reopen
// at the next start ("ENV_PAGE_COUNT", "ENV_PAGE_0", ...) and the crash
// guard "Bad_File", the number of the page whose loading is under way (-1
// when none is).
class LastEnvironmentFile
{
public:
    // GetWorkingDirectory() + "LastEnvironment.vxr".
    static QString DefaultPath();
    // The page file of the last environment: the working directory + "Tab0.VKW".
    static QString EnvironmentPagePath();

    explicit LastEnvironmentFile(const QString &path = DefaultPath());

    // Creates the file when missing; false when it cannot be used.
    bool Open();
    int PageCount();
    QString PagePath(int index);
    int BadFile();
    bool SetBadFile(int index);
    // Lists the pages; entries of a larger earlier count stay but are not read.
    bool WritePages(const QStringList &paths);

    QString Path() const { return m_path; }

private:
    QString m_path;
    cSysEnv m_env;
    bool m_open = false;
};

// What the start-up opens: a file named on the command line (exactly one
// argument), else, when "Load Last Environment on Software Start" is on and
// the first page of the last environment names an existing file, that page
// with resume set; else nothing.
struct StartupChoice
{
    QString file;
    bool resume = false;
};

StartupChoice ChooseStartup(const QStringList &arguments, bool loadLastEnvironment,
                            LastEnvironmentFile &last);
