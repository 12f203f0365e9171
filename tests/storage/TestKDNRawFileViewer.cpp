// The raw capture viewer of the tuning runs, offscreen: a dump written here
// (records of a time word, two header words and eight 20-bit samples at
// 2 GHz) lands on channels 4 to 23 at the dump's times; missing, empty and
// partial dumps are said and show what they hold; a decode label over the
// dump's channels reports into the table, and a double click on a row
// centres the display on its time.

#include "ModalDriver.h"
#include "TestSuites.h"
#include "TuningRawDump.h"

#include "decode/core/DecoderPluginScan.h"
#include "storage/ui/KDNRawFileViewer.h"
#include "tests/waveform/LabelFixture.h"
#include "waveform/core/CHINFO.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/ui/WaveformArea.h"

#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QTableView>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <vector>

namespace {
using TuningRawDump::Dump;
using TuningRawDump::kBits;
using TuningRawDump::kRate;
using TuningRawDump::kSamples;
using TuningRawDump::Record;

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

quint64 RowValue(const WaveformStore &store, qint64 i)
{
    quint8 row[8] = {};
    store.GetSampleRow(i, row);
    return qFromLittleEndian<quint64>(row);
}

// A report without times.
class PlainTable : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex & = QModelIndex()) const override { return 2; }
    int columnCount(const QModelIndex & = QModelIndex()) const override { return 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(index.row()) : QVariant();
    }
};
} // namespace

