// The program as a user meets it (ProgramAsUsedFixture.h): pages beside simulated instruments, a message over them, many tabs, and a start of the program itself.

#include "ProgramAsUsedFixture.h"
#include "TestSuites.h"

class TestProgramAsUsed : public ProgramAsUsedFixture
{
    Q_OBJECT

private slots:
    void pagesWithoutAFreeInstrumentAreUsable();
    void messageOverThePagesKeepsTheTabs();
    void manyTabsKeepTheStatusReadable();
    void normalStartPrintsNoWarning();
};

// A new page that finds both instruments taken is usable at once: its
// ribbon is enabled and Connect opens the device list.
void TestProgramAsUsed::pagesWithoutAFreeInstrumentAreUsable()
{
    startWindow();
    for (int i = 0; i < 3; ++i)
        QVERIFY(addPage());
    QVERIFY(page(0)->iVMIndex < DeviceLib::kNoSlot);
    LaSubWindow *third = page(2);
    QCOMPARE(third->iVMIndex, DeviceLib::kNoSlot);
    QTRY_VERIFY_WITH_TIMEOUT(page(1)->pToolBar->isEnabled() && third->pToolBar->isEnabled(), 3000);
    QTest::qWait(200);
    const QImage shot = shoot("1-third-page-ribbon");

    // The captions of an enabled ribbon are drawn black, a disabled one's
    // grey: the picture shows Connect, Go and Memory in black.
    LaToolBarForm *form = third->pToolBar->Form();
    for (QToolButton *button : {form->bnConnectDevLa, form->bnLaStart, form->bnLaMemory}) {
        QVERIFY(button->isEnabled());
        const QRect caption(0, button->height() - 24, button->width(), 22);
        QVERIFY2(darkPixels(shot, onScreen(button, caption)) > 10, qPrintable(button->objectName()));
    }

    QString dialogClass;
    onNextModal([this, &dialogClass](QWidget *modal) {
        dialogClass = QString::fromLatin1(modal->metaObject()->className());
        shoot("1-third-page-device-list");
        modal->close();
    });
    form->bnConnectDevLa->click();
    QCOMPARE(dialogClass, QStringLiteral("PADeviceDlg"));
}

// A damaged file opened over two pages: while its message is up the tabs
// are there and the page that was shown is shown again, with its data.
void TestProgramAsUsed::messageOverThePagesKeepsTheTabs()
{
    startWindow();
    LaSubWindow *first = addPage();
    QVERIFY(first);
    QVERIFY(capture(first));
    QVERIFY(addPage());
    // Back to the first page, which holds the capture.
    m_window->MdiArea()->setActiveSubWindow(m_window->SubWindows().first());
    QTRY_VERIFY(!first->Area()->Store()->IsEmpty());
    const QString bad = m_home->path() + "/damaged.VKW";
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\xA5'));
    file.close();

    bool tabsShown = false;
    int tabs = 0;
    bool pageWithData = false;
    QImage shot;
    QString message;
    onNextModalOf<QMessageBox>([&](QMessageBox *box) {
        QWidget *modal = box;
        message = box->text();
        tabsShown = m_window->pTabBar && m_window->pTabBar->isVisible();
        tabs = m_window->pTabBar ? m_window->pTabBar->count() : 0;
        pageWithData = m_window->MdiArea()->currentSubWindow() == m_window->SubWindows().first() &&
                       !first->Area()->Store()->IsEmpty() && first->isVisible();
        shot = shoot("8-message-over-the-pages");
        modal->close();
    });
    m_window->onOpenFile(bad);
    QCOMPARE(message, QStringLiteral("The file is not validated."));
    QVERIFY(tabsShown);
    QCOMPARE(tabs, 2);
    QVERIFY(pageWithData);
    // The picture: the tab texts are there, and the page's view shows its
    // traces, not the dotted rows of a page without data.
    QVERIFY(darkPixels(shot, onScreen(m_window->pTabBar, m_window->pTabBar->rect())) > 50);
    WaveformArea *area = first->Area();
    const QColor colour(LabelColor(area->Model().labels.Label(0).iColorIdx));
    const QRect row = onScreen(area, QRect(area->ViewRect.left(), area->ViewRect.top() + 10,
                                           area->ViewRect.width(), 1));
    int coloured = 0;
    for (int x = row.left(); x <= row.right(); ++x)
        coloured += shot.pixelColor(x, row.top()) == colour ? 1 : 0;
    QVERIFY2(coloured > row.width() / 2, qPrintable(QString::number(coloured)));
    QCOMPARE(m_window->PageCount(), 2);
}

// With many pages the status line still shows the demo model's name.
void TestProgramAsUsed::manyTabsKeepTheStatusReadable()
{
    QVERIFY(m_standIn.configure(QString()));
    QVERIFY(DeviceLib::Load());
    startWindow();
    for (int i = 0; i < 10; ++i)
        QVERIFY(addPage());
    LaSubWindow *last = page(9);
    QTRY_VERIFY_WITH_TIMEOUT(last->DeviceLabel()->text().startsWith(QStringLiteral("Demo mode-")), 3000);
    QTest::qWait(200);
    shoot("11-many-tabs-status");
    QLabel *status = last->DeviceLabel();
    QVERIFY2(status->width() >= status->fontMetrics().horizontalAdvance(status->text()),
             qPrintable(QStringLiteral("\"%1\" in %2 pixels").arg(status->text()).arg(status->width())));
}

// The program itself started on a page file prints no Qt warning.
void TestProgramAsUsed::normalStartPrintsNoWarning()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    const QString file = m_home->path() + "/start.VKW";
    QVERIFY(m_window->RunSaveJob(p, file, m_window->SubWindows().first(), QString()));
    p->SetDataChanged(false);
    m_window->hide();

    const QString runtime = m_home->path() + "/runtime";
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_home->path());
    env.insert("XDG_CONFIG_HOME", m_home->path() + "/.config");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("TMPDIR", m_home->path());
    env.insert("LUMIDEX_STANDIN_DEVICES", "2");
    env.remove("QT_QPA_PLATFORM");
    env.remove("LUMIDEX_TEST");
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationDirPath() + "/LUMIDEX", {file});
    QVERIFY(program.waitForStarted());
    // The splash, the window and the page of the file, its first channel
    // drawn in the channel's colour.
    const QRgb firstChannel = ChannelColor(0);
    QVERIFY(ShootScreenUntil(m_screens + "/as-used-13-started-on-a-page-file.png", [firstChannel](const QImage &shot) {
        int drawn = 0;
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2)
                drawn += shot.pixel(x, y) == firstChannel ? 1 : 0;
        }
        return drawn > 1000;
    }));
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();
    const QStringList lines = QString::fromLocal8Bit(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    // Qt's own messages begin with the class that warns ("QCssParser::...",
    // "QWidget::...").
    const QRegularExpression qtMessage(QStringLiteral("^Q[A-Za-z]+(::[A-Za-z]+)?:"));
    for (const QString &line : lines)
        QVERIFY2(!qtMessage.match(line).hasMatch(), qPrintable(line));
}

LUMIDEX_TEST_MAIN(TestProgramAsUsed)
#include "TestProgramAsUsed.moc"
