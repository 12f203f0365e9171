// The NAND vendor and part dialog offscreen: the rows of the built-in lists
// and the custom file, a part's mode and timings in the controls, what OK
// writes (texts, command names, busy-time table, row fields, bus width),
// Cancel leaving the block as it was, OK without a part to take, hostile
// custom files, and Edit / Refresh on the working directory's copy.

#include "TestSuites.h"

#include "app/core/WorkingFolders.h"
#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/NandPartFile.h"
#include "protocol/nand/core/cNANDParam.h"
#include "protocol/nand/ui/NANDSetVendorsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace NANDLayout;

namespace {

// An asynchronous 8-bit part whose second command is shorter than its first, which is what shows
// the reordering in the command table. Its Param_tDQSQ line starts with 0 and has no value, so it
// is the part that leaves the stored tDQSQ step alone.
const QByteArray kW29N01GV = "Manufacturer=Winbond\nPartNo=W29N01GV\n#CE/RB=1\nX16=N\nSyncMode=N\n"
                             "StartupDDR=N\nDiff_DQS=N\nParam_tREA=1, 20, , ,\nParam_tDQSQ=0, , , ,\n"
                             "Row_Addressing=Page, [5:0]\nRow_Addressing=Block, [15:6]\n"
                             "Cmd=PAGE READ, PAGE READ, tR, 25, , , N, N, N, 00, 30\n"
                             "Cmd=READ STATUS, READ STAT., , , , , Y, N, N, 70\n";
// A synchronous 16-bit part: DDR start-up, 16 ns tREA, 1.4 ns tDQSQ.
const QByteArray kSync16 =
    "Manufacturer=Onfi\nPartNo=SYNC-16\nX16=Y\nSyncMode=Y\nStartupDDR=Y\nDiff_DQS=Y\n"
    "Param_tREA=1, 16, , ,\nParam_tDQSQ=1, 1.4, , ,\n"
    "Row_Addressing=Page, [7:0]\nRow_Addressing=Block, [19:8]\n"
    "Row_Addressing=LUN, [20:20]\n"
    "Cmd=MULTI PLANE PROGRAM, MP PROG., tDBSY, 1, tPROG, 700, N, Y, N, 80, 11, 81, 10\n";

// Reads a fixed-size text field up to its first zero byte. A field filled to the last byte comes
// back at its full size, so a missing terminator does not run into the next field.
QByteArray BlockText(const cNANDParam &p, int offset, int size)
{
    QByteArray bytes;
    for (int i = 0; i < size && p.Byte(offset + i); ++i)
        bytes.append(char(p.Byte(offset + i)));
    return bytes;
}

// Same reading for the fields whose offsets count from kChannelsOffset; the kCb names passed here
// are relative to that start, not to the block.
QByteArray Cb(const cNANDParam &p, int cbOffset, int size)
{
    return BlockText(p, kChannelsOffset + cbOffset, size);
}

// Copies the whole parameter block, zeros included, so that two states can be compared byte for
// byte.
QByteArray Bytes(const cNANDParam &p)
{
    QByteArray bytes;
    for (int i = 0; i < kParamSize; ++i)
        bytes.append(char(p.Byte(i)));
    return bytes;
}

// Collects the command rows up to the first empty one. A stale text directly behind the last new
// row would therefore be listed too and make the comparison fail.
QStringList CommandRows(const cNANDParam &p)
{
    QStringList rows;
    for (int i = 0; i < kCommandTexts; ++i) {
        const QByteArray text = BlockText(p, kCommandTextsOffset + i * kCommandTextSize, kCommandTextSize);
        if (text.isEmpty())
            break;
        rows << QString::fromLatin1(text);
    }
    return rows;
}

// "byte:name:time" per busy-time entry, up to the first without a name.
QStringList BusyRows(const cNANDParam &p)
{
    QStringList rows;
    for (int i = 0; i < kCbBusyCommands; ++i) {
        const QByteArray name = Cb(p, kCbBusyNames + i * kCbBusyTextSize, kCbBusyTextSize);
        if (name.isEmpty())
            break;
        // The byte is printed as two lower-case hex digits: byte 0x30 with the texts tR and 25
        // gives "30:tR:25". Expected rows have to use the same lower case.
        rows << QStringLiteral("%1:%2:%3")
                    .arg(p.BusyCommandByte(i), 2, 16, QLatin1Char('0'))
                    .arg(QString::fromLatin1(name))
                    .arg(QString::fromLatin1(Cb(p, kCbBusyTimeTexts + i * kCbBusyTextSize, kCbBusyTextSize)));
    }
    return rows;
}

// Finds the dialog's widgets by object name. The pointers belong to the dialog, so a Controls
// object must not be used after its dialog is gone. Renaming a widget makes findChild return null
// here; only complete() tells that apart from a good lookup.
struct Controls
{
    explicit Controls(NANDSetVendorsDlg &d)
        : vendors(d.findChild<QComboBox *>("m_CB_Vendors")),
          models(d.findChild<QListWidget *>("m_LV_Models")),
          edit(d.findChild<QPushButton *>("m_bnEditCustom")),
          refresh(d.findChild<QPushButton *>("m_bnRefreshCustom")), ddr(d.findChild<QCheckBox *>("m_CK_DDR")),
          startup(d.findChild<QGroupBox *>("m_GP_STARTUP")), tReaGroup(d.findChild<QGroupBox *>("m_GP_tREA")),
          tRea(d.findChild<QSlider *>("m_SD_tREA")), tDqsqGroup(d.findChild<QGroupBox *>("m_GP_tDQSQ")),
          tDqsq(d.findChild<QSlider *>("m_SD_tDQSQ")), ok(d.findChild<QPushButton *>("bnOK")),
          cancel(d.findChild<QPushButton *>("bnCancel")), def(d.findChild<QPushButton *>("bnDefault"))
    {
    }
    bool complete() const
    {
        return vendors && models && edit && refresh && ddr && startup && tReaGroup && tRea && tDqsqGroup &&
               tDqsq && ok && cancel && def;
    }
    QComboBox *vendors;
    QListWidget *models;
    QPushButton *edit, *refresh;
    QCheckBox *ddr;
    QGroupBox *startup, *tReaGroup;
    QSlider *tRea;
    QGroupBox *tDqsqGroup;
    QSlider *tDqsq;
    QPushButton *ok, *cancel, *def;
};

// Stands in for the desktop's file handler, so no editor starts.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Must stay a slot with this name and signature, because init() registers it with
    // QDesktopServices by the string "open" and Qt calls it through the meta-object.
    void open(const QUrl &url) { opened.append(url); }
};

