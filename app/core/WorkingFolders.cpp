/*
 * Works out the documents, working and temporary folders and manages the temporary ones of this
 * process. The documents folder gives the default working directory, a stored setting may replace
 * that, and the temporary folder lies in "Temp/" below the result. OwnTempFolders keeps its
 * folders and their locks under its own mutex, while g_optionsMutex guards the warning handler and
 * the documents override. A temporary folder is made, locked and then marked, in that order, and
 * at release it is deleted before it is unlocked; removeStaleTempFolders relies on this to tell
 * abandoned folders from live ones.
 */
#include "app/core/WorkingFolders.h"

#include "app/core/EnvSettings.h"
#include "platform/ExclusiveFileLock.h"
#include "platform/StandardFolders.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

const char kMarkerName[] = ".lumidex-tempdir";
const char kMarkerSignature[] = "LUMIDEX temporary folder";

QMutex g_optionsMutex;
FolderWarningHandler g_warningHandler = nullptr;
std::optional<QString> g_documentsOverride;

QString withTrailingSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString documentsLocation()
{
    {
        QMutexLocker lock(&g_optionsMutex);
        if (g_documentsOverride)
            return *g_documentsOverride;
    }
    return platform::documentsLocation();
}

} // namespace

void WarnFolderProblem(const QString &title, const QString &text)
{
    // The handler is copied under the lock and called after it is released. The mutex is not
    // recursive, so a handler that reached documentsLocation() or setFolderWarningHandler() with
    // the lock held would deadlock.
    FolderWarningHandler handler;
    {
        QMutexLocker lock(&g_optionsMutex);
        handler = g_warningHandler;
    }
    if (handler)
        handler(title, text);
    else
        qWarning().noquote() << title << ":" << text;
}

