#include "DeviceBindingFixture.h"
#include "InstrumentLaPage.h"
#include "ModalDriver.h"
#include "StandInControl.h"
#include "SyntheticWaveform.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "device/core/DeviceLib.h"
#include "device/ui/LaThresWidget.h"
#include "lapage/core/StateClockRow.h"
#include "lapage/ui/LaBusSetting.h"
#include "lapage/ui/LaChannelSetting.h"
#include "lapage/ui/LaSubWindow.h"
#include "lapage/ui/StateAdvSettingDlg.h"
#include "lapage/ui/StateSettingUnit.h"
#include "page/ui/LaCursorMove.h"
#include "page/ui/LaToolBar.h"
#include "page/ui/LaToolBarForm.h"
#include "waveform/core/ChInfoCopy.h"
#include "waveform/core/LabelPalette.h"
#include "waveform/ui/ChannelLabel.h"
#include "waveform/ui/WaveformArea.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

// QSignalSpy keeps signal arguments as QVariants, so the pointer type has to be a declared
// metatype before a signal that carries it can be recorded.
Q_DECLARE_METATYPE(LPCHINFO)

namespace {

// The folder is fixed at build time by the LUMIDEX_SCREENS_DIR macro; initTestCase creates it
// before a picture is saved.
const QString kScreens = QStringLiteral(LUMIDEX_SCREENS_DIR);

// The whole screen, saved under build/<flavour>/screens.
QImage Shoot(const QString &name)
{
    // Pending paint events are handled first, and the 150 ms wait lets the X server put the result
    // on screen. Without them the grab could show the state before the last change. Window 0
    // stands for the whole screen, so popups and dialogs over the page are included.
    QCoreApplication::processEvents();
    QTest::qWait(150);
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    image.save(kScreens + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

// The screenshot's pixel at a point of a widget.
QColor At(const QImage &shot, const QWidget *w, QPoint local)
{
    // Global coordinates serve directly as image coordinates, which holds while the grab starts at
    // the screen's origin and one logical pixel is one image pixel.
    return shot.pixelColor(w->mapToGlobal(local));
}

// The most common colour of a widget's area in the screenshot and how many
// colours it holds: a dialog drawn over the page is no flat field.
int Colours(const QImage &shot, const QWidget *w)
{
    // Samples every third pixel in both directions and returns just the number of distinct colours
    // among them. Callers compare it with a small minimum to tell a drawn widget from a blank one.
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    QSet<QRgb> seen;
    for (int y = r.top(); y < r.bottom(); y += 3) {
        for (int x = r.left(); x < r.right(); x += 3)
            seen.insert(shot.pixel(x, y));
    }
    return seen.size();
}

// Sends a key press, without a release, straight to the widget whatever has the focus. sendEvent
// returns once the event has been handled, so if the key opens a modal dialog this call lasts
// until that dialog is closed.
void Key(QWidget *w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

} // namespace

// The LA page's dialogs on a real page under an X server, each saved as a
// picture under build/<flavour>/screens and probed there: the label popup, the bus
// settings, the thresholds, the state-mode clocks, the device information
// and the cursor tool.
class TestLaPageDialogScreens : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these private slots by name: initTestCase and cleanupTestCase run once around
    // the whole run, init and cleanup around each test function and each of its data rows.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void channelPopup_data();
    void channelPopup();
    void busSettings();
    void thresholdDialog();
    void stateClockDialog();
    void deviceInformation_data();
    void deviceInformation();
    void cursorMove();

private:
    // A shown page bound to simulated instrument 322 (two pods of 32).
    bool MakePage(const QString &keys = QString());
    // Presses and releases on a label row of the area, as a user clicks it.
    void ClickLabel(int row, QPoint inRow = QPoint(40, -1));
    // The open label popup of the area, or null if there is none that has not been dismissed.
    LaChannelSetting *Popup() const;

    // Replaced by init for every test, so settings written by one test do not reach the next.
    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
    std::unique_ptr<LaSubWindow> m_page;
};

void TestLaPageDialogScreens::initTestCase()
{
    // True for an unset as well as an empty variable. A skip in initTestCase skips all the tests
    // of the class, since they all need a real screen to grab.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (run through scripts/test.sh)");
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    QVERIFY(QDir().mkpath(kScreens));
    // Registers the type under the name used in signal signatures, which the spy on
    // sig_OnChInfoChanged needs to look up its argument.
    qRegisterMetaType<LPCHINFO>("LPCHINFO");
}

void TestLaPageDialogScreens::init()
{
    // The old home is destroyed before the new one is built. A single reset(new TestHome) would
    // construct the new one first, and both would exist for a moment.
    m_home.reset();
    m_home.reset(new TestHome);
    QDir().mkpath(m_home->settingsFolder());
    ReloadEnvSettings();
    // Parks the pointer outside the 1400 x 860 page that MakePage puts at the screen's origin, so
    // hover effects do not change the probed pixels.
    QCursor::setPos(1599, 999);
}

// Also runs after a failed check, which leaves a test function early. Tests that have already
// reset the page leave a null pointer here, and resetting that does nothing.
void TestLaPageDialogScreens::cleanup()
{
    m_page.reset();
}

void TestLaPageDialogScreens::cleanupTestCase()
{
    DeviceBindingFixture::Restore(m_standIn);
}

// The keys are passed on to configure the simulated instrument. Returns false if no page could be
// made or its window was not exposed in time, so callers wrap it in QVERIFY and stop there.
bool TestLaPageDialogScreens::MakePage(const QString &keys)
{
    m_page = MakeInstrumentLaPage(m_standIn, keys, QStringLiteral("SN-SCREEN"));
    if (!m_page)
        return false;
    // A fixed place and size at the origin keeps the page within the screen grab and clear of the
    // parked pointer.
    m_page->setGeometry(0, 0, 1400, 860);
    m_page->show();
    m_page->pToolBar->setEnabled(true);
    return QTest::qWaitForWindowExposed(m_page.get());
}

void TestLaPageDialogScreens::ClickLabel(int row, QPoint inRow)
{
    WaveformArea *area = m_page->Area();
    // A negative y, the default, means the middle of the row: a label 30 high is clicked at y =
    // 15. The x counts from the left edge of the label column.
    const int y = inRow.y() < 0 ? area->Model().labels.Label(row).iHeight / 2 : inRow.y();
    const QPoint at = area->LabelColumnRect.topLeft() + QPoint(inRow.x(), area->RowTop(row) + y);
    // Both events go to the area itself, not to a child widget that may lie at that point. If the
    // click opens a modal dialog, the function returns after the dialog has closed.
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, at);
}

LaChannelSetting *TestLaPageDialogScreens::Popup() const
{
    // A dismissed popup can remain a child of the area until its deferred deletion is carried out,
    // so it is passed over here.
    for (LaChannelSetting *popup : m_page->Area()->findChildren<LaChannelSetting *>()) {
        if (!popup->IsDismissed())
            return popup;
    }
    return nullptr;
}

void TestLaPageDialogScreens::channelPopup_data()
{
    // The string selects the branch that channelPopup takes; a value it does not compare with,
    // here "escape", ends in its last branch.
    QTest::addColumn<QString>("edit");
    QTest::newRow("pod B on 64 channels") << "podB";
    QTest::newRow("DSO CH 2, dial 2") << "dso";
    QTest::newRow("signal on 60 to a group") << "group";
    QTest::newRow("rename: the row follows") << "rename";
    QTest::newRow("Escape gives no final report") << "escape";
}

void TestLaPageDialogScreens::channelPopup()
{
    QFETCH(QString, edit);
    QVERIFY(MakePage());
    WaveformArea *area = m_page->Area();
    WaveformLabels &labels = area->Model().labels;
    // Pod B is switched on before the click, so the popup is opened with the mapping already in
    // place.
    if (edit == QLatin1String("podB"))
        area->onUpdatePodBMapping(true, true);
    if (edit == QLatin1String("group")) {
        // Works on a copy of label 0 moved to channel 60. onLabelUpdate is given no row number, so
        // label 0 is made the current label before the call.
        ChInfoCopy on60(labels.Label(0));
        on60.SetChannels({60});
        labels.SetCurrentLabel(0);
        area->onLabelUpdate(&on60.info);
    }
    ClickLabel(0);
    // A QPointer turns null when the popup is deleted, which the last check of this test depends
    // on.
    QPointer<LaChannelSetting> popup = Popup();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QSignalSpy reports(popup.data(), &LaChannelSetting::sig_OnChInfoChanged);
    // A reference to the label in the model, so the checks below read what the popup's edits have
    // written and not an earlier copy.
    const CHINFO &label = labels.Label(0);

    if (edit == QLatin1String("podB")) {
        QStringList titles;
        for (QAction *a : popup->ChannelMenu()->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"POD B", "DSO"}));
        // The first submenu offers the 32 channels of one pod.
        QCOMPARE(popup->ChannelMenu()->actions().first()->menu()->actions().size(), 32);
    } else if (edit == QLatin1String("dso")) {
        // DSO is the last submenu. Its second entry, index 1, is stored as channel 4097 and shown
        // on the button as DSO CH2.
        QMenu *dso = popup->ChannelMenu()->actions().last()->menu();
        dso->actions().at(1)->trigger();
        QCOMPARE(label.piChList[0], 4097);
        QCOMPARE(label.iLabelType, int(LABEL_DSO));
        auto *dial = popup->findChild<QDial *>(QStringLiteral("dlVoltDiv"));
        QVERIFY(dial->isVisible());
        // Dial position 2 reads 5 mV/Div and is stored as 5000, so the field counts microvolts.
        dial->setValue(2);
        QCOMPARE(popup->findChild<QLabel *>(QStringLiteral("lbVoltDiv"))->text(), QStringLiteral("5 mV/Div"));
        QCOMPARE(label.u64VoltPerDiv, quint64(5000));
        QCOMPARE(popup->findChild<QPushButton *>(QStringLiteral("bnSignalChannel"))->text(), QStringLiteral("DSO CH2"));
        popup->ColourMenu()->actions().at(4)->trigger();
        QCOMPARE(label.iColorIdx, 4);
        const QImage shot = Shoot(QStringLiteral("la-channel-popup"));
        // The popup over the page: its colour button shows yellow, its
        // dials are drawn.
        auto *colour = popup->findChild<QPushButton *>(QStringLiteral("bnLabelColor"));
        // An 80 x 20 strip around the button's centre. Its middle line is sampled every 4 pixels,
        // which gives 20 samples, and more than 3 of them must be exactly the yellow of colour
        // entry 4.
        const QRect icon(colour->rect().center() - QPoint(40, 10), QSize(80, 20));
        int yellow = 0;
        for (int x = icon.left(); x < icon.right(); x += 4) {
            if (At(shot, colour, QPoint(x, icon.center().y())) == QColor(255, 242, 0))
                ++yellow;
        }
        QVERIFY2(yellow > 3, qPrintable(QString::number(yellow)));
        QVERIFY(Colours(shot, dial) > 3);
    } else if (edit == QLatin1String("group")) {
        // Turning the signal into a bus gives eight channels counted up from 60. The count wraps
        // after 63, so the list goes on with 0 to 3.
        popup->findChild<QRadioButton *>(QStringLiteral("raParaBus"))->click();
        QCOMPARE(labels.DrawnChannels(0), (QVector<qint32>{60, 61, 62, 63, 0, 1, 2, 3}));
        QCOMPARE(label.iLabelType, int(LABEL_BUS));
        QVERIFY(popup->findChild<QToolButton *>(QStringLiteral("bnBusSetting"))->isEnabled());
    } else if (edit == QLatin1String("rename")) {
        auto *name = popup->findChild<QLineEdit *>(QStringLiteral("enLabelName"));
        name->setText(QStringLiteral("STROBE"));
        // setText alone does not commit a name, as the Escape branch shows, so the signal of the
        // Return key is emitted by hand.
        emit name->returnPressed();
        QCOMPARE(area->RowWidget(0)->NameText(), QStringLiteral("STROBE"));
    } else {
        auto *name = popup->findChild<QLineEdit *>(QStringLiteral("enLabelName"));
        name->setText(QStringLiteral("NEVER"));
        // The typed name must be dropped: no change is reported and the label is still called
        // CH-00.
        Key(popup, Qt::Key_Escape);
        QCOMPARE(reports.count(), 0);
        QCOMPARE(WaveformLabels::NameOf(label), QStringLiteral("CH-00"));
    }
    popup->on_ForceClose();
    // Deferred deletions wait for the event loop, which this function has not gone back to. They
    // are delivered here explicitly so that the popup is gone before the null check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(popup.isNull());
}

