/*
 * Gathers states, branches and conditions in three flat lists of one program, tied together only
 * by the counts in their parent records, and serializes them to bytes.
 */
#pragma once

#include "trigger/core/StateProgramBlob.h"

// A state-machine program written the way its editor writes it, one call
// per record: a state, then its branches, each followed by its conditions.
struct StateProgramBuilder
{
    StateProgram program;

    // States are numbered from 0 in call order, as the list's size is read before the append.
    StateProgramBuilder &State(const QString &description = QString())
    {
        StateRecord s{};
        s.stateNumber = program.states.size();
        StateProgram::SetDescription(&s, description);
        program.states.append(s);
        return *this;
    }
    // Needs an earlier State(), whose branchCount it raises; last() must not meet an empty list.
    StateProgramBuilder &Branch(int type, int then, quint8 flags = 0, quint64 qualifier = 1, quint64 actions = 0)
    {
        BranchRecord b{};
        b.branchType = type;
        b.then = then;
        b.flags = flags;
        b.qualifier = qualifier;
        b.actions = actions;
        program.branches.append(b);
        ++program.states.last().branchCount;
        return *this;
    }
    // Counts toward the newest branch, even if a State() came since, so call Branch() first.
    StateProgramBuilder &Condition(const QString &label, int comparison, quint64 value, quint64 care = 0,
                                   int selector = 0)
    {
        ConditionRecord c{};
        StateProgram::SetName(&c, label);
        c.selector = selector;
        c.comparison = comparison;
        c.value = value;
        c.care = care;
        program.conditions.append(c);
        ++program.branches.last().conditionCount;
        return *this;
    }
    // Adds a condition with only its selector set, which also raises the branch's conditionCount.
    StateProgramBuilder &Resource(int selector) { return Condition(QString(), 0, 0, 0, selector); }
    QByteArray Blob() const { return program.Serialize(); }
};
