/*
 * Drives the page toolbar through its buttons, menus and slots, and reads back captions, check
 * marks, enabled states and emitted signals. A Toolbar ties a LaToolBar to a CapsPage, and the bar
 * asks that page for the ToolbarDeviceCaps record its menus are built from. To change the
 * instrument under a living toolbar, a test replaces the page's record first and then calls
 * UpdateForDevice or RefreshForDevice. Menu entries are found by their text, and signal spies are
 * mostly set up after the preparing clicks, so that their counts cover just the step under test.
 * The _data functions supply rows, and the test function runs once per row with a new toolbar.
 */
#include "FakePage.h"
#include "ModalDriver.h"
#include "TestSuites.h"

#include "app/kit/MySeparateAction.h"
#include "app/kit/MyWidgetAction.h"
#include "page/ui/LaPopupScrollBar.h"
#include "page/ui/LaToolBar.h"
#include "page/ui/LaToolBarForm.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <cstring>

// Lets the record travel in a QVariant, which the test tables need to hold it as a column. The
// macro has to stand at global scope, before the first use of the type in a table.
Q_DECLARE_METATYPE(ToolbarDeviceCaps)

namespace {

// A page whose device is described by a capability record.
class CapsPage : public FakePage
{
public:
    explicit CapsPage(const ToolbarDeviceCaps &caps = ToolbarDeviceCaps()) : caps(caps) {}
    // Answers with a copy of the record as it is at that moment, so a later change to caps reaches
    // the toolbar when it asks again and not before.
    ToolbarDeviceCaps DeviceCapsForToolbar(bool paPage) const override
    {
        lastAskedForPa = paPage;
        return caps;
    }
    // Public so that a test can swap the instrument after the toolbar is built, as
    // pageTriggerOutlivesTheMenu and quickSetupTableEnables do.
    ToolbarDeviceCaps caps;
    // Mutable because the query that writes it is const. It starts false, so a true seen on a
    // protocol-analyzer page can come from a query alone.
    mutable bool lastAskedForPa = false;
};

// The instruments of the tests: every protocol the menus know, a small one
// without buses, and one that lists buses it cannot run.
ToolbarDeviceCaps FullDevice()
{
    ToolbarDeviceCaps caps;
    // The codes stand in no menu order. The trigger tests expect the bus names alphabetically,
    // without regard to case, however the record lists them.
    caps.shownProtocols = {1640, 1600, 1670, 1680, 1690, 1720, 1610, 1620, 1760, 1340,
                           1320, 1500, 1770, 1740, 1780, 1790, 1750, 1710, 1660, 1810};
    // Shown and enabled are the same list, so a greyed-out bus entry in a test with this device is
    // due to another rule, such as the clock mode.
    caps.enabledProtocols = caps.shownProtocols;
    caps.capabilities = 0x7;
    return caps;
}

ToolbarDeviceCaps SmallDevice()
{
    ToolbarDeviceCaps caps;
    caps.maxSampleRate = 500000000;
    caps.maxSampleRateMultiLevel = 500000000;
    return caps;
}

// Flattens one menu level into strings that can be compared in one go; submenus are not entered.
// An entry with two texts is joined by a blank, as in "2GHz (500ps)", and a heading is put between
// hyphens, as in "-I-", so that it cannot pass for an entry of the same name.
QStringList Texts(QMenu *menu, bool enabledOnly = false)
{
    QStringList texts;
    for (QAction *a : menu->actions()) {
        // Separators are dropped, so from the first one onwards an index in this list is smaller
        // than the index in actions(). The trigger tests rely on that, as TriggerIndex() does not
        // count the separator either.
        if (a->isSeparator() || (enabledOnly && !a->isEnabled()))
            continue;
        if (auto *two = qobject_cast<MyWidgetAction *>(a))
            texts << two->FirstText() + QLatin1Char(' ') + two->SecondText();
        else if (auto *heading = qobject_cast<MySeparateAction *>(a))
            texts << QLatin1Char('-') + heading->Title() + QLatin1Char('-');
        else
            texts << a->text();
    }
    return texts;
}

// Searches depth first and returns the first match, or null if there is none. Callers that use the
// result at once must therefore name an entry the menu really has. The comparison is exact, which
// keeps "NAND Probe" apart from "NAND Probe (HS400)".
QAction *Entry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        // The contents of a submenu are tried before its own title, so an inner entry wins over a
        // submenu of the same name.
        if (a->menu()) {
            if (QAction *inner = Entry(a->menu(), text))
                return inner;
        }
        if (a->text() == text)
            return a;
        // For an entry with two texts the first is enough: "2.4GHz" finds "2.4GHz (416.667ps)",
        // and tests need not spell out the period.
        if (auto *two = qobject_cast<MyWidgetAction *>(a); two && two->FirstText() == text)
            return a;
    }
    return nullptr;
}

QStringList TabTitles(LaToolBar &toolbar)
{
    QStringList titles;
    QTabWidget *tabs = toolbar.Form()->tabWidget;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// A capture's trigger record as the acquisition controller hands it over.
QByteArray TriggerRecord(qint32 type, quint64 rate, quint32 flags = 0)
{
    // The buffer is static and keeps the bytes of the previous call, hence the memset before the
    // fields are written. Its size and the offsets below must agree with the structure behind
    // LPTRIG, because callers cast the bytes to that type.
    static char bytes[2288];
    std::memset(bytes, 0, sizeof(bytes));
    // Flags go to offset 4, the trigger type to 28 and the rate to 32. The remaining bytes stay
    // zero.
    std::memcpy(bytes + 4, &flags, 4);
    std::memcpy(bytes + 28, &type, 4);
    std::memcpy(bytes + 32, &rate, 8);
    // This constructor copies the bytes, so a record stays intact when the next call overwrites
    // the buffer. The caller must keep the array alive while a pointer into it is in use.
    return QByteArray(bytes, sizeof(bytes));
}

struct Toolbar
{
    explicit Toolbar(bool pa, const ToolbarDeviceCaps &caps = FullDevice()) : page(caps)
    {
        // The bar takes the page's address, so the page has to be complete first. As a member it
        // is, since members are built before the constructor body runs.
        bar = new LaToolBar(&page);
        // The page kind decides which tabs and menus exist. Tests read the menus right after
        // construction, so this call belongs here and not in each test.
        bar->SetupForPageKind(pa);
    }
    LaToolBarForm *ui() const { return bar->Form(); }
    CapsPage page;
    LaToolBar *bar = nullptr;
};

} // namespace

class TestLaToolBar : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. It registers the label pointer so that a QSignalSpy can
    // store the one sig_bnSearchChange carries, which searchBox later reads back.
    void initTestCase() { qRegisterMetaType<QLabel *>(); }

    void pageKindTabs_data();
    void pageKindTabs();
    void buttonsEmitTheirSignals_data();
    void buttonsEmitTheirSignals();
    void captureRunning();
    void glitchFilterStaysOffAtHighRates();
    void stopEnabledOnlyWhereVisible();
    void deviceRules_data();
    void deviceRules();

    // Capture-setting menus.
    void sampleRateMenuFollowsTheDevice_data();
    void sampleRateMenuFollowsTheDevice();
    void choosingARate();
    void multiLevelTriggerLowersTheRate();
    void triggerMenuFollowsTheDevice_data();
    void triggerMenuFollowsTheDevice();
    void choosingATrigger();
    void pageTriggerOutlivesTheMenu_data();
    void pageTriggerOutlivesTheMenu();
    void synchronousClockDropsBusTriggers();
    void quickSetupMenu_data();
    void quickSetupMenu();
    void quickSetupTableEnables();
    void thresholdSliderForOnePod();
    void thresholdDialog_data();
    void thresholdDialog();
    void zoomPhaseAndLanguage();

    // Capture information and cursors.
    void captureInformation_data();
    void captureInformation();
    void statusCaptions();
    void oscilloscopeDisplay_data();
    void oscilloscopeDisplay();
    void cursorMenus();
    void languageChangeKeepsStateCaptions();

    // Protocol-analyzer controls.
    void searchBox();
    void waveformDisplay_data();
    void waveformDisplay();
    void firmwareClasses();
};

void TestLaToolBar::pageKindTabs_data()
{
    QTest::addColumn<bool>("pa");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<int>("moveToEntries");

    // The last column counts the "Move to" actions, visible or not. The logic analyzer has 34 of
    // them, two more than the protocol analyzer.
    QTest::newRow("protocol analyzer") << true << QStringList{"File", "Capture", "Cursor"}
                                       << QStringList{"bnSaveAsPGV", "bnImport", "bnBatchCvt", "bnSaveRpt"} << 32;
    QTest::newRow("logic analyzer") << false << QStringList{"File", "Capture", "Adv. Capture", "Cursor"}
                                    << QStringList{"bnCvtToLA", "bnStackDSO"} << 34;
}

