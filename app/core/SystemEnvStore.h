#pragma once

#include "app/core/SettingsFileCheck.h"
#include "app/core/SystemEnvRecord.h"

#include <QCoreApplication>
#include <QStringList>

// Reads and writes "SystemEnv.vxr" in the settings folder
// (<documents>/PCBased/LUMIDEX/): the system environment record and the main
// recent-file list ("Recent File Count", "Recent Files#1", ...). Without a
// documents folder every operation fails quietly (the folder lookup reports
// its own problem).
class SystemEnvStore
{
    Q_DECLARE_TR_FUNCTIONS(SystemEnvStore)
public:
    // Empty without a documents folder.
    static QString FilePath();

    // Defaults for everything missing. A damaged file is moved aside first
    // (LastCheck() tells); the record is then the defaults and the file is
    // created empty.
    bool Load(SystemEnvRecord &record);
    // Replaces the whole file in one step: the record's entries, then the
    // recent-file list that the file held. A text containing "[" is left out.
    bool Save(const SystemEnvRecord &record);

    SettingsFileCheckResult LastCheck() const { return m_check; }
    QString ErrorString() const { return m_error; }

private:
    SettingsFileCheckResult m_check;
    QString m_error;
};