// Builds one part named MANY with count commands of one byte each. The busy argument is pasted
// before the three flags, so it is either empty or a complete name and time pair with its trailing
// comma and blank.
QByteArray OneByteCommands(int count, const QByteArray &busy)
{
    QByteArray text = "Manufacturer=M\nPartNo=MANY\n";
    // With i = 5 and "tR, 25, " the line is "Cmd=C5, C, tR, 25, N, N, N, 5"; the byte has no
    // leading zero. From i = 256 on the byte value starts again at 0 while the names go on
    // counting.
    for (int i = 0; i < count; ++i)
        text += "Cmd=C" + QByteArray::number(i) + ", C, " + busy + "N, N, N, " +
                QByteArray::number(i & 0xFF, 16).toUpper() + "\n";
    return text;
}

} // namespace

// Qt Test runs the private slots: initTestCase and cleanupTestCase once, init and cleanup around
// each data row, and every case first takes its rows from the slot of the same name ending in
// _data. The cases share the custom file's path and m_urls, which is why init() resets both.
class TestNANDSetVendorsDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void partRows_data();
    void partRows();
    void choosePart_data();
    void choosePart();
    void commandAndBusyTables_data();
    void commandAndBusyTables();
    void quickSetupText_data();
    void quickSetupText();
    void cancelLeavesBlock_data();
    void cancelLeavesBlock();
    void okWithoutThePartKeepsIt_data();
    void okWithoutThePartKeepsIt();
    void hostileCustomFiles_data();
    void hostileCustomFiles();
    void defaultThenOk();
    void editOpensWorkingCopyAndRefreshRereads();
    void screenshot();

private:
    // Replaces the custom file completely. QVERIFY returns only from this helper, so after a
    // failed open the calling case is marked as failed but continues to run.
    void WriteCustom(const QByteArray &text);
    // The file name is appended without a separator, so this relies on the working directory's
    // path ending in one.
    QString CustomPath() const { return GetWorkingDirectory() + QStringLiteral("VxNFCustom.txt"); }

    std::unique_ptr<QTemporaryDir> m_documents;
    // The override is given the address of this string, so it has to be a member that lives until
    // cleanupTestCase() clears the override.
    QString m_location;
    OpenedUrls m_urls;
};

// One documents folder for the suite (the working directory is found once);
// each case starts without a custom file in it.
void TestNANDSetVendorsDlg::initTestCase()
{
    m_documents = std::make_unique<QTemporaryDir>();
    QVERIFY(m_documents->isValid());
    m_location = m_documents->path();
    setDocumentsLocationOverride(&m_location);
}

void TestNANDSetVendorsDlg::cleanupTestCase()
{
    // The override is cleared before the folder is deleted, so it never names a folder that no
    // longer exists.
    setDocumentsLocationOverride(nullptr);
    m_documents.reset();
}

void TestNANDSetVendorsDlg::init()
{
    // A case may have left a file or, in hostileCustomFiles, a folder at this path. QFile::remove
    // takes care of the first and removeRecursively of the second; the one that does not apply
    // changes nothing, so their results are ignored and the check below decides.
    QFile::remove(CustomPath());
    QDir(CustomPath()).removeRecursively();
    QVERIFY(!QFileInfo::exists(CustomPath()));
    // The recorder is shared by all cases, and editOpensWorkingCopyAndRefreshRereads counts its
    // entries from zero.
    m_urls.opened.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
}

