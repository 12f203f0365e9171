// The stacking road on a real X server with the fake Tektronix scope behind
// our VISA library and a simulated instrument: the dialog after its test,
// showing the model, and the capture with the scope's four channels drawn
// under the logic channels; both saved under build/<flavour>/screens and
// probed there.

#include "DeviceBindingFixture.h"
#include "DsoStackWindowFixture.h"
#include "FakeScopeServer.h"
#include "FakeTektronixScope.h"
#include "ModalDriver.h"
#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "VisaSettingsFile.h"

#include "app/core/EnvSettings.h"
#include "app/ui/VXNMainWindow.h"
#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "device/core/cDeviceManager.h"
#include "dso/core/CurrentStackDso.h"
#include "dso/ui/cLaSetDsoStackDlg.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaToolBar.h"
#include "page/ui/LaToolBarForm.h"
#include "waveform/core/LabelPalette.h"
#include "waveform/ui/WaveformArea.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kScreens = QStringLiteral(LUMIDEX_SCREENS_DIR);

// Pixels of that colour in the rectangle of the image.
int CountColour(const QImage &image, const QRect &within, QRgb colour)
{
    int count = 0;
    // Cut to the image, so that pixel() is never asked outside it; a rectangle wholly outside is
    // empty and gives 0. The mask drops the alpha byte: 0xFF102030 and 0x00102030 count as the
    // same colour.
    const QRect r = within.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    }
    return count;
}

} // namespace

class TestDsoStackScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
        // QImage::save makes no folders, so a missing one would fail both shots.
        QDir().mkpath(kScreens);
    }
    void cleanupTestCase()
    {
        CurrentStackDso::Set(nullptr);
        DeviceBindingFixture::Restore(m_standIn);
    }

    void dialogAndStackedCapture()
    {
        TestHome home;
        QVERIFY(PrepareStackingWindow(m_standIn, home));

        // The scope starts before the settings are written, because its port is known only then,
        // and the settings are applied before the window and its driver exist. As locals declared
        // earlier, both outlive the window.
        FakeScopeServer scope(std::make_unique<FakeTektronixScope>());
        QVERIFY(scope.Start());
        scope.SetIdentity("TEKTRONIX,TDS 2024C,C010101,CF:91.1CT FV:v2.16");
        scope.SetChannels(4);
        scope.SetRecordLength(1000);
        VisaSettingsFile settings;
        settings.SetNetworkPort(scope.Port());
        settings.AddResource("USB0::0x0699::0x0368::C010101::INSTR", scope.Port());
        QVERIFY(settings.Apply());

        VXNMainWindow window;
        window.fFirstStart = false;
        window.OnStartupBuild();
        window.DeviceManager()->queryDevices();
        window.resize(1400, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.onAddLA_triggered();
        auto *page = qobject_cast<LaSubWindow *>(window.SubWindows().last()->widget());
        QVERIFY(page);
        page->on_ChechVMConnect();
        window.SubWindows().last()->showMaximized();

        // Stack DSO: Tektronix over USB, Test, the model shown, OK.
        QString model;
        QImage dialogShot;
        // The click further down blocks in the modal dialog, so its handler has to be registered
        // first. A failed check in the lambda would return from the lambda alone; a time-out is
        // therefore just a warning here, and the model check after the dialog fails the test.
        onNextModalOf<cLaSetDsoStackDlg>([&](cLaSetDsoStackDlg *dialog) {
            dialog->cbDSOBrand->setCurrentIndex(DsoBrandTektronix);
            dialog->bnDsoConnect->click();
            if (!QTest::qWaitFor([dialog] { return !dialog->IsTesting(); }, 10000))
                qWarning("the stacking test did not end");
            QTest::qWait(100);
            // Picture and text are taken while the dialog is still open, as OK closes it.
            model = dialog->lbDSOModel->text();
            dialogShot = dialog->grab().toImage();
            dialog->okButton->click();
        });
        page->pToolBar->Form()->pbConnectDSO->click();
        QVERIFY(dialogShot.save(kScreens + "/dso-stack-dialog.png"));
        // The identity says TDS 2024C with a blank; the shown name has none.
        QVERIFY2(model.startsWith(QStringLiteral("TDS2024")), qPrintable(model));
        QCOMPARE(page->pToolBar->Form()->lbDSO_SN->text(), model);

        // Go: the capture waits for the scope, then reads its four channels.
        onNextModalOf<QMessageBox>([](QMessageBox *box) {
            if (!box->buttons().isEmpty())
                box->buttons().first()->click();
        });
        page->pToolBar->Form()->bnLaStart->click();
        QVERIFY(QTest::qWaitFor([page] { return !page->IsCaptureRunning(); }, 60000));
        int count = 0;
        const LA_DSO_CHANNEL *records = page->Capture()->GetDsoChannels(&count);
        QCOMPARE(count, 4);
        for (int ch = 0; ch < count; ++ch)
            QCOMPARE(records[ch].SampleBytes, 1000);

        // The view around the trigger, where the scope's record lies.
        WaveformArea *area = page->Area();
        const quint64 trigger = area->GetTriggerTimeStamp();
        // 750 sample periods to each side make a view of 1500, half as wide again as the record of
        // 1000 samples. Times are unsigned, so a trigger nearer to 0 than half would wrap round;
        // the view then starts at 0.
        const quint64 half = quint64(records[0].SamplePeriodPs) * 750;
        area->ZoomToRange(trigger > half ? trigger - half : 0, trigger + half);
        QTest::qWait(300);
        const QImage shot = window.grab().toImage();
        QVERIFY(shot.save(kScreens + "/dso-stacked-capture.png"));

        const WaveformLabels &labels = area->Model().labels;
        QStringList names;
        // The picture is of the whole window, so the area's corner is taken in window coordinates.
        // At a width of 1200 the probe runs from 400 to 1000 within the area.
        const QPoint origin = area->mapTo(&window, QPoint(0, 0));
        // The right part of the plot, short of the scale texts at its edge.
        const QRect plot(origin.x() + area->width() / 3, origin.y(), area->width() / 2, area->height());
        for (int i = 0; i < labels.Count(); ++i) {
            if (labels.Label(i).iLabelType != LABEL_DSO)
                continue;
            names << QString::fromLatin1(labels.Label(i).szLabelName);
            const int traced = CountColour(shot, plot, LabelColor(labels.Label(i).iColorIdx));
            QVERIFY2(traced > 50,
                     qPrintable(QStringLiteral("%1: %2 pixels of its colour").arg(names.last()).arg(traced)));
        }
        // The loop checks just the labels it finds, so a missing scope channel shows here.
        QCOMPARE(names, (QStringList{"DSO CH1", "DSO CH2", "DSO CH3", "DSO CH4"}));
        // The page creator is set on the class, not on this window, and is cleared for that
        // reason.
        VXNMainWindow::SetPageCreator(VirtualSubWindow::LogicAnalyzerPage, nullptr);
    }

private:
    StandInControl m_standIn;
};

LUMIDEX_TEST_MAIN(TestDsoStackScreenshot)
#include "TestDsoStackScreenshot.moc"
