#include "platform/SaveFileCommit.h"

#include <QSaveFile>

namespace platform {

bool commitSaveFile(QSaveFile &file)
{
    if (!file.isOpen())
        return false;
    // On failure the file is left uncommitted: its destructor drops the
    // temporary copy, and errorString() still tells the write's own error.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return false;
    return file.commit();
}

bool saveWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && commitSaveFile(out))
        return true;
    if (error)
        *error = out.errorString();
    return false;
}

} // namespace platform
