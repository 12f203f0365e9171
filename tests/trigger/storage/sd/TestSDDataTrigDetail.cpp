// The data-trigger detail form: the pattern bytes, the program of its start
// commands and the data object, the chosen command a load takes back, the
// form itself and the dialog of the SD 3.0 and eMMC settings pages.

#include "protocol/sd30/core/SD30Layout.h"
#include "protocol/sd30/core/cSD30Param.h"
#include "protocol/sd30/ui/cSD30SetDlg.h"
#include "protocol/storage/ui/StorageTrigDialogs.h"
#include "trigger/storage/sd/core/SDDataTrigDetailRecord.h"
#include "trigger/storage/sd/ui/PA_SD_DataTrigger.h"
#include "trigger/storage/sd/ui/SDDataStorageDialogs.h"
#include "trigger/storage/sd/ui/SD_DataTrigDetail.h"

#include "ModalDriver.h"
#include "TestSuites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

#include <array>
#include <cstring>

using namespace SDDataTrigDetailRecord;

namespace {
// The tests give offsets as in the trigger record, while the image is a cut of it that starts at
// 240: record byte 519 is image byte 279. An offset below 240 would give a negative index.
constexpr int At(int recordOffset)
{
    return recordOffset - 240;
}

using Image = std::array<quint8, kImageSize>;

// Copies the bytes, so the result does not follow later changes of the image. Expected literals
// that contain 00h must state their length, or QByteArray ends them at the first zero.
QByteArray Range(const Image &image, int recordOffset, int length)
{
    return QByteArray(reinterpret_cast<const char *>(image.data() + At(recordOffset)), length);
}

// In an entry, byte 1 is the number of compared bytes, byte 2 the command, 3-6 its argument, 19
// the command's mask and 20-23 the argument's. The pointer refers to the image itself.
const quint8 *Entry(const Image &image, int i)
{
    return image.data() + At(568) + kEntrySize * i;
}

// A command dialog that chooses CMD 6 (list index 5) with a marked entry.
class ChoosingCommandDialog : public StorageCmdTrigDialog
{
public:
    // Reports acceptance at once and opens no window, so the form goes on to ask for the setting.
    int exec() override { return 1; }
    void GetCmdTrigSetting(quint8 *object, qint8 *listIndex) override
    {
        // The caller's buffer must hold kObjectBytes. Byte 2 is the command as SD sends it, 40h
        // plus the number, so 46h is CMD 6; FFh in byte 19 compares all of it.
        std::memset(object, 0, kObjectBytes);
        object[1] = 1;
        object[2] = 0x46;
        object[19] = 0xFF;
        *listIndex = 5;
    }
};
} // namespace

class TestSDDataTrigDetail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterSDDataTrigger(); }
    // Runs after each test and data row and takes out the registered dialogs. The registration
    // from initTestCase therefore lasts until the first test ends, and tests that open the data
    // dialog register it again.
    void cleanup() { StorageTrigDialogs::Register({}, {}); }
    void patternBytes();
    void patternTexts_data();
    void patternTexts();
    void programOfTheStartCommands_data();
    void programOfTheStartCommands();
    void loadTakesTheChosenCommandBehindReadAndWrite_data();
    void loadTakesTheChosenCommandBehindReadAndWrite();
    void unsizedImageLoadsEightDontCareBytes();
    void formControls();
    void protocolPageDialogExchangesItsCopy();
    void sd30PageStoresTheDataTrigger();
    void garbageCopiesOpen();
};

