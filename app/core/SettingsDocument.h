#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// A whole settings file built in memory and written in one step: the entries
// of cSysEnv's format, in the order added, replace the file through a
// temporary file and a rename, so a crash or a full disk leaves the old file
// whole. For files that are rewritten completely (cSysEnv changes one entry
// at a time). The same values are refused as by cSysEnv: keys with brackets,
// texts with "[".
class SettingsDocument
{
    Q_DECLARE_TR_FUNCTIONS(SettingsDocument)
public:
    bool AddInt(const QString &key, qint32 value);
    bool AddUInt(const QString &key, quint32 value);
    bool AddString(const QString &key, const QString &value);

    QByteArray Text() const { return m_text; }
    // Replaces the file at path, creating its folder when missing.
    bool Commit(const QString &path);
    QString ErrorString() const { return m_error; }

private:
    bool Add(const QString &key, const QByteArray &value);

    QByteArray m_text;
    QString m_error;
};
