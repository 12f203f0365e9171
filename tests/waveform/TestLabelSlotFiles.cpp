/*
 * Drives LabelSlotFiles in a temporary folder and compares the files byte by byte. Both files
 * start with a valid byte and a 4-byte entry count, followed by 40-byte entries of offset, name
 * and value; the entry after the last used one holds the offset where the next data goes. The
 * label data starts at 445, the decoder blocks at 110005. The helpers build these bytes
 * independently of the class, so a change of format shows up here. Tests that write raw files must
 * first create the folder, and init gives each test a new one.
 */
#include "LabelFixture.h"
#include "TestSuites.h"
#include "platform/ExclusiveFileLock.h"
#include "waveform/core/LabelSlotFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstring>

// The label slot files: their bytes after saving and deleting slots, the
// round trip of labels and decoder blocks (also records of the other
// build), and damaged, unreadable, locked and unwritable files, which are
// reported and left as they were.
class TestLabelSlotFiles : public QObject
{
    Q_OBJECT

private slots:
    // Called by QtTest before each test function; replacing the pointer also deletes the folder of
    // the test before.
    void init();
    void freshFilesHoldAnEmptyDirectory();
    void savedSlotBytes();
    void deletingSlotsCompactsTheLabelFile();
    void decoderBlocksKeepTheirOffsets();
    void roundTrip();
    void recordsOfTheOtherBuild();
    void namesAndSlotLimit();
    void zeroFirstByteResetsTheFile();
    void damagedFilesAreRefusedAndKept_data();
    void damagedFilesAreRefusedAndKept();
    void damagedDecoderFileIsRefusedAndKept_data();
    void damagedDecoderFileIsRefusedAndKept();
    void unreadableFileIsReportedNotReset();
    void anotherInstancesLockIsWaitedFor();
    void failedWriteKeepsTheOldFile();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The two subfolders do not exist at first, so the class has to create them when it makes its
    // files.
    QString folder() const { return m_dir->path() + "/Zelto/QRN"; }
};

namespace {

constexpr int R = LabelSlotFiles::RecordSize;

// A file that cannot be opened reads as empty, the same as an empty one; tests that care check for
// existence separately.
QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from the function it stands in, so this helper must be void. On a failure the
// test is marked as failed, but its own code goes on.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

QByteArray Le32Bytes(qint32 v)
{
    char word[4];
    qToLittleEndian<qint32>(v, word);
    // The length is passed because most small values contain zero bytes, which would otherwise end
    // the array.
    return QByteArray(word, 4);
}

// The caller must make sure that four bytes exist at the position; nothing is checked here.
qint32 Le32(const QByteArray &b, int at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}

// 45 bytes: the valid byte 1, the count 0 and one entry that has just the offset of the first
// data. The space up to dataStart is not filled until something is saved.
QByteArray EmptyDirectory(qint32 dataStart)
{
    QByteArray b(45, 0);
    b[0] = 1;
    b.replace(5, 4, Le32Bytes(dataStart));
    return b;
}

// Offset at 0, name at 4 and value at 36. The name field has 32 bytes with its terminator, so
// qstrncpy keeps at most 31. The value is the number of labels in the label file and the index of
// the label in the decoder file.
QByteArray Entry(qint32 offset, const char *name, qint32 value)
{
    QByteArray e(40, 0);
    e.replace(0, 4, Le32Bytes(offset));
    qstrncpy(e.data() + 4, name, 32);
    e.replace(36, 4, Le32Bytes(value));
    return e;
}

// Two labels: SDA on channel 3 and a bus DATA on 4 and 5.
struct TwoLabels
{
    QVector<qint32> sda{3};
    QVector<qint32> data{4, 5};
    CHINFO records[2];
    TwoLabels()
    {
        records[0] = LabelFixture::Make("SDA", LABEL_CHANNEL, sda, 2, 40);
        records[1] = LabelFixture::Make("DATA", LABEL_BUS, data, 5, 60);
    }
};

QByteArray Block(char fill)
{
    return QByteArray(LabelSlotFiles::BlockSize, fill);
}

} // namespace

void TestLabelSlotFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestLabelSlotFiles::freshFilesHoldAnEmptyDirectory()
{
    LabelSlotFiles files(folder());
    QVERIFY2(files.EnsureSlotFiles(), qPrintable(files.ErrorString()));
    // 445 is 5 + 11 x 40: ten slots and the entry for the next offset.
    QCOMPARE(Read(files.LabelFilePath()), EmptyDirectory(445));
    // 110005 is 5 + 2750 x 40, again with one entry taken by the next offset.
    QCOMPARE(Read(files.DecodeFilePath()), EmptyDirectory(110005));
    QVERIFY(!QFile::exists(files.LabelTempPath()));
}

void TestLabelSlotFiles::savedSlotBytes()
{
    LabelSlotFiles files(folder());
    TwoLabels l;
    QVERIFY(files.AppendLabelSlot(l.records, 2, QStringLiteral("Setup")));
    const QByteArray b = Read(files.LabelFilePath());
    // Two records and three channel numbers of 4 bytes. With a record size of 112 that is 445 +
    // 224 + 12 = 681.
    QCOMPARE(b.size(), 445 + 2 * R + 3 * 4);
    QCOMPARE(b.left(5), QByteArray::fromHex("0101000000"));
    QCOMPARE(b.mid(5, 40), Entry(445, "Setup", 2));
    QCOMPARE(b.mid(45, 40), Entry(445 + 2 * R + 12, "", 0));
    // The unused part of the directory is zero up to the start of the data.
    QCOMPARE(b.mid(85, 445 - 85), QByteArray(445 - 85, 0));
    // Each record as in memory, but with the list address 0, then its list.
    CHINFO first = l.records[0];
    first.piChList = nullptr;
    QCOMPARE(b.mid(445, R), QByteArray(reinterpret_cast<const char *>(&first), R));
    // An address means nothing to the next program run; the reader sets the pointer anew from the
    // list that follows the record.
    QCOMPARE(b.mid(445 + offsetof(CHINFO, piChList), int(sizeof(void *))),
             QByteArray(int(sizeof(void *)), 0));
    // Records and lists alternate. With a record size of 112 the first list is at 557, the second
    // record at 561 and its list at 673.
    QCOMPARE(Le32(b, 445 + R), 3);
    QCOMPARE(Le32(b, 445 + 2 * R + 4), 4);
    QCOMPARE(Le32(b, 445 + 2 * R + 8), 5);
}

void TestLabelSlotFiles::deletingSlotsCompactsTheLabelFile()
{
    LabelSlotFiles files(folder());
    TwoLabels l;
    QVERIFY(files.AppendLabelSlot(l.records, 2, QStringLiteral("A")));
    QVERIFY(files.AppendLabelSlot(l.records + 1, 1, QStringLiteral("B")));
    const QByteArray before = Read(files.LabelFilePath());
    // The data of slot B follows the three channels of slot A and holds one record with two
    // channels.
    const QByteArray slotB = before.mid(445 + 2 * R + 12, R + 8);

    QVERIFY(files.RemoveLabelSlot(QStringLiteral("A")));
    const QByteArray b = Read(files.LabelFilePath());
    QCOMPARE(b.size(), 445 + R + 8);
    QCOMPARE(Le32(b, 1), 1);
    QCOMPARE(b.mid(5, 40), Entry(445, "B", 1));
    QCOMPARE(b.mid(45, 40), Entry(445 + R + 8, "", 0));
    // The data moved to the front unchanged. This works because a record holds no file offset or
    // address, so just the directory entries need new numbers.
    QCOMPARE(b.mid(445), slotB);
    QVERIFY(!QFile::exists(files.LabelTempPath()));

    // Removing the last slot must give the same 45 bytes as a fresh file, with no leftover
    // padding.
    QVERIFY(files.RemoveLabelSlot(QStringLiteral("B")));
    QCOMPARE(Read(files.LabelFilePath()), EmptyDirectory(445));
    // Deleting what is not there changes nothing.
    QVERIFY(files.RemoveLabelSlot(QStringLiteral("nothing")));
    QCOMPARE(Read(files.LabelFilePath()), EmptyDirectory(445));
}