void TestSDDataTrigDetail::patternBytes()
{
    Image image{};
    Detail d;
    d.patternSize = 4;
    const char *texts[4] = {"12h", "34h", "XXh", "56h"};
    for (int i = 0; i < 4; ++i)
        QVERIFY(PatternByteFromText(QLatin1String(texts[i]), &d.value[size_t(i)], &d.care[size_t(i)]));
    d.notMatch = true;
    // Bit 7 of this byte is not match and bits 0-4 are the size. Save must give 80h, the kept 60h
    // and the size 4, together E4h.
    image[size_t(At(519))] = 0x7F; // bits 5-6 are kept
    Values values;
    Save(d, image.data(), &values);
    QCOMPARE(Range(image, 519, 1), QByteArray("\xE4", 1));
    // Bytes are stored last first: the fourth text, 56h, at 520 and the first, 12h, at 523, with
    // the masks in the same order from 536. XXh is value 0 under mask 0.
    QCOMPARE(Range(image, 520, 4), QByteArray("\x56\x00\x34\x12", 4));
    QCOMPARE(Range(image, 536, 4), QByteArray("\xFF\x00\xFF\xFF", 4));
    QCOMPARE(Range(image, 524, 12), QByteArray(12, '\0'));
    const Detail back = Load(image.data(), values);
    QCOMPARE(back.patternSize, 4);
    QVERIFY(back.notMatch);
    QCOMPARE(PatternByteText(back.value[0], back.care[0]), QStringLiteral("12h"));
    QCOMPARE(PatternByteText(back.value[2], back.care[2]), QStringLiteral("XXh"));
}

void TestSDDataTrigDetail::patternTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("care");
    QTest::newRow("hex") << "A5h" << true << 0xA5 << 0xFF;
    // X stands for a whole hex digit here, so the upper four bits are cleared in both value and
    // care.
    QTest::newRow("half don't care") << "XFh" << true << 0x0F << 0x0F;
    // In binary X is a single bit: 1X0 is value 4 with bit 1 not compared. The five bits not typed
    // count as compared zeros, hence FDh.
    QTest::newRow("binary") << "1X0B" << true << 0x04 << 0xFD;
    QTest::newRow("decimal") << "200" << true << 200 << 0xFF;
    QTest::newRow("not a pattern") << "0x1F" << false << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0;
    // Far more digits than a byte has are accepted and the low eight bits count.
    QTest::newRow("200 characters") << QString(200, QLatin1Char('1')) + "b" << true << 0xFF << 0xFF;
}

void TestSDDataTrigDetail::patternTexts()
{
    QFETCH(QString, text);
    quint8 value = 0, care = 0;
    QTEST(PatternByteFromText(text, &value, &care), "ok");
    QTEST(int(value), "value");
    QTEST(int(care), "care");
}

void TestSDDataTrigDetail::programOfTheStartCommands_data()
{
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QByteArray>("commands"); // entry byte 2 of each object before the data object
    // The bytes are 40h plus the command number: 51h and 52h are CMD 17 and 18, 58h and 59h CMD 24
    // and 25.
    QTest::newRow("read and write") << true << true << false << false << QByteArray("\x51\x52\x58\x59");
    QTest::newRow("write only") << false << true << false << false << QByteArray("\x58\x59");
    QTest::newRow("read and a chosen command") << true << false << true << true << QByteArray("\x51\x52\x46");
    QTest::newRow("any command") << false << false << true << false << QByteArray("\x40");
    QTest::newRow("nothing") << false << false << false << false << QByteArray();
}

