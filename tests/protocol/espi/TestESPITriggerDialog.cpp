// The eSPI packet-trigger dialog with the test editor: the labels of the
// command list, and what opening, OK and Cancel do to the parameter block.

#include "ModalDriver.h"
#include "TestSingleTrigEditor.h"
#include "TestSuites.h"

#include "protocol/espi/core/ESPIPacketTrigger.h"
#include "protocol/espi/ui/eSPI_SingleTrigDlg.h"

#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {
using B = eSPIPacketTriggerBlock;
constexpr int kBlockBytes = 544;

// A parameter block with every byte telling where it lies, the trigger's
// bytes as given.
QByteArray ParameterBlock(const QByteArray &selections, quint8 setFlag, const QByteArray &object)
{
    QByteArray block(kBlockBytes, '\0');
    // Since 7 is odd, 256 bytes go by before the pattern repeats: byte 0 is 1, byte 1 is 8, byte
    // 37 wraps round to 4. A write at a wrong offset then shows as a changed value in the
    // comparisons with `before`.
    for (int i = 0; i < kBlockBytes; ++i)
        block[i] = char(i * 7 + 1);
    // replace() cuts a fixed number of bytes and inserts all it is given, so `selections` and
    // `object` need exactly kSelectionCount and kObjectBytes bytes. Another length would shift
    // what follows and change the block's size.
    block.replace(B::kSelections, B::kSelectionCount, selections);
    block[B::kSetFlag] = char(setFlag);
    block.replace(B::kObject, B::kObjectBytes, object);
    return block;
}

QByteArray StoredObject()
{
    QByteArray object(B::kObjectBytes, '\0');
    for (int i = 0; i < object.size(); ++i)
        object[i] = char(0x80 + i);
    return object;
}

QByteArray ResetObject()
{
    QByteArray object(B::kObjectBytes, '\0');
    for (int i = 0; i < object.size(); ++i)
        object[i] = char(TestSingleTrigEditor::kResetEntry + i);
    return object;
}

// data() detaches a shared array first, so writes through this pointer into a copy of `before`
// leave `before` alone. The pointer holds until the array is resized or destroyed.
quint8 *Bytes(QByteArray &bytes)
{
    return reinterpret_cast<quint8 *>(bytes.data());
}

// Answers the next trigger dialog: the command set to `command` (-1 leaves
// it), then the buttons clicked in order; keeps what the dialog showed.
struct DialogAnswer
{
    int shownCommand = -1;
    QString title;
};

// Installs the answer and returns, so it has to be called before EditBlock, which stays in the
// modal dialog until a button closes it. The handler keeps the pointer, so `answer` must outlive
// the dialog; the button list ends with bnOK or bnCancel to close it.
void AnswerNextDialog(int command, const QStringList &buttons, DialogAnswer *answer)
{
    onNextModalOf<eSPI_SingleTrigDlg>([=](eSPI_SingleTrigDlg *dialog) {
        auto *spin = dialog->findChild<QSpinBox *>("spTestCommand");
        // Read before setValue, so this is the command the dialog opened with: 15 in the Cancel
        // row, although 33 is entered next.
        answer->shownCommand = spin->value();
        answer->title = dialog->windowTitle();
        if (command >= 0)
            spin->setValue(command);
        for (const QString &button : buttons)
            dialog->findChild<QPushButton *>(button)->click();
    });
}
} // namespace

class TestESPITriggerDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row, failed ones too. The null registration
    // takes the editor out again; withoutEditorNothingOpens depends on that, as the tests before
    // it register one.
    void cleanup() { SingleTrigEditors::Register(eSPI_SingleTrigDlg::kTriggerKind, nullptr); }
    void label_data();
    void label();
    void editBlock_data();
    void editBlock();
    void nextOpeningShowsTheStoredTrigger();
    void withoutEditorNothingOpens();
};