void TestLaPageDialogScreens::busSettings()
{
    QVERIFY(MakePage());
    WaveformArea *area = m_page->Area();
    WaveformLabels &labels = area->Model().labels;
    QVERIFY(area->onAddDefaultParallelBus());
    // The new bus is appended, so it is the last row.
    const int bus = labels.Count() - 1;
    // Sets bits 0x11 beforehand so that the check after OK can show them cleared. That check masks
    // out bit 0x02, which may have either value.
    labels.Label(bus).u32Flags |= 0x11;

    // From the bus marker: the settings box at the row's right end.
    ChannelLabel *row = area->RowWidget(bus);
    QVERIFY(row);
    QImage shot;
    QString msbText;
    // Must be queued before the click below, because the dialog runs inside that click.
    onNextModalOf<LaBusSetting>([&](LaBusSetting *dialog) {
        QTest::qWait(200);
        // Setting entry 7 to channel 2 moves the whole run: seven steps back from 2, wrapping
        // below 0 to 63, lead to 59, hence the expected 59 to 63 and then 0 to 2.
        dialog->ChannelMenu(7)->actions().at(2)->trigger();
        msbText = dialog->ChannelButton(7)->text();
        shot = Shoot(QStringLiteral("la-bus-setting"));
        // A QVERIFY in here would leave just the lambda, with the dialog still open. Spoiling the
        // text makes the comparison after the dialog fail instead.
        if (Colours(shot, dialog->ChannelButton(0)) < 3 || Colours(shot, dialog) < 5)
            msbText += QStringLiteral("(not drawn)");
        dialog->findChild<QPushButton *>(QStringLiteral("pbOK"))->click();
    });
    // Eight pixels from the row's right end hits the marker and opens the dialog directly; the
    // click in the middle of the row further down opens the popup.
    ClickLabel(bus, QPoint(row->width() - 8, 6));
    // The picture is still null if the dialog never came up.
    QVERIFY(!shot.isNull());
    QCOMPARE(msbText, QStringLiteral("2"));
    QCOMPARE(labels.DrawnChannels(bus), (QVector<qint32>{59, 60, 61, 62, 63, 0, 1, 2}));
    QCOMPARE(labels.Label(bus).u32Flags & ~quint32(0x02), quint32(0));

    // From the popup: Cancel leaves the label.
    const QVector<qint32> before = labels.DrawnChannels(bus);
    ClickLabel(bus);
    QPointer<LaChannelSetting> popup = Popup();
    QVERIFY(popup);
    // Makes the same edits as the OK case below, so the unchanged channel list is due to Cancel
    // and not to edits without effect.
    onNextModalOf<LaBusSetting>([](LaBusSetting *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("raUserDefined"))->click();
        dialog->findChild<QToolButton *>(QStringLiteral("bnBusHLSwap"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("pbCancel"))->click();
    });
    popup->findChild<QToolButton *>(QStringLiteral("bnBusSetting"))->click();
    QCOMPARE(labels.DrawnChannels(bus), before);
    // OK from the popup: the swapped list and its flags.
    onNextModalOf<LaBusSetting>([](LaBusSetting *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("raUserDefined"))->click();
        dialog->findChild<QToolButton *>(QStringLiteral("bnBusHLSwap"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("pbOK"))->click();
    });
    popup->findChild<QToolButton *>(QStringLiteral("bnBusSetting"))->click();
    // The swap reverses the order of the drawn channels, and the label must carry both bits of
    // 0xC0 afterwards.
    QVector<qint32> swapped = before;
    std::reverse(swapped.begin(), swapped.end());
    QCOMPARE(labels.DrawnChannels(bus), swapped);
    QCOMPARE(labels.Label(bus).u32Flags & 0xC0, quint32(0xC0));
    // The popup the dialog ran on goes once it is done.
    QTRY_VERIFY(popup.isNull());
}

