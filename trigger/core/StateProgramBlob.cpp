/*
 * Stores a state-machine program as one flat byte block and reads it back. The block holds three
 * counts and a zero word, the resources, then all states, all branches and all conditions. Nothing
 * in it links a branch to its state or a condition to its branch: ownership follows from order and
 * from the counts in the records, so Parse checks that those counts add up. The text helpers
 * convert the fixed-size name and description fields inside the records.
 */
#include "trigger/core/StateProgramBlob.h"

#include "trigger/core/LaTrigDialogState.h"

#include <QtEndian>

#include <cstring>

namespace {

// Copies the record's memory as it is, so T must be plain data and its layout is the stored
// format.
template <typename T> void Append(QByteArray *out, const T &record)
{
    out->append(reinterpret_cast<const char *>(&record), int(sizeof record));
}

// Copies instead of casting the pointer, because a section may start at an address not aligned for
// T. The caller must have checked that count records are there.
template <typename T> QVector<T> Section(const char *at, int count)
{
    QVector<T> records(count);
    if (count)
        std::memcpy(records.data(), at, sizeof(T) * size_t(count));
    return records;
}

} // namespace

QByteArray StateProgram::Serialize() const
{
    QByteArray out;
    out.reserve(kHeaderSize + int(sizeof(StateRecord)) * states.size() + int(sizeof(BranchRecord)) * branches.size() +
                int(sizeof(ConditionRecord)) * conditions.size());
    const qint32 head[4] = {qint32(states.size()), qint32(branches.size()), qint32(conditions.size()), 0};
    for (qint32 word : head)
        Append(&out, qToLittleEndian(word));
    // Serialize is const, so the reserved bytes are cleared in a copy.
    ResourceBlock resourcesOut = resources;
    std::memset(resourcesOut.reserved, 0, sizeof resourcesOut.reserved);
    Append(&out, resourcesOut);
    for (const StateRecord &s : states)
        Append(&out, s);
    for (const BranchRecord &b : branches)
        Append(&out, b);
    for (const ConditionRecord &c : conditions)
        Append(&out, c);
    return out;
}

