// The stacking roads of the pages in the main window, on a simulated
// instrument with a scripted scope: the toolbar's Stack DSO runs the dialog
// and shows the model, a capture draws the scope's channels, a saved page
// reopens with its traces and description, a second page takes the one
// scope, and a PA page's "Stack DSO" ends in the dialog of its LA page.

#include "DeviceBindingFixture.h"
#include "DsoStackWindowFixture.h"
#include "FakePage.h"
#include "ModalDriver.h"
#include "ScriptedStackDso.h"
#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "app/ui/VXNMainWindow.h"
#include "device/core/DeviceLib.h"
#include "device/core/cDeviceManager.h"
#include "device/core/KDN_LaCapture.h"
#include "dso/core/CurrentStackDso.h"
#include "dso/ui/cLaSetDsoStackDlg.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaToolBar.h"
#include "page/ui/LaToolBarForm.h"
#include "waveform/ui/WaveformArea.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Picks the brand in the next stacking dialog, tests it and presses OK.
void stackInNextDialog(int brand, bool *shown = nullptr, QString *title = nullptr)
{
    // Call this before the click that opens the dialog, since that click returns only when the
    // dialog is closed. The lambda keeps the plain pointers, so shown and title must live until
    // the dialog has run.
    onNextModalOf<cLaSetDsoStackDlg>([brand, shown, title](cLaSetDsoStackDlg *dialog) {
        if (shown)
            *shown = true;
        if (title)
            *title = dialog->windowTitle();
        // The brand number serves as the index, so the entries of the combo box must stay in the
        // order of the brand values.
        dialog->cbDSOBrand->setCurrentIndex(brand);
        dialog->bnDsoConnect->click();
        // The test runs while this loop handles events, and OK may be pressed only after it. On a
        // timeout OK is still clicked, so the dialog closes and the caller's checks fail instead
        // of the run hanging.
        if (!QTest::qWaitFor([dialog] { return !dialog->IsTesting(); }, 5000))
            qWarning("the stacking test did not end");
        dialog->okButton->click();
    });
}

// Gives the scope's label names in the order of the page's labels, so comparing with a list checks
// their number and order as well.
QStringList DsoLabels(LaSubWindow *page)
{
    QStringList names;
    const WaveformLabels &labels = page->Area()->Model().labels;
    for (int i = 0; i < labels.Count(); ++i) {
        if (labels.Label(i).iLabelType == LABEL_DSO)
            names << QString::fromLatin1(labels.Label(i).szLabelName);
    }
    return names;
}

// A protocol-analyzer page whose converted body is a real LA page's.
class ConvertingPaPage : public FakePage
{
public:
    // The source is not owned and has to outlive the conversion, which reads it through
    // WriteConvertedLaBody.
    explicit ConvertingPaPage(LaSubWindow *source) : FakePage(ProtocolAnalyzerPage), m_source(source) {}
    bool WriteConvertedLaBody(vXDataStream &stream, QString *) override
    {
        // The body is what the LA page would save itself, so the converted page is loaded from
        // real content. The error text stays untouched, and failure is told by the result alone.
        return m_source->SavePage(stream, false, false, -1, -1);
    }

private:
    LaSubWindow *m_source;
};

} // namespace

