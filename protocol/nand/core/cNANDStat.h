#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

#include <QString>
#include <QtGlobal>
#include <vector>

// The NAND statistics: the root "NAND Flash" with one row per command (by
// the decoder's item index, named with its bytes) and, under a command that
// erased blocks, a header row with the number of block addresses and one
// row per address with its count. 511 commands and 65,536 addresses of a
// command are counted one by one; what comes past them is counted in an
// "other" row. Counters are 32-bit and wrap.
class cNANDStat : public cProtocolStat
{
public:
    static constexpr int kMaxCommands = 511;
    static constexpr int kMaxAddresses = 65536;

    explicit cNANDStat(cProtocolModule *owner);

    // Empties the rows and the table, then the root row of a fresh capture.
    void ResetRows() override;
    // At capture end: the table is forgotten, the rows stay for the view.
    void ClearValueTable();
    void EndCapture() override { ClearValueTable(); }

    // One command row of the decoder: the command's code (bytes packed
    // big-endian), its length in bytes, its name, the item index it is
    // known by, and the block addresses an erase handed over (`repeat`:
    // the first of them equals the erase before).
    void AddCommand(quint32 code, int length, const QString &name, int item, const qint64 *addresses,
                    int addressCount, bool repeat);

    // The row text of a command: "  %s(%02Xh-%02Xh)" by its length, empty
    // for a length other than 1-4.
    static QString CommandRowText(const QString &name, quint32 code, int length);
    // "%06Xh" of an address, "h" for -1.
    static QString AddressRowText(qint64 address);

private:
    struct Slot
    {
        int item = 0;
        int row = 0;     // position under the root
        int header = -1; // position of the address header under the command row
        StatRowIndex addresses;
    };
    PTC_STAT *Root();

    std::vector<Slot> m_slots;
    StatRowIndex m_byItem;
    int m_otherRow = -1;
};
