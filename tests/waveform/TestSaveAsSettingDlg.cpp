/*
 * Drives the Save As dialog without showing it, by finding its child widgets by object name,
 * setting them and clicking OK. The dialog's outside contacts are replaced through Services: a
 * settings file in a temporary directory, a counted answer to the restore question and a list that
 * records saved paths. Tests that construct two dialogs on the same settings file check what the
 * first one leaves for the second. A dialog built from cursor flags offers cursor ranges, one
 * built from a row count offers packet numbers.
 */
#include "TestSuites.h"

#include "waveform/ui/SaveAsSettingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Searches the dialog's children at any depth and gives null when no object has both this name and
// this type. The callers use the result at once, so the object names in the dialog are part of
// what these tests depend on.
template <typename T> T *child(QObject *dlg, const char *name)
{
    return dlg->findChild<T *>(QLatin1String(name));
}

} // namespace

class TestSaveAsSettingDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstUseAsksNothingAndKeepsDefaults();
    void changedChoicesOfferARestore();
    void defaultsKeepThePageFile();
    void okCompletesAndRemembersThePath();
    void onlyShownCursorsAreOffered();
    void packetRangeIsReturnedInOrder();
    void packetRangeAsksNoRestore();
    void bigTextExportShowsItsEstimate();

private:
    SaveAsSettingDlg::Services services();
    QTemporaryDir m_dir;
    QString m_file;
    int m_asked = 0;
    // Not reset by init, so a test that depends on the answer sets it before it constructs the
    // dialog.
    bool m_answer = false;
    QStringList m_saved;
    // One flag per cursor letter from A to Z: A, B and D are shown, C and the rest are not. The
    // gap at C makes list positions differ from letter positions.
    quint8 m_cursors[26] = {1, 1, 0, 1};
};

// QtTest calls this before each test function. The directory is shared by the whole run, so the
// file name carries the test's name; otherwise a test would find the choices stored by an earlier
// one and be asked about them.
void TestSaveAsSettingDlg::init()
{
    m_file = m_dir.filePath(QStringLiteral("UserEnv_LA_%1.vxr").arg(QTest::currentTestFunction()));
    m_asked = 0;
    m_saved.clear();
}

SaveAsSettingDlg::Services TestSaveAsSettingDlg::services()
{
    SaveAsSettingDlg::Services s;
    s.settingsFile = m_file;
    // The lambdas capture this, so counters and saved paths land in the test object. They replace
    // the question box, which would otherwise wait for a user.
    s.askRestore = [this] {
        ++m_asked;
        return m_answer;
    };
    s.readRecent = [](const QString &key) { return QStringList{QStringLiteral("/recent/") + key}; };
    s.saveRecent = [this](const QString &key, const QString &path) { m_saved << key + "=" + path; };
    return s;
}

void TestSaveAsSettingDlg::firstUseAsksNothingAndKeepsDefaults()
{
    SaveAsSettingDlg dlg(m_cursors, QStringLiteral("/w/page.VKW"), nullptr, services());
    QCOMPARE(m_asked, 0);
    QVERIFY(QFile::exists(m_file));
    QCOMPARE(child<QComboBox>(&dlg, "cbFileType")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(&dlg, "cbRangeStart")->currentText(), QStringLiteral("Buffer Start"));
    QCOMPARE(child<QComboBox>(&dlg, "cbRangeEnd")->currentText(), QStringLiteral("Buffer End"));
    QVERIFY(child<QCheckBox>(&dlg, "ckIncludeHeader")->isChecked());
    QVERIFY(child<QCheckBox>(&dlg, "ckIncludeTime")->isChecked());
    QVERIFY(!child<QCheckBox>(&dlg, "ckUseTimeS")->isChecked());
    // The page path given to the constructor does not enable OK by itself; the tests that click it
    // first enter a path in cbFileDir.
    QVERIFY(!child<QPushButton>(&dlg, "bnOK")->isEnabled());
}

