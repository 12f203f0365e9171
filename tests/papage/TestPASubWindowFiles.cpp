// A protocol-analyzer page's file side on the stand-in through TestBus: what
// a reopened page shows of its saved state, and the page's answers to the
// conversion into a logic-analyzer page.

#include "PAPageFixture.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "tests/device/pa/PARunFixture.h"
#include "tests/device/pa/PARunWait.h"

#include "page/ui/LaToolBar.h"
#include "papage/core/PACaptureSession.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PASearch.h"
#include "papage/ui/PASubWindow.h"
#include "waveform/core/vXDataStream.h"

#include <QComboBox>
#include <QDataStream>
#include <QDockWidget>
#include <QLineEdit>
#include <QtTest>

namespace
{
const char kEndless[] = "seed 5\n"
                        "pa-testbus TB rate=115200 frames=\"S 41 42 43 E; S 10 20 30 40 E\" gap=0-3 repeat=0\n";
} // namespace

class TestPASubWindowFiles : public QObject
{
    Q_OBJECT

private:
    TestHome home;
    StandInControl standIn;
    int slot = DeviceLib::kNoSlot;

private slots:
    void initTestCase()
    {
        QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
        QVERIFY(home.isValid());
        QVERIFY(DecodeSpy::Register());
    }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    // The search of a saved page runs again on the reopened page, and its
    // text and field stand in the toolbar's search box, where the user
    // changes them; the box's own signals start no search of another field.
    void reopenedPageShowsItsSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("field");
        QTest::newRow("every field") << "41 42" << 0;
        QTest::newRow("one field") << "41 42" << 3;
        QTest::newRow("no search") << "" << 0;
    }
    void reopenedPageShowsItsSearch()
    {
        QFETCH(QString, text);
        QFETCH(int, field);
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = PAPageFixture::BoundPage(slot);
        page->onCaptureStart();
        QVERIFY(WaitFor([&] { return page->Session()->PacketCount() > 200; }));
        page->onCaptureStopCheck();
        QVERIFY(WaitFor([&] { return !page->IsBusy(); }));
        if (!text.isEmpty()) {
            page->on_SearchChange(text, nullptr, field);
            page->Search()->WaitIdle();
            QVERIFY(page->Search()->HitCount() > 0);
        }
        const int hits = page->Search()->HitCount();

        QByteArray body;
        {
            vXDataStream out(&body, QIODevice::WriteOnly);
            QVERIFY(page->SavePage(out, false, false, -1, -1));
            out.Finish();
        }
        std::unique_ptr<PASubWindow> reopened = PAPageFixture::BoundPage(slot);
        {
            vXDataStream in(&body, QIODevice::ReadOnly);
            QVERIFY2(reopened->LoadPage(in, false), qPrintable(reopened->LoadError()));
        }
        QVERIFY(reopened->ReloadAfterLoad());
        reopened->Search()->WaitIdle();
        QCOMPARE(PAPageFixture::SearchEdit(reopened.get())->text(), text);
        QCOMPARE(PAPageFixture::SearchFields(reopened.get())->currentIndex(), field);
        QCOMPARE(reopened->Search()->Text(), text);
        QCOMPARE(reopened->Search()->Field(), field);
        QCOMPARE(reopened->Search()->HitCount(), hits);
    }

    // The window piece lists every dock of the page (the detail and
    // hide-items docks first, as older files have them); a floating dock
    // of a reopened page is back where it was.
    void windowPieceListsEveryDock()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        std::unique_ptr<PASubWindow> page = PAPageFixture::BoundPage(slot);
        page->resize(1020, 752);
        page->show();
        QDockWidget *navigator = page->NavigatorDock();
        navigator->show();
        navigator->setFloating(true);
        navigator->resize(310, 220);
        navigator->move(140, 150);
        QCoreApplication::processEvents();
        const QRect floating(navigator->pos(), navigator->size());

        QByteArray body;
        {
            vXDataStream out(&body, QIODevice::WriteOnly);
            QVERIFY(page->SavePage(out, false, false, -1, -1));
            out.Finish();
        }
        // Tag 104, the piece's tag, geometry and state, the dock count.
        const int at = body.indexOf(QByteArray::fromHex("6800000040123399"));
        QVERIFY(at > 0);
        QDataStream in(body.mid(at + 8));
        in.setByteOrder(QDataStream::LittleEndian);
        QByteArray geometry, state;
        qint32 docks = 0;
        in >> geometry >> state >> docks;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(docks, 5);
        const QList<QDockWidget *> order = {page->DetailDock(), page->HideItemsDock(), page->NavigatorDock(),
                                            page->WaveformDock(), page->SearchResultDock()};
        for (QDockWidget *dock : order) {
            qint32 width = 0, height = 0, x = 0, y = 0;
            in >> width >> height >> x >> y;
            QCOMPARE(QRect(x, y, width, height), QRect(dock->pos(), dock->size()));
        }

        std::unique_ptr<PASubWindow> reopened = PAPageFixture::BoundPage(slot);
        reopened->resize(1020, 752);
        reopened->show();
        {
            vXDataStream read(&body, QIODevice::ReadOnly);
            QVERIFY2(reopened->LoadPage(read, false), qPrintable(reopened->LoadError()));
        }
        QVERIFY(reopened->ReloadAfterLoad());
        QVERIFY(reopened->NavigatorDock()->isFloating());
        QCOMPARE(QRect(reopened->NavigatorDock()->pos(), reopened->NavigatorDock()->size()), floating);
    }

    // The conversion asks whether the page's instrument offers protocols.
    void protocolSupportOfTheInstrument()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        QVERIFY(PAPageFixture::BoundPage(slot)->HasProtocolSupport());
        PASubWindow unbound;
        QCOMPARE(unbound.iVMIndex, DeviceLib::kNoSlot);
        QVERIFY(!unbound.HasProtocolSupport());
    }
};

LUMIDEX_TEST_MAIN(TestPASubWindowFiles)
#include "TestPASubWindowFiles.moc"