// The index is a place in the command list, not a command code: 0 and 1 both show 00h, 12 shows
// 0Bh, 15 shows 25h. Index 33 still has a name; 34, 255 and -1 lie outside the list and give an
// empty text.
void TestESPITriggerDialog::label_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::newRow("any command") << 0 << "Any Command (00h)";
    QTest::newRow("PUT_PC shares code 00h") << 1 << "PUT_PC (00h)";
    QTest::newRow("hex digits upper case") << 12 << "GET_FLASH_C(SAF) (0Bh)";
    QTest::newRow("GET_STATUS") << 15 << "GET_STATUS (25h)";
    QTest::newRow("IOWR 4 bytes") << 23 << "PUT_IOWR_SHORT (4Byte) (47h)";
    QTest::newRow("RESET") << 32 << "RESET (FFh)";
    QTest::newRow("name only") << 33 << "User-Defined";
    QTest::newRow("past the list") << 34 << "";
    QTest::newRow("stored byte 255") << 255 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestESPITriggerDialog::label()
{
    QFETCH(int, index);
    QFETCH(QString, label);
    // A text that is not empty to begin with shows that an index outside the list clears the
    // string instead of leaving it as it was.
    QString text = QStringLiteral("stale");
    eSPIPacketTriggerLabel(&text, index);
    QCOMPARE(text, label);
}

void TestESPITriggerDialog::editBlock_data()
{
    QTest::addColumn<QByteArray>("selections");
    QTest::addColumn<quint8>("setFlag");
    QTest::addColumn<int>("command");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QByteArray>("storedSelections");
    QTest::addColumn<QString>("label");

    const QByteArray none(4, '\0');
    // The second selection byte is the command index: 0Fh is 15, so the dialog opens on GET_STATUS
    // (25h). In the row that chooses command 20 that byte ends up as 14h.
    const QByteArray set = QByteArray::fromHex("070f0902");
    QTest::newRow("never set, OK: the reset object and Any Command")
        << none << quint8(0) << -1 << QStringList{"bnOK"} << 0 << true << ResetObject() << none
        << "Any Command (00h)";
    QTest::newRow("never set, a command chosen")
        << none << quint8(0) << 20 << QStringList{"bnOK"} << 0 << true << ResetObject()
        << QByteArray::fromHex("00140000") << "PUT_IOWR_SHORT (1Byte) (44h)";
    QTest::newRow("set before, OK keeps the stored trigger")
        << set << quint8(1) << -1 << QStringList{"bnOK"} << 15 << true << StoredObject() << set
        << "GET_STATUS (25h)";
    QTest::newRow("set before, Default then OK")
        << set << quint8(1) << -1 << QStringList{"bnDefault", "bnOK"} << 15 << true << ResetObject() << none
        << "Any Command (00h)";
    QTest::newRow("Cancel changes nothing") << set << quint8(1) << 33 << QStringList{"bnCancel"} << 15
                                            << false << StoredObject() << set << "unchanged";
    QTest::newRow("Cancel on a never set trigger") << none << quint8(0) << 4 << QStringList{"bnCancel"} << 0
                                                   << false << StoredObject() << none << "unchanged";
}

