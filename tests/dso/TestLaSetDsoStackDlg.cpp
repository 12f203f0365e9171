// The stacking dialog offscreen with a scripted scope: the controls of each
// brand, the test on the link's thread with the buttons off, the warnings it
// shows, a refused address octet, and what OK and Cancel leave.

#include "ScriptedStackDso.h"
#include "TestSuites.h"
#include "VisaSettingsFile.h"

#include "dso/core/CurrentStackDso.h"
#include "dso/core/DsoStackLink.h"
#include "dso/ui/cLaSetDsoStackDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

namespace {

// Gathers each message box under the dialog as "title: text", whether or not it is visible, so a
// box that was closed but not yet deleted still counts. Use BoxesInTurn where the order or
// visibility matters.
QStringList Boxes(QWidget &dialog)
{
    QStringList texts;
    for (QMessageBox *box : dialog.findChildren<QMessageBox *>())
        texts << box->windowTitle() + QLatin1String(": ") + box->text();
    return texts;
}

// The warning boxes in the order the user reads them: each closed with OK
// before the next may show; two at once end the list.
QStringList BoxesInTurn(QWidget &dialog)
{
    QStringList texts;
    // At most ten rounds, so a box that keeps coming back ends in a failed comparison and not in a
    // hanging test.
    for (int guard = 0; guard < 10; ++guard) {
        // A box may be opened through a queued call or by closing the one before it, so pending
        // events must run before the dialog is searched.
        QCoreApplication::processEvents();
        QList<QMessageBox *> shown;
        // Closed boxes can remain children of the dialog until they are deleted; only the visible
        // ones are what the user sees now.
        for (QMessageBox *box : dialog.findChildren<QMessageBox *>()) {
            if (box->isVisible())
                shown << box;
        }
        if (shown.isEmpty())
            break;
        if (shown.size() > 1) {
            // This entry matches none of the expected texts, so a test comparing the list fails
            // with the number of boxes in its message.
            texts << QStringLiteral("(%1 boxes at once)").arg(shown.size());
            break;
        }
        texts << shown.first()->windowTitle() + QLatin1String(": ") + shown.first()->text();
        // Each box has to carry an OK button: button() returns null for one that was not added.
        shown.first()->button(QMessageBox::Ok)->click();
    }
    return texts;
}

// A loopback port on which nothing listens.
quint16 SilentPort()
{
    // listen() without a port lets the system pick a free one. The server closes when it goes out
    // of scope on return, which leaves a port number that was just valid and has no listener.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// Reads the edits as they stand, not the settings, so it shows what the user would see.
QString Octets(const cLaSetDsoStackDlg &d)
{
    return QStringList{d.ed1stIP->text(), d.ed2ndIP->text(), d.ed3rdIP->text(), d.ed4thIP->text()}.join('.');
}

} // namespace

// Every test builds its own link and then the dialog on top of it. That order matters: locals are
// destroyed in reverse, so the dialog goes before the link it was given a pointer to.
class TestLaSetDsoStackDlg : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function and every data row, also after a failed one, so
    // no driver or script carries over into the next. The current driver is dropped first, while
    // the script is still installed.
    void cleanup()
    {
        CurrentStackDso::Set(nullptr);
        ScriptedStackDso::Uninstall();
    }

    void settingsNotValidOpenAsEmulation()
    {
        // Valid is left at its default while brand, address and model get values unlike the
        // expected ones, so anything taken over from these settings would show in the checks
        // below.
        DsoStackSettings in;
        in.Brand = DsoBrandTektronix;
        in.IpOctets = {{10, 0, 0, 7}};
        in.ModelName = QStringLiteral("old");
        DsoStackLink link;
        cLaSetDsoStackDlg d(in, &link);
        QCOMPARE(d.cbDSOBrand->currentIndex(), 0);
        QCOMPARE(d.cbDSOBrand->currentText(), QStringLiteral("Emulation"));
        QCOMPARE(Octets(d), QStringLiteral("192.168.1.3"));
        QVERIFY(!d.ed1stIP->isEnabled() && !d.ed4thIP->isEnabled());
        QVERIFY(!d.bnDsoConnect->isEnabled());
        QVERIFY(!d.gpConnectionType->isEnabled());
        QVERIFY(d.rdUSB->isChecked() && !d.rdEthernet->isChecked()); // not chosen yet: USB
        QCOMPARE(d.lbDSOModel->text(), QStringLiteral("Emulation"));
        QCOMPARE(d.cbDSOBrand->count(), 8);
        QCOMPARE(d.cbDSOBrand->itemText(6), QStringLiteral("Rohde & Schwarz"));
    }

