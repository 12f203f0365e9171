// The row-address dialog offscreen over parts of a custom part file: what
// it opens on, what OK stores, Cancel leaving the block byte for byte after
// any step, damaged cycle counts and long names.

#include "TestSuites.h"

#include "app/core/WorkingFolders.h"
#include "protocol/nand/core/NandPartFile.h"
#include "protocol/nand/core/NandRowAddressModel.h"
#include "protocol/nand/core/cNANDParam.h"
#include "protocol/nand/ui/NANDSetRowAddrDetailsDlg.h"
#include "protocol/nand/ui/cBitSettingsWidget.h"
#include "protocol/nand/ui/cGridLabel.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>
#include <vector>

using namespace NANDLayout;
using namespace NandRowAddressing;

namespace {

// Part 0: Page and Block over 2 cycles; 1: a bit of no field; 2: no
// row-address lines; 3: a first field from bit 2.
const char kParts[] = "Manufacturer=Custom\nPartNo=PB\n"
                      "Row_Addressing=Page, [5:0]\nRow_Addressing=Block, [15:6]\n"
                      "Cmd=PAGE READ, PAGE READ, tR, 25, , , N, N, N, 00, 30\n"
                      "Manufacturer=Custom\nPartNo=WPB\n"
                      "Row_Addressing=Word Line, [6:0]\nRow_Addressing=Plane, [8:8]\n"
                      "Row_Addressing=Block, [20:9]\n"
                      "Cmd=PAGE READ, PAGE READ, tR, 25, , , N, N, N, 00, 30\n"
                      "Manufacturer=Custom\nPartNo=NONE\n"
                      "Cmd=PAGE READ, PAGE READ, tR, 25, , , N, N, N, 00, 30\n"
                      "Manufacturer=Custom\nPartNo=HIGH\n"
                      "Row_Addressing=Page, [7:2]\n"
                      "Cmd=PAGE READ, PAGE READ, tR, 25, , , N, N, N, 00, 30\n";

// A new block that selects one part of the custom file, counted from 0 in the order of kParts. No
// bit map or cycle count is set here, so the dialog has to work out its own start.
cNANDParam Settings(int part)
{
    cNANDParam p;
    p.SetCbInt(kCbVendorIndex, kCustomVendorIndex);
    p.SetCbInt(kCbPartIndex, part);
    return p;
}

// Writes the grid as text, cell 0 first: the label of the bit in a cell, or "-" for an empty one,
// marked by a negative entry. Empty cells at the end are dropped, so an empty grid gives "", while
// those before a used cell stay, as in "- - P0". The size of the grid is thus not visible here;
// opening checks the row headers for it.
QString Cells(const cBitSettingsWidget &w)
{
    QStringList out;
    for (int i = 0; i < w.Model().CellCount(); ++i) {
        const qint32 e = w.Model().CellEntry(i);
        out << (e < 0 ? QStringLiteral("-") : w.BitLabel(e)->text());
    }
    while (!out.isEmpty() && out.back() == QLatin1String("-"))
        out.removeLast();
    return out.join(QLatin1Char(' '));
}

QStringList SourceTexts(const cBitSettingsWidget &w)
{
    QStringList out;
    for (int i = 0; i < w.Model().SourceCount(); ++i)
        out << QStringLiteral("%1 %2").arg(w.GetSourceName(i)).arg(w.GetSourceBitCount(i));
    return out;
}

QPushButton *Button(QDialog &d, const char *name)
{
    return d.findChild<QPushButton *>(QLatin1String(name));
}

QByteArray Bytes(const cNANDParam &p)
{
    return QByteArray(reinterpret_cast<const char *>(p.Block()), kParamSize);
}

} // namespace

class TestNANDSetRowAddrDetailsDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void opening_data();
    void opening();
    void okStores_data();
    void okStores();
    void cancelLeavesTheBlock_data();
    void cancelLeavesTheBlock();
    void longSourceNameCutAtItsField();
    void screenshot();

private:
    QTemporaryDir m_documents;
    // Passed by address as the override, so it is a member that lives until cleanupTestCase takes
    // the override back.
    QString m_location;
};