void TestNANDSetVendorsDlg::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void TestNANDSetVendorsDlg::WriteCustom(const QByteArray &text)
{
    QFile file(CustomPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is closed and its content flushed when the local QFile goes out of scope, so the
    // dialog sees the full text once this helper has returned.
    file.write(text);
}

// Vendor and part are what the block holds before the dialog opens; the other columns are what it
// must then show. An empty rows column stands for the long first list, of which the case checks
// only the size and the first entry.
void TestNANDSetVendorsDlg::partRows_data()
{
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("shownVendor");
    QTest::addColumn<bool>("customButtons");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("currentRow");

    QTest::newRow("custom file") << kCustomVendorIndex << 1 << kCustomVendorIndex << true
                                 << QStringList{"Winbond-W29N01GV", "Onfi-SYNC-16"} << 1;
    QTest::newRow("built-in list") << 6 << 0 << 6 << false << QStringList{"W29N01GV"} << 0;
    // The blanks at the end of the first two names are part of the expected text; trimming the
    // built-in names would also change the caption that OK writes.
    QTest::newRow("ONFI keeps the trailing blank")
        << 9 << 2 << 9 << false << QStringList{"ONFI 4.0 ", "ONFI 3.1 ", "ONFI 2.0"} << 2;
    // Stored indexes outside the lists must fall back to the first entry instead of leaving
    // nothing selected: vendor 99 shows vendor 0, and part -1 in the next row shows row 0.
    QTest::newRow("vendor 99 opens on the first list") << 99 << 0 << 0 << false << QStringList() << 0;
    QTest::newRow("part -1 opens on the first row") << 6 << -1 << 6 << false << QStringList{"W29N01GV"} << 0;
}

void TestNANDSetVendorsDlg::partRows()
{
    QFETCH(int, vendor);
    QFETCH(int, part);
    QFETCH(int, shownVendor);
    QFETCH(bool, customButtons);
    QFETCH(QStringList, rows);
    QFETCH(int, currentRow);
    WriteCustom(kW29N01GV + kSync16);
    cNANDParam param;
    // The stored choice has to be in the block before the dialog is constructed, since the case
    // looks at the state right after construction without touching a control.
    param.SetCbInt(kCbVendorIndex, vendor);
    param.SetCbInt(kCbPartIndex, part);

    NANDSetVendorsDlg dialog(&param);
    Controls c(dialog);
    QVERIFY(c.complete());
    QCOMPARE(c.vendors->count(), 11);
    QCOMPARE(c.vendors->itemText(8), QStringLiteral("Cypress(Spansion)"));
    QCOMPARE(c.vendors->currentIndex(), shownVendor);
    // The dialog is not shown here, so isVisible() would be false for every child. isVisibleTo()
    // tells whether the button would appear once the dialog does.
    QCOMPARE(c.edit->isVisibleTo(&dialog), customButtons);
    QCOMPARE(c.refresh->isVisibleTo(&dialog), customButtons);
    QCOMPARE(c.edit->text(), QStringLiteral("Edit..."));
    QCOMPARE(c.refresh->text(), QStringLiteral("Refresh"));
    if (rows.isEmpty()) {
        QCOMPARE(c.models->count(), 11);
        QCOMPARE(c.models->item(0)->text(), QStringLiteral("HY27SF081G2A"));
    } else {
        QStringList shown;
        for (int i = 0; i < c.models->count(); ++i)
            shown << c.models->item(i)->text();
        QCOMPARE(shown, rows);
    }
    QCOMPARE(c.models->currentRow(), currentRow);
}

void TestNANDSetVendorsDlg::choosePart_data()
{
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("sync");
    QTest::addColumn<bool>("ddr");
    QTest::addColumn<int>("tReaStep");
    QTest::addColumn<QString>("tReaTitle");
    QTest::addColumn<int>("tDqsqStep");
    QTest::addColumn<QByteArray>("caption");
    QTest::addColumn<QByteArray>("tDqsqText");
    QTest::addColumn<bool>("x16");
    QTest::addColumn<bool>("diffDqs");
    QTest::addColumn<QStringList>("rowFields");
    QTest::addColumn<int>("rowCycles");

    // The stored tDQSQ step is 7 ("4.0ns"): a part without a value keeps it.
    QTest::newRow("SyncMode=N, tREA 20 ns")
        << kCustomVendorIndex << 0 << false << false << 3 << "tREA >= 20ns" << 7
        << QByteArray("Custom-Winbond-W29N01GV") << QByteArray("tDQSQ : ---") << false << false
        << QStringList{"Page [5:0]", "Block [15:6]"} << 2;
    // Neither timing lies on a slider step and both go down to one: 16 ns becomes step 2 (15 ns)
    // and 1.4 ns becomes step 1 (1.0 ns). The LUN field at bit 20 makes 21 row bits, which need 3
    // cycles.
    QTest::newRow("synchronous x16, tREA 16 ns, tDQSQ 1.4 ns")
        << kCustomVendorIndex << 1 << true << true << 2 << "tREA >= 15ns" << 1
        << QByteArray("Custom-Onfi-SYNC-16") << QByteArray("tDQSQ >= 1.0ns") << true << true
        << QStringList{"Page [7:0]", "Block [19:8]", "LUN [20:20]"} << 3;
    QTest::newRow("ONFI 4.0, tDQSQ 0.5 ns")
        << 9 << 0 << true << true << 2 << "tREA >= 15ns" << 0 << QByteArray("ONFI-ONFI 4.0 ")
        << QByteArray("tDQSQ >= 0.5ns") << false << true
        << QStringList{"Page [7:0]", "Block [19:8]", "LUN [20:20]"} << 3;
    QTest::newRow("built-in Winbond")
        << 6 << 0 << false << false << 3 << "tREA >= 20ns" << 7 << QByteArray("Winbond-W29N01GV")
        << QByteArray("tDQSQ : ---") << false << false << QStringList{"Page [5:0]", "Block [15:6]"} << 2;
}

void TestNANDSetVendorsDlg::choosePart()
{
    QFETCH(int, vendor);
    QFETCH(int, row);
    QFETCH(bool, sync);
    QFETCH(bool, ddr);
    QFETCH(int, tReaStep);
    QFETCH(QString, tReaTitle);
    QFETCH(int, tDqsqStep);
    QFETCH(QByteArray, caption);
    QFETCH(QByteArray, tDqsqText);
    QFETCH(bool, x16);
    QFETCH(bool, diffDqs);
    QFETCH(QStringList, rowFields);
    QFETCH(int, rowCycles);
    WriteCustom(kW29N01GV + kSync16);
    cNANDParam param;
    param.SetCbInt(kCbTDqsqStep, 7);
    // The flag starts as the opposite of the expected value and the row bit map with a 3 in its
    // first entry, so the checks at the end pass only if OK really writes both.
    param.SetCbFlag(kCbDiffDqs, !diffDqs);
    param.SetInt(kRowBitMapOffset, 3);

    NANDSetVendorsDlg dialog(&param);
    Controls c(dialog);
    QVERIFY(c.complete());
    // The vendor comes first because choosing it refills the part list; the row index counts
    // within that new list.
    c.vendors->setCurrentIndex(vendor);
    c.models->setCurrentRow(row);
    QCOMPARE(c.ddr->isEnabled(), sync);
    QCOMPARE(c.startup->isEnabled(), sync);
    QCOMPARE(c.tDqsqGroup->isEnabled(), sync);
    QCOMPARE(c.tDqsq->isEnabled(), sync);
    QCOMPARE(c.ddr->isChecked(), ddr);
    QCOMPARE(c.tRea->value(), tReaStep);
    QCOMPARE(c.tReaGroup->title(), tReaTitle);
    QCOMPARE(c.tDqsq->value(), tDqsqStep);

    QTest::mouseClick(c.ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(param.VendorIndex(), vendor);
    QCOMPARE(param.PartIndex(), row);
    QCOMPARE(Cb(param, kCbPartCaption, 64), caption);
    QCOMPARE(Cb(param, kCbStartupText, 32),
             ddr ? QByteArray("Startup mode: DDR") : QByteArray("Startup mode: SDR"));
    QCOMPARE(Cb(param, kCbTReaText, 32), tReaTitle.toLatin1());
    QCOMPARE(Cb(param, kCbTDqsqText, 32), tDqsqText);
    QCOMPARE(param.PartSyncMode(), sync);
    QCOMPARE(param.StartupDdr(), ddr);
    QCOMPARE(param.TReaStep(), tReaStep);
    // Mode and timing steps are stored a second time as three consecutive ints, 4 bytes apart:
    // start-up mode, tREA step, tDQSQ step. The two sets must agree after OK.
    QCOMPARE(param.CbInt(kCbSecondCopies), ddr ? 1 : 0);
    QCOMPARE(param.CbInt(kCbSecondCopies + 4), tReaStep);
    QCOMPARE(param.CbInt(kCbSecondCopies + 8), tDqsqStep);
    QCOMPARE(param.BusX8(), !x16);
    QCOMPARE(param.BusX16(), x16);
    QCOMPARE(param.CbFlag(kCbDiffDqs), diffDqs);
    QVERIFY(param.CbFlag(kCbPartChosen));
    QStringList fields;
    // Name and range are parallel arrays of 16-byte texts. Fields without a name are skipped, not
    // taken as the end, so a gap between used fields would go unnoticed while their order is still
    // checked.
    for (int i = 0; i < kRowFields; ++i) {
        const QByteArray name = BlockText(param, kRowFieldNameOffset + 16 * i, 16);
        if (!name.isEmpty())
            fields << QString::fromLatin1(name + ' ' + BlockText(param, kRowFieldRangeOffset + 16 * i, 16));
    }
    QCOMPARE(fields, rowFields);
    QCOMPARE(param.RowCycles(), rowCycles);
    // Taking a part clears the whole bit map to -1, including the 3 stored above.
    for (int i = 0; i < kRowBitMapEntries; ++i)
        QCOMPARE(param.RowBitMap(i), -1);
}

void TestNANDSetVendorsDlg::commandAndBusyTables_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("busy");

    // The one-byte command comes first although the file lists it second. A longer command gets
    // one row per byte, numbered, with a leading blank from the second on. The table ends with the
    // literal row "Unknown Cmd(%1)". The busy time belongs to the byte that starts it, here the
    // last one, 30.
    QTest::newRow("one and two bytes")
        << kW29N01GV
        << QStringList{"READ STATUS (70)", "PAGE READ #1(00)", " PAGE READ #2(30)", "Unknown Cmd(%1)"}
        << QStringList{"30:tR:25"};
    // With two busy periods the first belongs to the second byte (11) and the second to the last
    // (10); the bytes 80 and 81 get no entry.
    QTest::newRow("four bytes, two busy periods")
        << kSync16
        << QStringList{"MULTI PLANE PROGRAM #1(80)", " MULTI PLANE PROGRAM #2(11)",
                       " MULTI PLANE PROGRAM #3(81)", " MULTI PLANE PROGRAM #4(10)", "Unknown Cmd(%1)"}
        << QStringList{"11:tDBSY:1", "10:tPROG:700"};
    // The 63 characters of the name already use up the row, so the " (70)" that normally follows
    // is lost. The 40-character busy name and time are each cut to 31.
    const QByteArray name63(63, 'N');
    QTest::newRow("texts cut at their fields")
        << QByteArray("Manufacturer=M\nPartNo=P\nCmd=" + name63 + ", S, " + QByteArray(40, 'b') + ", " +
                      QByteArray(40, '9') + ", , , N, N, N, 70\n")
        << QStringList{QString::fromLatin1(name63), "Unknown Cmd(%1)"}
        << QStringList{"70:" + QString(31, 'b') + ":" + QString(31, '9')};

    // 70 one-byte commands with a busy period each: 64 rows, 64 busy pairs.
    QStringList commands;
    QStringList busy;
    for (int i = 0; i < 64; ++i) {
        // The same byte is upper case in the command text and lower case in BusyRows(), so i = 10
        // gives "C10 (0A)" and "0a:tR:25".
        const QString hex = QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
        commands << QStringLiteral("C%1 (%2)").arg(i).arg(hex);
        busy << QStringLiteral("%1:tR:25").arg(hex.toLower());
    }
    commands << "Unknown Cmd(%1)";
    QTest::newRow("64 of one length") << OneByteCommands(70, "tR, 25, ") << commands << busy;

    // 64 four-byte commands: 256 rows, of which 255 fit before the last.
    QByteArray many = "Manufacturer=M\nPartNo=P\n";
    commands.clear();
    for (int i = 0; i < 64; ++i) {
        many += "Cmd=F" + QByteArray::number(i) + ", F, N, N, N, 01, 02, 03, 04\n";
        // Both %2 markers take b, so i = 3 and b = 2 give " F3 #2(02)". Only the first row of a
        // command has no leading blank.
        for (int b = 1; b <= 4; ++b)
            commands << (b == 1 ? QStringLiteral("F%1 #1(01)").arg(i)
                                : QStringLiteral(" F%1 #%2(0%2)").arg(i).arg(b));
    }
    // The row dropped is the fourth of F63. It gives way to the closing "Unknown Cmd(%1)" row,
    // which must be there even when the table is full.
    commands.removeLast();
    commands << "Unknown Cmd(%1)";
    QTest::newRow("255 rows") << many << commands << QStringList();
}

void TestNANDSetVendorsDlg::commandAndBusyTables()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, busy);
    WriteCustom(file);
    cNANDParam param;
    // What another part left must not stay.
    for (int i = 0; i < kCommandTexts; ++i)
        param.SetCommandText(i, QStringLiteral("OLD %1").arg(i));
    for (int i = 0; i < kCbBusyCommands; ++i) {
        param.SetByte(kChannelsOffset + kCbBusyCommandBytes + i, 0x99);
        param.SetByte(kChannelsOffset + kCbBusyNames + i * kCbBusyTextSize, 'x');
        param.SetByte(kChannelsOffset + kCbBusyTimeTexts + i * kCbBusyTextSize, '1');
    }

    NANDSetVendorsDlg dialog(&param);
    Controls c(dialog);
    c.vendors->setCurrentIndex(kCustomVendorIndex);
    c.models->setCurrentRow(0);
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QCOMPARE(CommandRows(param), commands);
    QCOMPARE(BusyRows(param), busy);
    // BusyRows() stops at the first entry without a name, so the command bytes behind it are
    // checked here; a leftover 0x99 would show up only in this loop.
    for (int i = busy.size(); i < kCbBusyCommands; ++i)
        QCOMPARE(int(param.BusyCommandByte(i)), 0);
}

