// The capture settings section: round trips of every version the reader
// takes, the legacy and converted forms, and damaged sections.

#include "TestSuites.h"

#include "device/core/CaptureSettingsReader.h"
#include "device/core/CaptureSettingsWriter.h"
#include "waveform/core/vXDataStream.h"

#include <QtTest>

#include <cstring>

namespace {

// Gives the fields recognisable values, so that one that is skipped or read at the wrong place
// shows in a comparison. The offsets in damagedSections_data depend on the sizes chosen here,
// above all on the length of the state program.
LaCaptureSettings Sample()
{
    LaCaptureSettings s;
    s.laModeId = 340;
    s.channelCount = 64;
    // Runs from -500 for group 0 to 1000 for group 15, so negative thresholds are covered too.
    for (int g = 0; g < 16; ++g)
        s.thresholds[size_t(g)] = 100 * g - 500;
    s.memorySize = 512 * 1048576ll;
    s.clockMode = 3;
    s.trigRecord.TrigType = 5;
    s.trigRecord.Flags = TrigRecord::kFilled | TrigRecord::kTransitional;
    s.trigRecord.SampleRate = 500000000;
    s.trigRecord.TrigPosition = 30;
    s.trigRecord.PassCount = 9;
    s.trigRecord.Rest[100] = 0x5A;
    // The explicit length 21 leaves out the terminator; the same 21 is part of an offset in
    // damagedSections_data.
    s.stateProgram = QByteArray("state-machine program", 21);
    s.podBMapping = true;
    s.stateClock.LatchRising = 1;
    s.stateClock.SetMask(2, 0x1234);
    s.saveRaw = true;
    s.schmitt = true;
    s.glitch.Width = 4;
    s.glitch.SetChannel(77, true);
    s.glitch.Reserved[3] = 0xEE;
    // A copy with its own PassCount goes into slot 7, so the current record (9) and the stored one
    // (42) cannot be taken for each other.
    TrigRecord saved = s.trigRecord;
    saved.PassCount = 42;
    s.trigTable.Store(7, saved);
    s.captureTime = 1700000123456;
    s.deskew[10] = -3;
    s.deskewEnabled = true;
    s.scopeSampleRate = 2500000000;
    LA_DSO_CHANNEL channel{};
    channel.MilliVoltsPerLevel = 0.5;
    channel.ProbeFactor = 10;
    channel.SampleFormat = 4;
    channel.SamplePeriodPs = 400;
    s.scopeSamples = {QByteArray("abcd"), QByteArray("efghij")};
    for (const QByteArray &samples : s.scopeSamples) {
        channel.SampleBytes = samples.size();
        s.scopeChannels.append(channel);
    }
    // Samples borrows the buffers of scopeSamples, so it is set once the list is complete; the
    // byte arrays have to outlive the channels and stay unmodified.
    for (int i = 0; i < s.scopeChannels.size(); ++i)
        s.scopeChannels[i].Samples = s.scopeSamples[i].data();
    s.scopeDescription = QStringLiteral("DSOX 1204G");
    s.swFilter.Enables[3] = 1;
    s.swFilter.WidthUnit = SwFilterSetting::Microseconds;
    s.swFilter.Width = 2.5;
    s.swFilter.Apply = 0;
    return s;
}

// Serialises s in the layout of the given version; with settingsOnly the oscilloscope channels are
// left out.
QByteArray Write(const LaCaptureSettings &s, bool settingsOnly, qint32 version = 113)
{
    QByteArray bytes;
    vXDataStream out(&bytes, QIODevice::WriteOnly);
    CaptureSettingsWriter writer;
    writer.Write(out, s, settingsOnly, version);
    return bytes;
}

// Works on a copy, as the stream needs a modifiable byte array. The error text is handed out
// whether or not the read succeeded.
bool Read(const QByteArray &bytes, LaCaptureSettings &s, QString *error = nullptr)
{
    QByteArray copy = bytes;
    vXDataStream in(&copy, QIODevice::ReadOnly);
    CaptureSettingsReader reader;
    const bool ok = reader.Read(in, s);
    if (error)
        *error = reader.ErrorString();
    return ok;
}

// Copies a whole structure into a byte array, so that a comparison also covers its Rest or
// Reserved bytes.
QByteArray Raw(const void *data, size_t size)
{
    return QByteArray(static_cast<const char *>(data), int(size));
}

} // namespace

