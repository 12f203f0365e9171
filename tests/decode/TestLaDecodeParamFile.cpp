/*
 * Checks the two directions of LaDecodeParamFile: ForFile turns a live LA_DECODE_PARAM into bytes,
 * and SettingsFromFile turns bytes into a DecoderSettingsBlock. MakeBlock builds the input for
 * reading from a table of offsets, so one helper serves both the 64-bit and the 32-bit layout. The
 * refused rows start from the same helper and spoil one property of a good block.
 */
#include "TestSuites.h"

#include "decode/core/LaDecodeParamFile.h"
#include "decode/core/LaPluginAbi.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>

// A decoder parameter block as the label save files keep it: written with
// every host address 0, and read back, from a block of either build, as its
// settings fields only, with the channel map checked.
class TestLaDecodeParamFile : public QObject
{
    Q_OBJECT

private slots:
    void pointerFieldsAreWrittenAsZero();
    void settingsOfEitherBuild_data();
    void settingsOfEitherBuild();
    void refusedBlocks_data();
    void refusedBlocks();
};

namespace {

int dummy;

// A block in the given layout with recognisable settings.
QByteArray MakeBlock(const LaPluginLayout::DecodeParamOffsets &o, qint32 used, qint32 firstChannel)
{
    // The 0x55 filler leaves the pointer fields nonzero, so the reader has to accept a block whose
    // addresses were not cleared.
    QByteArray b(o.size, '\x55');
    qToLittleEndian<qint32>(1234, b.data() + o.settingWord);
    qToLittleEndian<qint64>(2000000000, b.data() + o.sampleRate);
    for (int i = 0; i < 32; ++i)
        qToLittleEndian<qint32>(100 + i, b.data() + o.settings + 4 * i);
    // Entries from used onwards are -1. With used 3 and firstChannel 8 the map is 8, 9, 10, -1 and
    // so on; with a negative used all 256 entries are -1.
    for (int i = 0; i < 256; ++i)
        qToLittleEndian<qint32>(i < used ? firstChannel + i : -1, b.data() + o.channelMap + 4 * i);
    qToLittleEndian<qint32>(used, b.data() + o.channelsUsed);
    qToLittleEndian<quint32>(0x8004, b.data() + o.flags);
    return b;
}

} // namespace

void TestLaDecodeParamFile::pointerFieldsAreWrittenAsZero()
{
    LA_DECODE_PARAM p;
    // Pointers that are not set by name below hold 0x11 bytes, so they too can only come out as
    // zero if ForFile clears them.
    std::memset(&p, 0x11, sizeof p);
    p.pfnGetSample = reinterpret_cast<LaGetSampleFn>(&dummy);
    p.piAbortFlag = &dummy;
    p.pi64HostPositions = reinterpret_cast<const int64_t *>(&dummy);
    p.iSettingWord = 77;
    const QByteArray block = LaDecodeParamFile::ForFile(p);
    QCOMPARE(block.size(), LaPluginLayout::Param.size);
    const LaPluginLayout::DecodeParamOffsets &o = LaPluginLayout::Param;
    for (int at : {o.getSample, o.isEmpty, o.rowCallback, o.reservedPointer, o.resultCodes, o.resultPositions,
                   o.resultReserved, o.abortFlag, o.hostCodes, o.hostPositions})
        QCOMPARE(block.mid(at, int(sizeof(void *))), QByteArray(int(sizeof(void *)), 0));
    QCOMPARE(qFromLittleEndian<qint32>(block.constData() + o.settingWord), 77);
    QCOMPARE(block.at(o.settingWord + 4), '\x11'); // the rest as the handler holds it
}

void TestLaDecodeParamFile::settingsOfEitherBuild_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("x86-64 block") << 0;
    QTest::newRow("32-bit block") << 1;
}

void TestLaDecodeParamFile::settingsOfEitherBuild()
{
    QFETCH(int, layout);
    const LaPluginLayout::DecodeParamOffsets &o =
        layout == 0 ? LaPluginLayout::X64Param : LaPluginLayout::X86Param;
    DecoderSettingsBlock s;
    QString error;
    QVERIFY(LaDecodeParamFile::SettingsFromFile(MakeBlock(o, 3, 8), s, &error));
    QCOMPARE(s.iSettingWord, 1234);
    QCOMPARE(s.i64SampleRate, qint64(2000000000));
    QCOMPARE(s.iSettings[31], 131);
    QCOMPARE(s.iChannelsUsed, 3);
    QCOMPARE(s.iChannelMap[2], 10);
    QCOMPARE(s.iChannelMap[3], -1);
    QCOMPARE(s.u32Flags, quint32(0x8004));
}

void TestLaDecodeParamFile::refusedBlocks_data()
{
    QTest::addColumn<QByteArray>("block");
    // left() returns the whole array when it is not longer than the given length, so this row
    // tests truncation only while the X64 block is longer than 1900 bytes.
    QTest::newRow("truncated") << MakeBlock(LaPluginLayout::X64Param, 2, 0).left(1900);
    QTest::newRow("oversized") << MakeBlock(LaPluginLayout::X64Param, 2, 0) + QByteArray(8, 0);
    QTest::newRow("channel count 257") << MakeBlock(LaPluginLayout::X64Param, 257, 0);
    QTest::newRow("negative channel count") << MakeBlock(LaPluginLayout::X86Param, -4, 0);
    // Two channels from 127 give 127 and 128, so the first entry is the highest accepted one and
    // the second must cause the refusal.
    QTest::newRow("channel 128") << MakeBlock(LaPluginLayout::X86Param, 2, 127);
    QTest::newRow("channel -9") << MakeBlock(LaPluginLayout::X64Param, 2, -9);
}

void TestLaDecodeParamFile::refusedBlocks()
{
    QFETCH(QByteArray, block);
    DecoderSettingsBlock s;
    // MakeBlock stores 1234 in this field, so a 5 after the call shows that a refused block did
    // not overwrite it.
    s.iSettingWord = 5;
    QString error;
    QVERIFY(!LaDecodeParamFile::SettingsFromFile(block, s, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(s.iSettingWord, 5);
}

LUMIDEX_TEST_GUILESS_MAIN(TestLaDecodeParamFile)
#include "TestLaDecodeParamFile.moc"
