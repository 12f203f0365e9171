#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QIODevice;

// The NAND part lists: plain text, one part per "Manufacturer=" line and the
// key lines after it, its commands as "Cmd=" lines. The same format serves
// the ten built-in vendor lists (resources) and the user's custom file.
// Texts are 8-bit, kept as the file writes them, each field zero-terminated
// within its fixed size; a longer text is cut to fit.

// One command of a part.
struct NandCommandRecord
{
    enum : int
    {
        kTextSize = 64,
        kMaxBusyTexts = 8,
        kMaxBytes = 4,
    };
    char name[kTextSize] = {};      // "PAGE READ"
    char shortName[kTextSize] = {}; // for narrow columns: "MP PROG."
    // The free-text items of the line in file order; read in pairs: [0] busy
    // name and [1] maximum busy time of the first period ("tR", "25"), [2] and
    // [3] the second period's. Unused entries are empty.
    char busyTexts[kMaxBusyTexts][kTextSize] = {};
    // The three Y/N items in line order (1 for "Y"); a flag the line does not
    // give is 0. cmdFlag2 marks a multi-plane command with a second busy
    // period between its cycles.
    quint8 cmdFlag1 = 0;
    quint8 cmdFlag2 = 0;
    quint8 cmdFlag3 = 0;
    qint32 byteCount = 0;         // command bytes in bytes[], 0 to 4
    quint8 bytes[kMaxBytes] = {}; // in bus order: 00 30 for PAGE READ
};

// One part.
struct NandPartRecord
{
    enum : int
    {
        kTextSize = 64,
        kMaxRowFields = 8,
        kRowTextSize = 16,
    };
    char manufacturer[kTextSize] = {};
    char partNumber[kTextSize] = {};
    qint32 ceRbCount = 0; // chip-enable / ready-busy pairs
    qint32 busWidth = 0;  // 8 or 16
    bool syncInterface = false;
    bool startupDdr = false;
    bool diffDqs = false;
    // [0] selects the value that applies (0 none, k: [k]); [1]..[3] in ns.
    double tReaValues[4] = {};
    double tDqsqValues[4] = {};
    qint32 rowAddressCycles = 0; // 2 or 3
    // Row-address fields in file order: name ("Block") and bit range as
    // written ("[15:6]"); unused entries are empty.
    char rowFieldName[kMaxRowFields][kRowTextSize] = {};
    char rowFieldRange[kMaxRowFields][kRowTextSize] = {};
};

// The result of one parse. The commands of part k are the
// partCommandCounts[k] entries of commands after those of parts 0..k-1
// (CommandOffset(k)).
struct NandPartList
{
    enum : int
    {
        kMaxParts = 65,
        // The decoder sorts a part's commands into four tables of 64 by
        // their byte count; more could never be told apart.
        kMaxPartCommands = 256,
    };
    std::vector<NandPartRecord> parts;
    std::vector<NandCommandRecord> commands;
    std::vector<int> partCommandCounts;
    int partCount = 0;

    void Clear();
    // Index into commands of part k's first command; commands.size() for a
    // k past the list.
    int CommandOffset(int part) const;
};

// Clears list and fills it from the part list at path (a file or a resource
// path). Returns false, with the list empty and the reason logged, when the
// file cannot be opened. Parts without a command are dropped; past the
// limits (kMaxParts parts, kMaxPartCommands commands a part, 8 row-address
// lines, 8 busy texts, 4 command bytes) the extras are ignored. Lines that
// match no keyword are skipped; no content is ever an error.
bool ParseNandPartFile(NandPartList &list, const QString &path);
// The same from an open device, read to its end.
void ParseNandPartFile(NandPartList &list, QIODevice &device);

// The vendors of the part lists: 0-9 the built-in lists ("Hynix" ...
// "ONFI"), kCustomNandVendor the user's custom file.
enum : int
{
    kNandVendorCount = 11,
    kCustomNandVendor = 10,
};
// The name shown for a vendor ("Cypress(Spansion)" for 8); empty outside
// 0..10.
QString NandVendorName(int vendorIndex);
// The list of a vendor: the resource path of a built-in list, the custom
// file's path (NandCustomPartFilePath) for 10, empty outside 0..10.
QString NandPartListPath(int vendorIndex);

// The custom part file "VxNFCustom.txt" in the working directory: the one
// file the decoder, the part dialogs and the editor all use. When the working
// directory has none, it is first seeded with a copy of the installed file
// from the application folder (a failed copy is logged; the path is
// returned all the same).
QString NandCustomPartFilePath();
// The installed file: application folder + "/VxNFCustom.txt".
QString NandInstalledCustomPartFilePath();

// A zero-terminated field as text (up to its first zero or its size).
template <int N> QByteArray NandFieldText(const char (&field)[N])
{
    return QByteArray(field, int(qstrnlen(field, N)));
}
