// Firmware words of every module through the decode entry, against records
// and statistics written by hand from the protocol's description: one data
// row per file of tests/data/protocol/<bus>/. A module adds files, not code.
//
// File form ("#" starts a comment):
//   module <reported id>
//   rate <Hz>                      optional: the sample rate of the run
//   words / <hex words...> / end   the firmware words, little-endian in the chunk
//   record <time ps> | <field 0> | <field 1> | ...
//                                  fields: int:<n>, text:<text>, bytes:<hex bytes>, none
//   flags <n>                      the flag byte of the record before (default 0)
//   stat <row/child/...> transactions=<n> bytes=<n> [records=<n,n>]
//   stats none                     the module keeps no statistics
//   lost <n>                       the lost count after the run
// Every file is decoded whole, word by word, and cut into two chunks at every
// byte (mode 3 first, 2 after, 1 last, 0 at the end); all give the same.

#include "PAReportRecordList.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/modules/ProgramProtocolModules.h"
#include "tests/support/testbus/ui/TestBusModule.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QtEndian>
#include <QtTest>

namespace {

// Turns each golden file into a QtTest data row, parses it into a Golden and compares that with
// one Run per way of cutting the words. Parse and Decode both answer with a bool and an error
// text, which golden() turns into the failure message. Decode builds a new module for each run, so
// nothing left over from one cutting can reach the next. The module table is shared by all rows,
// so initTestCase has to fill it before the first selection.
struct StatExpectation
{
    QStringList path;
    // Both counts are compared for each stat line, so a line that leaves one out expects -1.
    qint32 transactions = -1;
    qint32 bytes = -1;
    QVector<qint32> records;
    // Set by "records=" even when no number follows it, which tells "expect an empty list" from
    // "do not compare the list".
    bool checkRecords = false;
};

// The parsed content of one file. Parse appends to the lists and does not clear them, so it needs
// a fresh object.
struct Golden
{
    int module = 0;
    // 0 leaves the sample rate in the module's parameter block as selection set it.
    quint64 rate = 0;
    QByteArray words;
    QVector<PAReportRecord> records;
    QVector<StatExpectation> stats;
    // Compared in both directions: without a "stats none" line the module has to deliver
    // statistics.
    bool noStats = false;
    // -1 means the file says nothing about lost words, and the count is not compared.
    int lost = -1;
};

// Converts one cell of a record line. An invalid QVariant is also the proper result for "none", so
// the caller must tell failure by the error text, which is left untouched on success.
QVariant Field(const QString &cell, QString *error)
{
    const QString text = cell.trimmed();
    if (text == QLatin1String("none"))
        return QVariant();
    const int colon = text.indexOf(QLatin1Char(':'));
    const QString kind = text.left(colon);
    const QString value = text.mid(colon + 1);
    bool ok = false;
    if (kind == QLatin1String("int")) {
        // Base 0 lets the prefix choose the base: "0x10" is 16, and "010" is octal 8.
        const qlonglong n = value.toLongLong(&ok, 0);
        if (ok)
            return n >= INT_MIN && n <= INT_MAX ? QVariant(int(n)) : QVariant(n);
    } else if (kind == QLatin1String("text")) {
        // The cell was trimmed as a whole, so blanks at its end are gone while blanks right after
        // the colon stay. A "|" or "#" cannot occur in the value, because Parse splits and cuts
        // there first.
        return value;
    } else if (kind == QLatin1String("bytes")) {
        const QByteArray bytes = QByteArray::fromHex(value.toLatin1());
        // fromHex does not report errors, so the digits are counted against the bytes. "01 02"
        // gives 2 bytes for 4 digits and passes; "012" gives 2 bytes for 3 digits and is refused.
        if (bytes.size() * 2 == QString(value).remove(QLatin1Char(' ')).size())
            return bytes;
    }
    *error = QStringLiteral("bad field \"%1\"").arg(text);
    return QVariant();
}

// Reads the file line by line with one piece of state, whether it is inside a words block. The
// first bad line ends the parse, and the golden object then holds what was read up to there.
bool Parse(const QString &path, Golden *golden, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = file.errorString();
        return false;
    }
    bool inWords = false;
    int number = 0;
    // Captures by reference, so the message carries the number of the line being read at the time
    // of the call.
    const auto fail = [&](const QString &why) {
        *error = QStringLiteral("%1:%2: %3").arg(path).arg(number).arg(why);
        return false;
    };
    while (!file.atEnd()) {
        ++number;
        QString line = QString::fromUtf8(file.readLine());
        // Without a "#" indexOf gives -1, and left(-1) returns the whole line, so lines without a
        // comment pass unchanged.
        line = line.left(line.indexOf(QLatin1Char('#'))).trimmed();
        if (line.isEmpty())
            continue;
        // Inside the block each line is taken as hex words until "end", so keywords are not
        // recognised here.
        if (inWords) {
            if (line == QLatin1String("end")) {
                inWords = false;
                continue;
            }
            for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                bool ok = false;
                // Fixes the byte order whatever the host: the word 20001123 is appended as the
                // bytes 23 11 00 20.
                const quint32 w = qToLittleEndian(word.toUInt(&ok, 16));
                if (!ok || word.size() > 8)
                    return fail(QStringLiteral("bad word \"%1\"").arg(word));
                golden->words.append(reinterpret_cast<const char *>(&w), 4);
            }
            continue;
        }
        const QString key = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1).trimmed();
        bool ok = true;
        if (key == QLatin1String("module")) {
            golden->module = rest.toInt(&ok);
        } else if (key == QLatin1String("rate")) {
            golden->rate = rest.toULongLong(&ok);
        } else if (key == QLatin1String("words")) {
            inWords = true;
        } else if (key == QLatin1String("record")) {
            const QStringList cells = rest.split(QLatin1Char('|'));
            PAReportRecord record;
            record.time = cells[0].trimmed().toLongLong(&ok);
            // The first cell is the time, so a line with four cells has three fields. The check
            // comes before the loop because the loop writes into values by index.
            if (cells.size() - 1 > PAReportRecord::kFieldCount)
                return fail(QStringLiteral("more fields than a record has"));
            for (int i = 1; i < cells.size(); ++i) {
                QString why;
                record.values[i - 1] = Field(cells[i], &why);
                if (!why.isEmpty())
                    return fail(why);
            }
            golden->records.append(record);
        } else if (key == QLatin1String("flags")) {
            // Applies to the record read last, so the line has to follow its record. Base 0
            // accepts 0x80 as well as 128.
            const int flags = rest.trimmed().toInt(&ok, 0);
            if (!ok || flags < 0 || flags > 255 || golden->records.isEmpty())
                return fail(QStringLiteral("flags need a record before them and a value of 0 to 255"));
            golden->records.last().flags = quint8(flags);
        } else if (key == QLatin1String("stat")) {
            StatExpectation stat;
            const QStringList parts = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            stat.path = parts.value(0).split(QLatin1Char('/'));
            // Stops at the first bad part; otherwise the next good one would set ok back to true
            // and hide the error.
            for (int i = 1; i < parts.size() && ok; ++i) {
                const QString name = parts[i].section(QLatin1Char('='), 0, 0);
                const QString value = parts[i].section(QLatin1Char('='), 1);
                if (name == QLatin1String("transactions")) {
                    stat.transactions = value.toInt(&ok);
                } else if (name == QLatin1String("bytes")) {
                    stat.bytes = value.toInt(&ok);
                } else if (name == QLatin1String("records")) {
                    stat.checkRecords = true;
                    for (const QString &n : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                        stat.records.append(n.toInt(&ok));
                } else {
                    ok = false;
                }
            }
            golden->stats.append(stat);
        } else if (key == QLatin1String("stats") && rest == QLatin1String("none")) {
            golden->noStats = true;
        } else if (key == QLatin1String("lost")) {
            golden->lost = rest.toInt(&ok);
        } else {
            return fail(QStringLiteral("unknown line \"%1\"").arg(line));
        }
        if (!ok)
            return fail(QStringLiteral("bad value in \"%1\"").arg(line));
    }
    // The file ended inside a words block, so whatever followed a forgotten "end" was read as
    // words.
    if (inWords)
        return fail(QStringLiteral("words without end"));
    // 0 is the default of a file without a module line, so an explicit "module 0" is refused too.
    if (golden->module == 0)
        return fail(QStringLiteral("no module"));
    return true;
}

