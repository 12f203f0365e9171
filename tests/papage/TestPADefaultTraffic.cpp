// A new user's first captures: the stand-in without a settings file (a
// simulated instrument as LUMIDEX_STANDIN_DEVICES=1 makes it, or a demo
// model) gives every bus it offers an exchange of its own, and the page
// shows it as the bus's module decodes it: reads, writes, a refusal and an
// error frame as the bus knows them, the exchange once per repetition. A
// description that names a bus keeps its own traffic for that bus.

#include "PAPageFixture.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "tests/device/pa/PARunFixture.h"
#include "tests/device/pa/PARunWait.h"
#include "tests/protocol/pwm/PWMTestRecords.h"

#include "papage/core/PACaptureSession.h"
#include "papage/core/PADataModel.h"
#include "papage/ui/PASubWindow.h"
#include "papage/ui/VxGraphicContainer.h"
#include "protocol/modules/ProgramProtocolModules.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

constexpr int kRepeats = 25;
constexpr int kModel = 320;

// The instrument of a first capture: the simulated instrument the
// environment asks for, or a demo model.
enum Road
{
    SimulatedInstrument,
    DemoModel,
};

struct Bus
{
    const char *name;
    int id;
    // One exchange as the page's rows show it: the cells after the time,
    // separated by "|".
    QStringList rows;
};

const Bus kBuses[] = {
    {"I2C",
     1600,
     {"Start|50|Wr|00 10 48 69 |..Hi| ", "Start|50|Wr|00 10 |..| ", "Repeat Start|50|Rd|48 69* |Hi| ",
      "Start|52|Wr||| ", "Start|50|Wr|00 20 55* |. U| ", "Start|50|Wr|00 30 |.0| ", "Start|50|Rd|48* |H| "}},
    {"SPI",
     1610,
     {"SDI|06 |.|", "SDO|FF |.|", "SDI|02 00 10 48 69 |...Hi|", "SDO|FF FF FF FF FF |.....|",
      "SDI|03 00 10 FF FF |.....|", "SDO|FF FF FF 48 69 |...Hi|", "SDI|9F FF FF FF |....|",
      "SDO|FF FF FF FF |....|", "SDI|03 |.|", "SDO|FF |.|"}},
    {"BiSS-C",
     1630,
     {"01 |01 |10 |Read|12 34 ||IDL = 00;", "01 |01 |11 |Write|56 ||IDL = 00;",
      "01 |02 |20 |Non-implement|||IDL = 00;", "01 |01 |12 |Read|33 |CRC-6|IDL = 00;",
      "00 |05 |00 ||||IDL = 00; Broadcast Command; "}},
    {"DALI",
     1650,
     {"FEFE|Broadcast|all|Arc power level = 254|", "01A0|Short Address|0|160_QUERY ACTUAL LEVEL|",
      "FE|||level = 254\n(0xFEh)|", "0391|Short Address|1|145_QUERY BALLAST|",
      "0590|Short Address|2|144_QUERY STATUS|Frame Size"}},
    {"CAN",
     1640,
     {"Data|123 |4 |11 22 33 44 |3B96 |0 ||", "Remote|124 |||6AC1 |0 ||", "Data|124 |4 |55 66 77 88 |1D88 |0 ||",
      "Data|125 |1 |01 |398B |1 ||", "Error|0 ||||||"}},
    {"UART",
     1620,
     {"Tx|3F 0D |?.|", "Rx|31 32 0D |12.|", "Tx|21 35 0D |!5.|", "Rx|4F 4B 0D |OK.|", "Tx|21 39 0D |!9.|",
      "Rx|4E 4B 0D |NK.|", "Tx|3F 0D |?.|Parity Error"}},
    {"LIN",
     1680,
     {"3c (3c)|01 02 03 04 05 06 07 08 |DB |........|", "3d (7d)|11 12 13 14 15 16 17 18 |5B |........|",
      "17 (57)|41 42 |7C |AB|[57:Parity error]"}},
    {"I2S",
     1670,
     {"Left|1234|", "Right|fedc|", "Left|2345|", "Right|edcb|", "Left|3456|", "Right|dcba|", "Left|4567|",
      "Left|5678|", "Right|ba98|"}},
    {"Modbus",
     1700,
     {"Tx(RTU)|01|03||00 00 00 02 ||C4 0B |", "Rx(RTU)|01|03|04|00 2A 00 2B ||9B E4 |",
      "Tx(RTU)|01|06||00 01 00 64 ||D9 E1 |", "Rx(RTU)|01|06||00 01 00 64 ||D9 E1 |",
      "Tx(RTU)|01|06||00 09 00 01 ||98 08 |", "Rx(RTU)|01|86||02 ||C3 A1 |",
      "Tx(RTU)|01|03||00 00 00 01 ||84 0A |Parity Error"}},
    {"PROFIBUS",
     1720,
     {"SD2 (68)|104 ||Start Delimiter",
      "07|7 ||DataLen",
      "07|7 ||",
      "SD2 (68)|104 ||",
      "DA (82)|130 ||",
      "SA (83)|131 ||Addr 83->82 (Request)",
      "FC (7D)|125 ||SRD high (Send and Request Data with acknowledge)",
      "DSAP (3C)|60 ||",
      "SSAP (3E)|62 ||",
      "DU (01)|1 ||",
      "DU (02)|2 ||",
      "FCS (FF)|255 ||",
      "ED (16)|22 ||End Delimiter",
      "SD2 (68)|104 ||Start Delimiter",
      "07|7 ||DataLen",
      "07|7 ||",
      "SD2 (68)|104 ||",
      "DA (83)|131 ||",
      "SA (82)|130 ||Addr 82->83 (Response)",
      "FC (08)|8 ||Response FDL/FMA1/2 Data low and Send Data OK)",
      "DSAP (3C)|60 ||",
      "SSAP (3E)|62 ||",
      "DU (11)|17 ||",
      "DU (22)|34 ||",
      "FCS (BA)|186 ||",
      "ED (16)|22 ||End Delimiter",
      "SD1 (10)|16 ||Start Delimiter",
      "DA (04)|4 ||",
      "SA (03)|3 ||Addr 03->04 (Request)",
      "FC (5D)|93 ||SRD high (Send and Request Data with acknowledge)",
      "FCS (64)|100 ||",
      "ED (16)|22 ||End Delimiter",
      "SD1 (10)|16 ||Start Delimiter",
      "DA (03)|3 ||",
      "SA (04)|4 ||Addr 04->03 (Response)",
      "FC (01)|1 ||ACK Negative (FDL/FMA1/2 user error UE, interface error)",
      "FCS (08)|8 ||",
      "ED (16)|22 ||End Delimiter",
      "SD1 (10)|16 ||Start Delimiter",
      "DA (02)|2 ||",
      "SA (03)|3 ||Addr 03->02 (Request)",
      "FC (49)|73 ||Request FDL Status With Reply",
      "FCS (4F)|79 ||",
      "ED (16)|22 |FCS|End Delimiter"}},
    {"USB 1.1",
     1760,
     {"SOF(Token)|||||Frame No.:100;CRC5:1F", "IN(Token)|03 |01 |||CRC5:07", "DATA1(Data)|||12 34 56 78 ||CRC16:21F7",
      "ACK(Handshake)|||||", "OUT(Token)|03 |02 |||CRC5:1E", "DATA0(Data)|||01 02 03 04 ||CRC16:7A2B",
      "ACK(Handshake)|||||", "OUT(Token)|03 |02 |||CRC5:1E", "DATA1(Data)|||05 06 ||CRC16:BEB8",
      "NACK(Handshake)|||||", "IN(Token)|03 |01 |||CRC5:07", "DATA0(Data)|||AA BB |CRC-16|CRC16:FCC6"}},
};