    void eachBrandSetsItsConnectionControls_data()
    {
        // "group" is whether the user may choose between USB and Ethernet, "tcp" whether Ethernet
        // is selected and the address can be edited, "test" whether the connect button is enabled.
        // Rohde & Schwarz has the choice locked and Ethernet selected; Emulation has nothing to
        // test.
        QTest::addColumn<int>("brand");
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<bool>("test");
        QTest::newRow("KELVARIS") << 1 << false << false << true;
        QTest::newRow("Agilent") << 2 << true << false << true;
        QTest::newRow("Rohde & Schwarz") << 6 << false << true << true;
        QTest::newRow("Tektronix") << 7 << true << false << true;
        QTest::newRow("Emulation") << 0 << false << false << false;
    }
    void eachBrandSetsItsConnectionControls()
    {
        QFETCH(int, brand);
        QFETCH(bool, group);
        QFETCH(bool, tcp);
        QFETCH(bool, test);
        DsoStackLink link;
        cLaSetDsoStackDlg d(DsoStackSettings(), &link);
        // A combo box signals only a change of index, and the dialog opens on 0. For the Emulation
        // row the index therefore goes to 3 first, so that setting 0 is a real change.
        d.cbDSOBrand->setCurrentIndex(brand == 0 ? 3 : 0);
        d.cbDSOBrand->setCurrentIndex(brand);
        QCOMPARE(d.gpConnectionType->isEnabled(), group);
        QCOMPARE(d.rdEthernet->isChecked(), tcp);
        QCOMPARE(d.rdUSB->isChecked(), !tcp);
        QCOMPARE(d.ed2ndIP->isEnabled(), tcp);
        QCOMPARE(d.bnDsoConnect->isEnabled(), test);
        if (group) {
            d.rdEthernet->click();
            QVERIFY(d.ed3rdIP->isEnabled());
            d.rdUSB->click();
            QVERIFY(!d.ed3rdIP->isEnabled());
        }
    }

    void aTestRunsOffTheWindowAndShowsTheModel()
    {
        DsoScript script;
        // The delay keeps the connect under way while the disabled buttons and the ignored Cancel
        // are checked.
        script.connectDelayMs = 300;
        script.model = QStringLiteral("TDS 2024C");
        auto shared = ScriptedStackDso::Install(script);
        DsoStackLink link;
        cLaSetDsoStackDlg d(DsoStackSettings(), &link);
        d.cbDSOBrand->setCurrentIndex(DsoBrandTektronix);
        d.rdEthernet->click();
        d.ed4thIP->setText(QStringLiteral("77"));
        // The spy must exist before the click, or a signal sent early would be missed.
        QSignalSpy done(&d, &cLaSetDsoStackDlg::sig_TestFinished);
        d.bnDsoConnect->click();
        QVERIFY(d.IsTesting());
        QVERIFY(!d.okButton->isEnabled() && !d.cancelButton->isEnabled() && !d.bnDsoConnect->isEnabled());
        // Cancel meanwhile is not taken.
        d.cancelButton->click();
        // Waiting runs the event loop, which the result needs to get from the link's thread to the
        // dialog.
        QVERIFY(done.wait(5000));
        QCOMPARE(done.at(0).at(0).toBool(), true);
        QVERIFY(d.okButton->isEnabled() && d.bnDsoConnect->isEnabled());
        QCOMPARE(d.lbDSOModel->text(), QStringLiteral("TDS 2024C"));
        QCOMPARE(shared->guiCalls.load(), 0);
        // The address is packed with the first octet in the lowest byte: 4d is 77, 01 is 1, a8 is
        // 168 and c0 is 192. Only the last octet was typed; the others are the dialog's defaults.
        QCOMPARE(shared->Take().section(' ', 0, 0), QStringLiteral("Connect(4d01a8c0,1)"));
        d.okButton->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const DsoStackSettings &out = d.Settings();
        QCOMPARE(out.Valid, quint8(1));
        QCOMPARE(out.Brand, int(DsoBrandTektronix));
        QCOMPARE(out.ModelName, QStringLiteral("TDS 2024C"));
        QCOMPARE(out.ChannelCount, 4);
        QCOMPARE(out.ConnectionType, quint8(DsoConnectionTcpIp));
        QCOMPARE(out.IpOctets[3], 77);
    }

