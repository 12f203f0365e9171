// A clause trigger family on the trigger menu: the controller's calls
// around its dialog, the block it sends, the undo of a cancelled new type,
// the re-apply's mapping report, the quick environment's default block and
// the record of a page converted from a protocol capture.

#include "ModalDriver.h"
#include "StandInControl.h"
#include "TestClauseTrigger.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "TriggerRoadFixture.h"

#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/LaTriggerRoad.h"
#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/ui/ClauseTriggerFamily.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Marks the moment the dialog was open inside a list of device calls, so one comparison covers the
// calls before and after it.
constexpr char kDialog[] = "DIALOG";

QStringList LaMode(int id, bool thresholds)
{
    return TriggerRoadFixture::ModeCalls(id, thresholds);
}

const QStringList kTrigInOff = TriggerRoadFixture::TrigInOff();
const QStringList kModesOn = TriggerRoadFixture::ModesOn();
const QStringList kModesOff{"paEnablePureLAMode(S, 0)", "paEnableLAMode(S, 0)", "paEnableExtPin(S, 0)"};

QStringList Send(int passCount, int bytes)
{
    return TriggerRoadFixture::SendCalls(passCount, bytes);
}

} // namespace

class TestClauseTriggerRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }
    void init();
    void cleanup();

    void editSendsTheFamilysBlock_data();
    void editSendsTheFamilysBlock();
    void reapplyReportsTheMapping();
    void quickEnvironmentTakesTheDefaultBlock();
    void recordFromAProtocolCapture();
    void registrationTakesClauseTypesOnly();

private:
    QStringList Log() const;

    TestHome m_home;
    StandInControl m_standIn;
    TriggerRoadFixture m_road;
    // These are references to the fixture's own pointers, not to the objects, so they stay right
    // when Start() makes a new capture and page for each test. They must be declared after m_road.
    std::unique_ptr<KDN_LaCapture> &m_capture = m_road.capture;
    std::unique_ptr<FakeLaCapturePage> &m_page = m_road.page;
};

void TestClauseTriggerRoad::initTestCase()
{
    // If this fails, QtTest runs none of the test functions.
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    // Registration lasts for the whole run. Type 7 is left out on purpose for the tests below:
    // they expect it to have no road and no family.
    TestClause::Register({8, 13, 16});
}

void TestClauseTriggerRoad::init()
{
    QVERIFY(m_road.Start(m_standIn));
}

void TestClauseTriggerRoad::cleanup()
{
    m_road.Stop();
}

QStringList TestClauseTriggerRoad::Log() const
{
    return m_road.Log(m_standIn);
}

void TestClauseTriggerRoad::editSendsTheFamilysBlock_data()
{
    // Each row gives the type before the edit, how the dialog ends, the full list of calls, the
    // type afterwards and whether an undo is announced.
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("typeAfter");
    QTest::addColumn<bool>("undone");

    // The dialog gets the page's channels: pods x channels per pod.
    const QStringList dialog{"paGetInfo(S, 6, buf)", "paGetInfo(S, 7, buf)", kDialog};
    // Once the dialog is accepted, the external pin is switched off before the block goes out. The
    // pass count sent is 0, not the 5 that the test puts in the record.
    QTest::newRow("accepted") << 0 << true
                              << LaMode(610, true) + kTrigInOff + kModesOn + dialog +
                                     QStringList{"paEnableExtPin(S, 0)"} + Send(0, 201)
                              << 13 << false;
    // The old type comes back, re-applied without its thresholds.
    QTest::newRow("new type cancelled")
        << 0 << false
        << LaMode(610, true) + kTrigInOff + kModesOn + dialog + kTrigInOff + kModesOff + LaMode(300, false) +
               Send(0, 412)
        << 0 << true;
    // With the type unchanged there is nothing to undo: the list ends at the dialog and no block
    // is sent.
    QTest::newRow("same type cancelled")
        << 13 << false << LaMode(610, true) + kTrigInOff + kModesOn + dialog << 13 << false;
}

void TestClauseTriggerRoad::editSendsTheFamilysBlock()
{
    QFETCH(int, before);
    QFETCH(bool, accept);
    QFETCH(QStringList, calls);
    QFETCH(int, typeAfter);
    QFETCH(bool, undone);

    m_capture->TriggerRecord().TrigType = before;
    // A count other than 0 makes it visible whether the Clear inside the dialog reached the
    // record.
    m_capture->TriggerRecord().PassCount = 5;
    QSignalSpy info(m_capture.get(), &KDN_LaCapture::sig_UpdateCaptureInfo);
    // Stays -1 if the dialog never opens, which is checked before the value is used as an index.
    int dialogAt = -1;
    QString title;
    // This has to be set up before on_TriggerSetting(), which does not return until the modal
    // dialog is closed.
    onNextModalOf<TestClauseTrigger>([&](TestClauseTrigger *dialog) {
        // The number of calls logged so far is the place for the marker. It is later applied to
        // the list from Log(), so both lists must agree entry for entry up to this point.
        dialogAt = m_standIn.log().size();
        title = dialog->windowTitle();
        // Clear writes the pass count into the dialog's record at once.
        dialog->OnBnClickedClear();
        if (accept)
            dialog->OkButton()->click();
        else
            dialog->reject();
    });
    m_capture->on_TriggerSetting(13, 0);
    QStringList got = Log();
    QVERIFY(dialogAt >= 0);
    got.insert(dialogAt, QLatin1String(kDialog));
    QCOMPARE(got, calls);
    QCOMPARE(title, QString("SPI Trigger Settings"));
    QCOMPARE(m_capture->TriggerRecord().TrigType, typeAfter);
    // The capture info signal is expected just when the old type is brought back, and must stay
    // silent otherwise.
    QCOMPARE(info.count() > 0, undone);
    // A cancelled dialog of the same type leaves the record as it was.
    if (!accept && before == 13)
        QCOMPARE(m_capture->TriggerRecord().PassCount, quint32(5));
    if (accept) {
        const QByteArray sent = m_standIn.lastBlock("paSendCmd");
        QCOMPARE(sent.size(), 201);
        // What the device received must be the block the capture keeps, byte for byte.
        QCOMPARE(sent, m_capture->DeviceTrigBlock());
        // The reset program: state 0 fires on object 0.
        QCOMPARE(int(quint8(sent[48 + 3])), 0x01);
        QCOMPARE(int(quint8(sent[48 + 31])), 0x01);
        QVERIFY(m_capture->TriggerRecord().Flags & TrigRecord::kFilled);
        QCOMPARE(m_capture->TriggerRecord().CodeWord, TestClause::kHeaderCode);
    }
}

