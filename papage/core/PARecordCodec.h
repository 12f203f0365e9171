#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class PARecordColumns;
struct PAReportRecord;

// The compact stream form of a packet record, in which the record store
// keeps its pages: a 16-bit little-endian length L of the rest, then a
// big-endian body of the time, the flag byte, one tagged entry per filled
// field (tag = the field's value kind, its index, the value) and 0xFF.
class PARecordCodec
{
    Q_DECLARE_TR_FUNCTIONS(PARecordCodec)
public:
    static constexpr int kLengthBytes = 2;
    static constexpr int kMaxBody = 0xFFFF;
    // Length word, time, flag byte and terminator: an empty record.
    static constexpr int kEmptyRecordBytes = kLengthBytes + 8 + 1 + 1;

    // Appends the record's stream form to out; returns its size, the length
    // word included. A field that would take the body past 65,535 bytes is
    // cut: a byte block to what still fits, any other value left out.
    static int Serialize(const PAReportRecord &record, const PARecordColumns &columns, QByteArray *out);

    // Reads one record from data (available bytes). Returns the bytes
    // consumed (L + 2), or -1 with error for a damaged form: a length beyond
    // the data or below the time and flag byte, a field index outside the
    // columns, a count that does not fit the body, or an entry cut short.
    // The record is replaced either way (empty on damage).
    static int Deserialize(PAReportRecord *record, const PARecordColumns &columns, const char *data,
                           qint64 available, QString *error);
};