void TestLaToolBar::pageKindTabs()
{
    QFETCH(bool, pa);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, hidden);
    QFETCH(int, moveToEntries);

    Toolbar t(pa);
    QCOMPARE(TabTitles(*t.bar), tabs);
    QTabWidget *tabWidget = t.ui()->tabWidget;
    for (int i = 0; i < tabWidget->count(); ++i)
        QCOMPARE(tabWidget->widget(i)->styleSheet(),
                 QStringLiteral("font-family: Arial;font-style: normal;font-size: 9pt"));
    // Both page kinds open on the tab at index 1, "Capture", and not on the first one.
    QCOMPARE(tabWidget->currentIndex(), 1);
    // The toolbar is not shown in this test, so isVisible() would be false for each button.
    // isHidden() tells whether the button itself was hidden explicitly.
    for (const QString &name : hidden)
        QVERIFY2(t.bar->findChild<QWidget *>(name)->isHidden(), qPrintable(name));
    // Foreign files are imported, and page files' reports saved in a batch,
    // from an LA page.
    QCOMPARE(t.bar->findChild<QWidget *>("bnImport")->isHidden(), pa);
    QCOMPARE(t.bar->findChild<QWidget *>("bnBatchCvt")->isHidden(), pa);
    QCOMPARE(t.bar->IsPaPage(), pa);
    QCOMPARE(t.bar->MoveToMenu()->actions().size(), moveToEntries);
    // LA-only menus exist on LA pages only; the waveform menu on PA pages.
    QCOMPARE(t.bar->ClockModeMenu() != nullptr, !pa);
    QCOMPARE(t.bar->QuickSetMenu() != nullptr, !pa);
    QCOMPARE(t.bar->WaveformMenu() != nullptr, pa);
    // The setup must have asked for the capabilities of its own page kind, or the menus would be
    // built for the wrong instrument.
    QCOMPARE(t.page.lastAskedForPa, pa);
}

// Signals are given as SIGNAL() strings because they differ in their arguments, and one test
// function has to spy on them all. The text must match the declared signature, since a misspelt
// one compiles but leaves the spy with nothing to record.
void TestLaToolBar::buttonsEmitTheirSignals_data()
{
    QTest::addColumn<bool>("pa");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariantList>("arguments");

    const QVariantList none;
    // The first column picks the page kind on which the click is made. Buttons that pageKindTabs
    // finds hidden on one kind, such as bnSaveAsPGV or bnCvtToLA, are clicked on the other.
    QTest::newRow("Add PA") << false << "bnNewPA" << QByteArray(SIGNAL(sig_bnAddPA_clicked())) << none;
    QTest::newRow("Add LA") << false << "bnNewLA" << QByteArray(SIGNAL(sig_bnAddLA_clicked())) << none;
    QTest::newRow("Open") << false << "bnOpenFile" << QByteArray(SIGNAL(sig_bnOpenFile_clicked())) << none;
    QTest::newRow("Save") << false << "bnSaveFile" << QByteArray(SIGNAL(sig_bnSaveFile_clicked())) << none;
    QTest::newRow("Save As") << false << "bnSaveAsFile" << QByteArray(SIGNAL(sig_bnSaveAsFile_clicked()))
                             << none;
    QTest::newRow("Save All") << false << "bnSaveAllFile" << QByteArray(SIGNAL(sig_bnSaveAllFile_clicked()))
                              << none;
    QTest::newRow("Save PGV") << false << "bnSaveAsPGV" << QByteArray(SIGNAL(sig_bnSaveAsPGVFile_Clicked()))
                              << none;
    QTest::newRow("Save Report") << false << "bnSaveRpt" << QByteArray(SIGNAL(sig_bnSaveRptClicked()))
                                 << none;
    QTest::newRow("Settings") << false << "bnEnvSetting" << QByteArray(SIGNAL(sig_bnEnvSettingClicked()))
                              << none;
    QTest::newRow("LA connect") << false << "bnConnectDevLa"
                                << QByteArray(SIGNAL(sig_bnConnectDevice_clicked())) << none;
    QTest::newRow("PA connect") << true << "bnConnectDevPa"
                                << QByteArray(SIGNAL(sig_bnConnectDevice_clicked())) << none;
    QTest::newRow("LA go") << false << "bnLaStart" << QByteArray(SIGNAL(sig_bnStartCapture_clicked()))
                           << none;
    QTest::newRow("PA go") << true << "bnPaStart" << QByteArray(SIGNAL(sig_bnStartCapture_clicked())) << none;
    QTest::newRow("Repeat") << false << "bnLaRepeatStart" << QByteArray(SIGNAL(sig_bnRepeatCapture_clicked()))
                            << none;
    QTest::newRow("Protocol") << true << "bnPaProtocol" << QByteArray(SIGNAL(sig_bnPaProtocol_clicked()))
                              << none;
    QTest::newRow("Configuration") << true << "bnPaMemory" << QByteArray(SIGNAL(sig_bnPaMemory_clicked()))
                                   << none;
    QTest::newRow("Add Cursor") << false << "bnAddCursor" << QByteArray(SIGNAL(sigAddCursor_clicked()))
                                << none;
    QTest::newRow("LA Stack DSO") << false << "pbConnectDSO" << QByteArray(SIGNAL(sigConnectDSO_Clicked()))
                                  << none;
    QTest::newRow("Save to text") << true << "bnPaSaveCSV" << QByteArray(SIGNAL(sig_bnSaveCSV_clicked()))
                                  << none;
    QTest::newRow("To bottom") << true << "bnPaShowLatest" << QByteArray(SIGNAL(sig_bnShowLatest_clicked()))
                               << none;
    // Both arrows send the same signal, and the argument carries the direction: false for the
    // previous hit, true for the next.
    QTest::newRow("Find previous") << true << "bnPaSearchUp" << QByteArray(SIGNAL(sig_bnSearchNext(bool)))
                                   << QVariantList{false};
    QTest::newRow("Find next") << true << "bnPaSearchDown" << QByteArray(SIGNAL(sig_bnSearchNext(bool)))
                               << QVariantList{true};
    // Three buttons share this signal. Plain conversion sends false, while both Stack DSO buttons
    // send true, so a receiver tells them apart by the argument alone.
    QTest::newRow("Convert to LA") << true << "bnCvtToLA" << QByteArray(SIGNAL(sig_bnCvtToLa_clicked(bool)))
                                   << QVariantList{false};
    QTest::newRow("Stack DSO on the file tab")
        << true << "bnStackDSO" << QByteArray(SIGNAL(sig_bnCvtToLa_clicked(bool))) << QVariantList{true};
    QTest::newRow("Stack DSO on the capture tab")
        << true << "bnStackDSO2" << QByteArray(SIGNAL(sig_bnCvtToLa_clicked(bool))) << QVariantList{true};
    // This and the next three are view switches: the first click on a new toolbar sends true.
    QTest::newRow("Navigator") << true << "bnPaShowNavigator"
                               << QByteArray(SIGNAL(sig_bnShowNavigator_clicked(bool))) << QVariantList{true};
    QTest::newRow("Detail") << true << "bnPaShowDetail" << QByteArray(SIGNAL(sig_bnShowDetail_clicked(bool)))
                            << QVariantList{true};
    QTest::newRow("Hide items") << true << "bnPaShowHiteItems"
                                << QByteArray(SIGNAL(sig_bnShowHiteItems_clicked(bool)))
                                << QVariantList{true};
    QTest::newRow("Search Result") << true << "bnPaShowSearchResult"
                                   << QByteArray(SIGNAL(sig_bnShowSearchResult_clicked(bool)))
                                   << QVariantList{true};
    QTest::newRow("hide on the file tab")
        << false << "tbHide" << QByteArray(SIGNAL(sig_bnHideToolBar())) << none;
    QTest::newRow("hide on the cursor tab")
        << false << "tbHide_5" << QByteArray(SIGNAL(sig_bnHideToolBar())) << none;
}

void TestLaToolBar::buttonsEmitTheirSignals()
{
    QFETCH(bool, pa);
    QFETCH(QString, button);
    QFETCH(QByteArray, signal);
    QFETCH(QVariantList, arguments);

    Toolbar t(pa);
    // Some buttons stay disabled until there is captured data; deviceRules checks that for the
    // Stack DSO buttons.
    t.bar->SetDataAvailable(true);
    QSignalSpy spy(t.bar, signal.constData());
    // The common base class is used because a row may name either a push button or a tool button.
    auto *b = t.bar->findChild<QAbstractButton *>(button);
    QVERIFY(b);
    // click() does nothing on a disabled button. Enabling it here limits the test to the wiring
    // between button and signal and leaves the enabling rules to other tests.
    b->setEnabled(true);
    b->click();
    QCOMPARE(spy.count(), 1);
    // Compares the whole argument list, so a row with none also demands that the signal carries no
    // argument.
    QCOMPARE(spy.first(), arguments);
}

