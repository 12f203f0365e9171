#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"
#include "protocol/svid/core/SVIDLayout.h"
#include "protocol/svid/core/SVIDStatCounter.h"

// The SVID statistics: a flat list under the root "SVID Bus", per VR
// address in order of first appearance the address row ("Error / NACK",
// "Error" and "NAK" as its details) and its six command rows, each SetVID
// row followed by the voltages it set, in the order they were first seen.
// A row's second id is the number of its direct children in the list. The
// list holds at most 4,096 rows: past that no new voltage row or address
// group is added, the rows already there go on counting. Driven by the
// decoder on the reader thread; every change holds the statistics' mutex.
class cSVIDStat : public cProtocolStat, public SVIDStatCounter
{
public:
    static constexpr int kMaxRows = 4096;
    // Row ids (the statistic rows' kinds).
    enum Kind : qint16
    {
        RootKind = 1,
        AddressKind = 2,
        SetVidFastKind = 3,
        SetVidSlowKind = 4,
        SetVidDecayKind = 5,
        SetRegAdrKind = 7,
        SetRegDatKind = 8,
        GetRegKind = 9,
        ErrorKind = 10,
        NakKind = 11,
    };
    // The details of an address row.
    enum Detail
    {
        ErrorOrNakDetail = 0,
        ErrorDetail = 1,
        NakDetail = 2,
    };
    static constexpr int kCommandRows = 6;
    static constexpr qint32 kCommandKeyBase = 1000;
    static constexpr qint32 kVoltageKey = 2000;

    explicit cSVIDStat(cProtocolModule *owner);

    // The root alone.
    void ResetRows() override;
    // One packet row: VR address 0-15 (another is not counted), command
    // code, acknowledge code, the voltage the packet set (volts, below 0:
    // none).
    void Count(int address, int command, int ack, double voltage) override;

    int AddressGroups() const { return m_groups; }

private:
    struct Group
    {
        int position = -1;           // of the address row
        int voltages[3] = {0, 0, 0}; // voltage rows of the SetVID rows
    };
    // The list position of command row `slot` (0-5) of a group.
    static int CommandRowPosition(const Group &group, int slot);
    void AddGroup(int address, int command, int ack, int millivolts, const char *voltageName);
    // Adds a voltage row under a group's SetVID row; false when the list
    // is full.
    bool InsertVoltage(int address, int slot, int millivolts, const char *voltageName);
    static void CountAck(PTC_STAT &addressRow, int ack);
    // Whether the working rows are the ones this object built (a page may
    // have put rows of its own in their place).
    bool RowsAreOurs();

    Group m_group[SVIDLayout::kAddressCount];
    int m_groups = 0;
    int m_rows = 0;
    // (address, SetVID command, millivolts) -> the voltage row's place
    // among its command row's voltage rows.
    StatRowIndex m_voltages;
};
