// The page's store of every offered protocol's blocks: its page-file piece,
// what it drops, damaged pieces, and ids it does not hold.

#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "tests/support/testbus/core/TestBusLayout.h"
#include "tests/support/testbus/ui/TestBusModule.h"
#include "waveform/core/vXDataStream.h"

#include <QtEndian>
#include <QtTest>

namespace Block = ProtocolConfigBlock;

namespace {

// A parameter block with its size and protocol id as little-endian words in the first 8 bytes and
// `fill` in the rest. Different fills let a test tell which of two blocks for the same id a store
// holds.
QByteArray ParamBlock(int id, int size = 420, char fill = 0x11)
{
    QByteArray block(size, fill);
    const qint32 le[2] = {qToLittleEndian<qint32>(size), qToLittleEndian<qint32>(id)};
    block.replace(0, 8, reinterpret_cast<const char *>(le), 8);
    return block;
}

// The filter counterpart: 12 bytes that begin with their own size and carry no protocol id.
QByteArray FilterBlock(char fill = 0x22)
{
    QByteArray block(12, fill);
    const qint32 le = qToLittleEndian<qint32>(12);
    block.replace(0, 4, reinterpret_cast<const char *>(&le), 4);
    return block;
}

// Makes one entry per id in the order given, so entry i answers to ids[i]. The entries start
// without blocks, and `module` may be null for tests that just save, write and read.
cProtocolSettingStore MakeStore(cProtocolModule *module, const QVector<int> &ids)
{
    cProtocolSettingStore store(module, ids.size());
    for (int i = 0; i < ids.size(); ++i)
        store.SetIdAt(i, ids[i]);
    return store;
}

// The page-file piece of a store as plain bytes, so tests can check offsets, damage or cut the
// piece, and compare two stores by what they write.
QByteArray Written(const cProtocolSettingStore &store)
{
    QByteArray bytes;
    vXDataStream stream(&bytes, QIODevice::WriteOnly);
    store.Write(stream);
    stream.Finish();
    return bytes;
}

bool ReadInto(cProtocolSettingStore &store, const QByteArray &bytes, bool takeOtherIds = false)
{
    // The stream wants a QByteArray it may change, so it works on a copy and the caller can read
    // the same piece into several stores.
    QByteArray copy = bytes;
    vXDataStream stream(&copy, QIODevice::ReadOnly);
    return store.Read(stream, takeOtherIds);
}

} // namespace

class TestcProtocolSettingStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTripInTheStreamEncoding();
    void readKeepsOnlyOfferedProtocols();
    void readWithoutAnInstrumentKeepsEveryProtocol();
    void savingStampsTheSlot();
    void refusedSaves_data();
    void refusedSaves();
    void absentIdAnswersNothing();
    void countIsClamped_data();
    void countIsClamped();
    void ensureBlocks_data();
    void ensureBlocks();
    void damagedPiecesChangeNothing_data();
    void damagedPiecesChangeNothing();
    void everyCutOfAPieceIsRefused();
    void copiesAreIndependent();
};

// Runs once before the tests, and none of them runs if it fails. The tests that select protocol
// 1990 or 1991 rely on the modules registered here.
void TestcProtocolSettingStore::initTestCase()
{
    ProtocolModuleTable::RestoreStartUpState();
    QVERIFY(RegisterTestBusModules());
}

