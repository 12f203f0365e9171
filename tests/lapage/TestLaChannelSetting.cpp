/*
 * Drives the label popup through its child widgets and reads what it reports in
 * sig_OnChInfoChanged. The popup edits its own copy of the label, so the reports are where a
 * change can be seen, and a plain widget stands in for the display that receives forwarded keys.
 * Closing deletes the popup through a deferred delete, so the tests hold it in a QPointer, run the
 * pending deletes with a helper and then look whether the pointer is null. The last two tests
 * check that this delete waits while a dialog or a slot of the popup is still running.
 */
#include "ModalDriver.h"
#include "TestSuites.h"

#include "lapage/ui/LaBusSetting.h"
#include "lapage/ui/LaChannelSetting.h"
#include "waveform/core/WaveformLabels.h"

#include <QComboBox>
#include <QDial>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <cstring>

namespace {

// An iDecodeIdx of -1 stands for no decoder; the decode tests set an index and a name where they
// need one. The channel list belongs to the returned ChInfoCopy, so the label has to stay alive
// while its info is in use.
ChInfoCopy Label(int kind, const std::vector<qint32> &channels)
{
    ChInfoCopy label;
    std::strcpy(label.info.szLabelName, "DATA");
    label.info.iLabelType = kind;
    label.info.iDecodeIdx = -1;
    label.SetChannels(channels);
    return label;
}

// A display stand-in that counts the keys forwarded to it.
class Display : public QWidget
{
public:
    int deleteKeys = 0;
    // Starts as true so that the later check for false can pass only if a key press really arrived
    // and overwrote it.
    bool spontaneous = true;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Delete) {
            ++deleteKeys;
            spontaneous = e->spontaneous();
        }
    }
};

// Compares the whole text and returns the first match, or nullptr when no entry has it.
QAction *Entry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// processEvents() alone does not carry out a deleteLater() at this loop level, so the deferred
// deletes are sent by name first. Without that line the checks for a null popup would fail
// although the popup had asked to be deleted.
void Flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The spy records the pointer and not the structure behind it. Call this while the reported label
// is still alive, and before a later change can alter it; the copy returned is independent of
// both.
QVector<int> Reported(const QSignalSpy &spy, int at)
{
    const CHINFO *info = spy.at(at).first().value<LPCHINFO>();
    return QVector<int>(info->piChList, info->piChList + info->iChCount);
}

} // namespace

// The spy keeps signal arguments as QVariant, and this declaration lets the pointer type be taken
// out of one again.
Q_DECLARE_METATYPE(LPCHINFO)

// The popup as a widget: every change reported, the way it closes (with
// and without a final report), the channel menu, the oscilloscope dials,
// and its life while the bus settings run on its copy.
class TestLaChannelSetting : public QObject
{
    Q_OBJECT

private slots:
    // Registers the type under the name used in the signal, so that a spy can record the argument.
    // QtTest runs initTestCase() before every other test, hence before the first spy is made.
    void initTestCase() { qRegisterMetaType<LPCHINFO>("LPCHINFO"); }
    void reportsEveryChange();
    void closing_data();
    void closing();
    void decodeLabelKeepsItsDecoder();
    void podBMenuAndOscilloscopeChannel();
    void deleteKeyGoesToTheDisplay();
    void outlivesTheBusSettingsOnItsCopy();
    void dismissedWhileItsDecoderDialogRuns();
};

