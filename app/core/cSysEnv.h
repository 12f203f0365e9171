#pragma once

#include <QCoreApplication>
#include <QString>

// Reader and writer of the ".vxr" settings files. The store keeps no model of
// a file: every read loads the file and looks one key up, every write loads
// it, replaces or appends one entry and writes it back whole. An entry is
// "[key]\r\nvalue;\r\n", in the order entries were first written.
//
// Readers return 0 when the key was found and 1 otherwise. The writers of
// integers and texts return true when the file now holds the new entry;
// false means nothing changed (file missing, key or value refused, or the
// write failed, in which case the previous file stays as it was).
class cSysEnv
{
    Q_DECLARE_TR_FUNCTIONS(cSysEnv)
public:
    cSysEnv() = default;
    virtual ~cSysEnv() = default;

    // Points the store at a file. Returns 0 when the file opens for reading
    // or was created empty, 1 when it is missing and doNotCreate is set or
    // it cannot be created. When the file does not open, its folder is
    // created with all missing parents (also when doNotCreate is set).
    int OpenFile(const QString &path, bool doNotCreate = false);

    int ReadInt(const QString &key, qint32 &destination, qint32 defaultValue);
    // As ReadInt over the whole 64-bit range (WriteInt64's entries).
    int ReadInt64(const QString &key, qint64 &destination, qint64 defaultValue);
    int ReadString(const QString &key, QString &destination, const QString &defaultValue);
    // Fills length bytes: the decoded bytes, and zeros where the stored array
    // is shorter. The buffer is untouched when the key is missing.
    int ReadBytes(const QString &key, void *destination, int length);

    bool WriteInt(const QString &key, qint32 value);
    bool WriteUInt(const QString &key, quint32 value);
    bool WriteInt64(const QString &key, qint64 value);
    // Refuses (writes nothing, returns false) a value that contains "[".
    bool WriteString(const QString &key, const QString &value);
    // Returns count, or 1 when the entry could not be written.
    int WriteBytes(const QString &key, const void *bytes, int count);

    bool RemoveFile();

    QString FilePath() const { return m_path; }
    // Why the last operation failed; empty after a success.
    QString errorString() const { return m_error; }

    // The value texts of the entry forms, shared with tests and tools.
    static QByteArray FormatEntry(const QString &key, const QByteArray &valueText);
    static QByteArray FormatBytesValue(const void *bytes, int count);

private:
    bool loadForReading(QByteArray &content);
    // Loads the file and copies the value text of key: 0 found, 1 missing,
    // -1 when the file does not open.
    int readValueText(const QString &key, int valueOffset, QByteArray &value);
    // Position of the value of key in content, or -1; valueOffset is 1 for
    // integers and byte arrays, 2 for texts.
    static int findValue(const QByteArray &content, const QString &key, int valueOffset, int &valueEnd);
    bool writeEntry(const QString &key, const QByteArray &entry);

    QString m_path;
    QString m_error;
};