void TestNANDSetVendorsDlg::quickSetupText_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("firstIo");
    QTest::addColumn<QByteArray>("text");
    // The letters stand for groups of 32 channels, as channel 36 is B4. Row 0 is the 8-bit part,
    // so the range runs from 36 to 43, which is B11 down to B4; row 1 is the 16-bit part and
    // covers A0 to A15.
    QTest::newRow("8 bits from 36") << 0 << 36 << QByteArray("I/O [B11:B4]");
    QTest::newRow("16 bits from 0") << 1 << 0 << QByteArray("I/O [A15:A0]");
    QTest::newRow("8 bits from 0") << 0 << 0 << QByteArray("I/O [A7:A0]");
}

void TestNANDSetVendorsDlg::quickSetupText()
{
    QFETCH(int, row);
    QFETCH(int, firstIo);
    QFETCH(QByteArray, text);
    WriteCustom(kW29N01GV + kSync16);
    cNANDParam param;
    param.SetCbInt(kCbQuickSetup, 1);
    param.SetCbInt(kCbFirstIoChannel, firstIo);
    NANDSetVendorsDlg dialog(&param);
    Controls c(dialog);
    c.vendors->setCurrentIndex(kCustomVendorIndex);
    c.models->setCurrentRow(row);
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QCOMPARE(Cb(param, kCbQuickSetupText, 32), text);

    // Without the quick setup the text is the user's own.
    param.SetCbInt(kCbQuickSetup, 0);
    const QByteArray before = Cb(param, kCbQuickSetupText, 32);
    NANDSetVendorsDlg again(&param);
    Controls d(again);
    // The other part has the other bus width, so its range would differ from the stored text. An
    // unchanged text therefore shows that it was not rewritten. The second dialog opens on the
    // stored custom vendor, so only the row has to be chosen.
    d.models->setCurrentRow(1 - row);
    QTest::mouseClick(d.ok, Qt::LeftButton);
    QCOMPARE(Cb(param, kCbQuickSetupText, 32), before);
}