void TestNANDSetRowAddrDetailsDlg::initTestCase()
{
    QVERIFY(m_documents.isValid());
    m_location = m_documents.path();
    // The override is set before the path is asked for, so that the part file goes to the
    // temporary folder.
    setDocumentsLocationOverride(&m_location);
    QFile file(GetWorkingDirectory() + QStringLiteral("VxNFCustom.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(kParts);
    file.close();
    NandPartList list;
    // Parsing here makes a broken part text fail at once; Qt Test then skips the other tests,
    // which would fail less clearly.
    QVERIFY(ParseNandPartFile(list, NandPartListPath(kCustomVendorIndex)));
    QCOMPARE(list.partCount, 4);
}

void TestNANDSetRowAddrDetailsDlg::cleanupTestCase()
{
    setDocumentsLocationOverride(nullptr);
}

void TestNANDSetRowAddrDetailsDlg::opening_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("cycles"); // stored; 0 leaves the default
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("cells");
    const QStringList two{"Row 1st cycle", "Row 2nd cycle"};
    const QStringList three = two + QStringList{"Row 3rd cycle"};
    // Page takes bits 0 to 5 and Block bits 6 to 15: 16 bits, two cycles of eight.
    QTest::newRow("page and block") << 0 << 0 << QStringList{"Page 6", "Block 10"} << two
                                    << "P0 P1 P2 P3 P4 P5 B0 B1 B2 B3 B4 B5 B6 B7 B8 B9";
    // The top bit is 20, so 21 bits need three cycles. Bit 7 belongs to no field and its cell
    // stays empty between W6 and P0.
    QTest::newRow("bit 7 of no field") << 1 << 0 << QStringList{"Word Line 7", "Plane 1", "Block 12"} << three
                                       << "W0 W1 W2 W3 W4 W5 W6 - P0 B0 B1 B2 B3 B4 B5 B6 B7 B8 B9 B10 B11";
    // Without lines three sources are still offered, 21 bits in all, but the grid stays empty. An
    // index past the list, 40 below, expects the same.
    QTest::newRow("no row-address lines")
        << 2 << 0 << QStringList{"Page 8", "Block 12", "LUN 1"} << three << "";
    QTest::newRow("first field from bit 2")
        << 3 << 0 << QStringList{"Page 6"} << two << "- - P0 P1 P2 P3 P4 P5";
    QTest::newRow("part past the list")
        << 40 << 0 << QStringList{"Page 8", "Block 12", "LUN 1"} << three << "";
    // A stored count outside 1 to 4 is brought to the nearest limit, and the rows follow it. P5 in
    // cell 0 comes from the stored map, not from the part's default, which would begin with P0.
    QTest::newRow("stored 99 cycles clamped to 4")
        << 0 << 99 << QStringList{"Page 6", "Block 10"} << three + QStringList{"Row 4th cycle"} << "P5";
    QTest::newRow("stored -3 cycles clamped to 1")
        << 0 << -3 << QStringList{"Page 6", "Block 10"} << QStringList{"Row 1st cycle"} << "P5";
}

void TestNANDSetRowAddrDetailsDlg::opening()
{
    QFETCH(int, part);
    QFETCH(int, cycles);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, rows);
    QFETCH(QString, cells);
    cNANDParam p = Settings(part);
    if (cycles != 0) {
        // A stored map of one bit: the Page field's most significant.
        BuildDefaultMapping(p, NandPartRecord());
        // The byte counts include the terminating null: 5 for "Page", 6 for "[5:0]". Names and
        // ranges sit in 16-byte slots, so the second field starts 16 bytes further on.
        std::memcpy(p.Block() + kRowFieldNameOffset, "Page", 5);
        std::memcpy(p.Block() + kRowFieldRangeOffset, "[5:0]", 6);
        std::memcpy(p.Block() + kRowFieldNameOffset + 16, "Block", 6);
        std::memcpy(p.Block() + kRowFieldRangeOffset + 16, "[15:6]", 7);
        // The second number of an Entry counts from the most significant bit, while the labels
        // count from the least: number 0 of the six-bit Page is P5.
        p.SetInt(kRowBitMapOffset, Entry(0, 0));
        p.SetInt(kRowCyclesOffset, cycles);
    }
    NANDSetRowAddrDetailsDlg dialog(&p, nullptr);
    const cBitSettingsWidget &w = *dialog.BitWidget();
    QCOMPARE(SourceTexts(w), sources);
    QCOMPARE(w.RowHeaders(), rows);
    QCOMPARE(w.ColumnHeaders().first(), QStringLiteral("I/O 0"));
    QCOMPARE(Cells(w), cells);
    QCOMPARE(dialog.Edited().Int(kRowCyclesOffset), rows.size());
    QCOMPARE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint, Qt::WindowFlags());
}

