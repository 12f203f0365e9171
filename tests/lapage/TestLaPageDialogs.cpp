#include "DeviceBindingFixture.h"
#include "InstrumentLaPage.h"
#include "ModalDriver.h"
#include "StandInControl.h"
#include "SyntheticWaveform.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "device/ui/LaThresWidget.h"
#include "device/ui/QuickSetConfirmDialog.h"
#include "lapage/core/StateClockRow.h"
#include "lapage/ui/LaBusSetting.h"
#include "lapage/ui/LaChannelSetting.h"
#include "lapage/ui/LaConfigDlg.h"
#include "lapage/ui/LaSubWindow.h"
#include "lapage/ui/StateAdvSettingDlg.h"
#include "lapage/ui/StateSettingUnit.h"
#include "page/ui/LaCursorMove.h"
#include "page/ui/LaToolBar.h"
#include "page/ui/LaToolBarForm.h"
#include "waveform/ui/ChannelLabel.h"
#include "waveform/ui/WaveformArea.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

std::unique_ptr<LaSubWindow> InstrumentPage(StandInControl &standIn, const QString &keys = QString())
{
    return MakeInstrumentLaPage(standIn, keys, QStringLiteral("SN-DLG"));
}

void PressKey(QWidget *w, int key)
{
    // sendEvent delivers the event directly and returns once it has been handled, so neither focus
    // nor an event loop is needed. A key release is not sent.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// The popup that opens for the label (earlier ones are closing).
LaChannelSetting *OpenPopup(LaSubWindow &page, int label)
{
    emit page.Area()->sig_OpenChannelSetting(label);
    // The search runs right after the signal, so it relies on the popup being created while the
    // signal is handled. Dismissed popups can still be children until their deferred deletion has
    // run, hence the IsDismissed test.
    const QList<LaChannelSetting *> popups = page.Area()->findChildren<LaChannelSetting *>();
    for (LaChannelSetting *popup : popups) {
        if (!popup->IsDismissed())
            return popup;
    }
    return nullptr;
}

} // namespace

// The dialogs of an LA page on real pages: F8, the state-mode clocks of
// clock mode 6 reaching the device, the thresholds from the toolbar, the
// bus settings of a bus marker, the label popup, the cursor tool moving the
// area's cursors and the quick set-up of a protocol.
class TestLaPageDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void f8ShowsTheDeviceInformation();
    void f8OnADemoPageAndDuringACapture();
    void clockMode6BlockReachesTheDevice();
    void thresholdDialogProgramsEightGroups();
    void busMarkerOpensTheBusSettings_data();
    void busMarkerOpensTheBusSettings();
    void labelPopupEditsTheRow();
    void cursorToolMovesTheAreasCursors();
    void quickSetupOfAProtocol();
    void memoryDialogSetsTheCaptureMemory_data();
    void memoryDialogSetsTheCaptureMemory();

private:
    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
};

void TestLaPageDialogs::initTestCase()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
}

// Runs before each test function and again before each of its data rows, so settings written by
// one do not carry over to the next.
void TestLaPageDialogs::init()
{
    // The old home is destroyed first. A single reset(new TestHome) would construct the new one
    // while the old one still exists.
    m_home.reset();
    m_home.reset(new TestHome);
    QDir().mkpath(m_home->settingsFolder());
    ReloadEnvSettings();
}

void TestLaPageDialogs::cleanupTestCase()
{
    // The runner is set on the class and not on one toolbar, so it would outlive the page of a
    // test.
    LaToolBar::SetThresholdDialogRunner(nullptr);
    DeviceBindingFixture::Restore(m_standIn);
}