const Bus &BusOf(int id)
{
    for (const Bus &bus : kBuses) {
        if (bus.id == id)
            return bus;
    }
    return kBuses[0];
}

QStringList Repeated(const QStringList &exchange, int times)
{
    QStringList rows;
    for (int i = 0; i < times; ++i)
        rows << exchange;
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(Road)

class TestPADefaultTraffic : public QObject
{
    Q_OBJECT

private:
    TestHome home;
    StandInControl standIn;
    int slot = DeviceLib::kNoSlot;

    // The stand-in as the program meets it without a settings file, the
    // slot connected to the road's instrument; `settings`, when given, is
    // then applied as a settings file's text would be.
    bool Connect(Road road, const QString &settings = QString())
    {
        if (road == SimulatedInstrument)
            qputenv("LUMIDEX_STANDIN_DEVICES", "1");
        else
            qunsetenv("LUMIDEX_STANDIN_DEVICES");
        DeviceBindingFixture::Restore(standIn);
        standIn.reset();
        if ((!settings.isEmpty() && !standIn.configure(settings)) || !DeviceLib::Load())
            return false;
        slot = DeviceLib::kNoSlot;
        if (road == DemoModel)
            return DeviceLib::ConnectDevice(&slot, -kModel, kModel, DeviceLib::ProductLine());
        return DeviceLib::RealDeviceCount() == 1 && DeviceLib::ConnectDevice(&slot, 0, kModel, DeviceLib::ProductLine());
    }

    // A new page of the protocol on the slot, as Add Protocol Analyzer
    // makes it (the protocol's defaults), captured as a user would: Go,
    // then Stop once the device has delivered and the page shows nothing
    // new for a while.
    std::unique_ptr<PASubWindow> Captured(int protocolId)
    {
        std::unique_ptr<PASubWindow> page = PAPageFixture::BoundPage(slot, protocolId);
        if (page->iProtocolID != protocolId)
            return nullptr;
        page->resize(1200, 752);
        page->show();
        page->onCaptureStart();
        const auto progress = [&] {
            VxGraphicContainer *graph = page->GraphItem();
            const quint64 points = graph && graph->SeriesCount(0) > 0 ? graph->Series(0, 0)->TotalCount() : 0;
            return standIn.paDelivered(slot) + page->DataModel()->RecordCount() + qint64(points);
        };
        qint64 seen = -1;
        QElapsedTimer still;
        const bool settled = WaitFor([&] {
            const qint64 now = progress();
            if (now != seen) {
                seen = now;
                still.start();
            }
            return still.elapsed() > 1500;
        });
        page->onCaptureStopCheck();
        if (!settled || !WaitFor([&] { return !page->IsBusy(); }))
            return nullptr;
        return page;
    }

    // The page's packet rows without the notes, each as its cells after
    // the time, separated by "|".
    static QStringList Rows(PASubWindow *page)
    {
        PADataModel *model = page->DataModel();
        const int note = model->NoteField() + 1;
        QStringList rows;
        for (qint64 r = 0; r < model->RecordCount(); ++r) {
            if (model->DisplayText(r, note).startsWith(QLatin1String("*** ")))
                continue;
            QStringList cells;
            for (int c = 1; c < model->columnCount(); ++c)
                cells << model->DisplayText(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
        QVERIFY(home.isValid());
        RegisterProgramProtocolModules();
    }
    void cleanupTestCase()
    {
        qunsetenv("LUMIDEX_STANDIN_DEVICES");
        DeviceBindingFixture::Restore(standIn);
    }

    void everyBusShowsItsExchange_data();
    void everyBusShowsItsExchange();
    void pwmShowsItsDutyCycles_data();
    void pwmShowsItsDutyCycles();
    void describedBusKeepsItsTraffic();
};

void TestPADefaultTraffic::everyBusShowsItsExchange_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<int>("protocolId");
    for (const Bus &bus : kBuses) {
        QTest::addRow("%s, simulated instrument", bus.name) << SimulatedInstrument << bus.id;
        QTest::addRow("%s, demo model", bus.name) << DemoModel << bus.id;
    }
}

void TestPADefaultTraffic::everyBusShowsItsExchange()
{
    QFETCH(Road, road);
    QFETCH(int, protocolId);
    const QStringList exchange = BusOf(protocolId).rows;
    QVERIFY2(Connect(road), qPrintable(standIn.lastError()));
    std::unique_ptr<PASubWindow> page = Captured(protocolId);
    QVERIFY2(page, qPrintable(standIn.lastError()));
    QCOMPARE(Rows(page.get()), Repeated(exchange, kRepeats));
}

void TestPADefaultTraffic::pwmShowsItsDutyCycles_data()
{
    QTest::addColumn<Road>("road");
    QTest::newRow("simulated instrument") << SimulatedInstrument;
    QTest::newRow("demo model") << DemoModel;
}

// PWM has no packets: a new page's graph (PWM #1 on channel 0, its duty
// cycle) shows channel 0's steps of 25, 50 and 75 %, one point a period
// from falling edge to falling edge. A period that spans a step holds the
// low phase of one level and the high phase of the next (25 then 50 %
// give 50 / (75 + 50) = 40 %).
void TestPADefaultTraffic::pwmShowsItsDutyCycles()
{
    QFETCH(Road, road);
    QVERIFY2(Connect(road), qPrintable(standIn.lastError()));
    std::unique_ptr<PASubWindow> page = Captured(1730);
    QVERIFY2(page && page->GraphItem() && page->GraphItem()->SeriesCount(0) >= 1, qPrintable(standIn.lastError()));
    const std::vector<TrendPoint> points = PWMTestRecords::Points(*page->GraphItem()->Series(0, 0));
    const double steps[] = {25, 25, 25, 40, 50, 50, 50, 60, 75, 75, 75, 50};
    QVERIFY2(points.size() > 300, qPrintable(QString::number(points.size())));
    for (size_t i = 0; i < points.size(); ++i)
        QVERIFY2(std::abs(points[i].value - steps[i % 12]) < 0.01,
                 qPrintable(QStringLiteral("point %1: %2").arg(i).arg(points[i].value)));
}

// A settings file's SPI traffic: an SPI page shows it, an I2C page still
// shows the I2C exchange.
void TestPADefaultTraffic::describedBusKeepsItsTraffic()
{
    const QString settings = QStringLiteral("[device]\n[traffic]\n"
                                            "pa-spi S rate=1000000 frames=\"F 41/00 42/01\" gap=8-20 repeat=3\n");
    QVERIFY2(Connect(SimulatedInstrument, settings), qPrintable(standIn.lastError()));
    std::unique_ptr<PASubWindow> spi = Captured(1610);
    QVERIFY2(spi, qPrintable(standIn.lastError()));
    QCOMPARE(Rows(spi.get()), Repeated({"SDI|41 42 |AB|", "SDO|00 01 |..|"}, 3));
    spi.reset();

    const QStringList exchange = BusOf(1600).rows;
    QVERIFY2(Connect(SimulatedInstrument, settings), qPrintable(standIn.lastError()));
    std::unique_ptr<PASubWindow> i2c = Captured(1600);
    QVERIFY2(i2c, qPrintable(standIn.lastError()));
    QCOMPARE(Rows(i2c.get()), Repeated(exchange, kRepeats));
}

LUMIDEX_TEST_MAIN(TestPADefaultTraffic)
#include "TestPADefaultTraffic.moc"