void TestLaToolBar::captureRunning()
{
    Toolbar t(false);
    // Index 3 is "Cursor" on a logic-analyzer page. Starting away from the capture tab makes the
    // jump to index 1 visible.
    t.bar->SetCurrentTab(3);
    t.bar->SetCaptureRunning(true);
    QTabWidget *tabs = t.ui()->tabWidget;
    QCOMPARE(tabs->currentIndex(), 1);
    // During a capture just the tab with the Stop button can be used, so the File and Cursor
    // functions are out of reach until it ends.
    for (int i = 0; i < tabs->count(); ++i)
        QCOMPARE(tabs->widget(i)->isEnabled(), i == 1);
    QVERIFY(t.ui()->bnLaStart->isHidden());
    QVERIFY(t.ui()->bnLaRepeatStart->isHidden());
    QVERIFY(!t.ui()->bnLaStop->isHidden());
    QVERIFY(t.ui()->bnLaStop->isEnabled());
    QVERIFY(!t.ui()->bnSampleRate->isEnabled());
    QVERIFY(!t.ui()->bnTrigger->isEnabled());

    t.bar->SetCaptureRunning(false);
    // The previous tab is not restored.
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(!t.ui()->bnLaStart->isHidden());
    QVERIFY(t.ui()->bnLaStop->isHidden());
    // Stop is disabled as well as hidden, so both have to be undone when the next capture starts.
    QVERIFY(!t.ui()->bnLaStop->isEnabled());
    QVERIFY(tabs->widget(0)->isEnabled());
}

void TestLaToolBar::glitchFilterStaysOffAtHighRates()
{
    Toolbar t(false);
    Entry(t.bar->SampleRateMenu(), QStringLiteral("2.4GHz"))->trigger();
    // The index counts through the full rate table and not the rows of the menu: 4 GHz is 0, 2.4
    // GHz is 1, 2 GHz is 2, and so on.
    QCOMPARE(t.bar->SampleRateIndex(), 1);
    QVERIFY(!t.ui()->bnGlitchFilter->isEnabled());
    // The end of a capture enables the controls again. The filter must be left out while the rate
    // is 2.4 GHz, or it would come back through this path.
    t.bar->SetCaptureRunning(false);
    QVERIFY(!t.ui()->bnGlitchFilter->isEnabled());
    // The lower rate lifts the ban by itself; no further call is needed.
    Entry(t.bar->SampleRateMenu(), QStringLiteral("1GHz"))->trigger();
    QVERIFY(t.ui()->bnGlitchFilter->isEnabled());
}

void TestLaToolBar::stopEnabledOnlyWhereVisible()
{
    Toolbar t(true);
    // Enables the Stop buttons of both page kinds, although this page offers only its own. That
    // gives the next checks a known starting state.
    t.bar->SetCaptureRunning(true);
    t.bar->SetStopEnabled(false);
    QVERIFY(!t.ui()->bnPaStop->isEnabled());
    // The LA Stop button is not on a visible tab of a PA page: left alone.
    QVERIFY(t.ui()->bnLaStop->isEnabled());
    // With the File tab in front, the PA Stop button is not on view either. The call that follows
    // changes nothing, and the button keeps the false from before.
    t.bar->SetCurrentTab(0);
    t.bar->SetStopEnabled(true);
    QVERIFY(!t.ui()->bnPaStop->isEnabled());
}

void TestLaToolBar::deviceRules_data()
{
    QTest::addColumn<int>("modelCode");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<bool>("stacking");
    QTest::addColumn<bool>("import");

    // The negative codes are ordinary input and not errors. Two of them, -303 and -200, allow both
    // stacking and import, while -121 allows neither.
    QTest::newRow("small model 100") << 100 << false << false << false;
    QTest::newRow("small demo model -121") << -121 << false << false << false;
    QTest::newRow("-303 imports") << -303 << false << true << true;
    // Same code as the row above, but demo mode takes away both rights. The pair of rows for code
    // 201 shows the same for stacking.
    QTest::newRow("-303 in demo mode") << -303 << true << false << false;
    QTest::newRow("no match -200") << -200 << false << true << true;
    QTest::newRow("other code") << 201 << false << true << false;
    QTest::newRow("other code in demo mode") << 201 << true << false << false;
}

void TestLaToolBar::deviceRules()
{
    QFETCH(int, modelCode);
    QFETCH(bool, demo);
    QFETCH(bool, stacking);
    QFETCH(bool, import);

    Toolbar t(true);
    // The first argument says whether new pages may be opened; the last lines of this test repeat
    // the call with false to see those buttons go off.
    t.bar->UpdateForDevice(true, modelCode, demo);
    QCOMPARE(t.bar->ModelCode(), modelCode);
    QCOMPARE(t.bar->DsoAllowed(), stacking);
    QCOMPARE(t.ui()->pbConnectDSO->isEnabled(), stacking);
    QCOMPARE(t.ui()->pbPhaseDelay->isEnabled(), stacking);
    QCOMPARE(t.ui()->bnImport->isEnabled(), import);
    // Stacking from the file and capture tabs needs captured data too.
    QVERIFY(!t.ui()->bnStackDSO2->isEnabled());
    // Two conditions meet at the Stack DSO buttons: the device must allow it and data must be
    // present. Code 201 gives true here, and code 100 stays false despite the data.
    t.bar->SetDataAvailable(true);
    QCOMPARE(t.ui()->bnStackDSO2->isEnabled(), stacking);
    QCOMPARE(t.ui()->bnStackDSO->isEnabled(), stacking);
    // Conversion to a logic-analyzer page needs the data alone, so this holds for rows without
    // stacking too.
    QVERIFY(t.ui()->bnCvtToLA->isEnabled());

    // The latest call decides about new pages.
    QVERIFY(t.ui()->bnNewLA->isEnabled());
    t.bar->UpdateForDevice(false, modelCode, demo);
    QVERIFY(!t.ui()->bnNewLA->isEnabled());
    QVERIFY(!t.ui()->bnNewPA->isEnabled());
    QVERIFY(!t.ui()->bnOpenFile->isEnabled());
}

void TestLaToolBar::sampleRateMenuFollowsTheDevice_data()
{
    // The column has 64 bits because 2400000000 does not fit into a signed 32-bit int, which ends
    // at 2147483647. QFETCH must use exactly the type named here.
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<int>("count");

    // The table has 20 rates up to 4 GHz. A limit of 2.4 GHz removes one and leaves 19; a limit of
    // 500 MHz removes 4, 2.4, 2 and 1 GHz and leaves 16.
    QTest::newRow("2.4 GHz device") << qint64(2400000000) << QStringList{"2.4GHz (416.667ps)", "2GHz (500ps)"}
                                    << 19;
    QTest::newRow("500 MHz device") << qint64(500000000) << QStringList{"500MHz (2ns)", "250MHz (4ns)"} << 16;
    QTest::newRow("4 GHz device") << qint64(4000000000) << QStringList{"4GHz (250ps)", "2.4GHz (416.667ps)"}
                                  << 20;
}

void TestLaToolBar::sampleRateMenuFollowsTheDevice()
{
    QFETCH(qint64, maximum);
    QFETCH(QStringList, first);
    QFETCH(int, count);

    ToolbarDeviceCaps caps = FullDevice();
    caps.maxSampleRate = maximum;
    Toolbar t(false, caps);
    const QStringList texts = Texts(t.bar->SampleRateMenu());
    QCOMPARE(texts.size(), count);
    QCOMPARE(texts.mid(0, 2), first);
    // The limit cuts the list at the top only, so the slowest rate ends the menu for each device.
    QCOMPARE(texts.last(), QStringLiteral("10KHz (100us)"));
}