struct Run
{
    std::vector<PAReportRecord> records;
    bool hasStats = false;
    StatRowList stats;
    int lost = 0;
};

// Decodes the words in chunks cut at the given byte positions.
bool Decode(const Golden &golden, const QVector<int> &cuts, Run *run, QString *error)
{
    // Selection creates the parameters and the decoder, so it has to come before the rate and the
    // outputs are set.
    cProtocolModule module;
    if (!ProtocolModule_Select(&module, golden.module)) {
        *error = QStringLiteral("no module %1").arg(golden.module);
        return false;
    }
    if (golden.rate)
        ProtocolConfigBlock::Write<quint64>(ProtocolModule_ParamData(&module), ProtocolConfigBlock::SampleRateOffset,
                                            golden.rate);
    QMutex mutex;
    PAReportRecordList store;
    ProtocolModule_Decoder(&module)->SetOutput(&mutex, &store);
    ProtocolModule_SetOutputs(&module, nullptr, nullptr, 0);
    ProtocolModule_ResetRun(&module);
    const auto *bytes = reinterpret_cast<const quint8 *>(golden.words.constData());
    QVector<int> bounds = cuts;
    // With both ends added, each neighbouring pair of bounds is one chunk. The cuts must therefore
    // be ascending and lie inside the data.
    bounds.prepend(0);
    bounds.append(golden.words.size());
    for (int i = 0; i + 1 < bounds.size(); ++i) {
        // Twelve bytes cut at 4 and 8 give bounds 0, 4, 8, 12 and the modes 3, 2, 1. A single
        // chunk is first and last at once and goes in as 3, with no mode 1 call.
        const int mode = i == 0 ? 3 : (i + 2 == bounds.size() ? 1 : 2);
        ProtocolModule_Decode(&module, bytes + bounds[i], bounds[i + 1] - bounds[i], mode);
    }
    // The closing call carries no data and must precede the reading of records, statistics and
    // lost count below.
    ProtocolModule_Decode(&module, nullptr, 0, 0);
    // Copied, because the store is local and ends with this function.
    run->records = store.records;
    run->hasStats = ProtocolModule_StatRows(&module, &run->stats);
    run->lost = ProtocolModule_Decoder(&module)->LostCount();
    return true;
}