class TestDsoStackPages : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes QtTest skip all tests, so none runs without the instrument.
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init()
    {
        m_home.reset(new TestHome);
        QVERIFY(PrepareStackingWindow(m_standIn, *m_home));
        DsoScript script;
        script.model = QStringLiteral("TDS 2024C");
        // Installed before a test opens its window, so every stacking test in it meets the
        // scripted driver. The handle gives access to the counts of live drivers and of calls on
        // the GUI thread.
        m_scope = ScriptedStackDso::Install(script);
    }
    void cleanup()
    {
        // The page creator is a static setting of the main window and would otherwise carry over
        // into the next test.
        VXNMainWindow::SetPageCreator(VirtualSubWindow::LogicAnalyzerPage, nullptr);
        CurrentStackDso::Set(nullptr);
        ScriptedStackDso::Uninstall();
    }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void stackCaptureSaveAndReopen()
    {
        const QString path = m_home->path() + QStringLiteral("/stacked.VKW");
        // Declared outside the block so that the samples outlive the first window; the block
        // destroys that window before the second one opens the file.
        QByteArray samples;
        {
            VXNMainWindow window;
            start(window);
            LaSubWindow *page = addPage(window);
            QVERIFY(page);
            bool shown = false;
            QString title;
            stackInNextDialog(DsoBrandTektronix, &shown, &title);
            QCOMPARE(page->strDeviceSN, QStringLiteral("SN-STACK"));
            // click() does nothing on a disabled button, so this check tells a disabled button
            // apart from a dialog that failed to open.
            QVERIFY(page->pToolBar->Form()->pbConnectDSO->isEnabled());
            page->pToolBar->Form()->pbConnectDSO->click();
            QVERIFY(shown);
            QCOMPARE(title, QStringLiteral("DSO Stack Settings"));
            QCOMPARE(page->pToolBar->Form()->lbDSO_SN->text(), QStringLiteral("TDS 2024C"));
            QVERIFY(page->pToolBar->Form()->pbConnectDSO->isChecked());
            QCOMPARE(DsoLabels(page), (QStringList{"DSO CH1", "DSO CH2", "DSO CH3", "DSO CH4"}));
            QCOMPARE(window.DsoStackingPage(), static_cast<VirtualSubWindow *>(page));

            QVERIFY(capture(page));
            int count = 0;
            LA_DSO_CHANNEL *records = page->Capture()->GetDsoChannels(&count);
            QCOMPARE(count, 4);
            QCOMPARE(records[2].SampleBytes, 1000);
            // Compares addresses, not contents: the waveform area draws from the capture's own
            // records, so both must change together.
            QCOMPARE(page->Area()->Model().DsoChannels(), static_cast<const LA_DSO_CHANNEL *>(records));
            // This constructor copies the bytes, which keeps them valid after the page and its
            // capture are gone.
            samples = QByteArray(static_cast<const char *>(records[2].Samples), 1000);
            QCOMPARE(m_scope->guiCalls.load(), 0);

            QMdiSubWindow *sub = window.SubWindows().first();
            QVERIFY(window.RunSaveJob(page, path, sub, QString()));
            sub->close();
            QTRY_COMPARE(window.PageCount(), 0);
            // Closing the page must release the scope too. No driver is left when the file is
            // opened, so what the second window shows comes from the file.
            QTRY_COMPARE(m_scope->alive.load(), 0);
        }
        VXNMainWindow window;
        start(window);
        window.onOpenFile(path);
        QCOMPARE(window.PageCount(), 1);
        auto *page = qobject_cast<LaSubWindow *>(window.SubWindows().first()->widget());
        QVERIFY(page);
        int count = 0;
        LA_DSO_CHANNEL *records = page->Capture()->GetDsoChannels(&count);
        QCOMPARE(count, 4);
        QCOMPARE(records[2].SampleBytes, 1000);
        // The same bytes have to come back from the file, since a matching count and size would
        // also fit a record of wrong samples.
        QCOMPARE(QByteArray(static_cast<const char *>(records[2].Samples), 1000), samples);
        QCOMPARE(page->Area()->Model().DsoChannels(), static_cast<const LA_DSO_CHANNEL *>(records));
        QCOMPARE(page->Capture()->Settings().scopeDescription, QStringLiteral("TDS 2024C"));
        QCOMPARE(DsoLabels(page), (QStringList{"DSO CH1", "DSO CH2", "DSO CH3", "DSO CH4"}));
        // Only the model has to be part of the label here, while the live page above had to show
        // exactly the model.
        QVERIFY(page->pToolBar->Form()->lbDSO_SN->text().contains(QStringLiteral("TDS 2024C")));
    }

    void keptTracesStayUntilTheNextCapture_data()
    {
        QTest::addColumn<int>("brand");
        QTest::addColumn<bool>("accept");
        // nextCount is the number of scope channels in the capture after the second dialog.
        // Testing another brand gives up the first driver, so even Cancel leaves no scope and 0
        // channels; OK keeps the new one and gives 4.
        QTest::addColumn<int>("nextCount");
        QTest::newRow("another brand tested, Cancel") << int(DsoBrandHameg) << false << 0;
        QTest::newRow("another brand tested, OK") << int(DsoBrandHameg) << true << 4;
        QTest::newRow("Emulation") << int(DsoBrandEmulation) << true << 0;
    }
    void keptTracesStayUntilTheNextCapture()
    {
        QFETCH(int, brand);
        QFETCH(bool, accept);
        QFETCH(int, nextCount);
        VXNMainWindow window;
        start(window);
        LaSubWindow *page = addPage(window);
        QVERIFY(page);
        stackInNextDialog(DsoBrandTektronix);
        page->pToolBar->Form()->pbConnectDSO->click();
        QVERIFY(capture(page));
        int count = 0;
        LA_DSO_CHANNEL *records = page->Capture()->GetDsoChannels(&count);
        QCOMPARE(count, 4);
        // A copy, since the traces are compared after the dialog and the old records might no
        // longer be there to compare with.
        const QByteArray samples(static_cast<const char *>(records[1].Samples), records[1].SampleBytes);
        QCOMPARE(samples.size(), 1000);

        onNextModalOf<cLaSetDsoStackDlg>([brand, accept](cLaSetDsoStackDlg *dialog) {
            dialog->cbDSOBrand->setCurrentIndex(brand);
            // Emulation has no scope to test, so this row goes straight to OK.
            if (brand != DsoBrandEmulation) {
                dialog->bnDsoConnect->click();
                if (!QTest::qWaitFor([dialog] { return !dialog->IsTesting(); }, 5000))
                    qWarning("the stacking test did not end");
            }
            (accept ? dialog->okButton : dialog->cancelButton)->click();
        });
        page->pToolBar->Form()->pbConnectDSO->click();
        // The driver count settles first: one live driver in the OK row, none after Cancel or
        // Emulation.
        QTRY_COMPARE(m_scope->alive.load(), nextCount > 0 ? 1 : 0);
        // Delivers changes that are still queued, so that a late one which clears the traces is
        // caught by the checks below.
        QCoreApplication::processEvents();

        // The page draws the traces it captured, not the scope's state.
        records = page->Capture()->GetDsoChannels(&count);
        QCOMPARE(count, 4);
        QCOMPARE(QByteArray(static_cast<const char *>(records[1].Samples), records[1].SampleBytes), samples);
        QCOMPARE(page->Area()->Model().DsoChannels(), static_cast<const LA_DSO_CHANNEL *>(records));
        QCOMPARE(page->Area()->Model().DsoChannelCount(), 4);
        QCOMPARE(DsoLabels(page).size(), 4);

        // The next capture replaces them.
        QVERIFY(capture(page));
        // Fetched again, because the pointer from before belongs to the earlier capture.
        records = page->Capture()->GetDsoChannels(&count);
        QCOMPARE(count, nextCount);
        QCOMPARE(page->Area()->Model().DsoChannelCount(), nextCount);
        if (nextCount > 0) {
            QCOMPARE(page->Area()->Model().DsoChannels(), static_cast<const LA_DSO_CHANNEL *>(records));
            QCOMPARE(records[1].SampleBytes, 1000);
        } else {
            // With no channels the model must hold a null pointer; the old address would let the
            // area draw records that have been replaced.
            QVERIFY(!page->Area()->Model().DsoChannels());
        }
    }

    void aSecondPageTakesTheOneScope()
    {
        VXNMainWindow window;
        start(window);
        LaSubWindow *first = addPage(window);
        LaSubWindow *second = addPage(window);
        QVERIFY(first && second);
        stackInNextDialog(DsoBrandAgilent);
        first->pToolBar->on_pbConnectDSO_clicked();
        QCOMPARE(window.DsoStackingPage(), static_cast<VirtualSubWindow *>(first));
        stackInNextDialog(DsoBrandHameg);
        second->pToolBar->on_pbConnectDSO_clicked();
        // The first page is told of its loss by the other page's stacking, possibly a little
        // later. Its label then falls back to "Demo" and its button is released.
        QTRY_COMPARE(first->pToolBar->Form()->lbDSO_SN->text(), QStringLiteral("Demo"));
        QVERIFY(!first->pToolBar->Form()->pbConnectDSO->isChecked());
        QCOMPARE(second->pToolBar->Form()->lbDSO_SN->text(), QStringLiteral("TDS 2024C"));
        QCOMPARE(window.DsoStackingPage(), static_cast<VirtualSubWindow *>(second));
        QTRY_COMPARE(m_scope->alive.load(), 1);
        // The first page captures without a scope.
        QVERIFY(capture(first));
        // Starts at -1 so that the 0 below must have been written by GetDsoChannels.
        int count = -1;
        first->Capture()->GetDsoChannels(&count);
        QCOMPARE(count, 0);
    }

    void aPaPagesStackDsoOpensTheDialog()
    {
        VXNMainWindow window;
        start(window);
        LaSubWindow *source = addPage(window);
        QVERIFY(source);
        auto *pa = new ConvertingPaPage(source);
        pa->strFilePath = m_home->path() + QStringLiteral("/bus.VKW");
        pa->hasSamples = true;
        // The MDI area takes the page over through its sub-window, so the test does not delete pa.
        window.MdiArea()->addSubWindow(pa);
        // Taken with the PA page already added, so the one page more expected below is the
        // converted one.
        const int before = window.PageCount();
        // Both answers are prepared before the trigger, because the message box and the stacking
        // dialog wait for input that nobody else gives.
        answerNextBox(QStringLiteral("OK"));
        bool shown = false;
        stackInNextDialog(DsoBrandLeCroy, &shown);
        window.onCvtToLA_triggered(pa, true);
        QTRY_COMPARE(window.PageCount(), before + 1);
        // The dialog may open only after the trigger has returned, so shown is waited for and not
        // checked once.
        QTRY_VERIFY(shown);
        auto *converted = qobject_cast<LaSubWindow *>(VXNMainWindow::PageOf(window.MdiArea()->activeSubWindow()));
        // Comparing with source rules out that the older LA page was activated and stacked instead
        // of a new one.
        QVERIFY(converted && converted != source);
        QTRY_COMPARE(converted->pToolBar->Form()->lbDSO_SN->text(), QStringLiteral("TDS 2024C"));
        QCOMPARE(window.DsoStackingPage(), static_cast<VirtualSubWindow *>(converted));
    }