void TestClauseTriggerRoad::reapplyReportsTheMapping()
{
    TrigRecord &record = m_capture->TriggerRecord();
    record.TrigType = 13;
    QSignalSpy mapping(m_capture.get(), &KDN_LaCapture::sig_UpdateMappingPort);
    // A re-apply opens no dialog and works from the record as it stands; here that is just a type,
    // with no stored program.
    m_capture->ApplyTriggerSettings(false);
    QCOMPARE(mapping.count(), 1);
    QCOMPARE(mapping.last().at(0).toBool(), false);
    // The order differs from an edit: here the external pin is switched off before the modes go
    // on, not after, and the comparison is sensitive to that.
    QCOMPARE(Log(), LaMode(610, true) + kTrigInOff + QStringList{"paEnableExtPin(S, 0)"} + kModesOn + Send(0, 201));
}

void TestClauseTriggerRoad::quickEnvironmentTakesTheDefaultBlock()
{
    const QVector<int> channels{0, 1, 2, 3};
    // The entry reaches the family (the MMC entry, 22, makes the storage
    // family's card eMMC).
    TestClauseTrigger::LastQuickEntry() = -1;
    QVERIFY(m_capture->ApplyQuickEnvironment(22, 16, 100000000, 4, &channels, false, 1800, false));
    QCOMPARE(TestClauseTrigger::LastQuickEntry(), 22);
    const QByteArray block = m_capture->DeviceTrigBlock();
    QCOMPARE(block.size(), 201);
    QCOMPARE(int(quint8(block[48 + 3])), 0x01);  // object 0
    // The low nibble is first state 0 stored as 1; the high nibble is 0 because state 0 fires and
    // has no next state.
    QCOMPARE(int(quint8(block[48 + 20])), 0x01); // first state 0
    QCOMPARE(int(quint8(block[48 + 31])), 0x01); // fires
    // The raw log carries the page's real slot number where the lists above have S, so it is
    // filled in here.
    QVERIFY(m_standIn.log().contains(QStringLiteral("paSendCmd(%1, 1, [201 bytes], 201)").arg(m_page->slot)));
}

void TestClauseTriggerRoad::recordFromAProtocolCapture()
{
    TrigRecord record;
    ProtocolTriggerRecord::Build(&record, 1600, QByteArray());
    QCOMPARE(record.TrigType, 8);
    // Both low flag bits must be set for a record built this way.
    QCOMPARE(record.Flags & 3u, 3u);
    QCOMPARE(record.CodeWord, TestClause::kHeaderCode);
    QCOMPARE(ClauseArea::ReadU32(ClauseArea::Bytes(record) + ClauseArea::kLayoutWords), quint32(0x80000001));
    // A protocol whose family is not registered: the type, nothing more.
    ProtocolTriggerRecord::Build(&record, 1640, QByteArray());
    QCOMPARE(record.TrigType, 7);
    // The record still held the header code from the first Build(), so a zero shows that Build()
    // clears it before filling in the type.
    QCOMPARE(record.CodeWord, quint16(0));
    ProtocolTriggerRecord::Build(&record, 1330, QByteArray());
    QCOMPARE(record.TrigType, 0);
    QCOMPARE(ProtocolTriggerRecord::TypeOfProtocol(340, false), 19);
}

void TestClauseTriggerRoad::registrationTakesClauseTypesOnly()
{
    const auto factory = [](TrigRecord *record, int channels, QWidget *parent) -> VirtualClauseTrig_UI * {
        return new TestClauseTrigger(record, channels, parent);
    };
    // These types must be refused even with a working factory.
    for (int type : {-1, 0, 3, 6, 9, 18, 30})
        QVERIFY2(!RegisterClauseTriggerFamily(type, factory), qPrintable(QString::number(type)));
    // An empty factory is refused too, and the refusal must leave type 7 without a road.
    QVERIFY(!RegisterClauseTriggerFamily(7, ClauseTriggerFactory()));
    QVERIFY(!TriggerRoad(7));
    QVERIFY(TriggerRoad(13));
    // Types registered for the same family share one road object, so the pointers are equal.
    QCOMPARE(TriggerRoad(13), TriggerRoad(8));
}

LUMIDEX_TEST_MAIN(TestClauseTriggerRoad)
#include "TestClauseTriggerRoad.moc"