void TestNANDSetVendorsDlg::cancelLeavesBlock_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("another part") << "part";
    QTest::newRow("another vendor") << "vendor";
    QTest::newRow("Default") << "default";
    QTest::newRow("timings and mode") << "timings";
    QTest::newRow("Refresh") << "refresh";
}

void TestNANDSetVendorsDlg::cancelLeavesBlock()
{
    QFETCH(QString, action);
    WriteCustom(kW29N01GV + kSync16);
    cNANDParam param;
    {
        // The opening block: the custom synchronous part, accepted before.
        NANDSetVendorsDlg first(&param);
        Controls c(first);
        c.vendors->setCurrentIndex(kCustomVendorIndex);
        c.models->setCurrentRow(1);
        QTest::mouseClick(c.ok, Qt::LeftButton);
    }
    // Makes sure the first dialog really stored the synchronous part, with its two busy periods.
    // Otherwise the comparison below could pass on a block that was never filled.
    QCOMPARE(BusyRows(param).size(), 2);
    // The page's one-shot flag for the first row change.
    param.SetByte(kSuppressModelRowChangeOffset, 1);
    // Taken after the flag is set, so Cancel must also leave that flag at 1 even if a row change
    // took place in the dialog.
    const QByteArray before = Bytes(param);

    NANDSetVendorsDlg dialog(&param);
    Controls c(dialog);
    if (action == "part") {
        c.models->setCurrentRow(0);
        // Each branch changes something the dialog shows, and the checks in between prove that the
        // change took effect: step 3 is the 20 ns of W29N01GV, where the stored part had step 2.
        QCOMPARE(c.tRea->value(), 3);
    } else if (action == "vendor") {
        c.vendors->setCurrentIndex(9);
    } else if (action == "default") {
        QTest::mouseClick(c.def, Qt::LeftButton);
        QCOMPARE(c.vendors->currentIndex(), 0);
    } else if (action == "timings") {
        c.tRea->setValue(12);
        c.tDqsq->setValue(20);
        c.ddr->setChecked(false);
    } else {
        WriteCustom(kW29N01GV);
        QTest::mouseClick(c.refresh, Qt::LeftButton);
        QCOMPARE(c.models->count(), 1);
    }
    QTest::mouseClick(c.cancel, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Covers the whole block, so any field written while the dialog was open, and not only on OK,
    // makes this fail.
    QVERIFY(Bytes(param) == before);
}

void TestNANDSetVendorsDlg::okWithoutThePartKeepsIt_data()
{
    QTest::addColumn<int>("vendor");
    QTest::addColumn<QByteArray>("fileAtOk");
    // A part without any Cmd line is not listed, so this file leaves the custom list empty. The
    // next row's file has one part left while the block names part 1. An empty fileAtOk means that
    // the file is not replaced.
    QTest::newRow("custom list emptied")
        << kCustomVendorIndex << QByteArray("Manufacturer=M\nPartNo=NO-CMD\n");
    QTest::newRow("custom list shortened") << kCustomVendorIndex << kSync16;
    QTest::newRow("stored part past the list") << 6 << QByteArray();
}

void TestNANDSetVendorsDlg::okWithoutThePartKeepsIt()
{
    QFETCH(int, vendor);
    QFETCH(QByteArray, fileAtOk);
    WriteCustom(kW29N01GV + kSync16);
    cNANDParam param;
    {
        NANDSetVendorsDlg first(&param);
        Controls c(first);
        c.vendors->setCurrentIndex(kCustomVendorIndex);
        c.models->setCurrentRow(1);
        QTest::mouseClick(c.ok, Qt::LeftButton);
    }
    const QByteArray caption = Cb(param, kCbPartCaption, 64);
    QCOMPARE(caption, QByteArray("Custom-Onfi-SYNC-16"));
    const QStringList commands = CommandRows(param);
    const QStringList busy = BusyRows(param);
    if (vendor != kCustomVendorIndex) {
        // A block naming Winbond's sixth part (the list has one).
        param.SetCbInt(kCbVendorIndex, vendor);
        param.SetCbInt(kCbPartIndex, 5);
    }
    // Read after the block may have been changed above: it is 1 for the custom rows and 5 for the
    // built-in one.
    const int partIndex = param.PartIndex();

    NANDSetVendorsDlg dialog(&param);
    Controls c(dialog);
    // The file is replaced only after the dialog has filled its list, so the list still shows the
    // old parts and OK has to cope with what the file holds at that moment.
    if (!fileAtOk.isEmpty())
        WriteCustom(fileAtOk);
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // OK still closes the dialog as accepted, but with no part to take, the caption, indexes,
    // command and busy tables, mode and tDQSQ text from the first dialog stay as they were.
    QCOMPARE(Cb(param, kCbPartCaption, 64), caption);
    QCOMPARE(param.VendorIndex(), vendor);
    QCOMPARE(param.PartIndex(), partIndex);
    QCOMPARE(CommandRows(param), commands);
    QCOMPARE(BusyRows(param), busy);
    QVERIFY(param.PartSyncMode());
    QCOMPARE(Cb(param, kCbTDqsqText, 32), QByteArray("tDQSQ >= 1.0ns"));
}

void TestNANDSetVendorsDlg::hostileCustomFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QByteArray>("caption");

    // An empty caption column means that no part could be taken and the caption in the block must
    // stay unchanged.
    QTest::newRow("unreadable: a folder of its name") << QByteArray() << true << 0 << QByteArray();
    QTest::newRow("huge, no line break") << QByteArray(3 * 1024 * 1024, 'x') << false << 0 << QByteArray();
    QByteArray parts;
    for (int i = 0; i < 1000; ++i)
        parts += "Manufacturer=M\nPartNo=P" + QByteArray::number(i) + "\nCmd=RESET, RESET, Y, N, N, FF\n";
    // Of the 1000 parts the list shows 65, and OK still takes the first.
    QTest::newRow("1000 parts") << parts << false << 65 << QByteArray("Custom-M-P0");
    QTest::newRow("300 commands") << OneByteCommands(300, QByteArray()) << false << 1
                                  << QByteArray("Custom-M-MANY");
    const QByteArray name200(200, 'n');
    // The caption field is 64 bytes: "Custom-" takes 7 and 56 characters of the name follow, which
    // makes 63 and leaves the last byte for the zero.
    QTest::newRow("200-character names")
        << QByteArray("Manufacturer=" + name200 + "\nPartNo=" + name200 + "\nCmd=" + name200 + ", " +
                      name200 + ", " + name200 + ", " + name200 + ", N, N, N, 70\n")
        << false << 1 << QByteArray("Custom-" + QByteArray(56, 'n'));
    // The malformed lines must not cost the part its place in the list: one row remains and can be
    // accepted.
    QTest::newRow("lines without [ or :")
        << QByteArray("Manufacturer=M\nPartNo=P\nRow_Addressing=Block, 15\nRow_Addressing=Page\n"
                      "Row_Addressing=[\nRow_Addressing=:]\nnonsense\n=\nCmd=\nCmd=RESET\n")
        << false << 1 << QByteArray("Custom-M-P");
}

