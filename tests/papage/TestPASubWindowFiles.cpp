// A protocol-analyzer page's file side on the stand-in through TestBus: what
// a reopened page shows of its saved state, a damaged window state in its
// file, and the page's answers to the conversion into a logic-analyzer page.

#include "PAPageFixture.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "tests/device/pa/PARunFixture.h"
#include "tests/device/pa/PARunWait.h"

#include "page/ui/LaToolBar.h"
#include "papage/core/PACaptureSession.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PASearch.h"
#include "papage/core/WindowStateCheck.h"
#include "papage/ui/PASubWindow.h"
#include "waveform/core/vXDataStream.h"

#include <QComboBox>
#include <QDataStream>
#include <QDockWidget>
#include <QtEndian>
#include <QLineEdit>
#include <QToolBar>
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

    // A saved page body whose window state has the navigator floating and
    // the detail and hide-items docks in a tab group, and where that state
    // lies in the body.
    struct SavedWindow
    {
        QByteArray body;
        QByteArray state;
        int stateAt = 0;
        qint64 records = 0;
        QStringList docks;
        QStringList toolBars;

        // The body with another state (of any length) in place of the saved one.
        QByteArray WithState(const QByteArray &other) const
        {
            const qint32 size = qToLittleEndian(qint32(other.size()));
            QByteArray changed = body;
            changed.replace(stateAt - 4, 4 + state.size(),
                            QByteArray(reinterpret_cast<const char *>(&size), 4) + other);
            return changed;
        }
    };
    std::unique_ptr<PASubWindow> ShownPage()
    {
        std::unique_ptr<PASubWindow> page = PAPageFixture::BoundPage(slot);
        page->resize(1020, 752);
        page->show();
        return page;
    }
    SavedWindow SaveWithLayout()
    {
        SavedWindow saved;
        if (!PARunFixture::Connect(standIn, &slot, kEndless))
            return saved;
        std::unique_ptr<PASubWindow> page = ShownPage();
        for (int i = 0; i < 40; ++i)
            PACaptureSession::AppendNote(page->DataModel(), QStringLiteral("row %1").arg(i));
        page->NavigatorDock()->show();
        page->NavigatorDock()->setFloating(true);
        QCoreApplication::processEvents();
        {
            vXDataStream out(&saved.body, QIODevice::WriteOnly);
            if (!page->SavePage(out, false, false, -1, -1) || !out.Finish())
                return SavedWindow();
        }
        // Tag 104, the piece's tag, the geometry and the state.
        const int at = saved.body.indexOf(QByteArray::fromHex("6800000040123399"));
        QDataStream in(saved.body.mid(at + 8));
        in.setByteOrder(QDataStream::LittleEndian);
        QByteArray geometry;
        in >> geometry >> saved.state;
        saved.stateAt = at + 8 + 4 + geometry.size() + 4;
        if (at < 0 || saved.body.mid(saved.stateAt, saved.state.size()) != saved.state)
            return SavedWindow();
        saved.records = page->DataModel()->RecordCount();
        for (QDockWidget *dock : {page->DetailDock(), page->HideItemsDock(), page->NavigatorDock(),
                                  page->WaveformDock(), page->SearchResultDock()})
            saved.docks << dock->objectName();
        // The ribbon's strip is a tool bar of the page's own.
        for (QToolBar *bar : page->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly))
            saved.toolBars << bar->objectName();
        return saved;
    }
    static bool Load(PASubWindow *page, QByteArray body)
    {
        vXDataStream in(&body, QIODevice::ReadOnly);
        if (!page->LoadPage(in, false)) {
            qWarning().noquote() << page->LoadError();
            return false;
        }
        return page->ReloadAfterLoad();
    }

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

    // A window state damaged in a saved page (a dock area, a tab or a dock
    // name that the page does not have, bytes cut off): the page opens with
    // its records and the layout it was made with, never with what Qt's
    // restore would make of the bytes (it crashed on a dock area it has
    // not).
    void damagedWindowStateOpensWithTheDefaultLayout_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a dock area the window has not") << "area" << "dock area 16777216";
        QTest::newRow("a tab beyond its docks") << "tab" << "shows tab";
        QTest::newRow("a dock the page has not") << "name" << "does not have";
        QTest::newRow("cut inside a dock's name") << "cut" << "cut short";
        QTest::newRow("another version") << "version" << "version 1";
    }
    void damagedWindowStateOpensWithTheDefaultLayout()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        const SavedWindow saved = SaveWithLayout();
        QVERIFY(!saved.body.isEmpty());
        QByteArray state = saved.state;
        const int tab = state.indexOf(char(0xfa));
        const QByteArray name = QByteArray::fromHex("00660069006c0074006500720057"); // "filterW" in UTF-16
        const int named = state.indexOf(name);
        QVERIFY(tab > 0 && named > 0);
        if (damage == QLatin1String("area"))
            state[13] = char(state[13] ^ 1);
        else if (damage == QLatin1String("tab"))
            state[tab + 4] = char(9);
        else if (damage == QLatin1String("name"))
            state[named + 1] = 'F';
        else if (damage == QLatin1String("cut"))
            state.truncate(named + 4);
        else
            state[7] = char(1);
        QString why;
        QVERIFY(!WindowStateCheck::Holds(state, 0, saved.docks, saved.toolBars, &why));
        QVERIFY2(why.contains(reason), qPrintable(why));

        std::unique_ptr<PASubWindow> fresh = ShownPage();
        const QByteArray layout = fresh->saveState();
        std::unique_ptr<PASubWindow> reopened = ShownPage();
        QVERIFY(Load(reopened.get(), saved.WithState(state)));
        QCOMPARE(reopened->DataModel()->RecordCount(), saved.records);
        QCOMPARE(reopened->saveState(), layout);
        QVERIFY(!reopened->NavigatorDock()->isFloating());
    }

    // Every byte of a saved window state flipped (a bit, the top bit, all
    // bits) and the state cut at every length: each page opens with its
    // records; the states the page does not take leave its layout as it
    // was, those it takes Qt restores without harm.
    void everyDamageOfTheWindowStateOpens()
    {
        const SavedWindow saved = SaveWithLayout();
        QVERIFY(!saved.body.isEmpty());
        QList<QByteArray> states;
        for (int i = 0; i < saved.state.size(); ++i) {
            for (int bits : {0x01, 0x80, 0xFF}) {
                QByteArray state = saved.state;
                state[i] = char(state[i] ^ bits);
                states << state;
            }
            states << saved.state.left(i);
        }
        std::unique_ptr<PASubWindow> page = ShownPage();
        int taken = 0;
        for (const QByteArray &state : qAsConst(states)) {
            // The layout once the last load's is settled.
            QCoreApplication::processEvents();
            const QByteArray before = page->saveState();
            const bool holds = WindowStateCheck::Holds(state, 0, saved.docks, saved.toolBars, nullptr);
            QVERIFY(Load(page.get(), saved.WithState(state)));
            QCOMPARE(page->DataModel()->RecordCount(), saved.records);
            QCoreApplication::processEvents();
            if (!holds)
                QCOMPARE(page->saveState(), before);
            taken += holds ? 1 : 0;
        }
        // Flips of sizes and places are states of the page all the same.
        QVERIFY(taken > 0 && taken < states.size());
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
