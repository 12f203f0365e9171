// The I2S trigger: the store's encoding of levels, compares, duration and
// timing into the record and its 78-byte block, the reload into the
// controls, the dialog's rules, the converted record, and damaged records.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/i2s/core/I2STriggerLayout.h"
#include "trigger/protocol/i2s/core/I2STriggerRecord.h"
#include "trigger/protocol/i2s/ui/I2S_Trigger.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cstring>
#include <memory>
#include <random>

using namespace ClauseArea;
using namespace I2STriggerLayout;

namespace {

// A rate of 200 MHz makes one sample 5 ns, the tick that the timing rows count in. The kIsSet byte
// stays 0, so a dialog opened on this record treats it as never set until something is stored or a
// test sets that byte itself.
TrigRecord ZeroRecord()
{
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.TrigType = kTriggerType;
    record.SampleRate = 200000000;
    return record;
}

using ProtocolTriggerFixture::Image;

// Takes an offset within the record and reads the same field out of the block. The settings area
// starts at kSettings in the record and at kBlockSettings in the block, so subtracting one and
// adding the other moves the offset. This holds only for fields inside the settings area; the
// channels lie outside it.
quint32 BlockWord(const QByteArray &block, int recordOffset)
{
    return ReadU32(reinterpret_cast<const quint8 *>(block.constData()) + recordOffset - kSettings +
                   kBlockSettings);
}

// Never returns null: a missing or differently typed control ends the whole test program through
// qFatal, so callers use the result unchecked. The object names are therefore part of what the
// dialog must keep.
template <typename T> T *Find(QWidget *dialog, const char *name)
{
    T *child = dialog->findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no control %s", name);
    return child;
}

// Goes through click(), as a user would, so the dialog's own handlers run. A disabled button
// ignores click(), which makes the order matter: a method that enables a unit button must be
// chosen before the button is clicked.
void Click(QWidget *dialog, const char *name)
{
    Find<QAbstractButton>(dialog, name)->click();
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with _data first to
// fill a table; the test then runs once per row. QFETCH reads a column into a variable, and QTEST
// compares a value with the column it names, so column names and types must match on both sides.
// The tests share no state, since each one builds its own record.
class TestI2STrigger : public QObject
{
    Q_OBJECT

private slots:
    void storeEncodesTheCondition_data();
    void storeEncodesTheCondition();
    void levelEntries_data();
    void levelEntries();
    void durationEntries_data();
    void durationEntries();
    void timingLimits_data();
    void timingLimits();
    void storeKeepsTheRecordHead();
    void reloadShowsWhatWasStored_data();
    void reloadShowsWhatWasStored();
    void neverSetRecordOpensWithTheDefaults();
    void controlsFollowTheMethod_data();
    void controlsFollowTheMethod();
    void disabledDecibelFallsBackToValue();
    void resizeLoopGivesUp();
    void blockChannels_data();
    void blockChannels();
    void convertedRecord_data();
    void convertedRecord();
    void damagedRecords_data();
    void damagedRecords();
};

void TestI2STrigger::storeEncodesTheCondition_data()
{
    // The first six columns are the entries and the rest what the block must hold. Level words sit
    // at the top of 32 bits, so a 16-bit word is shifted left by 16. In mV and dB the masks have
    // ones only below the word: 0xFFFF for 16 bits, 0xFF for 24, none for 32. With Value the ones
    // lie inside the word instead, on the bits that were given.
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("compare");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("levelA");
    QTest::addColumn<QString>("levelB");
    QTest::addColumn<quint32>("a");
    QTest::addColumn<quint32>("maskA");
    QTest::addColumn<quint32>("b");
    QTest::addColumn<quint32>("maskB");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("edgeSelect");
    QTest::addColumn<int>("flags");

    // 100 / 2000 * 32767 is 1638.35, cut to 1638 or 0x0666, then shifted to the top half. The edge
    // methods store the same threshold in A and B, and their number is added to 0x20 in the edge
    // select: 0x21 rising, 0x22 falling, 0x23 glitch.
    QTest::newRow("16-bit rising edge, 100 mV of 2000")
        << 16 << int(RisingEdge) << 0 << int(Voltage) << "100"
        << "" << 0x06660000u << 0xFFFFu << 0x06660000u << 0xFFFFu << 0 << 0x21 << 0x80;
    // 60 dB means 60 dB below full scale: 32767 * 10^(-60/20) is 32.767, cut to 32 or 0x0020. Mute
    // stores the pair -32 and +32 with code 4, the same code as In Range.
    QTest::newRow("16-bit mute, 60 dB")
        << 16 << int(Mute) << 0 << int(Decibel) << "60"
        << "" << 0xFFE00000u << 0xFFFFu << 0x00200000u << 0xFFFFu << 4 << 0x20 << 0x80;
    // An entry of 0 dB gives level 0 and not full scale. The compare index 3 has no effect here,
    // as Mute brings its own code.
    QTest::newRow("mute at 0 dB") << 16 << int(Mute) << 3 << int(Decibel) << "0"
                                  << "" << 0u << 0xFFFFu << 0u << 0xFFFFu << 4 << 0x20 << 0x80;
    // The sign of a dB entry does not matter: -6 is read as 6 dB below full scale, like the
    // unsigned 60 above. 2147483647 * 10^(-6/20) gives 1076291388. Clip uses code 5.
    QTest::newRow("32-bit clip, 6 dB: no bits below the word")
        << 32 << int(Clip) << 0 << int(Decibel) << "-6"
        << "" << quint32(-1076291388) << 0u << 1076291388u << 0u << 5 << 0x20 << 0x80;
    // Beyond full scale the level is held at it: no lost sign.
    QTest::newRow("mV above full scale, In Range swapped")
        << 16 << int(DataMatch) << int(InRange) << int(Voltage) << "3000"
        << "-5000" << 0x80010000u << 0xFFFFu << 0x7FFF0000u << 0xFFFFu << 4 << 0x20 << 0x80;
    // -1638 in 16 bits is 0xF99A. The shift is made on the unsigned word, so the sign bit ends up
    // in bit 31 and the low half stays zero.
    QTest::newRow("negative step threshold, shifted unsigned")
        << 16 << int(FallingEdge) << 0 << int(Voltage) << "-100"
        << "" << 0xF99A0000u << 0xFFFFu << 0xF99A0000u << 0xFFFFu << 0 << 0x22 << 0x80;
    // 1e999 is too large for a double and counts as no number, so the level is 0. The text "inf"
    // in levelEntries is different: it reads as infinity and is held at full scale.
    QTest::newRow("not a number reads 0") << 24 << int(Glitch) << 0 << int(Voltage) << "1e999"
                                          << "" << 0u << 0xFFu << 0u << 0xFFu << 0 << 0x23 << 0x80;
    // The lower value must end up in A, and each mask has to move with its value. 1X becomes 0x10
    // with mask 0xF0, because X clears the four mask bits of its digit; 30 keeps the full mask
    // 0xFF.
    QTest::newRow("value In Range with A above B: swapped")
        << 8 << int(DataMatch) << int(InRange) << int(Value) << "30h"
        << "1Xh" << 0x10000000u << 0xF0000000u << 0x30000000u << 0xFF000000u << 4 << 0x20 << 0x80;
    // With a single-value compare, entry B is ignored: 77h does not appear, and both level and
    // mask of A are repeated in B.
    QTest::newRow("value = stores B as A")
        << 8 << int(DataMatch) << int(Equal) << int(Value) << "5Xh"
        << "77h" << 0x50000000u << 0xF0000000u << 0x50000000u << 0xF0000000u << 0 << 0x20 << 0x80;
    QTest::newRow("value >= and <= codes swapped")
        << 8 << int(DataMatch) << int(AtLeast) << int(Value) << "12h"
        << "" << 0x12000000u << 0xFF000000u << 0x12000000u << 0xFF000000u << 3 << 0x20 << 0x80;
    // F0h is -16 in 8 bits. Clip takes its size, 16, and stores -16 (0xF0) in A and +16 (0x10) in
    // B. Entry B is not used.
    QTest::newRow("value clip reads A signed")
        << 8 << int(Clip) << 0 << int(Value) << "F0h"
        << "00h" << 0xF0000000u << 0xFF000000u << 0x10000000u << 0xFF000000u << 5 << 0x20 << 0x80;
    // 80h is -128, which has no positive partner in 8 bits. The size is held at 127, giving 0x81
    // and 0x7F.
    QTest::newRow("value mute of the most negative word")
        << 8 << int(Mute) << 0 << int(Value) << "80h"
        << "00h" << 0x81000000u << 0xFF000000u << 0x7F000000u << 0xFF000000u << 4 << 0x20 << 0x80;
    // A blank entry clears both masks, so no bit takes part in the compare. The code is still that
    // of the chosen compare, here 1 for not equal.
    QTest::newRow("an emptied pattern is all don't care")
        << 16 << int(DataMatch) << int(NotEqual) << int(Value) << " "
        << "" << 0u << 0u << 0u << 0u << 1 << 0x20 << 0x80;
    // This method sets 0x20 in the flags in place of 0x80, and the edge select stays at its base
    // 0x20. The short entry 00h is filled up with zeros, so the mask covers all 16 bits.
    QTest::newRow("timing violation") << 16 << int(TimingViolation) << 0 << int(Value) << "00h"
                                      << "00h" << 0u << 0xFFFF0000u << 0u << 0xFFFF0000u << 0 << 0x20 << 0x20;
}

void TestI2STrigger::storeEncodesTheCondition()
{
    QFETCH(int, bits);
    QFETCH(int, method);
    QFETCH(int, compare);
    QFETCH(int, unit);
    QFETCH(QString, levelA);
    QFETCH(QString, levelB);
    I2STrigSettings s = I2STrigSettings::Defaults();
    s.bits = bits;
    s.method = method;
    s.compare = compare;
    s.unit = unit;
    s.levelA = levelA;
    s.levelB = levelB;
    TrigRecord record = ZeroRecord();
    I2STriggerRecord::Store(record, s);
    // The block is built from the record alone, without the settings, so a field that Store failed
    // to write would show up here.
    const QByteArray block = I2STriggerRecord::BuildBlock(record);
    QCOMPARE(block.size(), 78);
    QTEST(BlockWord(block, kBlockLevelA), "a");
    QTEST(BlockWord(block, kBlockMaskA), "maskA");
    QTEST(BlockWord(block, kBlockLevelB), "b");
    QTEST(BlockWord(block, kBlockMaskB), "maskB");
    QTEST(int(quint8(block[kCompareCode - kSettings + kBlockSettings])), "code");
    QTEST(int(quint8(block[kEdgeSelect - kSettings + kBlockSettings])), "edgeSelect");
    QTEST(int(quint8(block[kBlockSettings])), "flags");
    // The word length is stored less one: 16 bits as 15, 32 bits as 31.
    QCOMPARE(int(quint8(block[kWordBits - kSettings + kBlockSettings])), bits - 1);
    // The settings area goes to the block as it stands in the record.
    QCOMPARE(block.mid(kBlockSettings), Image(record).mid(kSettings, kSettingsSize));
    QCOMPARE(int(Bytes(record)[kMethod]), method);
    QCOMPARE(int(Bytes(record)[kIsSet]), 1);
}

void TestI2STrigger::levelEntries_data()
{
    // 16 bits, Rising Edge in mV: A = B = the threshold's count.
    QTest::addColumn<QString>("fullScale");
    // Here "stored" is the full scale word as kept in the record, and "a" is the level worked out
    // with it. The two can disagree: an unusable full scale is stored as entered, or as 0 for
    // plain text, while the conversion falls back to 2000.
    QTest::addColumn<QString>("level");
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<quint32>("a");
    QTest::newRow("empty full scale: 2000") << ""
                                            << "100" << 2000u << 0x06660000u;
    QTest::newRow("full scale 0 converts with 2000") << "0"
                                                     << "100" << 0u << 0x06660000u;
    QTest::newRow("full scale text stores 0") << "abc"
                                              << "100" << 0u << 0x06660000u;
    // The word keeps -5 as an unsigned bit pattern, 0xFFFFFFFB. The level is still 0x0666, the
    // result for a full scale of 2000.
    QTest::newRow("negative full scale converts with 2000") << "-5"
                                                            << "100" << quint32(-5) << 0x06660000u;
    // 100 / 1000 * 32767 is 3276.7 and gives 3276 or 0x0CCC. A rounding conversion would give
    // 0x0CCD, so this row pins down the cutting.
    QTest::newRow("1000 mV") << "1000"
                             << "100" << 1000u << 0x0CCC0000u;
    QTest::newRow("level at full scale") << "2000"
                                         << "2000" << 2000u << 0x7FFF0000u;
    // The lower limit is -32767 (0x8001) and not -32768, so both ends have the same size.
    QTest::newRow("level below minus full scale") << "2000"
                                                  << "-2500.5" << 2000u << 0x80010000u;
    QTest::newRow("infinite level") << "2000"
                                    << "inf" << 2000u << 0x7FFF0000u;
    QTest::newRow("level not a number") << "2000"
                                        << "nan" << 2000u << 0u;
}

void TestI2STrigger::levelEntries()
{
    QFETCH(QString, fullScale);
    QFETCH(QString, level);
    I2STrigSettings s = I2STrigSettings::Defaults();
    s.bits = 16;
    s.method = RisingEdge;
    s.unit = Voltage;
    s.fullScale = fullScale;
    s.levelA = level;
    TrigRecord record = ZeroRecord();
    I2STriggerRecord::Store(record, s);
    QTEST(ReadU32(Bytes(record) + kFullScale), "stored");
    QTEST(ReadU32(Bytes(record) + kBlockLevelA), "a");
    // Compared with column "a" as well, since an edge method has one threshold for both words.
    QTEST(ReadU32(Bytes(record) + kBlockLevelB), "a");
}

void TestI2STrigger::durationEntries_data()
{
    // The duration is stored less one in 16 bits, so 1 to 65536 becomes 0 to 65535. An entry
    // outside that range is not held at the nearest end: 65537 stores 0, just as 1 does.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("stored");
    QTest::newRow("1") << "1" << 0;
    QTest::newRow("4") << "4" << 3;
    QTest::newRow("65536") << "65536" << 65535;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("65537") << "65537" << 0;
    QTest::newRow("-3") << "-3" << 0;
}

void TestI2STrigger::durationEntries()
{
    QFETCH(QString, entry);
    I2STrigSettings s = I2STrigSettings::Defaults();
    s.duration = entry;
    TrigRecord record = ZeroRecord();
    I2STriggerRecord::Store(record, s);
    QTEST(int(ReadU16(Bytes(record) + kDuration)), "stored");
}

void TestI2STrigger::timingLimits_data()
{
    // A tick byte is the time in 5 ns steps, rounded up, less one: 360 ns gives 72 - 1 = 71 or
    // 0x47. A time of 0 wraps to 0xFF, and the reload shows that as 0. The longest time is 1275
    // ns, 0xFE, because the next step would collide with the 0xFF that stands for 0.
    QTest::addColumn<int>("preset");
    QTest::addColumn<QStringList>("entries"); // Period Min, Max, Low, High, Setup, Hold
    QTest::addColumn<QByteArray>("ticks");    // the same order
    QTest::addColumn<QByteArray>("custom");   // record 152-157
    QTest::addColumn<QStringList>("reloaded");
    QTest::addColumn<QStringList>("red");

    const QStringList none;
    // With a preset the six custom bytes repeat the ticks. With Custom they hold the low byte of
    // the time in ns.
    QTest::newRow("Master") << int(Master) << QStringList() << QByteArray("\x47\x57\x1F\x1F\xFF\x13", 6)
                            << QByteArray("\x47\x57\x1F\x1F\xFF\x13", 6)
                            << QStringList{"360", "440", "160", "160", "0", "100"} << none;
    QTest::newRow("Slave") << int(Slave) << QStringList() << QByteArray("\x47\x57\x1F\x1F\x0B\xFF", 6)
                           << QByteArray("\x47\x57\x1F\x1F\x0B\xFF", 6)
                           << QStringList{"360", "440", "160", "160", "60", "0"} << none;
    // 360 is 0x168 and leaves only 0x68 in its custom byte. The reload still shows 360, which the
    // byte alone could not give; it follows from the tick, (71 + 1) * 5.
    QTest::newRow("Custom over 255 ns")
        << int(Custom) << QStringList{"360", "440", "160", "160", "0", "100"}
        << QByteArray("\x47\x57\x1F\x1F\xFF\x13", 6) << QByteArray("\x68\xB8\xA0\xA0\x00\x64", 6)
        << QStringList{"360", "440", "160", "160", "0", "100"} << none;
    // Ticks of 5 ns: a value between two shows the upper one.
    QTest::newRow("Custom edges") << int(Custom) << QStringList{"5", "1275", "1", "7", "0", "999"}
                                  << QByteArray("\x00\xFE\x00\x01\xFF\xC7", 6)
                                  << QByteArray("\x05\xFB\x01\x07\x00\xE7", 6)
                                  << QStringList{"5", "1275", "5", "10", "0", "1000"} << none;
    // A text that is no number reads 0, as the store reads it.
    QTest::newRow("Custom out of range, held")
        << int(Custom) << QStringList{"2000", "-5", "abc", "1276", "", "60"}
        << QByteArray("\xFE\xFF\xFF\xFE\xFF\x0B", 6) << QByteArray("\xFB\x00\x00\xFB\x00\x3C", 6)
        << QStringList{"1275", "0", "0", "1275", "0", "60"}
        << QStringList{"edPeriodMin", "edPeriodMax", "edDutyMin"};
}

void TestI2STrigger::timingLimits()
{
    QFETCH(int, preset);
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, ticks);
    QFETCH(QByteArray, custom);
    QFETCH(QStringList, reloaded);
    QFETCH(QStringList, red);
    // kEdits and kOrder go together by position. The box edDutyMin takes the High minimum and
    // edDutyMax the Low minimum, so the control names are no guide to which entry belongs where.
    static const char *const kEdits[kTimings] = {"edPeriodMin", "edDutyMin",   "edDutyMax",
                                                 "edPeriodMax", "edSetupTime", "edHoldTime"};
    static const int kOrder[kTimings] = {PeriodMin, HighDutyMin, LowDutyMin, PeriodMax, SetupTime, HoldTime};
    TrigRecord record = ZeroRecord();
    I2S_Trigger dialog(&record, 0, 16);
    // The timing entries are open only with this method and Custom together, so the method is
    // chosen before the preset.
    Find<QComboBox>(&dialog, "cbMethod")->setCurrentIndex(TimingViolation);
    Click(&dialog, preset == Master ? "raMaster" : preset == Slave ? "raSlave" : "raCustom");
    // The preset rows have an empty list, which skips the loop and leaves the values the preset
    // button filled in.
    for (int i = 0; i < kTimings && !entries.isEmpty(); ++i)
        Find<QLineEdit>(&dialog, kEdits[i])->setText(entries[kOrder[i]]);
    for (const char *name : kEdits) {
        QLineEdit *edit = Find<QLineEdit>(&dialog, name);
        // Checked both ways: a listed box must be red, and any other box must not be.
        QVERIFY2((edit->palette().color(QPalette::Text) == QColor(255, 0, 0)) ==
                     red.contains(QLatin1String(name)),
                 name);
    }
    Click(&dialog, "bnOK");
    QByteArray stored;
    // The ticks are picked up one at a time through kTickOffsets, in the order of the timing
    // index, while the custom bytes are read as one run.
    for (int t = 0; t < kTimings; ++t)
        stored.append(char(Bytes(record)[kTickOffsets[t]]));
    QCOMPARE(stored, ticks);
    QCOMPARE(Image(record).mid(kCustomTiming, kTimings), custom);
    QCOMPARE(int(Bytes(record)[kPreset]), preset);
    I2S_Trigger reopened(&record, 0, 16);
    QStringList shown;
    // The boxes in the order of the "entries" column, so edDutyMax, the Low minimum, comes before
    // edDutyMin. Both lists name the same six controls.
    static const char *const kInOrder[kTimings] = {"edPeriodMin", "edPeriodMax", "edDutyMax",
                                                   "edDutyMin",   "edSetupTime", "edHoldTime"};
    for (const char *name : kInOrder)
        shown << Find<QLineEdit>(&reopened, name)->text();
    QCOMPARE(shown, reloaded);
    QVERIFY(Find<QRadioButton>(&reopened, preset == Master  ? "raMaster"
                                          : preset == Slave ? "raSlave"
                                                            : "raCustom")
                ->isChecked());
}

void TestI2STrigger::storeKeepsTheRecordHead()
{
    TrigRecord record = ZeroRecord();
    // The fixed seed gives the same bytes on every run. Random filling makes any byte the store
    // forgets to clear visible, which a zeroed record would hide.
    std::mt19937 random(55);
    for (int i = 0; i < TrigRecord::kSize; ++i)
        Bytes(record)[i] = quint8(random());
    // Cleared so the dialog starts from its defaults and does not read the random settings.
    Bytes(record)[kIsSet] = 0;
    const QByteArray before = Image(record);
    I2S_Trigger dialog(&record, 0, 16);
    // Opening the dialog must not write to the record; only OK does.
    QCOMPARE(Image(record), before);
    Click(&dialog, "bnOK");
    const QByteArray after = Image(record);
    // Delay, pass count, flags, type, rate and position stay as they were.
    QCOMPARE(after.left(48), before.left(48));
    // Past them only what the store writes is set.
    QCOMPARE(after.mid(48, kFullScale - 48), QByteArray(kFullScale - 48, '\0'));
    QCOMPARE(after.mid(kIsSet + 1, kChannels - kIsSet - 1), QByteArray(kChannels - kIsSet - 1, '\0'));
    QCOMPARE(after.mid(282), QByteArray(TrigRecord::kSize - 282, '\0'));
    // After OK, the dialog's own block and one built from the stored record must be the same
    // bytes.
    QCOMPARE(dialog.BuildTrigBlock(), I2STriggerRecord::BuildBlock(record));
}

void TestI2STrigger::reloadShowsWhatWasStored_data()
{
    // The "shown" texts differ from the entries because the dialog writes them anew from the
    // record. mV levels come back with six significant digits, and patterns filled up to the word
    // length.
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("compare");
    QTest::addColumn<QString>("levelA");
    QTest::addColumn<QString>("levelB");
    QTest::addColumn<QString>("shownA");
    QTest::addColumn<QString>("shownB");
    QTest::newRow("mV, six digits") << int(Voltage) << int(InRange) << "0.000001"
                                    << "1234567"
                                    << "1e-06"
                                    << "1.23457e+06";
    // 1010XXXX is one whole digit A and one whole digit X, so it fits in hex as AXh. The 7 is
    // filled up to two digits for 8 bits.
    QTest::newRow("patterns in hex") << int(Value) << int(NotInRange) << "1010XXXXb"
                                     << "7"
                                     << "AXh"
                                     << "07h";
    // The nibble 10X0 mixes fixed and open bits, which no hex digit can show, so the whole pattern
    // turns to binary. The empty B comes back as XXh: the record keeps entry B even though = does
    // not use it.
    QTest::newRow("partly don't care nibble in binary") << int(Value) << int(Equal) << "10X0b"
                                                        << ""
                                                        << "000010X0b"
                                                        << "XXh";
}

void TestI2STrigger::reloadShowsWhatWasStored()
{
    QFETCH(int, unit);
    QFETCH(int, compare);
    QFETCH(QString, levelA);
    QFETCH(QString, levelB);
    TrigRecord record = ZeroRecord();
    {
        // The inner scope destroys the first dialog before the second opens, so what is shown
        // afterwards can only come from the record.
        I2S_Trigger dialog(&record, 0, 16);
        Find<QComboBox>(&dialog, "cbCompare")->setCurrentIndex(compare);
        Click(&dialog, unit == Voltage ? "raPUVoltage" : "raPUValue");
        Click(&dialog, "raChRight");
        Find<QComboBox>(&dialog, "cbDataBit")->setCurrentIndex(0);
        Find<QLineEdit>(&dialog, "edPatternA")->setText(levelA);
        Find<QLineEdit>(&dialog, "edPatternB")->setText(levelB);
        Find<QLineEdit>(&dialog, "edDuration")->setText("12");
        dialog.ChannelBox(2)->setValue(9);
        Click(&dialog, "bnOK");
    }
    I2S_Trigger reopened(&record, 0, 16);
    QTEST(Find<QLineEdit>(&reopened, "edPatternA")->text(), "shownA");
    QTEST(Find<QLineEdit>(&reopened, "edPatternB")->text(), "shownB");
    QCOMPARE(Find<QComboBox>(&reopened, "cbCompare")->currentIndex(), compare);
    QVERIFY(Find<QRadioButton>(&reopened, "raChRight")->isChecked());
    QCOMPARE(Find<QLineEdit>(&reopened, "edDuration")->text(), QString("12"));
    QCOMPARE(reopened.ChannelBox(2)->value(), 9);
    QCOMPARE(reopened.Settings().unit, unit);
}

void TestI2STrigger::neverSetRecordOpensWithTheDefaults()
{
    TrigRecord record = ZeroRecord();
    // 7 differs from the default channel 0, so the checks below can tell the two sources apart:
    // the box must show 0, while the block must carry the record's 7.
    WriteU32(Bytes(record) + kChannels, 7);
    const QByteArray before = Image(record);
    I2S_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.ChannelBox(0)->value(), 0);
    QCOMPARE(dialog.ChannelBox(1)->value(), 1);
    QCOMPARE(dialog.ChannelBox(2)->value(), 2);
    QCOMPARE(Find<QComboBox>(&dialog, "cbDataBit")->currentText(), QString("8"));
    QCOMPARE(Find<QComboBox>(&dialog, "cbMethod")->currentText(), QString("Data Match"));
    QCOMPARE(Find<QComboBox>(&dialog, "cbCompare")->currentText(), QString("="));
    QVERIFY(Find<QRadioButton>(&dialog, "raChBoth")->isChecked());
    QVERIFY(Find<QRadioButton>(&dialog, "raPUValue")->isChecked());
    QVERIFY(Find<QRadioButton>(&dialog, "raMaster")->isChecked());
    QCOMPARE(Find<QLineEdit>(&dialog, "edPatternA")->text(), QString("00h"));
    QCOMPARE(Find<QLineEdit>(&dialog, "edDuration")->text(), QString("1"));
    QCOMPARE(Find<QLineEdit>(&dialog, "edFSVoltage")->text(), QString("2000"));
    // The dialog shows defaults that the record does not hold, yet its copy must stay as the
    // record came until OK.
    QCOMPARE(Image(dialog.RecordCopy()), before);
    // Never set: the block carries the channel words and no condition.
    const QByteArray block = dialog.BuildTrigBlock();
    QCOMPARE(block.size(), dialog.BlockSize());
    QCOMPARE(int(block[8]), 7);
    QCOMPARE(block.mid(kBlockSettings), QByteArray(kSettingsSize, '\0'));
    // Cancel leaves the record as it was.
    Find<QComboBox>(&dialog, "cbMethod")->setCurrentIndex(Clip);
    Click(&dialog, "bnCancel");
    QCOMPARE(Image(record), before);
}