class TestCaptureSettingsReader : public QObject
{
    Q_OBJECT

private slots:
    void roundTripCurrentVersion();
    void settingsOnlyLeavesOutScopeData();
    void olderVersions_data();
    void olderVersions();
    void legacyForm();
    void convertedForm();
    void storedZeroRateAndPosition();
    void moreThanSixteenThresholds();
    void damagedSections_data();
    void damagedSections();
    void everyTruncationRefused();
    void swapSection();
};

void TestCaptureSettingsReader::roundTripCurrentVersion()
{
    const LaCaptureSettings written = Sample();
    LaCaptureSettings read;
    QString error;
    QVERIFY2(Read(Write(written, false), read, &error), qPrintable(error));
    QCOMPARE(read.laModeId, written.laModeId);
    QCOMPARE(read.channelCount, written.channelCount);
    QVERIFY(read.thresholds == written.thresholds);
    QCOMPARE(read.memorySize, written.memorySize);
    QCOMPARE(read.clockMode, written.clockMode);
    QCOMPARE(Raw(&read.trigRecord, sizeof(TrigRecord)), Raw(&written.trigRecord, sizeof(TrigRecord)));
    QCOMPARE(read.stateProgram, written.stateProgram);
    QCOMPARE(read.podBMapping, true);
    QCOMPARE(Raw(&read.stateClock, sizeof(StateClockSetting)),
             Raw(&written.stateClock, sizeof(StateClockSetting)));
    QCOMPARE(read.saveRaw, true);
    QCOMPARE(read.schmitt, true);
    QCOMPARE(Raw(&read.glitch, sizeof(GlitchFilterSetting)),
             Raw(&written.glitch, sizeof(GlitchFilterSetting)));
    QCOMPARE(read.trigTable.Slot(7).PassCount, quint32(42));
    QCOMPARE(read.captureTime, written.captureTime);
    QVERIFY(read.deskew == written.deskew);
    QCOMPARE(read.deskewEnabled, true);
    QCOMPARE(read.scopeSampleRate, written.scopeSampleRate);
    QCOMPARE(read.scopeChannels.size(), 2);
    QCOMPARE(read.scopeSamples, written.scopeSamples);
    QCOMPARE(read.scopeChannels[1].SampleBytes, 6);
    QCOMPARE(read.scopeChannels[1].SampleFormat, 4);
    // Reads through the pointer as well: scopeSamples being right does not yet show that Samples
    // leads to the same six bytes.
    QCOMPARE(QByteArray(static_cast<const char *>(read.scopeChannels[1].Samples), 6), QByteArray("efghij"));
    QCOMPARE(read.scopeDescription, written.scopeDescription);
    QCOMPARE(Raw(&read.swFilter, sizeof(SwFilterSetting)), Raw(&written.swFilter, sizeof(SwFilterSetting)));
}

void TestCaptureSettingsReader::settingsOnlyLeavesOutScopeData()
{
    LaCaptureSettings read;
    QVERIFY(Read(Write(Sample(), true), read));
    QVERIFY(read.scopeChannels.isEmpty());
    QCOMPARE(read.scopeDescription, QStringLiteral("DSOX 1204G"));
    QCOMPARE(read.swFilter.Width, 2.5);
}

void TestCaptureSettingsReader::olderVersions_data()
{
    QTest::addColumn<int>("version");
    for (int v = 101; v <= 113; ++v)
        QTest::newRow(qPrintable(QString::number(v))) << v;
}

void TestCaptureSettingsReader::olderVersions()
{
    QFETCH(int, version);
    const LaCaptureSettings written = Sample();
    LaCaptureSettings read;
    // Version 101 stores no channel count, so the caller's 32 has to survive; from 102 on the
    // stored 64 replaces it.
    read.channelCount = 32;
    QString error;
    QVERIFY2(Read(Write(written, false, version), read, &error), qPrintable(error));
    QCOMPARE(read.channelCount, version > 101 ? 64 : 32);
    // The state-machine trigger type 3 came in with version 112.
    QCOMPARE(read.trigRecord.TrigType, version < 112 ? 6 : 5);
    // From here on, what a layout does not carry has to come back as zero, false or empty. For
    // version 105 that means Mask(2) is 0x1234, but SampleFormat is 0, the description is empty
    // and schmitt is false.
    QCOMPARE(read.stateProgram.isEmpty(), version < 112);
    QCOMPARE(read.podBMapping, version >= 103);
    QCOMPARE(read.trigRecord.Rest[100], quint8(version >= 104 ? 0x5A : 0));
    QCOMPARE(read.stateClock.Mask(2), version >= 105 ? quint64(0x1234) : quint64(0));
    QCOMPARE(read.scopeChannels.size(), 2);
    QCOMPARE(read.scopeChannels[0].SampleFormat, version > 105 ? 4 : 0);
    QCOMPARE(read.scopeDescription, version > 105 ? written.scopeDescription : QString());
    QCOMPARE(read.schmitt, version >= 107);
    QCOMPARE(read.glitch.Width, quint8(version >= 108 ? 4 : 0));
    QCOMPARE(read.trigTable.Slot(7).PassCount, quint32(version >= 109 ? 42 : 0));
    QCOMPARE(read.captureTime, version >= 110 ? written.captureTime : 0);
    QCOMPARE(read.deskewEnabled, version >= 111);
    QCOMPARE(read.swFilter.Width, version > 112 ? 2.5 : 0.0);
}