void TestLaPageDialogScreens::thresholdDialog()
{
    QVERIFY(MakePage());
    LaToolBar *bar = m_page->pToolBar;
    bar->SetCurrentTab(1);
    // Values in millivolts; the negative one travels in an unsigned field by wrapping around. The
    // sliders move in steps of 50 mV and round towards zero: 1649 / 50 gives 32, shown as 1.6 V,
    // and -125 / 50 gives -2.
    quint32 thresholds[8] = {1649, quint32(-125), 1600, 1600, 1600, 1600, 1600, 1600};
    // A zeroed buffer stands for the capture record; it has to outlive the call below, which gets
    // a pointer into it.
    QByteArray record(2288, '\0');
    bar->on_LaCaptureInfoUpdate(reinterpret_cast<LPTRIG>(record.data()), 0, thresholds, 0, 32, false);
    bool shown = false;
    onNextModalOf<LaThresWidget>([&](LaThresWidget *dialog) {
        auto *slider = dialog->findChild<QSlider *>(QStringLiteral("slThreshold1"));
        shown = slider->value() == 32 &&
                dialog->findChild<QProgressBar *>(QStringLiteral("pbThreshold1"))->format() == QLatin1String("1.6 V") &&
                dialog->findChild<QSlider *>(QStringLiteral("slThreshold2"))->value() == -2;
        dialog->findChild<QPushButton *>(QStringLiteral("pbOK"))->click();
    });
    // Clears earlier calls, so the log compared below holds what this dialog's OK writes.
    m_standIn.clearLog();
    bar->Form()->bnLaThreshold->click();
    QVERIFY(shown);
    const int s = m_page->iVMIndex;
    QStringList expected;
    // The slider positions turned back into millivolts: 32 x 50 = 1600 and -2 x 50 = -100. OK
    // writes the rounded values, one call per group in order from 0 to 7.
    const int written[8] = {1600, -100, 1600, 1600, 1600, 1600, 1600, 1600};
    for (int g = 0; g < 8; ++g)
        expected << QStringLiteral("paSetLAThresholdEx(%1, %2, %3)").arg(s).arg(written[g]).arg(g);
    QCOMPARE(m_standIn.log({"paSetLAThresholdEx"}), expected);

    // The 0.9 V preset with the Schmitt circuit.
    QImage shot;
    // Takes the four slider positions and, for a failed check inside the handler, one of the
    // markers -1, -2 or -3. The comparison with exactly four values then fails and shows which
    // check it was.
    QVector<int> sliders;
    QPointer<LaThresWidget> shownDialog;
    onNextModalOf<LaThresWidget>([&](LaThresWidget *dialog) {
        shownDialog = dialog;
        dialog->findChild<QCheckBox *>(QStringLiteral("ckSchmitt"))->click();
        dialog->findChild<QComboBox *>(QStringLiteral("cbQuickSetup"))->setCurrentIndex(4);
        for (int i = 1; i <= 4; ++i)
            sliders << dialog->findChild<QSlider *>(QStringLiteral("slThreshold%1").arg(i))->value();
        shot = Shoot(QStringLiteral("la-threshold-dialog"));
        // The Schmitt picture and group 0's second slider are up.
        auto *picture = dialog->findChild<QLabel *>(QStringLiteral("lbPicture"));
        // Counts clearly red pixels of the picture as they appear on screen; fewer than 20 means
        // that it is not drawn.
        int red = 0;
        for (int y = 0; y < picture->height(); ++y) {
            for (int x = 0; x < picture->width(); ++x) {
                const QColor c = At(shot, picture, QPoint(x, y));
                if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                    ++red;
            }
        }
        if (red < 20)
            sliders << -1;
        if (!dialog->findChild<QSlider *>(QStringLiteral("slThresSch_A"))->isVisible())
            sliders << -2;
        if (dialog->findChild<QLabel *>(QStringLiteral("lbThresValue4"))->text() != QLatin1String("1.05 V"))
            sliders << -3;
        dialog->findChild<QPushButton *>(QStringLiteral("pbOK"))->click();
    });
    m_standIn.clearLog();
    bar->Form()->bnLaThreshold->click();
    // Positions 14 and 21 stand for 14 x 50 = 700 mV and 21 x 50 = 1050 mV, the latter being the
    // 1.05 V of the fourth value label.
    QCOMPARE(sliders, (QVector<int>{14, 14, 14, 21}));
    QVERIFY(!shot.isNull());
    expected.clear();
    // The preset changes groups 0 to 3; groups 4 to 7 keep the 1600 mV written by the first
    // dialog.
    const int schmitt[8] = {700, 700, 700, 1050, 1600, 1600, 1600, 1600};
    for (int g = 0; g < 8; ++g)
        expected << QStringLiteral("paSetLAThresholdEx(%1, %2, %3)").arg(s).arg(schmitt[g]).arg(g);
    QCOMPARE(m_standIn.log({"paSetLAThresholdEx"}), expected);
    QVERIFY(bar->Schmitt());
}

