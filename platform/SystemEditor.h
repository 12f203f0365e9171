#pragma once

#include <QString>

namespace platform {

// Opens an existing file with the desktop's handler for its type (a text
// editor for text files). No shell is involved, so any file name is safe.
// False when path is not an existing file or no handler could be started.
// Needs a QGuiApplication.
bool openInSystemEditor(const QString &path);

} // namespace platform
