// The SD/eMMC clause trigger dialog: what a new and a saved record open
// with (the error checks kept by a saved one), the typed gap time and block
// length (red, saturated, kept), the data width's rows, the protocol and
// CMD-only choices reaching the event editors, an event's stored type
// reopening, damaged records; the error-check dialog (units, defaults, the
// AUX-low option, times too long); the user command names dialog and the
// editor's list that ends with them.

#include "ModalDriver.h"
#include "ProtocolTriggerFixture.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/FormatHelpers.h"
#include "app/core/WorkingFolders.h"
#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"
#include "trigger/storage/sd/ui/SDFrameFieldArea.h"
#include "trigger/storage/sd/ui/SDTriggerPictures.h"
#include "trigger/storage/sd/ui/SD_ClauseStruct.h"
#include "trigger/storage/sd/ui/SD_ErrorSettingDlg.h"
#include "trigger/storage/sd/ui/SD_TrigObjWidget.h"
#include "trigger/storage/sd/ui/SD_Trigger.h"
#include "trigger/storage/sd/ui/SD_UserDefCmdDlg.h"
#include "trigger/storage/sd/ui/SD_UserDefCmdModel.h"
#include "trigger/ui/cInputEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <limits>
#include <memory>

using namespace ProtocolTriggerFixture;
namespace L = SDTriggerLayout;

namespace {

constexpr quint64 kRate = 200000000;

bool IsRed(const QLineEdit *edit)
{
    return edit->styleSheet().contains(QLatin1String("255, 0, 0"));
}

// The record after the dialog's OK.
TrigRecord Saved(const TrigRecord &start, const std::function<void(SD_Trigger &)> &edit)
{
    TrigRecord record = start;
    SD_Trigger dialog(&record, 0, 32);
    edit(dialog);
    dialog.OkButton()->click();
    return record;
}

quint32 Word(const QByteArray &block, int at)
{
    quint32 v;
    std::memcpy(&v, block.constData() + at, sizeof v);
    return v;
}

} // namespace

class TestSDTriggerDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(m_home.UseSettingsFolderAsWorkingDirectory());
    }
    void init() { QFile::remove(GetWorkingDirectory() + "SD_UserDef.vxr"); }

    void newRecordOpensOnTheDefaults()
    {
        TrigRecord record = FreshRecord(L::kTriggerType, kRate);
        const QByteArray before = Image(record);
        SD_Trigger dialog(&record, 0, 32);
        QVERIFY(dialog.raDataBit_4->isChecked());
        QCOMPARE(dialog.cbDataLength->currentText(), QStringLiteral("512"));
        QVERIFY(dialog.raCmdOnly->isChecked());
        QVERIFY(dialog.raProtocolSD->isChecked());
        QCOMPARE(dialog.slDeviceODLY->value(), 50);
        QCOMPARE(dialog.lbDeviceODLY->text(), FormatEngineeringValue(5000, 2, false));
        QVERIFY(dialog.gbLongIdle->isChecked());
        QCOMPARE(dialog.edLongIdle->text(), QStringLiteral("10"));
        QCOMPARE(dialog.bnLongIdleUnit->text(), QStringLiteral("ms"));
        QVERIFY(!dialog.ckUsedAUX->isChecked());
        QVERIFY(!dialog.Channel(SD_Trigger::BoxAux)->isEnabled());
        QCOMPARE(dialog.Channel(SD_Trigger::BoxAux)->value(), 10);
        const SDTrigOptions &o = dialog.SdClause()->options;
        QCOMPARE(o.idleList[0], 17);
        QCOMPARE(o.idleCrc.unit, 2);
        QVERIFY(!dialog.SdClause()->errorSettingsSet);
        // Nothing reaches the caller's record before OK.
        QCOMPARE(Image(record), before);
    }

    // A saved record reopens with its own error checks (they are reset only
    // for a record that was never saved), and a gap time of 0 as 10 ms.
    void savedRecordKeepsItsErrorChecks()
    {
        const TrigRecord saved = Saved(FreshRecord(L::kTriggerType, kRate), [](SD_Trigger &d) {
            SDTrigOptions &o = d.SdClause()->options;
            o.crc7 = true;
            o.idleAfterCommands = true;
            o.idleList[0] = 12;
            d.edLongIdle->setText("0");
        });
        TrigRecord record = saved;
        SD_Trigger dialog(&record, 0, 32);
        QVERIFY(dialog.SdClause()->errorSettingsSet);
        QVERIFY(dialog.SdClause()->options.crc7);
        QVERIFY(dialog.SdClause()->options.idleAfterCommands);
        QCOMPARE(dialog.SdClause()->options.idleList[0], 12);
        QCOMPARE(dialog.edLongIdle->text(), QStringLiteral("10"));
        QCOMPARE(dialog.bnLongIdleUnit->text(), QStringLiteral("ms"));
        SD_ErrorSettingDlg errors(dialog.SdClause());
        QVERIFY(errors.ckCRC7_Err->isChecked());
        QCOMPARE(errors.cbIdleCmd[0]->currentData().toInt(), 12);
    }

    // The gap time as typed: red while it is no number, beyond 10 s, or
    // more periods than the field holds; the block saturates, never wraps.
    void gapTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("unitClicks"); // from ms
        QTest::addColumn<bool>("red");
        QTest::addColumn<quint32>("periods");
        QTest::newRow("10 ms") << "10" << 0 << false << 2000000u;
        QTest::newRow("0") << "0" << 0 << false << 0u;
        QTest::newRow("20 s") << "20" << 1 << true << 0x0FFFFFFFu;
        QTest::newRow("1.5 s, past 28 bits") << "1.5" << 1 << true << 0x0FFFFFFFu;
        QTest::newRow("1.3 s fits") << "1.3" << 1 << false << 260000000u;
        QTest::newRow("500 ns") << "500" << 2 << false << 100u;
        QTest::newRow("not a number") << "ten" << 0 << true << 0u;
        QTest::newRow("negative") << "-5" << 0 << true << 0u;
    }
    void gapTime()
    {
        QFETCH(QString, text);
        QFETCH(int, unitClicks);
        QFETCH(bool, red);
        QFETCH(quint32, periods);
        TrigRecord record = Saved(FreshRecord(L::kTriggerType, kRate), [&](SD_Trigger &d) {
            for (int i = 0; i < unitClicks; ++i)
                d.bnLongIdleUnit->click();
            d.edLongIdle->setText(text);
            QCOMPARE(IsRed(d.edLongIdle), red);
        });
        const QByteArray block = SDTriggerRecord::BuildDeviceBlock(record, false);
        QCOMPARE(Word(block, L::kBlockSdPart + (L::kGapWord - L::kSdPart)) & L::kTicks28, periods);
    }

    void unitButtonSteps()
    {
        TrigRecord record = FreshRecord(L::kTriggerType, kRate);
        SD_Trigger dialog(&record, 0, 32);
        QStringList seen;
        for (int i = 0; i < 4; ++i) {
            dialog.bnLongIdleUnit->click();
            seen << dialog.bnLongIdleUnit->text();
        }
        QCOMPARE(seen, (QStringList{"s", "ns", "us", "ms"}));
    }

    // The block length: 16 to 1008 bytes (six bits of 16-byte units);
    // another text is red and the length stays what it was.
    void dataLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("reopened");
        QTest::newRow("256") << "256" << false << 16 << "256";
        QTest::newRow("1000") << "1000" << false << 62 << "992";
        QTest::newRow("16") << "16" << false << 1 << "16";
        QTest::newRow("1024 wraps no more") << "1024" << true << 32 << "512";
        QTest::newRow("8") << "8" << true << 32 << "512";
        QTest::newRow("not a number") << "big" << true << 32 << "512";
    }
    void dataLength()
    {
        QFETCH(QString, text);
        QFETCH(bool, red);
        QFETCH(int, units);
        QFETCH(QString, reopened);
        TrigRecord record = Saved(FreshRecord(L::kTriggerType, kRate), [&](SD_Trigger &d) {
            d.cbDataLength->setEditText(text);
            QCOMPARE(IsRed(d.cbDataLength->lineEdit()), red);
        });
        QCOMPARE(int(ClauseArea::Bytes(record)[L::kLengthByte] & 0x3F), units);
        SD_Trigger again(&record, 0, 32);
        QCOMPARE(again.cbDataLength->currentText(), reopened);
    }

    // "1-bit Data" hides DAT1-DAT7; their channels are still stored.
    void widthHidesTheLinesItDoesNotUse()
    {
        TrigRecord record = Saved(FreshRecord(L::kTriggerType, kRate), [](SD_Trigger &d) {
            d.raDataBit_1->click();
            QVERIFY(!d.lbDATA[0]->parentWidget()->isHidden());
            for (int k = 1; k < 8; ++k)
                QVERIFY(d.lbDATA[k]->parentWidget()->isHidden());
            d.raDataBit_8->click();
            QVERIFY(!d.lbDATA[7]->parentWidget()->isHidden());
            d.raDataBit_1->click();
            d.Channel(SD_Trigger::BoxDat0 + 3)->setValue(20);
        });
        QCOMPARE(int(ClauseArea::Bytes(record)[L::kDataWidth]), 1);
        QCOMPARE(SDTriggerRecord::Channel(record, L::Dat0 + 3), 20);
    }

    // CMD only keeps the editors on commands; "CMD + RESP" lets them match
    // responses, and what an editor holds survives the switch.
    void commandOnlyAndResponses()
    {
        TrigRecord record = FreshRecord(L::kTriggerType, kRate);
        SD_Trigger dialog(&record, 0, 32);
        SD_TrigObjWidget *editor = dialog.SdClause()->Event(0)->Editor();
        QVERIFY(!editor->Form().raResp->isEnabled());
        editor->Form().cbCmdType->setCurrentIndex(16);
        dialog.raCmdResp->click();
        QVERIFY(editor->Form().raResp->isEnabled());
        QCOMPARE(editor->Form().cbCmdType->currentText(), QStringLiteral("CMD 17 - READ_SINGLE_BLOCK"));
        editor->Form().raResp->click();
        QCOMPARE(editor->Form().cbCmdType->currentText(), QStringLiteral("SD R1"));
        dialog.raCmdOnly->click();
        QVERIFY(!editor->Form().raResp->isEnabled());
        QVERIFY(editor->Form().raCmd->isChecked());
    }

    // SD and eMMC: every editor starts again on entry 0 of the other list.
    void protocolSwitchResetsTheTypes()
    {
        TrigRecord record = FreshRecord(L::kTriggerType, kRate);
        SD_Trigger dialog(&record, 0, 32);
        SD_TrigObjWidget *editor = dialog.SdClause()->Event(0)->Editor();
        editor->Form().cbCmdType->setCurrentIndex(16);
        dialog.raProtocolMMC->click();
        QVERIFY(!editor->IsSD());
        QCOMPARE(editor->Form().cbCmdType->currentIndex(), 0);
        QCOMPARE(editor->Form().cbCmdType->count(), 51);
        QCOMPARE(editor->Form().cbCmdType->itemText(2), QStringLiteral("CMD 0 - GO_PRE_IDLE_STATE"));
    }

    // A saved event reopens on its own type with its bits (the type is not
    // put back to the list's first entry), and its DATA0 condition.
    void savedEventReopensOnItsType()
    {
        TrigRecord record = Saved(FreshRecord(L::kTriggerType, kRate), [](SD_Trigger &d) {
            SD_TrigObjWidget *editor = d.SdClause()->Event(0)->Editor();
            editor->Form().cbCmdType->setCurrentIndex(16);
            SDFrameFieldArea &area = *editor->Form().area;
            for (int i = 0; i < area.FieldCount(); ++i) {
                if (QByteArray(area.Leaf(i)->row->label) == "Data Address [7:0]")
                    area.Field(i)->setText("34h");
            }
            editor->Form().bnData0_1->click();
        });
        const SDTrigObjEntry stored = SDTriggerRecord::ReadObject(record, 0);
        QCOMPARE(stored.typeIndex, 16);
        QCOMPARE(int(stored.value[0]), 0x51);
        QCOMPARE(int(stored.value[4]), 0x34);
        QCOMPARE(stored.careBytes, 5);
        QVERIFY(stored.data0Used && stored.data0High);
        SD_Trigger dialog(&record, 0, 32);
        dialog.SdClause()->Event(0)->RefreshEditor();
        SD_TrigObjWidget *editor = dialog.SdClause()->Event(0)->Editor();
        QCOMPARE(editor->Form().cbCmdType->currentText(), QStringLiteral("CMD 17 - READ_SINGLE_BLOCK"));
        QVERIFY(editor->Form().bnData0_1->isChecked());
        SDFrameFieldArea &area = *editor->Form().area;
        QStringList texts;
        for (int i = 0; i < area.FieldCount(); ++i)
            texts << area.Field(i)->text();
        QCOMPARE(texts.mid(2, 5), (QStringList{"17", "XXh", "XXh", "XXh", "34h"}));
    }

    // Records no dialog wrote well: the dialog opens, leaves them alone
    // until OK, and OK gives a block of the family's size.
    void damagedRecords_data() { AddDamagedRecordRows(); }
    void damagedRecords()
    {
        QFETCH(int, fill);
        QFETCH(int, cut);
        TrigRecord record = DamagedRecord(L::kTriggerType, kRate, fill, cut, 58);
        const QByteArray before = Image(record);
        {
            SD_Trigger dialog(&record, 0, 32);
            QCOMPARE(Image(record), before);
            QCOMPARE(dialog.BuildDeviceBlock().size(), L::kBlockSize);
            for (int k = 0; k < SD_Trigger::kChannelBoxes; ++k)
                QVERIFY(dialog.Channel(k)->value() >= 0 && dialog.Channel(k)->value() < 32);
            dialog.OkButton()->click();
        }
        QCOMPARE(SDTriggerRecord::BuildDeviceBlock(record, false).size(), L::kBlockSize);
        QCOMPARE(record.CodeWord, L::kCodeWord);
    }

    // The pictures the SD dialogs show, at the paths they name.
    void picturesAtTheirPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("open tool-box item") << ":/icon/res/Toolbox_Show.png" << QSize(16, 16);
        QTest::newRow("closed tool-box item") << ":/icon/res/Toolbox_Hide.png" << QSize(16, 16);
        QTest::newRow("idle after a CRC status") << ":/image/res/CRC_Idle.png" << QSize(560, 96);
        QTest::newRow("idle after a command") << ":/image/res/CMD_Idle.png" << QSize(560, 96);
    }
    void picturesAtTheirPaths()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        LoadSDTriggerPictures();
        const QImage image(path);
        QCOMPARE(image.size(), size);
        QVERIFY(size.width() > 100 || image.pixelColor(8, 8).alpha() > 0); // an arrow at the centre
    }

    // A saved record whose fields lie outside what the controls can show
    // opens on the nearest they can; the record stays as it was until OK.
    void fieldsOutOfRange()
    {
        TrigRecord record = Saved(FreshRecord(L::kTriggerType, kRate), [](SD_Trigger &) {});
        quint8 *b = ClauseArea::Bytes(record);
        const qint32 host = 1000000;
        std::memcpy(b + L::kHostOdlyPs, &host, sizeof host);
        const qint32 card = -1000000;
        std::memcpy(b + L::kCardOdlyPs, &card, sizeof card);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        std::memcpy(b + L::kGapValue, &nan, sizeof nan);
        b[L::kGapUnit] = 9;
        b[L::kDataWidth] = 3;
        b[L::kObjectType] = 200;
        for (int k = 0; k < L::kChannels; ++k)
            b[L::kStoredChannels + k] = 250;
        const QByteArray before = Image(record);
        SD_Trigger dialog(&record, 0, 32);
        QCOMPARE(dialog.slHostODLY->value(), 120);
        QCOMPARE(dialog.slDeviceODLY->value(), -120);
        QCOMPARE(dialog.edLongIdle->text(), QStringLiteral("10"));
        QCOMPARE(dialog.bnLongIdleUnit->text(), QStringLiteral("ms"));
        QVERIFY(dialog.raDataBit_4->isChecked());
        QCOMPARE(dialog.Channel(SD_Trigger::BoxClk)->value(), 31);
        dialog.SdClause()->Event(0)->RefreshEditor();
        QCOMPARE(dialog.SdClause()->Event(0)->Editor()->Form().cbCmdType->currentIndex(), 0);
        QCOMPARE(Image(record), before);
    }

    // The error-check dialog.
    void errorDialogUnitsAndDefault()
    {
        TrigRecord record = FreshRecord(L::kTriggerType, kRate);
        SD_Trigger trigger(&record, 0, 32);
        SD_ErrorSettingDlg dialog(trigger.SdClause());
        QCOMPARE(dialog.bnData0CRCUnit->text(), QStringLiteral("us"));
        QCOMPARE(dialog.edData0CRCTime->text(), QStringLiteral("5"));
        QStringList seen;
        for (int i = 0; i < 4; ++i) {
            dialog.bnData0CRCUnit->click();
            seen << dialog.bnData0CRCUnit->text();
        }
        QCOMPARE(seen, (QStringList{"ms", "s", "ns", "us"}));
        dialog.ckByPassCmd13->setChecked(true);
        dialog.ckCRC16_Err->setChecked(true);
        dialog.cbWrCmd[2]->setCurrentIndex(40);
        dialog.buttons[0]->click(); // Default: CMD13 stays
        QVERIFY(dialog.ckByPassCmd13->isChecked());
        QVERIFY(!dialog.ckCRC16_Err->isChecked());
        QCOMPARE(dialog.cbWrCmd[2]->currentText(), QStringLiteral("Cmd 24"));
        QVERIFY(!trigger.SdClause()->options.acceptCmd13); // nothing before OK
        dialog.edData0IdleTime->setText("7.5");
        dialog.bnData0IdleTimeUnit->click();
        dialog.buttons[1]->click();
        const SDTrigOptions &o = trigger.SdClause()->options;
        QVERIFY(o.acceptCmd13);
        QCOMPARE(o.idleCommands.value, 7.5);
        QCOMPARE(o.idleCommands.unit, 3);
        QVERIFY(trigger.SdClause()->errorSettingsSet);
    }

    // Without AUX the AUX-low option is shown disabled; Cancel leaves it in
    // the program, OK clears it.
    void errorDialogAuxLowOption_data()
    {
        QTest::addColumn<bool>("auxUsed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("kept");
        QTest::newRow("no AUX, cancel") << false << false << true;
        QTest::newRow("no AUX, OK") << false << true << false;
        QTest::newRow("AUX, OK") << true << true << true;
    }
    void errorDialogAuxLowOption()
    {
        QFETCH(bool, auxUsed);
        QFETCH(bool, ok);
        QFETCH(bool, kept);
        TrigRecord record = FreshRecord(L::kTriggerType, kRate);
        SD_Trigger trigger(&record, 0, 32);
        SD_ClauseStruct *clause = trigger.SdClause();
        clause->options.auxUsed = auxUsed;
        clause->options.auxLowCrcOff = true;
        clause->errorSettingsSet = true;
        SD_ErrorSettingDlg dialog(clause);
        QCOMPARE(dialog.ckAuxCRC->isEnabled(), auxUsed);
        QVERIFY(dialog.ckAuxCRC->isChecked());
        dialog.buttons[ok ? 1 : 2]->click();
        QCOMPARE(clause->options.auxLowCrcOff, kept);
    }

    // The idle times red when their periods do not fit: after a CRC status
    // 28 bits less one, after the commands below the "off" value.
    void errorDialogTimesTooLong_data()
    {
        QTest::addColumn<QString>("crc");
        QTest::addColumn<QString>("idle");
        QTest::addColumn<bool>("crcRed");
        QTest::addColumn<bool>("idleRed");
        QTest::newRow("5 us") << "5" << "5" << false << false;
        QTest::newRow("10 s") << "10000000" << "10000000" << true << true;
        QTest::newRow("2 s: only after the commands") << "2000000" << "2000000" << true << false;
        QTest::newRow("not numbers") << "" << "x" << true << true;
    }
    void errorDialogTimesTooLong()
    {
        QFETCH(QString, crc);
        QFETCH(QString, idle);
        QFETCH(bool, crcRed);
        QFETCH(bool, idleRed);
        TrigRecord record = FreshRecord(L::kTriggerType, kRate);
        SD_Trigger trigger(&record, 0, 32);
        SD_ErrorSettingDlg dialog(trigger.SdClause());
        dialog.edData0CRCTime->setText(crc);
        dialog.edData0IdleTime->setText(idle);
        QCOMPARE(IsRed(dialog.edData0CRCTime), crcRed);
        QCOMPARE(IsRed(dialog.edData0IdleTime), idleRed);
    }

    // The user command names dialog.
    void namesDialogWithoutAFile_data()
    {
        QTest::addColumn<bool>("sd");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("SD") << true << 33 << "1,";
        QTest::newRow("MMC") << false << 24 << "11,";
    }
    void namesDialogWithoutAFile()
    {
        QFETCH(bool, sd);
        QFETCH(int, rows);
        QFETCH(QString, firstLine);
        const QString path = m_home.path() + (sd ? "/SD_UserDef.vxr" : "/MMC_UserDef.vxr");
        QFile::remove(path);
        SD_UserDefCmdDlg dialog(path, sd);
        SD_UserDefCmdModel *model = dialog.Model();
        QCOMPARE(model->rowCount(), rows);
        QCOMPARE(model->data(model->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("Click To Edit..."));
        QCOMPARE(model->data(model->index(0, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
        QVERIFY(!model->data(model->index(0, 1), Qt::EditRole).isValid());
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
        dialog.findChild<QPushButton *>("bnOK")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), rows + 1); // the last line ends too
        QCOMPARE(QString::fromLatin1(lines.first()), firstLine);
    }

    // A name given, Reset All with Cancel, and the editor's list that ends
    // with the named command (whose field takes the index from the name).
    // The one index named with Reset All and Cancel afterwards keeps it.
    void namedCommandsReachTheEditor()
    {
        const QString path = GetWorkingDirectory() + "SD_UserDef.vxr";
        {
            SD_UserDefCmdDlg dialog(path, true);
            SD_UserDefCmdModel *model = dialog.Model();
            QVERIFY(model->setData(model->index(2, 1), QStringLiteral("Vendor, café"), Qt::EditRole));
            QVERIFY(!model->setData(model->index(2, 0), QStringLiteral("no"), Qt::EditRole));
            dialog.findChild<QPushButton *>("bnOK")->click();
        }
        {
            SD_UserDefCmdDlg dialog(path, true);
            // The name keeps its own comma and its accent.
            QCOMPARE(dialog.GetNamedCommands(), QStringList{QStringLiteral("Cmd 14 - Vendor, café")});
            dialog.findChild<QPushButton *>("bnResetAll")->click();
            QCOMPARE(dialog.Model()->Names().join(QString()), QString());
            dialog.findChild<QPushButton *>("bnCancel")->click();
        }
        TrigRecord record = FreshRecord(L::kTriggerType, kRate);
        SD_Trigger dialog(&record, 0, 32);
        SD_TrigObjWidget *editor = dialog.SdClause()->Event(0)->Editor();
        editor->ResetEditor();
        QComboBox *types = editor->Form().cbCmdType;
        QCOMPARE(types->count(), 38);
        QCOMPARE(types->itemText(37), QStringLiteral("Cmd 14 - Vendor, café"));
        types->setCurrentIndex(37);
        SDFrameFieldArea &area = *editor->Form().area;
        QCOMPARE(area.Table(), UserCommandFields);
        QCOMPARE(area.Field(2)->text(), QStringLiteral("14"));
        emit area.Field(2)->sig_SetFocus();
        QCOMPARE(area.Detail()->text(), QStringLiteral("Command")); // a user's command adds no name
        area.HideMenu();
    }

    // A file that cannot be written: a warning, the dialog stays with the
    // names as typed, and the old file is kept.
    void namesFileThatCannotBeWritten()
    {
        const QString folder = m_home.path() + "/no-such-folder/SD_UserDef.vxr";
        SD_UserDefCmdDlg dialog(folder, true);
        dialog.Model()->setData(dialog.Model()->index(0, 1), QStringLiteral("Mine"), Qt::EditRole);
        QString text;
        answerNextBox(QStringLiteral("OK"), &text);
        QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton *>("bnOK")->click(); });
        dialog.open();
        QTRY_VERIFY(!text.isEmpty());
        QVERIFY(text.contains(folder));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.Model()->Names().first(), QStringLiteral("Mine"));
        dialog.reject();
    }

private:
    TestHome m_home;
};

LUMIDEX_TEST_MAIN(TestSDTriggerDialog)
#include "TestSDTriggerDialog.moc"