void TestLaPageDialogScreens::stateClockDialog()
{
    QVERIFY(MakePage());
    QImage shot;
    bool invalidKeptOpen = false;
    QColor ownCell;
    onNextModalOf<StateAdvSettingDlg>([&](StateAdvSettingDlg *dialog) {
        QTest::qWait(100);
        // With just this clock box clicked, OK must be refused: the dialog stays open and shows
        // its warning. The same dialog is then filled in properly and accepted.
        dialog->Unit(0)->ClockBox()->click();
        dialog->findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
        invalidKeptOpen = dialog->isVisible() && dialog->InvalidWarning()->isVisible();
        StateSettingUnit *row2 = dialog->Unit(2);
        row2->ClockBox()->click();
        // Looks the entry up by its stored value, so the test does not depend on the order of the
        // list.
        row2->ConditionBox()->setCurrentIndex(row2->ConditionBox()->findData(int(StateClockRow::Falling)));
        row2->ModelA()->item(0, 0)->setText(QStringLiteral("1"));
        row2->ModelA()->item(0, 1)->setText(QStringLiteral("0"));
        shot = Shoot(QStringLiteral("la-state-clock-dialog"));
        QTableView *table = row2->TableA();
        const QRect cell = table->visualRect(row2->ModelA()->index(0, 2));
        // Probes a third of the cell's width to the right of its centre, to hit the background and
        // not a character in the middle.
        ownCell = At(shot, table->viewport(), cell.center() + QPoint(cell.width() / 3, 0));
        dialog->findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
    });
    m_page->pToolBar->ClockModeMenu()->actions().at(6)->trigger();
    QVERIFY(invalidKeptOpen);
    QVERIFY(!shot.isNull());
    // The falling edge forces its own line: a grey, locked cell.
    QCOMPARE(ownCell, QColor(211, 211, 211));
    m_page->onStartCapture();
    const QByteArray expected = ExampleClockBlock();
    // Polls for up to 10 s, because the block need not have reached the instrument when
    // onStartCapture returns.
    QTRY_COMPARE_WITH_TIMEOUT(m_standIn.lastBlock("paSetStateModeEx"), expected, 10000);
    // The page goes with its capture stopped (reading the whole memory
    // back is not what these tests look at).
    m_page->onStopCapture();
    m_page.reset();
}

