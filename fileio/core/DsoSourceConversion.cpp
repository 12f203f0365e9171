#include "fileio/core/DsoSourceConversion.h"

#include "app/core/WorkingFolders.h"
#include "fileio/core/ImportPageBuilder.h"

#include <QDir>
#include <QFile>
#include <QVector>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace dso_source_conversion {

constexpr qint64 kDsoMaxTime = std::numeric_limits<qint64>::max();
// Microvolts per division, largest first.
constexpr qint64 kVoltsPerDivisionSteps[] = {10000000, 5000000, 2000000, 1000000, 500000, 200000,
                                             100000,   50000,   20000,   10000,   5000,   2000};

bool DsoFail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QString DsoTr(const char *text)
{
    return DsoSourceConversion::tr(text);
}

QString DsoNative(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// What the conversion keeps of one source: its samples' temporary file (of
// doubles, removed with the record), their extremes and its thresholds.
struct DsoWorkRecord
{
    const ImportSourceRecord *source = nullptr;
    QString samplePath;
    qint64 sampleCount = 0;
    double maximum = 0;
    double minimum = 0;
    double high = 0;
    double low = 0;
    double unitFactor = 1;
    qint64 triggerOffset = 0; // source samples before its trigger sample

    DsoWorkRecord() = default;
    DsoWorkRecord(const DsoWorkRecord &) = delete;
    DsoWorkRecord &operator=(const DsoWorkRecord &) = delete;
    ~DsoWorkRecord()
    {
        if (!samplePath.isEmpty())
            QFile::remove(samplePath);
    }
};

// The doubles of a temporary sample file, read in blocks from where the
// last read stopped.
class SampleFileReader
{
public:
    bool Open(const QString &path, int blockSamples, QString *error)
    {
        m_file.setFileName(path);
        m_block.resize(size_t(qMax(blockSamples, 1)));
        if (m_file.open(QIODevice::ReadOnly))
            return true;
        return DsoFail(
            error, DsoTr("Cannot read the temporary file %1: %2").arg(DsoNative(path), m_file.errorString()));
    }

    bool Rewind()
    {
        m_next = m_filled = 0;
        return m_file.seek(0);
    }

    // False at the end of the file or on a failed read (HasError()).
    bool Next(double *value)
    {
        if (m_next == m_filled && !Refill())
            return false;
        *value = m_block[m_next++];
        return true;
    }

    bool HasError() const { return m_error; }
    QString ErrorString() const
    {
        return DsoTr("Cannot read the temporary file %1: %2")
            .arg(DsoNative(m_file.fileName()), m_file.errorString());
    }

private:
    bool Refill()
    {
        const qint64 got =
            m_file.read(reinterpret_cast<char *>(m_block.data()), qint64(m_block.size() * sizeof(double)));
        if (got < 0)
            m_error = true;
        m_next = 0;
        m_filled = got > 0 ? size_t(got) / sizeof(double) : 0;
        return m_filled > 0;
    }

    QFile m_file;
    std::vector<double> m_block;
    size_t m_next = 0;
    size_t m_filled = 0;
    bool m_error = false;
};

// The number of a sample field: blanks and a quote before it are passed
// over; false when the field holds no finite number of its own.
bool SampleFieldValue(const char *field, int length, double *value)
{
    const char *end = field + length;
    while (field < end && (*field == ' ' || *field == '\t' || *field == '"'))
        ++field;
    if (field == end)
        return false;
    char *stop = nullptr;
    const double v = std::strtod(field, &stop);
    if (stop == field || stop > end || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool IsBlankSourceLine(const char *line, int length)
{
    for (int i = 0; i < length; ++i) {
        if (line[i] != ' ' && line[i] != '\t')
            return false;
    }
    return true;
}

// One source's samples into its temporary file, with their extremes and the
// source's thresholds.
bool ConvertDsoSource(const ImportSourceRecord &r, DsoWorkRecord &w, const DsoConversionLimits &limits,
                      QString *error)
{
    QFile source(r.sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return DsoFail(error, DsoTr("Cannot open %1: %2").arg(DsoNative(r.sourcePath), source.errorString()));
    w.samplePath = MakeTempFilePath();
    QFile samples(w.samplePath);
    if (!samples.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return DsoFail(error, DsoTr("Cannot write the temporary file %1: %2")
                                  .arg(DsoNative(w.samplePath), samples.errorString()));

    BlockLineReader lines(&source, limits.lineBlockBytes);
    int length = 0;
    for (int n = 1; n < r.dataStartRow && lines.NextLine(&length); ++n) {
    }
    std::vector<double> block;
    block.reserve(size_t(qMax(limits.blockSamples, 1)));
    const auto flush = [&] {
        const qint64 bytes = qint64(block.size() * sizeof(double));
        const bool ok = samples.write(reinterpret_cast<const char *>(block.data()), bytes) == bytes;
        block.clear();
        return ok;
    };
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    const int column = qMax(r.dataColumn, 1);
    while (char *line = lines.NextLine(&length)) {
        if (IsBlankSourceLine(line, length))
            continue;
        LineFields fields(line, length, r.separator ? r.separator : ',');
        int n = 0;
        const char *field = nullptr;
        for (int c = 1; c <= column; ++c) {
            field = fields.Next(&n);
            if (!field)
                break;
        }
        if (!field)
            continue; // a line without the data column (a note, a short footer)
        double value = 0;
        if (!SampleFieldValue(field, n, &value))
            return DsoFail(error, DsoTr("%1, line %2: \"%3\" is not a number.")
                                      .arg(DsoNative(r.sourcePath))
                                      .arg(lines.LineNumber())
                                      .arg(QString::fromLatin1(field, qMin(n, 40))));
        block.push_back(value);
        low = std::min(low, value);
        high = std::max(high, value);
        ++w.sampleCount;
        if (int(block.size()) >= limits.blockSamples && !flush())
            return DsoFail(error, DsoTr("Cannot write the temporary file %1: %2")
                                      .arg(DsoNative(w.samplePath), samples.errorString()));
    }
    if (lines.HasError())
        return DsoFail(error, DsoTr("%1: %2").arg(DsoNative(r.sourcePath), lines.ErrorString()));
    if (!flush() || !samples.flush())
        return DsoFail(error, DsoTr("Cannot write the temporary file %1: %2")
                                  .arg(DsoNative(w.samplePath), samples.errorString()));
    if (w.sampleCount == 0)
        return DsoFail(error, DsoTr("%1 holds no sample in column %2 from row %3 on.")
                                  .arg(DsoNative(r.sourcePath))
                                  .arg(column)
                                  .arg(qMax(r.dataStartRow, 1)));

    w.source = &r;
    w.maximum = high;
    w.minimum = low;
    w.unitFactor = DsoSourceConversion::UnitFactor(r.voltageUnit);
    const double centre = r.inputType == ImportSourceRecord::SingleEnded
                              ? r.thresholdMicrovolts / w.unitFactor
                              : (high + low) / 2;
    const double hysteresis = (high - low) * 0.01;
    w.high = centre + hysteresis;
    w.low = centre - hysteresis;
    w.triggerOffset = qMax<qint64>(0, qint64(r.triggerPosition) - qint64(r.dataStartRow));
    return true;
}

// ceil(m x n / d) for n, d > 0, saturated to the 64-bit range. The product
// may pass 64 bits (a sample far from the trigger at a long interval); the
// 32-bit build has no 128-bit integers, so such a product is divided in
// 32-bit pieces.
qint64 CeilMulDiv(qint64 m, qint64 n, qint64 d)
{
    qint64 p = 0;
    if (!__builtin_mul_overflow(m, n, &p))
        return p / d + (p > 0 && p % d != 0 ? 1 : 0);
    const quint64 um = m < 0 ? quint64(0) - quint64(m) : quint64(m);
    const quint64 un = quint64(n), ud = quint64(d);
    // The 128-bit product hi:lo of the magnitudes.
    const quint64 aLo = quint32(um), aHi = um >> 32, bLo = quint32(un), bHi = un >> 32;
    const quint64 p0 = aLo * bLo, p1 = aLo * bHi, p2 = aHi * bLo, p3 = aHi * bHi;
    const quint64 mid = (p0 >> 32) + quint32(p1) + quint32(p2);
    const quint64 lo = (mid << 32) | quint32(p0);
    const quint64 hi = p3 + (p1 >> 32) + (p2 >> 32) + (mid >> 32);
    if (hi >= ud) // the quotient needs more than 64 bits
        return m < 0 ? std::numeric_limits<qint64>::min() : kDsoMaxTime;
    // hi:lo / d, one bit at a time (hi < d keeps the remainder below d).
    quint64 rem = hi, q = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const bool carry = rem >> 63;
        rem = (rem << 1) | ((lo >> bit) & 1);
        q <<= 1;
        if (carry || rem >= ud) {
            rem -= ud;
            q |= 1;
        }
    }
    if (m < 0) // towards zero, which is the ceiling of a negative quotient
        return q > quint64(kDsoMaxTime) ? std::numeric_limits<qint64>::min() : -qint64(q);
    if (rem != 0)
        ++q;
    return q > quint64(kDsoMaxTime) ? kDsoMaxTime : qint64(q);
}

// The first page row of a source's sample s, so that its trigger sample
// falls on the page's trigger row: T + ceil((s - k) x interval / a).
qint64 PageRowOfSample(qint64 s, qint64 k, qint64 interval, qint64 a, qint64 triggerRow)
{
    qint64 row = 0;
    if (__builtin_add_overflow(CeilMulDiv(s - k, interval, a), triggerRow, &row))
        return triggerRow > 0 ? kDsoMaxTime : 0;
    return row < 0 ? 0 : row;
}

// One channel of the page as it is filled pass after pass: a single-ended
// source or a differential pair (both bits carrying the difference's
// level), with the sample it stands on.
class PageChannel
{
public:
    PageChannel(DsoWorkRecord &timing, quint64 mask, qint64 a, qint64 triggerRow)
        : m_mask(mask), m_interval(timing.source->sampleIntervalPs), m_k(timing.triggerOffset), m_a(a),
          m_triggerRow(triggerRow), m_high(timing.high), m_low(timing.low), m_count(timing.sampleCount)
    {
        m_row = PageRowOfSample(0, m_k, m_interval, m_a, m_triggerRow);
    }

    bool OpenSingleEnded(DsoWorkRecord &w, int blockSamples, QString *error)
    {
        return m_positive.Open(w.samplePath, blockSamples, error);
    }

    // The legs' samples paired up to the shorter leg; the threshold is the
    // middle of the difference's range, with 1 % of it as hysteresis.
    bool OpenDifferential(DsoWorkRecord &plus, DsoWorkRecord &minus, int blockSamples, QString *error)
    {
        m_differential = true;
        if (!m_positive.Open(plus.samplePath, blockSamples, error) ||
            !m_negative.Open(minus.samplePath, blockSamples, error))
            return false;
        if (qMin<qint64>(plus.sampleCount, blockSamples) != qMin<qint64>(minus.sampleCount, blockSamples))
            return DsoFail(error, DsoTr("The legs of the differential pair %1 and %2 hold %3 and %4 samples.")
                                      .arg(plus.source->name, minus.source->name)
                                      .arg(plus.sampleCount)
                                      .arg(minus.sampleCount));
        m_count = qMin(plus.sampleCount, minus.sampleCount);
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        double p = 0, q = 0;
        for (qint64 s = 0; s < m_count; ++s) {
            if (!m_positive.Next(&p) || !m_negative.Next(&q))
                return DsoFail(error, ReadError());
            low = std::min(low, p - q);
            high = std::max(high, p - q);
        }
        if (!m_positive.Rewind() || !m_negative.Rewind())
            return DsoFail(error, m_positive.ErrorString());
        const double centre = (high + low) / 2;
        const double hysteresis = (high - low) * 0.01;
        m_high = centre + hysteresis;
        m_low = centre - hysteresis;
        return true;
    }

    // The row after the channel's last sample.
    qint64 EndRow() const { return PageRowOfSample(m_count, m_k, m_interval, m_a, m_triggerRow); }

    // Sets the channel's bits in rows[0, passEnd - passStart) for the page
    // rows from passStart, reading on from where the last pass stopped.
    bool Fill(quint64 *rows, qint64 passStart, qint64 passEnd, QString *error)
    {
        const qint64 end = std::min(passEnd, EndRow());
        qint64 row = std::max(m_row, passStart);
        while (row < end) {
            if (m_sample < 0 || row >= m_sampleEnd) {
                if (!Advance())
                    return DsoFail(error, ReadError());
                row = std::max(row, PageRowOfSample(m_sample, m_k, m_interval, m_a, m_triggerRow));
                continue;
            }
            const qint64 stop = std::min(m_sampleEnd, end);
            if (m_level) {
                for (qint64 j = row; j < stop; ++j)
                    rows[j - passStart] |= m_mask;
            }
            row = stop;
        }
        m_row = row;
        return true;
    }

private:
    QString ReadError() const
    {
        return m_negative.HasError() ? m_negative.ErrorString() : m_positive.ErrorString();
    }

    bool Advance()
    {
        double value = 0;
        if (!m_positive.Next(&value))
            return false;
        if (m_differential) {
            double minus = 0;
            if (!m_negative.Next(&minus))
                return false;
            value -= minus;
            if (m_sample < 0)
                m_level = (m_high + m_low) / 2 < value;
        } else if (m_sample < 0) {
            m_level = value > (m_high + m_low) / 2;
        }
        if (m_sample >= 0 || m_differential) {
            if (value > m_high)
                m_level = true;
            else if (value < m_low)
                m_level = false;
        }
        ++m_sample;
        m_sampleEnd = PageRowOfSample(m_sample + 1, m_k, m_interval, m_a, m_triggerRow);
        return true;
    }

    quint64 m_mask;
    qint64 m_interval;
    qint64 m_k;
    qint64 m_a;
    qint64 m_triggerRow;
    double m_high;
    double m_low;
    qint64 m_count;
    bool m_differential = false;
    SampleFileReader m_positive;
    SampleFileReader m_negative;
    qint64 m_sample = -1;   // the sample the channel stands on
    qint64 m_sampleEnd = 0; // the row after it
    qint64 m_row = 0;       // the first row not yet filled
    bool m_level = false;
};

QString DsoChannelLabelName(const ImportSourceRecord &r)
{
    return QString(r.name).remove(QLatin1Char(' ')).left(32);
}

} // namespace dso_source_conversion

using namespace dso_source_conversion;

double DsoSourceConversion::UnitFactor(qint32 voltageUnit)
{
    return voltageUnit == ImportSourceRecord::MilliVolts   ? 1000.0
           : voltageUnit == ImportSourceRecord::MicroVolts ? 1.0
                                                           : 1000000.0;
}

double DsoSourceConversion::MilliVoltsPerLevel(qint32 voltageUnit)
{
    return UnitFactor(voltageUnit) / 1000.0;
}

qint64 DsoSourceConversion::VoltsPerDivision(double peak, double unitFactor)
{
    qint64 chosen = kVoltsPerDivisionSteps[0];
    for (qint64 step : kVoltsPerDivisionSteps) {
        if (4.0 * double(step) / unitFactor > peak)
            chosen = step;
    }
    return chosen;
}

bool DsoSourceConversion::ConvertDsoSources(ImportPageBuilder &builder, const QString &output,
                                            const ImportSourceRecord *records, int count, QString *error,
                                            const DsoConversionLimits &limits)
{
    builder.Reset();
    builder.SetReadOk(0);
    if (count > MaxSources)
        return DsoFail(
            error, tr("A page takes at most %1 oscilloscope sources, not %2.").arg(MaxSources).arg(count));
    QVector<const ImportSourceRecord *> used;
    for (int i = 0; records && i < count; ++i) {
        if (!records[i].sourcePath.isEmpty())
            used.append(&records[i]);
    }
    if (used.isEmpty())
        return DsoFail(error, tr("No oscilloscope source was added."));

    // The page interval: the smallest of the sources', so that no source
    // sample falls between two page samples.
    qint64 a = 0;
    for (const ImportSourceRecord *r : used) {
        if (r->sampleIntervalPs <= 0)
            return DsoFail(error, tr("The sample interval of %1 is not above 0.").arg(r->name));
        a = a == 0 ? r->sampleIntervalPs : qMin(a, r->sampleIntervalPs);
    }
    builder.SetSampleRate(1e12 / double(a));

    std::vector<std::unique_ptr<DsoWorkRecord>> work;
    for (const ImportSourceRecord *r : used) {
        work.push_back(std::make_unique<DsoWorkRecord>());
        if (!ConvertDsoSource(*r, *work.back(), limits, error))
            return false;
    }

    // The page's trigger row: the latest trigger of the sources.
    qint64 latest = 0;
    for (const auto &w : work) {
        // Truncated, as the offset is never negative; a product past 64 bits
        // puts the row beyond any page, where its ceiling serves as well.
        const qint64 offset = w->triggerOffset, interval = w->source->sampleIntervalPs;
        qint64 product = 0;
        const qint64 row = __builtin_mul_overflow(offset, interval, &product) ? CeilMulDiv(offset, interval, a)
                                                                            : product / a;
        latest = std::max(latest, row);
    }
    if (latest > std::numeric_limits<qint32>::max())
        return DsoFail(error, tr("The trigger lies further into the sources than a page reaches."));
    const qint64 triggerRow = qint64(latest);
    builder.SetTriggerSample(qint32(triggerRow));

    // Single-ended sources on their own, differential legs paired in order
    // of their records; a leg left without a partner keeps its bit at 0.
    std::vector<std::unique_ptr<PageChannel>> channels;
    DsoWorkRecord *waiting = nullptr;
    qint64 rowCount = 1;
    for (const auto &w : work) {
        const ImportSourceRecord &r = *w->source;
        const quint64 bit = quint64(1) << r.index;
        rowCount = std::max(
            rowCount, PageRowOfSample(w->sampleCount, w->triggerOffset, r.sampleIntervalPs, a, triggerRow));
        if (r.inputType == ImportSourceRecord::SingleEnded) {
            channels.push_back(std::make_unique<PageChannel>(*w, bit, a, triggerRow));
            if (!channels.back()->OpenSingleEnded(*w, limits.blockSamples, error))
                return false;
        } else if (!waiting) {
            waiting = w.get();
        } else {
            const bool currentIsPlus = r.inputType == ImportSourceRecord::DifferentialPlus;
            DsoWorkRecord &plus = currentIsPlus ? *w : *waiting;
            DsoWorkRecord &minus = currentIsPlus ? *waiting : *w;
            const quint64 mask = bit | quint64(1) << waiting->source->index;
            channels.push_back(std::make_unique<PageChannel>(plus, mask, a, triggerRow));
            if (!channels.back()->OpenDifferential(plus, minus, limits.blockSamples, error))
                return false;
            waiting = nullptr;
        }
    }
    qint64 spanPs = 0;
    if (__builtin_mul_overflow(std::max(rowCount - 1, triggerRow), a, &spanPs))
        return DsoFail(error, tr("The sources span more time than a page holds."));

    for (const auto &w : work) {
        if (w->source->inputType != ImportSourceRecord::DifferentialMinus)
            builder.AddLabel(DsoChannelLabelName(*w->source), 1, w->source->index);
    }
    QVector<ImportPageBuilder::ScopeTrace> traces;
    for (const auto &w : work) {
        const ImportSourceRecord &r = *w->source;
        if (!r.importAsTrace)
            continue;
        const double peak = std::max(std::fabs(w->maximum), std::fabs(w->minimum));
        builder.AddDsoLabel(DsoChannelLabelName(r) + QStringLiteral("DSO"), 1,
                            ImportPageBuilder::FirstTraceChannel + traces.size(),
                            VoltsPerDivision(peak, w->unitFactor));
        ImportPageBuilder::ScopeTrace trace;
        trace.samplePath = w->samplePath;
        trace.sampleCount = w->sampleCount;
        trace.samplePeriodPs = r.sampleIntervalPs;
        trace.triggerSample = qint32(qMin<qint64>(w->triggerOffset, std::numeric_limits<qint32>::max()));
        trace.milliVoltsPerLevel = MilliVoltsPerLevel(r.voltageUnit);
        traces.append(trace);
    }

    // The rows in passes, each stored as its changes.
    const qint64 passRows = std::max<qint64>(1, std::min(limits.passRows, rowCount));
    std::unique_ptr<quint64[]> rows(new (std::nothrow) quint64[size_t(passRows)]);
    if (!rows)
        return DsoFail(error, tr("There is no memory for %1 page rows.").arg(passRows));
    quint64 last = 0;
    qint64 lastTime = 0;
    for (qint64 start = 0; start < rowCount; start += passRows) {
        const qint64 end = std::min(rowCount, start + passRows);
        std::fill(rows.get(), rows.get() + (end - start), quint64(0));
        for (const auto &channel : channels) {
            if (!channel->Fill(rows.get(), start, end, error))
                return false;
        }
        for (qint64 j = start; j < end; ++j) {
            const quint64 row = rows[size_t(j - start)];
            if (j > 0 && row == last)
                continue;
            const qint64 time = j * a;
            if (!builder.AppendRow(time - lastTime, row))
                return DsoFail(error, builder.ErrorString());
            last = row;
            lastTime = time;
        }
    }
    const qint64 finalTime = (rowCount - 1) * a;
    if (!builder.AppendRow(finalTime - lastTime, last))
        return DsoFail(error, builder.ErrorString());

    if (!builder.WritePage(output, a, finalTime, traces, triggerRow * a))
        return DsoFail(error, builder.ErrorString());
    builder.SetReadOk(1);
    return true;
}