void TestI2STrigger::controlsFollowTheMethod_data()
{
    // "shown" has one letter per control in a fixed place, with "-" for a hidden one. It must
    // follow the order in which the test builds its string: c = B d D T F u.
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("compare");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("title");
    // Shown controls: compare combo, "=", entry B, duration, data group,
    // timing group, full scale, unit after A; prefix texts A and B.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("prefixA");
    QTest::addColumn<QString>("prefixB");
    QTest::addColumn<bool>("decibelEnabled");
    QTest::newRow("Data Match =") << 0 << 0 << "raPUValue"
                                  << "Pattern"
                                  << "c--dD---"
                                  << ""
                                  << "" << false;
    QTest::newRow("Data Match In Range") << 0 << 4 << "raPUValue"
                                         << "Pattern"
                                         << "c-BdD---"
                                         << ""
                                         << " < Value < " << false;
    QTest::newRow("Data Match Not In Range, mV") << 0 << 5 << "raPUVoltage"
                                                 << "Pattern"
                                                 << "c-BdD-Fu"
                                                 << " Value > "
                                                 << " OR Value < " << false;
    // Compare index 4 is In Range, which shows entry B under Data Match. Here B must stay hidden,
    // because an edge method ignores the compare.
    QTest::newRow("Rising Edge") << 1 << 4 << "raPUValue"
                                 << "Delta Threshold"
                                 << "-=--D---"
                                 << ""
                                 << "" << true;
    QTest::newRow("Glitch in dB") << 3 << 0 << "raPUdB"
                                  << "Delta Threshold"
                                  << "-=--D--u"
                                  << ""
                                  << "" << true;
    QTest::newRow("Mute") << 4 << 0 << "raPUValue"
                          << "Noise Floor"
                          << "-=-dD---"
                          << ""
                          << "" << true;
    QTest::newRow("Clip, mV") << 5 << 0 << "raPUVoltage"
                              << "Clip Level"
                              << "-=-dD-Fu"
                              << ""
                              << "" << true;
    // The timing group replaces the data group. The unit and compare controls keep their state,
    // but the duration is hidden and dB is disabled.
    QTest::newRow("Timing Violation") << 6 << 0 << "raPUValue"
                                      << "Pattern"
                                      << "-=---T--"
                                      << ""
                                      << "" << false;
}

