/*
 * Checks when a change on a page counts as an edit by driving a PageChangeWatch directly, without
 * a page or a GUI. Rebuild guards suspend edits for their scope, while settings are compared as
 * text with the last text kept.
 */
#include "TestSuites.h"

#include "lapage/core/PageChangeWatch.h"

#include <QtTest>

// Which reports of a page's parts are edits.
class TestPageChangeWatch : public QObject
{
    Q_OBJECT

private slots:
    void rebuildsHoldOffEdits();
    void settingsCountOnlyWhenTheyDiffer();
};

void TestPageChangeWatch::rebuildsHoldOffEdits()
{
    PageChangeWatch watch;
    QVERIFY(watch.CountsAsEdit());
    {
        PageChangeWatch::Rebuild outer(watch);
        QVERIFY(!watch.CountsAsEdit());
        {
            PageChangeWatch::Rebuild inner(watch);
            QVERIFY(!watch.CountsAsEdit());
        }
        // The inner guard's end must not lift the outer hold, so a plain flag cleared by each
        // guard would fail here.
        QVERIFY(!watch.CountsAsEdit());
        watch.KeepSettings("old");
        // The text differs from "old", yet the open guard keeps it from counting.
        QVERIFY(!watch.SettingsEdited("read back"));
    }
    QVERIFY(watch.CountsAsEdit());
}

void TestPageChangeWatch::settingsCountOnlyWhenTheyDiffer()
{
    PageChangeWatch watch;
    watch.KeepSettings("rate 200 MHz");
    QVERIFY(!watch.SettingsEdited("rate 200 MHz")); // a dialog left unchanged
    QVERIFY(watch.SettingsEdited("rate 100 MHz"));
    // Reporting an edit also keeps the new text, so the same text counts once.
    QVERIFY(!watch.SettingsEdited("rate 100 MHz")); // already counted
    QVERIFY(watch.SettingsEdited("rate 200 MHz")); // and back again
    watch.KeepSettings("saved");
    QVERIFY(!watch.SettingsEdited("saved"));
}

LUMIDEX_TEST_GUILESS_MAIN(TestPageChangeWatch)
#include "TestPageChangeWatch.moc"