    void aFailedTestWarnsAndLeavesNoDriver_data()
    {
        QTest::addColumn<int>("lastError");
        QTest::addColumn<QStringList>("boxes");
        // The driver's report is the same in every row, so the second box depends on lastError
        // alone: 1 and 2 each add their own text, 3 adds none.
        QTest::newRow("no scope") << 1 << QStringList{"Error: ErrorCode: 0x3FFF0011", "Tracemole: Can't find the DSO!!"};
        QTest::newRow("no library") << 2 << QStringList{"Error: ErrorCode: 0x3FFF0011", "Tracemole: Can't find the VISA!!"};
        QTest::newRow("refused") << 3 << QStringList{"Error: ErrorCode: 0x3FFF0011"};
    }
    void aFailedTestWarnsAndLeavesNoDriver()
    {
        QFETCH(int, lastError);
        QFETCH(QStringList, boxes);
        DsoScript script;
        script.connects = false;
        script.lastError = lastError;
        script.reports << QStringLiteral("ErrorCode: 0x3FFF0011");
        auto shared = ScriptedStackDso::Install(script);
        DsoStackLink link;
        cLaSetDsoStackDlg d(DsoStackSettings(), &link);
        d.cbDSOBrand->setCurrentIndex(DsoBrandLeCroy);
        QSignalSpy done(&d, &cLaSetDsoStackDlg::sig_TestFinished);
        d.bnDsoConnect->click();
        QVERIFY(done.wait(5000));
        QCOMPARE(BoxesInTurn(d), boxes);
        QVERIFY(!CurrentStackDso::Get());
        // The driver may be destroyed a little after the signal arrives, so the count is polled
        // and not read once.
        QTRY_COMPARE(shared->alive.load(), 0);
        QVERIFY(!d.isHidden() || d.result() == 0);
        QCOMPARE(d.Settings().Connected, quint8(0));
    }

