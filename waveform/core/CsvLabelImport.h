#pragma once

#include "waveform/core/CHINFO.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// Labels from a small CSV file, one label per row: a name, then its
// channels as a list ("DATA,0,1,2,3"), a quoted list ("BUS,\"7,6,5\"") or a
// range ("ADDR,8..15"), channel numbers 0 to 127 in ASCII decimal. Every row
// is checked before anything is imported; a failing row is shown with its
// offending characters in red.
class CsvLabelImport
{
public:
    static constexpr int MaxRows = 500;
    static constexpr int MaxChannel = 127;
    // Far above 500 rows of names and channel lists; a larger file is no
    // label list and is not read into memory.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    enum class ReadStatus
    {
        Ok,
        CannotOpen, // nothing may change
        TooLarge,
    };
    // The rows of a file: each line up to its first carriage return (a line
    // feed that ends it stays), up to its first NUL, as UTF-8; a UTF-8 byte
    // order mark at the start is dropped.
    static ReadStatus ReadRows(const QString &path, QStringList &rows, QString *error);
    static QStringList SplitRows(const QByteArray &bytes);

    // Rows the import skips: a lone line feed, or nothing at all.
    static bool IsBlankRow(const QString &row);

    // True when the row passes; highlighted is the report text: the row in
    // "<font size = 12>%1</font>", every offending character as
    // "<font color = Red>%1</font>" (with < and > escaped).
    static bool CheckRow(const QString &row, QString *highlighted);
    // Per character of the row: whether it is an error.
    static QVector<bool> RowErrors(const QString &row);

    // The label of a row that passed, channels into channels (the record's
    // piChList points there). Colour 10 + row index mod 6, height 45, flags
    // 0x80.
    static CHINFO ParseRow(const QString &row, int rowIndex, QVector<qint32> &channels);

    static QString ErrorTitle(int rowIndex); // "File format errors, in row %1" (1-based)
};
