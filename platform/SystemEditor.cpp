/*
 * Hands an existing file to the desktop's default handler as an absolute local URL, refusing empty
 * paths and folders.
 */
#include "platform/SystemEditor.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

bool openInSystemEditor(const QString &path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

} // namespace platform
