/*
 * Drives LaDecodeHandler through loading, decoding, stopping, reporting and saving, mostly with a
 * test plug-in whose behaviour is switched by a mode text, and at the end with the real SPMI
 * plug-in. A typical test sets the mode, gets a handler from MakeHandler, starts a decode and lets
 * the event loop run until a progress signal carries StateFinished. The results then come from the
 * handler or its report. The mode belongs to the loaded library and so to the whole process, which
 * is why tests put "rows" with 3 back after using another one.
 */
#include "SpmiCapture.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "app/core/WorkingFolders.h"
#include "decode/core/DecoderPluginScan.h"
#include "decode/core/LaDecodeHandler.h"
#include "decode/core/LaDecodeReport.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXDataStream.h"

#include <QBuffer>
#include <QLibrary>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString kPlugin = QStringLiteral(LUMIDEX_TEST_PLUGIN_DIR "/Test Decoder@Test Display.so");
const QString kNotAPlugin = QStringLiteral(LUMIDEX_TEST_PLUGIN_DIR "/NotAPlugin.so");
constexpr quint64 kRate = 100000000; // 10 ns

// The test plug-in's own switches, reached through the library the handler
// loaded (one copy per process).
struct PluginControl
{
    // Keeps its own hold on the library, so the mode and the call counter survive when a handler
    // lets go of the plug-in.
    QLibrary library{kPlugin};
    void SetMode(const char *mode, int count = 3)
    {
        // The exports are resolved by name and cast by hand, so each cast must match the signature
        // in the test plug-in; the compiler cannot check it.
        reinterpret_cast<void (*)(const char *, int)>(library.resolve("TestPluginSetMode"))(mode, count);
    }
    int AnalysisCalls() { return reinterpret_cast<int (*)()>(library.resolve("TestPluginAnalysisCalls"))(); }
    QByteArray WorkingDir()
    {
        return reinterpret_cast<const char *(*)()>(library.resolve("TestPluginWorkingDir"))();
    }
    QVector<LA_LABEL_ENTRY> Labels()
    {
        QVector<LA_LABEL_ENTRY> out(LA_LABEL_TABLE_ENTRIES);
        // The plug-in gets the buffer and its capacity and returns how many entries it filled; the
        // vector is then cut to that number.
        const int n = reinterpret_cast<int (*)(LA_LABEL_ENTRY *, int)>(
            library.resolve("TestPluginLabelEntries"))(out.data(), out.size());
        out.resize(n);
        return out;
    }
};

// Fills the store with a 16-channel counter, two bytes a record with the low byte first. Record i
// lies at sample 1000 * i, and a sample is 10000 ps at kRate, so 100 records end at 99 * 1000 *
// 10000 = 990000000 ps.
void FillCounter(WaveformStore &store, int records)
{
    store.SetListKind(WaveformStore::ListKind::Ram);
    store.SetGeometry(16);
    for (int i = 0; i < records; ++i) {
        const quint8 row[2] = {quint8(i), 0};
        store.AppendRecord(quint64(i) * 1000 * 10000, row);
    }
}

// Each progress signal carries the progress value first and the state second. The state decides
// here, since a run that failed or was refused also ends with StateFinished.
bool Finished(const QSignalSpy &spy)
{
    for (const QList<QVariant> &args : spy) {
        if (args.value(1).toInt() == LaDecodeHandler::StateFinished)
            return true;
    }
    return false;
}

// Counts the end signals, for tests where a second one would be an error.
int FinishedCount(const QSignalSpy &spy)
{
    int n = 0;
    for (const QList<QVariant> &args : spy)
        n += args.value(1).toInt() == LaDecodeHandler::StateFinished ? 1 : 0;
    return n;
}

} // namespace

