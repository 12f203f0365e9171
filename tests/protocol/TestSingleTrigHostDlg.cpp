// The single-trigger host dialog with the test editor: the scratch record
// the object reads, the choice between stored values and defaults, and what
// OK, Default and Cancel leave in the dialog's copies.

#include "TestSingleTrigEditor.h"
#include "TestSuites.h"

#include "protocol/ui/SingleTrigHostDlg.h"

#include <QFrame>
#include <QPushButton>
#include <QSpinBox>
#include <QtEndian>
#include <QtTest>

namespace {
// Drives SingleTrigHostDlg with a logging test editor registered under a kind of its own. The
// constructor gets an entry and a selections block, and the editor is loaded from a larger scratch
// record holding both at their offsets. The log shows the order of the editor calls, while Entry()
// and Selections() show what the dialog holds after OK, Default or Cancel. An editor has to be
// registered before the dialog is built.
constexpr int kTestKind = 99;
const SingleTrigHostDlg::EntrySlot kTestSlot = {kTestKind, 364, 55};

// Steps of 3 do not repeat a byte value within 256 bytes, so a block copied to the wrong place or
// shifted by one byte fails the comparison. The 55 bytes from 0x11 run up to 0xB3.
QByteArray PatternBytes(int count, int start)
{
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i)
        bytes[i] = char(start + 3 * i);
    return bytes;
}

// The pointer is valid while the array lives. For a temporary passed to the dialog's constructor,
// that is until the end of that declaration.
const quint8 *Bytes(const QByteArray &bytes)
{
    return reinterpret_cast<const quint8 *>(bytes.constData());
}

// Selections with the command `command` and the set-before flag.
QByteArray Selections(quint32 command, quint8 setBefore)
{
    // The fixed words 7, 9 and 2 around the command are nonzero so that losing one of them shows.
    // All other bytes stay zero, which lets a whole block be compared at once.
    QByteArray selections(SingleTrigHostDlg::kSelectionBytes, '\0');
    auto *bytes = reinterpret_cast<uchar *>(selections.data());
    qToLittleEndian<quint32>(7, bytes + 4);
    qToLittleEndian<quint32>(command, bytes + 12);
    qToLittleEndian<quint32>(9, bytes + 20);
    qToLittleEndian<quint32>(2, bytes + 28);
    bytes[119] = setBefore;
    return selections;
}

QPushButton *Button(QDialog &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QLatin1String(name));
}
} // namespace

class TestSingleTrigHostDlg : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test and data row and takes the editor out of the registry. Without it,
    // withoutEditorOnlyCancel would find the editor of an earlier test.
    void cleanup() { SingleTrigEditors::Register(kTestKind, nullptr); }
    void opening_data();
    void opening();
    void okTakesTheObjectsSlotsOnly();
    void defaultResetsTheEditor();
    void cancelKeepsTheCopies();
    void withoutEditorOnlyCancel();
};

// The flag byte decides what follows the load: zero calls Reset and the command shows 0, anything
// else calls RefreshEditor and shows the stored 15. The 0x80 row guards against a test for the
// value 1 or for the lowest bit.
void TestSingleTrigHostDlg::opening_data()
{
    QTest::addColumn<quint8>("setBefore");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("command");
    QTest::newRow("never set: defaults") << quint8(0) << "Reset" << 0;
    QTest::newRow("set before: stored values") << quint8(1) << "RefreshEditor" << 15;
    QTest::newRow("any flag value counts") << quint8(0x80) << "RefreshEditor" << 15;
}

void TestSingleTrigHostDlg::opening()
{
    QFETCH(quint8, setBefore);
    QFETCH(QString, shown);
    QFETCH(int, command);
    auto log = TestSingleTrigEditor::RegisterFor(kTestKind, kTestSlot.offset, kTestSlot.bytes);
    const QByteArray entry = PatternBytes(kTestSlot.bytes, 0x11);
    const QByteArray selections = Selections(15, setBefore);
    SingleTrigHostDlg dialog(kTestSlot, Bytes(entry), Bytes(selections));

    QVERIFY(dialog.HasEditor());
    QCOMPARE(log->calls, QStringList({"load", shown}));
    // The scratch record: zero but for the selections and the entry.
    QByteArray expected(SingleTrigHostDlg::kRecordBytes, '\0');
    // Both replacements put in as many bytes as they take out, so the record keeps its size and
    // later offsets stay right.
    expected.replace(SingleTrigHostDlg::kSelectionOffset, selections.size(), selections);
    expected.replace(kTestSlot.offset, entry.size(), entry);
    QCOMPARE(log->loaded, expected);
    auto *spin = dialog.findChild<QSpinBox *>("spTestCommand");
    QVERIFY(spin);
    // The editor must sit inside the dialog's frame, not merely be some child of the dialog.
    QVERIFY(dialog.findChild<QFrame *>("frEditor")->isAncestorOf(spin));
    QCOMPARE(spin->value(), command);
}

