/*
 * Keeps named sets of labels and their decoder blocks in two files of one layout: a mark byte, a
 * little-endian entry count, a directory of fixed-size entries, then the data. The entry behind
 * the last used one holds the offset where new data goes. File operations run under the folder's
 * Lock; a change loads the file into a Directory, works on bytes in memory and lets Store swap the
 * file. When a set is restored, ReadLabelSlot comes first, because ReadDecodeSetting uses the name
 * and record size it remembers.
 */
#include "waveform/core/LabelSlotFiles.h"

#include "app/core/WorkingFolders.h"
#include "platform/ExclusiveFileLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

#include <cstdio>
#include <cstring>

namespace {

// Room for full slots with the longest channel lists. The qint64 cast comes first so that the
// product is not formed in int.
constexpr qint64 MaxLabelFileSize =
    LabelSlotFiles::LabelDataStart +
    qint64(LabelSlotFiles::MaxSlots) * LabelSlotFiles::MaxLabels *
        (LabelSlotFiles::RecordSize64 + 4 * LabelSlotFiles::MaxChannelsPerLabel);
// One entry less than the directory has, because the last one must stay free for the next offset.
constexpr qint64 MaxDecodeFileSize =
    LabelSlotFiles::DecodeDataStart + qint64(LabelSlotFiles::DecodeEntries - 1) * LabelSlotFiles::BlockSize64;

qint32 getLe32(const QByteArray &bytes, qint64 offset)
{
    // Checks no bounds, so the caller must have done it. The address may be unaligned, like the
    // entry count at byte 1.
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

void putLe32(QByteArray &bytes, qint64 offset, qint32 v)
{
    qToLittleEndian<qint32>(v, bytes.data() + offset);
}

// Channels a label may name: logic channels and the six oscilloscope
// channels.
bool plausibleChannel(qint32 c)
{
    return (c >= 0 && c < LabelSlotFiles::MaxChannelsPerLabel) || (c >= 4096 && c <= 4101);
}

bool plausibleKind(qint32 kind)
{
    return kind == LABEL_CHANNEL || kind == LABEL_BUS || kind == LABEL_DECODE || kind == LABEL_DSO;
}

} // namespace

// The folder's lock file, held for one operation; another instance's
// operation is waited for a while. A lock not taken sets the owner's error.
class LabelSlotFiles::Lock
{
public:
    // Returns whether or not the lock was taken, so callers must ask Held() before touching a
    // file.
    explicit Lock(LabelSlotFiles *owner)
    {
        QDir().mkpath(owner->m_folder);
        QElapsedTimer clock;
        clock.start();
        while (!m_lock.tryLock(owner->LockPath())) {
            if (clock.elapsed() >= owner->lockWaitMs) {
                owner->m_error = tr("The label settings are in use: %1").arg(m_lock.errorString());
                return;
            }
            QThread::msleep(20);
        }
    }
    bool Held() const { return m_lock.isLocked(); }

private:
    platform::ExclusiveFileLock m_lock;
};

LabelSlotFiles::LabelSlotFiles(const QString &folder) : m_folder(QDir::cleanPath(folder)) {}

QString LabelSlotFiles::DefaultFolder()
{
    return documentFolder() + QStringLiteral("/Zelto/QRN");
}

bool LabelSlotFiles::Fail(const QString &text)
{
    m_error = text;
    return false;
}

// Gives the form of a name kept in entries, short enough for a terminating zero. Saving, reading
// and removing all use it, so two long names that agree up to the cut mean the same slot.
QByteArray LabelSlotFiles::StoredName(const QString &name)
{
    QByteArray utf8 = name.toUtf8();
    if (utf8.size() <= NameBytes - 1)
        return utf8;
    // cut is the first byte dropped. If a three-byte character begins at NameBytes - 2, cut points
    // at its second byte; the loop steps back to the lead byte and the whole character goes.
    int cut = NameBytes - 1;
    // Never end inside a multi-byte character.
    while (cut > 0 && (quint8(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return utf8.left(cut);
}

// With a count of 0, entry 0 already holds the next offset. The bytes can end before dataStart;
// the first PutAt fills the gap with zeros.
QByteArray LabelSlotFiles::EmptyFile(qint64 dataStart)
{
    QByteArray bytes(HeaderSize + EntrySize, 0);
    bytes[0] = 1;
    PutNext(bytes, 0, dataStart);
    return bytes;
}

void LabelSlotFiles::PutAt(QByteArray &bytes, qint64 offset, const QByteArray &data)
{
    if (bytes.size() < offset + data.size())
        bytes.append(QByteArray(int(offset + data.size() - bytes.size()), 0));
    std::memcpy(bytes.data() + offset, data.constData(), size_t(data.size()));
}

// An entry has the data offset at byte 0, the zero-padded name at byte 4 and the value at byte 36:
// the label count in the label file, the label index in the decoder file.
void LabelSlotFiles::PutEntry(QByteArray &bytes, int index, const Entry &e)
{
    QByteArray raw(EntrySize, 0);
    putLe32(raw, 0, qint32(e.offset));
    std::memcpy(raw.data() + 4, e.name.constData(), size_t(std::min(e.name.size(), NameBytes - 1)));
    putLe32(raw, 36, e.value);
    PutAt(bytes, HeaderSize + qint64(EntrySize) * index, raw);
}

void LabelSlotFiles::PutNext(QByteArray &bytes, int index, qint64 offset)
{
    QByteArray raw(EntrySize, 0);
    putLe32(raw, 0, qint32(offset));
    PutAt(bytes, HeaderSize + qint64(EntrySize) * index, raw);
}

bool LabelSlotFiles::Store(const QString &path, const QString &tempPath, const QByteArray &bytes)
{
    // A fresh work copy: whatever lay under its name is not written through.
    QFile::remove(tempPath);
    QFile temp(tempPath);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail(tr("Cannot write %1: %2").arg(tempPath, temp.errorString()));
    // write() may only fill a buffer, so flush() must succeed too before the rename; otherwise a
    // full disk could put a short file in place of a good one.
    if (temp.write(bytes) != bytes.size() || !temp.flush()) {
        const QString why = temp.errorString();
        temp.close();
        temp.remove();
        return Fail(tr("Cannot write %1: %2").arg(tempPath, why));
    }
    temp.close();
    // The complete work copy replaces the old file in one step.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(tempPath);
        return Fail(tr("Cannot replace %1").arg(path));
    }
    return true;
}

// Call it with the Lock held, because it can write: a file that is missing, empty or begins with a
// 0 byte is started afresh. Other content that fails a check is refused and left as it is.
bool LabelSlotFiles::Load(const QString &path, qint64 dataStart, int maxEntries, qint64 maxSize,
                          Directory &dir)
{
    const QFileInfo info(path);
    QByteArray bytes;
    if (info.exists()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Fail(tr("Cannot read %1: %2").arg(path, file.errorString()));
        if (file.size() > maxSize)
            return Fail(tr("%1 is damaged: %2 bytes").arg(path).arg(file.size()));
        bytes = file.readAll();
        if (bytes.size() != file.size())
            return Fail(tr("Cannot read %1: %2").arg(path, file.errorString()));
    }
    if (bytes.isEmpty() || bytes.at(0) == '\0') {
        // Missing, or marked as unused: start it empty.
        bytes = EmptyFile(dataStart);
        if (!Store(path, path + QStringLiteral(".new"), bytes))
            return false;
    }
    const qint64 size = bytes.size();
    if (bytes.at(0) != '\x01' || size < HeaderSize + EntrySize)
        return Fail(tr("%1 is damaged").arg(path));
    const qint32 n = getLe32(bytes, 1);
    // n used entries need n + 1 in the file: with 3 slots the fourth entry holds the next offset.
    // maxEntries includes that extra one.
    if (n < 0 || n > maxEntries - 1 || size < HeaderSize + qint64(EntrySize) * (n + 1))
        return Fail(tr("%1 is damaged: %2 entries").arg(path).arg(n));
    dir.bytes = bytes;
    dir.entries.clear();
    for (int i = 0; i < n; ++i) {
        const qint64 at = HeaderSize + qint64(EntrySize) * i;
        Entry e;
        e.offset = getLe32(bytes, at);
        const char *name = bytes.constData() + at + 4;
        e.name = QByteArray(name, int(qstrnlen(name, NameBytes - 1)));
        e.value = getLe32(bytes, at + 36);
        // An offset equal to size is allowed: a slot saved with no labels at the end of the file
        // has no data.
        if (e.offset < dataStart || e.offset > size)
            return Fail(tr("%1 is damaged: entry %2").arg(path).arg(i));
        dir.entries.append(e);
    }
    dir.next = getLe32(bytes, HeaderSize + qint64(EntrySize) * n);
    // In an empty file next is dataStart although the bytes can end before it, hence the max.
    if (dir.next < dataStart || dir.next > std::max(dataStart, size))
        return Fail(tr("%1 is damaged: next offset %2").arg(path).arg(dir.next));
    if (dataStart == LabelDataStart) {
        // Every slot must hold exactly its records: a file with one damaged
        // slot is refused whole rather than written over.
        for (int i = 0; i < n; ++i) {
            const qint64 end = SlotEnd(dir, i);
            QVector<StoredLabel> labels;
            int recordSize = 0;
            if (end < dir.entries[i].offset || end > size ||
                !ParseSlot(bytes.mid(int(dir.entries[i].offset), int(end - dir.entries[i].offset)),
                           dir.entries[i].value, labels, recordSize))
                return Fail(tr("%1 is damaged: slot %2").arg(path).arg(i + 1));
        }
    }
    return true;
}

bool LabelSlotFiles::LoadLabelFile(Directory &dir)
{
    return Load(LabelFilePath(), LabelDataStart, LabelEntries, MaxLabelFileSize, dir);
}

bool LabelSlotFiles::LoadDecodeFile(Directory &dir)
{
    return Load(DecodeFilePath(), DecodeDataStart, DecodeEntries, MaxDecodeFileSize, dir);
}

bool LabelSlotFiles::EnsureSlotFiles()
{
    Lock lock(this);
    if (!lock.Held())
        return false;
    Directory labels, decoders;
    return LoadLabelFile(labels) && LoadDecodeFile(decoders);
}

bool LabelSlotFiles::ListLabelSlots(QStringList &names)
{
    names.clear();
    Lock lock(this);
    if (!lock.Held())
        return false;
    Directory dir;
    if (!LoadLabelFile(dir))
        return false;
    for (const Entry &e : dir.entries)
        names << QString::fromUtf8(e.name);
    return true;
}

// Entries store no length: a slot ends where the following one begins, the last one at the next
// offset. This needs entries in ascending offset order.
qint64 LabelSlotFiles::SlotEnd(const Directory &dir, int index)
{
    return index + 1 < dir.entries.size() ? dir.entries[index + 1].offset : dir.next;
}

// Splits a slot into count records, each followed by its channel numbers. The record size is not
// stored, so this build's size is tried first, then the other; recordSize is set only when one
// fits.
bool LabelSlotFiles::ParseSlot(const QByteArray &data, int count, QVector<StoredLabel> &out, int &recordSize)
{
    if (count < 0 || count > MaxLabels)
        return false;
    for (const int size : {RecordSize, RecordSize == RecordSize64 ? RecordSize32 : RecordSize64}) {
        out.clear();
        qint64 at = 0;
        bool ok = true;
        for (int i = 0; i < count && ok; ++i) {
            StoredLabel l;
            if (at + size > data.size() || !ReadChInfoRawRecord(data.constData() + at, size, l.info)) {
                ok = false;
                break;
            }
            at += size;
            const qint32 n = l.info.iChCount;
            if (n < 0 || n > MaxChannelsPerLabel || at + 4 * qint64(n) > data.size() ||
                !plausibleKind(l.info.iLabelType)) {
                ok = false;
                break;
            }
            for (int k = 0; k < n; ++k) {
                const qint32 c = getLe32(data, at + 4 * k);
                if (!plausibleChannel(c)) {
                    ok = false;
                    break;
                }
                l.channels.append(c);
            }
            // With 3 channels the next record begins 12 bytes after this one ends.
            at += 4 * qint64(n);
            out.append(l);
        }
        // The slot's data must be exactly its records: that tells the size.
        if (ok && at == data.size()) {
            recordSize = size;
            for (StoredLabel &l : out)
                l.info.piChList = nullptr;
            return true;
        }
    }
    out.clear();
    return false;
}

// Adds the slot without looking for the same name, and ReadLabelSlot takes the first match, so a
// slot to be replaced must go through RemoveLabelSlot first. An empty name saves nothing and
// returns true.
bool LabelSlotFiles::AppendLabelSlot(const CHINFO *records, int count, const QString &name)
{
    const QByteArray stored = StoredName(name);
    if (stored.isEmpty())
        return true;
    if (count < 0 || count > MaxLabels || (count > 0 && !records))
        return Fail(tr("Cannot save %1 labels").arg(count));
    Lock lock(this);
    if (!lock.Held())
        return false;
    Directory dir;
    if (!LoadLabelFile(dir))
        return false;
    if (dir.entries.size() >= MaxSlots)
        return Fail(tr("Save Slot Full"));
    QByteArray data;
    for (int i = 0; i < count; ++i) {
        CHINFO r = records[i];
        if (r.iChCount > MaxChannelsPerLabel)
            return Fail(tr("Label %1 has more than %2 channels").arg(i + 1).arg(MaxChannelsPerLabel));
        // A missing list or a negative count becomes 0 channels, so that the stored count matches
        // the words written below.
        r.iChCount = r.piChList ? std::max(0, r.iChCount) : 0;
        // The list address means nothing in a file (and differs between builds).
        const qint32 *list = r.piChList;
        r.piChList = nullptr;
        r.szLabelName[sizeof r.szLabelName - 1] = 0;
        r.szDecodeName[sizeof r.szDecodeName - 1] = 0;
        data.append(reinterpret_cast<const char *>(&r), RecordSize);
        for (int k = 0; k < r.iChCount; ++k) {
            char word[4];
            qToLittleEndian<qint32>(list[k], word);
            data.append(word, 4);
        }
    }
    // The new slot takes the entry that held the next offset. With 2 slots before, entry 2 becomes
    // the slot, entry 3 the next offset and the count 3. The file itself changes only in Store.
    Entry e{dir.next, stored, count};
    const int n = dir.entries.size();
    PutAt(dir.bytes, e.offset, data);
    PutEntry(dir.bytes, n, e);
    PutNext(dir.bytes, n + 1, e.offset + data.size());
    putLe32(dir.bytes, 1, n + 1);
    return Store(LabelFilePath(), LabelTempPath(), dir.bytes);
}

// Files the block under the slot's name and the label's index. Its size is not recorded, so
// ReadDecodeSetting has to work out which of the two sizes it was.
bool LabelSlotFiles::AppendDecodeSetting(const QByteArray &block, int labelIndex, const QString &name)
{
    const QByteArray stored = StoredName(name);
    if (stored.isEmpty())
        return true;
    if (labelIndex < 0 || labelIndex >= MaxLabels ||
        (block.size() != BlockSize64 && block.size() != BlockSize32))
        return Fail(tr("Cannot save a decoder block of %1 bytes").arg(block.size()));
    Lock lock(this);
    if (!lock.Held())
        return false;
    Directory dir;
    if (!LoadDecodeFile(dir))
        return false;
    const int n = dir.entries.size();
    if (n >= DecodeEntries - 1 || dir.next + block.size() > MaxDecodeFileSize)
        return Fail(tr("%1 is full").arg(DecodeFilePath()));
    Entry e{dir.next, stored, labelIndex};
    PutAt(dir.bytes, e.offset, block);
    PutEntry(dir.bytes, n, e);
    PutNext(dir.bytes, n + 1, e.offset + block.size());
    putLe32(dir.bytes, 1, n + 1);
    return Store(DecodeFilePath(), DecodeTempPath(), dir.bytes);
}

bool LabelSlotFiles::ReadLabelSlot(const QString &name)
{
    m_labels.clear();
    m_readName = StoredName(name);
    Lock lock(this);
    if (!lock.Held())
        return false;
    Directory dir;
    if (!LoadLabelFile(dir))
        return false;
    for (int i = 0; i < dir.entries.size(); ++i) {
        const Entry &e = dir.entries[i];
        if (e.name != m_readName)
            continue;
        const qint64 end = SlotEnd(dir, i);
        if (end < e.offset || end > dir.bytes.size() ||
            !ParseSlot(dir.bytes.mid(int(e.offset), int(end - e.offset)), e.value, m_labels,
                       m_readRecordSize))
            return Fail(tr("%1 is damaged: slot %2").arg(LabelFilePath(), name));
        // The pointers lead into m_labels itself, so they hold only until the next ReadLabelSlot
        // clears it.
        for (StoredLabel &l : m_labels)
            l.info.piChList = l.channels.isEmpty() ? nullptr : l.channels.data();
        return true;
    }
    return Fail(tr("No label settings named %1").arg(name));
}

// Call ReadLabelSlot for the same name first: its record size selects the block size. For another
// name this build's BlockSize is assumed.
bool LabelSlotFiles::ReadDecodeSetting(int labelIndex, const QString &name, QByteArray &block)
{
    block.clear();
    const QByteArray stored = StoredName(name);
    // The build that saved the slot's labels saved its decoder blocks too.
    const int size = stored == m_readName && m_readRecordSize == RecordSize32 ? BlockSize32
                     : stored == m_readName                                   ? BlockSize64
                                                                              : BlockSize;
    Lock lock(this);
    if (!lock.Held())
        return false;
    Directory dir;
    if (!LoadDecodeFile(dir))
        return false;
    for (int i = 0; i < dir.entries.size(); ++i) {
        const Entry &e = dir.entries[i];
        if (e.name != stored || e.value != labelIndex)
            continue;
        // A size that would reach into the next block is refused; the last block is limited by the
        // end of the file alone.
        const bool overlapsNext = i + 1 < dir.entries.size() && e.offset + size > SlotEnd(dir, i);
        if (e.offset + size > dir.bytes.size() || overlapsNext)
            return Fail(tr("%1 is damaged: entry %2").arg(DecodeFilePath()).arg(i));
        block = dir.bytes.mid(int(e.offset), size);
        return true;
    }
    return Fail(tr("No decoder settings for label %1 of %2").arg(labelIndex).arg(name));
}

// Rebuilds the file without any slot of that name, then drops the decoder blocks. The label file
// is replaced first, so false can also mean that only the second step failed. A name not found is
// no error.
bool LabelSlotFiles::RemoveLabelSlot(const QString &name)
{
    const QByteArray stored = StoredName(name);
    Lock lock(this);
    if (!lock.Held())
        return false;
    Directory dir;
    if (!LoadLabelFile(dir))
        return false;
    // Kept slots move down over the removed ones, in file order.
    QByteArray out = EmptyFile(LabelDataStart);
    qint64 removed = 0;
    int kept = 0;
    qint64 next = LabelDataStart;
    for (int i = 0; i < dir.entries.size(); ++i) {
        const Entry &e = dir.entries[i];
        const qint64 end = SlotEnd(dir, i);
        if (end < e.offset || end > dir.bytes.size())
            return Fail(tr("%1 is damaged: slot %2").arg(LabelFilePath()).arg(i));
        if (e.name == stored) {
            removed += end - e.offset;
            continue;
        }
        Entry moved = e;
        // With slots of 100, 200 and 50 bytes and the second one removed, the third moves down by
        // 200 and next ends up 150 bytes behind LabelDataStart.
        moved.offset = e.offset - removed;
        PutAt(out, moved.offset, dir.bytes.mid(int(e.offset), int(end - e.offset)));
        PutEntry(out, kept, moved);
        next = moved.offset + (end - e.offset);
        ++kept;
        PutNext(out, kept, next);
        putLe32(out, 1, kept);
    }
    if (!Store(LabelFilePath(), LabelTempPath(), out))
        return false;
    return RemoveDecodeSettingsLocked(name);
}

bool LabelSlotFiles::RemoveDecodeSettings(const QString &name)
{
    Lock lock(this);
    if (!lock.Held())
        return false;
    return RemoveDecodeSettingsLocked(name);
}

// The caller must hold the Lock, as RemoveLabelSlot does when it comes here.
bool LabelSlotFiles::RemoveDecodeSettingsLocked(const QString &name)
{
    const QByteArray stored = StoredName(name);
    Directory dir;
    if (!LoadDecodeFile(dir))
        return false;
    // Kept blocks keep their offsets.
    QByteArray out = EmptyFile(DecodeDataStart);
    int kept = 0;
    for (int i = 0; i < dir.entries.size(); ++i) {
        const Entry &e = dir.entries[i];
        if (e.name == stored)
            continue;
        const qint64 end = std::min<qint64>(dir.bytes.size(), SlotEnd(dir, i));
        // An earlier removal can leave a gap before the next block, which SlotEnd counts in; the
        // cap keeps the copy to one block at most.
        const qint64 length = std::min<qint64>(end - e.offset, BlockSize64);
        if (length <= 0)
            return Fail(tr("%1 is damaged: entry %2").arg(DecodeFilePath()).arg(i));
        PutAt(out, e.offset, dir.bytes.mid(int(e.offset), int(length)));
        PutEntry(out, kept, e);
        ++kept;
        // Next follows the last kept block, so space freed at the end is used again, while gaps in
        // between stay as zeros.
        PutNext(out, kept, e.offset + length);
        putLe32(out, 1, kept);
    }
    return Store(DecodeFilePath(), DecodeTempPath(), out);
}

// Loads nothing, so it also works on files that Load refuses. The decoder file is cleared only
// after the label file was stored.
bool LabelSlotFiles::ClearAllSlots()
{
    Lock lock(this);
    if (!lock.Held())
        return false;
    return Store(LabelFilePath(), LabelTempPath(), EmptyFile(LabelDataStart)) &&
           Store(DecodeFilePath(), DecodeTempPath(), EmptyFile(DecodeDataStart));
}
