#pragma once

#include "protocol/core/PAReportRecord.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class PARecordColumns;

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
    // The output keeps room for the longest record past its end, so that
    // a page of records moves its bytes a few times only.
    static int Serialize(const PAReportRecord &record, const PARecordColumns &columns, QByteArray *out);

    // The columns' value kinds as the entries are tagged, taken once for
    // many records (the record store's appends).
    struct FieldTags
    {
        explicit FieldTags(const PARecordColumns &columns);
        int fields = 0; // fields that have a column, at most twelve
        quint8 tag[PAReportRecord::kFieldCount] = {};
    };
    // Serialize under the columns the tags were taken from.
    static int Serialize(const PAReportRecord &record, const FieldTags &tags, QByteArray *out);
    // The room a record may need where it is written: the longest record
    // and a few bytes the text step may write past its end.
    static constexpr int kRecordRoom = kLengthBytes + kMaxBody + 16;
    // Serialize into room of kRecordRoom bytes at least (a page buffer that
    // keeps its own end); returns the record's size.
    static int Serialize(const PAReportRecord &record, const FieldTags &tags, char *room);

    // A field's value as the forms know it, without a variant: what a
    // reader of another form hands over to make the same bytes as
    // Serialize does for the record it would have built.
    struct Field
    {
        enum Type : quint8
        {
            Empty,
            Text,   // a QString value: Latin-1 bytes
            Bytes,  // a QByteArray value
            Number, // an integer value
            Utf16,  // a QString value as its UTF-16 units, written as Latin-1
        };
        Type type = Empty;
        const char *data = nullptr; // Text, Bytes, Utf16
        int size = 0;               // bytes; units for Utf16
        qint64 number = 0;
    };
    // Serialize of a record with time, flags and these fields (count of
    // them; fields past the columns are left out, as Serialize does).
    // Number fields in a column whose kind keeps text or bytes are not
    // handled here (Serialize writes their decimal text): NumbersFit tells.
    static int SerializeFields(qint64 time, quint8 flags, const Field *fields, int count,
                               const PARecordColumns &columns, QByteArray *out);
    // False when a number in field i would meet such a column.
    static bool NumberFits(const PARecordColumns &columns, int field);

    // Reads one record from data (available bytes). Returns the bytes
    // consumed (L + 2), or -1 with error for a damaged form: a length beyond
    // the data or below the time and flag byte, a field index outside the
    // columns, a count that does not fit the body, or an entry cut short.
    // The record is replaced either way (empty on damage). A block entry
    // with count 0 leaves its field empty, unless keepEmptyBlocks (then the
    // field holds an empty byte array, as the record had it).
    static int Deserialize(PAReportRecord *record, const PARecordColumns &columns, const char *data,
                           qint64 available, QString *error, bool keepEmptyBlocks = false);
};