void TestNANDSetVendorsDlg::hostileCustomFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, folder);
    QFETCH(int, rows);
    QFETCH(QByteArray, caption);
    if (folder)
        QVERIFY(QDir().mkpath(CustomPath()));
    else
        WriteCustom(file);
    cNANDParam param;
    const QByteArray oldCaption = Cb(param, kCbPartCaption, 64);
    param.SetCbInt(kCbVendorIndex, kCustomVendorIndex);

    NANDSetVendorsDlg dialog(&param);
    Controls c(dialog);
    QCOMPARE(c.models->count(), rows);
    for (int i = 0; i < rows; ++i)
        QVERIFY(c.models->item(i)->text().size() <= 127);
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QCOMPARE(Cb(param, kCbPartCaption, 64), caption.isEmpty() ? oldCaption : caption);
    // The caption's last byte must stay zero however long the names are, or a reader would run on
    // into the next field.
    QCOMPARE(int(param.Byte(kChannelsOffset + kCbPartCaption + 63)), 0);
    QVERIFY(CommandRows(param).size() <= kCommandTexts);
}

void TestNANDSetVendorsDlg::defaultThenOk()
{
    WriteCustom(kW29N01GV + kSync16);
    cNANDParam param;
    param.SetCbInt(kCbVendorIndex, kCustomVendorIndex);
    param.SetCbInt(kCbPartIndex, 1);
    // Step 1 and DDR are stored beside a part whose own tREA gives step 2. The dialog must open
    // with the stored values, so the slider is expected at 1, not at the part's step.
    param.SetCbInt(kCbTReaStep, 1);
    param.SetCbFlag(kCbStartupDdr, true);
    NANDSetVendorsDlg dialog(&param);
    Controls c(dialog);
    QCOMPARE(c.tRea->value(), 1);
    QVERIFY(c.ddr->isChecked());
    QTest::mouseClick(c.def, Qt::LeftButton);
    // Default returns to the first vendor and part with tREA step 5 (30 ns), tDQSQ step 9 (5.0 ns)
    // and SDR start-up. The custom file's buttons disappear because the custom vendor is no longer
    // selected.
    QCOMPARE(c.tReaGroup->title(), QStringLiteral("tREA >= 30ns"));
    QCOMPARE(c.tDqsqGroup->title(), QStringLiteral("tDQSQ >= 5.0ns"));
    QVERIFY(!c.edit->isVisibleTo(&dialog));
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QCOMPARE(param.VendorIndex(), 0);
    QCOMPARE(param.PartIndex(), 0);
    QCOMPARE(param.TReaStep(), 5);
    QCOMPARE(param.TDqsqStep(), 9);
    QVERIFY(!param.StartupDdr());
    QCOMPARE(Cb(param, kCbPartCaption, 64), QByteArray("Hynix-HY27SF081G2A"));
    QCOMPARE(Cb(param, kCbTReaText, 32), QByteArray("tREA >= 30ns"));
    QCOMPARE(Cb(param, kCbStartupText, 32), QByteArray("Startup mode: SDR"));
}

