// The program as a user meets it (ProgramAsUsedFixture.h): the captions of the ribbon and of the dialogs: the device list's headers, the about box's logo, the save-as dialog's size.

#include "ProgramAsUsedFixture.h"
#include "TestSuites.h"

class TestProgramAsUsedDialogs : public ProgramAsUsedFixture
{
    Q_OBJECT

private slots:
    void ribbonCaptionsFit();
    void deviceListHeadersFit();
    void aboutLogoIsWhole();
    void saveAsDialogKeepsItsSize();
};

// Every caption of the ribbon fits its button at the default font on a
// 1600 x 1000 screen: each button is at least as wide as its text needs.
void TestProgramAsUsedDialogs::ribbonCaptionsFit()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    QTRY_VERIFY_WITH_TIMEOUT(p->pToolBar->isEnabled(), 3000);
    QTabWidget *tabs = p->pToolBar->Form()->tabWidget;
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        QTest::qWait(100);
        shoot(QStringLiteral("11-ribbon-%1").arg(t));
        for (QToolButton *button : tabs->widget(t)->findChildren<QToolButton *>()) {
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            QVERIFY2(button->width() >= button->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 \"%2\": %3 < %4")
                                    .arg(button->objectName(), button->text())
                                    .arg(button->width())
                                    .arg(button->sizeHint().width())));
        }
    }
}

// The device list's two first columns are as wide as their headers need.
void TestProgramAsUsedDialogs::deviceListHeadersFit()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    QTRY_VERIFY_WITH_TIMEOUT(p->pToolBar->isEnabled(), 3000);
    // The modal windows are closed first and looked at afterwards, so that
    // a failed look cannot leave one open.
    QStringList headers;
    QList<int> room; // the section's width less the width its header needs
    onNextModal([&](QWidget *modal) {
        shoot("11-device-list");
        if (auto *table = modal->findChild<QTableWidget *>(QStringLiteral("deviceTable"))) {
            for (int c = 0; c < 2; ++c) {
                headers << table->horizontalHeaderItem(c)->text();
                room << table->horizontalHeader()->sectionSize(c) - table->horizontalHeader()->sectionSizeHint(c);
            }
        }
        modal->close();
    });
    p->pToolBar->Form()->bnConnectDevLa->click();
    QCOMPARE(headers, (QStringList{"Device", "Serial Number"}));
    for (int c = 0; c < 2; ++c)
        QVERIFY2(room[c] >= 0, qPrintable(headers[c]));
}

// The About dialog shows its whole logo.
void TestProgramAsUsedDialogs::aboutLogoIsWhole()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    QTRY_VERIFY_WITH_TIMEOUT(p->pToolBar->isEnabled(), 3000);
    QRect logoShown;
    QRect dialogRect;
    int logoEdge = -1; // opaque pixels in the last column of the logo's picture
    onNextModal([&](QWidget *modal) {
        shoot("11-about");
        auto *logo = modal->findChild<QLabel *>(QStringLiteral("lbLogo"));
        const QPixmap pixmap = logo ? logo->pixmap(Qt::ReturnByValue) : QPixmap();
        if (!pixmap.isNull()) {
            const QRect picture =
                QStyle::alignedRect(Qt::LeftToRight, logo->alignment(), pixmap.size(), logo->contentsRect());
            logoShown = QRect(logo->mapTo(modal, picture.topLeft()), picture.size());
            dialogRect = modal->rect();
            const QImage image = pixmap.toImage();
            logoEdge = 0;
            for (int y = 0; y < image.height(); ++y)
                logoEdge += qAlpha(image.pixel(image.width() - 1, y)) > 0 ? 1 : 0;
        }
        modal->close();
    });
    p->pToolBar->Form()->bnAbout->click();
    // The whole logo lies inside the dialog, and is not cut inside its own
    // picture either: its right edge is clear.
    QVERIFY2(dialogRect.contains(logoShown), qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                                                            .arg(logoShown.width())
                                                            .arg(logoShown.height())
                                                            .arg(dialogRect.width())
                                                            .arg(dialogRect.height())));
    QCOMPARE(logoEdge, 0);
}

// The Save As dialog keeps its size however often it is opened, as the
// recent paths it offers pile up.
void TestProgramAsUsedDialogs::saveAsDialogKeepsItsSize()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    QVERIFY(capture(p));
    QList<QSize> sizes;
    for (int i = 0; i < 3; ++i) {
        const QString name =
            m_home->path() + QStringLiteral("/capture-of-the-%1-run").arg(QString(i * 12, QLatin1Char('x')));
        onNextModalOf<SaveAsSettingDlg>([&, i](SaveAsSettingDlg *dialog) {
            sizes << dialog->size();
            shoot(QStringLiteral("11-save-waveform-%1").arg(i + 1));
            dialog->findChild<QComboBox *>(QStringLiteral("cbFileDir"))->setEditText(name + ".VKW");
            dialog->findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
        });
        m_window->onSaveAs_triggered();
        QTRY_VERIFY(QFileInfo(name + ".VKW").size() > 0);
    }
    QCOMPARE(sizes.size(), 3);
    QCOMPARE(sizes[1], sizes[0]);
    QCOMPARE(sizes[2], sizes[0]);
}

LUMIDEX_TEST_MAIN(TestProgramAsUsedDialogs)
#include "TestProgramAsUsedDialogs.moc"