    void anUnreachableHostIsNoScope_data()
    {
        QTest::addColumn<int>("brand");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("errorCode"); // the driver's own box first
        QTest::newRow("R&S, nothing listening") << int(DsoBrandRohdeSchwarz) << "127.0.0.2" << true;
        QTest::newRow("R&S, no route") << int(DsoBrandRohdeSchwarz) << "192.0.2.1" << true;
        QTest::newRow("Tektronix, nothing listening") << int(DsoBrandTektronix) << "127.0.0.2" << true;
        QTest::newRow("HAMEG, nothing listening") << int(DsoBrandHameg) << "127.0.0.2" << true;
        QTest::newRow("LeCroy, nothing listening") << int(DsoBrandLeCroy) << "127.0.0.2" << false;
        QTest::newRow("Agilent, nothing listening") << int(DsoBrandAgilent) << "127.0.0.2" << false;
    }
    void anUnreachableHostIsNoScope()
    {
        QFETCH(int, brand);
        QFETCH(QString, host);
        QFETCH(bool, errorCode);
        // No script is installed here, unlike in the other connecting tests, so the attempt goes
        // to a real network port, taken from the VISA settings.
        VisaSettingsFile settings;
        settings.SetNetworkPort(SilentPort());
        QVERIFY(settings.Apply());
        DsoStackLink link;
        cLaSetDsoStackDlg d(DsoStackSettings(), &link);
        d.cbDSOBrand->setCurrentIndex(brand);
        // Rohde & Schwarz already has Ethernet selected and its group disabled, so there is
        // nothing to click.
        if (brand != DsoBrandRohdeSchwarz)
            d.rdEthernet->click();
        const QStringList octets = host.split('.');
        QLineEdit *const edits[4] = {d.ed1stIP, d.ed2ndIP, d.ed3rdIP, d.ed4thIP};
        for (int i = 0; i < 4; ++i) {
            // setText() works on a disabled edit too, so without this check a locked address would
            // go unnoticed.
            QVERIFY(edits[i]->isEnabled());
            edits[i]->setText(octets[i]);
        }
        QSignalSpy done(&d, &cLaSetDsoStackDlg::sig_TestFinished);
        d.bnDsoConnect->click();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.at(0).at(0).toBool(), false);
        const QStringList boxes = BoxesInTurn(d);
        QCOMPARE(boxes.size(), errorCode ? 2 : 1);
        if (errorCode)
            QVERIFY2(boxes.first().startsWith(QLatin1String("Error: ErrorCode: 0x")), qPrintable(boxes.first()));
        QCOMPARE(boxes.last(), QStringLiteral("Tracemole: Can't find the DSO!!"));
        QVERIFY(!CurrentStackDso::Get());
        // The address stays open to a correction.
        QVERIFY(d.ed1stIP->isEnabled() && d.ed4thIP->isEnabled() && d.bnDsoConnect->isEnabled());
    }

    void anOctetOutsideAByteIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("300") << "300";
        QTest::newRow("-1") << "-1";
        QTest::newRow("not a number") << "x1";
    }
    void anOctetOutsideAByteIsRefused()
    {
        QFETCH(QString, text);
        auto shared = ScriptedStackDso::Install();
        DsoStackLink link;
        cLaSetDsoStackDlg d(DsoStackSettings(), &link);
        d.cbDSOBrand->setCurrentIndex(DsoBrandAgilent);
        d.rdEthernet->click();
        d.ed1stIP->setText(text);
        d.bnDsoConnect->click();
        // No events are processed between the click and these checks: the refusal has to happen
        // within the click itself, before a driver is created.
        QVERIFY(!d.IsTesting());
        QCOMPARE(shared->created.load(), 0);
        QCOMPARE(Boxes(d).size(), 1);
        QVERIFY(Boxes(d).at(0).contains(QStringLiteral("0 to 255")));
        // Over USB the address is not used.
        d.rdUSB->click();
        // The bad octet is still in its edit, yet the test now runs and creates the one driver
        // counted below.
        QSignalSpy done(&d, &cLaSetDsoStackDlg::sig_TestFinished);
        d.bnDsoConnect->click();
        QVERIFY(done.wait(5000));
        QCOMPARE(shared->created.load(), 1);
    }

    void okWithoutATestKeepsTheSettingsThatCameIn()
    {
        DsoStackSettings in;
        in.Valid = 1;
        in.Brand = DsoBrandHameg;
        in.ModelName = QStringLiteral("HMO3054");
        in.ChannelCount = 4;
        in.IpOctets = {{10, 1, 2, 3}};
        DsoStackLink link;
        cLaSetDsoStackDlg d(in, &link);
        QCOMPARE(d.lbDSOModel->text(), QStringLiteral("HMO3054"));
        QCOMPARE(Octets(d), QStringLiteral("10.1.2.3"));
        // Choosing another brand without testing it changes only the controls; after OK the
        // settings still name the HAMEG scope.
        d.cbDSOBrand->setCurrentIndex(DsoBrandTektronix);
        d.okButton->click();
        QCOMPARE(d.Settings().Brand, int(DsoBrandHameg));
        QCOMPARE(d.Settings().ModelName, QStringLiteral("HMO3054"));
        QCOMPARE(d.Settings().Valid, quint8(1));
    }

    void okOnEmulationClearsTheSettings()
    {
        DsoStackSettings in;
        in.Valid = 1;
        in.Connected = 1;
        in.Brand = DsoBrandHameg;
        DsoStackLink link;
        cLaSetDsoStackDlg d(in, &link);
        // Emulation is the exception to the rule above: it cannot be tested, so OK alone is enough
        // to replace the settings.
        d.cbDSOBrand->setCurrentIndex(DsoBrandEmulation);
        d.okButton->click();
        QCOMPARE(d.Settings().Brand, 0);
        QCOMPARE(d.Settings().Valid, quint8(0));
        QCOMPARE(d.Settings().Connected, quint8(0));
    }
};

// The class has Q_OBJECT inside a .cpp, so its moc output must be included after the class
// definition for the test to link.
LUMIDEX_TEST_MAIN(TestLaSetDsoStackDlg)
#include "TestLaSetDsoStackDlg.moc"