void TestI2STrigger::controlsFollowTheMethod()
{
    QFETCH(int, method);
    QFETCH(int, compare);
    QFETCH(QString, unit);
    QFETCH(QString, shown);
    TrigRecord record = ZeroRecord();
    I2S_Trigger dialog(&record, 0, 16);
    Find<QComboBox>(&dialog, "cbMethod")->setCurrentIndex(method);
    Find<QComboBox>(&dialog, "cbCompare")->setCurrentIndex(compare);
    // Clicked after the method is set, since the dB button takes a click only while the method
    // allows it.
    Click(&dialog, unit.toLatin1().constData());
    QTEST(Find<QLabel>(&dialog, "lbValueTitle")->text(), "title");
    // Asks isHidden() because the dialog is never shown: isVisible() would be false for every
    // control until its window is on screen.
    const auto visible = [&](const char *name) { return !Find<QWidget>(&dialog, name)->isHidden(); };
    QString got;
    got += visible("cbCompare") ? 'c' : '-';
    got += visible("lbPtnEqual") ? '=' : '-';
    got += visible("edPatternB") ? 'B' : '-';
    got += visible("edDuration") ? 'd' : '-';
    got += visible("gbDataTrigger") ? 'D' : '-';
    got += visible("gbTimeViolation") ? 'T' : '-';
    got += visible("edFSVoltage") ? 'F' : '-';
    got += visible("lbPtnAUnit") ? 'u' : '-';
    QCOMPARE(got, shown);
    // A hidden prefix label counts as an empty text, so whatever it still holds from an earlier
    // state does not matter.
    QTEST(visible("lbPatternA") ? Find<QLabel>(&dialog, "lbPatternA")->text() : QString(), "prefixA");
    QTEST(visible("lbPatternB") ? Find<QLabel>(&dialog, "lbPatternB")->text() : QString(), "prefixB");
    QTEST(Find<QRadioButton>(&dialog, "raPUdB")->isEnabled(), "decibelEnabled");
    if (unit == "raPUdB")
        QCOMPARE(Find<QLabel>(&dialog, "lbPtnAUnit")->text(), QString("dB"));
    if (unit == "raPUVoltage")
        QCOMPARE(Find<QLabel>(&dialog, "lbPtnAUnit")->text(), QString("mV"));
    // The timing entries are open only with Custom.
    QVERIFY(!Find<QLineEdit>(&dialog, "edHoldTime")->isEnabled());
    Click(&dialog, "raCustom");
    // Custom alone does not open the entries; the method must be Timing Violation too.
    QCOMPARE(Find<QLineEdit>(&dialog, "edHoldTime")->isEnabled(), method == TimingViolation);
    // Slave after Master changes only Setup and Hold.
    Click(&dialog, "raSlave");
    QCOMPARE(Find<QLineEdit>(&dialog, "edSetupTime")->text(), QString("60"));
    QCOMPARE(Find<QLineEdit>(&dialog, "edHoldTime")->text(), QString("0"));
    QCOMPARE(Find<QLineEdit>(&dialog, "edPeriodMax")->text(), QString("440"));
}

