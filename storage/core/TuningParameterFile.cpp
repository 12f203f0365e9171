/*
 * Moves tuning parameters between a TuningSetting, the 22-value TuningParameters array and its
 * text file, and stocks the tuning folder with default sets. The array index is the common key:
 * the name table, the default sets and the file's lines all follow the order of the Line enum, so
 * a change to one must be made in all. PrepareTuningDefaults creates the folder first and then
 * writes through TuningParameterFile, the same way as any other parameter set. Failures come back
 * as translated texts, not as exceptions.
 */
#include "storage/core/TuningParameterFile.h"

#include "app/core/WorkingFolders.h"
#include "platform/SaveFileCommit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {
// Each name carries its own comma, which Read needs to find the number and strips again for its
// messages. The blanks only align the columns.
const char *const kTuningLineNames[TuningParameters::kLines] = {
    "CLK  ,", "CMD  ,", "WrD0 ,", "WrD1 ,", "WrD2 ,",  "WrD3 ,",     "WrD4 ,", "WrD5 ,",
    "WrD6 ,", "WrD7 ,", "DS   ,", "RESP ,", "RdD0 ,",  "RdD1 ,",     "RdD2 ,", "RdD3 ,",
    "RdD4 ,", "RdD5 ,", "RdD6 ,", "RdD7 ,", "tODLY ,", "Threshold ,"};

// Far more than 22 lines of names and numbers: a larger file is not read
// beyond this.
constexpr qint64 kTuningFileReadLimit = 1 << 20;

// The free functions here have no class to supply a translation context, so it is named by hand;
// the translation files must use the same one.
QString TuningFileText(const char *text)
{
    return QCoreApplication::translate("TuningParameterFile", text);
}

// The first `wanted` lines of bytes with LF, CR-LF or CR line ends; a last
// line without a line end counts.
QList<QByteArray> FirstTuningLines(const QByteArray &bytes, int wanted)
{
    QList<QByteArray> lines;
    int start = 0;
    for (int i = 0; i < bytes.size() && lines.size() < wanted; ++i) {
        const char c = bytes.at(i);
        if (c != '\n' && c != '\r')
            continue;
        lines << bytes.mid(start, i - start);
        // CR-LF is one line end. Taken as two it would add an empty line after every line and
        // shift the values off their positions: "a", CR, LF, "b" must give two lines, not three.
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (lines.size() < wanted && start < bytes.size())
        lines << bytes.mid(start);
    return lines;
}
} // namespace

TuningParameters TuningParameters::FromSetting(const TuningSetting &setting)
{
    const TuningTapSet::LineEntry *line = setting.taps.line;
    TuningParameters p;
    p.value[Clk] = qint32(line[TuningTapSet::Clk].tap);
    p.value[Cmd] = qint32(line[TuningTapSet::Cmd].tap);
    p.value[Ds] = qint32(line[TuningTapSet::Ds].tap);
    p.value[Resp] = qint32(line[TuningTapSet::Resp].tap);
    for (int n = 0; n < 8; ++n) {
        p.value[WrD0 + n] = qint32(line[TuningTapSet::WrD(n)].tap);
        p.value[RdD0 + n] = qint32(line[TuningTapSet::RdD(n)].tap);
    }
    p.value[Todly] = setting.todlySlider;
    p.value[Threshold] = setting.threshold;
    return p;
}

// Writes only the tap fields, the slider and the threshold; the channels of the lines and the rest
// of the setting stay as they are.
void TuningParameters::ApplyTo(TuningSetting &setting, bool oneLine) const
{
    TuningTapSet::LineEntry *line = setting.taps.line;
    line[TuningTapSet::Clk].tap = quint32(value[Clk]);
    line[TuningTapSet::ClkSecond].tap = quint32(value[Clk]);
    line[TuningTapSet::Cmd].tap = quint32(value[Cmd]);
    line[TuningTapSet::Ds].tap = quint32(value[Ds]);
    line[TuningTapSet::DsSecond].tap = quint32(value[Ds]);
    line[TuningTapSet::Resp].tap = quint32(value[Resp]);
    for (int n = 0; n < 8; ++n) {
        line[TuningTapSet::WrD(n)].tap = quint32(value[oneLine ? WrD0 : WrD0 + n]);
        line[TuningTapSet::RdD(n)].tap = quint32(value[oneLine ? RdD0 : RdD0 + n]);
    }
    setting.todlySlider = value[Todly];
    setting.threshold = value[Threshold];
}

QString TuningFolderPath()
{
    const QString documents = documentFolder();
    if (documents.isEmpty())
        return QString();
    return documents + QStringLiteral("/Zelto/QRN/Tuning");
}

// mkpath also creates missing parent folders and succeeds when the folder is already there, so
// this may be called before every use.
QString PrepareTuningFolder()
{
    const QString folder = TuningFolderPath();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return folder;
}

