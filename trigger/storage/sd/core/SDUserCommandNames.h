#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The user's names of the SD and MMC command indexes that have no standard
// name ("SD_UserDef.vxr" and "MMC_UserDef.vxr" in the working directory):
// one line per nameable index, "index,name\n", in the order of the
// family's index list, lines with empty names included. UTF-8 both ways.
class SDUserCommandNames
{
public:
    static constexpr int kMaxLine = 4096;    // longer lines are ignored
    static constexpr int kMaxNameLength = 256; // longer names are cut

    explicit SDUserCommandNames(bool sd);

    static const QVector<int> &Indexes(bool sd); // 33 SD, 24 MMC
    static QString FileName(bool sd);            // "SD_UserDef.vxr", "MMC_UserDef.vxr"

    bool IsSD() const { return m_sd; }
    const QVector<int> &Indexes() const { return Indexes(m_sd); }
    // Name of list entry i (empty outside the list).
    QString Name(int i) const;
    void SetName(int i, const QString &name);
    void ResetAll();

    // Reads the file: a missing or unreadable file leaves every name empty
    // (not an error). Lines are split at the first comma, CR and NUL bytes
    // and what follows a NUL dropped; reading stops at the first empty line
    // or line without a comma; an index outside the family's list, or not a
    // number, is passed over; a later line of the same index wins.
    void Read(const QString &path);
    // Writes the file whole through a replacing file: on failure the old
    // file stays and errorString() says why.
    bool Write(const QString &path);
    QString errorString() const { return m_error; }

    // "Cmd " + index + " - " + name for every named index, in list order.
    QStringList NamedCommands() const;

private:
    bool m_sd;
    QStringList m_names;
    QString m_error;
};