void TestLaToolBar::choosingARate()
{
    Toolbar t(false);
    QSignalSpy rate(t.bar, &LaToolBar::sig_SampleRateChanged);
    QSignalSpy clock(t.bar, &LaToolBar::sig_UpdateClkMode);
    // A synchronous mode first, then a rate too high for it.
    t.bar->ClockModeMenu()->actions().at(3)->trigger();
    QCOMPARE(clock.count(), 1);
    Entry(t.bar->SampleRateMenu(), QStringLiteral("500MHz"))->trigger();
    QCOMPARE(rate.count(), 1);
    QCOMPARE(rate.first().first().toLongLong(), qint64(500000000));
    QCOMPARE(t.ui()->bnSampleRate->text(), QStringLiteral("500MHz (2ns)"));
    // Table order again: 4, 2.4, 2 and 1 GHz come first, which puts 500 MHz at index 4.
    QCOMPARE(t.bar->SampleRateIndex(), 4);
    // The clock mode goes back to the default silently.
    QCOMPARE(clock.count(), 1);
    const QList<QAction *> modes = t.bar->ClockModeMenu()->actions();
    QVERIFY(modes.at(0)->isChecked());
    QVERIFY(!modes.at(3)->isChecked());
    QCOMPARE(t.ui()->pbExtClkMode->text(), QStringLiteral("Async. Mode\n(Default) "));
    // Entry 0 is the asynchronous default and stays available. The six others cannot be used at
    // 500 MHz.
    for (int i = 1; i < 7; ++i)
        QVERIFY(!modes.at(i)->isEnabled());
    // At 200 MHz the synchronous modes are offered again, but the earlier choice is not brought
    // back. captureInformation shows that 300 MHz is still within the limit.
    Entry(t.bar->SampleRateMenu(), QStringLiteral("200MHz"))->trigger();
    for (QAction *mode : modes)
        QVERIFY(mode->isEnabled());
}

void TestLaToolBar::multiLevelTriggerLowersTheRate()
{
    Toolbar t(false);
    // Done before the spy exists, so the single signal counted below is the one caused by the
    // trigger change.
    Entry(t.bar->SampleRateMenu(), QStringLiteral("2GHz"))->trigger();
    QSignalSpy rate(t.bar, &LaToolBar::sig_SampleRateChanged);
    Entry(t.bar->TriggerMenu(), QStringLiteral("Multi Level"))->trigger();
    QCOMPARE(rate.count(), 1);
    QCOMPARE(rate.first().first().toLongLong(), qint64(1000000000));
    // The menu itself is rebuilt for the lower limit of this trigger: rates above 1 GHz are gone,
    // so the user cannot go back to 2 GHz while it is chosen.
    QCOMPARE(Texts(t.bar->SampleRateMenu()).first(), QStringLiteral("1GHz (1ns)"));
    QCOMPARE(t.ui()->bnSampleRate->text(), QStringLiteral("1GHz (1ns)"));
}

void TestLaToolBar::triggerMenuFollowsTheDevice_data()
{
    QTest::addColumn<ToolbarDeviceCaps>("caps");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("enabled");

    // These six do not depend on the protocol lists and come first in each menu, so the first bus
    // has index 6.
    const QStringList basic{"Free Run", "Single Level", "Multi Level", "Width", "Timeout", "External"};
    QTest::newRow("no buses") << SmallDevice() << basic << basic;
    ToolbarDeviceCaps listed = SmallDevice();
    // Three buses are listed but one is enabled. The menu must show CAN and I2C greyed out and not
    // drop them, which is why shown and enabled are separate columns.
    listed.shownProtocols = {1600, 1610, 1640};
    listed.enabledProtocols = {1610};
    QTest::newRow("buses shown, SPI enabled")
        << listed << basic + QStringList{"CAN", "I2C", "SPI"} << basic + QStringList{"SPI"};
    const QStringList all =
        basic + QStringList{"CAN",      "eSPI",         "HIDoverI2C", "I2C",        "I2S",   "LIN",
                            "LPC",      "MDIO",         "MIPI SPMI",  "NAND Flash", "PMBus", "ProfiBus",
                            "SDIO/MMC", "Serial Flash", "SMBus",      "SPI",        "SVI2",  "SVID",
                            "UART",     "USB 1.1",      "USB PD 3.0"};
    QTest::newRow("every bus; SD 4.0 never") << FullDevice() << all << all;
}

void TestLaToolBar::triggerMenuFollowsTheDevice()
{
    QFETCH(ToolbarDeviceCaps, caps);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, enabled);

    Toolbar t(false, caps);
    QCOMPARE(Texts(t.bar->TriggerMenu()), shown);
    QCOMPARE(Texts(t.bar->TriggerMenu(), true), enabled);
    // One separator, after "External".
    const QList<QAction *> actions = t.bar->TriggerMenu()->actions();
    // "External" comes before the separator, so its index in the text list is also valid for the
    // action list. For later entries the two differ by one.
    const int external = shown.indexOf(QStringLiteral("External"));
    QVERIFY(actions.at(external + 1)->isSeparator());
    int separators = 0;
    for (QAction *a : actions)
        separators += a->isSeparator() ? 1 : 0;
    QCOMPARE(separators, 1);
    // Building the menu also sets the caption, with "Free Run" as the starting type on each
    // device.
    QCOMPARE(t.ui()->bnTrigger->text(), QStringLiteral("Trigger\nFree Run"));
}

void TestLaToolBar::choosingATrigger()
{
    Toolbar t(false);
    QSignalSpy selected(t.bar, &LaToolBar::sig_TrigTypeSelected);
    Entry(t.bar->TriggerMenu(), QStringLiteral("I2C"))->trigger();
    QCOMPARE(selected.count(), 1);
    // The first argument is the trigger type, 8 for I2C. It is not the menu position, which is
    // checked separately below.
    QCOMPARE(selected.first(), (QVariantList{8, 16}));
    QCOMPARE(t.ui()->bnTrigger->text(), QStringLiteral("Trigger\nI2C"));
    // Six basic entries, then CAN, eSPI and HIDoverI2C, put I2C at index 9. The separator is not
    // counted; with it the index would be 10.
    QCOMPARE(t.bar->TriggerIndex(), 9);
    // Counts the check marks because the entry chosen before, "Free Run", must lose its mark when
    // I2C gets one.
    int checked = 0;
    for (QAction *a : t.bar->TriggerMenu()->actions())
        checked += a->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    // A rebuild for a device change keeps the chosen type.
    t.bar->RefreshForDevice(3, true);
    QVERIFY(Entry(t.bar->TriggerMenu(), QStringLiteral("I2C"))->isChecked());
    QCOMPARE(t.ui()->bnTrigger->text(), QStringLiteral("Trigger\nI2C"));
}

// The page's trigger type comes with its capture settings (a page read
// from a file, one converted from a protocol capture) and is the page's
// whatever the instrument offers: it keeps its name while the menu lacks
// it and is checked again, at its new place, when the buses come.
void TestLaToolBar::pageTriggerOutlivesTheMenu_data()
{
    QTest::addColumn<qint32>("type");
    QTest::addColumn<ToolbarDeviceCaps>("first");
    QTest::addColumn<ToolbarDeviceCaps>("then");
    QTest::addColumn<QString>("name");

    ToolbarDeviceCaps few = FullDevice();
    few.shownProtocols = {1600, 1810};
    few.enabledProtocols = few.shownProtocols;
    // Type 24 arrives while the menu has no buses at all. Its name must come from the type number,
    // since there is no entry to take it from.
    QTest::newRow("converted USB PD page, instrument connected later")
        << 24 << SmallDevice() << FullDevice() << "USB PD 3.0";
    // In the full menu "MIPI SPMI" has index 14, and in the shorter one it stands nearer the top.
    // An index kept from the first menu would point past the right entry.
    QTest::newRow("SPMI moves up in a shorter menu") << 29 << FullDevice() << few << "MIPI SPMI";
    QTest::newRow("I2C through an instrument without buses") << 8 << FullDevice() << SmallDevice() << "I2C";
}

void TestLaToolBar::pageTriggerOutlivesTheMenu()
{
    QFETCH(qint32, type);
    QFETCH(ToolbarDeviceCaps, first);
    QFETCH(ToolbarDeviceCaps, then);
    QFETCH(QString, name);

    Toolbar t(false, first);
    QByteArray record = TriggerRecord(type, 200000000);
    quint32 thresholds[8] = {};
    // The record is passed as a raw pointer into the byte array, which therefore has to live until
    // the call returns.
    t.bar->on_LaCaptureInfoUpdate(reinterpret_cast<LPTRIG>(record.data()), 0, thresholds, 0, 16, false);
    QCOMPARE(t.ui()->bnTrigger->text(), "Trigger\n" + name);
    // The page's record must be replaced before the update, because the update is what makes the
    // toolbar ask again.
    t.page.caps = then;
    t.bar->UpdateForDevice(true, 320, false);
    QCOMPARE(t.ui()->bnTrigger->text(), "Trigger\n" + name);
    QStringList checked;
    for (QAction *a : t.bar->TriggerMenu()->actions()) {
        if (a->isChecked())
            checked << a->text();
    }
    const QStringList shown = Texts(t.bar->TriggerMenu());
    // If the new menu has the type, it alone is checked and TriggerIndex() follows it to its new
    // row. If not, no entry may be checked, although the caption still names the type.
    if (shown.contains(name)) {
        QCOMPARE(checked, QStringList{name});
        QCOMPARE(t.bar->TriggerIndex(), shown.indexOf(name));
    } else {
        QVERIFY(checked.isEmpty());
    }
}