void TestcProtocolSettingStore::roundTripInTheStreamEncoding()
{
    // 1600 never gets a block, so its entry is written as two zero sizes.
    cProtocolSettingStore store = MakeStore(nullptr, {1990, 1991, 1600});
    QVERIFY(store.SaveParamBlock(1990, ParamBlock(1990).constData(), 420));
    QVERIFY(store.SaveFilterBlock(1990, FilterBlock().constData(), 12));
    QVERIFY(store.SaveParamBlock(1991, ParamBlock(1991, 400).constData(), 400));
    // The expected length is 4 + 440 + 408 + 8 = 860 bytes. The sizes in front of the blocks are
    // big-endian, while the fields inside the blocks stay little-endian, as they are copied byte
    // for byte.
    const QByteArray bytes = Written(store);
    // Count, then per entry: size and bytes of both blocks; integers big-endian.
    QCOMPARE(bytes.size(), 4 + (4 + 420 + 4 + 12) + (4 + 400 + 4) + (4 + 4));
    QCOMPARE(qFromBigEndian<qint32>(bytes.constData()), 3);
    QCOMPARE(qFromBigEndian<qint32>(bytes.constData() + 4), 420);
    QCOMPARE(bytes.mid(8, 420), store.ParamBlock(1990));
    // 428 = 4 for the count + 4 for the first size + 420 block bytes, which is where the filter
    // size of 1990 stands.
    QCOMPARE(qFromBigEndian<qint32>(bytes.constData() + 428), 12);
    QCOMPARE(qFromBigEndian<qint32>(bytes.constData() + bytes.size() - 8), 0);

    // The ids are in the opposite order on purpose. An entry of the piece has no id outside its
    // parameter block, so Read must match by the id in the block and not by position.
    cProtocolSettingStore back = MakeStore(nullptr, {1600, 1991, 1990});
    QVERIFY(ReadInto(back, bytes));
    QCOMPARE(back.ParamBlock(1990), store.ParamBlock(1990));
    QCOMPARE(back.FilterBlock(1990), FilterBlock());
    QCOMPARE(back.ParamBlock(1991), store.ParamBlock(1991));
    QVERIFY(back.FilterBlock(1991).isEmpty());
    QVERIFY(!back.HasParamAt(1600));
}

void TestcProtocolSettingStore::readKeepsOnlyOfferedProtocols()
{
    cProtocolSettingStore written = MakeStore(nullptr, {1990, 1991, 1600});
    QVERIFY(written.SaveParamBlock(1990, ParamBlock(1990).constData(), 420));
    QVERIFY(written.SaveParamBlock(1600, ParamBlock(1600).constData(), 420));
    // A block whose size field does not match its bytes is dropped alone.
    QByteArray bytes = Written(written);
    cProtocolSettingStore store = MakeStore(nullptr, {1991, 1990});
    // The piece has an empty entry for 1991. Reading it must not erase the block the store already
    // holds, which the 0x44 fill makes recognisable.
    QVERIFY(store.SaveParamBlock(1991, ParamBlock(1991, 400, 0x44).constData(), 400));
    const QByteArray kept = store.ParamBlock(1991);
    QVERIFY(ReadInto(store, bytes));
    QCOMPARE(store.ParamBlock(1990), written.ParamBlock(1990));
    QCOMPARE(store.ParamBlock(1991), kept);
    // The 1600 entry is read past but not added, since this store does not offer that protocol.
    QCOMPARE(store.IndexOf(1600), -1);

    // Behind the count and the stream's own size comes the low byte of the block's size field.
    // Changing it from 0xA4 to 0x99 turns 420 into 409, while the stream still announces 420
    // bytes. The reader can therefore step over the block, so Read succeeds and just this block is
    // missing.
    const int sizeField = 4 + 4;
    bytes[sizeField] = char(0x99);
    cProtocolSettingStore mismatch = MakeStore(nullptr, {1990});
    QVERIFY(ReadInto(mismatch, bytes));
    QVERIFY(!mismatch.HasParamAt(1990));
}