// Counts the reports step by step: the refused empty name gives none, then the new name, the
// switch to bus, the switch back, the value type and the colour give one each, five in all.
void TestLaChannelSetting::reportsEveryChange()
{
    Display display;
    ChInfoCopy label = Label(LABEL_CHANNEL, {60});
    auto *popup = new LaChannelSetting(label.info, nullptr, 64, 2, false, {}, &display);
    QSignalSpy reports(popup, &LaChannelSetting::sig_OnChInfoChanged);
    QCOMPARE(popup->accessibleName(), QStringLiteral("LaChannelSetting"));
    QCOMPARE(popup->size(), QSize(324, 248));
    auto *name = popup->findChild<QLineEdit *>(QStringLiteral("enLabelName"));
    QCOMPARE(name->text(), QStringLiteral("DATA"));
    // An empty name is not accepted: nothing is reported and the field shows the old name again.
    name->setText(QString());
    emit name->returnPressed();
    QCOMPARE(reports.count(), 0);
    QCOMPARE(name->text(), QStringLiteral("DATA"));
    name->setText(QStringLiteral("ADDR"));
    emit name->returnPressed();
    QCOMPARE(reports.count(), 1);
    QCOMPARE(QString::fromLatin1(reports.last().first().value<LPCHINFO>()->szLabelName), QStringLiteral("ADDR"));

    popup->findChild<QRadioButton *>(QStringLiteral("raParaBus"))->click();
    QCOMPARE(reports.count(), 2);
    // The switch to bus builds eight channels from the single one and wraps at the 64 there are,
    // so 60 is followed by 61, 62, 63 and then 0 to 3. Going back to a signal keeps the first of
    // them, 60.
    QCOMPARE(Reported(reports, 1), (QVector<int>{60, 61, 62, 63, 0, 1, 2, 3}));
    QVERIFY(popup->findChild<QToolButton *>(QStringLiteral("bnBusSetting"))->isEnabled());
    QVERIFY(!popup->findChild<QPushButton *>(QStringLiteral("bnSignalChannel"))->isEnabled());
    popup->findChild<QRadioButton *>(QStringLiteral("raSignal"))->click();
    QCOMPARE(Reported(reports, 2), QVector<int>{60});
    // Without decoders there is no decode choice.
    QVERIFY(!popup->findChild<QRadioButton *>(QStringLiteral("raDecode"))->isEnabled());

    // Value types are numbered one above their place in the menu: the entry at index 5 reports 6.
    // Colours are not shifted, as entry 6 below reports 6.
    popup->ValueTypeMenu()->actions().at(5)->trigger();
    QCOMPARE(reports.last().first().value<LPCHINFO>()->iValueType, 6);
    QCOMPARE(popup->findChild<QPushButton *>(QStringLiteral("bnValueType"))->text(), QStringLiteral("Analog"));
    popup->ColourMenu()->actions().at(6)->trigger();
    QCOMPARE(reports.last().first().value<LPCHINFO>()->iColorIdx, 6);
    QCOMPARE(reports.count(), 5);
    delete popup;
}

// The first column picks the branch in closing(). The second is the number of reports expected
// while the popup closes: Escape and a forced close drop out silently, the timer's close reports
// the label once more.
void TestLaChannelSetting::closing_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("finalReports");
    QTest::newRow("Escape") << 0 << 0;
    QTest::newRow("another label's popup") << 1 << 0;
    QTest::newRow("pointer left and focus elsewhere") << 2 << 1;
}

void TestLaChannelSetting::closing()
{
    QFETCH(int, how);
    QFETCH(int, finalReports);
    Display display;
    ChInfoCopy label = Label(LABEL_CHANNEL, {3});
    // The popup deletes itself on closing, so it is made with new and watched by a QPointer, which
    // turns null at that moment.
    QPointer<LaChannelSetting> popup = new LaChannelSetting(label.info, nullptr, 64, 2, false, {}, &display);
    popup->show();
    QSignalSpy reports(popup.data(), &LaChannelSetting::sig_OnChInfoChanged);
    if (how == 0) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &escape);
        QVERIFY(popup->IsDismissed());
    } else if (how == 1) {
        popup->on_ForceClose();
    } else {
        // This window has to live until the popup has closed, because the focus must stay
        // elsewhere while the close timer runs. It therefore shares the scope of the wait below.
        QLineEdit elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        elsewhere.setFocus();
        // Sets the active window within Qt, so the result does not hang on the window system
        // granting the request above.
        QApplication::setActiveWindow(&elsewhere);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(popup, &leave);
        QVERIFY(popup->CloseTimer()->isActive());
        QCOMPARE(popup->CloseTimer()->interval(), 500);
        // The wait runs the event loop, in which the popup may be hidden or already deleted. The
        // null test comes first so that a deleted popup is not asked for its visibility.
        QTRY_VERIFY(popup.isNull() || !popup->isVisible());
    }
    QCOMPARE(reports.count(), finalReports);
    Flush();
    QVERIFY(popup.isNull());
}

