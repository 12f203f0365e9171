/*
 * Holds the user's command names as a list parallel to the family's index table: entry i of
 * m_names belongs to entry i of Indexes(). ResetAll gives the list its length, and everything else
 * relies on that length. Read merges a file into the list line by line, and Write puts the whole
 * list out in table order. Both clear m_error first, but only Write sets it.
 */
#include "trigger/storage/sd/core/SDUserCommandNames.h"

#include "platform/ReplacingFile.h"

#include <QFile>

namespace {
const QVector<int> kSdIndexes{1,  5,  14, 21, 22, 26, 31, 34, 35, 36, 37, 39, 40, 41, 43, 44, 45,
                              46, 47, 48, 49, 50, 51, 52, 53, 54, 57, 58, 59, 60, 61, 62, 63};
const QVector<int> kMmcIndexes{11, 20, 22, 32, 33, 34, 37, 41, 43, 44, 45, 46,
                               47, 48, 50, 51, 52, 57, 58, 59, 60, 61, 62, 63};
} // namespace

SDUserCommandNames::SDUserCommandNames(bool sd) : m_sd(sd)
{
    // Needs m_sd already set, since the number of empty names comes from the family's table.
    ResetAll();
}

const QVector<int> &SDUserCommandNames::Indexes(bool sd)
{
    return sd ? kSdIndexes : kMmcIndexes;
}

QString SDUserCommandNames::FileName(bool sd)
{
    return sd ? QStringLiteral("SD_UserDef.vxr") : QStringLiteral("MMC_UserDef.vxr");
}

QString SDUserCommandNames::Name(int i) const
{
    return m_names.value(i);
}

void SDUserCommandNames::SetName(int i, const QString &name)
{
    // A position outside the list is ignored, so the list never grows past the index table.
    if (i >= 0 && i < m_names.size())
        m_names[i] = name.left(kMaxNameLength);
}

void SDUserCommandNames::ResetAll()
{
    m_names = QStringList();
    for (int i = 0; i < Indexes().size(); ++i)
        m_names << QString();
}

void SDUserCommandNames::Read(const QString &path)
{
    m_error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.atEnd()) {
        // The two extra bytes leave room for CR and LF after 4096 characters.
        QByteArray line = file.readLine(kMaxLine + 2);
        if (line.size() > kMaxLine && !line.endsWith('\n')) {
            // A line this long is no name line: passed over whole.
            while (!file.atEnd() && !file.readLine(kMaxLine + 2).endsWith('\n')) {
            }
            continue;
        }
        const int nul = line.indexOf('\0');
        if (nul >= 0)
            line.truncate(nul);
        line.replace('\n', QByteArray()).replace('\r', QByteArray());
        const int comma = line.indexOf(',');
        // Ends the whole read, not just this line; a line that starts with NUL is empty by now and
        // ends it too.
        if (line.isEmpty() || comma < 0)
            break;
        bool number = false;
        // For SD, "14,a,b" finds 14 at position 2 and sets the name "a,b"; "11,x" is passed over,
        // as 11 is only in the MMC table.
        const int index = line.left(comma).trimmed().toInt(&number);
        const int at = number ? Indexes().indexOf(index) : -1;
        if (at >= 0)
            SetName(at, QString::fromUtf8(line.mid(comma + 1)));
    }
}

bool SDUserCommandNames::Write(const QString &path)
{
    m_error.clear();
    QByteArray text;
    for (int i = 0; i < Indexes().size(); ++i)
        text += QByteArray::number(Indexes()[i]) + ',' + m_names[i].toUtf8() + '\n';
    platform::ReplacingFile file(path);
    if (!file.open()) {
        m_error = file.errorString();
        return false;
    }
    // A short write counts as failure too; the error text is taken before cancel() gives up the
    // new file.
    if (file.device().write(text) != text.size()) {
        m_error = file.device().errorString();
        file.cancel();
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

QStringList SDUserCommandNames::NamedCommands() const
{
    QStringList out;
    for (int i = 0; i < Indexes().size(); ++i) {
        if (!m_names[i].isEmpty())
            out << QStringLiteral("Cmd %1 - %2").arg(Indexes()[i]).arg(m_names[i]);
    }
    return out;
}