void TestLaToolBar::synchronousClockDropsBusTriggers()
{
    Toolbar t(false);
    // Chosen before the spies are set up, so the trigger signal counted at the end is the fallback
    // and not this click.
    Entry(t.bar->TriggerMenu(), QStringLiteral("SPI"))->trigger();
    QSignalSpy selected(t.bar, &LaToolBar::sig_TrigTypeSelected);
    QSignalSpy clock(t.bar, &LaToolBar::sig_UpdateClkMode);
    t.bar->ClockModeMenu()->actions().at(3)->trigger();
    QCOMPARE(clock.count(), 1);
    QCOMPARE(clock.first().first().toInt(), 3);
    QCOMPARE(t.ui()->pbExtClkMode->text(), QStringLiteral("Sync. Mode\n(Rising) "));
    for (QAction *a : t.bar->TriggerMenu()->actions()) {
        // The entries carry their trigger type as data. Types below 7 work with a synchronous
        // clock, while SPI, I2C and the other buses are switched off.
        if (!a->isSeparator())
            QCOMPARE(a->isEnabled(), a->data().toInt() < 7);
    }
    // The bus trigger could not stay: the first entry is chosen instead.
    QCOMPARE(selected.count(), 1);
    // The fallback is announced with type 0 like a choice made by hand, so the page's settings
    // follow what the button shows.
    QCOMPARE(selected.first().first().toInt(), 0);
    QCOMPARE(t.ui()->bnTrigger->text(), QStringLiteral("Trigger\nFree Run"));
}

void TestLaToolBar::quickSetupMenu_data()
{
    QTest::addColumn<int>("productLine");
    QTest::addColumn<QStringList>("decoders");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariantList>("arguments");

    const QStringList decoders{"I2C", "i2s", "SPI"};
    QTest::newRow("decoder entry") << 3 << decoders << "i2s"
                                   << QByteArray(SIGNAL(sig_QuickEnvSelectLA(QString)))
                                   << QVariantList{QStringLiteral("i2s")};
    QTest::newRow("default entry with decoders")
        << 2 << decoders << "Default (LA)" << QByteArray(SIGNAL(sig_QuickEnvSelectDAZ(int, int)))
        << QVariantList{0, 0};
    QTest::newRow("NAND probe (HS400)")
        << 1 << decoders << "NAND Probe (HS400)" << QByteArray(SIGNAL(sig_QuickEnvSelectDAZ(int, int)))
        << QVariantList{23, 0};
    QTest::newRow("NAND probe") << 1 << decoders << "NAND Probe"
                                << QByteArray(SIGNAL(sig_QuickEnvSelectDAZ(int, int))) << QVariantList{23, 1};
    QTest::newRow("SDIO on the LA probe")
        << 1 << decoders << "MMC Probe + SD Adapter" << QByteArray(SIGNAL(sig_QuickEnvSelectDAZ(int, int)))
        << QVariantList{24, 1};
}

void TestLaToolBar::quickSetupMenu()
{
    QFETCH(int, productLine);
    QFETCH(QStringList, decoders);
    QFETCH(QString, entry);
    QFETCH(QByteArray, signal);
    QFETCH(QVariantList, arguments);

    ToolbarDeviceCaps caps = FullDevice();
    caps.productLine = productLine;
    caps.decoderNames = decoders;
    Toolbar t(false, caps);
    if (productLine >= 2)
        QCOMPARE(Texts(t.bar->QuickSetMenu()),
                 (QStringList{"Default (LA)", "-I-", "I2C", "i2s", "-S-", "SPI"}));
    QSignalSpy spy(t.bar, signal.constData());
    QAction *action = Entry(t.bar->QuickSetMenu(), entry);
    // Checked before use, since Entry() gives null when the text is not found, for example if the
    // wrong kind of menu was built.
    QVERIFY(action);
    action->trigger();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first(), arguments);
    // A heading chooses nothing.
    if (productLine >= 2) {
        QSignalSpy any(t.bar, &LaToolBar::sig_QuickEnvSelectDAZ);
        // Action 1 is the "-I-" heading. It is an action like the others and can be triggered, so
        // the toolbar has to ignore it on purpose.
        t.bar->QuickSetMenu()->actions().at(1)->trigger();
        QCOMPARE(any.count(), 0);
    }
}

void TestLaToolBar::quickSetupTableEnables()
{
    ToolbarDeviceCaps caps = SmallDevice();
    caps.productLine = 1;
    // With this one code the NAND probe is usable and the MMC probe is not. "Default (LA)" depends
    // on no protocol and stays enabled.
    caps.enabledProtocols = {1320};
    Toolbar t(false, caps);
    t.bar->UpdateQuickSetEnables();
    QVERIFY(Entry(t.bar->QuickSetMenu(), QStringLiteral("Default (LA)"))->isEnabled());
    QVERIFY(Entry(t.bar->QuickSetMenu(), QStringLiteral("NAND Probe"))->isEnabled());
    QVERIFY(!Entry(t.bar->QuickSetMenu(), QStringLiteral("MMC Probe"))->isEnabled());
    QVERIFY(!Entry(t.bar->QuickSetMenu(), QStringLiteral("SD 4.0 Probe"))->isEnabled());
    // Right after a device update every entry is offered again until the
    // capability rule runs once more.
    t.page.caps.enabledProtocols = {1340};
    t.bar->UpdateForDevice(true, -303, false);
    QVERIFY(Entry(t.bar->QuickSetMenu(), QStringLiteral("MMC Probe"))->isEnabled());
    t.bar->RefreshForDevice(7, false);
    QVERIFY(Entry(t.bar->QuickSetMenu(), QStringLiteral("MMC Probe"))->isEnabled());
    // This is the check that proves the rule ran again. "MMC Probe" was already enabled by the
    // update, but "NAND Probe" can go off through the new record alone.
    QVERIFY(!Entry(t.bar->QuickSetMenu(), QStringLiteral("NAND Probe"))->isEnabled());
}

void TestLaToolBar::thresholdSliderForOnePod()
{
    Toolbar t(false);
    LaPopupScrollBar *popup = t.bar->ThresholdPopup();
    QVERIFY(popup->isHidden());
    // The popup is set up by hand: 50 steps of 0.1 span 0 to 5 V.
    popup->dStep = 0.1;
    popup->dMaximum = 5;
    popup->Slider()->setRange(0, 50);
    // sig_ThresholdChanged exists with one and with two arguments, so the overload must be named.
    // The one with a single int belongs to the slider.
    QSignalSpy changed(t.bar, QOverload<int>::of(&LaToolBar::sig_ThresholdChanged));

    // More than one pod: the slider is not theirs.
    t.bar->on_DeviceTypeChanged(64, 2);
    QCOMPARE(t.ui()->bnLaThreshold->text(), QStringLiteral("Threshold"));
    // The slider moves to 12, but neither a signal nor a stored value may result; the caption
    // further down still starts from 1.6 V and not from 1.2 V.
    popup->Slider()->setValue(12);
    QCOMPARE(changed.count(), 0);

    t.bar->on_DeviceTypeChanged(16, 1);
    QCOMPARE(t.ui()->bnLaThreshold->text(), QStringLiteral("Threshold\n1.6 V"));
    popup->Slider()->setValue(25);
    QVERIFY(changed.count() >= 1);
    // Position 25 times 0.1 is 2.5 V, sent in millivolts as 2500. The last signal is taken because
    // one move may emit more than once.
    QCOMPARE(changed.last().first().toInt(), 2500);
    QCOMPARE(t.bar->ThresholdMV(0), 2500);
    QCOMPARE(t.ui()->bnLaThreshold->text(), QStringLiteral("Threshold\n2.5 V"));
}