void TestLaPageDialogs::f8ShowsTheDeviceInformation()
{
    // Both settings come back in the text: the probes as the names of slots A and B, and the
    // reference clock as the clock source. The checks cover the start, a middle part and the end,
    // and leave out the lines between.
    auto page = InstrumentPage(m_standIn, QStringLiteral("probes = 1,3\nref-clock = yes\n"));
    QVERIFY(page);
    QString title;
    QString text;
    onNextModalOf<QMessageBox>([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    PressKey(page.get(), Qt::Key_F8);
    QCOMPARE(title, QStringLiteral("Device Info"));
    QVERIFY2(text.startsWith(QLatin1String("Device Information\n    Model: VK3222\n")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("    DDR Status: OK\n    Clock Source: Ref-Clock\n")));
    QVERIFY(text.endsWith(QLatin1String("    Slot A: LA Probe\n    Slot B: SD3.0 Probe\n")));
}

void TestLaPageDialogs::f8OnADemoPageAndDuringACapture()
{
    DeviceBindingFixture::Restore(m_standIn);
    QVERIFY(DeviceLib::Load());
    LaSubWindow demo(nullptr);
    QVERIFY(DeviceLib::ConnectDevice(&demo.iVMIndex, -1, 303, DeviceLib::ProductLine()));
    demo.OnDeviceSelected();
    // Cleared only after the demo device is connected, so the empty log below speaks of the key
    // press alone.
    m_standIn.clearLog();
    QString text;
    answerNextBox(QStringLiteral("OK"), &text);
    PressKey(&demo, Qt::Key_F8);
    QCOMPARE(text, QStringLiteral("Demo Mode"));
    QVERIFY(m_standIn.log().isEmpty());

    auto page = InstrumentPage(m_standIn);
    QVERIFY(page);
    page->onStartCapture();
    QVERIFY(page->IsCaptureRunning());
    PressKey(page.get(), Qt::Key_F8);
    // That no dialog appears cannot be waited for as a condition, so a dialog opened with a short
    // delay gets 50 ms to show up.
    QTest::qWait(50);
    QVERIFY(!QApplication::activeModalWidget());
    // The page goes with its capture stopped (reading the whole memory
    // back is not what these tests look at).
    page->onStopCapture();
    page.reset();
}

void TestLaPageDialogs::clockMode6BlockReachesTheDevice()
{
    auto page = InstrumentPage(m_standIn);
    QVERIFY(page);
    int clocks = 0;
    bool refused = false;
    // OK is pressed twice. With no clock ticked the dialog must stay open with its warning; with
    // row 2 filled in, the second OK must close it.
    onNextModalOf<StateAdvSettingDlg>([&](StateAdvSettingDlg *dialog) {
        clocks = dialog->Edit().Clocks();
        for (int u = 0; u < clocks; ++u) {
            // click() toggles the box, so it is used only on ticked ones. Unlike setChecked(), it
            // also emits clicked(), as a user's click does.
            if (dialog->Unit(u)->ClockBox()->isChecked())
                dialog->Unit(u)->ClockBox()->click();
        }
        dialog->findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
        refused = dialog->isVisible() && !dialog->InvalidWarning()->isHidden();
        StateSettingUnit *row2 = dialog->Unit(2);
        row2->ClockBox()->click();
        // The entry is found by its enum value, so the order of the list does not matter.
        row2->ConditionBox()->setCurrentIndex(row2->ConditionBox()->findData(int(StateClockRow::Falling)));
        row2->ModelA()->item(0, 0)->setText(QStringLiteral("1"));
        row2->ModelA()->item(0, 1)->setText(QStringLiteral("0"));
        dialog->findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
    });
    // The trigger comes back after the handler has closed the dialog, which is why clocks and
    // refused can be compared straight away.
    page->pToolBar->ClockModeMenu()->actions().at(6)->trigger();
    QCOMPARE(clocks, 4);
    QVERIFY(refused);

    m_standIn.clearLog();
    page->onStartCapture();
    // This block has to describe the same settings as entered above: row 2 alone, falling edge, 1
    // and 0 in its first two cells. A change to either side needs the same change in the other.
    const QByteArray expected = ExampleClockBlock();
    // The device is programmed once the start's pauses are over.
    QTRY_COMPARE_WITH_TIMEOUT(m_standIn.lastBlock("paSetStateModeEx"), expected, 10000);
    // Checked first because last() must not be called on an empty list.
    QVERIFY(!m_standIn.log({"paSetStateModeEx"}).isEmpty());
    QCOMPARE(m_standIn.log({"paSetStateModeEx"}).last(), QStringLiteral("paSetStateModeEx(%1, 1, [36 bytes])").arg(page->iVMIndex));
    // The page goes with its capture stopped (reading the whole memory
    // back is not what these tests look at).
    page->onStopCapture();
    page.reset();
}

void TestLaPageDialogs::thresholdDialogProgramsEightGroups()
{
    auto page = InstrumentPage(m_standIn);
    QVERIFY(page);
    // With no runner set, the click below opens the real dialog that the handler waits for.
    LaToolBar::SetThresholdDialogRunner(nullptr);
    // A click on a disabled button does nothing, and the handler would then never see a dialog.
    page->pToolBar->setEnabled(true);
    onNextModalOf<LaThresWidget>([](LaThresWidget *dialog) {
        dialog->findChild<QComboBox *>(QStringLiteral("cbQuickSetup"))->setCurrentIndex(4);
        dialog->findChild<QPushButton *>(QStringLiteral("pbOK"))->click();
    });
    m_standIn.clearLog();
    page->pToolBar->Form()->bnLaThreshold->click();
    const int s = page->iVMIndex;
    QStringList expected;
    // Groups 0 to 3 expect 900 mV and groups 4 to 7 expect 1600 mV, so g = 3 gives 900 and g = 4
    // gives 1600. The whole list is compared, so a missing, repeated or reordered call fails as
    // well.
    for (int g = 0; g < 8; ++g)
        expected << QStringLiteral("paSetLAThresholdEx(%1, %2, %3)").arg(s).arg(g < 4 ? 900 : 1600).arg(g);
    QCOMPARE(m_standIn.log({"paSetLAThresholdEx"}), expected);
    QCOMPARE(page->pToolBar->ThresholdMV(3), 900);
}

void TestLaPageDialogs::busMarkerOpensTheBusSettings_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestLaPageDialogs::busMarkerOpensTheBusSettings()
{
    QFETCH(bool, ok);
    auto page = InstrumentPage(m_standIn);
    QVERIFY(page);
    WaveformArea *area = page->Area();
    QVERIFY(area->onAddDefaultParallelBus());
    // The new bus is taken to be the last label, so its index is read right after it was added.
    const int bus = area->Model().labels.Count() - 1;
    // Bit 0 is set by hand to tell the two outcomes apart: OK has to clear the flags, and Cancel
    // has to leave the bit alone.
    area->Model().labels.Label(bus).u32Flags |= 0x01;
    const QVector<qint32> before = area->Model().labels.DrawnChannels(bus);
    int buttons = 0;
    onNextModalOf<LaBusSetting>([&](LaBusSetting *dialog) {
        buttons = dialog->Edit().ButtonCount();
        dialog->ChannelMenu(7)->actions().at(2)->trigger();
        dialog->findChild<QPushButton *>(ok ? "pbOK" : "pbCancel")->click();
    });
    emit area->sig_OpenBusSetting(bus);
    // buttons starts at 0, so this also proves for both rows that the handler ran.
    QCOMPARE(buttons, 64);
    const CHINFO &label = area->Model().labels.Label(bus);
    if (ok) {
        // Position 7 gets channel 2 and the positions before it count down from there, wrapping
        // below 0 to 63: 2, 1, 0, 63, 62, 61, 60, 59, read from the end of the list.
        QCOMPARE(area->Model().labels.DrawnChannels(bus), (QVector<qint32>{59, 60, 61, 62, 63, 0, 1, 2}));
        QCOMPARE(label.u32Flags, quint32(0));
    } else {
        QCOMPARE(area->Model().labels.DrawnChannels(bus), before);
        QCOMPARE(label.u32Flags & 0x01, quint32(0x01));
    }
}

void TestLaPageDialogs::labelPopupEditsTheRow()
{
    auto page = InstrumentPage(m_standIn);
    QVERIFY(page);
    page->resize(1200, 800);
    page->show();
    WaveformArea *area = page->Area();
    // A QPointer turns null when the popup is deleted, which the checks further down rely on.
    QPointer<LaChannelSetting> popup = OpenPopup(*page, 1);
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    // The popup belongs 5 pixels right of the channel column's left edge, level with row 1. A row
    // scrolled above the column counts as 0, and the comparison allows 2 pixels in all.
    const QPoint expected = area->mapToGlobal(
        QPoint(area->ChannelColumnRect.left() + 5, area->LabelColumnRect.top() + qMax(0, area->RowTop(1))));
    QVERIFY2((popup->pos() - expected).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(popup->pos().x()).arg(popup->pos().y())));
    auto *name = popup->findChild<QLineEdit *>(QStringLiteral("enLabelName"));
    name->setText(QStringLiteral("STROBE"));
    emit name->returnPressed();
    QCOMPARE(WaveformLabels::NameOf(area->Model().labels.Label(1)), QStringLiteral("STROBE"));
    // The row is drawn again with the report.
    QCOMPARE(area->RowWidget(1)->NameText(), QStringLiteral("STROBE"));
    // A second label's popup closes the first without a report.
    QPointer<LaChannelSetting> second = OpenPopup(*page, 2);
    // deleteLater() takes effect only when its event is handled, so those events are sent here by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(popup.isNull());
    QVERIFY(second);
    PressKey(second, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(second.isNull());
    QCOMPARE(WaveformLabels::NameOf(area->Model().labels.Label(1)), QStringLiteral("STROBE"));
    // No popup on a label that is not there.
    emit area->sig_OpenChannelSetting(99);
    // This finds dismissed popups too, so it holds only because the deferred deletions were
    // carried out above.
    QVERIFY(!area->findChild<LaChannelSetting *>());
}

void TestLaPageDialogs::cursorToolMovesTheAreasCursors()
{
    auto page = InstrumentPage(m_standIn);
    QVERIFY(page);
    WaveformArea *area = page->Area();
    // Channels 0..7 count, a row per 1000 ps.
    SyntheticWaveform::Fill(*area->Store(), area->Summary(), 4096, 1000, [](qint64 i) { return quint32(i & 0xFF); });
    area->Model().axis.waveformEnd = 4095 * 1000;
    LaCursorMove *tool = page->pToolBar->CursorMoveTool();
    QVERIFY(tool);
    page->pToolBar->setEnabled(true);
    QVERIFY(tool->isEnabled());
    // A reference into the model, so the later reads see where the tool has moved the cursor.
    CURSOR_INFO &cursors = area->Model().cursors.info;
    cursors.fCursorValid[1] = 1;
    cursors.i64CursorPos[1] = 10000;
    tool->Control<QComboBox>("cbMoveType")->setCurrentIndex(1);
    tool->Control<QLineEdit>("edTimePeriod")->setText(QStringLiteral("2.5"));
    tool->Control<QComboBox>("cbTimeUnit")->setCurrentIndex(1);
    tool->Control<QPushButton>("bnRight")->click();
    // A period of 2.5 in a unit of 1000 ps is 2500 ps, and 10000 + 2500 = 12500.
    QCOMPARE(cursors.i64CursorPos[1], qint64(12500));

    // A bus of channels 0..7 and a value search for A5h from B.
    ChInfoCopy bus;
    qstrcpy(bus.info.szLabelName, "COUNT");
    bus.info.iLabelType = LABEL_BUS;
    bus.info.iHeight = 30;
    bus.SetChannels({0, 1, 2, 3, 4, 5, 6, 7});
    QVERIFY(area->onAddLabel(&bus.info));
    tool->Control<QComboBox>("cbMoveType")->setCurrentIndex(2);
    QComboBox *labels = tool->Control<QComboBox>("cbLabel");
    // The bus added above is the last entry of the list.
    labels->setCurrentIndex(labels->count() - 1);
    tool->Control<QLineEdit>("edValueMatch")->setText(QStringLiteral("A5h"));
    tool->Control<QPushButton>("bnRight")->click();
    QVERIFY(tool->Control<QLineEdit>("edValueMatch")->styleSheet().isEmpty());
    // A5h is 165, so a match lies 165000 ps into a period. From 12500 the nearest is 165000, but a
    // later one such as 421000 passes as well, since only the remainder is compared.
    QCOMPARE(cursors.i64CursorPos[1] % 256000, qint64(0xA5 * 1000));
    QVERIFY(cursors.i64CursorPos[1] > 12500);
}

void TestLaPageDialogs::quickSetupOfAProtocol()
{
    auto page = InstrumentPage(m_standIn);
    QVERIFY(page);
    QString rate;
    QString threshold;
    onNextModalOf<QuickSetConfirmDialog>([&](QuickSetConfirmDialog *dialog) {
        rate = dialog->OptionButton(QuickSetChoice::RateRow, QuickSetChoice::Recommended)->text();
        threshold = dialog->OptionButton(QuickSetChoice::ThresholdRow, QuickSetChoice::Recommended)->text();
        // Only the proposed texts matter here, so the set-up is rejected.
        dialog->reject();
    });
    page->on_QuickEnvSelLA(QStringLiteral("USB PD 3.0"));
    QVERIFY2(threshold.contains(QLatin1String("900mV")), qPrintable(threshold));
    QVERIFY2(rate.contains(QLatin1String("200")), qPrintable(rate));
}

// The class with Q_OBJECT stands in a .cpp file, so its moc output is included here. The two
// functions defined below it are already declared in the class.
LUMIDEX_TEST_MAIN(TestLaPageDialogs)
#include "TestLaPageDialogs.moc"

void TestLaPageDialogs::memoryDialogSetsTheCaptureMemory_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<qint64>("memory");
    // Model 321: 4,194,304,000 bytes of device memory (4096 MiB, the page
    // takes at most 4000); 250 MiB set opens at 6 %.
    QTest::newRow("OK at 6 %: 251,658,240 bytes") << 6 << true << qint64(240) * 1048576;
    QTest::newRow("OK at 50 %") << 50 << true << qint64(2000) * 1048576;
    QTest::newRow("OK at 0 %: 1 %") << 0 << true << qint64(40) * 1048576;
    QTest::newRow("Cancel keeps 250 MiB") << 50 << false << qint64(250) * 1048576;
}

void TestLaPageDialogs::memoryDialogSetsTheCaptureMemory()
{
    QFETCH(int, percent);
    QFETCH(bool, accept);
    QFETCH(qint64, memory);
    auto page = InstrumentPage(m_standIn, QStringLiteral("model = 321\n"));
    QVERIFY(page);
    int opened = -1;
    onNextModalOf<LaConfigDlg>([&](LaConfigDlg *dialog) {
        // Read before setValue() overwrites the position at which the dialog opened.
        opened = dialog->horizontalSlider->value();
        dialog->horizontalSlider->setValue(percent);
        QTest::mouseClick(accept ? dialog->okButton : dialog->cancelButton, Qt::LeftButton);
    });
    page->Capture()->onMemoryChanged(page.get());
    QCOMPARE(opened, 6);
    QCOMPARE(page->Capture()->MemorySize(), memory);
}