void TestSaveAsSettingDlg::changedChoicesOfferARestore()
{
    {
        // The inner scope destroys the first dialog before the second reads the same settings
        // file. OK has stored the choices by then. The count of 1 further down covers both
        // dialogs: the first found nothing to restore and did not ask.
        SaveAsSettingDlg dlg(m_cursors, QString(), nullptr, services());
        child<QComboBox>(&dlg, "cbFileType")->setCurrentIndex(1);
        child<QCheckBox>(&dlg, "ckUseTimeS")->setChecked(true);
        child<QComboBox>(&dlg, "cbFileDir")->setEditText(QStringLiteral("/w/trans"));
        child<QPushButton>(&dlg, "bnOK")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    m_answer = true;
    SaveAsSettingDlg dlg(m_cursors, QString(), nullptr, services());
    QCOMPARE(m_asked, 1);
    QCOMPARE(child<QComboBox>(&dlg, "cbFileType")->currentIndex(), 1);
    QVERIFY(child<QCheckBox>(&dlg, "ckUseTimeS")->isChecked());
}

void TestSaveAsSettingDlg::defaultsKeepThePageFile()
{
    {
        SaveAsSettingDlg dlg(m_cursors, QString(), nullptr, services());
        child<QComboBox>(&dlg, "cbFileType")->setCurrentIndex(1);
        child<QComboBox>(&dlg, "cbFileDir")->setEditText(QStringLiteral("/w/trans"));
        child<QPushButton>(&dlg, "bnOK")->click();
    }
    m_answer = false;
    SaveAsSettingDlg dlg(m_cursors, QString(), nullptr, services());
    QCOMPARE(m_asked, 1);
    QCOMPARE(child<QComboBox>(&dlg, "cbFileType")->currentIndex(), 0);
}

void TestSaveAsSettingDlg::okCompletesAndRemembersThePath()
{
    SaveAsSettingDlg dlg(m_cursors, QString(), nullptr, services());
    QCOMPARE(child<QComboBox>(&dlg, "cbFileDir")->itemText(0), QStringLiteral("/recent/WFM_FILE"));
    // Position 1 is cursor A, but position 3 is cursor D, because the hidden C has no entry. The
    // option returns the letters' codes, while the settings file keeps the position, 3.
    child<QComboBox>(&dlg, "cbRangeStart")->setCurrentIndex(1);
    child<QComboBox>(&dlg, "cbRangeEnd")->setCurrentIndex(3);
    child<QCheckBox>(&dlg, "ckIncludeHeader")->setChecked(false);
    child<QComboBox>(&dlg, "cbFileDir")->setEditText(QStringLiteral("/w/page.vkw"));
    QVERIFY(child<QPushButton>(&dlg, "bnOK")->isEnabled());
    child<QPushButton>(&dlg, "bnOK")->click();
    // The suffix check is case-sensitive: "page.vkw" does not count as named and becomes
    // "page.vkw.VKW". The completed path, not the typed one, goes into the recent list.
    QCOMPARE(dlg.ChosenPath(), QStringLiteral("/w/page.vkw.VKW"));
    const SAVE_AS_OPTION o = dlg.Option();
    QCOMPARE(o.fileType, 0);
    QCOMPARE(o.rangeStart, int('A'));
    QCOMPARE(o.rangeEnd, int('D'));
    QCOMPARE(o.flags, int(SAVE_AS_OPTION::IncludeTimeColumn));
    QCOMPARE(m_saved, QStringList{QStringLiteral("WFM_FILE=/w/page.vkw.VKW")});
    SaveAsSettings::State stored;
    QVERIFY(SaveAsSettings::Load(m_file, stored));
    QCOMPARE(stored.rangeEndIndex, 3);
    QVERIFY(!stored.includeHeader);
}

void TestSaveAsSettingDlg::onlyShownCursorsAreOffered()
{
    SaveAsSettingDlg dlg(m_cursors, QString(), nullptr, services());
    QComboBox *start = child<QComboBox>(&dlg, "cbRangeStart");
    QStringList items;
    for (int i = 0; i < start->count(); ++i)
        items << start->itemText(i);
    QCOMPARE(items, (QStringList{"Buffer Start", "Cursor A", "Cursor B", "Cursor D"}));
    QCOMPARE(child<QComboBox>(&dlg, "cbRangeEnd")->itemData(3).toInt(), int('D'));
}

void TestSaveAsSettingDlg::packetRangeIsReturnedInOrder()
{
    SaveAsSettingDlg dlg(500, QString(), nullptr, services());
    QCOMPARE(child<QLineEdit>(&dlg, "edRangeEnd")->text(), QStringLiteral("500"));
    QCOMPARE(child<QComboBox>(&dlg, "cbFileType")->count(), 1);
    child<QLineEdit>(&dlg, "edRangeStart")->setText(QStringLiteral("50"));
    child<QLineEdit>(&dlg, "edRangeEnd")->setText(QStringLiteral("10"));
    child<QComboBox>(&dlg, "cbFileDir")->setEditText(QStringLiteral("/w/pa"));
    child<QPushButton>(&dlg, "bnOK")->click();
    QCOMPARE(dlg.RangeStart(), 10);
    QCOMPARE(dlg.RangeEnd(), 50);
    QCOMPARE(dlg.ChosenPath(), QStringLiteral("/w/pa.VKW"));
}

// A PA page has no choice of the LA page's to restore: neither its first
// nor a later Save As asks, and each proposes every row.
void TestSaveAsSettingDlg::packetRangeAsksNoRestore()
{
    // Both rounds share one settings file. The second page has fewer rows, so an end of 500 left
    // over from the first would show up against the expected 20.
    for (int rows : {500, 20}) {
        SaveAsSettingDlg dlg(rows, QString(), nullptr, services());
        QCOMPARE(child<QLineEdit>(&dlg, "edRangeStart")->text(), QStringLiteral("1"));
        QCOMPARE(child<QLineEdit>(&dlg, "edRangeEnd")->text(), QString::number(rows));
        child<QComboBox>(&dlg, "cbFileDir")->setEditText(QStringLiteral("/w/pa"));
        child<QPushButton>(&dlg, "bnOK")->click();
        QCOMPARE(dlg.RangeStart(), 1);
        QCOMPARE(dlg.RangeEnd(), rows);
    }
    QCOMPARE(m_asked, 0);
}

void TestSaveAsSettingDlg::bigTextExportShowsItsEstimate()
{
    SaveAsSettingDlg::Services s = services();
    // Type 1 is estimated at 3 * 2^30 bytes, which reads "3GB"; the other types get 1000 bytes,
    // too little for the label to appear.
    s.estimate = [](int type, int, int) { return type == 1 ? quint64(3) << 30 : quint64(1000); };
    SaveAsSettingDlg dlg(m_cursors, QString(), nullptr, s);
    QLabel *size = child<QLabel>(&dlg, "lbEstSize");
    // The dialog is never shown, so isVisible would be false for each of its children. isHidden
    // tells whether the dialog hid the label explicitly.
    QVERIFY(size->isHidden());
    child<QComboBox>(&dlg, "cbFileType")->setCurrentIndex(1);
    QVERIFY(!size->isHidden());
    QCOMPARE(size->text(), QStringLiteral("3GB"));
    QVERIFY(!child<QWidget>(&dlg, "wdSaveOption")->isHidden());
    child<QComboBox>(&dlg, "cbFileType")->setCurrentIndex(2);
    QVERIFY(size->isHidden());
}

LUMIDEX_TEST_MAIN(TestSaveAsSettingDlg)
#include "TestSaveAsSettingDlg.moc"