void TestLaPageDialogScreens::deviceInformation_data()
{
    // The keys set up the simulated instrument, failedReads is the number of firmware reads made
    // to fail, and text is the complete message expected in the box.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("failedReads");
    QTest::addColumn<QString>("text");
    const QString head = QStringLiteral("Device Information\n    Model: VK3222\n    Max RAM: 1024MB\n"
                                        "    Available Slot Count: 2\n");
    const QString probes = QStringLiteral("\nProbe Connection\n    Slot A: LA Probe\n    Slot B: SD3.0 Probe\n");
    QTest::newRow("LA and SD 3.0, byte 88 = 0x60")
        << "probes = 1,3\nref-clock = yes\n" << 0
        << head + "    DDR Status: OK\n    Clock Source: Ref-Clock\n" + probes;
    QTest::newRow("byte 88 = 0x00") << "probes = 1,3\nddr-ok = no\n" << 0
                                    << head + "    DDR Status: NG\n    Clock Source: Internal\n" + probes;
    QTest::newRow("ten failed reads") << "probes = 1,3\n" << 10
                                      << head + "    DDR Status: Retry\n    Clock Source: Unknown\n" + probes;
}

void TestLaPageDialogScreens::deviceInformation()
{
    QFETCH(QString, keys);
    QFETCH(int, failedReads);
    QFETCH(QString, text);
    QVERIFY(MakePage(keys));
    // Armed after the page is up, so that none of the failures can be used up while the page is
    // being made.
    m_standIn.failFirmwareReads(failedReads);
    QString shown;
    QImage shot;
    QPointer<QMessageBox> box;
    // The box is accepted inside the handler; otherwise the key press below would not return.
    onNextModalOf<QMessageBox>([&](QMessageBox *b) {
        box = b;
        QTest::qWait(150);
        shown = b->text();
        if (failedReads == 0 && QByteArray(QTest::currentDataTag()).contains("0x60")) {
            shot = Shoot(QStringLiteral("la-device-info"));
            // The box stands over the page: its area is not the page's.
            if (Colours(shot, b) < 3)
                shown += QStringLiteral("(not drawn)");
        }
        b->accept();
    });
    Key(m_page.get(), Qt::Key_F8);
    QCOMPARE(shown, text);

    // During a capture F8 does nothing (once).
    if (QByteArray(QTest::currentDataTag()).contains("0x60")) {
        m_page->onStartCapture();
        QVERIFY(m_page->IsCaptureRunning());
        Key(m_page.get(), Qt::Key_F8);
        // Gives a box that was wrongly opened time to appear before the check for an active modal
        // window.
        QTest::qWait(100);
        QVERIFY(!QApplication::activeModalWidget());
        m_page->onStopCapture();
        m_page.reset();
    }
}