void TestI2STrigger::disabledDecibelFallsBackToValue()
{
    TrigRecord record = ZeroRecord();
    I2S_Trigger dialog(&record, 0, 16);
    QComboBox *method = Find<QComboBox>(&dialog, "cbMethod");
    method->setCurrentIndex(Mute);
    Click(&dialog, "raPUdB");
    // Typed while dB is chosen. The text must survive the switch of unit, as it is stored as a
    // pattern below.
    Find<QLineEdit>(&dialog, "edPatternA")->setText("12h");
    // Data Match does not allow dB, so disabling the checked button has to move the choice to
    // Value. Otherwise OK would store a unit this method cannot have.
    method->setCurrentIndex(DataMatch);
    QVERIFY(!Find<QRadioButton>(&dialog, "raPUdB")->isChecked());
    QVERIFY(Find<QRadioButton>(&dialog, "raPUValue")->isChecked());
    Click(&dialog, "bnOK");
    QCOMPARE(int(Bytes(record)[kUnit]), int(Value));
    // The record keeps the pattern at the low end of the word, 0x12. Only the level words of the
    // block are shifted to the top.
    QCOMPARE(ReadU32(Bytes(record) + kPatternA), 0x12u);
}

void TestI2STrigger::resizeLoopGivesUp()
{
    TrigRecord record = ZeroRecord();
    I2S_Trigger dialog(&record, 0, 16);
    // A size the hint never reaches: every try finds the dialog unlike it.
    dialog.setMaximumSize(40, 40);
    dialog.UpdateControls();
    // The tries run from the event loop, so the test has to keep it turning. The macro does so
    // until the loop has stopped, for at most a second.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.ResizeLoopRunning(), 1000);
    // Exactly five tries: a limit is needed because a dialog that can never reach its hint would
    // otherwise retry for ever.
    QCOMPARE(dialog.ResizeTries(), 5);
}

