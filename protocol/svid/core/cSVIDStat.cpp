#include "protocol/svid/core/cSVIDStat.h"

#include <cmath>
#include <cstdio>

using namespace SVIDLayout;

namespace {
struct SVIDCommandRow
{
    int command;
    qint16 kind;
    const char *name;
};
// The six command rows of an address group, in list order; the first
// three carry voltage rows.
const SVIDCommandRow kSVIDCommandRows[cSVIDStat::kCommandRows] = {
    {SetVidFastCommand, cSVIDStat::SetVidFastKind, "SetVID-fast(01)"},
    {SetVidSlowCommand, cSVIDStat::SetVidSlowKind, "SetVID-slow(02)"},
    {SetVidDecayCommand, cSVIDStat::SetVidDecayKind, "SetVID-Decay(03)"},
    {SetRegAdrCommand, cSVIDStat::SetRegAdrKind, "SetRegADR(05)"},
    {SetRegDatCommand, cSVIDStat::SetRegDatKind, "SetRegDAT(06)"},
    {GetRegCommand, cSVIDStat::GetRegKind, "GetReg(07)"},
};
constexpr int kSVIDVoltageSlots = 3;
// Above this a voltage is no VID voltage (and its text no row name).
constexpr double kSVIDMaxVolts = 1000000.0;

PTC_STAT SVIDStatRow(qint16 kind, qint16 children, const char *name, qint32 key, qint32 count)
{
    PTC_STAT row;
    row.id = kind;
    row.secondId = children;
    row.SetName(QLatin1String(name));
    row.value = key;
    row.transactions = count;
    return row;
}

// The command row slot (0-5) of a command code; -1 for the commands that
// have none.
int SVIDCommandSlot(int command)
{
    for (int slot = 0; slot < cSVIDStat::kCommandRows; ++slot) {
        if (kSVIDCommandRows[slot].command == command)
            return slot;
    }
    return -1;
}

// The voltage's row name ("%.03fV") and the millivolts it shows; -1 for no
// voltage. Rows are told apart by their names, so the key is read back
// from the text.
int SVIDVoltageName(double voltage, char *name, int size)
{
    if (!(voltage >= 0.0) || voltage > kSVIDMaxVolts)
        return -1;
    std::snprintf(name, size_t(size), "%.03fV", voltage);
    int millivolts = 0;
    for (const char *c = name; *c && *c != 'V'; ++c) {
        if (*c >= '0' && *c <= '9')
            millivolts = millivolts * 10 + (*c - '0');
    }
    return millivolts;
}

quint64 SVIDVoltageKey(int address, int slot, int millivolts)
{
    return (quint64(address) << 40) | (quint64(slot) << 32) | quint32(millivolts);
}
} // namespace

cSVIDStat::cSVIDStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    UpdateThroughRowsLock();
    ResetRows();
}

void cSVIDStat::ResetRows()
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    rows.clear();
    rows.reserve(64);
    rows.push_back(SVIDStatRow(RootKind, 0, "SVID Bus", 0, -1));
    for (Group &group : m_group)
        group = Group();
    m_groups = 0;
    m_rows = 1;
    m_voltages.Clear();
}

bool cSVIDStat::RowsAreOurs()
{
    const StatRowList &rows = WorkingRows();
    return int(rows.size()) == m_rows && !rows.empty() && rows[0].id == RootKind;
}

int cSVIDStat::CommandRowPosition(const Group &group, int slot)
{
    int position = group.position + 1 + slot;
    for (int k = 0; k < slot && k < kSVIDVoltageSlots; ++k)
        position += group.voltages[k];
    return position;
}

void cSVIDStat::CountAck(PTC_STAT &addressRow, int ack)
{
    StatRowList &detail = addressRow.children;
    if (detail.size() <= size_t(NakDetail))
        return;
    if (ack == ErrorAck)
        ++detail[ErrorDetail].transactions;
    else if (ack == NakAck)
        ++detail[NakDetail].transactions;
    detail[ErrorOrNakDetail].transactions = detail[ErrorDetail].transactions + detail[NakDetail].transactions;
}

