#pragma once

#include <QFile>
#include <QString>

namespace platform {

// A file written beside the one it replaces and renamed over it only when
// every byte was written: until then the old file stays as it was, and a
// failed or stopped write leaves nothing behind. Unlike QSaveFile it does
// not wait for the disk before the rename: a large export would spend most
// of its time there, and the rename alone already keeps the old file whole
// until the new one is.
class ReplacingFile
{
public:
    explicit ReplacingFile(const QString &path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Makes the new file beside the final one; false with errorString().
    bool open();
    // Where the bytes go while the file is open.
    QFile &device() { return m_file; }
    // Closes the new file and puts it in the final one's place; false with
    // errorString() when a write failed or the rename did (the new file is
    // then dropped and the old one stays).
    bool commit();
    // Drops the new file; the old one stays.
    void cancel();
    QString errorString() const { return m_error; }

private:
    QString m_finalName;
    QFile m_file;
    QString m_error;
    bool m_open = false;
};

} // namespace platform
