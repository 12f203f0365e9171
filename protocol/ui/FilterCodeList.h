#pragma once

#include <QString>
#include <QtGlobal>

// The code list of a filter panel's line edit ("70 E0 "): blank-separated
// tokens of one or two hexadecimal digits, each a code. Shared by the panels
// whose filter compares single bytes; each passes the size of its block's
// list as the limit.
class FilterCodeList
{
public:
    // Reads `text` into `codes` (room for `limit` entries) and stores the
    // number read in `count`. A token that is no number gives 0, a run of
    // three characters or more is dropped, codes past the limit are ignored.
    // A limit below 1 reads nothing; null pointers are skipped.
    static void ReadText(const QString &text, quint32 *codes, quint32 *count, int limit);
    // The first `*count` codes (at most `limit`) as text, each as "%02X ".
    static QString WriteText(const quint32 *codes, const quint32 *count, int limit);
};
