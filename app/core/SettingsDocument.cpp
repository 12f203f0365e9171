/*
 * Collects entries as text in memory and hands them to the platform's file writer in one call. The
 * typed adders convert their value and pass it to one common function, which checks the key before
 * appending, so a refused entry leaves the text as it was.
 */
#include "app/core/SettingsDocument.h"

#include "app/core/cSysEnv.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFileInfo>

bool SettingsDocument::Add(const QString &key, const QByteArray &value)
{
    if (key.contains(QLatin1Char('[')) || key.contains(QLatin1Char(']'))) {
        m_error = tr("The key %1 contains a bracket").arg(key);
        return false;
    }
    m_text += cSysEnv::FormatEntry(key, value);
    return true;
}

bool SettingsDocument::AddInt(const QString &key, qint32 value)
{
    return Add(key, QByteArray::number(value));
}

bool SettingsDocument::AddUInt(const QString &key, quint32 value)
{
    return Add(key, QByteArray::number(value));
}

bool SettingsDocument::AddString(const QString &key, const QString &value)
{
    if (value.contains(QLatin1Char('['))) {
        m_error = tr("The value of %1 contains \"[\" and was not written").arg(key);
        return false;
    }
    return Add(key, value.toUtf8());
}

bool SettingsDocument::Commit(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QString why;
    if (!platform::saveWholeFile(path, m_text, &why)) {
        m_error = tr("Settings file %1 could not be written: %2").arg(path, why);
        return false;
    }
    // This also drops the message of an entry refused earlier, so a caller who wants it must read
    // it before Commit.
    m_error.clear();
    return true;
}
