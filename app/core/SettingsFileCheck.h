#pragma once

#include <QByteArray>
#include <QString>

// A settings file that cannot be read, or whose text is not a run of
// "[key]\r\nvalue;\r\n" entries, would be read as defaults and overwritten at
// the next write. Before that happens it is moved aside, so nothing the user
// had is lost and the program starts on defaults.

// True for text made of whole entries: valid UTF-8 without NUL bytes, every
// entry "[" key "]" value ";" with a key free of brackets and line breaks and
// a value free of "[". Blanks and line breaks may stand between entries.
// why, when given, says what is wrong.
bool IsWellFormedSettingsText(const QByteArray &text, QString *why = nullptr);

struct SettingsFileCheckResult
{
    bool damaged = false; // the file was unreadable or malformed
    QString keptAs;       // where it was moved; empty when it could not be moved
    QString reason;       // what was wrong, for the user
};

// Checks the file at path; a missing file is fine. A damaged file is renamed
// to path + ".bad" (or ".bad.2", ".bad.3", ... when that name is taken).
SettingsFileCheckResult CheckSettingsFile(const QString &path);

// The sentence that tells the user what was done, empty when nothing was.
QString SettingsFileNotice(const QString &path, const SettingsFileCheckResult &result);
