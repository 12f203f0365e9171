#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVector>
#include <QtGlobal>

class SummaryIndex;
class WaveformStore;

// The pulse-width table of one channel: every width between two successive
// edges, with how often it occurs, in order of first occurrence; written as
// the CSV "Ch<channel>_Calculate_<mode>.csv" of the working folder.
class PulseStatistics
{
    Q_DECLARE_TR_FUNCTIONS(PulseStatistics)
public:
    // Which pulses count: both levels, high pulses or low pulses.
    enum Mode : char
    {
        AllPulses = 'A',
        HighPulses = 'H',
        LowPulses = 'L'
    };

    struct Entry
    {
        qint64 width = 0; // ps
        qint64 count = 0;
        bool operator==(const Entry &o) const { return width == o.width && count == o.count; }
    };

    // Widths (ps) below this are counted in a direct array, the rarer
    // longer ones through a hash.
    static constexpr qint64 DirectWidths = qint64(1) << 20;

    // The part before the first edge and after the last is never counted. A
    // channel outside the store's rows has no edges. summary: the store's
    // decoded activity summary, or null; with it the blocks in which the
    // channel holds its level are not read.
    static QVector<Entry> Measure(const WaveformStore &store, int channel, Mode mode,
                                  const SummaryIndex *summary = nullptr);

    // "Time(ps),Count\n" and one "width,count\n" line per entry.
    static QByteArray FormatTable(const QVector<Entry> &table);
    static QString FileName(int channel, Mode mode);

    // Writes the table into folder under FileName, created exclusively so an
    // existing file (or a link planted under that name) is never followed or
    // overwritten: a taken name gets "-2", "-3", ... before ".csv". Returns
    // the path written, or an empty text with error set.
    static QString WriteTable(const QString &folder, int channel, Mode mode, const QVector<Entry> &table,
                              QString *error);
};