// A store of a page that knows no instrument takes every protocol of the
// piece, after the ones it holds; a damaged block is still dropped alone.
void TestcProtocolSettingStore::readWithoutAnInstrumentKeepsEveryProtocol()
{
    cProtocolSettingStore written = MakeStore(nullptr, {1990, 1991, 1600});
    QVERIFY(written.SaveParamBlock(1990, ParamBlock(1990).constData(), 420));
    QVERIFY(written.SaveParamBlock(1600, ParamBlock(1600).constData(), 420));
    QVERIFY(written.SaveFilterBlock(1600, FilterBlock(0x21).constData(), 12));
    const QByteArray bytes = Written(written);
    // With no entries of its own, the store can get its ids from the piece alone.
    cProtocolSettingStore store(nullptr, 0);
    QVERIFY(ReadInto(store, bytes, true));
    QCOMPARE(store.Count(), 2); // 1991 had no block
    QCOMPARE(store.IdAt(0), 1990);
    QCOMPARE(store.IdAt(1), 1600);
    QCOMPARE(store.ParamBlock(1600), written.ParamBlock(1600));
    QCOMPARE(store.FilterBlock(1600), written.FilterBlock(1600));
    // Written again (as the page saves), the piece reads back the same.
    cProtocolSettingStore again(nullptr, 0);
    QVERIFY(ReadInto(again, Written(store), true));
    QCOMPARE(Written(again), Written(store));

    // The same piece without takeOtherIds: reading still succeeds, but no entry is created.
    cProtocolSettingStore plain(nullptr, 0);
    QVERIFY(ReadInto(plain, bytes));
    QCOMPARE(plain.Count(), 0);
}

void TestcProtocolSettingStore::savingStampsTheSlot()
{
    cProtocolSettingStore store = MakeStore(nullptr, {1990});
    store.SetSlotIndex(7);
    const QByteArray block = ParamBlock(1990);
    QVERIFY(store.SaveParamBlock(1990, block.constData(), block.size()));
    // The store writes its slot index into its own copy of the block; the caller's block keeps the
    // 0x11 fill at that place.
    QCOMPARE(Block::Read<qint32>(store.ParamBlock(1990).constData(), Block::SlotStampOffset), 7);
    // Compares from byte 56 on, since the stamp lies before it and makes the two blocks differ
    // there.
    QCOMPARE(store.ParamBlock(1990).mid(56), block.mid(56));
    const QByteArray filter = FilterBlock(0x07);
    QVERIFY(store.SaveFilterBlock(1990, filter.constData(), filter.size()));
    // A filter block gets no stamp, so it must come back equal in all 12 bytes.
    QCOMPARE(store.FilterBlock(1990), filter);
    QByteArray out(100, '\0');
    QCOMPARE(store.CopyFilterBlock(1990, out.data(), out.size()), 12);
    // One byte too little room gives 0: a filter block is copied whole or not at all.
    QCOMPARE(store.CopyFilterBlock(1990, out.data(), 11), 0);
    QCOMPARE(store.ParamByte28(1990), 0x11);
}

void TestcProtocolSettingStore::refusedSaves_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("size");
    QTest::newRow("null") << QByteArray() << 420;
    QTest::newRow("size 0") << ParamBlock(1990) << 0;
    // The block's own field says 420, so a caller's size of 410 does not match and the save is
    // refused.
    QTest::newRow("size field differs") << ParamBlock(1990) << 410;
    // Here field and size agree on 60, so it is the 64-byte minimum that refuses the block.
    QTest::newRow("below 64") << ParamBlock(1990, 60) << 60;
}

void TestcProtocolSettingStore::refusedSaves()
{
    QFETCH(QByteArray, block);
    QFETCH(int, size);
    cProtocolSettingStore store = MakeStore(nullptr, {1990});
    QVERIFY(!store.SaveParamBlock(1990, block.isNull() ? nullptr : block.constData(), size));
    QVERIFY(!store.HasParamAt(1990));
}

void TestcProtocolSettingStore::absentIdAnswersNothing()
{
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, 1990));
    cProtocolSettingStore store = MakeStore(&module, {1990});
    // Starts at a value that is neither valid nor -1, to show that HasParamAt writes the index
    // even when it finds nothing.
    int index = 5;
    QVERIFY(!store.HasParamAt(1234, &index));
    QCOMPARE(index, -1);
    QVERIFY(!store.SaveParamBlock(1234, ParamBlock(1234).constData(), 420));
    QVERIFY(!store.SaveFilterBlock(1234, FilterBlock().constData(), 12));
    QVERIFY(store.ParamBlock(1234).isEmpty());
    QCOMPARE(store.ParamSize(1234), 0);
    QVERIFY(store.FilterBlock(1234).isEmpty());
    char out[16];
    QCOMPARE(store.CopyFilterBlock(1234, out, sizeof(out)), 0);
    QCOMPARE(store.ParamByte28(1234), 0);
    QVERIFY(!store.SaveStats(1234, StatRowList(1)));
    StatRowList rows;
    QVERIFY(!store.RestoreStats(1234, &rows));
    // Must not create an entry for an id the store does not offer. The calls after it ask for
    // positions outside the single entry and get 0 and an empty name.
    store.EnsureBlocks(1234);
    QCOMPARE(store.IdAt(5), 0);
    QVERIFY(store.NameAt(-1).isEmpty());
}