class TestLaDecodeHandler : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;
    WaveformStore m_store;
    CURSOR_INFO m_cursors = CURSOR_INFO::Initial();
    std::unique_ptr<PluginControl> m_control;

    // Builds a handler ready to decode, or returns null when the plug-in does not load. The
    // handler gets the address of the store, so the store has to outlive it; tests with a store of
    // their own declare it first.
    std::unique_ptr<LaDecodeHandler> MakeHandler(const QString &path, WaveformStore *store)
    {
        std::unique_ptr<LaDecodeHandler> h(new LaDecodeHandler);
        h->SetChannelCount(16);
        h->SetWaveformData(store, nullptr, 0, kRate, 0);
        h->SetCursorPositions(&m_cursors);
        if (!h->LoadPlugin(path))
            return nullptr;
        // The defaults come from the plug-in, so this has to follow a successful load.
        h->ResetToDefaults();
        // The waveform area's part: a finished thread is taken over.
        connect(h.get(), &LaDecodeHandler::sig_resultReady, h.get(), &LaDecodeHandler::onThreadFinished);
        return h;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        FillCounter(m_store, 100);
        QVERIFY(QFile::exists(kPlugin));
        m_control.reset(new PluginControl);
        // The control functions are looked up in this library, so it is loaded before any test
        // sets a mode.
        QVERIFY(m_control->library.load());
    }

    void testRowCallbackRoad()
    {
        m_control->SetMode("rows", 3);
        auto h = MakeHandler(kPlugin, &m_store);
        QVERIFY(h);
        // In this mode the plug-in hands over its report rows through a callback; the next test
        // covers the other road, where the pointer stays null.
        QVERIFY(h->Param()->pfnRowCallback);
        QSignalSpy progress(h.get(), &LaDecodeHandler::sig_DecodeProgress);
        QVERIFY(h->StartDecode());
        // The wait runs the event loop, which the handler needs to receive its thread's signals; a
        // plain blocking wait would never see the end.
        QTRY_VERIFY(Finished(progress));
        QVERIFY(h->HasResults());
        QCOMPARE(h->ResultCount(), qint64(3));
        QCOMPARE(h->ResultPositions()[2], qint64(20));
        // The results lie at samples 0, 10 and 20. Sample 10 times 10000 ps is 100000 ps, which
        // the report shows as 100ns.
        QCOMPARE(h->ResultTime(1), quint64(10) * 10000);
        LaDecodeReport *report = h->Report();
        QVERIFY(report);
        QCOMPARE(report->rowCount(), 3);
        QCOMPARE(report->columnCount(), 3);
        QCOMPARE(report->headerData(0, Qt::Horizontal).toString(), QString("Sample"));
        QCOMPARE(report->data(report->index(1, 1)).toString(), QString("R1"));
        QCOMPARE(report->data(report->index(1, 0)).toString(), QString("100ns"));
        QCOMPARE(m_control->WorkingDir(), GetWorkingDirectory().toLocal8Bit());
    }

    void testMappingRoad()
    {
        m_control->SetMode("mapping", 4);
        auto h = MakeHandler(kPlugin, &m_store);
        QVERIFY(h);
        // The mode was set before loading, and the missing callback is already visible before a
        // decode starts.
        QVERIFY(!h->Param()->pfnRowCallback);
        QSignalSpy progress(h.get(), &LaDecodeHandler::sig_DecodeProgress);
        QVERIFY(h->StartDecode());
        QTRY_VERIFY(Finished(progress));
        const QByteArray name(h->Param()->szMappingName);
        // The mapping name holds the process id in upper-case hexadecimal, so process 4660 gives
        // TMP1234_ and two running programs do not share a name.
        QVERIFY(name.startsWith("TMP" + QByteArray::number(QCoreApplication::applicationPid(), 16).toUpper() +
                                "_"));
        QVERIFY(name.size() <= 31);
        QCOMPARE(h->Report()->rowCount(), 4);
        QCOMPARE(h->Report()->data(h->Report()->index(3, 2)).toString(), QString::number(LaResultCode(1, 3)));
        m_control->SetMode("rows", 3);
    }

    void testExceptionsBecomeTexts_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("text");
        // The text of a standard exception is passed on; anything else thrown has no text to read
        // and becomes Unknown.
        QTest::newRow("standard exception") << QByteArray("throw") << "Decoder Exception(bad frame)";
        QTest::newRow("anything else") << QByteArray("throw-unknown") << "Decoder Exception(Unknown)";
    }
    void testExceptionsBecomeTexts()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QString, text);
        m_control->SetMode(mode.constData());
        auto h = MakeHandler(kPlugin, &m_store);
        QSignalSpy progress(h.get(), &LaDecodeHandler::sig_DecodeProgress);
        QSignalSpy exceptions(h.get(), &LaDecodeHandler::sig_Exception);
        QVERIFY(h->StartDecode());
        // A throwing plug-in must still end the run with StateFinished, or a caller waiting for
        // the end would hang.
        QTRY_VERIFY(Finished(progress));
        QCOMPARE(exceptions.size(), 1);
        QCOMPARE(exceptions[0][0].toString(), text);
        QVERIFY(!h->HasResults());
        // The same handler decodes again.
        m_control->SetMode("rows", 3);
        // Forgets the first run's end signal, which would otherwise satisfy the next wait at once.
        progress.clear();
        QVERIFY(h->StartDecode());
        QTRY_VERIFY(Finished(progress));
        QCOMPARE(h->ResultCount(), qint64(3));
    }

    void testBadOutputIsRefused_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("resultsKept");
        // The first two rows spoil the results themselves, so nothing is kept. The other three
        // spoil only the report rows, so the decoded results stay while the report is empty.
        QTest::newRow("absurd count") << QByteArray("absurd-count") << "more than the host takes" << false;
        QTest::newRow("positions out of order") << QByteArray("bad-positions") << "out of order" << false;
        QTest::newRow("negative row length") << QByteArray("negative-length") << "invalid length" << true;
        QTest::newRow("text without end") << QByteArray("no-end") << "has no end" << true;
        QTest::newRow("mapping without terminator") << QByteArray("no-terminator") << "has no end" << true;
    }
    void testBadOutputIsRefused()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QString, message);
        QFETCH(bool, resultsKept);
        m_control->SetMode(mode.constData(), 3);
        auto h = MakeHandler(kPlugin, &m_store);
        QSignalSpy progress(h.get(), &LaDecodeHandler::sig_DecodeProgress);
        QSignalSpy exceptions(h.get(), &LaDecodeHandler::sig_Exception);
        QVERIFY(h->StartDecode());
        QTRY_VERIFY(Finished(progress));
        // One message for the whole run, although the plug-in was asked for three rows.
        QCOMPARE(exceptions.size(), 1);
        QVERIFY2(exceptions[0][0].toString().contains(message), qPrintable(exceptions[0][0].toString()));
        QCOMPARE(h->HasResults(), resultsKept);
        QCOMPARE(h->Report()->rowCount(), 0);
        m_control->SetMode("rows", 3);
    }

    void testLibraryThatIsNoPluginIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("no plug-in exports") << kNotAPlugin << "is not a decoder plug-in";
        QTest::newRow("no file") << QString(LUMIDEX_TEST_PLUGIN_DIR "/missing.so")
                                 << "Cannot load the decoder";
    }
    void testLibraryThatIsNoPluginIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        LaDecodeHandler h;
        QVERIFY(!h.LoadPlugin(path));
        QVERIFY2(h.ErrorString().contains(message), qPrintable(h.ErrorString()));
        QVERIFY(!h.IsLoaded());
        // A start without a loaded plug-in is refused through the return value.
        QVERIFY(!h.StartDecode());
        // A real plug-in loads afterwards.
        QVERIFY(h.LoadPlugin(kPlugin));
    }

    void testStoppingOneLabelLeavesTheOthers()
    {
        // In this mode the analysis goes on until it is told to stop, which keeps the first
        // handler busy for as long as the test needs.
        m_control->SetMode("abort");
        auto a = MakeHandler(kPlugin, &m_store);
        auto b = MakeHandler(kPlugin, &m_store);
        QSignalSpy progressB(b.get(), &LaDecodeHandler::sig_DecodeProgress);
        QVERIFY(a->StartDecode());
        // Progress 1 shows that the plug-in is inside its analysis. Changing the mode earlier
        // could turn this run into a rows run.
        QTRY_COMPARE(a->Param()->iProgress, 1);
        m_control->SetMode("rows", 3);
        QVERIFY(b->StartDecode()); // waits for the decode lock
        QVERIFY(a->StopDecode());
        // A stopped run leaves no partial results, and the stop must not reach the second handler,
        // which still delivers its three.
        QVERIFY(!a->HasResults());
        QTRY_VERIFY(Finished(progressB));
        QCOMPARE(b->ResultCount(), qint64(3));
        QVERIFY(b->HasResults());
    }

    void testDeletingARunningHandler()
    {
        m_control->SetMode("abort");
        auto a = MakeHandler(kPlugin, &m_store);
        QVERIFY(a->StartDecode());
        QTRY_COMPARE(a->Param()->iProgress, 1);
        // Destroys the handler while its plug-in is still analysing. The destructor has to end
        // that run itself; the test passes if it returns.
        a.reset();
        m_control->SetMode("rows", 3);
    }

    void testEmptyWaveformEndsAtOnce()
    {
        WaveformStore empty;
        auto h = MakeHandler(kPlugin, &empty);
        QSignalSpy progress(h.get(), &LaDecodeHandler::sig_DecodeProgress);
        // There is nothing to decode, so the start reports false. The end signal is checked
        // without waiting, so it has to be sent before StartDecode returns.
        QVERIFY(!h->StartDecode());
        QCOMPARE(progress.size(), 1);
        QCOMPARE(progress[0][0].toInt(), 1000);
        QCOMPARE(progress[0][1].toInt(), int(LaDecodeHandler::StateFinished));
        QCOMPARE(h->ResultCount(), qint64(0));
    }

    void testRequestsDuringARunReplaceTheQueuedOne()
    {
        // The plug-in keeps working after a stop request, so the second and third start arrive
        // while the first run is still busy.
        m_control->SetMode("ignore-abort", 300);
        auto h = MakeHandler(kPlugin, &m_store);
        QSignalSpy progress(h.get(), &LaDecodeHandler::sig_DecodeProgress);
        // The counter runs on through all tests, so only the difference counts.
        const int before = m_control->AnalysisCalls();
        QVERIFY(h->StartDecode());
        QVERIFY(h->StartDecode());
        QVERIFY(h->StartDecode());
        QTRY_VERIFY_WITH_TIMEOUT(Finished(progress), 10000);
        // Three requests give two analyses: the first, and one for the latest request, which took
        // the place of the second. Only the last run reports its end.
        QCOMPARE(FinishedCount(progress), 1);
        QCOMPARE(m_control->AnalysisCalls() - before, 2);
        QCOMPARE(h->ResultCount(), qint64(300));
        m_control->SetMode("rows", 3);
    }

    void testResultsAtOnePositionFormGroups()
    {
        m_control->SetMode("groups", 40);
        auto h = MakeHandler(kPlugin, &m_store);
        QSignalSpy progress(h.get(), &LaDecodeHandler::sig_DecodeProgress);
        QVERIFY(h->StartDecode());
        QTRY_VERIFY(Finished(progress));
        // All 40 results share one position. The low five bits of a state byte hold the group
        // size, at most 31, so they split into 31 and 9, and the second group starts at index 31.
        QCOMPARE(h->ResultStateCount(), qint64(40));
        QCOMPARE(int(h->ResultStateBytes()[0] & 0x1F), 31);
        QCOMPARE(int(h->ResultStateBytes()[30] & 0x1F), 31);
        QCOMPARE(int(h->ResultStateBytes()[31] & 0x1F), 9);
        // The range reaches past the last record at 990000000 ps. Each group is drawn as one row
        // labelled with its size.
        const QList<LA_DECODE_DATA> rows = h->BuildVisibleRows(0, 1000000000);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].strText, QString("G31"));
        QCOMPARE(rows[1].strText, QString("G9"));
        m_control->SetMode("rows", 3);
    }

    void testRowsExportAndSearch()
    {
        m_control->SetMode("rows", 3);
        auto h = MakeHandler(kPlugin, &m_store);
        QSignalSpy progress(h.get(), &LaDecodeHandler::sig_DecodeProgress);
        QVERIFY(h->StartDecode());
        QTRY_VERIFY(Finished(progress));
        // Codes 1:0 .. 1:2; "V2" is drawn, text "idle" of value 2 is not.
        QCOMPARE(int(h->ResultStateBytes()[2] & 0x20), 0x20);
        // Puts the export back to the first result; NextExportRow then moves on by one and returns
        // false after the last.
        h->RewindExport();
        DecodeExportRow row;
        QStringList texts;
        quint64 lastEnd = 0;
        while (h->NextExportRow(row)) {
            texts << QString::fromLatin1(row.text);
            lastEnd = row.endPs;
        }
        QCOMPARE(texts, QStringList({"V0", "V1", "idle"}));
        // The last result has no successor to end it, so it runs to the final record of the
        // waveform.
        QCOMPARE(lastEnd, m_store.TimestampAt(m_store.RecordCount() - 1));
        int last = 0;
        bool found = false;
        // A hit returns the time of the result, here sample 10 or 100000 ps, and stores its index
        // in last.
        QCOMPARE(h->SearchResultText(0, true, "V1", last, found), qint64(10) * 10000);
        QVERIFY(found);
        QCOMPARE(last, 1);
        // A miss returns -1 and has to clear found, which is still true from the search before.
        QCOMPARE(h->SearchResultText(0, true, "V9", last, found), qint64(-1));
        QVERIFY(!found);
        LA_DECODE_DATA drawn;
        QVERIFY(h->ResultRow(2, drawn));
        // The idle mark that the state byte keeps in bit 0x20 reaches the drawn row as fIdle.
        QCOMPARE(drawn.fIdle, quint8(1));
    }

    void testLabelTableAndChannelNames()
    {
        qint32 bus[3] = {4, 5, 6};
        qint32 one[1] = {9};
        CHINFO labels[3] = {};
        qstrcpy(labels[0].szLabelName, "CLK");
        labels[0].iLabelType = LABEL_CHANNEL;
        labels[0].iChCount = 1;
        labels[0].piChList = one;
        qstrcpy(labels[1].szLabelName, "DATA");
        labels[1].iLabelType = LABEL_BUS;
        labels[1].iChCount = 3;
        labels[1].piChList = bus;
        qstrcpy(labels[2].szLabelName, "DEC");
        labels[2].iLabelType = LABEL_DECODE;
        labels[2].iValueType = 3;
        labels[2].iColorIdx = 7;
        LaDecodeHandler h;
        // Index 2 picks the decode label itself; its value type and colour index become the
        // handler's own iValueType and iLabelWord.
        h.SetLabels(labels, 3, 2);
        QCOMPARE(h.Param()->iValueType, 3);
        QCOMPARE(h.Param()->iLabelWord, 7);
        QVERIFY(h.LoadPlugin(kPlugin));
        // No decode runs in this test, so the plug-in must have received the label table by the
        // end of LoadPlugin.
        const QVector<LA_LABEL_ENTRY> entries = m_control->Labels();
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries[0].iChannel, 9);
        QCOMPARE(entries[0].iKind, 1);
        QCOMPARE(QByteArray(entries[0].szName), QByteArray("CLK"));
        QCOMPARE(entries[1].iKind, 2);
        QCOMPARE(QByteArray(entries[1].szName), QByteArray("DATA"));
        QCOMPARE(entries[2].iKind, 3);
        // The fourth entry follows the three labels and is told apart by its kind, 9999.
        QCOMPARE(entries[3].iKind, 9999);
        QCOMPARE(entries[3].iChannel, 6);
        h.Param()->iChannelMap[0] = 12;
        // The text joins the mapped channel number with the plug-in's name for the signal.
        QCOMPARE(h.ChannelText(0), QString("12 SIG0"));
        QCOMPARE(h.ChannelSignalName(0), QString("SIG0"));
    }

    void testSettingsFollowThePageVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("channelsUsed");
        QTest::addColumn<uint>("flags");
        // A page of version 101 stores neither field, 104 adds the channel count and 107 also the
        // flags. A field that is not stored keeps the 0 of a new handler.
        QTest::newRow("101: no channel count, no flags") << 101 << 0 << 0u;
        QTest::newRow("104: no flags") << 104 << 2 << 0u;
        QTest::newRow("107") << 107 << 2 << 0x1008u;
    }
    void testSettingsFollowThePageVersion()
    {
        QFETCH(int, version);
        QFETCH(int, channelsUsed);
        QFETCH(uint, flags);
        LaDecodeHandler a;
        a.Param()->iSettingWord = 1;
        a.Param()->i64SampleRate = 5000;
        // High indexes are used in both arrays, so a block written or read too short shows up.
        a.Param()->iSettings[31] = 77;
        a.Param()->iChannelMap[255] = 3;
        a.Param()->iChannelsUsed = 2;
        a.Param()->u32Flags = 0x1008;
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            vXDataStream out(&buffer);
            a.SaveSettings(out, version);
        }
        // Reading goes into a second handler, so a value can only have come from the stream. The
        // version must be the one used for writing, since it decides which fields are expected.
        LaDecodeHandler b;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        vXDataStream in(&buffer);
        QVERIFY(b.LoadSettings(in, version));
        QVERIFY(b.SettingsValid());
        QCOMPARE(b.Param()->iSettings[31], 77);
        QCOMPARE(b.Param()->iChannelMap[255], 3);
        QCOMPARE(b.Param()->i64SampleRate, qint64(5000));
        QCOMPARE(b.Param()->iChannelsUsed, channelsUsed);
        QCOMPARE(uint(b.Param()->u32Flags), flags);
    }

    // The 274-byte setting of a converted protocol-analyzer bus: the valid
    // flags decide whether the options and the value word are taken; the
    // channel map and count always are.
    void testSettingFromAConvertedBus_data()
    {
        QTest::addColumn<bool>("optionsValid");
        QTest::addColumn<bool>("valueValid");
        QTest::newRow("options and value") << true << true;
        QTest::newRow("neither") << false << false;
        QTest::newRow("value only") << false << true;
    }
    void testSettingFromAConvertedBus()
    {
        QFETCH(bool, optionsValid);
        QFETCH(bool, valueValid);
        DecodeDataSetting setting{};
        setting.fOptionValid = optionsValid ? 1 : 0;
        setting.iOptionValue[0] = 5;
        // Too large for 16 bits, so the value survives only if all four bytes are carried over.
        setting.iOptionValue[2] = -70000;
        setting.fValueValid = valueValid ? 1 : 0;
        setting.i16Value = -3;
        for (int i = 0; i < DecodeDataSetting::ChannelSlots; ++i)
            setting.i16Channel[i] = qint16(i * 2);
        setting.i16ChannelCount = 9;
        // The record as a protocol module writes it: the same bytes at the
        // documented offsets.
        const quint8 *bytes = reinterpret_cast<const quint8 *>(&setting);
        QCOMPARE(bytes[0], quint8(optionsValid ? 1 : 0));
        // Option 2 starts at byte 1 + 2 * 4 = 9, because the record is packed without gaps after
        // the one-byte flag. The lowest byte comes first: -70000 is stored as 90 EE FE FF.
        QCOMPARE(qint32(bytes[9] | bytes[10] << 8 | bytes[11] << 16 | bytes[12] << 24), -70000);
        QCOMPARE(qint16(bytes[14] | bytes[15] << 8), qint16(-3));
        // Channels start at byte 16 with two bytes each, so channel 100 is at byte 216. The count
        // at byte 272 leaves room for (272 - 16) / 2 = 128 channels.
        QCOMPARE(qint16(bytes[16 + 2 * 100] | bytes[17 + 2 * 100] << 8), qint16(200));
        QCOMPARE(bytes[272], quint8(9));
        LaDecodeHandler h;
        // Values differing from those in the record show whether LoadDefaultSettings replaced them
        // or left them alone.
        h.Param()->iSettings[0] = 11;
        h.Param()->iSettingWord = 12;
        h.LoadDefaultSettings(&setting, true);
        QCOMPARE(h.Param()->iSettings[0], optionsValid ? 5 : 11);
        QCOMPARE(h.Param()->iSettings[2], optionsValid ? -70000 : 0);
        QCOMPARE(h.Param()->iSettingWord, valueValid ? -3 : 12);
        QCOMPARE(h.Param()->iChannelMap[100], 200);
        QCOMPARE(h.Param()->iChannelsUsed, 9);
        QVERIFY(h.SettingsValid());
    }

    void testDecodeNowMakesTheReport()
    {
        m_control->SetMode("rows", 5);
        auto h = MakeHandler(kPlugin, &m_store);
        // Unlike StartDecode, this call is followed by no wait: the report has to be complete when
        // it returns.
        QVERIFY(h->DecodeNow());
        QCOMPARE(h->Report()->rowCount(), 5);
        m_control->SetMode("rows", 3);
    }

    void testSpmiPluginEndToEnd()
    {
        // The real plug-in from the program's plug-in folder over a bus with a
        // register write.
        SpmiTrafficBuilder bus(2, 3, 5);
        bus.SlaveArbitrationAndSsc();
        // In command 0x4A the top three bits, 010, mean a register write and the low five give
        // register 0xA, which the report shows as Ah.
        bus.CommandFrame(0x3, 0x4A);
        bus.Frame(0x5C);
        const quint64 park = bus.BusPark();
        WaveformStore store;
        FillSpmiStore(store, bus, 10000);
        auto h = MakeHandler(DefaultPluginFolder() + "VxMipiSpmi.so", &store);
        QVERIFY(h);
        // The first signal of the plug-in is read from channel 2 and the second from channel 3, as
        // the traffic was built. The map is set before the start so that this run uses it.
        h->Param()->iChannelMap[0] = 2;
        h->Param()->iChannelMap[1] = 3;
        QSignalSpy progress(h.get(), &LaDecodeHandler::sig_DecodeProgress);
        QVERIFY(h->StartDecode());
        QTRY_VERIFY(Finished(progress));
        QCOMPARE(h->ResultCount(), qint64(15));
        // A result code packs a kind and a value; here kind 7 carries the command byte, and
        // ResultText turns it into CMD:4A.
        QCOMPARE(h->ResultCodes()[9], LaResultCode(7, 0x4A));
        // The bus park position from the builder is a sample number, so it compares directly with
        // the result position.
        QCOMPARE(h->ResultPositions()[13], qint64(park));
        LaDecodeReport *report = h->Report();
        QCOMPARE(report->rowCount(), 1);
        QCOMPARE(report->columnCount(), 9);
        QCOMPARE(report->headerData(5, Qt::Horizontal).toString(), QString("Command(Hex)"));
        QCOMPARE(report->data(report->index(0, 5)).toString(), QString("4A (Register Write: Ah)"));
        QCOMPARE(report->data(report->index(0, 8)).toString(), QString("5C "));
        QCOMPARE(report->data(report->index(0, 5), Qt::BackgroundRole).value<QColor>(),
                 QColor(0xCC, 0xFF, 0xCC));
        QByteArray text;
        QVERIFY(h->ResultText(9, text));
        QCOMPARE(text, QByteArray("CMD:4A"));
        QCOMPARE(h->ChannelText(1), QString("3 SDAT"));
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestLaDecodeHandler)
#include "TestLaDecodeHandler.moc"