namespace {
struct TuningDefaultSet
{
    const char *file;
    bool emmc;
    TuningParameters::Values values;
};

// CLK, CMD, WrD0-WrD7, DS, RESP, RdD0-RdD7, tODLY, threshold.
const TuningDefaultSet kTuningDefaults[] = {
    {"SD4Probe_Default.txt", false, {0, 0, 15, 15, 15, 15, 0, 0, 0, 0, 0, 15, 21, 25, 26, 23, 0, 0, 0, 0, 0, 800}},
    {"SD3Probe_Default.txt", false, {0, 0, 14, 14, 14, 14, 0, 0, 0, 0, 0, 20, 23, 25, 26, 25, 0, 0, 0, 0, 0, 800}},
    {"eMMC_Default.txt", true, {16, 16, 19, 20, 19, 18, 19, 19, 19, 19, 31, 15, 19, 19, 19, 19, 19, 19, 19, 19, 0, 800}},
};
} // namespace

bool PrepareTuningDefaults(bool emmc, QString *error)
{
    const QString folder = PrepareTuningFolder();
    if (folder.isEmpty()) {
        if (error)
            *error = TuningFileText("Cannot create the tuning folder %1").arg(TuningFolderPath());
        return false;
    }
    bool ok = true;
    for (const TuningDefaultSet &set : kTuningDefaults) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(set.file);
        if (set.emmc != emmc) {
            if (QFile::exists(path) && !QFile::remove(path) && error && ok) {
                *error = TuningFileText("Cannot remove %1").arg(path);
                ok = false;
            }
            continue;
        }
        // A default file that is already there is left alone, so changes a user made to it
        // survive.
        if (QFileInfo::exists(path))
            continue;
        TuningParameters parameters;
        parameters.value = set.values;
        TuningParameterFile file;
        // Write stands before the test of ok, so the remaining files are still tried after a
        // failure while the first message is the one kept.
        if (!file.Write(path, parameters) && ok) {
            if (error)
                *error = file.ErrorString();
            ok = false;
        }
    }
    return ok;
}

// Builds the path only; creating the folder is left to PrepareTuningFolder.
QString TuningAutoSavePath(bool emmc)
{
    return TuningFolderPath() +
           (emmc ? QStringLiteral("/auto_save_eMMC.txt") : QStringLiteral("/auto_save_SD30.txt"));
}

// Parses into a local set that is copied to the output after the last line was accepted. tODLY and
// the threshold may be any integer; the range check covers the 20 taps before them.
bool TuningParameterFile::Read(const QString &path, TuningParameters &out)
{
    m_error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = TuningFileText("Cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    const QList<QByteArray> lines =
        FirstTuningLines(file.read(kTuningFileReadLimit), TuningParameters::kLines);
    if (lines.size() < TuningParameters::kLines) {
        m_error = TuningFileText("%1 holds %2 of the %3 lines of a parameter set")
                      .arg(path)
                      .arg(lines.size())
                      .arg(int(TuningParameters::kLines));
        return false;
    }
    TuningParameters read;
    for (int i = 0; i < TuningParameters::kLines; ++i) {
        const int comma = lines.at(i).indexOf(',');
        bool ok = false;
        // The number ends at a second comma, so "WrD0 , 15, note" gives 15. Base 10 is fixed:
        // "010" is 10, and "0x10" is refused.
        if (comma >= 0)
            read.value[i] = lines.at(i).mid(comma + 1).split(',').first().trimmed().toInt(&ok, 10);
        // Also reached by a line without a comma, for which ok was never set.
        if (!ok) {
            // The path and the line's text go in through one arg call, so a percent sign in the
            // path is not taken for a place marker. At most 80 bytes of the line are quoted.
            m_error = TuningFileText("Line %1 of %2 holds no number after its comma: \"%3\"")
                          .arg(i + 1)
                          .arg(path, QString::fromLatin1(lines.at(i).left(80)));
            return false;
        }
        // The instrument takes taps 0-31 only; a set with another would go
        // to it as it stands.
        if (i < TuningParameters::Todly && (read.value[i] < 0 || read.value[i] > 31)) {
            m_error = TuningFileText("Line %1 of %2: the %3 tap %4 is outside 0-31")
                          .arg(i + 1)
                          .arg(path)
                          .arg(QString::fromLatin1(kTuningLineNames[i]).remove(QLatin1Char(',')).trimmed())
                          .arg(read.value[i]);
            return false;
        }
    }
    out = read;
    return true;
}

// Builds the whole text in memory and hands it over in one piece, with lines such as "WrD0 ,15".
// The values are not range-checked here, so a set with a tap outside 0-31 is written but Read will
// refuse it.
bool TuningParameterFile::Write(const QString &path, const TuningParameters &parameters)
{
    m_error.clear();
    QByteArray text;
    for (int i = 0; i < TuningParameters::kLines; ++i)
        text += QByteArray(kTuningLineNames[i]) + QByteArray::number(parameters.value[i]) + '\n';
    // Through a save file: a failed write leaves the old file as it was.
    QString error;
    if (!platform::saveWholeFile(path, text, &error)) {
        m_error = TuningFileText("Cannot write %1: %2").arg(path, error);
        return false;
    }
    return true;
}