void TestI2STrigger::blockChannels_data()
{
    // The block has one byte per channel. 5 goes in as it is, 32 and 35 have no place and give
    // 255, and from 36 the number is four less: 36 gives 32 and 127 gives 123. 128 and -1 are
    // outside the range and give 255 too.
    QTest::addColumn<quint32>("channel");
    QTest::addColumn<int>("byte");
    QTest::newRow("5") << 5u << 5;
    QTest::newRow("32") << 32u << 255;
    QTest::newRow("35") << 35u << 255;
    QTest::newRow("36") << 36u << 32;
    QTest::newRow("127") << 127u << 123;
    QTest::newRow("128") << 128u << 255;
    QTest::newRow("-1") << quint32(-1) << 255;
}

void TestI2STrigger::blockChannels()
{
    QFETCH(quint32, channel);
    TrigRecord record = ZeroRecord();
    // At any rate: the I2S block numbers its channels the low way.
    record.SampleRate = 4000000000ull;
    // Only the second channel varies. The first and third keep 0 and 2, which shows that a bad
    // channel leaves its neighbours alone.
    for (int k = 0; k < 3; ++k)
        WriteU32(Bytes(record) + kChannels + 4 * k, k == 1 ? channel : quint32(k));
    const QByteArray block = I2STriggerRecord::BuildBlock(record);
    QCOMPARE(int(quint8(block[8])), 0);
    QTEST(int(quint8(block[9])), "byte");
    QCOMPARE(int(quint8(block[10])), 2);
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    // Bytes 11 to 47, between the three channel bytes and the settings, stay zero.
    QCOMPARE(block.mid(11, 37), QByteArray(37, '\0'));
}

