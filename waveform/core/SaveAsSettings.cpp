/*
 * Turns the dialog's choices into stored integers and back, and derives paths, list keys, estimate
 * text and packet ranges from plain values. SettingsFilePath yields the file name that Load and
 * Store take, and its empty result makes both return false. Nothing is kept between calls: each
 * Load or Store opens the file through a cSysEnv of its own.
 */
#include "waveform/core/SaveAsSettings.h"

#include "app/core/cSysEnv.h"
#include "platform/StandardFolders.h"

#include <algorithm>

namespace {

const char kFileSel[] = "SAVEAS_FILESEL";
const char kRangeStart[] = "SAVEAS_RANGESTART";
const char kRangeEnd[] = "SAVEAS_RANGEEND";
// This key and the next hold the negated choice, 1 for left out, so a missing key read as 0 gives
// the true that State starts with.
const char kNoHeader[] = "SAVEAS_NINCHEADER";
const char kNoTimeColumn[] = "SAVEAS_NINCTIMECOL";
const char kTimeUnits[] = "SAVEAS_TIMEUNITS";

} // namespace

int SaveAsSettings::State::Flags() const
{
    // A default State gives 1 | 2 = 3; with useSeconds set it becomes 7.
    return (includeHeader ? SAVE_AS_OPTION::IncludeHeader : 0) |
           (includeTime ? SAVE_AS_OPTION::IncludeTimeColumn : 0) |
           (useSeconds ? SAVE_AS_OPTION::UseSeconds : 0);
}

bool SaveAsSettings::State::operator==(const State &o) const
{
    return fileType == o.fileType && rangeStartIndex == o.rangeStartIndex &&
           rangeEndIndex == o.rangeEndIndex && includeHeader == o.includeHeader &&
           includeTime == o.includeTime && useSeconds == o.useSeconds;
}

QString SaveAsSettings::SettingsFilePath(bool paPage)
{
    const QString documents = platform::documentsLocation();
    if (documents.isEmpty())
        return QString();
    return documents + (paPage ? QStringLiteral("/PCBased/LUMIDEX/UserEnv_PA.vxr")
                               : QStringLiteral("/PCBased/LUMIDEX/UserEnv_LA.vxr"));
}

bool SaveAsSettings::Load(const QString &file, State &stored)
{
    if (file.isEmpty())
        return false;
    cSysEnv env;
    if (env.OpenFile(file) != 0)
        return false;
    qint32 fileType = 0, start = 0, end = 0, noHeader = 0, noTime = 0, seconds = 0;
    env.ReadInt(kFileSel, fileType, 0);
    env.ReadInt(kRangeStart, start, 0);
    env.ReadInt(kRangeEnd, end, 0);
    env.ReadInt(kNoHeader, noHeader, 0);
    env.ReadInt(kNoTimeColumn, noTime, 0);
    env.ReadInt(kTimeUnits, seconds, 0);
    stored.fileType = fileType;
    stored.rangeStartIndex = start;
    stored.rangeEndIndex = end;
    stored.includeHeader = noHeader == 0;
    stored.includeTime = noTime == 0;
    stored.useSeconds = seconds != 0;
    return true;
}

bool SaveAsSettings::Store(const QString &file, const State &state)
{
    if (file.isEmpty())
        return false;
    cSysEnv env;
    if (env.OpenFile(file) != 0)
        return false;
    // The chain stops at the first key that fails: the keys before it have been written by then,
    // the ones after it are not tried.
    return env.WriteInt(kFileSel, state.fileType) && env.WriteInt(kRangeStart, state.rangeStartIndex) &&
           env.WriteInt(kRangeEnd, state.rangeEndIndex) &&
           env.WriteInt(kNoHeader, state.includeHeader ? 0 : 1) &&
           env.WriteInt(kNoTimeColumn, state.includeTime ? 0 : 1) &&
           env.WriteInt(kTimeUnits, state.useSeconds ? 1 : 0);
}

QString SaveAsSettings::CompletePath(const QString &path, int fileType)
{
    const QString suffix =
        fileType == SAVE_AS_OPTION::PageFile ? QStringLiteral(".VKW") : QStringLiteral(".txt");
    // Another ending is kept, not replaced: "run.txt" saved as a page file becomes "run.txt.VKW".
    return path.endsWith(suffix, Qt::CaseSensitive) ? path : path + suffix;
}

QString SaveAsSettings::BrowseStartPath(const QString &defaultPath, int fileType)
{
    if (fileType == SAVE_AS_OPTION::PageFile)
        return defaultPath;
    const int dot = defaultPath.lastIndexOf(QLatin1Char('.'));
    // left(dot + 1) keeps the dot itself, so "run.VKW" becomes "run.txt".
    return dot < 0 ? QStringLiteral("txt") : defaultPath.left(dot + 1) + QStringLiteral("txt");
}

QString SaveAsSettings::RecentListKey(int fileType)
{
    switch (fileType) {
    case SAVE_AS_OPTION::TransitionalText:
        return QStringLiteral("TRANS_TXT");
    case SAVE_AS_OPTION::Text:
        return QStringLiteral("TXT_FILE");
    // Any value other than the two text types shares the page file's list.
    default:
        return QStringLiteral("WFM_FILE");
    }
}

QString SaveAsSettings::EstimateText(quint64 bytes)
{
    constexpr quint64 gib = 1073741824ull;
    // Exactly 1 GiB still gives no text; 1610612736 bytes give "1.5GB".
    if (bytes <= gib)
        return QString();
    return QString::number(double(bytes) / double(gib), 'g', 3) + QStringLiteral("GB");
}

void SaveAsSettings::PacketRange(const QString &from, const QString &to, int &start, int &end)
{
    // toInt yields 0 for text that is no decimal number, so "9" and an empty second field come out
    // as 0 and 9 after the swap.
    start = from.trimmed().toInt();
    end = to.trimmed().toInt();
    if (end < start)
        std::swap(start, end);
}
