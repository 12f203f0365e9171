/*
 * Drives the device library of the tests through its C control functions, which are looked up by
 * name when the object is built. One flag records whether the library loaded and has every name;
 * most methods check it and otherwise do nothing or return an empty, zero or false result. Texts
 * and blocks of unknown size are fetched in two calls, first with a null buffer for the length and
 * then with a buffer of that size. The log methods build on this to give a test the calls the
 * library received, with their data blocks.
 */
#include "StandInControl.h"

#include "platform/StandardFolders.h"

namespace {
QString LibraryIn(const QString &folder)
{
    // The name macro must expand to a string literal; with "abc" the result is folder/libabc.so.
    return folder + QStringLiteral("/lib") + QStringLiteral(LUMIDEX_DEVICE_LIB_NAME) + QStringLiteral(".so");
}
} // namespace

QString StandInControl::DefaultLibraryPath()
{
    return LibraryIn(platform::applicationFolder());
}

QString StandInControl::PartialLibraryFolder()
{
    return platform::applicationFolder() + QStringLiteral("/standin-partial");
}

QString StandInControl::PartialLibraryPath()
{
    return LibraryIn(PartialLibraryFolder());
}

// Looks up one function and only ever clears the flag. A missing name does not stop the later
// lookups, so the error text names the last one that was missing.
template <typename T> void StandInControl::resolve(T &function, const char *name)
{
    function = reinterpret_cast<T>(library.resolve(name));
    if (!function) {
        valid = false;
        error = QStringLiteral("%1 lacks %2").arg(library.fileName(), QLatin1String(name));
    }
}

StandInControl::StandInControl(const QString &libraryPath) : library(libraryPath)
{
    if (!library.load()) {
        error = library.errorString();
        return;
    }
    // Must come before the lookups, since setting it afterwards would hide a missing function.
    valid = true;
    resolve(fnReset, "standinReset");
    resolve(fnConfigure, "standinConfigure");
    resolve(fnLastError, "standinLastError");
    resolve(fnSetFaults, "standinSetFaults");
    resolve(fnSetAttached, "standinSetAttached");
    resolve(fnSetInUse, "standinSetInUse");
    resolve(fnVanishAfter, "standinVanishAfter");
    resolve(fnSetTraffic, "standinSetTraffic");
    resolve(fnLogCount, "standinLogCount");
    resolve(fnLogEntry, "standinLogEntry");
    resolve(fnClearLog, "standinClearLog");
    resolve(fnLogBlock, "standinLogBlock");
    resolve(fnSetPaStream, "standinSetPaStream");
    resolve(fnPaDelivered, "standinPaDelivered");
    resolve(fnForeignBlockEnds, "standinForeignBlockEnds");
    resolve(fnFailFirmwareReads, "standinFailFirmwareReads");
    resolve(fnLastBlock, "standinLastBlock");
    resolve(fnSetTriggerMatcher, "standinSetTriggerMatcher");
    resolve(fnTriggerInfo, "standinTriggerInfo");
    resolve(fnCanFrameFields, "standinCanFrameFields");
    resolve(fnFrameFields, "standinFrameFields");
}

void StandInControl::reset()
{
    if (valid)
        fnReset();
}

bool StandInControl::configure(const QString &settings)
{
    // The UTF-8 bytes are a temporary that lives only until the call returns. Any result from 0 up
    // counts as success here, whereas setTraffic accepts only 0.
    return valid && fnConfigure(settings.toUtf8().constData()) >= 0;
}

QString StandInControl::lastError() const
{
    // Before the library is usable, the reason is the load or lookup message kept by this object.
    if (!valid)
        return error;
    const int length = fnLastError(nullptr, 0);
    // The reported length leaves out the terminating zero: a text of 5 bytes needs a buffer of 6.
    QByteArray text(length + 1, '\0');
    fnLastError(text.data(), text.size());
    return QString::fromUtf8(text.constData());
}

void StandInControl::setFaults(uint32_t faults)
{
    if (valid)
        fnSetFaults(faults);
}

void StandInControl::setAttached(int device, bool attached)
{
    if (valid)
        fnSetAttached(device, attached ? 1 : 0);
}

void StandInControl::setInUse(int device, bool inUse)
{
    if (valid)
        fnSetInUse(device, inUse ? 1 : 0);
}

void StandInControl::vanishAfter(int calls)
{
    if (valid)
        fnVanishAfter(calls);
}

bool StandInControl::setTraffic(const QString &description)
{
    return valid && fnSetTraffic(description.toUtf8().constData()) == 0;
}