void TestLaToolBar::thresholdDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestLaToolBar::thresholdDialog()
{
    QFETCH(bool, accept);
    Toolbar t(false);
    t.bar->on_DeviceTypeChanged(64, 2);
    LaToolBar::ThresholdDialogRequest seen{};
    // Replaces the modal dialog by a function that edits the request and returns the answer, so no
    // window opens. The runner is static and shared by all toolbars, and this one refers to local
    // variables, so it must be taken out again before the test ends.
    LaToolBar::SetThresholdDialogRunner([&](LaToolBar::ThresholdDialogRequest &request) {
        // Copied before the edits, so the plain values show what the toolbar asked for. The
        // threshold pointers still lead to the same storage as the request.
        seen = request;
        request.thresholds[0] = 900;
        // A threshold below 0 V passes the toolbar's storage unchanged.
        request.thresholds[1] = -125;
        // The second set starts four places after the first, so its entry 3 is threshold 7 in all.
        // That is why 3300 is expected with index 7 below.
        request.secondThresholds[3] = 3300;
        request.schmitt = true;
        return accept;
    });
    QSignalSpy groups(t.bar, QOverload<int, int>::of(&LaToolBar::sig_ThresholdChanged));
    QSignalSpy schmitt(t.bar, &LaToolBar::sig_UpdateSchmitt);
    t.ui()->bnLaThreshold->click();
    LaToolBar::SetThresholdDialogRunner(nullptr);

    QCOMPARE(seen.groups, 4);
    QCOMPARE(seen.channelsPerGroup, 32);
    QCOMPARE(seen.groupNames, (QStringList{"CH0-CH7", "CH8-CH15", "CH16-CH23", "CH24-CH31"}));
    QVERIFY(seen.secondThresholds == seen.thresholds + 4);
    QVERIFY(seen.schmittButtonEnabled);
    QVERIFY(!seen.schmitt);
    // Accepting sends one signal for each of the eight thresholds, changed or not: number 3 was
    // not touched and still reports its 1600. Cancelling sends nothing, although the request was
    // edited.
    QCOMPARE(groups.count(), accept ? 8 : 0);
    QCOMPARE(schmitt.count(), accept ? 1 : 0);
    if (accept) {
        QCOMPARE(groups.at(0), (QVariantList{900, 0}));
        QCOMPARE(groups.at(1), (QVariantList{-125, 1}));
        QCOMPARE(groups.at(7), (QVariantList{3300, 7}));
        QCOMPARE(groups.at(3), (QVariantList{1600, 3}));
        QVERIFY(t.bar->Schmitt());
    }
    // Put back, the runner is the threshold dialog itself; cancelling it
    // sends nothing.
    bool opened = false;
    // Must be armed before the click, because the modal dialog holds up the click until it is
    // closed.
    onNextModalOf<LaThresWidget>([&opened](LaThresWidget *dialog) {
        opened = dialog->Edit().Groups() == 4 && dialog->Edit().Name(3) == QLatin1String("CH24-CH31");
        dialog->reject();
    });
    t.ui()->bnLaThreshold->click();
    QVERIFY(opened);
    // The counts are the same as before, so the second, rejected round added no signal in either
    // row.
    QCOMPARE(groups.count(), accept ? 8 : 0);
}

void TestLaToolBar::zoomPhaseAndLanguage()
{
    Toolbar t(false);
    QSignalSpy zoom(t.bar, &LaToolBar::sig_UpdateZoomWnd);
    QCOMPARE(Texts(t.bar->ZoomMenu()),
             (QStringList{"Disable", "1 Label", "2 Labels", "3 Labels", "4 Labels", "Selected Labels"}));
    Entry(t.bar->ZoomMenu(), QStringLiteral("3 Labels"))->trigger();
    Entry(t.bar->ZoomMenu(), QStringLiteral("Selected Labels"))->trigger();
    Entry(t.bar->ZoomMenu(), QStringLiteral("Disable"))->trigger();
    QCOMPARE(zoom.count(), 3);
    // The number of labels is sent as it is, while the two special entries use values outside 1 to
    // 4: 0 for the selected labels and -1 for no zoom window.
    QCOMPARE(zoom.at(0).first().toInt(), 3);
    QCOMPARE(zoom.at(1).first().toInt(), 0);
    QCOMPARE(zoom.at(2).first().toInt(), -1);
    // The slot brings in a state set elsewhere. It moves the check mark but must not emit, or the
    // sender would be told of its own change.
    t.bar->on_UpdateZoomWnd(2);
    QVERIFY(Entry(t.bar->ZoomMenu(), QStringLiteral("2 Labels"))->isChecked());
    QVERIFY(!Entry(t.bar->ZoomMenu(), QStringLiteral("Disable"))->isChecked());
    QCOMPARE(zoom.count(), 3);

    QSignalSpy reset(t.bar, &LaToolBar::sigResetDsoPhase);
    t.bar->on_DsoStackInfoUpdate(1500);
    QCOMPARE(t.ui()->pbPhaseDelay->text(), QStringLiteral("1500 ps"));
    // The first entry of this menu resets the phase: it both signals the reset and puts the
    // caption back to 0 ps, without waiting for a new value from outside.
    t.bar->PhaseMenu()->actions().first()->trigger();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(t.ui()->pbPhaseDelay->text(), QStringLiteral("0 ps"));

    QStringList codes;
    // The signal hands over a QString by reference, so the codes are copied in a connected
    // function as they come, and not collected by a spy.
    connect(t.bar, &LaToolBar::sig_bnCh2Language, [&codes](QString &code) { codes << code; });
    for (QAction *flag : t.bar->LanguageMenu()->actions())
        flag->trigger();
    QCOMPARE(codes, (QStringList{"en", "zh_TW", "zh_CN"}));
}

void TestLaToolBar::captureInformation_data()
{
    QTest::addColumn<qint32>("type");
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<QString>("triggerText");
    QTest::addColumn<QString>("rateText");
    QTest::addColumn<int>("rateIndex");

    // The caption is made from the record's own rate, so it reads "2.40GHz" where the menu has
    // "2.4GHz". The index is still found in the table. Number types are written out because each
    // value must have exactly its column's type.
    QTest::newRow("I2C at 2.4 GHz") << 8 << quint64(2400000000) << 0u << "Trigger\nI2C"
                                    << "2.40GHz (416.667ps)" << 1;
    // 300 MHz is not on offer, so the caption shows it with its period of 3.333 ns while the index
    // stays at 6, the 200 MHz chosen beforehand.
    QTest::newRow("rate not in the table keeps the index")
        << 1 << quint64(300000000) << 0u << "Trigger\nSingle Level"
        << "300MHz (3.333ns)" << 6;
    // Type -1 and rate 0 mean that the record has nothing to say about them, so the earlier CAN
    // and 200 MHz stay in place.
    QTest::newRow("no type, no rate") << -1 << quint64(0) << 0u << "Trigger\nCAN"
                                      << "200MHz (5ns)" << 6;
    QTest::newRow("rate hidden by bit 7") << 0 << quint64(1000000000) << 0x80u << "Trigger\nFree Run"
                                          << "200MHz (5ns)" << 6;
}

void TestLaToolBar::captureInformation()
{
    QFETCH(qint32, type);
    QFETCH(quint64, rate);
    QFETCH(quint32, flags);
    QFETCH(QString, triggerText);
    QFETCH(QString, rateText);
    QFETCH(int, rateIndex);

    Toolbar t(false);
    // Sets a rate and a trigger that differ from a new toolbar's "Free Run", so that "kept" and
    // "reset" can be told apart in the rows that change nothing.
    Entry(t.bar->SampleRateMenu(), QStringLiteral("200MHz"))->trigger();
    Entry(t.bar->TriggerMenu(), QStringLiteral("CAN"))->trigger();
    const int trigIndexBefore = t.bar->TriggerIndex();
    QSignalSpy rates(t.bar, &LaToolBar::sig_SampleRateChanged);
    QSignalSpy triggers(t.bar, &LaToolBar::sig_TrigTypeSelected);

    QByteArray record = TriggerRecord(type, rate, flags);
    quint32 thresholds[8] = {900, 1000, 1100, 1200, 1300, 1400, 1500, 1600};
    // The arguments after the thresholds are the clock mode, the number of channels and the
    // Schmitt setting. Each is checked below: mode 4 is the falling edge, then 32 channels and
    // true.
    t.bar->on_LaCaptureInfoUpdate(reinterpret_cast<LPTRIG>(record.data()), 0, thresholds, 4, 32, true);

    QCOMPARE(t.ui()->bnTrigger->text(), triggerText);
    QCOMPARE(t.ui()->bnSampleRate->text(), rateText);
    QCOMPARE(t.bar->SampleRateIndex(), rateIndex);
    if (type < 0)
        QCOMPARE(t.bar->TriggerIndex(), trigIndexBefore);
    QCOMPARE(t.bar->ChannelMode(), 32);
    QCOMPARE(t.bar->ThresholdMV(7), 1600);
    QCOMPARE(t.bar->ThresholdMV(0), 900);
    QVERIFY(t.bar->Schmitt());
    QCOMPARE(t.ui()->bnLaThreshold->text(), QStringLiteral("Threshold"));
    QCOMPARE(t.ui()->pbExtClkMode->text(), QStringLiteral("Sync. Mode\n(Falling) "));
    const QList<QAction *> modes = t.bar->ClockModeMenu()->actions();
    QVERIFY(modes.at(4)->isChecked());
    // The mode of the capture is checked even where the rate rules it out, as at 2.4 GHz. The raw
    // rate counts here: in the bit 7 row the caption stays at 200 MHz, but 1 GHz still disables
    // the mode.
    QCOMPARE(modes.at(4)->isEnabled(), rate <= 300000000);
    QVERIFY(modes.at(0)->isEnabled());
    // The displays only mirror: nothing is emitted.
    QCOMPARE(rates.count(), 0);
    QCOMPARE(triggers.count(), 0);
}

