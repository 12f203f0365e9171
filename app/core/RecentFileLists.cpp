/*
 * Keeps recent paths in two settings files through one shared reader and writer. Adding an entry
 * reads the stored list, applies a push rule in memory and writes the whole list back. An empty
 * file path stands for a missing documents folder and makes reader and writer return false.
 */
#include "app/core/RecentFileLists.h"

#include "app/core/SettingsDocument.h"
#include "app/core/SystemEnvStore.h"
#include "app/core/WorkingFolders.h"
#include "app/core/cSysEnv.h"

namespace {

// These texts are keys in the stored file; changing them would lose sight of existing lists.
const char kMainCount[] = "Recent File Count";
const char kMainEntry[] = "Recent Files";

// The list stays untouched when the file can't be used, and is replaced otherwise.
bool readList(const QString &file, const QString &countKey, const QString &entryKey, QStringList &list)
{
    if (file.isEmpty())
        return false;
    cSysEnv env;
    if (env.OpenFile(file) != 0)
        return false;
    qint32 count = 0;
    env.ReadInt(countKey, count, 0);
    list.clear();
    // A damaged count must not make the reader loop for ever.
    const int entries = qBound(0, count, 1000);
    // Stored numbers start at 1. A missing entry is read as an empty text and keeps its position.
    for (int m = 1; m <= entries; ++m) {
        QString entry;
        env.ReadString(entryKey + QStringLiteral("#%1").arg(m), entry, QString());
        list << entry;
    }
    return count != 0;
}

// Entries beyond a smaller new count are not erased; the count keeps readers away from them.
bool writeList(const QString &file, const QString &countKey, const QString &entryKey, const QStringList &list)
{
    if (file.isEmpty())
        return false;
    cSysEnv env;
    if (env.OpenFile(file) != 0)
        return false;
    env.WriteInt(countKey, list.size());
    for (int m = 1; m <= list.size(); ++m)
        env.WriteString(entryKey + QStringLiteral("#%1").arg(m), list.at(m - 1));
    return true;
}

} // namespace

// A known name moves to the front and the length stays the same. A new name pushes the oldest out
// of a full list: ten entries lose the last, then gain the first.
QStringList PushRecentFile(QStringList list, const QString &name)
{
    const int found = list.indexOf(name);
    if (found >= 0)
        list.removeAt(found);
    else if (list.size() > kRecentListLength - 1)
        list.removeLast();
    list.prepend(name);
    // A stored list can be longer than the limit, so one removal may not be enough.
    while (list.size() > kRecentListLength)
        list.removeLast();
    return list;
}

// The new spelling replaces the old one when they differ only in case.
QStringList PushRecentPath(QStringList list, const QString &path)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).compare(path, Qt::CaseInsensitive) == 0) {
            list.removeAt(i);
            break;
        }
    }
    list.prepend(path);
    while (list.size() > kRecentListLength)
        list.removeLast();
    return list;
}

bool ReadRecentFiles(QStringList &list)
{
    return readList(SystemEnvStore::FilePath(), QLatin1String(kMainCount), QLatin1String(kMainEntry), list);
}

bool SaveRecentFiles(const QStringList &list)
{
    return writeList(SystemEnvStore::FilePath(), QLatin1String(kMainCount), QLatin1String(kMainEntry), list);
}

// A failed read simply leaves the list empty, and the name becomes its first entry.
bool AddRecentFile(const QString &name)
{
    QStringList list;
    ReadRecentFiles(list);
    return SaveRecentFiles(PushRecentFile(list, name));
}

// Uses the same keys and numbering from 1 as writeList, so ReadRecentFiles can read the entries
// back.
void AddRecentFileEntries(SettingsDocument &document, const QStringList &list)
{
    document.AddInt(QLatin1String(kMainCount), list.size());
    for (int m = 1; m <= list.size(); ++m)
        document.AddString(QLatin1String(kMainEntry) + QStringLiteral("#%1").arg(m), list.at(m - 1));
}

QString RecentFileListPath()
{
    const QString documents = documentFolder();
    if (documents.isEmpty())
        return QString();
    return documents + QStringLiteral("/PCBased/LUMIDEX/RecentFile.vxr");
}

bool ReadRecentList(const QString &listName, QStringList &list)
{
    return readList(RecentFileListPath(), listName + QStringLiteral("Count"), listName, list);
}

// The list name is both the stem of the count key and the entry key, so lists with different names
// can share the file.
bool SaveRecentList(const QString &listName, const QString &path)
{
    if (RecentFileListPath().isEmpty())
        return false;
    QStringList list;
    ReadRecentList(listName, list);
    return writeList(RecentFileListPath(), listName + QStringLiteral("Count"), listName,
                     PushRecentPath(list, path));
}
