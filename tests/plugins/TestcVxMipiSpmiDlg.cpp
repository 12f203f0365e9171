/*
 * Drives the SPMI settings dialog and its colour box through their widgets and checks what they
 * show and what lands in LA_DECODE_PARAM. The dialog tests prepare the block first, because the
 * dialog fills its controls from it on construction, then set controls and call the OK, Cancel or
 * Default slot directly. The block is shared by the class and cleared by init(). The last test
 * instead loads the built plug-in and answers its dialog through the modal helper.
 */
#include "ModalDriver.h"
#include "TestSuites.h"

#include "plugins/spmi/core/SpmiSettings.h"
#include "plugins/spmi/ui/CColorPicker.h"
#include "plugins/spmi/ui/cVxMipiSpmiDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLibrary>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtTest>

#include <cstring>
#include <memory>

class TestcVxMipiSpmiDlg : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LA_DECODE_PARAM> m_param{new LA_DECODE_PARAM};

private slots:
    void init()
    {
        // Defaults are not applied here, so the block counts as unwritten, with iSettingWord 0,
        // unless the test changes that.
        std::memset(m_param.get(), 0, sizeof(LA_DECODE_PARAM));
        m_param->iChannelsOffered = 32;
    }

    // A closed colour box shows its colour, not the setting's number, and
    // opens the list of the sixteen colours.
    void testClosedColourBoxShowsItsColour_data()
    {
        QTest::addColumn<int>("setting");
        for (int setting : {0, 10, 1, 9, 15})
            QTest::addRow("setting %d", setting) << setting;
    }

    void testClosedColourBoxShowsItsColour()
    {
        QFETCH(int, setting);
        CColorPicker box;
        box.resize(80, 24);
        box.setCurrentIndex(setting);
        // grab() renders the widget without showing it, so the closed box can be read pixel by
        // pixel.
        const QImage image = box.grab().toImage();
        const QColor colour = CColorPicker::SettingColor(setting);
        QStyleOptionComboBox option;
        // The style works out the edit field from this option, so it needs the box's own size and
        // state first.
        option.initFrom(&box);
        const QRect field =
            box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
        QCOMPARE(image.pixelColor(field.center()), colour);
        // Inside the swatch there is nothing but the colour: no number.
        int others = 0;
        // Four pixels off each side keep the frame out of the count.
        const QRect inner = field.adjusted(4, 4, -4, -4);
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            for (int x = inner.left(); x <= inner.right(); ++x)
                others += image.pixelColor(x, y) != colour ? 1 : 0;
        }
        QCOMPARE(others, 0);
        QCOMPARE(box.count(), 16);
    }

    void testUnwrittenBlockShowsDefaultsAndCancelKeepsIt()
    {
        m_param->iChannelMap[0] = 9;
        // Neither value may show up: with iSettingWord 0 the dialog is expected to display
        // channels 0 and 1 and colour 10.
        m_param->iSettings[1] = 0x11111111;
        const QByteArray before(reinterpret_cast<const char *>(m_param.get()), sizeof(LA_DECODE_PARAM));
        cVxMipiSpmiDlg dlg(m_param.get());
        QCOMPARE(dlg.SclkSpin()->value(), 0);
        QCOMPARE(dlg.SdatSpin()->value(), 1);
        QCOMPARE(dlg.ColourBox(1)->currentIndex(), 10);
        dlg.on_bnCancel_clicked();
        QCOMPARE(m_param->iAccepted, 2);
        // Cancel may change iAccepted alone. Setting it back to its earlier 0 lets the byte
        // compare catch a change anywhere else in the block.
        m_param->iAccepted = 0;
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(m_param.get()), sizeof(LA_DECODE_PARAM)), before);
    }

    void testSpinRangeFollowsTheChannelsOffered()
    {
        m_param->iChannelsOffered = 16;
        cVxMipiSpmiDlg dlg(m_param.get());
        // Channels count from 0, so 16 offered end at 15.
        QCOMPARE(dlg.SclkSpin()->maximum(), 15);
        QCOMPARE(dlg.SdatSpin()->maximum(), 15);
    }

    void testChannelText_data()
    {
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("text");
        // The leading space is part of the text; the pod shift moves the letter and leaves the
        // number.
        QTest::newRow("channel number") << 0u << " CH 33";
        QTest::newRow("pod letter") << uint(LA_FLAG_CHANNEL_POD_TEXT) << " B1";
        QTest::newRow("pod letter moved on")
            << uint(LA_FLAG_CHANNEL_POD_TEXT | LA_FLAG_CHANNEL_POD_SHIFT) << " C1";
    }
    void testChannelText()
    {
        QFETCH(uint, flags);
        QFETCH(QString, text);
        // 33 needs more than the 32 channels set by init(), or the spin box would clamp it to 31.
        // The count has to be in place before the dialog takes its range from it.
        m_param->iChannelsOffered = 64;
        m_param->u32Flags = flags;
        SpmiSettings::ApplyDefaults(m_param.get());
        cVxMipiSpmiDlg dlg(m_param.get());
        dlg.SclkSpin()->setValue(33);
        QCOMPARE(dlg.SclkText()->text(), text);
    }

    void testOkStoresTheControls()
    {
        SpmiSettings::ApplyDefaults(m_param.get());
        m_param->iSettings[0] = 0x40000; // a bit of its own that stays
        cVxMipiSpmiDlg dlg(m_param.get());
        dlg.SclkSpin()->setValue(4);
        // The same channel for both lines is accepted and stored as it is.
        dlg.SdatSpin()->setValue(4);
        dlg.FromBox()->setCurrentIndex(2);
        dlg.ToBox()->setCurrentIndex(6);
        dlg.VersionBox()->setCurrentIndex(1);
        dlg.ArbitrationOffBox()->setChecked(true);
        dlg.ColourBox(9)->setCurrentIndex(15);
        dlg.on_bnOK_clicked();
        QCOMPARE(m_param->iChannelMap[0], 4);
        QCOMPARE(m_param->iChannelMap[1], 4);
        // From index 2 gives 0x2, To index 6 gives 0x60, the version and the check box account for
        // 0x100 and 0x1000, and with 0x40000 kept the word is 0x41162.
        QCOMPARE(uint(m_param->iSettings[0]), 0x40000u | 0x1000u | 0x100u | 0x60u | 0x2u);
        QCOMPARE(SpmiSettings::ColourSetting(m_param.get(), 9), 15);
        QCOMPARE(m_param->iAccepted, 1);
        QCOMPARE(m_param->iSettingWord, 1);
    }

    void testDefaultButtonWritesTheDefaults()
    {
        // Marks the block as written, so the dialog starts from channel 7 and not from the default
        // 0.
        m_param->iSettingWord = 1;
        m_param->iChannelMap[0] = 7;
        m_param->iSettings[0] = 0x1234;
        cVxMipiSpmiDlg dlg(m_param.get());
        QCOMPARE(dlg.SclkSpin()->value(), 7);
        dlg.on_bnDefault_clicked();
        QCOMPARE(dlg.SclkSpin()->value(), 0);
        // Default writes the block at once, without OK. The bits of the old 0x1234 all lie inside
        // the mask 0x1FFF, so none of them may remain.
        QCOMPARE(uint(m_param->iSettings[1]), SpmiSettings::DefaultColours1);
        QCOMPARE(uint(m_param->iSettings[0]) & 0x1FFFu, 0u);
    }

    // The plug-in's exported settings dialog run over a transient window
    // (a label popup, which closes and deletes itself once the dialog has
    // the focus): the dialog is no child of that window, so its going
    // takes nothing with it, and OK still stores.
    void testConfigDialogOutlivesATransientActiveWindow()
    {
        QLibrary plugin(QCoreApplication::applicationDirPath() + QStringLiteral("/" LUMIDEX_PLUGIN_SUBDIR "/VxMipiSpmi"));
        QVERIFY2(plugin.load(), qPrintable(plugin.errorString()));
        using ConfigDialogFn = void (*)(LA_DECODE_PARAM *, void *);
        const auto config = reinterpret_cast<ConfigDialogFn>(plugin.resolve("ConfigDialog"));
        QVERIFY(config);
        QWidget page;
        page.show();
        // QPointer turns null when the widget is deleted, whether by the test or by the widget
        // itself.
        QPointer<QWidget> popup = new QWidget(&page, Qt::SplashScreen);
        popup->show();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QApplication::setActiveWindow(popup);
        // The popup has to be the active window before the dialog opens, or the case under test
        // would not arise.
        QTRY_COMPARE(QApplication::activeWindow(), popup.data());
        SpmiSettings::ApplyDefaults(m_param.get());
        // Stays false if no dialog comes up, so that fails the test as well.
        bool survived = false;
        // The plug-in's dialog class is the plug-in's own copy: it is found
        // and answered as a user would, by its OK button.
        onNextModal([&](QWidget *dialog) {
            QPointer<QWidget> watched = dialog;
            delete popup.data();
            survived = !watched.isNull();
            if (!watched)
                return;
            for (QPushButton *b : watched->findChildren<QPushButton *>()) {
                if (b->text() == QLatin1String("OK")) {
                    // The click closes the dialog, so the search ends here and does not touch it
                    // again.
                    b->click();
                    return;
                }
            }
        });
        // Returns only after the dialog has been answered, so the handler is registered first and
        // can capture locals by reference.
        config(m_param.get(), nullptr);
        QVERIFY(survived);
        QCOMPARE(m_param->iAccepted, 1);
    }
};

LUMIDEX_TEST_MAIN(TestcVxMipiSpmiDlg)
#include "TestcVxMipiSpmiDlg.moc"