class TestKDNRawFileViewer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_plugins;

    QString Path(const char *name) const { return m_dir.path() + '/' + name; }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QAbstractTableModel *>();
        qRegisterMetaType<int *>("int*");
        QVERIFY(m_dir.isValid() && m_plugins.isValid());
        QVERIFY(QFile::copy(DefaultPluginFolder() + "VxMipiSpmi.so", m_plugins.path() + "/VxMipiSpmi.so"));
        QVERIFY(QFile::copy(LUMIDEX_TEST_PLUGIN_DIR "/Test Decoder@Test Display.so",
                            m_plugins.path() + "/Test Decoder@Test Display.so"));
        SetDecoderPluginFolder(m_plugins.path());
    }

    // Every 20-bit sample on channels 4 to 23, 500 ps apart, 4000 ps to a
    // record; unchanged samples make no row.
    void samplesLandOnChannelsFourToTwentyThree()
    {
        std::vector<quint32> rows = {0x00001, 0x80000, 0x80000, 0xFFFFF, 0x12345, 0x12345, 0x12345, 0x00000,
                                     0x00000, 0x00000, 0x54321, 0x54321, 0x54321, 0x54321, 0x54321, 0x54321};
        QVERIFY(WriteFile(Path("samples.bin"), Dump(rows)));
        KDNRawFileViewer viewer;
        QVERIFY(viewer.LoadRawFile(Path("samples.bin"), kSamples, kBits, 2, kRate));
        QVERIFY(viewer.Message().isEmpty());
        WaveformStore &store = *viewer.Area()->Store();
        store.MapForReading();
        // The closing row stands at the last sample, after the last change.
        const quint64 expectTime[] = {0, 500, 1500, 2000, 3500, 4000 + 1000, 4000 + 3500};
        const quint32 expectValue[] = {0x00001, 0x80000, 0xFFFFF, 0x12345, 0x00000, 0x54321, 0x54321};
        QCOMPARE(store.RecordCount(), qint64(7));
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(store.TimestampAt(i), expectTime[i]);
            QCOMPARE(RowValue(store, i), quint64(expectValue[i]) << 4);
        }
    }

    // Without a page to make them the display gets a row for every sample
    // bit (the 4-bit shift of 8-sample records puts them from channel 4 on),
    // and once shown its view holds the whole dump rather than a first
    // sliver of it.
    void rowsForEverySampleBit_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("headerWords");
        QTest::addColumn<int>("firstChannel");
        QTest::newRow("tuning dump") << kSamples << kBits << 2 << 4;
        QTest::newRow("16 samples of 8 bits") << 16 << 8 << 1 << 0;
        QTest::newRow("4 samples of 16 bits") << 4 << 16 << 1 << 0;
    }
    void rowsForEverySampleBit()
    {
        QFETCH(int, samples);
        QFETCH(int, bits);
        QFETCH(int, headerWords);
        QFETCH(int, firstChannel);
        // Records one tick apart whose sample bits keep changing.
        const int recordBytes = ((1 + headerWords) * 32 + samples * bits) / 8;
        QByteArray dump;
        for (int r = 0; r < 200; ++r) {
            QByteArray record(recordBytes, char(r % 2 ? 0x5A : 0xA5));
            qToLittleEndian<quint32>(r == 0 ? 0 : 1, record.data());
            dump += record;
        }
        QVERIFY(WriteFile(Path("layout.bin"), dump));
        KDNRawFileViewer viewer;
        QVERIFY(viewer.LoadRawFile(Path("layout.bin"), samples, bits, headerWords, kRate));
        WaveformArea *area = viewer.Area();
        QCOMPARE(area->LabelCount(), bits);
        for (int i = 0; i < bits; ++i)
            QCOMPARE(area->LabelChannels(i), QVector<int>{firstChannel + i});

        // The tuning dialog loads the dump, then shows the window.
        viewer.show();
        WaveformStore &store = *area->Store();
        QVERIFY(store.MapForReading());
        const quint64 first = store.TimestampAt(0);
        const quint64 last = store.TimestampAt(store.RecordCount() - 1);
        const WaveformTimeAxis &axis = area->Model().axis;
        QVERIFY(axis.displayStart <= first);
        QVERIFY2(axis.displayStart + axis.displayWidth >= last && axis.displayWidth <= 3 * (last - first),
                 qPrintable(QString("%1 + %2 for %3..%4")
                                .arg(axis.displayStart)
                                .arg(axis.displayWidth)
                                .arg(first)
                                .arg(last)));
    }

    // Rows the user made before, and those of an earlier load, stay as they
    // are: no second set is added.
    void existingRowsAreKept()
    {
        std::vector<quint32> rows(64, 0x00003);
        QVERIFY(WriteFile(Path("again.bin"), Dump(rows)));
        KDNRawFileViewer viewer;
        QVERIFY(viewer.LoadRawFile(Path("again.bin"), kSamples, kBits, 2, kRate));
        QVERIFY(viewer.LoadRawFile(Path("again.bin"), kSamples, kBits, 2, kRate));
        QCOMPARE(viewer.Area()->LabelCount(), kBits);

        KDNRawFileViewer own;
        QVERIFY(own.Area()->onAddSpecifiedLabel(30, "MINE"));
        QVERIFY(own.LoadRawFile(Path("again.bin"), kSamples, kBits, 2, kRate));
        QCOMPARE(own.Area()->LabelCount(), 1);
        QCOMPARE(own.Area()->LabelName(0), QStringLiteral("MINE"));
    }

    // What cannot be shown whole is said under the report; whole records of
    // a partial dump are shown.
    void damagedDumps_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<QString>("message");
        const quint32 ramp[kSamples] = {1, 2, 3, 4, 5, 6, 7, 8};
        const QByteArray one = Record(0, ramp);
        QTest::newRow("missing") << QByteArray() << true << false << qint64(0) << "Cannot open";
        QTest::newRow("empty") << QByteArray() << false << false << qint64(0) << "is empty.";
        QTest::newRow("short of one record") << one.left(20) << false << false << qint64(0)
                                             << "0 whole records of 32 bytes shown, the last 20 bytes not.";
        QTest::newRow("partial tail") << one + one.left(5) << false << true << qint64(9)
                                      << "1 whole records of 32 bytes shown, the last 5 bytes not.";
    }
    void damagedDumps()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, missing);
        QFETCH(bool, shown);
        QFETCH(qint64, rows);
        QFETCH(QString, message);
        const QString path = Path("damaged.bin");
        QFile::remove(path);
        if (!missing)
            QVERIFY(WriteFile(path, bytes));
        KDNRawFileViewer viewer;
        viewer.show();
        QCOMPARE(viewer.LoadRawFile(path, kSamples, kBits, 2, kRate), shown);
        QVERIFY2(viewer.Message().contains(message), qPrintable(viewer.Message()));
        auto *said = viewer.findChild<QLabel *>("lbMessage");
        QVERIFY(said->isVisible());
        QCOMPARE(said->text(), viewer.Message());
        viewer.Area()->Store()->MapForReading();
        QCOMPARE(viewer.Area()->Store()->RecordCount(), rows);
        // Rows come with records to show: an empty display stays empty.
        QCOMPARE(viewer.Area()->LabelCount(), shown ? kBits : 0);
        QVERIFY(!viewer.Table()->model() || viewer.Table()->model()->rowCount() == 0);
    }

    void recordsThatCannotBeLaidOutAreRefused()
    {
        QVERIFY(WriteFile(Path("odd.bin"), QByteArray(64, '\x01')));
        KDNRawFileViewer viewer;
        QVERIFY(!viewer.LoadRawFile(Path("odd.bin"), 3, 7, 0, kRate));
        QVERIFY(viewer.Message().contains("cannot be shown"));
        QCOMPARE(viewer.Area()->Store()->RecordCount(), qint64(0));
    }

    // The display is hosted at the dump's rate, so a decode label on the
    // dump's channels binds its decoder and its report fills the table.
    void decodeReportAndDoubleClick()
    {
        std::vector<quint32> rows(4096);
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = quint32(i / 16 & 3);
        QVERIFY(WriteFile(Path("report.bin"), Dump(rows)));
        QLibrary fixture(m_plugins.path() + "/Test Decoder@Test Display.so");
        QVERIFY(fixture.load());
        reinterpret_cast<void (*)(const char *, int)>(fixture.resolve("TestPluginSetMode"))("rows", 3);

        KDNRawFileViewer viewer;
        viewer.resize(1000, 600);
        viewer.show();
        QSignalSpy reports(viewer.Area(), &WaveformArea::sig_UpdateDecodeReport);
        QVERIFY(viewer.LoadRawFile(Path("report.bin"), kSamples, kBits, 2, kRate));
        QCOMPARE(viewer.GetSampleRate(), kRate);
        QVector<qint32> lines = {4, 5};
        CHINFO d = LabelFixture::Make("TEST", LABEL_DECODE, lines);
        d.iDecodeIdx = 1;
        viewer.Area()->onAddLabel(&d);
        viewer.Area()->onRefreshDecode();
        QTRY_VERIFY_WITH_TIMEOUT(viewer.Table()->model() && viewer.Table()->model()->rowCount() > 0, 10000);
        QAbstractItemModel *report = viewer.Table()->model();
        QCOMPARE(report->rowCount(), 3);

        // Any column of a row stands for its first; the display moves there.
        QSignalSpy centred(&viewer, &KDNRawFileViewer::UpdateDisplayTS);
        const int last = report->rowCount() - 1;
        const quint64 time = report->index(last, 0).data(Qt::UserRole + 2).toULongLong();
        QVERIFY(time > 0);
        viewer.Area()->Model().axis.displayStart = 0;
        viewer.Area()->Model().axis.displayWidth = 1000;
        QVERIFY(report->columnCount() > 1);
        viewer.onReportDoubleClicked(report->index(last, report->columnCount() - 1));
        QCOMPARE(centred.size(), 1);
        QCOMPARE(centred[0][0].toULongLong(), time);
        const WaveformTimeAxis &axis = viewer.Area()->Model().axis;
        QVERIFY(axis.displayStart <= time && time < axis.displayStart + axis.displayWidth);

        // A model without times under the time role moves nothing; a null
        // model empties the table.
        PlainTable plain;
        viewer.onUpdateDecodeReport(QString(), &plain, nullptr);
        QCOMPARE(viewer.Table()->model(), &plain);
        viewer.onReportDoubleClicked(plain.index(1, 2));
        viewer.onReportDoubleClicked(QModelIndex());
        QCOMPARE(centred.size(), 1);
        viewer.onUpdateDecodeReport(QString(), nullptr, nullptr);
        QVERIFY(!viewer.Table()->model());
    }

    void openerDeletesTheViewerWhenClosed()
    {
        QWidget parent;
        const QString old = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QFile::remove("TuningData.bin");
        QPointer<KDNRawFileViewer> viewer = OpenTuningRawViewer(&parent);
        QDir::setCurrent(old);
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(viewer->Message().contains("TuningData.bin"));
        viewer->reject();
        QTRY_VERIFY(viewer.isNull());
    }
};

LUMIDEX_TEST_MAIN(TestKDNRawFileViewer)
#include "TestKDNRawFileViewer.moc"