void TestcProtocolSettingStore::countIsClamped_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("entries");
    // A store holds 0 to 32 entries. The constructor clamps a count outside that range, whereas
    // Read refuses a piece that claims 33.
    QTest::newRow("40") << 40 << 32;
    QTest::newRow("negative") << -3 << 0;
    QTest::newRow("5") << 5 << 5;
}

void TestcProtocolSettingStore::countIsClamped()
{
    QFETCH(int, count);
    QFETCH(int, entries);
    cProtocolSettingStore store(nullptr, count);
    QCOMPARE(store.Count(), entries);
}

void TestcProtocolSettingStore::ensureBlocks_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("filterSize");
    QTest::newRow("TestBus") << 1990 << 12;
    QTest::newRow("without filter and statistics") << 1991 << 0;
}

void TestcProtocolSettingStore::ensureBlocks()
{
    QFETCH(int, id);
    QFETCH(int, filterSize);
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, id));
    cProtocolSettingStore store = MakeStore(&module, {id});
    store.SetSlotIndex(3);
    // Creates what the entry lacks, with sizes that fit the selected module: a parameter block, a
    // filter block if the protocol has one, and an empty statistics list.
    store.EnsureBlocks(id);
    const QByteArray param = store.ParamBlock(id);
    QCOMPARE(param.size(), TestBusLayout::kBlockSize);
    // A placeholder: no module takes it for a block, but it carries the stamp.
    QCOMPARE(Block::SizeOf(param.constData()), 0);
    QCOMPARE(Block::Read<qint32>(param.constData(), Block::SlotStampOffset), 3);
    QVERIFY(!ProtocolModule_LoadParamBlock(&module, param.constData(), param.size()));
    QCOMPARE(store.FilterBlock(id).size(), filterSize);
    // Starts with two rows, so the empty result shows that RestoreStats replaced the list and did
    // not leave it alone. It also answers true for 1991, which has no statistics.
    StatRowList rows(2);
    QVERIFY(store.RestoreStats(id, &rows));
    QVERIFY(rows.empty());
    // What exists is kept.
    const QByteArray saved = ParamBlock(id);
    QVERIFY(store.SaveParamBlock(id, saved.constData(), saved.size()));
    store.EnsureBlocks(id);
    // The saved block must survive the second EnsureBlocks. The bytes before 56 are left out
    // because saving stamped slot 3 there.
    QCOMPARE(store.ParamBlock(id).mid(56), saved.mid(56));
}

void TestcProtocolSettingStore::damagedPiecesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Builds a piece from big-endian words as the stream writes them: the count first, then sizes
    // and, where a row has more words, block bytes.
    const auto piece = [](QVector<qint32> words) {
        QByteArray bytes;
        for (qint32 w : words) {
            const qint32 be = qToBigEndian(w);
            bytes.append(reinterpret_cast<const char *>(&be), 4);
        }
        return bytes;
    };
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("negative count") << piece({-1});
    QTest::newRow("33 entries") << piece({33});
    QTest::newRow("absurd count") << piece({1000000000});
    QTest::newRow("negative block size") << piece({1, -4});
    QTest::newRow("block larger than any") << piece({1, 50000});
    // The 8 announced bytes are really there, so the refusal must come from the size being below a
    // header and not from a short piece.
    QTest::newRow("block below a header") << piece({1, 8, 0, 0});
    QTest::newRow("negative filter size") << piece({1, 0, -1});
    QTest::newRow("filter larger than any") << piece({1, 0, 40000});
    // Announces 420 bytes, but 8 follow.
    QTest::newRow("block beyond the piece") << piece({1, 420, 1, 2});
}