// OK writes the grid, names and bit counts: after opening alone, after
// Reset, after Default over a stored map of more bits than the part's.
void TestNANDSetRowAddrDetailsDlg::okStores_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QVector<qint32>>("map"); // the first 16 entries
    QTest::addColumn<QVector<int>>("bits");
    // The default map goes from address bit 0 up: Entry(0, 5) to Entry(0, 0) are P0 to P5 in cells
    // 0 to 5, then Entry(1, 9) to Entry(1, 0) are B0 to B9 in cells 6 to 15.
    QVector<qint32> def;
    for (int p = 5; p >= 0; --p)
        def << Entry(0, p);
    for (int p = 9; p >= 0; --p)
        def << Entry(1, p);
    QTest::newRow("opening") << "" << def << QVector<int>{6, 10, 0};
    // Reset empties the cells but keeps the fields, so the bit counts stay 6 and 10; deleting the
    // sources, in the last row, brings the counts to 0 as well.
    QTest::newRow("reset") << "m_bnRest" << QVector<qint32>(16, -1) << QVector<int>{6, 10, 0};
    QTest::newRow("default") << "bnDefault" << def << QVector<int>{6, 10, 0};
    QTest::newRow("all sources deleted") << "delete" << QVector<qint32>(16, -1) << QVector<int>{0, 0, 0};
}

void TestNANDSetRowAddrDetailsDlg::okStores()
{
    QFETCH(QString, step);
    QFETCH(QVector<qint32>, map);
    QFETCH(QVector<int>, bits);
    cNANDParam p = Settings(0);
    if (step == QLatin1String("bnDefault")) {
        // An earlier OK's map over 24 bits of three cycles.
        for (int i = 0; i < 24; ++i)
            p.SetInt(kRowBitMapOffset + 4 * i, Entry(0, 0));
        // With three cycles and 24 entries stored, the later checks can tell: after Default the
        // count must be 2 again and entries 16 to 23 must be -1, not left over from this map.
        p.SetInt(kRowCyclesOffset, 3);
    }
    NANDSetRowAddrDetailsDlg dialog(&p, nullptr);
    if (step == QLatin1String("delete"))
        dialog.BitWidget()->DeleteSource(-1);
    else if (!step.isEmpty())
        Button(dialog, step.toLatin1().constData())->click();
    Button(dialog, "bnOK")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVector<qint32> stored;
    for (int i = 0; i < 16; ++i)
        stored << p.Int(kRowBitMapOffset + 4 * i);
    QCOMPARE(stored, map);
    for (int i = 16; i < 32; ++i)
        QCOMPARE(p.Int(kRowBitMapOffset + 4 * i), -1);
    QCOMPARE(p.Int(kRowCyclesOffset), 2);
    for (int i = 0; i < bits.size(); ++i)
        QCOMPARE(p.Int(kRowFieldBitsOffset + 4 * i), bits[i]);
    QCOMPARE(p.RowFieldName(1), QStringLiteral("Block"));
    if (step == QLatin1String("delete")) {
        // The next opening shows the part's own fields again.
        NANDSetRowAddrDetailsDlg again(&p, nullptr);
        QCOMPARE(SourceTexts(*again.BitWidget()), (QStringList{"Page 6", "Block 10"}));
    }
}

void TestNANDSetRowAddrDetailsDlg::cancelLeavesTheBlock_data()
{
    QTest::addColumn<bool>("storedMap");
    QTest::addColumn<QString>("step");
    QTest::newRow("opening without a map") << false << "";
    QTest::newRow("default without a map") << false << "bnDefault";
    QTest::newRow("default over a stored map") << true << "bnDefault";
    QTest::newRow("reset over a stored map") << true << "m_bnRest";
    QTest::newRow("a cell chosen, a source deleted") << true << "delete";
    QTest::newRow("closed by the window") << true << "close";
}