// Edit seeds the working directory's copy from the installed file and hands
// that copy to the desktop; Refresh and OK read the same file.
void TestNANDSetVendorsDlg::editOpensWorkingCopyAndRefreshRereads()
{
    QVERIFY(!QFile::exists(CustomPath()));
    cNANDParam param;
    param.SetCbInt(kCbVendorIndex, kCustomVendorIndex);
    NANDSetVendorsDlg dialog(&param);
    Controls c(dialog);
    // With no copy in the working directory, the list still has the one part of the installed
    // file.
    QCOMPARE(c.models->count(), 1);
    QCOMPARE(c.models->item(0)->text(), QStringLiteral("Custom-EXAMPLE-1G-X8"));

    QTest::mouseClick(c.edit, Qt::LeftButton);
    QCOMPARE(m_urls.opened.size(), 1);
    QCOMPARE(m_urls.opened.at(0).toLocalFile(), CustomPath());

    // Both parts are written in the opposite order to the other cases, so index 0 is now SYNC-16,
    // and the final caption shows which file OK has read.
    WriteCustom(kSync16 + kW29N01GV);
    QTest::mouseClick(c.refresh, Qt::LeftButton);
    QCOMPARE(c.models->count(), 2);
    QCOMPARE(c.models->item(1)->text(), QStringLiteral("Winbond-W29N01GV"));
    // Refresh fills the list again but selects nothing, so OK has to fall back on the part index
    // stored in the block, here 0.
    QCOMPARE(c.models->currentRow(), -1);
    // Edit with a copy already present must open it as it is. Seeding it again would overwrite the
    // two parts, and the caption checked at the end would then be that of the installed part.
    QTest::mouseClick(c.edit, Qt::LeftButton);
    QCOMPARE(m_urls.opened.size(), 2);
    // No row chosen after Refresh: OK takes the stored part of the file read now.
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QCOMPARE(Cb(param, kCbPartCaption, 64), QByteArray("Custom-Onfi-SYNC-16"));
}