void cSVIDStat::AddGroup(int address, int command, int ack, int millivolts, const char *voltageName)
{
    const int slot = SVIDCommandSlot(command);
    const bool withVoltage = slot >= 0 && slot < kSVIDVoltageSlots && millivolts >= 0;
    const int needed = 1 + kCommandRows + (withVoltage ? 1 : 0);
    if (m_rows + 1 + kCommandRows > kMaxRows)
        return;
    StatRowList &rows = WorkingRows();
    Group &group = m_group[address];
    group.position = m_rows;
    char name[80];
    std::snprintf(name, sizeof name, "Address(%02X)", address);
    PTC_STAT addressRow = SVIDStatRow(AddressKind, kCommandRows, name, address, -1);
    addressRow.children = {SVIDStatRow(ErrorKind, 0, "Error / NACK", 0, 0),
                           SVIDStatRow(ErrorKind, 0, "Error", 0, 0), SVIDStatRow(NakKind, 0, "NAK", 0, 0)};
    CountAck(addressRow, ack);
    rows.push_back(addressRow);
    for (int k = 0; k < kCommandRows; ++k) {
        const SVIDCommandRow &spec = kSVIDCommandRows[k];
        PTC_STAT row = SVIDStatRow(spec.kind, 0, spec.name, kCommandKeyBase + spec.command,
                                   k < kSVIDVoltageSlots ? -1 : 0);
        if (k == slot && k >= kSVIDVoltageSlots && millivolts < 0)
            row.transactions = 1;
        rows.push_back(row);
        // A voltage row goes in only when the list has room for it too.
        if (k == slot && withVoltage && m_rows + needed <= kMaxRows) {
            rows.back().secondId = 1;
            rows.push_back(SVIDStatRow(spec.kind, 0, voltageName, kVoltageKey, 1));
            group.voltages[k] = 1;
            m_voltages.Add(SVIDVoltageKey(address, k, millivolts), 0);
        }
    }
    m_rows = int(rows.size());
    ++m_groups;
    rows[0].secondId = qint16(m_groups);
}

bool cSVIDStat::InsertVoltage(int address, int slot, int millivolts, const char *voltageName)
{
    if (m_rows + 1 > kMaxRows)
        return false;
    StatRowList &rows = WorkingRows();
    Group &group = m_group[address];
    const int commandRow = CommandRowPosition(group, slot);
    const int at = commandRow + 1 + group.voltages[slot];
    PTC_STAT row = SVIDStatRow(kSVIDCommandRows[slot].kind, 0, voltageName, kVoltageKey, 1);
    rows.insert(rows.begin() + at, row);
    ++rows[size_t(commandRow)].secondId;
    m_voltages.Add(SVIDVoltageKey(address, slot, millivolts), group.voltages[slot]);
    ++group.voltages[slot];
    for (Group &other : m_group) {
        if (&other != &group && other.position > group.position)
            ++other.position;
    }
    ++m_rows;
    return true;
}

void cSVIDStat::Count(int address, int command, int ack, double voltage)
{
    if (address < 0 || address >= kAddressCount)
        return;
    char name[80];
    const int millivolts = SVIDVoltageName(voltage, name, sizeof name);
    RowsLock lock(*this);
    if (!RowsAreOurs())
        return;
    Group &group = m_group[address];
    if (group.position < 0) {
        AddGroup(address, command, ack, millivolts, name);
        return;
    }
    StatRowList &rows = WorkingRows();
    const int slot = SVIDCommandSlot(command);
    if (slot < 0)
        return;
    if (slot < kSVIDVoltageSlots) {
        if (millivolts < 0)
            return;
        const int j = m_voltages.Find(SVIDVoltageKey(address, slot, millivolts));
        if (j >= 0)
            ++rows[size_t(CommandRowPosition(group, slot) + 1 + j)].transactions;
        else
            InsertVoltage(address, slot, millivolts, name);
    } else {
        if (millivolts >= 0)
            return;
        PTC_STAT &row = rows[size_t(CommandRowPosition(group, slot))];
        row.transactions = (row.transactions < 0 ? 0 : row.transactions) + 1;
    }
    CountAck(rows[size_t(group.position)], ack);
}
