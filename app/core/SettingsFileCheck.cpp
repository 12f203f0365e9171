/*
 * Decides whether a settings file can be used, moves it aside if not, and words the outcome for
 * the user. The text check is a single forward scan over the bytes; the file check runs it on the
 * whole content and renames the file on failure. The notice is built from that result alone and
 * does not touch the disk.
 */
#include "app/core/SettingsFileCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool fail(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("SettingsFileCheck", text);
}

} // namespace

bool IsWellFormedSettingsText(const QByteArray &text, QString *why)
{
    // NUL is valid UTF-8, so the decoding below would let it pass.
    if (text.contains('\0'))
        return fail(why, tr("the file holds NUL bytes"));
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(text.constData(), text.size(), &state);
    // remainingChars catches a multi-byte character cut off at the end of the file, which is not
    // counted as invalid.
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return fail(why, tr("the file is not UTF-8 text"));

    int at = 0;
    const int size = text.size();
    int entries = 0;
    while (true) {
        while (at < size && isSpace(text.at(at)))
            ++at;
        // Text that is empty or all blanks ends here at once and counts as well formed, with no
        // entries.
        if (at == size)
            return true;
        if (text.at(at) != '[')
            return fail(why, tr("text outside an entry at byte %1").arg(at));
        const int close = text.indexOf(']', at + 1);
        if (close < 0)
            return fail(why, tr("entry %1 has no end of key").arg(entries + 1));
        const QByteArray key = text.mid(at + 1, close - at - 1);
        if (key.contains('[') || key.contains('\r') || key.contains('\n'))
            return fail(why, tr("entry %1 has a damaged key").arg(entries + 1));
        // A text value may hold ";" (readers cut it there); the entry ends at
        // the last ";" before the next entry.
        int next = text.indexOf('[', close + 1);
        if (next < 0)
            next = size;
        // In "[A]1;2;[B]3;" close is 2 and next is 7, so end is 6: the value is "1;2" and the scan
        // goes on at "[B]".
        const int end = text.lastIndexOf(';', next - 1);
        // The backward search does not stop at the key, so a ";" at or before close belongs to the
        // key or an earlier entry and ends no value.
        if (end <= close)
            return fail(why,
                        tr("entry %1 (%2) has no end of value").arg(entries + 1).arg(QString::fromUtf8(key)));
        for (int i = end + 1; i < next; ++i) {
            if (!isSpace(text.at(i)))
                return fail(why, tr("text outside an entry at byte %1").arg(i));
        }
        at = next;
        ++entries;
    }
}

SettingsFileCheckResult CheckSettingsFile(const QString &path)
{
    SettingsFileCheckResult result;
    QFile file(path);
    if (!file.exists())
        return result;
    QString why;
    if (!file.open(QIODevice::ReadOnly)) {
        result.damaged = true;
        result.reason = file.errorString();
    } else {
        const QByteArray text = file.readAll();
        // Closed before the rename below, which some systems refuse for an open file.
        file.close();
        if (!IsWellFormedSettingsText(text, &why)) {
            result.damaged = true;
            result.reason = why;
        }
    }
    if (!result.damaged)
        return result;

    // QFile::rename does not overwrite, so a free name is looked for first and earlier kept files
    // survive.
    QString target = path + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".bad.%1").arg(n);
    if (QFile::rename(path, target))
        result.keptAs = target;
    return result;
}

QString SettingsFileNotice(const QString &path, const SettingsFileCheckResult &result)
{
    if (!result.damaged)
        return QString();
    const QString name = QFileInfo(path).fileName();
    if (result.keptAs.isEmpty())
        return tr("The settings file %1 cannot be used (%2) and could not be moved aside; the defaults are "
                  "used "
                  "and the file is left as it is.")
            .arg(path, result.reason);
    // The arg call with several strings fills all places in one pass, so a "%1" inside a path is
    // not taken for a place to fill.
    return tr("The settings file %1 cannot be used (%2). It was kept as %3 and the defaults are used; %4 is "
              "written anew.")
        .arg(path, result.reason, result.keptAs, name);
}
