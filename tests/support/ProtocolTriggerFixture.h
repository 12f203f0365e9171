#pragma once

// What the bus trigger families' suites share: a cleared record of the
// family's trigger type at a sample rate, a record's bytes, and the two
// checks of the rate box every family with one has (the block's counts
// from the record's current rate; a rate text typed, stored and shown
// again). A suite hands its own dialog opener (record -> unique_ptr).

#include "trigger/core/ClauseArea.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/ui/ProtocolRateCombo.h"

#include <QByteArray>
#include <QPushButton>
#include <QStringList>
#include <QtTest>

#include <cstring>
#include <random>

namespace ProtocolTriggerFixture {

// A record no dialog filled: all zero but the type, the sample rate and
// the trigger position the page gives.
inline TrigRecord FreshRecord(quint32 type, quint64 sampleRate)
{
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.TrigType = type;
    record.SampleRate = sampleRate;
    record.TrigPosition = 25;
    return record;
}

inline QByteArray Image(const TrigRecord &record)
{
    return QByteArray(reinterpret_cast<const char *>(&record), sizeof record);
}

// count bytes of a record from first.
inline QByteArray RecordBytes(const TrigRecord &record, int first, int count)
{
    return QByteArray(reinterpret_cast<const char *>(ClauseArea::Bytes(record)) + first, count);
}

// Bytes written as hex pairs, blanks between them allowed ("F5 A5").
inline QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The damaged-record table: a fill byte (-1 random) and how many bytes of
// the stored record keep it (the rest zero).
// The labels an address or register row of an event editor shows for each
// compare mode (0 "=" to 5 "Not In Range"), with `name` for the compared
// field ("%1" to fill in per row); the second edit only for the ranges.
inline void AddAddressConditionLabelRows(const QString &name)
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("between");
    QTest::addColumn<bool>("secondEdit");
    QTest::newRow("=") << 0 << name + " =" << QString() << false;
    QTest::newRow("!=") << 1 << name + " !=" << QString() << false;
    QTest::newRow(">=") << 2 << name + " >=" << QString() << false;
    QTest::newRow("<=") << 3 << name + " <=" << QString() << false;
    QTest::newRow("In Range") << 4 << QString() << "< " + name + " <" << true;
    // Its entry negates a1 < A < a2: it holds for A <= a1 or A >= a2.
    QTest::newRow("Not In Range") << 5 << name + " <=" << "OR  " + name + " >=" << true;
}

inline void AddDamagedRecordColumns()
{
    QTest::addColumn<int>("fill");
    QTest::addColumn<int>("cut");
}

inline void AddDamagedRecordRows()
{
    AddDamagedRecordColumns();
    QTest::newRow("zero") << 0 << TrigRecord::kSize;
    QTest::newRow("all ones") << 0xFF << TrigRecord::kSize;
    QTest::newRow("random") << -1 << TrigRecord::kSize;
    QTest::newRow("cut in the entries") << -1 << 400;
}

// A damaged record as a dialog finds it: every byte the fill (random ones
// from the seed) up to the cut, zero behind it; then, where a suite asks,
// one byte set; the sample rate and the filled flag last.
inline TrigRecord DamagedRecord(quint32 type, quint64 sampleRate, int fill, int cut, unsigned seed,
                                int offset = -1, quint8 value = 0)
{
    TrigRecord record = FreshRecord(type, sampleRate);
    std::mt19937 random(seed);
    quint8 *b = ClauseArea::Bytes(record);
    for (int i = 0; i < TrigRecord::kSize; ++i)
        b[i] = i >= cut ? 0 : fill >= 0 ? quint8(fill) : quint8(random());
    if (offset >= 0)
        b[offset] = value;
    record.SampleRate = sampleRate;
    record.Flags |= TrigRecord::kFilled;
    return record;
}

// The block-count table: saved at one rate, sent at another; the rate text
// typed; the count bytes (samples per bit, then per half bit, in the
// family's widths) and whether the rate box shows the rate red.
inline void AddBlockCountColumns()
{
    QTest::addColumn<quint64>("savedAt");
    QTest::addColumn<quint64>("sentAt");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QByteArray>("counts");
    QTest::addColumn<bool>("red");
}

// A row of the block-count table: OK stores the counts of the save's rate
// at recordCounts; the block built after the rate changed carries the new
// rate's counts at blockCounts, the record keeping the bytes of its save.
template <typename Open>
void CheckBlockCounts(Open open, quint32 type, int recordCounts, int blockCounts, int blockSize)
{
    QFETCH(quint64, savedAt);
    QFETCH(quint64, sentAt);
    QFETCH(QString, rate);
    QFETCH(QByteArray, counts);
    QFETCH(bool, red);
    TrigRecord record = FreshRecord(type, savedAt);
    auto dialog = open(record);
    dialog->RateBox()->setEditText(rate);
    QCOMPARE(dialog->RateBox()->IsRed(), red && savedAt == sentAt);
    dialog->OkButton()->click();
    const int width = counts.size();
    const QByteArray stored = Image(record).mid(recordCounts, width);
    record.SampleRate = sentAt;
    const QByteArray block = dialog->BuildDeviceBlock();
    QCOMPARE(block.size(), blockSize);
    QCOMPARE(block.mid(blockCounts, width), counts);
    // The record keeps the bytes of its save.
    QCOMPARE(Image(record).mid(recordCounts, width), stored);
    if (savedAt == sentAt)
        QCOMPARE(stored, counts);
}

// The rate-text table: the text typed, the bit rate stored, the text a
// reopened dialog shows and whether the typed text is red.
inline void AddRateTextColumns()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("red");
}

// What a reopened dialog's rate box says of a stored rate beside its text.
enum class ReopenedRed
{
    NotChecked,
    AsTyped,
};

// A row of the rate-text table: the rate box offers `items`; the typed
// text, after OK, is the u32 at bitRate; a reopened dialog shows `shown`
// (red as the typed text was, where asked).
template <typename Open>
void CheckRateTexts(Open open, quint32 type, quint64 sampleRate, const QStringList &items, int bitRate,
                    ReopenedRed reopenedRed = ReopenedRed::NotChecked)
{
    QFETCH(QString, typed);
    QFETCH(quint32, stored);
    QFETCH(QString, shown);
    QFETCH(bool, red);
    TrigRecord record = FreshRecord(type, sampleRate);
    {
        auto dialog = open(record);
        QStringList offered;
        for (int i = 0; i < dialog->RateBox()->count(); ++i)
            offered << dialog->RateBox()->itemText(i);
        QCOMPARE(offered, items);
        dialog->RateBox()->setEditText(typed);
        QCOMPARE(dialog->RateBox()->IsRed(), red);
        dialog->OkButton()->click();
    }
    QCOMPARE(ClauseArea::ReadU32(ClauseArea::Bytes(record) + bitRate), stored);
    auto reopened = open(record);
    QCOMPARE(reopened->RateBox()->currentText(), shown);
    if (reopenedRed == ReopenedRed::AsTyped)
        QCOMPARE(reopened->RateBox()->IsRed(), red);
}

} // namespace ProtocolTriggerFixture