void TestLaToolBar::statusCaptions()
{
    Toolbar t(false);
    QCOMPARE(t.ui()->bnLaMemory->text(), QStringLiteral("Memory\n2000 Mb - 16CH"));
    QByteArray record = TriggerRecord(-1, 0);
    quint32 thresholds[8] = {};
    // The channel count in the memory caption comes from this call, so it precedes the length
    // update. Type -1 and rate 0 leave the other captions as they are.
    t.bar->on_LaCaptureInfoUpdate(reinterpret_cast<LPTRIG>(record.data()), 0, thresholds, 0, 32, false);
    t.bar->on_LaRecLengthUpdate(500);
    QCOMPARE(t.ui()->bnLaMemory->text(), QStringLiteral("Memory\n4000 Mb - 32CH"));

    t.bar->on_UpdateGlitchFilter(QStringLiteral("10ns"), false);
    QCOMPARE(t.ui()->bnGlitchFilter->text(), QStringLiteral("Glitch Filter\n< 10ns"));
    // "OFF" appears without the "<" that a time such as "10ns" gets.
    t.bar->on_UpdateGlitchFilter(QStringLiteral("OFF"), true);
    QCOMPARE(t.ui()->bnGlitchFilter->text(), QStringLiteral("Glitch Filter\nOFF"));

    t.bar->onSWFilterDisplayUpdate(QStringLiteral("10 ns"));
    QCOMPARE(t.ui()->bnSWGlitchFilter->text(), QStringLiteral("SWFilter\n < 10 ns"));
    t.bar->onSWFilterDisplayUpdate(QStringLiteral("0 ns"));
    QCOMPARE(t.ui()->bnSWGlitchFilter->text(), QStringLiteral("SWFilter\n OFF"));
    // A text without a number is shown as "OFF", just like "0 ns", and does not get into the
    // caption.
    t.bar->onSWFilterDisplayUpdate(QStringLiteral("none"));
    QCOMPARE(t.ui()->bnSWGlitchFilter->text(), QStringLiteral("SWFilter\n OFF"));
}

void TestLaToolBar::oscilloscopeDisplay_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("label");

    QTest::newRow("no oscilloscope") << "" << 0 << false << "Demo";
    // An oscilloscope counts as stacked when it has a serial and channels. With a serial but 0
    // channels, as in the next row, the label keeps "Demo" and adds the serial in brackets.
    QTest::newRow("stacked") << "DSO-42" << 4 << true << "DSO-42";
    QTest::newRow("found without channels") << "DSO-42" << 0 << false << "Demo(DSO-42)";
    // Blanks alone are no serial, otherwise the label would read "Demo(  )".
    QTest::newRow("blank serial") << "  " << 0 << false << "Demo";
}

void TestLaToolBar::oscilloscopeDisplay()
{
    QFETCH(QString, serial);
    QFETCH(int, channels);
    QFETCH(bool, checked);
    QFETCH(QString, label);

    Toolbar t(false);
    t.bar->SetCurrentTab(0);
    // Starts from the opposite of the expected state, so the check below can pass only if the slot
    // sets the button itself.
    t.ui()->pbConnectDSO->setChecked(!checked);
    t.bar->on_DsoDataUpdate(serial, channels);
    QCOMPARE(t.ui()->pbConnectDSO->isChecked(), checked);
    QCOMPARE(t.ui()->lbDSO_SN->text(), label);
    // Tab 0 was chosen above, so arriving on the capture tab is the work of the slot. It happens
    // for a stacked oscilloscope only; the others leave the user where he was.
    QCOMPARE(t.ui()->tabWidget->currentWidget() == t.ui()->tbLACapture, checked);
}

void TestLaToolBar::cursorMenus()
{
    Toolbar t(false);
    auto cursorEntries = [&t] {
        QStringList shown;
        for (QAction *a : t.bar->MoveToMenu()->actions()) {
            // Cursor entries carry 4096 plus the cursor number as data, which tells them from the
            // fixed targets with small numbers. Hidden ones are skipped, because the menu may hold
            // entries for cursors that are not set.
            if (a->data().toInt() >= 4096 && a->isVisible())
                shown << a->text();
        }
        return shown;
    };
    // A new toolbar offers cursors A to E; nothing to delete yet.
    QCOMPARE(cursorEntries(), (QStringList{"Cursor A", "Cursor B", "Cursor C", "Cursor D", "Cursor E"}));
    QVERIFY(t.bar->DelCursorMenu()->actions().isEmpty());

    CURSOR_INFO info = CURSOR_INFO::Initial();
    // Cursor numbers count from A = 0, so 19 is T. It gets no delete entry of its own, and with T
    // alone the delete button stays disabled.
    info.fCursorValid[19] = 1;
    t.bar->on_CursorUpdate(&info);
    QCOMPARE(Texts(t.bar->DelCursorMenu()), QStringList{"Delete All"});
    QVERIFY(!t.ui()->bnDelCursor->isEnabled());
    QVERIFY(t.ui()->bnAddCursor->isEnabled());

    // 6 is G and 25 is Z. Both can be deleted, so the button comes on, while T still does not
    // appear in the delete menu.
    info.fCursorValid[6] = info.fCursorValid[25] = 1;
    t.bar->on_CursorUpdate(&info);
    QCOMPARE(Texts(t.bar->DelCursorMenu()), (QStringList{"Delete All", "Cursor G", "Cursor Z"}));
    QVERIFY(t.ui()->bnDelCursor->isEnabled());
    QVERIFY(cursorEntries().contains(QStringLiteral("Cursor T")));
    QVERIFY(cursorEntries().contains(QStringLiteral("Cursor Z")));
    // The toolbar must keep the whole structure and not just the flags its menus use, hence the
    // comparison byte by byte.
    QCOMPARE(std::memcmp(&t.bar->CursorInfo(), &info, sizeof(info)), 0);

    QSignalSpy deleted(t.bar, &LaToolBar::sigDelCursor_clicked);
    Entry(t.bar->DelCursorMenu(), QStringLiteral("Cursor Z"))->trigger();
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.first().first().toInt(), 25);
    deleted.clear();
    // "Delete All" asks for F to S and U to Z, shown or not.
    Entry(t.bar->DelCursorMenu(), QStringLiteral("Delete All"))->trigger();
    QList<int> cursors;
    for (const QVariantList &call : deleted)
        cursors << call.first().toInt();
    QList<int> expected;
    // Cursors 0 to 4 (A to E) and 19 (T) are spared. That leaves 20 signals in rising order,
    // although just G and Z of these were set above.
    for (int i = 5; i < 26; ++i) {
        if (i != 19)
            expected << i;
    }
    QCOMPARE(cursors, expected);

    // With all 26 letters in use there is none left to add, so the Add button goes off.
    for (int i = 0; i < 26; ++i)
        info.fCursorValid[i] = 1;
    t.bar->on_CursorUpdate(&info);
    QVERIFY(!t.ui()->bnAddCursor->isEnabled());

    QList<int> moveTo;
    // The signal passes the action itself, so its number is read while the call is running.
    connect(t.bar, &LaToolBar::sig_MoveToAction,
            [&moveTo](QAction *entry) { moveTo << entry->data().toInt(); });
    Entry(t.bar->MoveToMenu(), QStringLiteral("Trigger Position"))->trigger();
    Entry(t.bar->MoveToMenu(), QStringLiteral("Cursor Z"))->trigger();
    // The trigger position is a fixed target with number 6; cursor Z is 4096 + 25 = 4121.
    QCOMPARE(moveTo, (QList<int>{6, 4121}));
}