void TestSDDataTrigDetail::programOfTheStartCommands()
{
    QFETCH(bool, read);
    QFETCH(bool, write);
    QFETCH(bool, custom);
    QFETCH(bool, chosen);
    QFETCH(QByteArray, commands);
    Image image;
    // CCh makes visible what BuildTrigger does not write, as the bytes expected to be 0 would
    // otherwise pass untouched.
    image.fill(0xCC);
    Detail d;
    d.afterRead = read;
    d.afterWrite = write;
    d.afterCustom = custom;
    d.customIsWrite = true;
    d.readValue = 0x00001000;
    d.readMask = 0x0000FF00;
    if (chosen) {
        d.command.fill(0);
        d.command[1] = 1;
        d.command[2] = 0x46;
        d.command[19] = 0xFF;
        d.commandType = 5;
    }
    BuildTrigger(d, image.data());
    // n is the number of start objects and so also the index of the data object behind them.
    const int n = commands.size();
    for (int i = 0; i < n; ++i)
        QCOMPARE(Entry(image, i)[2], quint8(commands[i]));
    if (read) {
        // The read address is compared: five care bytes, the argument
        // little-endian.
        QCOMPARE(Entry(image, 0)[1], quint8(5));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(Entry(image, 0) + 3), 4), QByteArray("\x00\x10\x00\x00", 4));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(Entry(image, 0) + 20), 4),
                 QByteArray("\x00\xFF\x00\x00", 4));
    }
    // Without READ the write objects move up to entry 0; with it they follow CMD 17 and 18 at
    // entry 2.
    if (write)
        QCOMPARE(Entry(image, read ? 2 : 0)[1], quint8(1)); // no address: the command byte only
    // The data object behind them, the rest of the entries cleared.
    QCOMPARE(Entry(image, n)[1], quint8(6));
    QCOMPARE(Entry(image, n)[2], quint8(0x40));
    QCOMPARE(Entry(image, n)[19], quint8(0xC0));
    for (int i = n + 1; i < 8; ++i)
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(Entry(image, i)), kEntrySize), QByteArray(kEntrySize, '\0'));
    // One state: any start command, then the data object.
    QCOMPARE(Range(image, 243, 2), QByteArray("\x01", 1) + char((1 << n) - 1));
    QCOMPARE(qFromLittleEndian<quint16>(image.data() + At(245)), quint16(0x3010));
    // Object i has bit 1 << i. For read and write n is 4, so the start mask is 0Fh and the data
    // object's bit 10h; with no start command the mask is 0 and the bit 1.
    QCOMPARE(image[size_t(At(247))], quint8(1u << n));
    QCOMPARE(qFromLittleEndian<quint16>(image.data() + At(248)), quint16(0x0010));
    QCOMPARE(image[size_t(At(250))], quint8(1));
    QCOMPARE(Range(image, 251, 77), QByteArray(77, '\0'));
    // The lists hold plain command numbers, 18h being CMD 24 and 11h CMD 17. A custom command
    // takes the third place and keeps its 40h. back() is evaluated for custom rows alone, whose
    // command lists are not empty.
    const QByteArray lists = custom ? QByteArray("\x18\x19") + char(commands.back()) + QByteArray("\x19\x11\x12\x11\x12")
                                    : QByteArray("\x18\x19\x18\x19\x11\x12\x11\x12");
    QCOMPARE(Range(image, 502, 8), lists);
}

void TestSDDataTrigDetail::loadTakesTheChosenCommandBehindReadAndWrite_data()
{
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("write");
    QTest::newRow("after read and write") << true << true;
    QTest::newRow("after read") << true << false;
    QTest::newRow("alone") << false << false;
}

// The image has no fixed place for the chosen command: it lies at entry 4, 2 or 0 depending on the
// objects in front of it, two each for READ and WRITE. Load has to find it from the flags in the
// values.
void TestSDDataTrigDetail::loadTakesTheChosenCommandBehindReadAndWrite()
{
    QFETCH(bool, read);
    QFETCH(bool, write);
    Image image{};
    Detail d;
    d.afterRead = read;
    d.afterWrite = write;
    d.afterCustom = true;
    d.command.fill(0);
    d.command[2] = 0x46;
    d.command[19] = 0xFF;
    d.commandType = 5;
    // The address is kept among the values, so it must return even in the rows where write is off
    // and no write object carries it.
    d.writeValue = 0xDEADBEEF;
    d.writeMask = 0xFFFFFFFF;
    Values values;
    Save(d, image.data(), &values);
    QCOMPARE(values.flags, quint8((read ? 1 : 0) | (write ? 2 : 0) | 4));
    quint8 bytes[Values::kSize];
    // Goes through the byte form, so the layout of the value block is tested together with Load.
    values.Write(bytes);
    const Detail back = Load(image.data(), Values::Read(bytes));
    QCOMPARE(back.command[2], quint8(0x46));
    QCOMPARE(back.commandType, 5);
    QCOMPARE(back.writeValue, 0xDEADBEEFu);
    QCOMPARE(back.afterRead, read);
    QCOMPARE(back.afterWrite, write);
}

