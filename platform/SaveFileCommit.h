#pragma once

class QByteArray;
class QSaveFile;
class QString;

namespace platform {

// Commits a save file only when every byte written to it reached the disk.
// QSaveFile::commit() writes out its last buffered bytes itself and, when
// that write fails (a full disk, a size limit), still renames the short file
// over the old one and answers true. Here the buffer is written out first;
// on any write error the old file stays, the new one is dropped when the
// QSaveFile goes, and errorString() tells why.
bool commitSaveFile(QSaveFile &file);

// Replaces the file at path with bytes through a save file committed as
// above; false with the reason in *error when any step failed (the old file
// is then as it was).
bool saveWholeFile(const QString &path, const QByteArray &bytes, QString *error);

} // namespace platform