void TestLaPageDialogScreens::cursorMove()
{
    QVERIFY(MakePage());
    WaveformArea *area = m_page->Area();
    // 65536 records, 1000 ps apart, each holding the low byte of its index. The value A5h is
    // therefore first found at record 165, time 165000, and again every 256 records.
    SyntheticWaveform::Fill(*area->Store(), area->Summary(), 1 << 16, 1000,
                            [](qint64 i) { return quint32(i & 0xFF); });
    // The time of the last record, 65535 x 1000, since the first one is at 0.
    area->Model().axis.waveformEnd = quint64((1 << 16) - 1) * 1000;
    ChInfoCopy bus;
    qstrcpy(bus.info.szLabelName, "COUNT");
    bus.info.iLabelType = LABEL_BUS;
    bus.info.iHeight = 30;
    bus.info.iColorIdx = 5;
    bus.SetChannels({0, 1, 2, 3, 4, 5, 6, 7});
    QVERIFY(area->onAddLabel(&bus.info));
    area->Model().axis.SetTimeDivIndex(12);
    area->Model().axis.displayStart = 0;
    area->update();

    LaToolBar *bar = m_page->pToolBar;
    QTabWidget *tabs = bar->Form()->tabWidget;
    // The tab is found by its title, and it has to be the current one for the cursor tool to be
    // visible.
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == QLatin1String("Cursor"))
            tabs->setCurrentIndex(i);
    }
    LaCursorMove *tool = bar->CursorMoveTool();
    QVERIFY(tool && tool->isVisible());
    CURSOR_INFO &cursors = area->Model().cursors.info;
    // Index 1 is cursor B. It starts at 2000, the time of record 2, so the forward search has to
    // cross 163 records.
    cursors.fCursorValid[1] = 1;
    cursors.i64CursorPos[1] = 2000;
    // By value: A5h on the 8-channel label, forward from B.
    tool->Control<QComboBox>("cbMoveType")->setCurrentIndex(2);
    QComboBox *labels = tool->Control<QComboBox>("cbLabel");
    labels->setCurrentIndex(labels->findText(QStringLiteral("COUNT")));
    tool->Control<QLineEdit>("edValueMatch")->setText(QStringLiteral("A5h"));
    tool->Control<QPushButton>("bnRight")->click();
    // 0xA5 is 165, so the cursor stops at 165000. The next match would be at 421000, which shows
    // that the nearest one is taken.
    QCOMPARE(cursors.i64CursorPos[1], qint64(0xA5 * 1000));
    // By time: 2.5 ns further.
    tool->Control<QComboBox>("cbMoveType")->setCurrentIndex(1);
    tool->Control<QLineEdit>("edTimePeriod")->setText(QStringLiteral("2.5"));
    // Unit entry 1 is nanoseconds: 2.5 ns are 2500 ps, and B goes to 167500. That lies between two
    // records, so a move by time does not snap to one.
    tool->Control<QComboBox>("cbTimeUnit")->setCurrentIndex(1);
    tool->Control<QPushButton>("bnRight")->click();
    QCOMPARE(cursors.i64CursorPos[1], qint64(0xA5 * 1000 + 2500));
    // A rejected value turns its field red.
    tool->Control<QComboBox>("cbMoveType")->setCurrentIndex(2);
    // Unlike A5h this text has no h at its end. It is refused, and the cursor stays at 167500.
    tool->Control<QLineEdit>("edValueMatch")->setText(QStringLiteral("5A"));
    tool->Control<QPushButton>("bnRight")->click();
    QCOMPARE(cursors.i64CursorPos[1], qint64(0xA5 * 1000 + 2500));
    // Brings cursor B into view, since its line is looked for in the picture.
    area->CenterOnTimeStamp(quint64(cursors.i64CursorPos[1]), false);
    area->update();
    const QImage shot = Shoot(QStringLiteral("la-cursor-move"));
    auto *field = tool->Control<QLineEdit>("edValueMatch");
    // Counts pure red along the field's middle line. More than half is enough, because the border
    // and the characters take up some of the pixels.
    int red = 0;
    for (int x = 0; x < field->width(); ++x) {
        if (At(shot, field, QPoint(x, field->height() / 2)) == QColor(255, 0, 0))
            ++red;
    }
    QVERIFY2(red > field->width() / 2, qPrintable(QString::number(red)));
    // Cursor B's line crosses the view in its colour.
    const int x = area->TimeStampToX(quint64(cursors.i64CursorPos[1]));
    const QColor bColour(LabelColor(CursorColorIndex[1]));
    int onLine = 0;
    // Looks at every seventh line of the view. One pixel to either side of the computed x is
    // accepted, and the break counts a line once at most.
    for (int y = area->ViewRect.top() + 5; y < area->ViewRect.bottom(); y += 7) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (At(shot, area, QPoint(x + dx, y)) == bColour) {
                ++onLine;
                break;
            }
        }
    }
    QVERIFY2(onLine > 5, qPrintable(QString::number(onLine)));
}

LUMIDEX_TEST_MAIN(TestLaPageDialogScreens)
#include "TestLaPageDialogScreens.moc"