QStringList StandInControl::log() const
{
    QStringList lines;
    if (!valid)
        return lines;
    const int count = fnLogCount();
    for (int i = 0; i < count; ++i) {
        const int length = fnLogEntry(i, nullptr, 0);
        // A negative length means the entry cannot be had, and the lines gathered so far are
        // returned.
        if (length < 0)
            break;
        QByteArray text(length + 1, '\0');
        fnLogEntry(i, text.data(), text.size());
        lines << QString::fromUtf8(text.constData());
    }
    return lines;
}

QStringList StandInControl::log(const QStringList &entryPoints) const
{
    QStringList lines;
    for (const QString &line : log()) {
        // Compares the text before the first parenthesis, so "Open(1,2)" is selected by "Open" and
        // not by "Ope". An empty list selects nothing here, while in calls() it selects
        // everything.
        if (entryPoints.contains(line.section(QLatin1Char('('), 0, 0)))
            lines << line;
    }
    return lines;
}

QVector<StandInControl::Call> StandInControl::calls(const QStringList &entryPoints) const
{
    QVector<Call> result;
    if (!valid)
        return result;
    // Takes the unfiltered log because the index i is also the library's entry number for
    // fnLogBlock; filtering first would attach blocks to the wrong calls.
    const QStringList lines = log();
    for (int i = 0; i < lines.size(); ++i) {
        if (!entryPoints.isEmpty() && !entryPoints.contains(lines[i].section(QLatin1Char('('), 0, 0)))
            continue;
        Call call;
        call.line = lines[i];
        const int length = fnLogBlock(i, nullptr, 0);
        // A call without a block, or with an empty one, keeps its default block.
        if (length > 0) {
            call.block.resize(length);
            fnLogBlock(i, call.block.data(), length);
        }
        result << call;
    }
    return result;
}

void StandInControl::setPaStream(const QByteArray &bytes)
{
    // An empty array is passed as a null pointer with size 0.
    if (valid)
        fnSetPaStream(bytes.isEmpty() ? nullptr : bytes.constData(), bytes.size());
}

qint64 StandInControl::paDelivered(int slot) const
{
    return valid ? qint64(fnPaDelivered(slot)) : 0;
}

qint64 StandInControl::foreignBlockEnds(int slot) const
{
    return valid ? qint64(fnForeignBlockEnds(slot)) : 0;
}

void StandInControl::clearLog()
{
    if (valid)
        fnClearLog();
}

void StandInControl::failFirmwareReads(int calls)
{
    if (valid)
        fnFailFirmwareReads(calls);
}

QByteArray StandInControl::lastBlock(const char *entryPoint) const
{
    if (!valid)
        return QByteArray();
    const int size = fnLastBlock(entryPoint, nullptr, 0);
    // A negative size gives a null array, which a test can tell by isNull from a block of size 0.
    if (size < 0)
        return QByteArray();
    QByteArray block(size, '\0');
    fnLastBlock(entryPoint, block.data(), size);
    // An empty block that was received reads as empty, not null.
    return size == 0 ? QByteArray("", 0) : block;
}

bool StandInControl::setTriggerMatcher(uint32_t protocolId, const char *kind)
{
    // Tests its own pointer instead of the general flag, as triggerInfo and the frame field
    // queries do.
    return fnSetTriggerMatcher && fnSetTriggerMatcher(protocolId, kind) == 0;
}

namespace {

// A control's "key=value ..." text of one frame's fields.
QMap<QString, QString> AskFrameFields(int (*ask)(const char *, uint64_t, int, char *, int), const QString &name,
                                      quint64 sampleRate, int frame)
{
    QMap<QString, QString> fields;
    char text[1024] = {};
    // The missing function and a negative result both end in an empty map.
    if (!ask || ask(name.toLatin1().constData(), sampleRate, frame, text, int(sizeof text)) < 0)
        return fields;
    // "id=12 len=8" gives id → 12 and len → 8. Only the first equals sign splits, so "a=b=c" gives
    // a → "b=c"; a repeated key keeps its last value.
    for (const QString &pair : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        fields.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    return fields;
}

} // namespace

QMap<QString, QString> StandInControl::canFrameFields(const QString &name, quint64 sampleRate, int frame) const
{
    return AskFrameFields(fnCanFrameFields, name, sampleRate, frame);
}

QMap<QString, QString> StandInControl::frameFields(const QString &name, quint64 sampleRate, int frame) const
{
    return AskFrameFields(fnFrameFields, name, sampleRate, frame);
}

bool StandInControl::triggerInfo(int slot, quint64 *sample, QString *cause) const
{
    if (!fnTriggerInfo)
        return false;
    uint64_t at = 0;
    char why[256] = {};
    // Only the result 1 counts as a trigger. On any other result the caller's variables stay
    // untouched, and either pointer may be null when that value is not wanted.
    if (fnTriggerInfo(slot, &at, why, int(sizeof why)) != 1)
        return false;
    if (sample)
        *sample = at;
    if (cause)
        *cause = QString::fromLatin1(why);
    return true;
}
