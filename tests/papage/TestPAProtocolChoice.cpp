// A new protocol-analyzer page on an instrument of the stand-in, with the
// program's buses: the toolbar's Protocol lists every bus the instrument
// offers, and the bus chosen there with OK is the one the page runs (its
// name, its columns, the block the device gets, its rows).

#include "ModalDriver.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "pa/BusCaptureEvidence.h"

#include "page/ui/LaToolBar.h"
#include "papage/core/PADataModel.h"
#include "papage/ui/PASubWindow.h"
#include "papage/ui/VxGraphicContainer.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/modules/ProgramProtocolModules.h"
#include "storage/ui/KDN_PAProtocolDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Traffic of four buses at once; a run shows the one its protocol renders.
const char kTraffic[] = "seed 3\n"
                        "pa-i2c BUS rate=100000 frames=\"S A0 10 55 P; S A1! P\" gap=20-200 repeat=0\n"
                        "pa-uart U rate=9600 frames=\"tx 41 42 0D 0A; idle=400 rx 06\" gap=40-200 repeat=0\n"
                        "pa-spi S rate=10000000 frames=\"F 41/00 42/FF; F 43/10\" gap=2-40 repeat=0\n"
                        "pa-can C rate=500000 frames=\"D:123 11 22; DX:1ABCDE 33\" gap=3-30 repeat=0\n";

// The lists are compared as a whole, so the order of the rows counts too: a bus that is added to
// the dialog or moved in it must be changed here as well.
const QStringList kFullLine = {"eMMC", "SD 3.0", "I2C", "SPI", "BiSS-C", "DALI", "CAN", "UART",
                               "MDIO", "LIN", "I2S", "Modbus", "PROFIBUS", "USB 1.1", "SMBus", "PMBus", "HID over I2C", "PWM", "eSPI", "USB PD", "SVID", "UHS-II",
                               "NAND Flash"};

// The expected columns are asked from the page's protocol module itself, so the tests hold no copy
// of the names and compare the data model with the module.
QStringList ModuleColumns(PASubWindow *page)
{
    QStringList names;
    for (int i = 0; i < ProtocolModule_FieldCount(page->ProtocolModule()); ++i) {
        // The buffer starts as zeros, so a name of up to 32 characters stays terminated.
        char name[33] = {};
        ProtocolModule_FieldName(page->ProtocolModule(), i, name);
        names << QString::fromLatin1(name);
    }
    return names;
}

// The search goes through all levels below the page and wants the exact text; whether the label is
// visible is not asked.
bool ShowsLabel(PASubWindow *page, const QString &text)
{
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->text() == text)
            return true;
    }
    return false;
}

} // namespace

class TestPAProtocolChoice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
        RegisterProgramProtocolModules();
    }
    // Qt Test calls this after each row, also after a failed one, so a row does not leave its
    // instrument to the next.
    void cleanup() { DeviceBindingFixture::Restore(standIn); }
    void listsEveryBusTheInstrumentOffers_data();
    void listsEveryBusTheInstrumentOffers();
    void theChosenBusRuns_data();
    void theChosenBusRuns();
    void aTrendGraphBusShowsItsGraph();

private:
    // A new page (the protocol it starts on) bound to a simulated
    // instrument of `model`, or to that demo model.
    std::unique_ptr<PASubWindow> NewPage(int model, bool demo)
    {
        DeviceBindingFixture::Restore(standIn);
        if (!standIn.configure(demo ? QString() : QStringLiteral("[device]\nmodel = %1\n").arg(model)) ||
            !standIn.setTraffic(QString::fromLatin1(kTraffic)) || !DeviceLib::Load())
            return nullptr;
        std::unique_ptr<PASubWindow> page(new PASubWindow);
        // The connection fills in the page's iVMIndex, which the protocol selection then needs. A
        // demo model is asked for with -1, a simulated instrument with 0.
        if (!DeviceLib::ConnectDevice(&page->iVMIndex, demo ? -1 : 0, model, DeviceLib::ProductLine()) ||
            !DeviceLib::SelectProtocol(page->iVMIndex, quint32(page->iProtocolID)))
            return nullptr;
        if (demo)
            page->strDeviceSN.clear();
        else
            page->strDeviceSN = QStringLiteral("SIM");
        // The page is told of its device only after the index and the serial number are set.
        page->OnDeviceSelected();
        page->resize(1020, 752);
        page->show();
        return page;
    }
    // The toolbar's Protocol, the row of `name` chosen and OK, a save
    // question answered Discard; the rows the dialog listed.
    QStringList Choose(PASubWindow *page, const QString &name)
    {
        // The handler fills this list by reference. It is installed before the signal is emitted,
        // because the dialog runs inside that emit; once the emit returns, the list is complete.
        QStringList rows;
        onNextModalOf<KDN_PAProtocolDlg>([&](KDN_PAProtocolDlg *dialog) {
            auto *list = dialog->findChild<QListWidget *>("protocolList");
            for (int i = 0; i < list->count(); ++i)
                rows << list->item(i)->text();
            // A name that is not listed leaves the dialog's own selection, and OK then takes that
            // one; the callers notice it by the protocol id.
            const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
            if (!found.isEmpty())
                list->setCurrentItem(found.first());
            // The answer is prepared before the click, since a save question would come up while
            // click() is still running.
            answerNextBox(QStringLiteral("Discard"));
            dialog->findChild<QPushButton *>("okButton")->click();
        });
        emit page->ToolBar()->sig_bnPaProtocol_clicked();
        return rows;
    }

    TestHome home;
    StandInControl standIn;
};