void TestNANDSetRowAddrDetailsDlg::cancelLeavesTheBlock()
{
    QFETCH(bool, storedMap);
    QFETCH(QString, step);
    cNANDParam p = Settings(1);
    p.SetInt(kRowCyclesOffset, 3);
    if (storedMap) {
        std::memcpy(p.Block() + kRowFieldNameOffset, "Mine", 5);
        p.SetInt(kRowFieldBitsOffset, 2);
        // Entry(0, 1) is the low bit of a two-bit field, M0, and Entry(0, 0) is M1, so cells 3 and
        // 4 read "M0 M1" after three empty ones.
        p.SetInt(kRowBitMapOffset + 4 * 3, Entry(0, 1));
        p.SetInt(kRowBitMapOffset + 4 * 4, Entry(0, 0));
    }
    const QByteArray before = Bytes(p);
    NANDSetRowAddrDetailsDlg dialog(&p, nullptr);
    if (step == QLatin1String("delete")) {
        cBitSettingsWidget *w = dialog.BitWidget();
        QCOMPARE(Cells(*w), QStringLiteral("- - - M0 M1"));
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, w->CellRect(0).center());
        QCOMPARE(w->Model().SelectedCell(), 0);
        w->DeleteButton(0)->click();
        QCOMPARE(Cells(*w), QString());
    } else if (step == QLatin1String("close")) {
        // QDialog turns a close into a reject only while it is visible, so it is shown first.
        dialog.show();
        dialog.close();
    } else if (!step.isEmpty()) {
        Button(dialog, step.toLatin1().constData())->click();
    }
    // Compared before Cancel as well: the step has to leave the block alone by itself, and a write
    // that Cancel later took back would be found here.
    QCOMPARE(Bytes(p), before);
    if (step != QLatin1String("close"))
        Button(dialog, "bnCancel")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(Bytes(p), before);
}

void TestNANDSetRowAddrDetailsDlg::longSourceNameCutAtItsField()
{
    cNANDParam p = Settings(0);
    NANDSetRowAddrDetailsDlg dialog(&p, nullptr);
    cBitSettingsWidget *w = dialog.BitWidget();
    // The part has Page and Block, so the new source gets index 2, the third slot. Its name has 20
    // characters and a slot 16 bytes, so 15 characters and a null are kept.
    QCOMPARE(w->AddSource(QStringLiteral("ARatherLongFieldName"), QStringLiteral("A"), 3), 2);
    Button(dialog, "bnOK")->click();
    QCOMPARE(p.RowFieldName(2), QStringLiteral("ARatherLongFiel"));
    QCOMPARE(p.Byte(kRowFieldNameOffset + 2 * 16 + 15), quint8(0));
    QCOMPARE(p.Int(kRowFieldBitsOffset + 8), 3);
    // The bytes after the names are untouched.
    QCOMPARE(p.Byte(kRowFieldRangeOffset), quint8('['));
}

void TestNANDSetRowAddrDetailsDlg::screenshot()
{
    cNANDParam p = Settings(0);
    NANDSetRowAddrDetailsDlg dialog(&p, nullptr);
    dialog.setWindowTitle(QStringLiteral("Set Row Addressing"));
    dialog.show();
    // Waits until the window is exposed, so the click and the picture don't come before it is
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Page and Block fill cells 0 to 15, so cell 16 is the first one past them.
    QTest::mouseClick(dialog.BitWidget(), Qt::LeftButton, Qt::NoModifier,
                      dialog.BitWidget()->CellRect(16).center());
    QTest::qWait(50);
    const QImage shot = dialog.grab().toImage();
    QVERIFY(!shot.isNull());
    const QString folder = QStringLiteral(LUMIDEX_SCREENS_DIR);
    // mkpath also succeeds when the folder exists, so later runs pass.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(shot.save(folder + QStringLiteral("/nand-row-addressing.png")));
}

LUMIDEX_TEST_MAIN(TestNANDSetRowAddrDetailsDlg)
#include "TestNANDSetRowAddrDetailsDlg.moc"