void TestcProtocolSettingStore::damagedPiecesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    // The store offers 1990 and holds a block with its own fill, so a read that cleared or
    // replaced entries before it failed would show in the comparison below.
    cProtocolSettingStore store = MakeStore(nullptr, {1990});
    QVERIFY(store.SaveParamBlock(1990, ParamBlock(1990, 420, 0x5A).constData(), 420));
    const QByteArray before = store.ParamBlock(1990);
    QVERIFY(!ReadInto(store, bytes));
    QVERIFY(!store.ErrorString().isEmpty());
    QCOMPARE(store.ParamBlock(1990), before);
}

void TestcProtocolSettingStore::everyCutOfAPieceIsRefused()
{
    cProtocolSettingStore written = MakeStore(nullptr, {1990, 1991});
    QVERIFY(written.SaveParamBlock(1990, ParamBlock(1990).constData(), 420));
    QVERIFY(written.SaveFilterBlock(1990, FilterBlock().constData(), 12));
    QVERIFY(written.SaveParamBlock(1991, ParamBlock(1991, 400).constData(), 400));
    const QByteArray bytes = Written(written);
    // Tries each length from 0 to one byte short of the full 852. From 444 bytes on, the entry of
    // 1990 is complete (4 + 440) and yet must not appear in the store: Read takes over nothing
    // until the whole piece has been read without error.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        cProtocolSettingStore store = MakeStore(nullptr, {1990, 1991});
        QVERIFY(store.SaveParamBlock(1991, ParamBlock(1991, 400, 0x6B).constData(), 400));
        const QByteArray before = store.ParamBlock(1991);
        // The message names the length of the cut, as the loop would otherwise not tell which one
        // was accepted.
        QVERIFY2(!ReadInto(store, bytes.left(cut)), qPrintable(QString::number(cut)));
        QVERIFY(!store.HasParamAt(1990));
        QCOMPARE(store.ParamBlock(1991), before);
    }
}

void TestcProtocolSettingStore::copiesAreIndependent()
{
    cProtocolSettingStore store = MakeStore(nullptr, {1990});
    store.SetNameAt(0, QStringLiteral("TestBus"));
    QVERIFY(store.SaveParamBlock(1990, ParamBlock(1990).constData(), 420));
    PTC_STAT row;
    row.SetName(QStringLiteral("bus"));
    // A child row, so the test also sees whether the copy takes nested statistics along.
    row.children.resize(1);
    QVERIFY(store.SaveStats(1990, {row}));
    cProtocolModule other;
    // The copy belongs to the module passed in, not to that of its source, while names, blocks and
    // statistics come from the source.
    cProtocolSettingStore copy = cProtocolSettingStore::CopyConstruct(&other, store);
    QCOMPARE(copy.Module(), &other);
    QCOMPARE(copy.NameAt(0), QStringLiteral("TestBus"));
    const QByteArray before = store.ParamBlock(1990);
    // Saves a different fill into the copy; if the two stores shared their blocks, the original
    // would change too.
    QVERIFY(copy.SaveParamBlock(1990, ParamBlock(1990, 420, 0x01).constData(), 420));
    QCOMPARE(store.ParamBlock(1990), before);
    StatRowList rows;
    QVERIFY(copy.RestoreStats(1990, &rows));
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].children.size(), size_t(1));
    // Assign takes over the contents but leaves the target its own module, here null, although the
    // source belongs to `other`.
    store.Assign(copy);
    QCOMPARE(store.Module(), nullptr);
    QCOMPARE(store.ParamBlock(1990), copy.ParamBlock(1990));
}

LUMIDEX_TEST_MAIN(TestcProtocolSettingStore)
#include "TestcProtocolSettingStore.moc"