void TestSDDataTrigDetail::unsizedImageLoadsEightDontCareBytes()
{
    Image image;
    image.fill(0);
    // Bit 7 is still taken as not match although the size beside it is refused. The size falls
    // back to 8, and the stray 12h at 520 must not show.
    image[size_t(At(519))] = 0x80 | 3; // 3 is no pattern size
    image[size_t(At(520))] = 0x12;
    const Detail d = Load(image.data(), Values());
    QCOMPARE(d.patternSize, 8);
    QVERIFY(d.notMatch);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(PatternByteText(d.value[size_t(i)], d.care[size_t(i)]), QStringLiteral("XXh"));
}

void TestSDDataTrigDetail::formControls()
{
    SD_DataTrigDetail form;
    QVERIFY(form.ReadCheck()->isChecked() && form.WriteCheck()->isChecked());
    QCOMPARE(form.PatternSizeBox()->currentText(), QStringLiteral("8 bytes"));
    QCOMPARE(form.CustomCommandLabel()->text(), QStringLiteral("CMD 0 - GO_IDLE_STATE"));
    QVERIFY(form.PatternEdit(7)->isEnabled());
    // Eight bytes are chosen, so edit 7 is the last one in use.
    QVERIFY(!form.PatternEdit(8)->isEnabled());
    QCOMPARE(form.PatternPicture()->styleSheet(), QStringLiteral("background-color: green;"));
    form.NotMatchRadio()->click();
    QCOMPARE(form.PatternPicture()->styleSheet(), QStringLiteral("background-color: red;"));
    form.ReadCheck()->click();
    form.WriteCheck()->click();
    // With neither start command left there is nothing for the pattern to follow, and its group is
    // disabled.
    QVERIFY(!form.PatternGroup()->isEnabled());
    // The form is never shown, so isVisible() would be false for any row; isHidden() tells whether
    // a row was hidden explicitly.
    QVERIFY(form.ReadAddressRow()->isHidden() && form.WriteAddressRow()->isHidden());

    // The chosen command comes from the registered command dialog.
    StorageTrigDialogs::Register(
        [](const quint8 *, int, bool, bool, bool, QWidget *) {
            return std::unique_ptr<StorageCmdTrigDialog>(new ChoosingCommandDialog);
        },
        {});
    // Ticking the box asks the registered dialog for the command, so the registration has to come
    // first.
    form.CustomCheck()->click();
    QVERIFY(form.PatternGroup()->isEnabled());
    QCOMPARE(form.CustomCommandLabel()->text(), QStringLiteral("CMD 6 - SWITCH_FUNC"));
    form.PatternEdit(0)->setText(QStringLiteral("A5h"));
    // 0x1F is not a form the pattern parser takes, which makes the edits invalid. The form can
    // still be stored.
    form.PatternEdit(1)->setText(QStringLiteral("0x1F"));
    QVERIFY(!form.EditsValid());
    Image image{};
    quint8 values[Values::kSize] = {};
    // true stores the form into the image and values, false loads it from them.
    form.ExchangeSettings(image.data(), values, true);
    // Byte 16 has bit 0 for read, bit 1 for write and bit 2 for custom; byte 17 is the index in
    // the command list.
    QCOMPARE(values[16], quint8(4));
    QCOMPARE(values[17], quint8(5));
    QCOMPARE(Entry(image, 0)[2], quint8(0x46));
    // A refused byte is stored as don't care, as its red edit shows.
    QCOMPARE(Range(image, 536 + 6, 2), QByteArray("\x00\xFF", 2));

    SD_DataTrigDetail reopened;
    reopened.ExchangeSettings(image.data(), values, false);
    QVERIFY(reopened.CustomCheck()->isChecked());
    QVERIFY(reopened.NotMatchRadio()->isChecked());
    QCOMPARE(reopened.CustomCommandLabel()->text(), QStringLiteral("CMD 6 - SWITCH_FUNC"));
    QCOMPARE(reopened.PatternEdit(0)->text(), QStringLiteral("A5h"));
    QCOMPARE(reopened.PatternEdit(1)->text(), QStringLiteral("XXh"));
    // The eMMC image names its commands from the eMMC list.
    image[size_t(At(500))] = 0x20;
    // The stored index is still 5; the list it points into has changed, and with it the name.
    reopened.ExchangeSettings(image.data(), values, false);
    QCOMPARE(reopened.CustomCommandLabel()->text(), QStringLiteral("CMD 3 - SEND_RELATIVE_ADDR"));
}