void TestLabelSlotFiles::decoderBlocksKeepTheirOffsets()
{
    LabelSlotFiles files(folder());
    const int size = LabelSlotFiles::BlockSize;
    QVERIFY(files.AppendDecodeSetting(Block('a'), 1, QStringLiteral("A")));
    QVERIFY(files.AppendDecodeSetting(Block('b'), 0, QStringLiteral("B")));
    // The name A is used twice on purpose: a block is found by name and label index together, and
    // removing a name must take both blocks.
    QVERIFY(files.AppendDecodeSetting(Block('c'), 3, QStringLiteral("A")));
    QByteArray b = Read(files.DecodeFilePath());
    QCOMPARE(b.size(), 110005 + 3 * size);
    QCOMPARE(b.mid(5, 40), Entry(110005, "A", 1));
    QCOMPARE(b.mid(45, 40), Entry(110005 + size, "B", 0));
    QCOMPARE(b.mid(85, 40), Entry(110005 + 2 * size, "A", 3));
    QCOMPARE(b.mid(125, 40), Entry(110005 + 3 * size, "", 0));

    QVERIFY(files.RemoveDecodeSettings(QStringLiteral("A")));
    b = Read(files.DecodeFilePath());
    QCOMPARE(Le32(b, 1), 1);
    // B moved up in the directory, but its offset is the old one. Blocks are not shifted, so the
    // space of the first block stays as a gap.
    QCOMPARE(b.mid(5, 40), Entry(110005 + size, "B", 0));
    QCOMPARE(b.mid(45, 40), Entry(110005 + 2 * size, "", 0));
    // Reading to the end of the file also proves that the block of the removed last entry was cut
    // off. The next block goes right behind B.
    QCOMPARE(b.mid(110005 + size), Block('b'));
    QByteArray block;
    QVERIFY(files.ReadDecodeSetting(0, QStringLiteral("B"), block));
    QCOMPARE(block, Block('b'));
    QVERIFY(!files.ReadDecodeSetting(1, QStringLiteral("A"), block));
}

void TestLabelSlotFiles::roundTrip()
{
    LabelSlotFiles files(folder());
    TwoLabels l;
    QVERIFY(files.AppendLabelSlot(l.records, 2, QStringLiteral("Setup")));
    QVERIFY(files.AppendDecodeSetting(Block('x'), 1, QStringLiteral("Setup")));
    QStringList names;
    QVERIFY(files.ListLabelSlots(names));
    QCOMPARE(names, QStringList{"Setup"});

    // A second object has nothing in memory, so what it returns must come from the files.
    LabelSlotFiles reader(folder());
    QVERIFY2(reader.ReadLabelSlot(QStringLiteral("Setup")), qPrintable(reader.ErrorString()));
    QCOMPARE(reader.LabelCount(), 2);
    QCOMPARE(QByteArray(reader.Label(1)->szLabelName), QByteArray("DATA"));
    QCOMPARE(reader.Label(1)->iLabelType, LABEL_BUS);
    QCOMPARE(reader.Label(1)->iHeight, 60);
    // The loaded label points to channels held by the reader, so it may be used just as long as
    // the reader keeps them.
    QCOMPARE(QVector<qint32>(reader.Label(1)->piChList, reader.Label(1)->piChList + 2), l.data);
    QCOMPARE(reader.Label(0)->piChList[0], 3);
    QByteArray block;
    QVERIFY(reader.ReadDecodeSetting(1, QStringLiteral("Setup"), block));
    QCOMPARE(block, Block('x'));
    QVERIFY(!reader.ReadLabelSlot(QStringLiteral("setup"))); // names are case-sensitive
}

