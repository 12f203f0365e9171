#pragma once

class QSaveFile;

namespace platform {

// Commits a save file only when every byte written to it reached the disk.
// QSaveFile::commit() writes out its last buffered bytes itself and, when
// that write fails (a full disk, a size limit), still renames the short file
// over the old one and answers true. Here the buffer is written out first;
// on any write error the old file stays, the new one is dropped when the
// QSaveFile goes, and errorString() tells why.
bool commitSaveFile(QSaveFile &file);

} // namespace platform
