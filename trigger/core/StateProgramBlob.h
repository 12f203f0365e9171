#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <cstddef>

// The stored program of the state-machine trigger, kept in the page file:
// a 40-byte header (state, branch and condition counts, the two
// timer/counter resources), then the state, branch and condition records,
// each section in order. Records refer to each other by counting only: a
// state's branch count takes the next branch records, a branch's condition
// count the next condition records. Little-endian, read in place.
#pragma pack(push, 1)
struct ResourceBlock
{
    static constexpr quint8 kTimer0 = 1 << 0;
    static constexpr quint8 kTimer1 = 1 << 1;
    static constexpr quint8 kAbove0 = 1 << 2; // resource 0 compares ">"
    static constexpr quint8 kAbove1 = 1 << 3;
    static constexpr quint8 kAbove1High = 1 << 4; // the same field as kAbove1

    quint64 value[2]; // a timer's time in ns, a counter's count
    quint8 flags;
    quint8 reserved[7];

    bool IsTimer(int r) const { return flags & (r ? kTimer1 : kTimer0); }
};

struct StateRecord
{
    static constexpr int kDescriptionSize = 128;
    qint32 branchCount;
    qint32 stateNumber;
    char description[kDescriptionSize];
};

struct BranchRecord
{
    enum Type { If = 0, ElseIf = 1, Else = 2 };
    static constexpr qint32 kTrigger = 4096; // THEN: trigger, back to state 0
    static constexpr quint8 kAnd = 1 << 0;
    static constexpr quint8 kDuration = 1 << 1; // qualifier is "Present >" ns

    qint32 conditionCount;
    qint32 branchType;
    quint64 actions; // 1, 2, 4 on resource 0; 16, 32, 64 on resource 1
    qint32 then;
    quint8 reserved0[4];
    quint64 qualifier;
    quint8 flags;
    quint8 reserved1[7];
};

struct ConditionRecord
{
    static constexpr int kNameSize = 32;
    static constexpr qint32 kResource0 = 4096;
    static constexpr qint32 kResource1 = 4097;
    static constexpr qint32 kAnything = 65536;
    enum Comparison { Equal = 0, NotEqual = 1, Above = 2, Below = 3, Edge = 4 };
    enum EdgeKind { Rising = 0, Falling = 1, Changing = 2 };

    char name[kNameSize];
    qint32 selector;
    qint32 comparison;
    quint64 value; // pattern bits, or the edge kind
    quint64 care;
};
#pragma pack(pop)

static_assert(sizeof(ResourceBlock) == 24, "resource block size");
static_assert(sizeof(StateRecord) == 136, "state record size");
static_assert(sizeof(BranchRecord) == 40 && offsetof(BranchRecord, then) == 16 &&
                  offsetof(BranchRecord, qualifier) == 24 && offsetof(BranchRecord, flags) == 32,
              "branch record layout");
static_assert(sizeof(ConditionRecord) == 56 && offsetof(ConditionRecord, selector) == 32 &&
                  offsetof(ConditionRecord, value) == 40,
              "condition record layout");

// The program as its three record lists, in file order.
struct StateProgram
{
    static constexpr int kHeaderSize = 40;
    static constexpr int kMaxStates = 16;
    static constexpr int kMaxBranches = 4;

    ResourceBlock resources{};
    QVector<StateRecord> states;
    QVector<BranchRecord> branches;
    QVector<ConditionRecord> conditions;

    // The blob of these lists (header counts from the list sizes).
    QByteArray Serialize() const;
    // Reads a blob. A blob is trusted to nothing: counts that are negative
    // or claim records past its end, branch or condition counts that do not
    // add up, more than 16 states or 4 branches in a state, a state whose
    // first branch is no IF (or an IF later, or an ELSE before its end),
    // THEN outside 0-15 and 4096: false with a reason, the program left as
    // it was.
    bool Parse(const QByteArray &blob, QString *error);

    // Description texts: UTF-8 cut at a character boundary to at most 127
    // bytes, NUL-terminated, the rest of the field 0.
    static void SetDescription(StateRecord *state, const QString &text);
    static QString Description(const StateRecord &state);
    // A condition's name field from a label name (Latin-1, "?" outside it,
    // 31 characters at most) and back.
    static void SetName(ConditionRecord *condition, const QString &name);
    static QString Name(const ConditionRecord &condition);
};