namespace {

qint64 processId()
{
    static const qint64 pid = qint64(getpid());
    return pid;
}

// A marked folder is one this program created: the marker is a plain file
// whose text starts with the signature. The owner writes the text only after
// it holds the lock, so a folder being set up is never taken for a stale one.
bool isMarkedTempFolder(const QString &folder)
{
    const QFileInfo marker(folder + QLatin1String(kMarkerName));
    // isFile() follows links, so a link to a regular file needs the second test to be refused.
    if (!marker.isFile() || marker.isSymLink())
        return false;
    QFile file(marker.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The array size includes the closing zero, hence the - 1: 24 bytes are compared. An empty or
    // shorter marker does not match, which covers a folder whose owner has not written the text
    // yet.
    return file.read(sizeof(kMarkerSignature) - 1) == kMarkerSignature;
}

// This process's temporary folders, one per temporary root it has used,
// each locked until the process ends.
class OwnTempFolders
{
public:
    ~OwnTempFolders() { releaseAll(); }

    QString folderUnder(const QString &root)
    {
        // Held through the creation as well, so two threads asking for the same root at once get
        // the same folder instead of one each.
        QMutexLocker lock(&m_mutex);
        for (const Entry &e : m_entries) {
            // A folder that was deleted from outside is not handed out again; a new one is made
            // and the old entry stays, with its lock, until releaseAll().
            if (e.root == root && QFileInfo(e.folder).isDir())
                return e.folder;
        }
        std::unique_ptr<platform::ExclusiveFileLock> held;
        const QString folder = createLocked(root, held);
        // Nothing is stored on failure, so the next call tries again.
        if (folder.isEmpty())
            return root;
        m_entries.push_back({root, folder, std::move(held)});
        return folder;
    }

    bool owns(const QString &folder)
    {
        QMutexLocker lock(&m_mutex);
        for (const Entry &e : m_entries) {
            if (e.folder == folder)
                return true;
        }
        return false;
    }

    void releaseAll()
    {
        QMutexLocker lock(&m_mutex);
        for (Entry &e : m_entries) {
            // The folder goes while its lock is still held, so another instance's stale scan
            // cannot take the lock and delete the same folder at the same time.
            QDir(e.folder).removeRecursively();
            e.lock->unlock();
        }
        m_entries.clear();
    }

private:
    struct Entry
    {
        QString root;
        QString folder;
        std::unique_ptr<platform::ExclusiveFileLock> lock;
    };

    // Makes, locks and marks one folder under root, which must end in "/". On success held
    // receives the lock; on failure the result is empty and held is left untouched.
    static QString createLocked(const QString &root, std::unique_ptr<platform::ExclusiveFileLock> &held)
    {
        QDir rootDir(root);
        if (!rootDir.exists())
            return QString();
        for (int attempt = 0; attempt < 32; ++attempt) {
            // mkdir fails when the name exists, so the folder is ours alone.
            const QString name = QStringLiteral("LUMIDEX-%1-%2")
                                     .arg(processId())
                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            // A failed mkdir leads to another random name. A root that cannot be written to uses
            // up all 32 attempts and ends in the empty result.
            if (!rootDir.mkdir(name))
                continue;
            const QString folder = root + name + QLatin1Char('/');
            auto lock = std::make_unique<platform::ExclusiveFileLock>();
            QFile marker(folder + QLatin1String(kMarkerName));
            // The conditions run left to right: the lock is taken before the marker gets its text.
            // Writing the text first would let a stale scan see a marked, unlocked folder and
            // remove it during setup.
            if (!lock->tryLock(marker.fileName()) || !marker.open(QIODevice::WriteOnly | QIODevice::Append) ||
                marker.write(QByteArray(kMarkerSignature) + "\npid " + QByteArray::number(processId()) +
                             '\n') < 0) {
                qWarning().noquote() << "Temporary folder" << folder
                                     << "cannot be set up:" << lock->errorString() << marker.errorString();
                lock->unlock();
                QDir(folder).removeRecursively();
                return QString();
            }
            held = std::move(lock);
            return folder;
        }
        return QString();
    }

    QMutex m_mutex;
    std::vector<Entry> m_entries;
};

OwnTempFolders &ownTempFolders()
{
    // Built on first use, which makes it independent of the construction order of other globals;
    // its destructor removes the folders at normal exit.
    static OwnTempFolders folders;
    return folders;
}

QAtomicInt g_tempCounter(0);

} // namespace

QString documentFolder()
{
    const QString location = documentsLocation();
    if (!location.isEmpty())
        return location;
    const QString fallback = QDir::homePath() + QStringLiteral("/KELVARIS_DocumentFolder");
    if (!QFileInfo(fallback).isDir() && !QDir().mkpath(fallback)) {
        WarnFolderProblem(
            QCoreApplication::translate("WorkingFolders", "Directory not found"),
            QCoreApplication::translate("WorkingFolders",
                                        "Unable to access doucment folder, software environment settings "
                                        "might fail or not working normally"));
        return QString();
    }
    return fallback;
}

QString EnvSettingsPath()
{
    const QString documents = documentFolder();
    if (documents.isEmpty())
        return QString();
    return documents + QStringLiteral("/PCBased/LUMIDEX/EnvSettings.vxr");
}

QString DefaultWorkingDirectory()
{
    const QString documents = documentFolder();
    // The user id keeps users who share one system temporary location apart: user 1000 gets
    // "LUMIDEX-1000/" there.
    if (documents.isEmpty())
        return QDir::tempPath() + QStringLiteral("/LUMIDEX-%1/").arg(getuid());
    const QString settingsFile = documents + QStringLiteral("/PCBased/LUMIDEX/SystemEnv.vxr");
    return settingsFile.left(settingsFile.lastIndexOf(QLatin1Char('/')) + 1);
}

QString GetWorkingDirectory()
{
    // Without a stored value the setting reads as false or as nothing; its
    // text would make a path of "false/", so the default serves instead.
    const QVariant value = GetEnvSetting(EnvWorkingDirectory);
    QString folder = value.type() == QVariant::String ? value.toString() : QString();
    if (folder.isEmpty())
        folder = DefaultWorkingDirectory();
    folder = withTrailingSlash(QDir::fromNativeSeparators(folder));
    // mkdir makes a single level, so a missing parent ends in the warning below.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        // The folder went away while the program ran and cannot be made
        // again (its parent is gone too): say so once per folder; the file
        // operations that follow report their own failures.
        static QMutex reportedMutex;
        static QSet<QString> reported;
        bool first = false;
        {
            // The lock covers the lookup and the insert together, so one thread alone sees a
            // folder as new. It is released before the warning, whose handler may call back into
            // this function.
            QMutexLocker lock(&reportedMutex);
            first = !reported.contains(folder);
            reported.insert(folder);
        }
        if (first)
            WarnFolderProblem(QCoreApplication::translate("WorkingFolders", "Directory not found"),
                              QCoreApplication::translate("WorkingFolders",
                                                          "The working directory \"%1\" cannot be created.")
                                  .arg(QDir::toNativeSeparators(folder)));
    }
    return folder;
}