void TestLaChannelSetting::decodeLabelKeepsItsDecoder()
{
    Display display;
    ChInfoCopy label = Label(LABEL_DECODE, {0, 1});
    // Index 1 is the place of "SPI" in the list handed to the popup below, so index and name
    // agree.
    label.info.iDecodeIdx = 1;
    std::strcpy(label.info.szDecodeName, "SPI");
    QPointer<LaChannelSetting> popup =
        new LaChannelSetting(label.info, nullptr, 64, 2, false, {QStringLiteral("I2C"), QStringLiteral("SPI")}, &display);
    popup->show();
    auto *decoder = popup->findChild<QComboBox *>(QStringLiteral("cbDecode"));
    QCOMPARE(decoder->currentText(), QStringLiteral("SPI"));
    QVERIFY(popup->findChild<QToolButton *>(QStringLiteral("bnProtocolSetting"))->isEnabled());
    // Closing without a change reports the label as it came.
    QSignalSpy reports(popup.data(), &LaChannelSetting::sig_OnChInfoChanged);
    popup->close();
    // Unlike Escape, a plain close() sends a final report. The structure is read before Flush(),
    // which may delete the popup that reported it.
    QCOMPARE(reports.count(), 1);
    const CHINFO *info = reports.last().first().value<LPCHINFO>();
    QCOMPARE(info->iDecodeIdx, 1);
    QCOMPARE(QString::fromLatin1(info->szDecodeName), QStringLiteral("SPI"));
    QVERIFY(WaveformLabels::IsSameLabel(*info, label.info));
    Flush();
    // Deletes the popup if Flush() has not done so already; a QPointer that has turned null makes
    // this a delete of nullptr, which does nothing.
    delete popup;
}

void TestLaChannelSetting::podBMenuAndOscilloscopeChannel()
{
    Display display;
    ChInfoCopy label = Label(LABEL_CHANNEL, {5});
    // Lives on the stack, which works because this test never closes it; a dismissed popup would
    // delete itself.
    LaChannelSetting popup(label.info, nullptr, 64, 2, true, {}, &display);
    QSignalSpy reports(&popup, &LaChannelSetting::sig_OnChInfoChanged);
    QStringList titles;
    for (QAction *a : popup.ChannelMenu()->actions())
        titles << a->text();
    QCOMPARE(titles, (QStringList{"POD B", "DSO"}));
    QMenu *podB = popup.ChannelMenu()->actions().first()->menu();
    // The pod's 32 entries carry channel numbers as their data, the last being 31.
    QCOMPARE(podB->actions().size(), 32);
    QCOMPARE(podB->actions().last()->data().toInt(), 31);
    auto *volt = popup.findChild<QDial *>(QStringLiteral("dlVoltDiv"));
    // isHidden() tells whether the dial itself was hidden. isVisible() would be false either way,
    // as the popup is not shown.
    QVERIFY(volt->isHidden());

    QMenu *dso = popup.ChannelMenu()->actions().last()->menu();
    // The menu writes "DSO CH 2" and the button below "DSO CH2" without the second space, so the
    // two texts cannot share a constant. The choice stores channel 4097, changes the label's kind
    // and brings up the dials.
    Entry(dso, QStringLiteral("DSO CH 2"))->trigger();
    QCOMPARE(reports.count(), 1);
    const CHINFO *info = reports.last().first().value<LPCHINFO>();
    QCOMPARE(info->piChList[0], 4097);
    QCOMPARE(info->iLabelType, int(LABEL_DSO));
    QVERIFY(!volt->isHidden());
    QCOMPARE(popup.findChild<QPushButton *>(QStringLiteral("bnSignalChannel"))->text(), QStringLiteral("DSO CH2"));
    // Dial position 2 is 5 mV per division, stored as 5000, so the field counts microvolts.
    volt->setValue(2);
    QCOMPARE(popup.findChild<QLabel *>(QStringLiteral("lbVoltDiv"))->text(), QStringLiteral("5 mV/Div"));
    QCOMPARE(reports.last().first().value<LPCHINFO>()->u64VoltPerDiv, quint64(5000));
    // The offset dial counts tenths of a division: -15 reads as -1.5 Div. With the channel choice
    // and the volt dial this makes the third report.
    popup.findChild<QDial *>(QStringLiteral("dlGndOfs"))->setValue(-15);
    QCOMPARE(popup.findChild<QLabel *>(QStringLiteral("lbGndOfs"))->text(), QStringLiteral("Offset -1.5 Div"));
    QCOMPARE(reports.count(), 3);
}

void TestLaChannelSetting::deleteKeyGoesToTheDisplay()
{
    Display display;
    ChInfoCopy label = Label(LABEL_CHANNEL, {3});
    QPointer<LaChannelSetting> popup = new LaChannelSetting(label.info, nullptr, 64, 2, false, {}, &display);
    QSignalSpy reports(popup.data(), &LaChannelSetting::sig_OnChInfoChanged);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &del);
    QCOMPARE(display.deleteKeys, 1);
    // A key passed on by the program is not spontaneous, unlike one from the window system. The
    // popup hands the key over, reports nothing itself and goes away.
    QVERIFY(!display.spontaneous);
    QCOMPARE(reports.count(), 0);
    Flush();
    QVERIFY(popup.isNull());
}