// Reads everything into local vectors and assigns the members only after the last check, so a
// failed call leaves the program as it was.
bool StateProgram::Parse(const QByteArray &blob, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (blob.size() < kHeaderSize)
        return fail(QStringLiteral("The stored state-machine program is cut short (%1 of at least 40 bytes).")
                        .arg(blob.size()));
    const char *data = blob.constData();
    const qint32 s = qFromLittleEndian<qint32>(data);
    const qint32 b = qFromLittleEndian<qint32>(data + 4);
    const qint32 c = qFromLittleEndian<qint32>(data + 8);
    if (s < 0 || b < 0 || c < 0)
        return fail(QStringLiteral("The stored state-machine program has negative record counts."));
    if (s > kMaxStates)
        return fail(QStringLiteral("The stored state-machine program has %1 states; at most 16 fit.").arg(s));
    // Summed in 64 bits, since a large stored count times the record size would overflow 32. This
    // is also what bounds the branch and condition counts before memory is taken for them; extra
    // bytes after the records are accepted.
    const qint64 needed = kHeaderSize + qint64(sizeof(StateRecord)) * s + qint64(sizeof(BranchRecord)) * b +
                          qint64(sizeof(ConditionRecord)) * c;
    if (needed > blob.size())
        return fail(QStringLiteral("The stored state-machine program claims %1 bytes of records but holds %2.")
                        .arg(needed)
                        .arg(blob.size()));
    const char *at = data + kHeaderSize;
    QVector<StateRecord> readStates = Section<StateRecord>(at, s);
    at += sizeof(StateRecord) * size_t(s);
    QVector<BranchRecord> readBranches = Section<BranchRecord>(at, b);
    at += sizeof(BranchRecord) * size_t(b);
    QVector<ConditionRecord> readConditions = Section<ConditionRecord>(at, c);

    qint64 branchSum = 0;
    // Runs on across the states: with branch counts 2 and 3, state 0 owns branches 0-1 and state 1
    // owns 2-4.
    int next = 0;
    for (int i = 0; i < s; ++i) {
        const qint32 count = readStates[i].branchCount;
        if (count < 1 || count > kMaxBranches)
            return fail(QStringLiteral("State %1 of the stored program has %2 branches; 1 to 4 fit.")
                            .arg(i)
                            .arg(count));
        branchSum += count;
        // Leaves before this state's branches are read, as they would run past the vector. With
        // counts 4 and 2 but 5 branches held, the sum stops at 6 and the comparison after the loop
        // reports it.
        if (branchSum > b)
            break;
        for (int n = 0; n < count; ++n, ++next) {
            const qint32 type = readBranches[next].branchType;
            // If, ElseIf, Else fits a state with three branches; If, Else, ElseIf fails at branch
            // 1, because an Else may only come last.
            const bool fits = n == 0 ? type == BranchRecord::If
                                     : type == BranchRecord::ElseIf || (type == BranchRecord::Else && n == count - 1);
            if (!fits)
                return fail(QStringLiteral("Branch %1 of state %2 of the stored program has the type %3 out of place.")
                                .arg(n)
                                .arg(i)
                                .arg(type));
        }
    }
    // Also catches the opposite case, branches left over that no state owns.
    if (branchSum != b)
        return fail(QStringLiteral("The states of the stored program count %1 branches, the program holds %2.")
                        .arg(branchSum)
                        .arg(b));
    qint64 conditionSum = 0;
    for (const BranchRecord &branch : readBranches) {
        // Negative counts are refused one by one, otherwise one could cancel a surplus elsewhere
        // and the total would still match.
        if (branch.conditionCount < 0)
            return fail(QStringLiteral("A branch of the stored program has a negative condition count."));
        // The limit is kMaxStates, not the number of states read; kTrigger is the one target
        // allowed outside it.
        if ((branch.then < 0 || branch.then >= kMaxStates) && branch.then != BranchRecord::kTrigger)
            return fail(QStringLiteral("A branch of the stored program goes to state %1, which cannot exist.")
                            .arg(branch.then));
        conditionSum += branch.conditionCount;
    }
    if (conditionSum != c)
        return fail(QStringLiteral("The branches of the stored program count %1 conditions, the program holds %2.")
                        .arg(conditionSum)
                        .arg(c));
    std::memcpy(&resources, data + 16, sizeof resources);
    // Cleared on reading as well as on writing, so stray reserved bytes do not stay in the
    // program.
    std::memset(resources.reserved, 0, sizeof resources.reserved);
    states = readStates;
    branches = readBranches;
    conditions = readConditions;
    return true;
}

void StateProgram::SetDescription(StateRecord *state, const QString &text)
{
    // Clears the whole field, so no rest of a longer old text remains and the byte kept free below
    // ends the string.
    std::memset(state->description, 0, sizeof state->description);
    const QByteArray utf8 = text.toUtf8();
    int n = qMin(utf8.size(), StateRecord::kDescriptionSize - 1);
    // Never end inside a character: step back over continuation bytes to the
    // lead byte of the character that does not fit.
    if (n < utf8.size()) {
        // The byte tested is the first one left out. If the cut falls between 0xC3 and 0xA9, n
        // steps back onto 0xC3 and the whole character is dropped.
        while (n > 0 && (quint8(utf8[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(state->description, utf8.constData(), size_t(n));
}

QString StateProgram::Description(const StateRecord &state)
{
    // The length is bounded by the field, because a description read from a stored block may fill
    // it without a terminating zero.
    return QString::fromUtf8(state.description, int(qstrnlen(state.description, sizeof state.description)));
}

void StateProgram::SetName(ConditionRecord *condition, const QString &name)
{
    // Name must pass the same size as this call, so that both work on the same field width.
    LaTrigDialogState::WriteName(condition->name, ConditionRecord::kNameSize, name);
}

QString StateProgram::Name(const ConditionRecord &condition)
{
    return LaTrigDialogState::ReadName(condition.name, ConditionRecord::kNameSize);
}
