/*
 * Runs DeviceRowOffer's two static functions over tables of cases: ForRow turns a row's two flags
 * into an action, and RowToSelect turns a list of rows into an index. Each _data slot fills a
 * table, and Qt Test then calls the slot of the same name once per table line. The functions get
 * plain rows, so no device and no widget takes part.
 */
#include "TestSuites.h"

#include "device/core/DeviceRowOffer.h"

#include <QtTest>

// What the device list offers for a row, and the row it opens on.
class TestDeviceRowOffer : public QObject
{
    Q_OBJECT

private slots:
    void forRow_data();
    void forRow();
    void rowToSelect_data();
    void rowToSelect();
};

using Action = DeviceRowOffer::Action;
using Row = DeviceRowOffer::Row;
// A test table keeps its cells as QVariant, which can hold these types only once they are
// declared.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(QVector<Row>)

void TestDeviceRowOffer::forRow_data()
{
    QTest::addColumn<bool>("inUse");
    QTest::addColumn<bool>("own");
    QTest::addColumn<Action>("action");
    QTest::newRow("free") << false << false << Action::Connect;
    QTest::newRow("held by another page or program") << true << false << Action::InUse;
    QTest::newRow("the page's own") << true << true << Action::Disconnect;
    // The own flag decides alone: Disconnect comes out even though inUse is still false.
    QTest::newRow("own, listed before it was taken") << false << true << Action::Disconnect;
}

void TestDeviceRowOffer::forRow()
{
    QFETCH(bool, inUse);
    QFETCH(bool, own);
    QFETCH(Action, action);
    const Row row{inUse, own};
    QCOMPARE(DeviceRowOffer::ForRow(&row), action);
    QCOMPARE(DeviceRowOffer::ForRow(nullptr), Action::None);
}

void TestDeviceRowOffer::rowToSelect_data()
{
    QTest::addColumn<QVector<Row>>("rows");
    QTest::addColumn<int>("selected");
    const Row free{false, false}, held{true, false}, own{true, true};
    // An empty list has no valid index, so the answer is -1.
    QTest::newRow("no rows") << QVector<Row>{} << -1;
    QTest::newRow("the own device first") << QVector<Row>{free, held, own} << 2;
    QTest::newRow("else the first free one") << QVector<Row>{held, held, free, free} << 2;
    QTest::newRow("else the first row") << QVector<Row>{held, held} << 0;
}

void TestDeviceRowOffer::rowToSelect()
{
    QFETCH(QVector<Row>, rows);
    QFETCH(int, selected);
    QCOMPARE(DeviceRowOffer::RowToSelect(rows), selected);
}

LUMIDEX_TEST_GUILESS_MAIN(TestDeviceRowOffer)
#include "TestDeviceRowOffer.moc"