void TestNANDSetVendorsDlg::screenshot()
{
    WriteCustom(kW29N01GV + kSync16);
    cNANDParam param;
    param.SetCbInt(kCbVendorIndex, kCustomVendorIndex);
    NANDSetVendorsDlg dialog(&param);
    dialog.setWindowTitle(QStringLiteral("Vendors Settings"));
    Controls c(dialog);
    // The dialog opens on row 0, and setting the current row to itself emits no change signal.
    // Going to row 1 and back makes the dialog load the timings of row 0, which the title check
    // below confirms.
    c.models->setCurrentRow(1);
    c.models->setCurrentRow(0);
    QCOMPARE(c.tReaGroup->title(), QStringLiteral("tREA >= 20ns"));
    dialog.show();
    const QImage shot = dialog.grab().toImage();
    QVERIFY(!shot.isNull());
    // QStringLiteral needs a string literal, so the build has to define LUMIDEX_SCREENS_DIR with
    // its quotes.
    const QString folder = QStringLiteral(LUMIDEX_SCREENS_DIR);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(shot.save(folder + QStringLiteral("/nand-vendors.png")));
}

// The .moc include after this line is needed because OpenedUrls and the test class declare
// Q_OBJECT in a source file, not in a header; without it their meta-object code would be missing
// at link time.
LUMIDEX_TEST_MAIN(TestNANDSetVendorsDlg)
#include "TestNANDSetVendorsDlg.moc"