void TestI2STrigger::convertedRecord_data()
{
    // A missing channel is filled with the default of its own place, so a list with only 9 gives
    // 9, 1, 2.
    QTest::addColumn<QVector<quint16>>("channels");
    QTest::addColumn<QVector<int>>("words");
    QTest::newRow("SCK, WS, SD") << QVector<quint16>{4, 5, 6} << QVector<int>{4, 5, 6};
    QTest::newRow("list too short") << QVector<quint16>{9} << QVector<int>{9, 1, 2};
    QTest::newRow("no list") << QVector<quint16>{} << QVector<int>{0, 1, 2};
}

void TestI2STrigger::convertedRecord()
{
    QFETCH(QVector<quint16>, channels);
    QFETCH(QVector<int>, words);
    TrigRecord record = ZeroRecord();
    // A flag set beforehand shows that the conversion adds its own bit: 0x01 becomes 0x41, not
    // 0x40.
    Bytes(record)[kFlags] = 0x01;
    const QByteArray before = Image(record);
    ProtocolTriggerRecord::Setup setup;
    setup.channels = channels;
    // A bit rate is given, but the expected image below has no trace of it: the I2S record takes
    // only the channels from the setup.
    setup.bitRate = 12345;
    I2S_Trigger dialog(&record, 0, 16);
    dialog.FillFromProtocolSetting(&record, setup);
    // Built from the old image plus three channel words, the flags and the set byte. Comparing the
    // whole record proves that nothing else is written.
    QByteArray expected = before;
    for (int k = 0; k < 3; ++k)
        WriteU32(reinterpret_cast<quint8 *>(expected.data()) + kChannels + 4 * k, quint32(words[k]));
    expected[kFlags] = char(0x41);
    expected[kIsSet] = 1;
    QCOMPARE(Image(record), expected);
    const QByteArray block = I2STriggerRecord::BuildBlock(record);
    QCOMPARE(int(quint8(block[kBlockSettings])), 0x41);
    QCOMPARE(int(quint8(block[8])), words[0]);
    // It opens with its channels, not the defaults.
    I2S_Trigger reopened(&record, 0, 16);
    QCOMPARE(reopened.ChannelBox(0)->value(), words[0]);
    QCOMPARE(reopened.ChannelBox(2)->value(), words[2]);
}

