// A small saved protocol-analyzer page, kept in tests/data/papage/ as it was
// first written: the page built the same way, and the page read back and
// saved again, must give that file byte for byte. A change to the page body
// (settings, columns, records, statistics, waveform, window, texts, cursors)
// that alters one byte of what users already have on disk fails here.
//
// LUMIDEX_WITNESS_OUT=<folder> writes the file into that folder instead of
// comparing (for a deliberate change of format, never to silence a failure).

#include "PAPageFixture.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "WitnessFiles.h"
#include "tests/device/pa/PARunFixture.h"

#include "device/pa/PALoggerState.h"
#include "page/ui/LaCursorMeas.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PASearch.h"
#include "papage/ui/PASubWindow.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/vXDataStream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

const char kTraffic[] = "seed 5\n"
                        "pa-testbus TB rate=115200 frames=\"S 41 42 43 E\" gap=0-3 repeat=0\n";

// 1,024 packets of 16 bytes whose line levels change every third word.
constexpr qint64 kDataBytes = 64 * 1024;

QString WitnessFolder()
{
    return QStringLiteral(LUMIDEX_TEST_DATA_DIR "/papage/");
}

// The page as the witness holds it: TestBus on a stand-in slot, its records
// and statistics replayed from a logger file of fixed contents (its dates
// set, the data one of whole packets with changing line levels), the
// frequency mode of the cursor panel and a search of one field. The page
// sits in a holder as it sits in its sub-window of the main window, below
// the top edge: a restored geometry is moved down to leave room for a title
// bar above it, and the page saved again would differ.
struct WitnessPage
{
    explicit WitnessPage(int slot) : page(PAPageFixture::BoundPage(slot))
    {
        page->setParent(&holder);
        page->setGeometry(8, 40, 1020, 752);
        holder.resize(1040, 800);
        holder.show();
    }

    // The logger file a run of the page would write for the data.
    QByteArray LoggerFile()
    {
        const QByteArray settings = page->LoggerSettingsBytes();
        if (settings.isEmpty())
            return QByteArray();
        page->Logger()->StartPart(true);
        QByteArray header = page->Logger()->Header();
        const auto put = [&header](int at, auto value) {
            const auto little = qToLittleEndian(value);
            header.replace(at, int(sizeof little), reinterpret_cast<const char *>(&little), int(sizeof little));
        };
        put(PALoggerState::StartDateField, qint64(2459216)); // 2021-01-01
        put(PALoggerState::StartTimeField, qint32(0));
        put(PALoggerState::StopDateField, qint64(2459216));
        put(PALoggerState::StopTimeField, qint32(60000));
        const QByteArray data = PARunFixture::PacketWords(kDataBytes, true);
        put(PALoggerState::ByteCountField, quint64(settings.size() + header.size() + data.size()));
        return settings + header + data;
    }
    bool Build(const QString &folder)
    {
        const QByteArray log = LoggerFile();
        if (log.isEmpty() || !Open(log, folder + QStringLiteral("/LogTB_210101_000000.LOG")))
            return false;
        page->CursorPanel()->on_pbFreq_clicked();
        page->on_SearchChange(QStringLiteral("78 7F"), nullptr, 3);
        page->Search()->WaitIdle();
        return page->Search()->HitCount() > 0;
    }
    // A file opened as the main window opens one: the header, then the body.
    bool Open(const QByteArray &file, const QString &path)
    {
        vXDataStream stream(const_cast<QByteArray *>(&file), QIODevice::ReadOnly);
        PageFileHeaderReader reader;
        if (!reader.Read(stream) || reader.header().pageKind != VirtualSubWindow::ProtocolAnalyzerPage)
            return false;
        page->SetOpenedFile(path, 1);
        if (!page->LoadPage(stream, false)) {
            qWarning().noquote() << page->LoadError();
            return false;
        }
        return page->ReloadAfterLoad();
    }
    // The page file as the main window writes it: the header, the body; once
    // the page's search is over and the table shows its hit (a reopened
    // page searches again).
    QByteArray File()
    {
        page->Search()->WaitIdle();
        QCoreApplication::processEvents();
        return WitnessFiles::PageFile(*page, false);
    }
    QWidget holder;
    std::unique_ptr<PASubWindow> page;
};

} // namespace

class TestPAPageWitness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void pageFile();

private:
    TestHome m_home;
    StandInControl m_standIn;
    int m_slot = DeviceLib::kNoSlot;
};

void TestPAPageWitness::initTestCase()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    QVERIFY(m_home.isValid());
    QVERIFY2(PARunFixture::Connect(m_standIn, &m_slot, kTraffic), qPrintable(m_standIn.lastError()));
}

void TestPAPageWitness::cleanupTestCase()
{
    DeviceBindingFixture::Restore(m_standIn);
}

void TestPAPageWitness::pageFile()
{
    QTemporaryDir dir;
    WitnessPage built(m_slot);
    QVERIFY(built.Build(dir.path()));
    const qint64 records = built.page->DataModel()->RecordCount();
    QVERIFY(records > kDataBytes / 4 / 16);
    WitnessFiles::Check(WitnessFolder(), QStringLiteral("witness.VKW"), built.File());
    if (QTest::currentTestFailed() || WitnessFiles::Writing())
        return;

    // The witness opens, and saved again it is the same file.
    WitnessPage opened(m_slot);
    QVERIFY(opened.Open(WitnessFiles::Read(WitnessFolder() + QStringLiteral("witness.VKW")),
                        dir.path() + QStringLiteral("/witness.VKW")));
    QCOMPARE(opened.page->DataModel()->RecordCount(), records);
    QCOMPARE(opened.page->Search()->Text(), QStringLiteral("78 7F"));
    WitnessFiles::Check(WitnessFolder(), QStringLiteral("witness.VKW"), opened.File());
}

LUMIDEX_TEST_MAIN(TestPAPageWitness)
#include "TestPAPageWitness.moc"
