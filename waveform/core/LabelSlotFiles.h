#pragma once

#include "waveform/core/CHINFO.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

// The named label sets ("slots") a user saves and recalls on any LA page: up
// to ten slots in "FileChInfo.bin" (the label records of each slot with their
// channel lists) and the decoder parameter blocks of the slots' decode
// labels in "FileDecodeInfo.bin", both in one folder under the user's
// documents, shared by every page, run and build.
//
// Both files: a valid byte (1), the number n of directory entries (int32),
// n entries of 40 bytes (int32 data offset, 32-byte NUL-padded UTF-8 name,
// int32 label count in the label file / label index in the decoder file),
// then the "next" entry whose offset is where the next data goes; the data
// starts at 445 (label file) or 110005 (decoder file).
//
// Every operation takes the folder's lock file for its duration, so two
// instances never interleave their changes; it reads the whole file, checks
// every directory value against the file before using it, and writes a
// changed file to its ".tmp" work copy first, which then replaces the ".bin"
// by a rename: a failure at any step leaves the old file as it was. A missing
// file, or one whose valid byte is 0, is (re)initialised; a file that exists
// but cannot be read, or that is damaged, is reported and left alone.
//
// The records are written in this build's raw form with the channel-list
// address as 0; a reader tells each slot's record size (either build's) from
// the directory.
class LabelSlotFiles
{
    Q_DECLARE_TR_FUNCTIONS(LabelSlotFiles)
public:
    static constexpr int MaxSlots = 10;
    static constexpr int MaxLabels = 250;
    static constexpr int MaxChannelsPerLabel = 128;
    static constexpr int EntrySize = 40;
    static constexpr int NameBytes = 32;
    static constexpr int HeaderSize = 5;
    static constexpr qint64 LabelDataStart = 445;
    static constexpr qint64 DecodeDataStart = 110005;
    static constexpr int LabelEntries = 11;    // 10 slots and the next entry
    static constexpr int DecodeEntries = 2750; // 10 slots of 250 decode labels and the next entry
    static constexpr int RecordSize64 = 112;
    static constexpr int RecordSize32 = 104;
    static constexpr int BlockSize64 = 1952;
    static constexpr int BlockSize32 = 1896;
    static constexpr int RecordSize = int(sizeof(CHINFO));
    static constexpr int BlockSize = sizeof(void *) == 8 ? BlockSize64 : BlockSize32;

    // folder: where the two files lie; created when missing.
    explicit LabelSlotFiles(const QString &folder);
    // documents + "/Zelto/QRN".
    static QString DefaultFolder();

    QString LabelFilePath() const { return m_folder + QStringLiteral("/FileChInfo.bin"); }
    QString LabelTempPath() const { return m_folder + QStringLiteral("/FileChInfo.tmp"); }
    QString DecodeFilePath() const { return m_folder + QStringLiteral("/FileDecodeInfo.bin"); }
    QString DecodeTempPath() const { return m_folder + QStringLiteral("/FileDecodeInfo.tmp"); }
    QString LockPath() const { return m_folder + QStringLiteral("/FileSlots.lock"); }

    // A slot name as stored: UTF-8 cut at a character boundary to 31 bytes.
    static QByteArray StoredName(const QString &name);

    // The operations return false with ErrorString() on a file error; "does
    // nothing" cases (an empty name, no such slot) return true.
    bool EnsureSlotFiles();
    bool ListLabelSlots(QStringList &names);
    // records: count labels, each piChList holding iChCount channels.
    bool AppendLabelSlot(const CHINFO *records, int count, const QString &name);
    // block: one decoder parameter block, pointer fields already 0.
    bool AppendDecodeSetting(const QByteArray &block, int labelIndex, const QString &name);

    // The first slot of that name (case-sensitive); false without one or for
    // a damaged slot. Labels() then holds the records with their channels.
    bool ReadLabelSlot(const QString &name);
    int LabelCount() const { return m_labels.size(); }
    // Record i of the last read; piChList points into this object.
    CHINFO *Label(int i) { return &m_labels[i].info; }
    // The block of a decode label of the slot read last; false without one.
    // The block has the size of the build that saved the slot.
    bool ReadDecodeSetting(int labelIndex, const QString &name, QByteArray &block);

    bool RemoveLabelSlot(const QString &name);
    bool RemoveDecodeSettings(const QString &name);
    bool ClearAllSlots();

    QString ErrorString() const { return m_error; }

    // How long an operation waits for another instance's lock (ms).
    int lockWaitMs = 3000;

private:
    struct Entry
    {
        qint64 offset = 0;
        QByteArray name;  // without the NUL padding
        qint32 value = 0; // label count / label index
    };
    struct Directory
    {
        QByteArray bytes; // the whole file
        QVector<Entry> entries;
        qint64 next = 0;
    };
    struct StoredLabel
    {
        CHINFO info{};
        QVector<qint32> channels;
    };
    class Lock;

    static QByteArray EmptyFile(qint64 dataStart);
    // Reads and checks a file; a missing one (or one whose valid byte is 0)
    // is initialised first.
    bool Load(const QString &path, qint64 dataStart, int maxEntries, qint64 maxSize, Directory &dir);
    bool LoadLabelFile(Directory &dir);
    bool LoadDecodeFile(Directory &dir);
    bool Store(const QString &path, const QString &tempPath, const QByteArray &bytes);
    static void PutEntry(QByteArray &bytes, int index, const Entry &e);
    static void PutNext(QByteArray &bytes, int index, qint64 offset);
    static void PutAt(QByteArray &bytes, qint64 offset, const QByteArray &data);
    // The records of one slot's data, of either build's record size; false
    // when the data holds no whole set of count records with their lists.
    static bool ParseSlot(const QByteArray &data, int count, QVector<StoredLabel> &out, int &recordSize);
    static qint64 SlotEnd(const Directory &dir, int index);
    bool RemoveDecodeSettingsLocked(const QString &name);
    bool Fail(const QString &text);

    QString m_folder;
    QString m_error;
    QVector<StoredLabel> m_labels;
    QByteArray m_readName;
    int m_readRecordSize = RecordSize;
};