void TestLabelSlotFiles::recordsOfTheOtherBuild()
{
    // A slot written by the other build: records of its size, told apart by
    // the slot's data size.
    const int other = R == 112 ? 104 : 112;
    const int colourAt = other == 112 ? 48 : 44;
    QByteArray record(other, 0);
    qstrncpy(record.data(), "CLK", 32);
    record.replace(32, 4, Le32Bytes(LABEL_BUS));
    record.replace(36, 4, Le32Bytes(2));
    record.replace(colourAt, 4, Le32Bytes(7));
    QByteArray b = EmptyDirectory(445);
    b[1] = 1;
    b.replace(5, 40, Entry(445, "Other", 1));
    // The next offset closes the slot: its data is one record and two channels, so 112 bytes for a
    // record of 104 and 120 for one of 112. The reader can tell the two apart by this difference.
    b += Entry(445 + other + 8, "", 0);
    b += QByteArray(445 - b.size(), 0);
    b += record;
    char list[8];
    qToLittleEndian<qint32>(9, list);
    qToLittleEndian<qint32>(10, list + 4);
    b += QByteArray(list, 8);
    // QFile does not create folders, so the path must exist before the raw bytes are written.
    QDir().mkpath(folder());
    LabelSlotFiles files(folder());
    Write(files.LabelFilePath(), b);
    QVERIFY2(files.ReadLabelSlot(QStringLiteral("Other")), qPrintable(files.ErrorString()));
    QCOMPARE(files.LabelCount(), 1);
    QCOMPARE(files.Label(0)->iColorIdx, 7);
    QCOMPARE(files.Label(0)->piChList[1], 10);
}

void TestLabelSlotFiles::namesAndSlotLimit()
{
    LabelSlotFiles files(folder());
    TwoLabels l;
    // Saving under an empty name reports success although no slot is made; the list checked next
    // has to stay empty.
    QVERIFY(files.AppendLabelSlot(l.records, 1, QString()));
    QStringList names;
    QVERIFY(files.ListLabelSlots(names));
    QVERIFY(names.isEmpty()); // an empty name saves nothing
    const QString longName = QString(40, QLatin1Char('n'));
    QVERIFY(files.AppendLabelSlot(l.records, 1, longName));
    QVERIFY(files.ListLabelSlots(names));
    QCOMPARE(names, QStringList{QString(31, QLatin1Char('n'))});
    // The name is cut in the same way for reading as for saving, so the full 40 characters still
    // find the slot.
    QVERIFY(files.ReadLabelSlot(longName));
    // A cut never ends inside a character.
    QCOMPARE(LabelSlotFiles::StoredName(QString(30, 'x') + QChar(0x00E9)).size(), 30);
    // Starts at 1 because the slot with the long name already takes one place.
    for (int k = 1; k < LabelSlotFiles::MaxSlots; ++k)
        QVERIFY(files.AppendLabelSlot(l.records, 1, QString::number(k)));
    const QByteArray full = Read(files.LabelFilePath());
    QVERIFY(!files.AppendLabelSlot(l.records, 1, QStringLiteral("eleventh")));
    // The refused save must not touch the file, not even its directory.
    QCOMPARE(Read(files.LabelFilePath()), full);
}

void TestLabelSlotFiles::zeroFirstByteResetsTheFile()
{
    LabelSlotFiles files(folder());
    TwoLabels l;
    QVERIFY(files.AppendLabelSlot(l.records, 2, QStringLiteral("A")));
    QByteArray b = Read(files.LabelFilePath());
    b[0] = 0;
    Write(files.LabelFilePath(), b);
    QStringList names;
    // A valid byte of 0 means an empty file, not a damaged one. Listing alone already writes the
    // fresh directory back; a value of 2 is refused instead, as the damaged files below show.
    QVERIFY(files.ListLabelSlots(names));
    QVERIFY(names.isEmpty());
    QCOMPARE(Read(files.LabelFilePath()), EmptyDirectory(445));
}

