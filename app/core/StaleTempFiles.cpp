/*
 * Lists the temporary folder by name pattern and deletes the matches one by one; a file that
 * cannot be removed does not stop the rest.
 */
#include "app/core/StaleTempFiles.h"

#include <QDir>
#include <QFile>

void removeStaleTempFiles()
{
    const QString folder = QDir::tempPath();
    const QStringList names = QDir(folder).entryList(
        {QStringLiteral("Zelto Tracemole.*"), QStringLiteral("Zelto Logic Analyzer.*")},
        QDir::Files | QDir::Readable | QDir::Writable | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString &name : names)
        QFile::remove(folder + QLatin1Char('/') + name);
}
