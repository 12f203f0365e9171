#include "waveform/core/PulseStatistics.h"

#include "waveform/core/StoreRowBatch.h"
#include "waveform/core/WaveformStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

QVector<PulseStatistics::Entry> PulseStatistics::Measure(const WaveformStore &store, int channel, Mode mode)
{
    QVector<Entry> table;
    const qint64 n = store.RecordCount();
    if (n < 2 || channel < 0 || channel >= 8 * store.BytesPerRow())
        return table;
    // Widths repeat a lot: a hash finds a width's entry, the vector keeps the
    // order of first occurrence.
    QHash<qint64, int> where;
    RowBits bit;
    bit.SetBit(channel);
    StoreRowBatch rows(store, false);
    bool level = !(rows.At(0) & bit).IsZero();
    qint64 lastEdge = -1;
    quint64 lastTime = 0;
    for (qint64 r = rows.FindChange(1, true, bit, level ? bit : RowBits()); r >= 0;
         r = rows.FindChange(r + 1, true, bit, level ? bit : RowBits())) {
        level = !level;
        // Rising here ends a low pulse, falling a high one.
        const bool wanted = mode == AllPulses || (mode == LowPulses) == level;
        const quint64 t = rows.Time(r);
        if (lastEdge >= 0 && wanted) {
            const qint64 width = qint64(t - lastTime);
            auto it = where.find(width);
            if (it == where.end()) {
                where.insert(width, table.size());
                table.append(Entry{width, 1});
            } else {
                ++table[*it].count;
            }
        }
        lastEdge = r;
        lastTime = t;
    }
    return table;
}

QByteArray PulseStatistics::FormatTable(const QVector<Entry> &table)
{
    QByteArray out("Time(ps),Count\n");
    for (const Entry &e : table)
        out += QByteArray::number(e.width) + ',' + QByteArray::number(e.count) + '\n';
    return out;
}

QString PulseStatistics::FileName(int channel, Mode mode)
{
    return QStringLiteral("Ch%1_Calculate_%2.csv").arg(channel).arg(QChar::fromLatin1(char(mode)));
}

QString PulseStatistics::WriteTable(const QString &folder, int channel, Mode mode,
                                    const QVector<Entry> &table, QString *error)
{
    const QDir dir(folder);
    const QString name = FileName(channel, mode);
    const QString stem = name.left(name.size() - 4);
    for (int k = 1; k <= 1000; ++k) {
        const QString path = dir.filePath(k == 1 ? name : QStringLiteral("%1-%2.csv").arg(stem).arg(k));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const QByteArray text = FormatTable(table);
            if (file.write(text) != text.size() || !file.flush()) {
                if (error)
                    *error = file.errorString();
                file.close();
                file.remove();
                return QString();
            }
            return path;
        }
        const QFileInfo taken(path);
        if (!taken.exists() && !taken.isSymLink()) {
            if (error)
                *error = file.errorString();
            return QString();
        }
    }
    if (error)
        *error = tr("no free file name for %1").arg(name);
    return QString();
}