void TestPAProtocolChoice::listsEveryBusTheInstrumentOffers_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QStringList>("rows");
    const QStringList serialLine = {"I2C", "SPI", "UART", "CAN", "LIN", "I2S", "SMBus", "PWM"};
    // Each of the two lists is checked once on a simulated instrument and once on a demo model,
    // since the two are connected in different ways.
    QTest::newRow("simulated VK3220") << 320 << false << kFullLine;
    QTest::newRow("demo VK3203") << 303 << true << kFullLine;
    QTest::newRow("simulated JX4821B+") << 121 << false << serialLine;
    QTest::newRow("demo JX4821E") << 120 << true << serialLine;
}

void TestPAProtocolChoice::listsEveryBusTheInstrumentOffers()
{
    QFETCH(int, model);
    QFETCH(bool, demo);
    QFETCH(QStringList, rows);
    std::unique_ptr<PASubWindow> page = NewPage(model, demo);
    QVERIFY2(page, qPrintable(standIn.lastError()));
    // A new page starts on I2C.
    QCOMPARE(page->iProtocolID, 1600);
    // Choose reads the rows before it presses OK, so one call checks both the list and the change
    // from 1600 to 1620.
    QCOMPARE(Choose(page.get(), QStringLiteral("UART")), rows);
    QCOMPARE(page->iProtocolID, 1620);
}

// The id is what the page must hold after the choice; configSize is the size by which the block is
// looked up among those sent to the device. The last row chooses the bus the page is already on,
// for the branch that keeps the records.
void TestPAProtocolChoice::theChosenBusRuns_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("configSize");
    QTest::newRow("UART") << "UART" << 1620 << 782;
    QTest::newRow("SPI") << "SPI" << 1610 << 798;
    QTest::newRow("CAN") << "CAN" << 1640 << 668;
    QTest::newRow("I2C again") << "I2C" << 1600 << 548;
}

void TestPAProtocolChoice::theChosenBusRuns()
{
    QFETCH(QString, bus);
    QFETCH(int, id);
    QFETCH(int, configSize);
    std::unique_ptr<PASubWindow> page = NewPage(320, false);
    QVERIFY2(page, qPrintable(standIn.lastError()));
    QString error;
    // A run on I2C comes first, so that the change of bus has records to drop or to keep.
    QVERIFY2(BusCaptureEvidence::RunRows(standIn, page.get(), 5, &error), qPrintable(error));
    const QStringList i2cColumns = page->DataModel()->ColumnNames();
    const qint64 i2cRecords = page->DataModel()->RecordCount();

    Choose(page.get(), bus);
    QCOMPARE(page->iProtocolID, id);
    QCOMPARE(page->ProtocolModule()->SelectedId(), id);
    QVERIFY(ShowsLabel(page.get(), bus));
    QCOMPARE(page->DataModel()->ColumnNames(), ModuleColumns(page.get()));
    // Another bus's records cannot be read with this one's columns; the
    // same bus keeps them.
    if (bus == QLatin1String("I2C")) {
        QCOMPARE(page->DataModel()->ColumnNames(), i2cColumns);
        QCOMPARE(page->DataModel()->RecordCount(), i2cRecords);
    } else {
        // This also guards the comparison above: the columns must really have changed, not just
        // agree with the module.
        QVERIFY(page->DataModel()->ColumnNames() != i2cColumns);
        QCOMPARE(page->DataModel()->RecordCount(), qint64(0));
        QCOMPARE(page->PacketTable()->RowCount(), 0);
    }

    // Go: the device gets the bus's block and the rows are the bus's.
    standIn.clearLog();
    // The log was emptied just before, so the block and the call found below belong to this run
    // and not to the I2C one.
    QVERIFY2(BusCaptureEvidence::RunRows(standIn, page.get(), 3, &error), qPrintable(error));
    QVERIFY(!BusCaptureEvidence::SentBlock(standIn, configSize).isEmpty());
    // The id is looked for with a comma on each side, as in ", 1620, ", so it cannot match as part
    // of a longer number.
    QVERIFY(standIn.log({QStringLiteral("paSelectProtocolEx")}).last().contains(QStringLiteral(", %1, ").arg(id)));
    QCOMPARE(page->DataModel()->ColumnNames(), ModuleColumns(page.get()));
}

void TestPAProtocolChoice::aTrendGraphBusShowsItsGraph()
{
    std::unique_ptr<PASubWindow> page = NewPage(320, false);
    QVERIFY2(page, qPrintable(standIn.lastError()));
    // PWM switches the page from the packet list to a graph, so the mode, the item and its
    // visibility are checked together.
    Choose(page.get(), QStringLiteral("PWM"));
    QCOMPARE(page->iProtocolID, 1730);
    QVERIFY(page->GraphMode());
    QVERIFY(page->GraphItem());
    // Visibility is asked relative to the page, so the result does not depend on the page's own
    // window being shown.
    QVERIFY(page->GraphItem()->isVisibleTo(page.get()));
    // And back: the packet list on I2C's columns, the graph gone.
    Choose(page.get(), QStringLiteral("I2C"));
    QCOMPARE(page->iProtocolID, 1600);
    QVERIFY(!page->GraphMode());
    // On the way back the item must be gone, not merely hidden.
    QVERIFY(!page->GraphItem());
    QCOMPARE(page->DataModel()->ColumnNames(), ModuleColumns(page.get()));
    // Without this, two empty lists would also pass the comparison above.
    QVERIFY(page->DataModel()->ColumnNames().size() > 1);
}

LUMIDEX_TEST_MAIN(TestPAProtocolChoice)
#include "TestPAProtocolChoice.moc"
