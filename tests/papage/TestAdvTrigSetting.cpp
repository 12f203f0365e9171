// The advanced trigger settings panel as a user drives it: the unit
// buttons, the random groups' check boxes, OK storing into the settings
// file and a new panel showing what was stored, Cancel storing nothing;
// the protocol-analyzer page hosting it in the packet table's menu.

#include "TestSuites.h"

#include "papage/ui/AdvTrigSetting.h"
#include "papage/ui/PASubWindow.h"

#include "app/kit/VxTableView.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestHome.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// Returns null when no descendant of the panel has both this object name and this type, so a
// renamed widget shows up here first.
template <typename T> T *Child(QWidget *panel, const char *name)
{
    return panel->findChild<T *>(QLatin1String(name));
}

// A file that does not open reads as empty, the same as an empty file, so comparing with non-empty
// expected bytes also proves that the file exists.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestAdvTrigSetting : public QObject
{
    Q_OBJECT

private:
    TestHome home;

    // One home serves all the tests of this class, so each test that names a file uses its own
    // subfolder and cannot see what another one stored.
    QString File(const char *name) const { return home.path() + QLatin1Char('/') + QLatin1String(name); }

private slots:
    void unitButtonsStepThroughTheUnits_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("minimum") << "bnMinTimeUnit";
        QTest::newRow("maximum") << "bnMaxTimeUnit";
        QTest::newRow("step") << "bnTimeStepUnit";
    }
    void unitButtonsStepThroughTheUnits()
    {
        QFETCH(QString, button);
        // The braces matter: with parentheses this line would declare a function taking a QString
        // instead of building a panel.
        AdvTrigSetting panel{QString()};
        QPushButton *unit = Child<QPushButton>(&panel, qPrintable(button));
        QVERIFY(unit);
        QStringList seen{unit->text()};
        // Four clicks give five readings with the starting one, enough to see every unit and the
        // wrap from s back to ns.
        for (int i = 0; i < 4; ++i) {
            unit->click();
            seen << unit->text();
        }
        QCOMPARE(seen, QStringList({"ns", "us", "ms", "s", "ns"}));
        // Only its own field's unit moves.
        for (const char *other : {"bnMinTimeUnit", "bnMaxTimeUnit", "bnTimeStepUnit"})
            QCOMPARE(Child<QPushButton>(&panel, other)->text(), QStringLiteral("ns"));
    }

    void checkBoxesEnableTheirRandomCount_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("other");
        QTest::newRow("random time") << "ckRandomTime" << "sbTimeRandCount" << "sbPCRandCount";
        QTest::newRow("random counter") << "ckRandCounter" << "sbPCRandCount" << "sbTimeRandCount";
    }
    void checkBoxesEnableTheirRandomCount()
    {
        QFETCH(QString, box);
        QFETCH(QString, enabled);
        QFETCH(QString, other);
        AdvTrigSetting panel{QString()};
        QCheckBox *check = Child<QCheckBox>(&panel, qPrintable(box));
        QSpinBox *own = Child<QSpinBox>(&panel, qPrintable(enabled));
        QSpinBox *theOther = Child<QSpinBox>(&panel, qPrintable(other));
        // Checked before use, so a misspelt name in a data row fails that row instead of
        // dereferencing null.
        QVERIFY(check && own && theOther);
        QVERIFY(!own->isEnabled() && !theOther->isEnabled());
        check->click();
        QVERIFY(own->isEnabled());
        QVERIFY(!theOther->isEnabled());
        // The second click shows that the count follows the box both ways, not just that ticking
        // it enables the count.
        check->click();
        QVERIFY(!own->isEnabled());
    }

    // Covers the whole round trip: widget values, the corrections OK makes, the file's bytes and a
    // second panel filled from that file. The inputs are wrong on purpose: both minimums exceed
    // their maximums and the step is too small.
    void okStoresAndANewPanelShowsIt()
    {
        const QString file = File("ok/UserEnv_PA.vxr");
        AdvTrigSetting panel(file);
        Child<QLineEdit>(&panel, "edMinTime")->setText("10");
        Child<QPushButton>(&panel, "bnMinTimeUnit")->click(); // us
        Child<QLineEdit>(&panel, "edMaxTime")->setText("5");
        Child<QPushButton>(&panel, "bnMaxTimeUnit")->click(); // us
        // The step's unit button is not clicked, so this is 1 ns, which OK raises to the least
        // step of 5.
        Child<QLineEdit>(&panel, "edTimeStep")->setText("1");
        Child<QCheckBox>(&panel, "ckRandCounter")->click();
        Child<QSpinBox>(&panel, "sbPCRandCount")->setValue(12);
        Child<QSpinBox>(&panel, "sbCountMin")->setValue(30);
        Child<QSpinBox>(&panel, "sbCountMax")->setValue(20);
        Child<QPushButton>(&panel, "bnOK")->click();
        QCOMPARE(panel.result(), int(QDialog::Accepted));
        QVERIFY2(panel.StoreError().isEmpty(), qPrintable(panel.StoreError()));
        // Exact bytes pin the key order, the CRLF line ends and the closing semicolons. Times are
        // stored in ns whatever unit was shown: 10 us and 5 us are swapped to 5000 and 10000. The
        // counts 30 and 20 are swapped too, and the flag value 8 is the one ticked box,
        // ckRandCounter.
        QCOMPARE(FileBytes(file), QByteArray("[AdvTrig_TimeMin]\r\n5000;\r\n"
                                             "[AdvTrig_TimeMax]\r\n10000;\r\n"
                                             "[AdvTrig_TimeStep]\r\n5;\r\n"
                                             "[AdvTrig_CountMin]\r\n20;\r\n"
                                             "[AdvTrig_CountMax]\r\n30;\r\n"
                                             "[AdvTrig_Flag]\r\n8;\r\n"
                                             "[AdvTrig_TimeRandCount]\r\n0;\r\n"
                                             "[AdvTrig_PCRandCount]\r\n12;\r\n"));

        // Built after the store, so its values can only come from the file. 5000 ns divides evenly
        // into us and shows as 5 us, while the 5 ns step is no whole number of us and stays in ns.
        AdvTrigSetting again(file);
        QCOMPARE(Child<QLineEdit>(&again, "edMinTime")->text(), QStringLiteral("5"));
        QCOMPARE(Child<QPushButton>(&again, "bnMinTimeUnit")->text(), QStringLiteral("us"));
        QCOMPARE(Child<QLineEdit>(&again, "edMaxTime")->text(), QStringLiteral("10"));
        QCOMPARE(Child<QLineEdit>(&again, "edTimeStep")->text(), QStringLiteral("5"));
        QCOMPARE(Child<QPushButton>(&again, "bnTimeStepUnit")->text(), QStringLiteral("ns"));
        QVERIFY(Child<QCheckBox>(&again, "ckRandCounter")->isChecked());
        // No click happens on this panel, so the enabled state has to be set from the loaded flags
        // as well as from the boxes' clicks.
        QVERIFY(Child<QSpinBox>(&again, "sbPCRandCount")->isEnabled());
        QVERIFY(!Child<QSpinBox>(&again, "sbTimeRandCount")->isEnabled());
        QCOMPARE(Child<QSpinBox>(&again, "sbCountMin")->value(), 20);
        QCOMPARE(Child<QSpinBox>(&again, "sbPCRandCount")->value(), 12);
    }

    void cancelStoresNothing()
    {
        const QString file = File("cancel/UserEnv_PA.vxr");
        AdvTrigSetting panel(file);
        Child<QLineEdit>(&panel, "edMaxTime")->setText("9");
        Child<QPushButton>(&panel, "bnCancel")->click();
        QCOMPARE(panel.result(), int(QDialog::Rejected));
        // Also shows that opening the panel on a missing file does not create it.
        QVERIFY(!QFile::exists(file));
    }

    // Without a documents folder the panel closes as accepted and stores
    // nothing.
    void okWithoutAFileStillCloses()
    {
        AdvTrigSetting panel{QString()};
        Child<QLineEdit>(&panel, "edMaxTime")->setText("1");
        Child<QPushButton>(&panel, "bnOK")->click();
        QCOMPARE(panel.result(), int(QDialog::Accepted));
        // The dialog result alone does not tell whether the values reached a file; a caller has to
        // look at StoreError() for that.
        QVERIFY(!panel.StoreError().isEmpty());
        // The accepted values stay available without a file and are already corrected: 1 ns was
        // raised to the least maximum of 5.
        QCOMPARE(panel.Accepted().timeMax, qint64(5));
    }

    void thePageHostsThePanel()
    {
        PASubWindow page;
        QCOMPARE(page.AdvTrigFile(), home.settingsFolder() + QStringLiteral("UserEnv_PA.vxr"));
        const QString file = File("page/UserEnv_PA.vxr");
        // Redirects the store into this test's own subfolder. It has to come before the trigger,
        // and after the default path has been checked.
        page.SetAdvTrigFile(file);
        QAction *action = page.AdvTrigAction();
        QVERIFY(action);
        // Qt builds the context menu from the widget's own actions only under the
        // ActionsContextMenu policy, so both conditions are needed for the entry to appear.
        QVERIFY(page.Table()->actions().contains(action));
        QCOMPARE(page.Table()->contextMenuPolicy(), Qt::ActionsContextMenu);
        // Set up before trigger(), because the panel is modal and the handler has to be waiting
        // when it opens. Clicking OK inside the handler closes the panel and lets the trigger
        // return.
        onNextModalOf<AdvTrigSetting>([](AdvTrigSetting *panel) {
            Child<QLineEdit>(panel, "edMaxTime")->setText("2");
            Child<QPushButton>(panel, "bnMaxTimeUnit")->click();
            Child<QPushButton>(panel, "bnOK")->click();
        });
        action->trigger();
        // 2 with one click on the unit button is 2 us, stored as 2000 ns. Finding it in the
        // redirected file shows that the page passed its current path to the panel.
        QVERIFY(FileBytes(file).contains("[AdvTrig_TimeMax]\r\n2000;\r\n"));
    }
};

LUMIDEX_TEST_MAIN(TestAdvTrigSetting)
#include "TestAdvTrigSetting.moc"