void TestSDDataTrigDetail::protocolPageDialogExchangesItsCopy()
{
    RegisterSDDataTrigger();
    std::unique_ptr<StorageDataTrigDialog> dialog = StorageTrigDialogs::CreateData(nullptr);
    QVERIFY(dialog);
    quint8 copy[StorageDataTrigDialog::kCopyBytes] = {};
    quint8 options[StorageDataTrigDialog::kOptionBytes] = {};
    // Byte 16 holds the start flags and byte 18 lies past the form's own values.
    options[16] = 1; // after READ only
    options[18] = 0x77; // past the value block: passed through
    // The size is 2 and the stored order is last byte first, so edit 0 shows the 12h from the
    // higher offset.
    copy[At(519)] = 2;
    copy[At(520)] = 0x34;
    copy[At(521)] = 0x12;
    copy[At(536)] = copy[At(537)] = 0xFF;
    dialog->SetDataTrigSetting(copy, options);
    QString shown;
    bool writeChecked = true;
    // exec() blocks, so the handler must be set up before it. The locals it captures by reference
    // stay alive because exec() returns before they go.
    onNextModalOf<PA_SD_DataTrigger>([&](PA_SD_DataTrigger *d) {
        shown = d->Detail()->PatternEdit(0)->text();
        writeChecked = d->Detail()->WriteCheck()->isChecked();
        d->findChild<QPushButton *>("bnCancel")->click();
    });
    QCOMPARE(dialog->exec(), 0);
    QCOMPARE(shown, QStringLiteral("12h"));
    QVERIFY(!writeChecked);
    onNextModalOf<QDialog>([](QDialog *d) {
        d->findChild<QPushButton *>("bnDefault")->click();
        d->findChild<QPushButton *>("bnOK")->click();
    });
    QCOMPARE(dialog->exec(), 1);
    dialog->GetDataTrigSetting(copy, options);
    // Default ticks both READ and WRITE, 1 | 2 = 3, and OK hands this over, where the cancelled
    // run before it stored nothing.
    QCOMPARE(options[16], quint8(3));
    QCOMPARE(options[18], quint8(0x77));
    QCOMPARE(copy[At(519)] & 0x1F, 8);
}

