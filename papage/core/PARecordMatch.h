#pragma once

#include <QString>

class PARecordColumns;
struct PAReportRecord;

// How a packet record matches the search box. The pattern is a record
// itself: its flag byte holds the field number k to search (1 to 12), or 0
// for every field, and the search text sits in field k - 1 (field 0 for 0).
namespace PARecordMatch
{
// Whether field `field` of the record contains `text` as the table shows
// it, ignoring case. An empty field never matches. Byte blocks (other than
// the run-together form 5) want a hexadecimal byte pattern ("A0", "01 0");
// without decoration bytes any other text fails.
bool FieldContains(const PAReportRecord &record, int field, const QString &text, const PARecordColumns &columns);
// The pattern's own field `field` as the text.
bool FieldMatches(const PAReportRecord &record, int field, const PAReportRecord &pattern,
                  const PARecordColumns &columns);
bool RecordMatches(const PAReportRecord &record, const PAReportRecord &pattern, const PARecordColumns &columns);
// The pattern record of a search for text in field number k (0 = every field).
PAReportRecord MakePattern(const QString &text, int fieldNumber);
} // namespace PARecordMatch
