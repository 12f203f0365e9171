// The trigger setting's layout, its two defaults at their byte offsets, and
// the 412-byte device block packed from a setting.

#include "TestSuites.h"

#include "trigger/core/LaDeviceTrigBlock.h"
#include "trigger/core/LaTrigSetting.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {

using ByteMap = QMap<int, int>;

// The bytes of a setting that are not zero, as offset -> byte.
ByteMap NonZeroBytes(const LaTrigSetting &setting)
{
    // Offsets left out of the map are zero, so comparing two maps finds a stray byte as well as a
    // missing one.
    ByteMap bytes;
    const auto *all = reinterpret_cast<const quint8 *>(&setting);
    for (int i = 0; i < LaTrigSetting::kSize; ++i) {
        if (all[i])
            bytes[i] = all[i];
    }
    return bytes;
}

} // namespace

// Offsets are written as plain numbers here, so moving a field in the setting makes these tests
// fail even if the code using its name still works.
class TestLaTrigSetting : public QObject
{
    Q_OBJECT

private slots:
    void defaults_data();
    void defaults();
    void namedFieldsLieAtTheirOffsets();
    void blockTakesHeadAndLowMaskWords();
};

// Gives the full list of non-zero bytes for both defaults; an offset not listed is expected to be
// 0.
void TestLaTrigSetting::defaults_data()
{
    // The bytes each default sets, by offset: bit 63 of width word 1 (byte
    // 39), the sixteen level counts all ones (80 to 143), and the words of
    // each default.
    QTest::addColumn<bool>("quick");
    QTest::addColumn<ByteMap>("bytes");
    ByteMap empty;
    empty[39] = 0x80;
    // Sixteen counts of four bytes each: 80 + 64 = 144 is the first byte after them.
    for (int i = 80; i < 144; ++i)
        empty[i] = 0xFF;
    ByteMap noTrigger = empty;
    // Each level's 16-bit word holds its own bit, low byte first. Level 10 gives 0x0400, so byte
    // 48 + 20 + 1 = 69 is 1 << 2 = 4.
    for (int level = 0; level < 16; ++level)
        noTrigger[48 + 2 * level + level / 8] = 1 << (level % 8);
    noTrigger[146] = 1;
    // The two bytes of the sequence end: here all sixteen levels are end levels, while the quick
    // default has level 0 alone.
    noTrigger[150] = noTrigger[151] = 0xFF;
    ByteMap quick = empty;
    quick[48] = 1;
    quick[146] = 1;
    quick[150] = 1;
    // The third mask array, rising, starts at 156 + 2 * 256 = 668, so this is the lowest bit of
    // level 0's rising mask.
    quick[668] = 1;
    QTest::newRow("no trigger of type 0") << false << noTrigger;
    QTest::newRow("quick environment") << true << quick;
}

// The junk fill makes sure the defaults clear the whole setting and do not rely on zeroed memory.
void TestLaTrigSetting::defaults()
{
    QFETCH(bool, quick);
    QFETCH(ByteMap, bytes);
    LaTrigSetting setting;
    std::memset(&setting, 0x77, sizeof(setting));
    if (quick)
        QuickEnvironmentTrigSetting(&setting);
    else
        ResetTrigSettingBlock(&setting);
    QCOMPARE(NonZeroBytes(setting), bytes);
}

// Writes by field name and reads by offset. The values differ from field to field, so two fields
// that changed places would be noticed.
void TestLaTrigSetting::namedFieldsLieAtTheirOffsets()
{
    LaTrigSetting setting;
    std::memset(&setting, 0, sizeof(setting));
    setting.widthWord1 = (quint64(LaTrigSetting::WidthBetween) << LaTrigSetting::kWidthConditionShift) | 1000;
    setting.widthWord2 = 2000;
    setting.levelWord[3] = 0x0008;
    setting.levelCount[15] = 77;
    setting.sequenceStart = 0x0101;
    setting.thenBits = 0x0002;
    setting.sequenceEnd = 0x8000;
    setting.timeoutWord = 1;
    setting.value[2].high = quint64(1) << 63;
    setting.care[0].low = 0x10;
    setting.falling[15].high = 0xAB;
    const auto *b = reinterpret_cast<const quint8 *>(&setting);
    QCOMPARE(qFromLittleEndian<quint64>(b + 32), (quint64(2) << 61) | 1000);
    QCOMPARE(qFromLittleEndian<quint64>(b + 40), quint64(2000));
    QCOMPARE(qFromLittleEndian<quint16>(b + 48 + 2 * 3), quint16(8));
    QCOMPARE(qFromLittleEndian<quint32>(b + 80 + 4 * 15), quint32(77));
    QCOMPARE(qFromLittleEndian<quint16>(b + 146), quint16(0x0101));
    QCOMPARE(qFromLittleEndian<quint16>(b + 148), quint16(2));
    QCOMPARE(qFromLittleEndian<quint16>(b + 150), quint16(0x8000));
    QCOMPARE(qFromLittleEndian<quint16>(b + 152), quint16(1));
    // Masks take 16 bytes per level, the high word second: level 2 lies at 156 + 32, its high word
    // 8 bytes on, at 196.
    QCOMPARE(qFromLittleEndian<quint64>(b + 156 + 16 * 2 + 8), quint64(1) << 63);
    QCOMPARE(qFromLittleEndian<quint64>(b + 412), quint64(0x10));
    QCOMPARE(qFromLittleEndian<quint64>(b + 924 + 16 * 15 + 8), quint64(0xAB));
}

// The block keeps the 156-byte head and shortens each of the 64 masks from 16 bytes to its first
// 4, which makes 156 + 64 * 4 = 412 bytes.
void TestLaTrigSetting::blockTakesHeadAndLowMaskWords()
{
    LaTrigSetting setting;
    auto *bytes = reinterpret_cast<quint8 *>(&setting);
    // Neighbouring bytes differ, so a word copied from a few bytes off does not match.
    for (int i = 0; i < LaTrigSetting::kSize; ++i)
        bytes[i] = quint8(i * 7 + 3);
    LaDeviceTrigBlock block;
    BuildLaTrigBlock(setting, 200000000, &block);
    const auto *out = reinterpret_cast<const quint8 *>(&block);
    QCOMPARE(std::memcmp(out, bytes, 156), 0);
    // The first word of each 16-byte mask: value, care, rising, falling.
    for (int e = 0; e < 64; ++e)
        QCOMPARE(qFromLittleEndian<quint32>(out + 156 + 4 * e),
                 qFromLittleEndian<quint32>(bytes + 156 + 16 * e));
    // Entry 48 of the loop with its offsets written out: 156 + 4 * 48 = 348 from 156 + 16 * 48 =
    // 924, the first falling mask. The next line does the same for the last entry, 63.
    QCOMPARE(qFromLittleEndian<quint32>(out + 348), qFromLittleEndian<quint32>(bytes + 924));
    QCOMPARE(qFromLittleEndian<quint32>(out + 408), qFromLittleEndian<quint32>(bytes + 1164));
}

LUMIDEX_TEST_GUILESS_MAIN(TestLaTrigSetting)
#include "TestLaTrigSetting.moc"