void TestCaptureSettingsReader::legacyForm()
{
    LA_DSO_CHANNEL channel{};
    channel.SampleBytes = 3;
    channel.SampleFormat = 2;
    QVector<LA_DSO_CHANNEL> channels{channel, channel};
    QVector<QByteArray> samples{QByteArray("xyz"), QByteArray("uvw")};
    channels[0].Samples = samples[0].data();
    channels[1].Samples = samples[1].data();
    QByteArray bytes;
    {
        // The inner block ends the writing stream before bytes is read.
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(CaptureSettingsWriter().WriteLegacyBlock(out, 100000000, channels, samples));
    }
    LaCaptureSettings read;
    QVERIFY(Read(bytes, read));
    // The test hands over just a rate and two channels with their samples; these settings are
    // supplied by the legacy form itself. The memory size is 250 x 1048576.
    QCOMPARE(read.channelCount, 64);
    QCOMPARE(read.memorySize, qint64(262144000));
    QCOMPARE(read.trigRecord.Flags, TrigRecord::kStartAt200MHz);
    QCOMPARE(read.trigRecord.TrigType, 0);
    QCOMPARE(read.trigRecord.SampleRate, quint64(100000000));
    QCOMPARE(read.thresholds[3], 1600);
    QCOMPARE(read.scopeSamples, samples);
    QCOMPARE(read.scopeDescription, QString());
}

void TestCaptureSettingsReader::convertedForm()
{
    TrigRecord record{};
    record.TrigType = 8;
    record.Flags = TrigRecord::kFilled | TrigRecord::kTransitional;
    QByteArray bytes;
    {
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(CaptureSettingsWriter().WriteConverted(out, 600, 100000000, 1800, record, false));
    }
    LaCaptureSettings read;
    // Both are filled beforehand to show that reading resets them instead of leaving old contents
    // in place.
    read.swFilter.Width = 3;
    read.trigTable.Store(26, record);
    QVERIFY(Read(bytes, read));
    // The converted page carries an empty table: no slot keeps what it held.
    QCOMPARE(read.trigTable.Slot(26).TrigType, 0);
    QCOMPARE(read.channelCount, 128);
    QCOMPARE(read.laModeId, 600);
    QCOMPARE(read.trigRecord.TrigType, 8);
    // The record passed in set no position; 50 is filled in on the way.
    QCOMPARE(read.trigRecord.TrigPosition, qint64(50));
    QCOMPARE(read.thresholds[2], 1800);
    QVERIFY(!read.swFilter.IsActive());
    QCOMPARE(read.swFilter.Width, 0.0);
}

void TestCaptureSettingsReader::storedZeroRateAndPosition()
{
    LaCaptureSettings written = Sample();
    written.trigRecord.SampleRate = 0;
    written.trigRecord.TrigPosition = 0;
    LaCaptureSettings read;
    QVERIFY(Read(Write(written, false), read));
    // Zero is not handed on: the rate comes back as 200 MHz and the position as 1.
    QCOMPARE(read.trigRecord.SampleRate, quint64(200000000));
    QCOMPARE(read.trigRecord.TrigPosition, qint64(1));
}

void TestCaptureSettingsReader::moreThanSixteenThresholds()
{
    // A writer that stored 20 thresholds: every one is read, 16 are kept.
    const LaCaptureSettings written = Sample();
    QByteArray bytes = Write(written, false);
    QByteArray patched;
    {
        vXDataStream out(&patched, QIODevice::WriteOnly);
        out << qint32(257) << qint32(113) << written.laModeId << written.channelCount << qint32(20);
        for (int g = 0; g < 20; ++g)
            out << qint32(g);
    }
    const int head = 5 * 4 + 16 * 4;
    patched.append(bytes.mid(head));
    LaCaptureSettings read;
    QString error;
    QVERIFY2(Read(patched, read, &error), qPrintable(error));
    QCOMPARE(read.thresholds[15], 15);
    // The memory size follows the thresholds directly, so four values left unread would be taken
    // for it.
    QCOMPARE(read.memorySize, written.memorySize);
    QCOMPARE(read.scopeDescription, written.scopeDescription);
}

