#pragma once

#include <QString>

namespace platform {

// The user's writable documents folder, with "/" separators and no trailing
// "/"; empty when the system names none.
QString documentsLocation();

// The folder of the running executable, with no trailing "/". Works before a
// QCoreApplication exists.
QString applicationFolder();

} // namespace platform