// Walks down one level per name and takes the first match on each. The result points into rows and
// is valid as long as they are; an empty path or a missing name gives null.
const PTC_STAT *FindRow(const StatRowList &rows, const QStringList &path)
{
    const StatRowList *level = &rows;
    const PTC_STAT *found = nullptr;
    for (const QString &name : path) {
        found = nullptr;
        for (const PTC_STAT &row : *level) {
            if (row.Name() == name) {
                found = &row;
                break;
            }
        }
        if (!found)
            return nullptr;
        level = &found->children;
    }
    return found;
}

// Text for failure messages: the time, then the valid values, with byte arrays in hex. Invalid
// values are skipped, so a value's place in the text is not its field number, and the flags are
// not shown.
QString Describe(const PAReportRecord &record)
{
    QStringList cells{QString::number(record.time)};
    for (const QVariant &v : record.values) {
        if (!v.isValid())
            continue;
        cells << (v.type() == QVariant::ByteArray ? QString::fromLatin1(v.toByteArray().toHex(' ')) : v.toString());
    }
    return cells.join(QStringLiteral(" | "));
}

} // namespace

class TestProtocolGoldenRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void golden_data();
    void golden();
};

// The table is static, so it is brought back to its start-up state before the program's modules
// and TestBus are added.
void TestProtocolGoldenRecords::initTestCase()
{
    ProtocolModuleTable::RestoreStartUpState();
    RegisterProgramProtocolModules();
    QVERIFY(RegisterTestBusModules());
}