void TestCaptureSettingsReader::damagedSections_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QByteArray good = Write(Sample(), false);
    // Overwrites four bytes in a copy of the good section. The value goes through the same stream
    // class, so its byte order matches.
    const auto patchInt = [&](int offset, qint32 value) {
        QByteArray b = good;
        QByteArray v;
        vXDataStream out(&v, QIODevice::WriteOnly);
        out << value;
        b.replace(offset, 4, v);
        return b;
    };
    // Tag, version, mode, channel count and threshold count are four bytes each, which puts the
    // threshold count at offset 16. Versions 100 and 114 lie just outside the accepted range.
    QTest::newRow("wrong tag") << patchInt(0, 256) << "tag";
    QTest::newRow("version 100") << patchInt(4, 100) << "version";
    QTest::newRow("version 114") << patchInt(4, 114) << "version";
    QTest::newRow("negative thresholds") << patchInt(16, -1) << "thresholds";
    QTest::newRow("absurd thresholds") << patchInt(16, 0x7FFFFFFF) << "thresholds";
    // Offset of the state program's length: the 84-byte head, 8 for the memory size, 4 for the
    // clock mode and then the trigger record. Inserting a field in front moves this and the
    // offsets built on it.
    const int blob = 5 * 4 + 16 * 4 + 8 + 4 + TrigRecord::kSize;
    QTest::newRow("blob beyond data") << patchInt(blob, 0x10000000) << "state-machine";
    QTest::newRow("negative blob") << patchInt(blob, -5) << "state-machine";
    // 90 bytes further: the length field, the 21 program bytes and 65 bytes of settings behind
    // them.
    const int table = blob + 4 + 21 + 4 + 36 + 1 + 24;
    QTest::newRow("table beyond data") << patchInt(table, 1000) << "trigger record table";
    // Skips the table's own leading integer, its 30 records and 149 bytes of fields after them.
    const int pairs = table + 4 + 30 * TrigRecord::kSize + 8 + 128 + 1 + 8 + 4;
    QTest::newRow("pairs beyond limit") << patchInt(pairs, 1000) << "oscilloscope";
    // 0x7FFFFF00 is 255 below the largest signed 32-bit value, so a check that adds it to a 32-bit
    // position would overflow instead of refusing it.
    QTest::newRow("sample length beyond data")
        << patchInt(pairs + 4 + 4 * 8 + 4 + 4, 0x7FFFFF00) << "oscilloscope";
}

void TestCaptureSettingsReader::damagedSections()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    // Starts from filled settings with a mode of 777, while the good section holds 340: the mode
    // shows whether a refused read has changed the caller's object.
    LaCaptureSettings read = Sample();
    read.laModeId = 777;
    QString why;
    QVERIFY(!Read(bytes, read, &why));
    // The message has to name the part that was damaged, so a refusal for some other reason fails
    // the row.
    QVERIFY2(why.contains(error), qPrintable(why));
    QCOMPARE(read.laModeId, 777);
}

void TestCaptureSettingsReader::everyTruncationRefused()
{
    const QByteArray good = Write(Sample(), false);
    // Lengths go 0, 7, 14 and so on. As 7 is odd, the cuts come to fall on every position inside
    // 4- and 8-byte fields, not just between them.
    for (int length = 0; length < good.size(); length += 7) {
        LaCaptureSettings read;
        read.laModeId = 777;
        QVERIFY2(!Read(good.left(length), read), qPrintable(QString::number(length)));
        QCOMPARE(read.laModeId, 777);
    }
}

void TestCaptureSettingsReader::swapSection()
{
    const LaCaptureSettings s = Sample();
    QByteArray bytes;
    {
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        // WriteExtra gets no separate sample list, so it has to reach the bytes through Samples
        // and SampleBytes; s must therefore still be alive here. Its result is the number of
        // channels, 2.
        QCOMPARE(CaptureSettingsWriter().WriteExtra(out, s.scopeChannels), 2);
    }
    QVector<LA_DSO_CHANNEL> channels;
    QVector<QByteArray> samples;
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    CaptureSettingsReader reader;
    QVERIFY(reader.ReadExtra(in, channels, samples));
    QCOMPARE(samples, s.scopeSamples);
    QCOMPARE(channels[0].SampleFormat, 4);
}

LUMIDEX_TEST_GUILESS_MAIN(TestCaptureSettingsReader)
#include "TestCaptureSettingsReader.moc"
