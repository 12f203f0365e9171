// The probe setup as a user meets it, under the X server: the eMMC page of
// the Protocol Settings dialog with its probe panel and drawing, the eMMC
// custom probe page with its pins joined to the drawing, and the NAND and
// I/O channel dialogs. The pictures go to build/<flavour>/screens. The
// channel widgets' idle threads end with their pages on a device whose
// slots hold probes 1 and 5.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/ui/cCommonSetDlg.h"
#include "storage/ui/KDN_ChannelWidget.h"
#include "storage/ui/KDN_PAProtocolDlg.h"
#include "storage/ui/cCustChSettings.h"
#include "storage/ui/cCustNAND.h"
#include "storage/ui/cDetectProbe.h"
#include "storage/ui/cPACustContainer.h"
#include "storage/ui/cPACustPages.h"
#include "trigger/storage/sd/ui/SDTriggerPictures.h"

#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {
QString Screen(const char *name)
{
    QDir().mkpath(QStringLiteral(LUMIDEX_SCREENS_DIR));
    return QStringLiteral(LUMIDEX_SCREENS_DIR "/") + QLatin1String(name);
}

void ShowAndSave(QWidget &w, const char *name)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(50);
    QVERIFY(w.grab().save(Screen(name)));
}
} // namespace

class TestProbeSetupScreens : public StandInSuite
{
    Q_OBJECT

private slots:
    void emmcSettingsPage_data()
    {
        QTest::addColumn<int>("openMs");
        QTest::newRow("closed at once") << 0;
        QTest::newRow("closed later") << 800;
    }
    void emmcSettingsPage()
    {
        QFETCH(int, openMs);
        QString error;
        BusWindowRun run;
        PASubWindow *page =
            run.Open(standIn, EMMCLayout::kReportedId,
                     QStringLiteral("pa-emmc E rate=50000000 frames=\"C17:00000000 R1:00000900\"\n"), &error,
                     320, {}, QStringLiteral("probes = 1,5\n"));
        QVERIFY2(page, qPrintable(error));
        std::atomic<int> endedWithWidget{0};
        std::atomic<int> ended{0};
        QPointer<KDN_ChannelWidget> probe;
        {
            KDN_PAProtocolDlg dialog(page, page);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            cCommonSetDlg *settings = dialog.SettingsPage();
            QVERIFY(settings);
            probe = settings->findChild<KDN_ChannelWidget *>();
            QVERIFY(probe && probe->isVisible());
            const cDetectProbe *thread = probe->DetectThread();
            QVERIFY(thread);
            QPointer<KDN_ChannelWidget> owner = probe;
            connect(
                thread, &QThread::finished, this,
                [&ended, &endedWithWidget, owner] {
                    ++ended;
                    if (owner)
                        ++endedWithWidget;
                },
                Qt::DirectConnection);
            if (openMs) {
                QTest::qWait(openMs);
                QCOMPARE(thread->RanAt(), QThread::LowPriority);
                // The drawing of the default eMMC probe is shown.
                auto *view = probe->findChild<QGraphicsView *>(QStringLiteral("m_ProbeImg"));
                QVERIFY(view && view->scene() && view->scene()->items().size() == 1);
                QVERIFY(dialog.grab().save(Screen("probe-setup-emmc.png")));
            }
        }
        // Every page's thread ended, each while its widget still stood.
        QTRY_VERIFY(probe.isNull());
        QVERIFY(ended >= 1);
        QCOMPARE(endedWithWidget.load(), ended.load());
    }

    void customChannelEmmc()
    {
        LoadSDTriggerPictures();
        CustomProbeContainer block{};
        SetDefaultContainer(block);
        InitLaChannelRecord(block.laSlotA);
        InitLaChannelRecord(block.laSlotB);
        cPACustContainer dialog(block, false, 1);
        dialog.findChild<QPushButton *>(QStringLiteral("defaultButton"))->click();
        auto *page = qobject_cast<cPACustMMC *>(dialog.CurrentPage());
        QVERIFY(page);
        ShowAndSave(dialog, "custom-channel-emmc.png");
        const QImage shot = page->grab().toImage();
        // Every pin carries a line: each connector is drawn in the pins'
        // green, and the drawing is in its view.
        for (int pin = 0; pin < EmmcPins::kPins; ++pin) {
            const QLine line = page->ConnectorLine(pin);
            const QPoint mid((line.x1() + line.x2()) / 2, line.y1());
            QCOMPARE(shot.pixelColor(mid * shot.devicePixelRatio()), cPACustMMC::ConnectorColor());
        }
        auto *view = page->findChild<QGraphicsView *>(QStringLiteral("m_Image"));
        QVERIFY(view && view->scene()->items().size() == 1);
    }

    void nandChannelSettings()
    {
        cCustNANDData block;
        SetDefaultNandChannels(block);
        block.SetSampleRate(500000000);
        cCustNAND dialog(block);
        ShowAndSave(dialog, "nand-channel-settings.png");
    }

    void ioChannelSettings()
    {
        LaChannelRecord record{};
        InitLaChannelRecord(record);
        for (int i = 12; i < 32; ++i)
            record.u16Map[i] = 255;
        ChannelBudget budget;
        budget.primaryPage = 1;
        budget.pages[1] = {32, 16};
        cCustChSettings dialog(record, budget);
        ShowAndSave(dialog, "io-channel-settings.png");
    }
};

LUMIDEX_TEST_MAIN(TestProbeSetupScreens)
#include "TestProbeSetupScreens.moc"
