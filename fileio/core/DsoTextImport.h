#pragma once

#include "fileio/core/ImportSourceRecord.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

// The text side of an oscilloscope source (one channel per text or CSV
// file): the keywords of its head, the cells its settings refer to, its
// first rows for a preview and the threshold texts of the wizard. Rows and
// columns count from 1 wherever they are stored, shown or read.
class DsoTextImport
{
    Q_DECLARE_TR_FUNCTIONS(DsoTextImport)
public:
    // The lines of a source's head that the keywords are looked for in.
    static constexpr int HeaderLines = 10;

    enum IntervalKeyword
    {
        NoIntervalKeyword = 0,
        IntervalKeywordFound = 1, // "SampleInterval" or "SamplingInterval": seconds
        RateKeywordFound = 2      // "SampleRate" or "SamplingRate": Hz
    };
    struct HeaderKeywords
    {
        int interval = NoIntervalKeyword;
        bool trigger = false;
    };

    // Looks for the interval (or rate) and trigger keywords in the first ten
    // lines of the record's source and stores what it finds in the record:
    // its interval (ps) and the cell that holds it (an interval keyword also
    // clears intervalByHand), its trigger position and the trigger cell
    // (clearing triggerByHand). A keyword whose value is no positive number
    // is passed over. A source of fewer than ten lines is not looked at.
    static HeaderKeywords DetectFileHeader(ImportSourceRecord &record);

    // The number in the cell (row, column) of a source's lines split at
    // separator, quotes and blanks around it ignored. False when the source
    // does not open, has no such cell or the cell holds no number.
    static bool ReadCell(const QString &path, char separator, int row, int column, double *value);

    // The record's interval read from its interval cell (seconds). False,
    // the record unchanged, without a cell holding a positive interval of at
    // least one picosecond.
    static bool ReadIntervalFromReference(ImportSourceRecord &record);
    // The record's trigger position read from its trigger cell (a sample
    // number, at least 1); false, the record unchanged, without one.
    static bool ReadTriggerFromReference(ImportSourceRecord &record);

    // The first count lines of the record's source from its data start row,
    // each split into its fields (empty fields kept). Empty when the source
    // does not open.
    static QVector<QStringList> PreviewRows(const ImportSourceRecord &record, int count);

    // The threshold text of the wizard in microvolts: its leading number in
    // the unit that ends it ("mV", "uV", else volts), so "1.490V" gives
    // 1,490,000. A text without a number gives 0.
    static qint32 ParseThreshold(const QString &text);

    // The rate (Hz) of an interval, for the wizard's rate field: the value
    // in the largest of GHz, MHz, KHz and Hz that keeps it below 1000, and
    // that unit's index (0 GHz to 3 Hz).
    static double RateInUnit(qint64 intervalPs, int *unit);
    // The interval (ps, rounded) of a rate typed in unit (0 GHz to 3 Hz);
    // 0 for a rate that is not above 0 or an interval below 1 ps.
    static qint64 IntervalOfRate(double rate, int unit);
};