QString GetTempDirectory()
{
    const QString root = GetWorkingDirectory() + QStringLiteral("Temp/");
    if (!QFileInfo(root).isDir())
        QDir().mkdir(root);
    // The result of the mkdir above is not needed: without the root, folderUnder() finds no
    // directory and returns root itself.
    return ownTempFolders().folderUnder(root);
}

QString MakeTempFilePath()
{
    const QString folder = GetTempDirectory();
    QString path;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // The atomic step gives each thread a different n; relaxed order is enough because no
        // other data depends on the counter.
        const int n = g_tempCounter.fetchAndAddRelaxed(1);
        // Nothing separates the two numbers: pid 12 with n 34 and pid 123 with n 4 both give
        // "Vx1234.tmp". Where processes share the plain "Temp/" folder, the exclusive open below
        // refuses the second one and the loop goes on to the next n.
        path = folder + QStringLiteral("Vx%1%2.tmp").arg(processId()).arg(n);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        // An existing path means that the name was taken, so another n can help. A missing one
        // means that the open failed for a reason a new name would not cure.
        if (!QFileInfo::exists(path))
            break; // the folder is unusable; the caller's own open will say so
    }
    return path;
}

void clearDirectory(const QString &folder)
{
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted))
        dir.remove(name);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted))
        dir.rmdir(name);
}

int removeStaleTempFolders(const QString &tempRoot)
{
    const QString root =
        withTrailingSlash(tempRoot.isEmpty() ? GetWorkingDirectory() + QStringLiteral("Temp/")
                                             : QDir::fromNativeSeparators(tempRoot));
    QDir dir(root);
    int removed = 0;
    // Links are left out, since the recursive delete below could otherwise empty a directory
    // outside tempRoot.
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
    for (const QString &name : names) {
        const QString folder = root + name + QLatin1Char('/');
        // Folders in use by this process are passed over by path, and unmarked ones before any
        // lock is tried on their marker name.
        if (ownTempFolders().owns(folder) || !isMarkedTempFolder(folder))
            continue;
        // The lock is free only when the owner has died: the kernel released
        // it then. A process id alone could since belong to another process.
        platform::ExclusiveFileLock lock;
        if (!lock.tryLock(folder + QLatin1String(kMarkerName)))
            continue;
        // Deleting under the lock keeps a second scanner from working on the same folder.
        if (QDir(folder).removeRecursively())
            ++removed;
        lock.unlock();
    }
    return removed;
}

void releaseTempDirectories()
{
    ownTempFolders().releaseAll();
}

void setFolderWarningHandler(FolderWarningHandler handler)
{
    QMutexLocker lock(&g_optionsMutex);
    g_warningHandler = handler;
}

void setDocumentsLocationOverride(const QString *location)
{
    QMutexLocker lock(&g_optionsMutex);
    if (location)
        g_documentsOverride = *location;
    else
        g_documentsOverride.reset();
}

QString convertedLaPagePath(const QString &paPagePath, const QString &tempFolder)
{
    const int dot = paPagePath.lastIndexOf(QLatin1Char('.'));
    // With tempFolder "/t/", "/data/run.1.abc" becomes "/data/run.1", then "run.1", and the result
    // is "/t/run.1(LA).VKW". The folder must bring its own final "/", since none is added.
    QString base = dot >= 0 ? paPagePath.left(dot) : paPagePath;
    int slash = base.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        slash = base.lastIndexOf(QLatin1Char('\\'));
    if (slash >= 0)
        base = base.mid(slash + 1);
    return tempFolder + base + QStringLiteral("(LA).VKW");
}