// The dialog opens with command 4 and the flag set, and the command is then changed to 33. OK has
// to bring back 33 with the other selection words intact, and an entry that went through load and
// save unchanged.
void TestSingleTrigHostDlg::okTakesTheObjectsSlotsOnly()
{
    auto log = TestSingleTrigEditor::RegisterFor(kTestKind, kTestSlot.offset, kTestSlot.bytes);
    const QByteArray entry = PatternBytes(kTestSlot.bytes, 0x11);
    SingleTrigHostDlg dialog(kTestSlot, Bytes(entry), Bytes(Selections(4, 1)));
    dialog.findChild<QSpinBox *>("spTestCommand")->setValue(33);
    Button(dialog, "bnOK")->click();

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(log->calls.last(), QStringLiteral("save"));
    QCOMPARE(dialog.Entry(), entry);
    // A fresh record: the set-before flag is the caller's to set, and the
    // editor's stray byte stays in the record.
    QCOMPARE(dialog.Selections(), Selections(33, 0));
    QVERIFY(!dialog.Entry().contains(char(TestSingleTrigEditor::kStrayByte)));
}

void TestSingleTrigHostDlg::defaultResetsTheEditor()
{
    auto log = TestSingleTrigEditor::RegisterFor(kTestKind, kTestSlot.offset, kTestSlot.bytes);
    SingleTrigHostDlg dialog(kTestSlot, Bytes(PatternBytes(kTestSlot.bytes, 0x11)), Bytes(Selections(15, 1)));
    Button(dialog, "bnDefault")->click();
    // The flag was set, so opening logged RefreshEditor; Reset comes from the button alone, and no
    // save happens until OK.
    QCOMPARE(log->calls, QStringList({"load", "RefreshEditor", "Reset"}));
    QCOMPARE(dialog.result(), 0);
    Button(dialog, "bnOK")->click();
    QByteArray reset(kTestSlot.bytes, '\0');
    // OK after Default stores the editor's reset contents: entry bytes counting up from
    // kResetEntry, and selections that are zero throughout.
    for (int i = 0; i < reset.size(); ++i)
        reset[i] = char(TestSingleTrigEditor::kResetEntry + i);
    QCOMPARE(dialog.Entry(), reset);
    QByteArray zeroSelections(SingleTrigHostDlg::kSelectionBytes, '\0');
    QCOMPARE(dialog.Selections(), zeroSelections);
}

// The editor is changed twice, by a new command and by Default, before Cancel. As save is not
// called, both blocks stay as they were passed in, including the set-before flag that OK would
// have cleared.
void TestSingleTrigHostDlg::cancelKeepsTheCopies()
{
    auto log = TestSingleTrigEditor::RegisterFor(kTestKind, kTestSlot.offset, kTestSlot.bytes);
    const QByteArray entry = PatternBytes(kTestSlot.bytes, 0x11);
    const QByteArray selections = Selections(15, 1);
    SingleTrigHostDlg dialog(kTestSlot, Bytes(entry), Bytes(selections));
    dialog.findChild<QSpinBox *>("spTestCommand")->setValue(3);
    Button(dialog, "bnDefault")->click();
    Button(dialog, "bnCancel")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!log->calls.contains("save"));
    QCOMPARE(dialog.Entry(), entry);
    QCOMPARE(dialog.Selections(), selections);
}

void TestSingleTrigHostDlg::withoutEditorOnlyCancel()
{
    const QByteArray entry = PatternBytes(kTestSlot.bytes, 0x11);
    const QByteArray selections = Selections(15, 1);
    SingleTrigHostDlg dialog(kTestSlot, Bytes(entry), Bytes(selections));
    QVERIFY(!dialog.HasEditor());
    QVERIFY(!Button(dialog, "bnOK")->isEnabled());
    QVERIFY(!Button(dialog, "bnDefault")->isEnabled());
    QVERIFY(Button(dialog, "bnCancel")->isEnabled());
    QVERIFY(dialog.findChild<QFrame *>("frEditor")->children().isEmpty());
    // A disabled button ignores click(), so the slot is called directly to show that it does
    // nothing by itself when there is no editor.
    dialog.on_bnOK_clicked();
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(dialog.Entry(), entry);
    QCOMPARE(dialog.Selections(), selections);
}

LUMIDEX_TEST_MAIN(TestSingleTrigHostDlg)
#include "TestSingleTrigHostDlg.moc"
