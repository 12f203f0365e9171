#pragma once

#include <QString>

// The Save As choice the main window builds from an accepted save-as dialog
// and hands to its file job.
struct SAVE_AS_OPTION
{
    enum FileType
    {
        PageFile = 0,
        TransitionalText = 1,
        Text = 2
    };
    // Flag bits, read by the text exports as given.
    enum Flag
    {
        IncludeHeader = 1,
        IncludeTimeColumn = 2,
        UseSeconds = 4
    };

    QString path;
    int fileType = PageFile;
    // LA pages: 0 for the buffer start or end, else the character code of a
    // cursor ('A' to 'Z'); PA pages: packet numbers, start not above end.
    int rangeStart = 0;
    int rangeEnd = 0;
    int flags = IncludeHeader | IncludeTimeColumn;

    // The cursor number (0 for A to 25 for Z) of an LA range code; -1 for
    // the buffer start or end, and for any code that names no cursor.
    static int CursorOfRangeCode(int code) { return code >= 'A' && code <= 'Z' ? code - 'A' : -1; }
};
