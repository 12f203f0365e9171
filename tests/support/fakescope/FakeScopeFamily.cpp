#include "FakeScopeFamily.h"

#include <QtGlobal>

namespace {

// Matches pattern against text from the start; on a match, *end is where the
// command goes on after it and the numbers the '#' marks stood for are
// appended to *numbers.
bool matchFakeScopePattern(const QByteArray &pattern, const QByteArray &text, int *end, QVector<qint64> *numbers)
{
    int p = 0;
    int t = 0;
    while (p < pattern.size()) {
        const char c = pattern[p];
        if (c == '#') {
            int start = t;
            qint64 value = 0;
            while (t < text.size() && text[t] >= '0' && text[t] <= '9' && t - start < 12)
                value = value * 10 + (text[t++] - '0');
            if (t == start)
                return false;
            numbers->append(value);
            ++p;
            continue;
        }
        if (c == '{') {
            const int close = pattern.indexOf('}', p);
            if (close < 0)
                return false;
            const QList<QByteArray> choices = pattern.mid(p + 1, close - p - 1).split('|');
            int best = -1;
            for (const QByteArray &choice : choices) {
                if (text.mid(t, choice.size()).compare(choice, Qt::CaseInsensitive) == 0)
                    best = qMax(best, int(choice.size()));
            }
            if (best < 0)
                return false;
            t += best;
            p = close + 1;
            continue;
        }
        if (t >= text.size())
            return false;
        const char a = text[t];
        const bool same = (a >= 'a' && a <= 'z' ? a - 32 : a) == (c >= 'a' && c <= 'z' ? c - 32 : c);
        if (!same)
            return false;
        ++p;
        ++t;
    }
    // A pattern that ends inside a word does not match a longer word.
    if (t < text.size() && !pattern.isEmpty()) {
        const char last = pattern[pattern.size() - 1];
        const char next = text[t];
        const bool wordLast = (last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z') || last == '}'
                              || (last >= '0' && last <= '9') || last == '#';
        const bool wordNext = (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z') || (next >= '0' && next <= '9')
                              || next == '?' || next == ':';
        if (wordLast && wordNext)
            return false;
    }
    *end = t;
    return true;
}

} // namespace

namespace {

struct FakeScopeFaultNameRow
{
    FakeScopeFault fault;
    const char *name;
};

const FakeScopeFaultNameRow kFakeScopeFaultNames[] = {
    {FakeScopeFault::NoReply, "no-reply"},
    {FakeScopeFault::Garbage, "garbage"},
    {FakeScopeFault::DisconnectInBlock, "disconnect-in-block"},
    {FakeScopeFault::DigitCountZero, "digit-count-0"},
    {FakeScopeFault::DigitCountTen, "digit-count-10"},
    {FakeScopeFault::BlockShort, "block-short"},
    {FakeScopeFault::BlockLong, "block-long"},
    {FakeScopeFault::RecordLengthMinusOne, "record-length-minus-1"},
    {FakeScopeFault::RecordLengthHuge, "record-length-huge"},
    {FakeScopeFault::HeaderMissingField, "header-missing-field"},
    {FakeScopeFault::ValuesPerSampleMinusOne, "values-per-sample-minus-1"},
    {FakeScopeFault::NeverArmed, "never-armed"},
    {FakeScopeFault::NeverComplete, "never-complete"},
    {FakeScopeFault::UnknownIdentity, "unknown-identity"},
    {FakeScopeFault::RateNotMultipleOf1000, "rate-not-multiple-of-1000"},
    {FakeScopeFault::ZeroVoltsPerDiv, "zero-volts-per-div"},
};

} // namespace

QByteArray FakeScopeFaultName(FakeScopeFault fault)
{
    for (const FakeScopeFaultNameRow &row : kFakeScopeFaultNames) {
        if (row.fault == fault)
            return row.name;
    }
    return QByteArray();
}

FakeScopeFault FakeScopeFaultByName(const QByteArray &name)
{
    for (const FakeScopeFaultNameRow &row : kFakeScopeFaultNames) {
        if (name == row.name)
            return row.fault;
    }
    return FakeScopeFault::None;
}

QList<FakeScopeFault> FakeScopeFaults()
{
    QList<FakeScopeFault> faults;
    for (const FakeScopeFaultNameRow &row : kFakeScopeFaultNames)
        faults.append(row.fault);
    return faults;
}

FakeScopeReply FakeScopeReply::Number(double value)
{
    return FakeScopeReply{Text, QByteArray::number(value, 'g', 12)};
}

void FakeScopeCommandTable::Add(const QByteArray &pattern, FakeScopeHandler handler)
{
    m_entries.append(Entry{pattern, std::move(handler)});
}

const FakeScopeHandler *FakeScopeCommandTable::Find(const QByteArray &text, FakeScopeCommand *command) const
{
    const FakeScopeHandler *found = nullptr;
    int bestLength = -1;
    for (const Entry &entry : m_entries) {
        int end = 0;
        QVector<qint64> numbers;
        if (!matchFakeScopePattern(entry.pattern, text, &end, &numbers))
            continue;
        if (end <= bestLength)
            continue;
        bestLength = end;
        found = &entry.handler;
        command->text = text;
        command->arguments = text.mid(end).trimmed();
        command->numbers = numbers;
    }
    return found;
}
