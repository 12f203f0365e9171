#include "fileio/core/WriteImportedPageFile.h"

#include <QCoreApplication>

bool WriteImportedPageFile(const PageWriteContext &context, double *progress, QString *error)
{
    Q_UNUSED(context)
    Q_UNUSED(progress)
    if (error)
        *error = QCoreApplication::translate("WriteImportedPageFile", "The page file cannot be written yet.");
    return false;
}