void TestLaChannelSetting::outlivesTheBusSettingsOnItsCopy()
{
    Display display;
    display.show();
    ChInfoCopy label = Label(LABEL_BUS, {0, 1, 2, 3, 4, 5, 6, 7});
    label.info.u32Flags = 0x33;
    QPointer<LaChannelSetting> popup = new LaChannelSetting(label.info, nullptr, 16, 1, false, {}, &display);
    popup->show();
    QSignalSpy reports(popup.data(), &LaChannelSetting::sig_OnChInfoChanged);
    bool survived = false;
    bool busyMeanwhile = false;
    // Has to be set up before the click further down, since that click does not return until the
    // modal dialog has closed.
    onNextModalOf<LaBusSetting>([&](LaBusSetting *dialog) {
        // The popup loses the focus to the dialog and its timer runs out.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(popup, &deactivate);
        // Restarts the close timer at 1 ms instead of waiting its usual time; the 20 ms wait then
        // lets it run out while the dialog is open.
        popup->CloseTimer()->start(1);
        QTest::qWait(20);
        Flush();
        // Results are only noted here and checked after the dialog. A failing QVERIFY would return
        // from this lambda before OK is pressed and leave the dialog open.
        survived = !popup.isNull();
        busyMeanwhile = survived && popup->IsBusy();
        dialog->ChannelMenu(7)->actions().at(2)->trigger();
        dialog->findChild<QPushButton *>(QStringLiteral("pbOK"))->click();
    });
    popup->findChild<QToolButton *>(QStringLiteral("bnBusSetting"))->click();
    QVERIFY(survived);
    QVERIFY(busyMeanwhile);
    QVERIFY(!popup.isNull());
    QVERIFY(!popup->IsBusy());
    QCOMPARE(reports.count(), 1);
    // Channel 2 on the last of eight lines, counted back over 16 channels, starts the bus at 11.
    // OK in quick setup also clears the old flags 0x33.
    QCOMPARE(Reported(reports, 0), (QVector<int>{11, 12, 13, 14, 15, 0, 1, 2}));
    QCOMPARE(reports.last().first().value<LPCHINFO>()->u32Flags, quint32(0));
    // Hidden and no longer busy, the popup goes with its timer.
    QTRY_VERIFY(popup.isNull());
}

// Choosing a decoder reports the label, and the display binds the decoder,
// which may run the decoder's own setting dialog. When the display closes
// the popup meanwhile (its other labels change, the page tears down the
// popups), the popup stays until the slot that ran the dialog returns;
// deleted in the dialog's event loop, it went from under that slot.
void TestLaChannelSetting::dismissedWhileItsDecoderDialogRuns()
{
    Display display;
    display.show();
    ChInfoCopy label = Label(LABEL_DECODE, {0, 1});
    QPointer<LaChannelSetting> popup =
        new LaChannelSetting(label.info, nullptr, 64, 2, false, {QStringLiteral("I2C"), QStringLiteral("SPI")}, &display);
    popup->show();
    bool survivedTheDialog = false;
    int reports = 0;
    // The connection is direct, so the lambda runs inside the popup's own emit, with the popup's
    // slot still on the stack.
    connect(popup.data(), &LaChannelSetting::sig_OnChInfoChanged, &display, [&] {
        // Acts on the first report alone; a further one, such as a report made while closing, must
        // not close the popup again.
        if (++reports > 1)
            return;
        // The decoder's dialog loop: the display closes the popup, and the
        // loop runs the deferred deletes.
        popup->on_ForceClose();
        Flush();
        survivedTheDialog = !popup.isNull();
    });
    auto *decoder = popup->findChild<QComboBox *>(QStringLiteral("cbDecode"));
    // The label came without a decoder, so choosing "SPI" is a change and the combo box signals it
    // at once. Everything in the lambda has finished when this call returns.
    decoder->setCurrentIndex(decoder->findText(QStringLiteral("SPI")));
    QVERIFY(survivedTheDialog);
    // Dismissed but still alive: the two states differ until the delete is carried out below.
    QVERIFY(popup->IsDismissed());
    // Once the slot returned, the dismissal is carried out.
    Flush();
    QVERIFY(popup.isNull());
}

LUMIDEX_TEST_MAIN(TestLaChannelSetting)
#include "TestLaChannelSetting.moc"
