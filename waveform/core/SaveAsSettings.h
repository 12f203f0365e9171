#pragma once

#include "waveform/core/SAVE_AS_OPTION.h"

#include <QString>

// The rules of the save-as dialog that do not need a widget: the last
// choices per page kind in "UserEnv_LA.vxr" / "UserEnv_PA.vxr", the file
// name completion, the recent-path list keys and the estimate text.
class SaveAsSettings
{
public:
    // The dialog's choices as the settings file keeps them.
    struct State
    {
        int fileType = SAVE_AS_OPTION::PageFile;
        int rangeStartIndex = 0;
        int rangeEndIndex = 0;
        bool includeHeader = true;
        bool includeTime = true;
        bool useSeconds = false;

        int Flags() const;
        bool operator==(const State &o) const;
        bool operator!=(const State &o) const { return !(*this == o); }
    };

    // documents + "/PCBased/LUMIDEX/UserEnv_LA.vxr" (or _PA); empty when
    // the documents location is unknown.
    static QString SettingsFilePath(bool paPage);

    // Reads the six keys (0 when missing). False when the file can be
    // neither read nor created; stored is then untouched.
    static bool Load(const QString &file, State &stored);
    // False when the file cannot be opened or a key cannot be written.
    static bool Store(const QString &file, const State &state);

    // Appends ".VKW" (page file) or ".txt" (texts) unless the path already
    // ends with it, case-sensitively.
    static QString CompletePath(const QString &path, int fileType);
    // Start path of the file browser: for the texts the default path with
    // everything after its last "." replaced by "txt".
    static QString BrowseStartPath(const QString &defaultPath, int fileType);
    // "WFM_FILE", "TRANS_TXT" or "TXT_FILE".
    static QString RecentListKey(int fileType);
    // Empty up to 1 GiB; above it the size in GiB, three significant digits,
    // followed by "GB".
    static QString EstimateText(quint64 bytes);
    // A packet range as entered (decimal), in order.
    static void PacketRange(const QString &from, const QString &to, int &start, int &end);
};
