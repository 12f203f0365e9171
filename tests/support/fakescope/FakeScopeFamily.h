#pragma once

// The command table through which one oscilloscope family teaches the fake
// scope its dialect: every command text the family's driver sends maps to a
// handler that answers with a text line, a definite-length block or nothing.

#include <QByteArray>
#include <QList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>

class FakeScopeState;

// Faults the fake plays on request. The framework plays the first group on
// every reply (or on the replies of one command, see FakeScopeServer::
// SetFault); the families read the others from the state and play them in
// their own replies.
enum class FakeScopeFault {
    None,
    // framework
    NoReply,              // the command is read and logged, nothing is sent back
    Garbage,              // text replies become bytes that are no number
    DisconnectInBlock,    // the connection drops halfway through a block
    DigitCountZero,       // "#0" block header
    DigitCountTen,        // a digit count of 10 (':' after '#')
    BlockShort,           // a block carries fewer bytes than its header says
    BlockLong,            // a block carries more bytes than its header says (the header says so too)
    // families
    RecordLengthMinusOne, // the record length the scope reports is -1
    RecordLengthHuge,     // the record length the scope reports is 10^9
    HeaderMissingField,   // a preamble or header without its third field
    ValuesPerSampleMinusOne,
    NeverArmed,           // the scope never reports that it waits for its trigger
    NeverComplete,        // the acquisition never completes
    UnknownIdentity,      // the identity text matches no row of the driver's table
    RateNotMultipleOf1000,
    ZeroVoltsPerDiv,
};

// The fault's name on the fake's command line ("no-reply", "garbage", ...)
// and back; FakeScopeFault::None for a name that is none.
QByteArray FakeScopeFaultName(FakeScopeFault fault);
FakeScopeFault FakeScopeFaultByName(const QByteArray &name);
QList<FakeScopeFault> FakeScopeFaults();

// What a handler answers.
struct FakeScopeReply
{
    enum Kind { Nothing, Text, Block, Raw };
    Kind kind = Nothing;
    // Text: the line without its '\n' (the framework adds it). Block: the
    // data bytes (the framework writes "#<d><length>" before them and '\n'
    // after). Raw: sent as it is.
    QByteArray bytes;

    static FakeScopeReply None() { return FakeScopeReply(); }
    static FakeScopeReply Line(const QByteArray &text) { return FakeScopeReply{Text, text}; }
    static FakeScopeReply Number(double value);
    static FakeScopeReply Integer(qint64 value) { return FakeScopeReply{Text, QByteArray::number(value)}; }
    static FakeScopeReply DataBlock(const QByteArray &data) { return FakeScopeReply{Block, data}; }
    static FakeScopeReply Bytes(const QByteArray &data) { return FakeScopeReply{Raw, data}; }
};

// One received command as a handler sees it.
struct FakeScopeCommand
{
    QByteArray text;             // the whole command, without its line end
    QByteArray arguments;        // what follows the matched pattern, blanks trimmed
    QVector<qint64> numbers;     // the numbers that the pattern's '#' marks matched, in order
};

using FakeScopeHandler = std::function<FakeScopeReply(FakeScopeState &state, const FakeScopeCommand &command)>;

// The table of one family. Patterns match case-insensitively and at the start
// of the command; '#' stands for a decimal number (a channel), "{A|B}" for
// one of the spellings. The longest matching pattern wins; a command no
// pattern matches is logged as unknown and answered with nothing.
class FakeScopeCommandTable
{
public:
    void Add(const QByteArray &pattern, FakeScopeHandler handler);
    // The handler of a command and the command's parts, or none.
    const FakeScopeHandler *Find(const QByteArray &text, FakeScopeCommand *command) const;

private:
    struct Entry
    {
        QByteArray pattern;
        FakeScopeHandler handler;
    };
    QList<Entry> m_entries;
};

// One family: a name for the program's command line ("tek", "lecroy",
// "maker", "agilent", "hameg", "rs"), the identity of a default model, and
// its table. The family's own state (settings the commands changed, the
// current record) lives in FakeScopeState's family slot.
class FakeScopeFamily
{
public:
    virtual ~FakeScopeFamily() = default;
    virtual QByteArray Name() const = 0;
    virtual QByteArray DefaultIdentity() const = 0;
    virtual void Register(FakeScopeCommandTable &table) = 0;
};

using FakeScopeFamilyFactory = std::function<std::unique_ptr<FakeScopeFamily>()>;
