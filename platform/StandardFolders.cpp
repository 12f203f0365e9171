/*
 * Gets the documents and executable folders through Qt or /proc and gives both without a trailing
 * slash.
 */
#include "platform/StandardFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

QString withoutTrailingSlash(QString path)
{
    // The size check keeps the root folder "/" from becoming empty; "/a//" becomes "/a".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString documentsLocation()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        return QString();
    return withoutTrailingSlash(QDir::fromNativeSeparators(folder));
}

QString applicationFolder()
{
    if (QCoreApplication::instance())
        return withoutTrailingSlash(QCoreApplication::applicationDirPath());
    // Without an application object Qt cannot answer, so the link to the running executable is
    // resolved instead.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return withoutTrailingSlash(QFileInfo(exe.canonicalFilePath()).absolutePath());
}

} // namespace platform
