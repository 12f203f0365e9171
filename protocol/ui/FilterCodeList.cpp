/*
 * Converts a filter's code list between its text and a caller-owned array with a count, keeping
 * both directions within the caller's limit.
 */
#include "protocol/ui/FilterCodeList.h"

#include "protocol/core/BusTextRules.h"

#include <algorithm>
#include <vector>

void FilterCodeList::ReadText(const QString &text, quint32 *codes, quint32 *count, int limit)
{
    std::vector<quint32> values;
    if (limit > 0) {
        // A short token at the end of the text still counts.
        values = BusTextRules::ParseHexTokens(text, BusTextRules::HexTokenRules{2, limit, false});
    }
    // A negative limit counts as 0, which keeps the copy inside `codes`.
    const int n = std::min<int>(int(values.size()), std::max(limit, 0));
    if (codes)
        std::copy(values.begin(), values.begin() + n, codes);
    if (count)
        *count = quint32(n);
}

QString FilterCodeList::WriteText(const quint32 *codes, const quint32 *count, int limit)
{
    QString text;
    if (!codes || !count || limit <= 0)
        return text;
    const quint32 n = std::min<quint32>(*count, quint32(limit));
    // A code above FF prints with more than two digits.
    for (quint32 i = 0; i < n; ++i)
        text += QString::asprintf("%02X ", codes[i]);
    return text;
}