void TestLaToolBar::languageChangeKeepsStateCaptions()
{
    Toolbar t(false);
    Entry(t.bar->SampleRateMenu(), QStringLiteral("1GHz"))->trigger();
    Entry(t.bar->TriggerMenu(), QStringLiteral("SPI"))->trigger();
    t.bar->on_DsoStackInfoUpdate(250);
    t.bar->on_UpdateGlitchFilter(QStringLiteral("5ns"), false);
    // Translating the form again writes its standard texts to the buttons. Captions that show a
    // state have to be put together anew afterwards, or the rate, trigger, phase and filter would
    // vanish from view.
    t.bar->RetranslateUi();
    QCOMPARE(t.ui()->bnSampleRate->text(), QStringLiteral("1GHz (1ns)"));
    QCOMPARE(t.ui()->bnTrigger->text(), QStringLiteral("Trigger\nSPI"));
    QCOMPARE(t.ui()->pbPhaseDelay->text(), QStringLiteral("250 ps"));
    QCOMPARE(t.ui()->bnGlitchFilter->text(), QStringLiteral("Glitch Filter\n< 5ns"));
    QCOMPARE(t.ui()->bnLaMemory->text(), QStringLiteral("Memory\n2000 Mb - 16CH"));
    // A plain caption, as a counter-check: buttons without a state simply get their translated
    // text.
    QCOMPARE(t.ui()->bnOpenFile->text(), QStringLiteral("Open"));
}

void TestLaToolBar::searchBox()
{
    Toolbar t(true);
    QSignalSpy search(t.bar, &LaToolBar::sig_bnSearchChange);
    t.bar->AddSearchField(QString());
    QVERIFY(!t.ui()->bnPaSearchEdit->isEnabled());
    QVERIFY(!t.ui()->bnPaSearchUp->isEnabled());
    // The first real field name switches on the box and its arrows. The call before it added
    // nothing to the list, so the count below is 2.
    t.bar->AddSearchField(QStringLiteral("Search All Field  "));
    t.bar->AddSearchField(QStringLiteral("Data"));
    QVERIFY(t.ui()->bnPaSearchEdit->isEnabled());
    QVERIFY(t.ui()->bnPaSearchDown->isEnabled());
    QCOMPARE(t.ui()->bnPaSearchSelect->count(), 2);

    t.ui()->bnPaSearchEdit->setText(QStringLiteral("A5"));
    // One change of text gives one signal, with the text, the label for the result and the index
    // of the chosen field.
    QCOMPARE(search.count(), 1);
    QCOMPARE(search.last().at(0).toString(), QStringLiteral("A5"));
    QCOMPARE(search.last().at(1).value<QLabel *>(), t.ui()->bnPaSearchStatus);
    QCOMPARE(search.last().at(2).toInt(), 0);
    // With a text in the box, another field means another search, so the same text is sent again
    // with the new index.
    t.ui()->bnPaSearchSelect->setCurrentIndex(1);
    QCOMPARE(search.count(), 2);
    QCOMPARE(search.last().at(2).toInt(), 1);
    QCOMPARE(t.bar->GetSearchText(), QStringLiteral("A5"));

    // Escape empties the box, which clears the status and still tells the page.
    t.ui()->bnPaSearchStatus->setText(QStringLiteral("3 found"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the edit field, so it works without the field having the keyboard focus.
    QApplication::sendEvent(t.ui()->bnPaSearchEdit, &escape);
    QCOMPARE(t.ui()->bnPaSearchEdit->text(), QString());
    QCOMPARE(search.count(), 3);
    QCOMPARE(search.last().at(0).toString(), QString());
    QCOMPARE(t.ui()->bnPaSearchStatus->text(), QString());
    // With no text a field change only clears the status.
    t.ui()->bnPaSearchSelect->setCurrentIndex(0);
    QCOMPARE(search.count(), 3);

    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(t.ui()->bnPaSearchEdit, &in);
    // The field is coloured by its focus. Losing the focus must clear the style altogether and not
    // set another one, which the empty string below confirms.
    QVERIFY(t.ui()->bnPaSearchEdit->styleSheet().contains(QStringLiteral("rgb(0, 255, 255)")));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(t.ui()->bnPaSearchEdit, &out);
    QCOMPARE(t.ui()->bnPaSearchEdit->styleSheet(), QString());

    t.bar->SetSearchState(QStringLiteral("FF"), 1);
    QCOMPARE(t.ui()->bnPaSearchSelect->currentIndex(), 1);
    t.bar->SetPaRunModeText(1);
    QCOMPARE(t.ui()->bnPaMemory->text(), QStringLiteral(" Protocol Logger "));
    t.bar->SetCaptureRunning(true);
    // The request to enable the button comes while a capture is running, and the capture takes
    // precedence. The order matters: the call has to be made after SetCaptureRunning(true).
    t.bar->SetSaveCsvEnabled(true);
    QVERIFY(!t.ui()->bnPaSaveCSV->isEnabled());
    t.bar->HidePaViewButtons();
    QVERIFY(t.ui()->bnPaShowDetail->isHidden());
}

void TestLaToolBar::waveformDisplay_data()
{
    QTest::addColumn<int>("firmwareClass");
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<QVariantList>("last");
    QTest::addColumn<int>("emitted");

    // Choices are positions in the waveform menu. Hiding and then showing mode 1 again sends false
    // as the second argument, since the mode is the one shown before. A new mode, as in the next
    // row, sends true.
    QTest::newRow("class 1: hide, then show all again")
        << 1 << QList<int>{1, 0, 1} << QVariantList{1, false, true} << 3;
    QTest::newRow("class 1: show all, then primary")
        << 1 << QList<int>{1, 2} << QVariantList{2, true, true} << 2;
    // The second choice of mode 1 emits nothing, so the count stays at 1 and the last arguments
    // are those of the first choice.
    QTest::newRow("class 1: the current mode changes nothing")
        << 1 << QList<int>{1, 1} << QVariantList{1, true, true} << 1;
    // Class 0 follows the same path as the first row but sends false as the third argument.
    QTest::newRow("class 0: hide and show: two choices redo nothing")
        << 0 << QList<int>{1, 0, 1} << QVariantList{1, false, false} << 3;
}

void TestLaToolBar::waveformDisplay()
{
    QFETCH(int, firmwareClass);
    QFETCH(QList<int>, choices);
    QFETCH(QVariantList, last);
    QFETCH(int, emitted);

    Toolbar t(true);
    // The class must be set before the menu is used, because it decides which entries the menu
    // has; choice 2 does not exist for class 0.
    t.bar->SetFirmwareId(firmwareClass);
    QSignalSpy display(t.bar, &LaToolBar::sig_bnIncludeWavefrom);
    for (int choice : choices)
        t.bar->WaveformMenu()->actions().at(choice)->trigger();
    QCOMPARE(display.count(), emitted);
    QCOMPARE(display.last(), last);
    QCOMPARE(t.bar->GetWaveformDisplayMode(), choices.last());
    QVERIFY(t.bar->WaveformMenu()->actions().at(choices.last())->isChecked());
}

void TestLaToolBar::firmwareClasses()
{
    Toolbar t(true);
    t.bar->SetFirmwareId(1);
    QCOMPARE(Texts(t.bar->WaveformMenu()),
             (QStringList{"Hide Waveforms ", "Show All Waveforms ", "Show Primary Waveforms ",
                          "Show Secondary Waveforms "}));
    t.bar->WaveformMenu()->actions().at(3)->trigger();
    QSignalSpy display(t.bar, &LaToolBar::sig_bnIncludeWavefrom);
    // Class 1 in mode 3, then class 0: mode 1.
    t.bar->SetFirmwareId(0);
    QCOMPARE(display.count(), 1);
    QCOMPARE(display.first(), (QVariantList{1, true, false}));
    QCOMPARE(t.ui()->bnPaWaveform->text(), QStringLiteral("Show Waveforms "));
    QCOMPARE(Texts(t.bar->WaveformMenu()).size(), 2);

    // A pending refresh turns the next shown mode into a full change.
    t.bar->WaveformMenu()->actions().at(0)->trigger();
    t.bar->waveformRefreshPending = true;
    t.bar->WaveformMenu()->actions().at(1)->trigger();
    // Without the flag this step would send {1, false, false}, as the class 0 row of
    // waveformDisplay shows. The flag turns both into true and is used up by it.
    QCOMPARE(display.last(), (QVariantList{1, true, true}));
    QVERIFY(!t.bar->waveformRefreshPending);

    t.bar->SetFirmwareId(2);
    // Class 2 has no waveforms: the mode goes to 0, the menu is taken off the button and the tag
    // tab is disabled, so no choice from the former class can linger.
    QCOMPARE(t.bar->GetWaveformDisplayMode(), 0);
    QVERIFY(!t.ui()->bnPaWaveform->menu());
    QCOMPARE(t.ui()->bnPaWaveform->text(), QStringLiteral("No Support Waveforms "));
    QVERIFY(!t.ui()->tbTag->isEnabled());
}

// The .moc file is included after this because the class with Q_OBJECT is defined in a .cpp, and
// its generated code needs the full definition.
LUMIDEX_TEST_MAIN(TestLaToolBar)
#include "TestLaToolBar.moc"