// Looks exactly one folder deep for "*.golden". Sorting by name keeps the order of the rows the
// same on each machine.
void TestProtocolGoldenRecords::golden_data()
{
    QTest::addColumn<QString>("path");
    const QDir root(QStringLiteral(LUMIDEX_TEST_DATA_DIR "/protocol"));
    for (const QString &bus : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(root.filePath(bus));
        for (const QString &file : folder.entryList({QStringLiteral("*.golden")}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(bus + QLatin1Char('/') + file)) << folder.filePath(file);
    }
}

void TestProtocolGoldenRecords::golden()
{
    QFETCH(QString, path);
    Golden golden;
    QString error;
    QVERIFY2(Parse(path, &golden, &error), qPrintable(error));

    // Starts with one empty cutting, the whole data in one chunk. For 8 bytes there follow the
    // word cutting {4} and the single cuts 1 to 7, nine runs in all, so the decoding work grows
    // with the square of the file's size.
    QVector<QVector<int>> cuttings = {{}};
    QVector<int> everyWord;
    for (int at = 4; at < golden.words.size(); at += 4)
        everyWord << at;
    cuttings << everyWord;
    for (int at = 1; at < golden.words.size(); ++at)
        cuttings << QVector<int>{at};

    for (const QVector<int> &cuts : cuttings) {
        Run run;
        QVERIFY2(Decode(golden, cuts, &run, &error), qPrintable(error));
        // Names the first cut alone, so the word-by-word run also reads "chunks cut at 4".
        const QString how = cuts.isEmpty() ? QStringLiteral("one chunk")
                                           : QStringLiteral("chunks cut at %1").arg(cuts.first());
        // A failed check leaves the function, so the loop below can index both lists by the same
        // i.
        QVERIFY2(int(run.records.size()) == golden.records.size(),
                 qPrintable(QStringLiteral("%1: %2 records, %3 expected").arg(how).arg(run.records.size()).arg(golden.records.size())));
        // Both descriptions go into a single arg call, so a "%4" inside a decoded text is not
        // taken for a placeholder.
        for (int i = 0; i < golden.records.size(); ++i)
            QVERIFY2(run.records[size_t(i)] == golden.records[i],
                     qPrintable(QStringLiteral("%1: record %2 is %3, expected %4")
                                    .arg(how)
                                    .arg(i)
                                    .arg(Describe(run.records[size_t(i)]), Describe(golden.records[i]))));
        QCOMPARE(run.hasStats, !golden.noStats);
        for (const StatExpectation &expected : golden.stats) {
            // Null when the path is not in the tree; the check that follows prints the path and
            // keeps the null from being used.
            const PTC_STAT *row = FindRow(run.stats, expected.path);
            QVERIFY2(row, qPrintable(expected.path.join(QLatin1Char('/'))));
            QCOMPARE(row->transactions, expected.transactions);
            QCOMPARE(row->bytes, expected.bytes);
            if (expected.checkRecords)
                QCOMPARE(row->records, expected.records);
        }
        if (golden.lost >= 0)
            QCOMPARE(run.lost, golden.lost);
    }
}

// The moc file is included below because the Q_OBJECT class is declared in this source file.
LUMIDEX_TEST_MAIN(TestProtocolGoldenRecords)
#include "TestProtocolGoldenRecords.moc"