void TestLabelSlotFiles::damagedFilesAreRefusedAndKept_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray empty = EmptyDirectory(445);
    // One slot with one record and one channel, all sizes matching. The rows below change one
    // value of it or of the empty file, so that a refusal comes from that value.
    QByteArray slot = empty;
    slot[1] = 1;
    slot.replace(5, 40, Entry(445, "A", 1));
    slot += Entry(445 + R + 4, "", 0);
    slot += QByteArray(445 - slot.size(), 0);
    slot += QByteArray(R, 0);
    slot.replace(445 + 36, 4, Le32Bytes(1));
    slot += QByteArray(4, 0);

    // Takes the bytes by value, so the two base files stay as they are for the next row.
    auto with = [](QByteArray b, int at, qint32 v) {
        b.replace(at, 4, Le32Bytes(v));
        return b;
    };
    // The valid byte and the count alone take 5 bytes.
    QTest::newRow("truncated header") << empty.left(3);
    // One used entry and the one for the next offset need 85 bytes, but the file has 45.
    QTest::newRow("truncated directory") << with(empty, 1, 1);
    // Eleven used entries would leave no place for the next offset before 445.
    QTest::newRow("too many entries") << with(empty, 1, 11);
    QTest::newRow("negative entry count") << with(empty, 1, -1);
    // The 4-byte write also sets bytes 1 to 3 to zero, which they are already, so the count stays
    // 0.
    QTest::newRow("valid byte 2") << with(empty, 0, 2).left(45);
    QTest::newRow("next offset inside the directory") << with(empty, 5, 100);
    QTest::newRow("next offset past the file") << with(slot, 45, 445 + R + 400);
    QTest::newRow("slot offset past the file") << with(slot, 5, 90000);
    // 41 is 5 + 36, the value field of the first entry.
    QTest::newRow("label count 251") << with(slot, 41, 251);
    // The slot has room for one record and one channel, so a second record would reach past its
    // end.
    QTest::newRow("label count larger than the data") << with(slot, 41, 2);
    // At 36 in the record stands the channel count, at 32 the kind; the channel list starts right
    // behind the record.
    QTest::newRow("channel count 200") << with(slot, 445 + 36, 200);
    QTest::newRow("channel 5000") << with(slot, 445 + R, 5000);
    QTest::newRow("label kind 9") << with(slot, 445 + 32, 9);
    QTest::newRow("oversized") << empty + QByteArray(2 * 1024 * 1024, 0);
}

void TestLabelSlotFiles::damagedFilesAreRefusedAndKept()
{
    QFETCH(QByteArray, content);
    QDir().mkpath(folder());
    LabelSlotFiles files(folder());
    Write(files.LabelFilePath(), content);
    QStringList names;
    TwoLabels l;
    QVERIFY(!files.ListLabelSlots(names));
    QVERIFY(!files.ErrorString().isEmpty());
    QVERIFY(!files.ReadLabelSlot(QStringLiteral("A")));
    QVERIFY(!files.AppendLabelSlot(l.records, 1, QStringLiteral("new")));
    QVERIFY(!files.RemoveLabelSlot(QStringLiteral("A")));
    // Checked after four refused calls, so reading as well as writing must leave the bytes alone.
    // The user can still rescue a damaged file by hand.
    QCOMPARE(Read(files.LabelFilePath()), content);
    // Clearing all is how the user starts over.
    QVERIFY(files.ClearAllSlots());
    QVERIFY(files.ListLabelSlots(names));
}

void TestLabelSlotFiles::damagedDecoderFileIsRefusedAndKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QByteArray one = EmptyDirectory(110005);
    one.replace(1, 4, Le32Bytes(1));
    one.replace(5, 40, Entry(110005, "A", 0));
    one += Entry(110005 + LabelSlotFiles::BlockSize, "", 0);
    one += QByteArray(110005 - one.size(), 0) + Block('a');
    QByteArray entries = EmptyDirectory(110005);
    // 2750 entries of 40 bytes fill the space up to 110005, and the next offset would have no
    // place left.
    entries.replace(1, 4, Le32Bytes(2750));
    QTest::newRow("2750 entries") << entries;
    QByteArray low = one;
    // 4000 lies before the first block, so the entry would make directory bytes pass for a block.
    low.replace(5, 4, Le32Bytes(4000));
    QTest::newRow("block inside the directory") << low;
    // The entry is correct, but the file ends 100 bytes before the end of its block.
    QTest::newRow("block cut short") << one.left(one.size() - 100);
    QByteArray next = one;
    next.replace(45, 4, Le32Bytes(110005 + 10 * LabelSlotFiles::BlockSize));
    QTest::newRow("next offset past the file") << next;
}

