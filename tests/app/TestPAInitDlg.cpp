/*
 * Checks the startup splash: its frameless look and layout around the picture, that Escape leaves
 * it open, and that new messages replace the shown text while a history keeps them.
 */
#include "TestSuites.h"

#include "app/ui/PAInitDlg.h"

#include <QGraphicsView>
#include <QLabel>
#include <QtTest>

class TestPAInitDlg : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void escapeDoesNotDismiss();
    void messages();
};

void TestPAInitDlg::form()
{
    PAInitDlg splash;
    QCOMPARE(splash.windowTitle(), QString("VXN Startup "));
    QCOMPARE(splash.MessageText(), QString("Initialize..."));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(splash.testAttribute(Qt::WA_TranslucentBackground));
    auto *view = splash.findChild<QGraphicsView *>("m_StartupImg");
    const QPixmap picture(":/image/res/startup_VK3K.png");
    QVERIFY(!picture.isNull());
    // The view is 10 pixels larger than the picture in each direction.
    QCOMPARE(view->size(), picture.size() + QSize(10, 10));
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    auto *label = splash.findChild<QLabel *>("m_StartupMsg");
    QVERIFY(label->geometry().bottom() <= picture.height());
    QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::black));
    QVERIFY(!splash.windowIcon().isNull());
}

void TestPAInitDlg::escapeDoesNotDismiss()
{
    PAInitDlg splash;
    splash.show();
    // A plain QDialog rejects itself on Escape, which would hide the splash.
    QTest::keyClick(&splash, Qt::Key_Escape);
    QVERIFY(splash.isVisible());
}

void TestPAInitDlg::messages()
{
    // The pause is static: it is set before the splash exists and stays 0 for later ones in this
    // process.
    PAInitDlg::SetMessagePause(0);
    PAInitDlg splash;
    splash.ShowStartupText("Device#1 VK3203-SN1");
    splash.ShowStartupText("Load File...");
    QCOMPARE(splash.MessageText(), QString("Load File..."));
    // The history holds both texts in order, without the initial "Initialize...".
    QCOMPARE(splash.MessageHistory(), (QStringList{"Device#1 VK3203-SN1", "Load File..."}));
}

LUMIDEX_TEST_MAIN(TestPAInitDlg)
#include "TestPAInitDlg.moc"