void TestSDDataTrigDetail::sd30PageStoresTheDataTrigger()
{
    using namespace SD30Layout;
    RegisterSDDataTrigger();
    cSD30Param param;
    // b points into the parameter block itself, so what OK stores can be read through it at the
    // end without accepting the page.
    quint8 *b = param.Block();
    b[kTriggerOnOffset] = 1;
    b[kCmdDataTriggerOnOffset] = 1;
    b[kDataTriggerOffset] = 1;
    qToLittleEndian<qint32>(1, b + kTriggerKindOffset);
    cSD30SetDlg page(&param);
    auto *data = page.findChild<QRadioButton *>(QStringLiteral("m_rbTrig_DATA"));
    QVERIFY(data);
    data->click();
    onNextModalOf<PA_SD_DataTrigger>([](PA_SD_DataTrigger *dialog) {
        // A page never set starts after no command.
        SD_DataTrigDetail *form = dialog->Detail();
        QVERIFY(!form->ReadCheck()->isChecked() && !form->WriteCheck()->isChecked());
        form->ReadCheck()->click();
        form->PatternSizeBox()->setCurrentIndex(form->PatternSizeBox()->findData(2));
        form->PatternEdit(0)->setText(QStringLiteral("ABh"));
        form->PatternEdit(1)->setText(QStringLiteral("CDh"));
        form->ReadAddressEdit(0)->setText(QStringLiteral("20h"));
        dialog->findChild<QPushButton *>("bnOK")->click();
    });
    // The click opens the dialog and returns after the handler above has pressed OK.
    page.findChild<QPushButton *>(QStringLiteral("m_btnTrig_CD"))->click();
    // The pattern in the block's copy of record 519-551, the read objects
    // and their program in its clause area and objects, the value block.
    const quint8 *protocol = b + kDataTrigProtocolOffset;
    QCOMPARE(protocol[519 - 489] & 0x1F, 2);
    // ABh and CDh lie last byte first. The block's copy starts at record offset 489, hence the
    // subtraction.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(protocol + (520 - 489)), 2), QByteArray("\xCD\xAB", 2));
    QCOMPARE(b[kTrigObjectsOffset + 2], quint8(0x51));
    // Address edit 0 is the lowest byte, which comes first in the little-endian argument.
    QCOMPARE(b[kTrigObjectsOffset + 3], quint8(0x20));
    QCOMPARE(b[kTrigObjectsOffset + 36 * 2 + 1], quint8(6)); // the data object behind CMD17 and 18
    // Two start objects, CMD 17 and 18, give the mask (1 << 2) - 1 = 3.
    QCOMPARE(b[kDataTrigAreaOffset + 4], quint8(3));
    QCOMPARE(b[kDataTrigOptionsOffset + 16], quint8(1));
    QCOMPARE(qFromLittleEndian<quint32>(b + kDataTrigOptionsOffset + 8), 0x20u);
}

void TestSDDataTrigDetail::garbageCopiesOpen()
{
    // Damaged page blocks: any size byte, flags, type index and entries
    // show and store back without running past the copy.
    QRandomGenerator random(142);
    // The generator has a fixed seed, so a failing run comes back with the same bytes.
    for (int run = 0; run < 50; ++run) {
        // Eight bytes more than the dialog may use: they are filled at random as well and compared
        // at the end, so a write past the copy shows.
        quint8 copy[StorageDataTrigDialog::kCopyBytes + 8];
        quint8 options[StorageDataTrigDialog::kOptionBytes + 8];
        for (quint8 &b : copy)
            b = quint8(random.generate());
        for (quint8 &b : options)
            b = quint8(random.generate());
        const QByteArray tail(reinterpret_cast<const char *>(copy + StorageDataTrigDialog::kCopyBytes), 8);
        PA_SD_DataTrigger dialog;
        dialog.SetDataTrigSetting(copy, options);
        const int size = dialog.Detail()->PatternSizeBox()->currentData().toInt();
        QVERIFY(Detail::IsPatternSize(size));
        QVERIFY(!dialog.Detail()->CustomCommandLabel()->text().isEmpty());
        dialog.GetDataTrigSetting(copy, options);
        // The size stored must be the one the box showed, not the random one it replaced.
        QCOMPARE(copy[At(519)] & 0x1F, size);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(copy + StorageDataTrigDialog::kCopyBytes), 8), tail);
    }
}

// The .moc include below supplies the meta-object of the Q_OBJECT class declared in this source
// file.
LUMIDEX_TEST_MAIN(TestSDDataTrigDetail)
#include "TestSDDataTrigDetail.moc"