private:
    // Run this before adding a page: it builds the window and then queries the devices, so the
    // simulated instrument can be found when a page is added.
    static void start(VXNMainWindow &window)
    {
        window.fFirstStart = false;
        window.OnStartupBuild();
        window.DeviceManager()->queryDevices();
    }
    // Starts a capture (a page on a demo model answers its notice) and waits
    // for its end.
    static bool capture(LaSubWindow *page)
    {
        // Registered before the start button is clicked, since a notice would block inside that
        // click. A box without buttons is left alone, as first() on an empty list is not allowed.
        onNextModalOf<QMessageBox>([](QMessageBox *box) {
            if (!box->buttons().isEmpty())
                box->buttons().first()->click();
        });
        page->pToolBar->Form()->bnLaStart->click();
        // True means the capture ended within 60 seconds, not that it brought data, so the tests
        // check the records themselves.
        return QTest::qWaitFor([page] { return !page->IsCaptureRunning(); }, 60000);
    }
    // Takes the last sub-window as the page just added and returns null if it is not an LA page;
    // the callers check that before using it.
    static LaSubWindow *addPage(VXNMainWindow &window)
    {
        window.onAddLA_triggered();
        auto *page = qobject_cast<LaSubWindow *>(window.SubWindows().last()->widget());
        if (page)
            page->on_ChechVMConnect();
        return page;
    }

    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
    // Shared ownership keeps the counts readable after Uninstall, until init replaces them for the
    // next test.
    std::shared_ptr<ScriptedStackDso::Shared> m_scope;
};

// The windows and dialogs here are widgets, which need a QApplication before the first one is
// created, so the guiless main of the link tests would not do.
LUMIDEX_TEST_MAIN(TestDsoStackPages)
#include "TestDsoStackPages.moc"