void TestESPITriggerDialog::editBlock()
{
    QFETCH(QByteArray, selections);
    QFETCH(quint8, setFlag);
    QFETCH(int, command);
    QFETCH(QStringList, buttons);
    QFETCH(int, shown);
    QFETCH(bool, stored);
    QFETCH(QByteArray, object);
    QFETCH(QByteArray, storedSelections);
    QFETCH(QString, label);
    auto log =
        TestSingleTrigEditor::RegisterFor(eSPI_SingleTrigDlg::kTriggerKind, eSPI_SingleTrigDlg::kObjectOffset,
                                          eSPI_SingleTrigDlg::kObjectBytes);
    // The block holds StoredObject even when the set flag is 0, so a never set trigger that ends
    // with ResetObject proves the old bytes were replaced and not merely kept.
    const QByteArray before = ParameterBlock(selections, setFlag, StoredObject());
    QByteArray block = before;

    DialogAnswer answer;
    AnswerNextDialog(command, buttons, &answer);
    QString text = QStringLiteral("unchanged");
    QCOMPARE(eSPI_SingleTrigDlg::EditBlock(Bytes(block), &text, nullptr), stored);

    QCOMPARE(answer.title, QStringLiteral("eSPI Trigger Settings"));
    QCOMPARE(answer.shownCommand, shown);
    // The object read the stored trigger: its selections as 32-bit values,
    // the set flag at selection byte 119.
    const QByteArray loaded =
        log->loaded.mid(SingleTrigHostDlg::kSelectionOffset, SingleTrigHostDlg::kSelectionBytes);
    // The four values lie 8 bytes apart, at 4, 12, 20 and 28 of the selection area. For 07 0F 09
    // 02 the byte at 12 is 0Fh, the command index.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(quint8(loaded[4 + 8 * i]), quint8(selections[i]));
    QCOMPARE(quint8(loaded[119]), setFlag);
    QCOMPARE(log->loaded.mid(eSPI_SingleTrigDlg::kObjectOffset, B::kObjectBytes), StoredObject());

    QCOMPARE(text, label);
    QCOMPARE(block.mid(B::kObject, B::kObjectBytes), object);
    QCOMPARE(block.mid(B::kSelections, B::kSelectionCount), storedSelections);
    // OK sets the flag even where it was 0, which is what makes the next opening show the stored
    // trigger; Cancel leaves the flag as given.
    QCOMPARE(quint8(block[B::kSetFlag]), stored ? quint8(1) : setFlag);
    // Nothing else of the block moves.
    QCOMPARE(block.left(B::kSelections), before.left(B::kSelections));
    if (!stored)
        QCOMPARE(block, before);
}

void TestESPITriggerDialog::nextOpeningShowsTheStoredTrigger()
{
    auto log =
        TestSingleTrigEditor::RegisterFor(eSPI_SingleTrigDlg::kTriggerKind, eSPI_SingleTrigDlg::kObjectOffset,
                                          eSPI_SingleTrigDlg::kObjectBytes);
    QByteArray block = ParameterBlock(QByteArray(4, '\0'), 0, QByteArray(B::kObjectBytes, '\0'));
    DialogAnswer first;
    AnswerNextDialog(13, {"bnOK"}, &first);
    QVERIFY(eSPI_SingleTrigDlg::EditBlock(Bytes(block), nullptr, nullptr));
    // With the flag at 0 the object is loaded, then reset, then saved by OK. The second opening
    // finds the flag set, so RefreshEditor takes the place of Reset, and Cancel leaves out the
    // save.
    QCOMPARE(log->calls, QStringList({"load", "Reset", "save"}));

    log->calls.clear();
    DialogAnswer second;
    AnswerNextDialog(-1, {"bnCancel"}, &second);
    QVERIFY(!eSPI_SingleTrigDlg::EditBlock(Bytes(block), nullptr, nullptr));
    QCOMPARE(log->calls, QStringList({"load", "RefreshEditor"}));
    QCOMPARE(second.shownCommand, 13);
    QCOMPARE(eSPIPacketTriggerCommandIndex(Bytes(block)), 13);
}

void TestESPITriggerDialog::withoutEditorNothingOpens()
{
    QVERIFY(!eSPI_SingleTrigDlg::Available());
    // The block has its flag set and a valid command, so the absent editor is what keeps the
    // dialog closed here.
    QByteArray block = ParameterBlock(QByteArray::fromHex("070f0902"), 1, StoredObject());
    const QByteArray before = block;
    QString text = QStringLiteral("unchanged");
    QVERIFY(!eSPI_SingleTrigDlg::EditBlock(Bytes(block), &text, nullptr));
    QCOMPARE(block, before);
    QCOMPARE(text, QStringLiteral("unchanged"));
}

LUMIDEX_TEST_MAIN(TestESPITriggerDialog)
#include "TestESPITriggerDialog.moc"
