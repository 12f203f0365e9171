// The no-trigger setting and the 412-byte device block packed from a
// setting.

#include "trigger/core/LaDeviceTrigBlock.h"
#include "trigger/core/LaTrigSetting.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>

class TestLaTrigSetting : public QObject
{
    Q_OBJECT

private slots:
    void resetGivesNoTriggerValues();
    void blockTakesHeadAndFirstEntryWords();
};

void TestLaTrigSetting::resetGivesNoTriggerValues()
{
    LaTrigSetting setting;
    std::memset(&setting, 0x77, sizeof(setting));
    ResetTrigSettingBlock(&setting);
    const quint8 *b = setting.Head;
    QCOMPARE(qFromLittleEndian<quint64>(b + 32), quint64(1) << 63);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(qFromLittleEndian<quint16>(b + 48 + 2 * i), quint16(1u << i));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(qFromLittleEndian<quint64>(b + 80 + 8 * i), ~quint64(0));
    QCOMPARE(qFromLittleEndian<quint16>(b + 146), quint16(1));
    QCOMPARE(qFromLittleEndian<quint16>(b + 150), quint16(0xFFFF));
    // Everything else is zero.
    int nonZero = 0;
    const auto *all = reinterpret_cast<const quint8 *>(&setting);
    for (int i = 0; i < LaTrigSetting::kSize; ++i)
        nonZero += all[i] != 0;
    // Bit 63, one byte per channel word, the masks, 1 and 0xFFFF.
    QCOMPARE(nonZero, 1 + 16 + 64 + 1 + 2);
}

void TestLaTrigSetting::blockTakesHeadAndFirstEntryWords()
{
    LaTrigSetting setting;
    auto *bytes = reinterpret_cast<quint8 *>(&setting);
    for (int i = 0; i < LaTrigSetting::kSize; ++i)
        bytes[i] = quint8(i * 7 + 3);
    LaDeviceTrigBlock block;
    BuildLaTrigBlock(setting, 200000000, &block);
    const auto *out = reinterpret_cast<const quint8 *>(&block);
    QCOMPARE(std::memcmp(out, bytes, 156), 0);
    QCOMPARE(qFromLittleEndian<quint32>(out + 348), qFromLittleEndian<quint32>(bytes + 924));
    QCOMPARE(qFromLittleEndian<quint32>(out + 408), qFromLittleEndian<quint32>(bytes + 1164));
    for (int e = 0; e < 64; ++e)
        QCOMPARE(qFromLittleEndian<quint32>(out + 156 + 4 * e), setting.EntryWord(e));
}

QTEST_GUILESS_MAIN(TestLaTrigSetting)
#include "TestLaTrigSetting.moc"
