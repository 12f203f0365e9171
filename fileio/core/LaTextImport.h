#pragma once

#include "fileio/core/ImportSourceRecord.h"

#include <QCoreApplication>
#include <QString>

class ImportPageBuilder;

// The readers of foreign logic-analyzer text: the Agilent module CSV, the
// Tektronix TLA data exchange text, the other LA text and the delimited LA
// text of the wizard's settings page. Each declares one label per signal
// column, appends one row per distinct time (times in picoseconds; the last
// line is stored one sample period long), sets the builder's sample rate
// and ReadOk, and writes the page file. Values are masked to their column's
// width; bits beyond channel 63 are left out with a warning on the builder.
//
// Load* fill the builder only (and give the sample period of the last
// line); Read* also write the page file at output. Both refuse a damaged
// source with a reason in *error and leave ReadOk 0; nothing is written
// then.
class LaTextImport
{
    Q_DECLARE_TR_FUNCTIONS(LaTextImport)
public:
    enum Radix
    {
        Binary = 0,
        Hexadecimal = 1,
        Decimal = 2
    };
    enum ColumnKind
    {
        TimeColumn = 0,
        ValueColumn = 1,
        SampleNumberColumn = 2,
        SingleBitColumn = 3
    };
    static constexpr int MaxColumns = 128;
    static constexpr int MaxValueBits = 64;
    // The default rates of the readers, Hz.
    static constexpr double AgilentDefaultRate = 500000000.0;
    static constexpr double TlaRate = 1000000000.0;
    static constexpr double OtherTextRate = 200000000.0;

    struct Column
    {
        QString name;
        int kind = TimeColumn;
        int radix = Binary;
        int width = 0;
        int exponent = 0;
    };

    // The value at the start of text: hexadecimal or binary digits up to the
    // first other character, or a decimal integer (leading blanks, a sign).
    // *digits (when given) tells whether any digit was read.
    static qint64 ParseFieldValue(const char *text, int radix, bool *digits = nullptr);
    // An Agilent column declaration, the text after "COLUMN". False when it
    // has no quoted name.
    static bool ParseColumnLine(const QByteArray &text, Column *column);
    // A TLA column header "name[range](radix)".
    static Column ParseTlaColumnHeader(const QByteArray &field);

    static bool LoadAgilentCsv(ImportPageBuilder &builder, const QString &source, qint64 *periodPs,
                               QString *error);
    static bool LoadTlaExchange(ImportPageBuilder &builder, const QString &source, qint64 *periodPs,
                                QString *error);
    static bool LoadOtherLaText(ImportPageBuilder &builder, const QString &source, qint64 *periodPs,
                                QString *error);
    static bool LoadDelimitedLaText(ImportPageBuilder &builder, const QString &source,
                                    const ImportSourceRecord &settings, qint64 *periodPs, QString *error);

    static bool ReadAgilentCsv(ImportPageBuilder &builder, const QString &source, const QString &output,
                               QString *error);
    static bool ReadTlaExchange(ImportPageBuilder &builder, const QString &source, const QString &output,
                                QString *error);
    static bool ReadOtherLaText(ImportPageBuilder &builder, const QString &source, const QString &output,
                                QString *error);
    static bool ReadDelimitedLaText(ImportPageBuilder &builder, const QString &source, const QString &output,
                                    const ImportSourceRecord &settings, QString *error);
};