void TestLabelSlotFiles::damagedDecoderFileIsRefusedAndKept()
{
    QFETCH(QByteArray, content);
    QDir().mkpath(folder());
    LabelSlotFiles files(folder());
    Write(files.DecodeFilePath(), content);
    QByteArray block;
    QVERIFY(!files.ReadDecodeSetting(0, QStringLiteral("A"), block));
    QVERIFY(!files.AppendDecodeSetting(Block('b'), 1, QStringLiteral("B")));
    QVERIFY(!files.RemoveDecodeSettings(QStringLiteral("A")));
    // Two files are in use, so the message must name the one that is damaged.
    QVERIFY(files.ErrorString().contains("FileDecodeInfo.bin"));
    QCOMPARE(Read(files.DecodeFilePath()), content);
}

void TestLabelSlotFiles::unreadableFileIsReportedNotReset()
{
    // A folder with the file's name makes opening fail while the path exists. The class must tell
    // this from a missing file, which it would create anew.
    QDir().mkpath(folder() + "/FileChInfo.bin"); // exists, but no file can be read there
    LabelSlotFiles files(folder());
    QStringList names;
    QVERIFY(!files.ListLabelSlots(names));
    QVERIFY(files.ErrorString().contains("FileChInfo.bin"));
    TwoLabels l;
    QVERIFY(!files.AppendLabelSlot(l.records, 1, QStringLiteral("A")));
    QVERIFY(QFileInfo(files.LabelFilePath()).isDir());
}

void TestLabelSlotFiles::anotherInstancesLockIsWaitedFor()
{
    LabelSlotFiles files(folder());
    // Creates the folder and the files first, so the lock file has a place and there is something
    // to compare later.
    QVERIFY(files.EnsureSlotFiles());
    platform::ExclusiveFileLock other;
    QVERIFY(other.tryLock(files.LockPath()));
    // Shortens the wait, because the lock is held by this same test and cannot be freed while the
    // call waits.
    files.lockWaitMs = 100;
    TwoLabels l;
    QVERIFY(!files.AppendLabelSlot(l.records, 2, QStringLiteral("A")));
    QVERIFY(files.ErrorString().contains("in use"));
    QCOMPARE(Read(files.LabelFilePath()), EmptyDirectory(445));
    other.unlock();
    // The same object must work once the lock is free, so the failed call may not leave anything
    // behind that blocks it.
    QVERIFY(files.AppendLabelSlot(l.records, 2, QStringLiteral("A")));
}

void TestLabelSlotFiles::failedWriteKeepsTheOldFile()
{
    LabelSlotFiles files(folder());
    TwoLabels l;
    QVERIFY(files.AppendLabelSlot(l.records, 2, QStringLiteral("A")));
    const QByteArray before = Read(files.LabelFilePath());
    // The work copy cannot be written: a folder stands in its place.
    QVERIFY(QDir().mkpath(files.LabelTempPath()));
    // Saving, deleting and clearing fail alike, since the old file may not be replaced before the
    // work copy is complete.
    QVERIFY(!files.AppendLabelSlot(l.records, 1, QStringLiteral("B")));
    QVERIFY(!files.RemoveLabelSlot(QStringLiteral("A")));
    QVERIFY(!files.ClearAllSlots());
    QCOMPARE(Read(files.LabelFilePath()), before);
}

LUMIDEX_TEST_GUILESS_MAIN(TestLabelSlotFiles)
#include "TestLabelSlotFiles.moc"
