// What a PA page counts of a run, bus by bus: the stand-in's traffic of the
// bus decoded into the page's record store as a run decodes it. A store
// that fills up (the line limit) refuses the packets after it; the
// statistics count the packets it holds, during the run and after it.

#include "BusTraffic.h"
#include "TestSuites.h"

#include "papage/core/PACaptureSession.h"
#include "papage/core/PADataModel.h"
#include "protocol/core/PTC_STAT.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/modules/ProgramProtocolModules.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The transactions of the statistics rows with this id, over the tree.
qint64 Transactions(const StatRowList &rows, int id)
{
    qint64 sum = 0;
    for (const PTC_STAT &row : rows) {
        if (row.id == id)
            sum += row.transactions;
        sum += Transactions(row.children, id);
    }
    return sum;
}

// A page's module and records: the bus's traffic decoded after the page's
// start note, in chunks as the reader hands them over.
struct Run
{
    explicit Run(const BusTraffic::Bus &bus, const QString &folder) : model(&module, folder)
    {
        ok = ProtocolModule_Select(&module, bus.id);
        BusTraffic::SetUp(&module, bus);
        model.TakeModuleColumns();
        ProtocolModule_Decoder(&module)->SetOutput(model.Mutex(), &model.Store());
        PACaptureSession::AppendNote(&model, QStringLiteral("Capture Started"));
    }
    void Decode(const std::vector<uint8_t> &words, bool end)
    {
        const qint64 size = qint64(words.size());
        const qint64 chunk = 4096;
        for (qint64 at = 0; at < size; at += chunk)
            ProtocolModule_Decode(&module, words.data() + at, qMin(chunk, size - at), at == 0 ? 3 : 2);
        if (end)
            ProtocolModule_Decode(&module, nullptr, 0, 0);
    }
    StatRowList Stats()
    {
        StatRowList rows;
        ProtocolModule_StatRows(&module, &rows);
        return rows;
    }
    qint64 Packets() { return model.RecordCount() - model.Store().NoteCount(); }

    cProtocolModule module;
    PADataModel model;
    bool ok = false;
};

} // namespace

class TestPAPacketCounts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void statisticsCountTheStoredPackets_data();
    void statisticsCountTheStoredPackets();
    void lostDataColoursThePacketAfterIt();

private:
    QTemporaryDir m_dir;
};

void TestPAPacketCounts::initTestCase()
{
    ProtocolModuleTable::RestoreStartUpState();
    RegisterProgramProtocolModules();
}

void TestPAPacketCounts::statisticsCountTheStoredPackets_data()
{
    QTest::addColumn<QString>("bus");
    // The statistics rows (by id) whose transactions are the bus's packets.
    QTest::addColumn<int>("packetRows");
    QTest::newRow("i2c: address rows") << "i2c" << 2;
    QTest::newRow("lin: identifier rows") << "lin" << 1;
    QTest::newRow("modbus: request and response rows") << "modbus" << -1;
}

void TestPAPacketCounts::statisticsCountTheStoredPackets()
{
    QFETCH(QString, bus);
    QFETCH(int, packetRows);
    const BusTraffic::Bus *b = BusTraffic::Find(qPrintable(bus));
    QVERIFY(b);
    const std::vector<uint8_t> words = BusTraffic::Words(*b, 4000);
    const auto packets = [&](const StatRowList &rows) {
        return packetRows > 0 ? Transactions(rows, packetRows)
                              : Transactions(rows, 1) + Transactions(rows, 2);
    };

    // Without a limit every packet is counted and kept.
    Run whole(*b, m_dir.path());
    QVERIFY(whole.ok);
    whole.Decode(words, true);
    const qint64 all = whole.Packets();
    QVERIFY(all > 60);
    QCOMPARE(packets(whole.Stats()), all);

    // A store full after the note and 40 packets keeps those alone.
    Run limited(*b, m_dir.path());
    limited.model.Store().SetLimit(1 + 40);
    limited.Decode(words, false);
    QCOMPARE(limited.Packets(), qint64(40));
    QVERIFY(limited.model.Store().RefusedCount() > 0);
    QCOMPARE(packets(limited.Stats()), qint64(40)); // while the run goes on
    limited.Decode({}, true);
    QCOMPARE(packets(limited.Stats()), qint64(40));

    // The next run counts from nothing again.
    limited.model.Store().SetLimit(PARecordStore::kMaxRecords);
    {
        QMutexLocker lock(limited.model.Mutex());
        limited.model.ClearLocked();
    }
    limited.Decode(words, true);
    QCOMPARE(packets(limited.Stats()), all);
}

// An overflow word (the instrument lost data before it): the packet the
// decoder closes next takes the error colour, whatever its own; the
// decoder counts the losses (the page's "E:").
void TestPAPacketCounts::lostDataColoursThePacketAfterIt()
{
    const BusTraffic::Bus *b = BusTraffic::Find("i2c");
    QVERIFY(b);
    const char *traffic =
        "pa-i2c BUS rate=400000 frames=\"S A0 01 02 P; lost S A1 P; S A0 03 lost 04 P; S A1 P\" "
        "repeat=5";
    Run run(*b, m_dir.path());
    run.Decode(BusTraffic::Words(*b, 4000, traffic), true);
    QCOMPARE(run.Packets(), qint64(20));
    QCOMPARE(ProtocolModule_Decoder(&run.module)->LostCount(), 10);
    for (qint64 r = 1; r <= 20; ++r) {
        const PAReportRecord row = run.model.Store().Copy(r);
        const bool afterLoss = r % 4 == 2 || r % 4 == 3;
        const int own = row.values[2].toInt() == 2 ? 2 : 3; // read or write
        QCOMPARE(row.flags & PAReportRecord::ColourMask, afterLoss ? int(PAReportRecord::ErrorColour) : own);
    }
}

LUMIDEX_TEST_MAIN(TestPAPacketCounts)
#include "TestPAPacketCounts.moc"