void TestI2STrigger::damagedRecords_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("random") << 0;
    QTest::newRow("random, cut after 200 bytes") << 1;
    QTest::newRow("all 0xFF") << 2;
}

void TestI2STrigger::damagedRecords()
{
    QFETCH(int, kind);
    TrigRecord record = ZeroRecord();
    // Each row has its own fixed seed, so a failure can be repeated and the two random rows
    // differ.
    std::mt19937 random(670 + kind);
    // Kind 2 is all 0xFF, kind 1 is random up to byte 199 and zero after it, and kind 0 is random
    // throughout. The head is damaged as well, including the type and rate that ZeroRecord set.
    for (int i = 0; i < TrigRecord::kSize; ++i)
        Bytes(record)[i] = kind == 2 ? 0xFF : kind == 1 && i >= 200 ? 0 : quint8(random());
    // Marked as set, or the dialog would open with its defaults and never read the damaged
    // settings.
    Bytes(record)[kIsSet] = 1;
    const QByteArray before = Image(record);
    I2S_Trigger dialog(&record, 0, 16);
    // Values are brought into range in the dialog only; the record is not repaired just by being
    // opened.
    QCOMPARE(Image(record), before);
    const I2STrigSettings shown = dialog.Settings();
    // Method and compare serve as combo box indexes, so a damaged byte must be brought into range
    // before it is shown.
    QVERIFY(shown.method >= 0 && shown.method < kMethods);
    QVERIFY(shown.compare >= 0 && shown.compare < kCompares);
    for (int k = 0; k < 3; ++k)
        QVERIFY(shown.channels[k] >= 0 && shown.channels[k] <= 15);
    QCOMPARE(dialog.BuildTrigBlock().size(), 78);
    Click(&dialog, "bnOK");
    const QByteArray block = I2STriggerRecord::BuildBlock(record);
    for (int k = 0; k < 3; ++k)
        QVERIFY(quint8(block[8 + k]) <= 15);
    // OK writes back the corrected settings, so the stored method is valid now, while the damaged
    // head below stays as it was.
    QVERIFY(Bytes(record)[kMethod] < kMethods);
    QCOMPARE(Image(record).left(48), before.left(48));
}

// The .moc file is included after this because the Q_OBJECT class is declared in a source file and
// not in a header; without it the class's meta-object code would be missing at link time.
LUMIDEX_TEST_MAIN(TestI2STrigger)
#include "TestI2STrigger.moc"
